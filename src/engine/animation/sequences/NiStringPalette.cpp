/*
 * Packs texts into one buffer that grows on demand and finds them again by offset. Growing moves
 * the buffer, so offsets stay valid while pointers from GetText or GetBuffer do not. The end
 * offset never exceeds the allocated length, and AddText appends there.
 */
#include "engine/animation/sequences/NiStringPalette.h"

#include "engine/main/object/NifStream.h"
#include "engine/system/NiMemObject.h"

#include <algorithm>
#include <cstring>

NI_IMPLEMENT_RTTI(NiStringPalette, NiObject);

NiStringPalette::~NiStringPalette()
{
    Free();
}

void NiStringPalette::Free()
{
    NiMemFree(m_pcBuffer);
    m_pcBuffer = nullptr;
    m_uiAllocatedLength = 0;
    m_uiEndOffset = 0;
}

const char* NiStringPalette::GetText(uint32_t offset) const
{
    if (!m_pcBuffer || offset >= m_uiEndOffset) {
        return nullptr;
    }
    const char* text = m_pcBuffer + offset;
    if (!std::memchr(text, 0, m_uiAllocatedLength - offset)) {
        return nullptr;
    }
    return text;
}

uint32_t NiStringPalette::AddText(const char* text)
{
    // A null text is stored as an empty one and takes one byte.
    const uint32_t length = static_cast<uint32_t>(std::strlen(text ? text : "")) + 1;
    const uint32_t offset = m_uiEndOffset;
    if (offset + length > m_uiAllocatedLength) {
        // At least doubles: adding "Bip01" (6 bytes) to an empty palette allocates 6; "Head" (5
        // more) then needs 11 and gets 12.
        const uint32_t capacity = std::max(offset + length, m_uiAllocatedLength * 2);
        auto* buffer = static_cast<char*>(NiMemAlloc(capacity));
        // IsEqualTo compares the whole allocation, so unused bytes need a known value.
        std::memset(buffer, 0, capacity);
        if (m_pcBuffer) {
            std::memcpy(buffer, m_pcBuffer, m_uiEndOffset);
        }
        NiMemFree(m_pcBuffer);
        m_pcBuffer = buffer;
        m_uiAllocatedLength = capacity;
    }
    std::memcpy(m_pcBuffer + offset, text ? text : "", length);
    m_uiEndOffset = offset + length;
    return offset;
}

void NiStringPalette::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    // Drops the old texts first, so a count that fails to read leaves an empty palette.
    Free();
    uint32_t length = 0;
    if (!stream.ReadCount(length, 1)) {
        return;
    }
    if (length != 0) {
        m_pcBuffer = static_cast<char*>(NiMemAlloc(length));
        stream.ReadBytes(m_pcBuffer, length);
        m_uiAllocatedLength = length;
    }
    uint32_t end = 0;
    stream.Read(end);
    // The end offset stays 0 here, so GetText hands out nothing from the rejected buffer.
    if (end > length) {
        stream.SetReadError("a string palette's end offset lies past its texts.");
        return;
    }
    m_uiEndOffset = end;
}

void NiStringPalette::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.Write(m_uiEndOffset);
    if (m_uiEndOffset != 0) {
        stream.WriteBytes(m_pcBuffer, m_uiEndOffset);
    }
    stream.Write(m_uiEndOffset);
}

bool NiStringPalette::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    const auto* palette = static_cast<const NiStringPalette*>(other);
    if (palette->m_uiAllocatedLength != m_uiAllocatedLength || palette->m_uiEndOffset != m_uiEndOffset) {
        return false;
    }
    // Empty palettes may have no buffer, so they are equal without a memcmp.
    return m_uiAllocatedLength == 0 || std::memcmp(palette->m_pcBuffer, m_pcBuffer, m_uiAllocatedLength) == 0;
}
