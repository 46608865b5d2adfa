/*
 * Clones, streams and compares a named flag held as a 0 or 1 byte, with the base class handling
 * the name.
 */
#include "engine/main/object/NiBooleanExtraData.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiBooleanExtraData, NiExtraData);

NiObject* NiBooleanExtraData::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBooleanExtraData();
    CopyMembers(copy, context);
    copy->m_bValue = m_bValue;
    return copy;
}

void NiBooleanExtraData::LoadFromStream(NifStream& stream)
{
    NiExtraData::LoadFromStream(stream);
    bool value = false;
    // Reading through a bool brings the stored value back to exactly 0 or 1, which matters because
    // IsEqualTo compares the raw bytes.
    stream.Read(value);
    m_bValue = value ? 1 : 0;
}

void NiBooleanExtraData::SaveToStream(NifStream& stream)
{
    NiExtraData::SaveToStream(stream);
    stream.Write(m_bValue);
}

bool NiBooleanExtraData::IsEqualTo(const NiObject* other) const
{
    // The class check must come first, as it guards the cast. Names are not compared.
    return NiIsExactKind(ms_kRTTI, other) && static_cast<const NiBooleanExtraData*>(other)->m_bValue == m_bValue;
}

void NiBooleanExtraData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiExtraData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringBool("m_bValue", m_bValue));
}
