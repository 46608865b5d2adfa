/*
 * Handles the name shared by all extra data: it is registered, streamed, compared, printed and
 * copied here. Derived classes call these methods before adding their own values, so the name
 * precedes the values in the stream.
 */
#include "engine/main/object/NiExtraData.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiExtraData, NiObject);

bool NiExtraData::IsSavedWithOwner() const
{
    return true;
}

bool NiExtraData::IsCopiedWithOwner() const
{
    return true;
}

void NiExtraData::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    stream.ReadSharedString(m_kName);
}

bool NiExtraData::RegisterForSave(NifStream& stream)
{
    // When the base declines, the name is not registered either, and the caller gets the same
    // false.
    if (!NiObject::RegisterForSave(stream)) {
        return false;
    }
    stream.RegisterSaveString(m_kName);
    return true;
}

void NiExtraData::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.WriteSharedString(m_kName);
}

bool NiExtraData::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    // Equal type names do not make a NiExtraData: compare names only when it is one.
    const auto* data = NiTypeCastTo<NiExtraData>(const_cast<NiObject*>(other));
    // The cast yields null for an object of another kind, which then counts as unequal.
    return data && data->m_kName == m_kName;
}

void NiExtraData::CollectDebugStrings(NiDebugStringList& strings) const
{
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringText("m_pcName", m_kName.CStr()));
}

void NiExtraData::CopyMembers(NiExtraData* copy, NiCloneContext& context) const
{
    // Recording the pair here lets FindClone map this object to its copy later in the operation.
    context.RegisterClone(this, copy);
    copy->m_kName = m_kName;
}
