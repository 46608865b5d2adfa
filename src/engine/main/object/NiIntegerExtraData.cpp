/*
 * Carries a single 32-bit integer through cloning, loading, saving, comparing and listing; load
 * and save both run the base part first and then move the value, so their fields line up.
 */
#include "engine/main/object/NiIntegerExtraData.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiIntegerExtraData, NiExtraData);

NiObject* NiIntegerExtraData::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiIntegerExtraData();
    CopyMembers(copy, context);
    // CopyMembers is inherited and does not know this member, so the value is copied here.
    copy->m_iValue = m_iValue;
    return copy;
}

void NiIntegerExtraData::LoadFromStream(NifStream& stream)
{
    NiExtraData::LoadFromStream(stream);
    stream.Read(m_iValue);
}

void NiIntegerExtraData::SaveToStream(NifStream& stream)
{
    NiExtraData::SaveToStream(stream);
    stream.Write(m_iValue);
}

bool NiIntegerExtraData::IsEqualTo(const NiObject* other) const
{
    return NiIsExactKind(ms_kRTTI, other) && static_cast<const NiIntegerExtraData*>(other)->m_iValue == m_iValue;
}

void NiIntegerExtraData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiExtraData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringInt("m_iValue", m_iValue));
}
