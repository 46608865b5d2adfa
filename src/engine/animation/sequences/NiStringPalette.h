#pragma once
// A block of zero-terminated texts laid end to end; controller sequences store the names of their
// targets in one and address each name by its byte offset. Shared, not copied, by clones.
//
// Stream form after the NiObject part: the allocated length N (u32), N bytes, the end offset (u32,
// the bytes in use). Writing puts the end offset in place of N, so a reloaded palette's allocated
// length equals its end offset. An end offset past N fails the load.

#include "engine/main/object/NiObject.h"

#include <cstdint>

class NiStringPalette : public NiObject {
    NI_DECLARE_STREAMABLE(NiStringPalette)

public:
    NiStringPalette() = default;
    ~NiStringPalette() override;  // frees the buffer

    const char* GetBuffer() const { return m_pcBuffer; }
    uint32_t GetAllocatedLength() const { return m_uiAllocatedLength; }
    uint32_t GetEndOffset() const { return m_uiEndOffset; }

    // The text starting at `offset`; null when the offset is not below the end offset (a text cut
    // off by the end of the buffer is not handed out either).
    const char* GetText(uint32_t offset) const;
    // Appends `text` and its terminator (growing the buffer as needed); its offset.
    uint32_t AddText(const char* text);

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    // NiObject's test, equal allocated lengths and end offsets, equal bytes over the allocation.
    bool IsEqualTo(const NiObject* other) const override;

private:
    void Free();

    char* m_pcBuffer = nullptr;  // NiMemAlloc
    uint32_t m_uiAllocatedLength = 0;
    uint32_t m_uiEndOffset = 0;
};

using NiStringPalettePtr = NiPointer<NiStringPalette>;
