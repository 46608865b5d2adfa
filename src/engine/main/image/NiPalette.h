#pragma once
// The colour table of a palettized image. The image readers and the converter make 16 entries for
// 4-bit and 256 for 8-bit formats, but any count is accepted: code that looks an index up must check
// it against GetNumEntries. A palette made with entries, copied or loaded is offered to the current
// renderer (CreatePaletteRendererData), which may attach its own form of it.

#include "engine/main/object/NiObject.h"

#include <cstdint>

class NiPalette : public NiObject {
    NI_DECLARE_STREAMABLE(NiPalette)

public:
    struct Entry {
        uint8_t m_ucRed = 0;
        uint8_t m_ucGreen = 0;
        uint8_t m_ucBlue = 0;
        uint8_t m_ucAlpha = 0;
    };
    static_assert(sizeof(Entry) == 4, "entries are stored as four bytes");

    // The renderer's cached form of a palette; deleted through this destructor when the palette gets
    // new contents or dies.
    class RendererData : public NiMemObject {
    public:
        virtual ~RendererData() = default;
    };

    NiPalette() = default;  // no alpha, no entries
    // Copies `count` entries (null entries: all zero). A count of 2^30 or more cannot be allocated
    // and throws NiBadAlloc, like any failed engine allocation.
    NiPalette(bool hasAlpha, uint32_t count, const Entry* entries);
    NiPalette(const NiPalette& other);  // deep copy of the entries; renderer data is not copied
    ~NiPalette() override;
    // No-op on itself. Drops the renderer data, copies alpha flag and entries, revision back to 1.
    NiPalette& operator=(const NiPalette& other);

    bool GetHasAlpha() const { return m_bAlpha; }
    void SetHasAlpha(bool hasAlpha) { m_bAlpha = hasAlpha; }
    uint32_t GetNumEntries() const { return m_uiEntries; }
    Entry* GetEntries() { return m_pkPalette; }
    const Entry* GetEntries() const { return m_pkPalette; }
    uint32_t GetRevisionID() const { return m_uiRevID; }
    void MarkAsChanged() { ++m_uiRevID; }
    RendererData* GetRendererData() const { return m_pkRendererData; }
    void SetRendererData(RendererData* data) { m_pkRendererData = data; }  // the palette owns it

    void LoadFromStream(NifStream& stream) override;  // alpha byte, uint32 count, count x RGBA
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // alpha flag, count and every entry
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    void SetEntries(uint32_t count, const Entry* entries);  // reallocates only when the count differs
    void OfferToRenderer();  // the current renderer's palette hook, when a renderer exists

    bool m_bAlpha = false;
    uint32_t m_uiEntries = 0;
    uint32_t m_uiRevID = 1;
    Entry* m_pkPalette = nullptr;
    RendererData* m_pkRendererData = nullptr;
};

using NiPalettePtr = NiPointer<NiPalette>;
