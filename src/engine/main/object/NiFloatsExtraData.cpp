/*
 * Owns a float array together with its count and keeps the two in step. SetArray is the common way
 * in: it drops the old array and then copies the new one, and cloning and the reset before a load
 * go through it too. A load fills a fresh block straight from the stream instead, so it needs no
 * second copy.
 */
#include "engine/main/object/NiFloatsExtraData.h"

#include "engine/main/object/NifStream.h"

#include <cstring>

NI_IMPLEMENT_RTTI(NiFloatsExtraData, NiExtraData);

NiFloatsExtraData::~NiFloatsExtraData()
{
    NiMemFree(m_pfValue);
}

void NiFloatsExtraData::SetArray(uint32_t count, const float* values)
{
    NiMemFree(m_pfValue);
    m_pfValue = nullptr;
    // The object is already a valid empty array here, so both the early return and a failed
    // allocation leave it consistent.
    m_uiSize = 0;
    if (count == 0 || !values) {
        return;
    }
    m_pfValue = static_cast<float*>(NiMemAlloc(sizeof(float) * count));
    if (m_pfValue) {
        std::memcpy(m_pfValue, values, sizeof(float) * count);
        // The count is set only once the block exists; GetValue and SetValue check just the count
        // before they index.
        m_uiSize = count;
    }
}

float NiFloatsExtraData::GetValue(uint32_t index) const
{
    return index < m_uiSize ? m_pfValue[index] : 0.0f;
}

bool NiFloatsExtraData::SetValue(uint32_t index, float value)
{
    if (index >= m_uiSize) {
        return false;
    }
    m_pfValue[index] = value;
    return true;
}

NiObject* NiFloatsExtraData::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiFloatsExtraData();
    CopyMembers(copy, context);
    copy->SetArray(m_uiSize, m_pfValue);
    return copy;
}

void NiFloatsExtraData::LoadFromStream(NifStream& stream)
{
    NiExtraData::LoadFromStream(stream);
    // Drops an earlier array, so that a failed or zero count leaves none behind.
    SetArray(0, nullptr);
    uint32_t count = 0;
    if (!stream.ReadCount(count, sizeof(float)) || count == 0) {
        return;
    }
    m_pfValue = static_cast<float*>(NiMemAlloc(sizeof(float) * count));
    if (!m_pfValue) {
        stream.SetReadError("out of memory for a float array.");
        return;
    }
    m_uiSize = count;
    stream.ReadArray(m_pfValue, count);
}

void NiFloatsExtraData::SaveToStream(NifStream& stream)
{
    NiExtraData::SaveToStream(stream);
    stream.Write(m_uiSize);
    stream.WriteArray(m_pfValue, m_uiSize);
}

bool NiFloatsExtraData::IsEqualTo(const NiObject* other) const
{
    if (!NiIsExactKind(ms_kRTTI, other)) {
        return false;
    }
    const auto* data = static_cast<const NiFloatsExtraData*>(other);
    if (data->m_uiSize != m_uiSize) {
        return false;
    }
    for (uint32_t i = 0; i < m_uiSize; ++i) {
        // Compares as floats, not as bits: 0.0 equals -0.0, and an array holding a NaN does not
        // even equal itself.
        if (data->m_pfValue[i] != m_pfValue[i]) {
            return false;
        }
    }
    return true;
}

void NiFloatsExtraData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiExtraData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUInt("m_uiSize", m_uiSize));
    for (uint32_t i = 0; i < m_uiSize; ++i) {
        strings.Add(DebugStringFloat("m_pfValue[i]", m_pfValue[i]));
    }
}
