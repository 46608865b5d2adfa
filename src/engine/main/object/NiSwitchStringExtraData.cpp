/*
 * Combines an owned string list with a signed index that selects one entry. The index is stored
 * and loaded as given, without a range check, so the check happens where it is used: on selection
 * and on cloning.
 */
#include "engine/main/object/NiSwitchStringExtraData.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiSwitchStringExtraData, NiExtraData);

const char* NiSwitchStringExtraData::GetSelectedValue() const
{
    // Negative values are filtered before the cast, which would turn -1 into 4294967295; GetAt
    // answers null for an index past the end.
    return m_iIndex >= 0 ? m_kValues.GetAt(static_cast<uint32_t>(m_iIndex)) : nullptr;
}

NiObject* NiSwitchStringExtraData::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiSwitchStringExtraData();
    CopyMembers(copy, context);
    copy->m_kValues = m_kValues;
    // With 3 entries, index 2 is kept, while 3 or -5 becomes -1 in the copy.
    copy->m_iIndex = (m_iIndex >= 0 && static_cast<uint32_t>(m_iIndex) < m_kValues.GetSize()) ? m_iIndex : -1;
    return copy;
}

void NiSwitchStringExtraData::LoadFromStream(NifStream& stream)
{
    NiExtraData::LoadFromStream(stream);
    m_kValues.LoadFromStream(stream);
    stream.Read(m_iIndex);
}

void NiSwitchStringExtraData::SaveToStream(NifStream& stream)
{
    NiExtraData::SaveToStream(stream);
    m_kValues.SaveToStream(stream);
    stream.Write(m_iIndex);
}

bool NiSwitchStringExtraData::IsEqualTo(const NiObject* other) const
{
    if (!NiIsExactKind(ms_kRTTI, other)) {
        return false;
    }
    const auto* data = static_cast<const NiSwitchStringExtraData*>(other);
    return data->m_iIndex == m_iIndex && data->m_kValues.IsEqual(m_kValues);
}

void NiSwitchStringExtraData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiExtraData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    m_kValues.CollectDebugStrings(strings);
    strings.Add(DebugStringInt("m_iIndex", m_iIndex));
}
