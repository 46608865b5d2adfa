/*
 * Serves vertex streams from rings: a single-stream record uses the ring of its vertex format, a
 * multi-stream record takes one slot ring per stream in rotation. AllocateStream picks ring and
 * slice, lets the ring fill the slice, and sets the record's base vertex. The group owns the rings
 * and slices, records only borrow them, and ReleaseBuffers must run before a device reset.
 */
#include "engine/dx9/NiDX9DynamicBufferGroup.h"

#include "engine/dx9/NiDX9BufferRing.h"
#include "engine/dx9/NiDX9BufferSlice.h"
#include "engine/dx9/NiDX9GeometryBufferData.h"
#include "engine/main/geometry/NiGeometryData.h"

NiDX9DynamicBufferGroup::NiDX9DynamicBufferGroup(IDirect3DDevice9* device) : NiDX9BufferGroup(device)
{
}

NiDX9DynamicBufferGroup::~NiDX9DynamicBufferGroup()
{
    NiTMapIterator position = m_kRings.GetFirstPos();
    while (position) {
        uint32_t key = 0;
        NiDX9BufferRing* ring = nullptr;
        m_kRings.GetNext(position, key, ring);
        delete ring;
    }
    position = m_kSlices.GetFirstPos();
    while (position) {
        uint32_t key = 0;
        NiDX9BufferSlice* slice = nullptr;
        m_kSlices.GetNext(position, key, slice);
        delete slice;
    }
    m_kRings.RemoveAll();
    m_kSlices.RemoveAll();
    for (NiDX9BufferRing* ring : m_kSlotRings) {
        delete ring;
    }
    for (NiDX9BufferSlice* slice : m_kSlotSlices) {
        delete slice;
    }
}

void NiDX9DynamicBufferGroup::ReleaseBuffers()
{
    NiTMapIterator position = m_kRings.GetFirstPos();
    while (position) {
        uint32_t key = 0;
        NiDX9BufferRing* ring = nullptr;
        m_kRings.GetNext(position, key, ring);
        ring->ReleaseBuffer();
    }
    position = m_kSlices.GetFirstPos();
    while (position) {
        uint32_t key = 0;
        NiDX9BufferSlice* slice = nullptr;
        m_kSlices.GetNext(position, key, slice);
        // The slice holds an uncounted copy of the ring's pointer, which must not be used once the
        // ring lets go of the buffer; the next Allocate fills it again.
        slice->m_pkVB = nullptr;
    }
    for (NiDX9BufferRing* ring : m_kSlotRings) {
        ring->ReleaseBuffer();
    }
    for (NiDX9BufferSlice* slice : m_kSlotSlices) {
        slice->m_pkVB = nullptr;
    }
}

NiDX9GeometryBufferData* NiDX9DynamicBufferGroup::AddGeometry(NiGeometryData* data, NiSkinInstance* skin,
                                                              NiSkinPartition::Partition* partition)
{
    NiDX9GeometryBufferData* record = NiDX9BufferGroup::AddGeometry(data, skin, partition);
    // data must not be null when the base returns a record.
    if (record) {
        data->SetConsistency(NiGeometryData::VOLATILE);
        data->MarkAsChanged(NiGeometryData::DIRTY_MASK);
    }
    return record;
}

NiDX9BufferRing* NiDX9DynamicBufferGroup::FindRing(uint32_t key) const
{
    NiDX9BufferRing* ring = nullptr;
    return m_kRings.Lookup(key, ring) ? ring : nullptr;
}

NiDX9BufferSlice* NiDX9DynamicBufferGroup::AllocateStream(NiDX9GeometryBufferData* record, uint32_t stream)
{
    const uint32_t bytes = StreamBytes(record, stream);
    if (bytes == 0) {
        return nullptr;
    }
    const uint32_t stride = record->GetStride(stream);
    const uint32_t key = VertexFormatKey(*record, stream);
    const uint32_t streams = record->GetStreamCount();

    NiDX9BufferRing* ring = nullptr;
    NiDX9BufferSlice* slice = nullptr;
    if (streams > 1) {
        // Slots wrap at the stream count of the largest such record seen.
        if (m_kSlotRings.size() < streams) {
            // Rings and slices grow in pairs, so one index fits both. FVF 0 leaves the slots free
            // of a fixed vertex format, and a ring keeps the usage flags of the record that caused
            // its creation.
            while (m_kSlotRings.size() < streams) {
                m_kSlotRings.push_back(new NiDX9BufferRing(m_pkDevice, 0, record->GetSoftwareVP()));
                m_kSlotSlices.push_back(new NiDX9BufferSlice);
            }
        }
        if (m_uiNextSlot >= m_kSlotRings.size()) {
            m_uiNextSlot = 0;
        }
        ring = m_kSlotRings[m_uiNextSlot];
        slice = m_kSlotSlices[m_uiNextSlot];
        // With 3 slots, a two-stream record takes 0 and 1, and the next one takes 2 and 0.
        m_uiNextSlot = (m_uiNextSlot + 1) % static_cast<uint32_t>(m_kSlotRings.size());
    } else {
        if (!m_kRings.Lookup(key, ring)) {
            ring = new NiDX9BufferRing(m_pkDevice, BufferFVF(key), record->GetSoftwareVP());
            m_kRings.SetAt(key, ring);
        }
        if (!m_kSlices.Lookup(key, slice)) {
            slice = new NiDX9BufferSlice;
            m_kSlices.SetAt(key, slice);
        }
    }
    // Several streams share a single base vertex but have their own strides, so each starts at
    // offset 0 with a discard. The next request for the same key or slot overwrites this slice.
    if (!ring->Allocate(bytes, streams > 1, *slice)) {
        return nullptr;
    }
    // An offset of 960 with stride 32 gives base vertex 30; the division is exact only while the
    // offset is a multiple of the stride.
    record->SetBaseVertexIndex(streams > 1 ? 0 : slice->m_uiOffset / stride);
    return slice;
}

void NiDX9DynamicBufferGroup::FreeStream(NiDX9GeometryBufferData* record, uint32_t stream)
{
    if (record) {
        // No ring space comes back here; a range is reclaimed when its ring starts again at 0.
        record->SetSlice(stream, nullptr);
    }
}

void NiDX9DynamicBufferGroup::DestroyRecord(NiDX9GeometryBufferData* record)
{
    // Slices belong to the group and serve later records, so the record lets go of them before the
    // base takes it.
    for (uint32_t stream = 0; stream < record->GetStreamCount(); ++stream) {
        record->SetSlice(stream, nullptr);
    }
    NiDX9BufferGroup::DestroyRecord(record);
}
