/*
 * Carries a single float through cloning, loading, saving, comparing and listing; the NiExtraData
 * part goes first on load and save alike, so the two agree on the order of the fields.
 */
#include "engine/main/object/NiFloatExtraData.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiFloatExtraData, NiExtraData);

NiObject* NiFloatExtraData::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiFloatExtraData();
    CopyMembers(copy, context);
    copy->m_fValue = m_fValue;
    return copy;
}

void NiFloatExtraData::LoadFromStream(NifStream& stream)
{
    NiExtraData::LoadFromStream(stream);
    stream.Read(m_fValue);
}

void NiFloatExtraData::SaveToStream(NifStream& stream)
{
    NiExtraData::SaveToStream(stream);
    stream.Write(m_fValue);
}

bool NiFloatExtraData::IsEqualTo(const NiObject* other) const
{
    // The kind check runs first, so the cast is reached only for this exact class. A NaN is
    // unequal even to itself.
    return NiIsExactKind(ms_kRTTI, other) && static_cast<const NiFloatExtraData*>(other)->m_fValue == m_fValue;
}

void NiFloatExtraData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiExtraData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringFloat("m_fValue", m_fValue));
}
