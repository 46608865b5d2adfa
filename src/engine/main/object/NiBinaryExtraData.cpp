/*
 * Keeps one heap block and its size in step while it is set, cloned, streamed and compared.
 * Setting and loading both release the old block first, so a failure before the new one is in
 * place leaves an empty object.
 */
#include "engine/main/object/NiBinaryExtraData.h"

#include "engine/main/object/NifStream.h"

#include <cstring>

NI_IMPLEMENT_RTTI(NiBinaryExtraData, NiExtraData);

NiBinaryExtraData::~NiBinaryExtraData()
{
    NiMemFree(m_pucBinaryData);
}

void NiBinaryExtraData::SetValue(uint32_t size, const void* bytes)
{
    // `bytes` must not point into the current block, which is released before the copy.
    NiMemFree(m_pucBinaryData);
    m_pucBinaryData = nullptr;
    m_uiSize = 0;
    if (size == 0 || !bytes) {
        return;
    }
    m_pucBinaryData = static_cast<uint8_t*>(NiMemAlloc(size));
    if (m_pucBinaryData) {
        std::memcpy(m_pucBinaryData, bytes, size);
        // The size is set only after a successful allocation, so a non-zero size implies a block.
        m_uiSize = size;
    }
}

NiObject* NiBinaryExtraData::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBinaryExtraData();
    CopyMembers(copy, context);
    copy->SetValue(m_uiSize, m_pucBinaryData);
    return copy;
}

void NiBinaryExtraData::LoadFromStream(NifStream& stream)
{
    NiExtraData::LoadFromStream(stream);
    // Drops the old block, so the early returns below leave the object empty.
    SetValue(0, nullptr);
    uint32_t size = 0;
    if (!stream.ReadCount(size, 1) || size == 0) {
        return;
    }
    m_pucBinaryData = static_cast<uint8_t*>(NiMemAlloc(size));
    if (!m_pucBinaryData) {
        stream.SetReadError("out of memory for a byte block.");
        return;
    }
    m_uiSize = size;
    stream.ReadBytes(m_pucBinaryData, size);
}

void NiBinaryExtraData::SaveToStream(NifStream& stream)
{
    NiExtraData::SaveToStream(stream);
    stream.Write(m_uiSize);
    stream.WriteBytes(m_pucBinaryData, m_uiSize);
}

bool NiBinaryExtraData::IsEqualTo(const NiObject* other) const
{
    // The exact class makes the cast below valid. The base comparison is not called, so names do
    // not count.
    if (!NiIsExactKind(ms_kRTTI, other)) {
        return false;
    }
    const auto* data = static_cast<const NiBinaryExtraData*>(other);
    // The size test comes first, so memcmp is not reached with null blocks.
    return data->m_uiSize == m_uiSize &&
           (m_uiSize == 0 || std::memcmp(data->m_pucBinaryData, m_pucBinaryData, m_uiSize) == 0);
}

void NiBinaryExtraData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiExtraData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUInt("m_uiSize", m_uiSize));
}
