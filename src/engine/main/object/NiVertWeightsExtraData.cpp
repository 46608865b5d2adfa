/*
 * Clones only the base members, and its load and save skip the NiExtraData versions too, because
 * reading even a name would consume bytes that belong to whatever follows.
 */
#include "engine/main/object/NiVertWeightsExtraData.h"

NI_IMPLEMENT_RTTI(NiVertWeightsExtraData, NiExtraData);

NiObject* NiVertWeightsExtraData::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiVertWeightsExtraData();
    CopyMembers(copy, context);
    return copy;
}

void NiVertWeightsExtraData::LoadFromStream(NifStream&)
{
}

void NiVertWeightsExtraData::SaveToStream(NifStream&)
{
}

void NiVertWeightsExtraData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiExtraData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
