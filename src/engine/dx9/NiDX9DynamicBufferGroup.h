#pragma once
// The buffer group of geometry that changes every frame: each vertex-format key has a write-discard
// ring and one slice that every record of that key shares, since a record is packed and drawn
// before the next one is packed. Records with several streams take turns over per-stream rings,
// always from the start of the ring. One instance in the program.
//
// Geometry data added here becomes VOLATILE with every change mark set, so it is repacked whole on
// every draw: a ring range is locked without reading it back and must be written completely.

#include "engine/dx9/NiDX9BufferGroup.h"
#include "engine/system/NiTMapBase.h"

#include <vector>

class NiDX9BufferRing;

class NiDX9DynamicBufferGroup : public NiDX9BufferGroup {
public:
    explicit NiDX9DynamicBufferGroup(IDirect3DDevice9* device);
    ~NiDX9DynamicBufferGroup() override;  // destroys the rings and slices

    // Releases every ring's buffer; the slices handed out forget theirs (before a device reset).
    void ReleaseBuffers() override;
    NiDX9GeometryBufferData* AddGeometry(NiGeometryData* data, NiSkinInstance* skin,
                                         NiSkinPartition::Partition* partition) override;
    NiDX9BufferSlice* AllocateStream(NiDX9GeometryBufferData* record, uint32_t stream) override;
    void FreeStream(NiDX9GeometryBufferData* record, uint32_t stream) override;  // the slice stays the group's
    bool IsDynamic() const override { return true; }

    NiDX9BufferRing* FindRing(uint32_t key) const;  // tests and diagnostics

protected:
    void DestroyRecord(NiDX9GeometryBufferData* record) override;

private:
    NiTPointerMap<uint32_t, NiDX9BufferRing*> m_kRings{37};
    NiTPointerMap<uint32_t, NiDX9BufferSlice*> m_kSlices{37};
    std::vector<NiDX9BufferRing*> m_kSlotRings;  // records with several streams
    std::vector<NiDX9BufferSlice*> m_kSlotSlices;
    uint32_t m_uiNextSlot = 0;
};
