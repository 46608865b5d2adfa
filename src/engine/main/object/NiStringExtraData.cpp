/*
 * Adds one shared string to the base extra data. Each override runs the base step first and then
 * handles the string, so loading and saving keep the same field order.
 */
#include "engine/main/object/NiStringExtraData.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiStringExtraData, NiExtraData);

NiObject* NiStringExtraData::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiStringExtraData();
    CopyMembers(copy, context);
    copy->m_kString = m_kString;
    return copy;
}

void NiStringExtraData::LoadFromStream(NifStream& stream)
{
    NiExtraData::LoadFromStream(stream);
    stream.ReadSharedString(m_kString);
}

bool NiStringExtraData::RegisterForSave(NifStream& stream)
{
    // When the base declines the registration, the string is not registered either.
    if (!NiExtraData::RegisterForSave(stream)) {
        return false;
    }
    stream.RegisterSaveString(m_kString);
    return true;
}

void NiStringExtraData::SaveToStream(NifStream& stream)
{
    NiExtraData::SaveToStream(stream);
    stream.WriteSharedString(m_kString);
}

bool NiStringExtraData::IsEqualTo(const NiObject* other) const
{
    // Comparing handles is enough because the string table keeps one handle per distinct text. The
    // exact-kind test must pass before the cast.
    return NiIsExactKind(ms_kRTTI, other) && static_cast<const NiStringExtraData*>(other)->m_kString == m_kString;
}

void NiStringExtraData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiExtraData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringText("m_kString", m_kString.CStr()));
}
