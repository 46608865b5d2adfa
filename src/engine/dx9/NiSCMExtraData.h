#pragma once
// The attribute cache of one geometry: for each program type (row 0 vertex, 1 pixel, 2 geometry,
// which stays empty) the extra data its constant maps' attribute entries found, in the order they
// ask for them, so that a repeated draw finds each by one comparison instead of a search.
//
// A slot's key is the entry's register in bits 0-15 and the pass in bits 16-23 (255 for a
// shader-level map). A slot also remembers where in the geometry's extra data the value sat: a hit
// needs the geometry to hold that very object there still, so replaced extra data is found afresh.
//
// Attached by NiD3DShader::AttachToGeometry under NAME; never saved, never copied with its owner.

#include "engine/main/object/NiExtraData.h"

#include <cstdint>
#include <vector>

class NiGeometry;

class NiSCMExtraData : public NiExtraData {
    NI_DECLARE_RTTI

public:
    static constexpr char NAME[] = "__KVR_SCMData";
    static constexpr uint32_t ROWS = 3;
    static constexpr uint32_t GLOBAL_PASS = 255;

    struct Slot {
        uint32_t m_uiKey = 0;
        NiExtraDataPtr m_spExtraData;
        uint32_t m_uiPosition = 0;  // in the geometry's extra data
    };

    // Rows of the given sizes (counted slots), every cursor at 0.
    NiSCMExtraData(uint32_t vertexSlots, uint32_t pixelSlots, uint32_t geometrySlots);
    ~NiSCMExtraData() override;

    bool IsSavedWithOwner() const override { return false; }
    bool IsCopiedWithOwner() const override { return false; }

    // The shared name (created by the library start-up; interned on first use before that).
    static const NiSharedString& GetSharedName();
    static void CreateSharedName();
    static void ReleaseSharedName();
    // The geometry's cache, or null.
    static NiSCMExtraData* FindIn(const NiGeometry* geometry);

    static uint32_t MakeKey(uint32_t shaderRegister, uint32_t pass) { return (shaderRegister & 0xFFFF) | ((pass & 0xFF) << 16); }

    uint32_t GetSlotCount(uint32_t row) const { return row < ROWS ? static_cast<uint32_t>(m_akRows[row].size()) : 0; }
    uint32_t GetCursor(uint32_t row) const { return row < ROWS ? m_auiCursor[row] : 0; }
    void ResetCursors();
    const Slot* GetSlot(uint32_t row, uint32_t index) const;
    // Appends at the row's fill point (the first attach); false when the row is full.
    bool Append(uint32_t row, uint32_t key, NiExtraData* extraData, uint32_t position);

    // The extra data of `name` for (row, key) at the row's cursor: a hit (same key, the same object
    // still at its place in `geometry`, still named `name`) or a search that refills the slot. The
    // cursor advances while it is below the row's slot count; beyond it every lookup searches.
    NiExtraData* Lookup(const NiGeometry& geometry, uint32_t row, uint32_t key, const NiSharedString& name);

private:
    std::vector<Slot> m_akRows[ROWS];
    uint32_t m_auiFilled[ROWS] = {};
    uint32_t m_auiCursor[ROWS] = {};
};

using NiSCMExtraDataPtr = NiPointer<NiSCMExtraData>;

// Where an extra data object of that name sits in the object's list; false when absent.
bool NiFindExtraDataPosition(const NiGeometry& geometry, const NiSharedString& name, NiExtraData*& extraData,
                             uint32_t& position);
