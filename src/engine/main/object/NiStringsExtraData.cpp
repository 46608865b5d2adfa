/*
 * Delegates the list work to NiStringArray and adds the base extra data around it. Loading and
 * saving both handle the base fields before the list, and that order must stay matched.
 */
#include "engine/main/object/NiStringsExtraData.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiStringsExtraData, NiExtraData);

NiObject* NiStringsExtraData::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiStringsExtraData();
    CopyMembers(copy, context);
    copy->m_kValues = m_kValues;
    return copy;
}

void NiStringsExtraData::LoadFromStream(NifStream& stream)
{
    NiExtraData::LoadFromStream(stream);
    m_kValues.LoadFromStream(stream);
}

void NiStringsExtraData::SaveToStream(NifStream& stream)
{
    NiExtraData::SaveToStream(stream);
    m_kValues.SaveToStream(stream);
}

bool NiStringsExtraData::IsEqualTo(const NiObject* other) const
{
    // The kind test short-circuits, so the cast is reached just for an object of this exact class.
    return NiIsExactKind(ms_kRTTI, other) &&
           static_cast<const NiStringsExtraData*>(other)->m_kValues.IsEqual(m_kValues);
}

void NiStringsExtraData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiExtraData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    m_kValues.CollectDebugStrings(strings);
}
