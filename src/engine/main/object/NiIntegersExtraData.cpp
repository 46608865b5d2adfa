/*
 * Holds an owned block of 32-bit integers and its count, where a count above 0 means that the
 * block exists. Setting and cloning copy through SetArray, while loading allocates the block
 * itself and reads into it directly. Saving writes the count before the values, the order in which
 * loading takes them back.
 */
#include "engine/main/object/NiIntegersExtraData.h"

#include "engine/main/object/NifStream.h"

#include <cstring>

NI_IMPLEMENT_RTTI(NiIntegersExtraData, NiExtraData);

NiIntegersExtraData::~NiIntegersExtraData()
{
    NiMemFree(m_piValue);
}

void NiIntegersExtraData::SetArray(uint32_t count, const int32_t* values)
{
    NiMemFree(m_piValue);
    m_piValue = nullptr;
    // Pointer and count are cleared together before any return, so a null source or a failed
    // allocation ends as an empty array.
    m_uiSize = 0;
    if (count == 0 || !values) {
        return;
    }
    m_piValue = static_cast<int32_t*>(NiMemAlloc(sizeof(int32_t) * count));
    if (m_piValue) {
        std::memcpy(m_piValue, values, sizeof(int32_t) * count);
        m_uiSize = count;
    }
}

int32_t NiIntegersExtraData::GetValue(uint32_t index) const
{
    // The count is 0 when there is no block, so this one test also covers the null pointer.
    return index < m_uiSize ? m_piValue[index] : 0;
}

bool NiIntegersExtraData::SetValue(uint32_t index, int32_t value)
{
    if (index >= m_uiSize) {
        return false;
    }
    m_piValue[index] = value;
    return true;
}

NiObject* NiIntegersExtraData::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiIntegersExtraData();
    CopyMembers(copy, context);
    // Gives the copy a block of its own; sharing the pointer would make both destructors free it.
    copy->SetArray(m_uiSize, m_piValue);
    return copy;
}

void NiIntegersExtraData::LoadFromStream(NifStream& stream)
{
    NiExtraData::LoadFromStream(stream);
    // Empties the object first, so that no old values survive a load that stops early.
    SetArray(0, nullptr);
    uint32_t count = 0;
    if (!stream.ReadCount(count, sizeof(int32_t)) || count == 0) {
        return;
    }
    m_piValue = static_cast<int32_t*>(NiMemAlloc(sizeof(int32_t) * count));
    if (!m_piValue) {
        stream.SetReadError("out of memory for an integer array.");
        return;
    }
    m_uiSize = count;
    stream.ReadArray(m_piValue, count);
}

void NiIntegersExtraData::SaveToStream(NifStream& stream)
{
    NiExtraData::SaveToStream(stream);
    stream.Write(m_uiSize);
    stream.WriteArray(m_piValue, m_uiSize);
}

bool NiIntegersExtraData::IsEqualTo(const NiObject* other) const
{
    if (!NiIsExactKind(ms_kRTTI, other)) {
        return false;
    }
    const auto* data = static_cast<const NiIntegersExtraData*>(other);
    // Equal counts are required before the loop, which indexes both arrays with this object's
    // count.
    if (data->m_uiSize != m_uiSize) {
        return false;
    }
    for (uint32_t i = 0; i < m_uiSize; ++i) {
        if (data->m_piValue[i] != m_piValue[i]) {
            return false;
        }
    }
    return true;
}

void NiIntegersExtraData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiExtraData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUInt("m_uiSize", m_uiSize));
    for (uint32_t i = 0; i < m_uiSize; ++i) {
        strings.Add(DebugStringInt("m_piValue[i]", m_piValue[i]));
    }
}
