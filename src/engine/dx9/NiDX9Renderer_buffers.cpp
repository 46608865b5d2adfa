// NiDX9Renderer: packing of geometry and partition buffers, precaching, the purges, model
// transforms and bone matrices.
#include "engine/dx9/NiDX9Renderer.h"

#include "engine/dx9/NiD3DShaderDeclaration.h"
#include "engine/dx9/NiDX9BufferGroup.h"
#include "engine/dx9/NiDX9BufferGroupManager.h"
#include "engine/dx9/NiDX9BufferSlice.h"
#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9GeometryBufferData.h"
#include "engine/dx9/NiDX9IndexBufferManager.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9VertexBufferManager.h"
#include "engine/dx9/NiTransformToD3DMatrix.h"
#include "engine/main/scene/NiAVObject.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/geometry/NiScreenTexture.h"
#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiTriBasedGeom.h"
#include "engine/main/geometry/NiTriBasedGeomData.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/main/geometry/NiTriStripsData.h"

#include <algorithm>
#include <cstring>

namespace {

// Covers bits 0 to 11, so it includes both the connectivity bit 0x10 and the bone data bit 0x20: a
// full repack writes vertices and indices alike.
constexpr uint32_t kAllChanged = 0xFFF;
constexpr uint32_t kConnectivityChanged = 0x10;
constexpr uint32_t kBoneDataChanged = 0x20;

// What a skin instance keeps for this renderer, by renderer word.
enum SkinWord : uint32_t {
    WORD_BONE_MATRICES = 0,  // float[bones x rows x 4], aligned to 16
    WORD_ROOT_MATRIX = 1,    // D3DMATRIX, world-space bone matrices only
    WORD_FRAME = 2,          // frame counter + 1 of the matrices
    WORD_ROWS = 3,           // rows per bone of the matrices
    WORD_BONES = 4,          // bones the array holds
};

// Scales within one percent of 1 count as unit scale, which absorbs rounding from multiplied
// transforms: 1.005 gives false, 1.02 gives true.
bool IsNonUnitScale(float scale)
{
    return scale < 0.99f || scale > 1.01f;
}

// Gives null for a null declaration or one of another kind, which the callers take as the sign to
// use the fixed-function layout.
NiD3DShaderDeclaration* AsD3DDeclaration(NiShaderDeclaration* declaration)
{
    return NiTypeCastTo<NiD3DShaderDeclaration>(declaration);
}

}  // namespace

// --- preparing and packing ---

bool NiDX9Renderer::PrepareBufferData(NiDX9GeometryBufferData* buffer, NiGeometryData* data,
                                      NiSkinPartition::Partition* partition, NiShaderDeclaration* declaration,
                                      bool force, uint32_t& dirty)
{
    // Brings the record in line with its source before anything is packed: counts, primitives,
    // streams, strides and vertex memory. The change bits to pack come back in dirty, and no
    // vertex is written here. On false the record may be partly updated, so callers must not draw
    // from it. A partition brings its own vertex count, which replaces the count of the whole
    // geometry.
    const uint32_t vertices = partition ? partition->m_usVertices : data->GetVertexCount();
    buffer->SetVertexCount(vertices);
    buffer->SetActiveVertexCount(partition ? partition->m_usVertices : data->GetActiveVertexCount());

    // Primitives and indices.
    if (partition) {
        if (partition->m_usStrips) {
            buffer->SetPrimitiveType(D3DPT_TRIANGLESTRIP);
            buffer->SetStrips(partition->m_usStrips, partition->m_pusStripLengths);
        } else {
            buffer->SetPrimitiveType(D3DPT_TRIANGLELIST);
            // One strip with null lengths means a single run of indices. PackIndices depends on
            // this pair when it counts indices without reading a length array.
            buffer->SetStrips(1, nullptr);
        }
        buffer->SetPrimitiveCount(partition->m_usTriangles);
        buffer->SetMaxPrimitiveCount(partition->m_usTriangles);
        buffer->SetIndexList(partition->m_pusTriList);
    } else if (auto* triangles = NiTypeCastTo<NiTriBasedGeomData>(data)) {
        uint16_t count = 0;
        const uint16_t* lengths = nullptr;
        const uint16_t* indices = nullptr;
        uint32_t indexCount = 0;
        triangles->GetIndexArrays(count, lengths, indices, indexCount);
        if (lengths) {
            buffer->SetPrimitiveType(D3DPT_TRIANGLESTRIP);
            buffer->SetStrips(count, lengths);
        } else {
            buffer->SetPrimitiveType(D3DPT_TRIANGLELIST);
            buffer->SetStrips(1, nullptr);
        }
        // The active count can be smaller than the full count. PackIndices sizes the index buffer
        // by the maximum, so a later change of the active count needs no larger buffer.
        buffer->SetPrimitiveCount(triangles->GetActiveTriangleCount());
        buffer->SetMaxPrimitiveCount(triangles->GetTriangleCount());
        buffer->SetIndexList(indices);
    }

    // Streams: the declaration's, else one fixed-function stream.
    NiD3DShaderDeclaration* d3dDeclaration = AsD3DDeclaration(declaration);
    uint32_t streams = 1;
    if (d3dDeclaration) {
        IDirect3DVertexDeclaration9* built = nullptr;
        // Also overwrites streams with the number of streams the declaration uses; the loops below
        // rely on that value.
        if (!d3dDeclaration->GetDirect3DDeclaration(built, streams)) {
            return false;
        }
        // The flag matters on devices that can process vertices in software. PackIndices later
        // turns it into the usage of the index buffer, so it has to be set before the indices are
        // packed.
        if (m_bSWVertexProcessing || m_bMixedVertexProcessing) {
            buffer->SetSoftwareVP(d3dDeclaration->GetSoftwareProcessing());
        }
    } else if (partition && partition->m_usBones > 4) {
        return false;  // the fixed-function pipeline blends at most four matrices
    }

    // Starts from what the geometry says has changed. Volatile data and a forced call override
    // this with everything, and so do the steps below whenever the memory or the stream layout is
    // new, because fresh memory holds none of the old contents.
    dirty = data->GetChangeMarks();
    if (data->GetConsistency() == NiGeometryData::VOLATILE || force) {
        dirty = kAllChanged;
    }
    // A record counts as packed once stream 0 has a slice. Without one, slices left in higher
    // streams are returned to the group first, since the new stream count may no longer reach
    // them.
    const bool packed = buffer->GetStreamCount() > 0 && buffer->GetSlice(0);
    if (!packed) {
        for (uint32_t s = 0; s < buffer->GetStreamCount(); ++s) {
            if (buffer->GetSlice(s) && buffer->GetGroup()) {
                buffer->GetGroup()->FreeStream(buffer, s);
            }
        }
        buffer->SetStreamCount(streams);
        buffer->SetBaseVertexIndex(0);
        dirty = kAllChanged;
    } else if (buffer->GetStreamCount() != streams) {
        buffer->SetStreamCount(streams);
        dirty = kAllChanged;
    }

    // Layout of each stream, and memory where there is none that fits.
    if (d3dDeclaration) {
        // An FVF of 0 marks the record as described by a vertex declaration; the fixed-function
        // branch stores a real FVF code and a single stride instead.
        buffer->SetFVF(0);
        for (uint32_t s = 0; s < streams; ++s) {
            buffer->SetStride(s, d3dDeclaration->GetStreamStride(s));
        }
    } else {
        const NiDX9VertexBufferManager::VertexLayout layout = m_spVBManager->CalculateFVF(data, partition);
        buffer->SetFVF(layout.m_uiFVF);
        buffer->SetStride(0, layout.m_uiStride);
    }
    for (uint32_t s = 0; s < streams; ++s) {
        const NiDX9BufferSlice* slice = buffer->GetSlice(s);
        // A slice is reused when it is at least as large as needed. With a stride of 32 and 100
        // vertices the stream needs 3200 bytes: a slice of 4096 is kept, one of 3000 is replaced
        // and everything is marked for packing.
        const uint32_t bytes = buffer->GetStride(s) * vertices;
        if (slice && slice->m_pkVB && slice->m_uiSize >= bytes) {
            continue;
        }
        if (!m_spVBManager->CreateVertexBuffer(buffer, s)) {
            // When stream s gets no memory, the streams below it are given back too, including any
            // that were kept from before, so that no half-built set of streams remains.
            for (uint32_t made = 0; made < s; ++made) {
                if (buffer->GetGroup()) {
                    buffer->GetGroup()->FreeStream(buffer, made);
                }
            }
            return false;
        }
        dirty = kAllChanged;
    }
    return true;
}

// Common path for whole geometry and for partitions. It lets PrepareBufferData find out what is
// stale, then packs vertices, then indices, and returns the same record, or null when a step
// fails. Change marks are cleared only at the end, so a failed attempt leaves them set and the
// next call tries again.
NiDX9GeometryBufferData* NiDX9Renderer::PackBuffer(NiDX9GeometryBufferData* buffer, NiGeometryData* data,
                                                   NiSkinInstance* skin, NiSkinPartition::Partition* partition,
                                                   NiShaderDeclaration* declaration, bool force)
{
    if (!buffer || !data || !m_spVBManager) {
        return nullptr;
    }
    const bool packed = buffer->GetStreamCount() > 0 && buffer->GetSlice(0);
    // Static data that already has its slice is taken as final: its change marks are not even
    // looked at. A change to such data reaches the buffer only through a forced call or after the
    // record has lost its slice.
    if (packed && !force && data->GetConsistency() == NiGeometryData::STATIC) {
        return buffer;
    }
    uint32_t dirty = 0;
    if (!PrepareBufferData(buffer, data, partition, declaration, force, dirty)) {
        return nullptr;
    }
    // Bones move without touching the change marks of the geometry. The first pack of a skin in a
    // frame therefore adds positions and normals to the dirty bits and stores the frame number;
    // later calls in that frame find the same number and add nothing.
    if (skin && skin->GetRendererFrame() != m_spVBManager->GetFrameCount()) {
        dirty |= NiGeometryData::VERTEX_MASK | NiGeometryData::NORMAL_MASK;
        skin->SetRendererFrame(m_spVBManager->GetFrameCount());
    }

    // Vertices are skipped when nothing but connectivity changed: 0x10 & ~0x10 is 0, while 0x11
    // leaves 0x01 and packs. Without a shader declaration there is just stream 0, which the vertex
    // buffer manager packs by its fixed-function layout.
    if (dirty & ~kConnectivityChanged) {
        NiD3DShaderDeclaration* d3dDeclaration = AsD3DDeclaration(declaration);
        for (uint32_t s = 0; s < buffer->GetStreamCount(); ++s) {
            NiDX9BufferSlice* slice = nullptr;
            if (d3dDeclaration) {
                slice = d3dDeclaration->PackVertices(data, skin, partition, dirty, buffer->GetSlice(s), s, nullptr);
            } else if (s == 0 && partition) {
                slice = m_spVBManager->PackSkinPartition(data, skin, partition, dirty, buffer->GetSlice(0), nullptr);
            } else if (s == 0) {
                slice = m_spVBManager->PackGeometry(data, skin, dirty, buffer->GetSlice(0), nullptr);
            }
            if (!slice) {
                return nullptr;
            }
        }
    }
    // Bone data changes repack the indices as well as the vertices. A record without an index list
    // passes this test without error and keeps whatever index buffer it has.
    if ((dirty & (kConnectivityChanged | kBoneDataChanged)) && buffer->GetIndexList() && !PackIndices(buffer)) {
        return nullptr;
    }
    if (!partition) {
        data->ClearChangeMarks();  // partitions: the drawing clears them once every partition is packed
    }
    return buffer;
}

NiDX9GeometryBufferData* NiDX9Renderer::PackGeometryBuffer(NiDX9GeometryBufferData* buffer, NiGeometryData* data,
                                                           NiSkinInstance* skin, NiShaderDeclaration* declaration,
                                                           bool force)
{
    return PackBuffer(buffer, data, skin, nullptr, declaration, force);
}

// The range check comes first because packing reads the geometry through the partition's own
// numbers; a partition that fails it is refused before the record is touched.
NiDX9GeometryBufferData* NiDX9Renderer::PackSkinnedGeometryBuffer(NiDX9GeometryBufferData* buffer, NiGeometryData* data,
                                                                  NiSkinInstance* skin,
                                                                  NiSkinPartition::Partition* partition,
                                                                  NiShaderDeclaration* declaration, bool force)
{
    if (!partition || !IsPartitionInRange(*partition, skin, data)) {
        return nullptr;
    }
    return PackBuffer(buffer, data, skin, partition, declaration, force);
}

// Works out how many indices the record describes and copies them into its index buffer, reusing
// the present one if the manager can. True means there is nothing left to do, which includes a
// count of zero; a missing manager is a failure only when there are indices to copy.
bool NiDX9Renderer::PackIndices(NiDX9GeometryBufferData* buffer)
{
    uint32_t count = 0;
    if (buffer->GetPrimitiveType() == D3DPT_TRIANGLELIST) {
        // Three cases: a list of 12 triangles has 36 indices; one strip of 10 triangles without a
        // length array has 12, as the first triangle takes three and each further one adds one;
        // strips of lengths 5 and 7 have 12 in total.
        count = 3u * buffer->GetMaxPrimitiveCount();
    } else if (buffer->GetStripCount() == 1 && !buffer->GetStripLengths()) {
        count = buffer->GetMaxPrimitiveCount() + 2u;
    } else {
        for (uint16_t s = 0; s < buffer->GetStripCount(); ++s) {
            count += buffer->GetStripLengths()[s];
        }
    }
    if (count == 0 || !m_spIBManager) {
        return count == 0;
    }
    const DWORD usage = buffer->GetSoftwareVP() ? D3DUSAGE_SOFTWAREPROCESSING : 0;
    IDirect3DIndexBuffer9* existing = buffer->GetIndexBuffer();
    uint32_t bytes = buffer->GetIndexBufferSize();
    IDirect3DIndexBuffer9* indices =
        m_spIBManager->PackBuffer(buffer->GetIndexList(), count, count, existing, bytes, D3DPOOL_MANAGED, usage);
    if (!indices) {
        return false;
    }
    // The manager may hand back the buffer it was given. Storing and releasing only a different
    // one keeps the reference count right, since the record already owns a reference to the
    // existing buffer.
    if (indices != existing) {
        buffer->SetIndexBuffer(indices, count, bytes);
        indices->Release();  // the record holds its own reference
    }
    return true;
}

// --- precaching ---

bool NiDX9Renderer::PrecacheGeometry(NiGeometry* geometry, bool releaseSystemMemory, bool releaseVertexData)
{
    // Reserves buffer space for the geometry now and leaves the copying to PerformPrecache. False
    // means that some part could not be queued, or that the object has no triangle geometry, model
    // data or shader.
    auto* object = NiTypeCastTo<NiTriBasedGeom>(geometry);
    if (!object || !object->GetModelData() || !m_spBufferGroupManager) {
        return false;
    }
    NiD3DShaderInterface* shader = FindShader(object, nullptr);
    if (!shader) {
        NiDX9Trace("PrecacheGeometry> No shader found for object %s!\n", NiDX9TraceName(object));
        return false;
    }
    NiGeometryData* data = object->GetModelData();
    NiSkinInstance* skin = object->GetSkinInstance();
    const bool partitions = skin && IsPartitionRenderable(object, shader);
    // A skin that the shader cannot draw by partitions has its vertices rewritten as the bones
    // move, so its data is marked volatile for good. PackBuffer repacks volatile data on every
    // call, which makes precaching pointless: that case reports success with nothing queued.
    if (skin && !partitions) {
        data->SetConsistency(NiGeometryData::VOLATILE);
    }
    if (data->GetConsistency() == NiGeometryData::VOLATILE) {
        return true;
    }

    // The renderer lock is taken before the precache lock, the same order as in PerformPrecache
    // and the purges. Taking them the other way round in one place could deadlock two threads.
    LockRenderer();
    bool queued = false;
    {
        NiCriticalSectionLock precache(GetPrecacheLock());
        if (!object->GetShaderDecl()) {
            NiShaderDeclaration::CreateForGeometry(object);
        }
        NiShaderDeclaration* declaration = object->GetShaderDecl();
        // Must come before the renderer data is read below: it sees to it that the geometry or its
        // partitions have the buffer records that QueuePrecache fills in.
        m_spBufferGroupManager->EnsureGeometry(m_pkStaticGroup, data, skin, partitions);
        if (partitions) {
            NiSkinPartition* skinPartition = skin->GetSkinPartition();
            queued = true;
            for (uint32_t p = 0; p < skinPartition->GetPartitionCount(); ++p) {
                NiSkinPartition::Partition& partition = skinPartition->GetPartitions()[p];
                auto* buffer = static_cast<NiDX9GeometryBufferData*>(partition.m_pkRendererData);
                if (!IsPartitionInRange(partition, skin, data)) {
                    continue;  // never drawn: nothing to pack
                }
                // The call stands to the left of the && so that it runs even after an earlier
                // partition failed. One failure makes the result false, but the remaining
                // partitions are still queued.
                queued = QueuePrecache(buffer, data, skin, &partition, declaration, releaseSystemMemory,
                                       releaseVertexData) && queued;
            }
        } else if (NiTypeCastTo<NiTriShapeData>(data) || NiTypeCastTo<NiTriStripsData>(data)) {
            queued = QueuePrecache(static_cast<NiDX9GeometryBufferData*>(data->GetRendererData()), data, nullptr,
                                   nullptr, declaration, releaseSystemMemory, releaseVertexData);
        }
    }
    UnlockRenderer();
    return queued;
}

// Lays out the record and allocates its vertex memory, then files one entry per stream under the
// vertex buffer the stream landed in. Grouping by buffer lets PerformPrecache fill many objects
// under a single lock. The callers hold the precache lock, because the map is changed here.
bool NiDX9Renderer::QueuePrecache(NiDX9GeometryBufferData* buffer, NiGeometryData* data, NiSkinInstance* skin,
                                  NiSkinPartition::Partition* partition, NiShaderDeclaration* declaration,
                                  bool releaseSystemMemory, bool releaseVertexData)
{
    if (!buffer) {
        return false;
    }
    // A slice exists from the moment of queuing, before any vertex is written, so a second request
    // for the same record also stops here and adds no duplicate entries.
    if (buffer->GetStreamCount() > 0 && buffer->GetSlice(0)) {
        return true;  // packed already
    }
    uint32_t dirty = 0;
    if (!PrepareBufferData(buffer, data, partition, declaration, true, dirty)) {
        return false;
    }
    for (uint32_t s = 0; s < buffer->GetStreamCount(); ++s) {
        const NiDX9BufferSlice* slice = buffer->GetSlice(s);
        // A stream without a slice goes under key 0, and PerformPrecache packs those entries one
        // by one. New entries go to the front of the list, so the latest request is packed first.
        const uintptr_t key = slice ? reinterpret_cast<uintptr_t>(slice->m_pkVB) : 0;
        std::vector<PrecacheEntry>& list = m_kPrecache[key];
        list.insert(list.begin(), PrecacheEntry{data, skin, partition, declaration, releaseSystemMemory,
                                                releaseVertexData, buffer, s});
    }
    return true;
}

// Counts streams, not objects: a geometry with two streams adds two entries.
uint32_t NiDX9Renderer::GetPrecacheEntryCount() const
{
    uint32_t count = 0;
    for (const auto& [key, list] : m_kPrecache) {
        count += static_cast<uint32_t>(list.size());
    }
    return count;
}

// Writes all queued geometry into the vertex buffers, empties the queue and then drops the
// system-memory arrays that static data need not keep. The arrays can go only after the last
// stream is packed, so that step waits until every list has been worked through.
void NiDX9Renderer::PerformPrecache()
{
    LockRenderer();
    NiCriticalSectionLock precache(GetPrecacheLock());
    if (m_kPrecache.empty() || !m_spVBManager) {
        UnlockRenderer();
        return;
    }
    // Packs one stream of one entry to an address inside memory that is already locked. The choice
    // of packer mirrors PackBuffer: declaration first, then partition, then plain geometry, and
    // the fixed-function packers accept stream 0 only.
    auto packInto = [this](const PrecacheEntry& entry, void* destination) {
        NiD3DShaderDeclaration* declaration = AsD3DDeclaration(entry.m_spDeclaration);
        if (declaration) {
            return declaration->PackVertices(entry.m_pkData, entry.m_pkSkin, entry.m_pkPartition, kAllChanged,
                                             entry.m_pkBuffer->GetSlice(entry.m_uiStream), entry.m_uiStream,
                                             destination) != nullptr;
        }
        if (entry.m_uiStream != 0) {
            return false;
        }
        if (entry.m_pkPartition) {
            return m_spVBManager->PackSkinPartition(entry.m_pkData, entry.m_pkSkin, entry.m_pkPartition, kAllChanged,
                                                    entry.m_pkBuffer->GetSlice(0), destination) != nullptr;
        }
        return m_spVBManager->PackGeometry(entry.m_pkData, nullptr, kAllChanged, entry.m_pkBuffer->GetSlice(0),
                                           destination) != nullptr;
    };

    std::vector<PrecacheEntry> done;
    for (auto& [key, list] : m_kPrecache) {
        if (key != 0) {
            // Every entry's range of this vertex buffer under one lock.
            uint32_t start = UINT32_MAX;
            uint32_t end = 0;
            for (const PrecacheEntry& entry : list) {
                const NiDX9BufferSlice* slice = entry.m_pkBuffer->GetSlice(entry.m_uiStream);
                // The lock spans the lowest start to the highest end. Slices at offset 256 with
                // 128 bytes and at 512 with 64 bytes give start 256 and end 576, so 320 bytes are
                // locked and the second slice is written at locked + 256. The lists must not be
                // empty here, or start would stay at UINT32_MAX; RemovePrecacheEntries keeps to
                // that by erasing emptied lists.
                start = std::min(start, slice->m_uiOffset);
                end = std::max(end, slice->m_uiOffset + slice->m_uiSize);
            }
            auto* vertexBuffer = reinterpret_cast<IDirect3DVertexBuffer9*>(key);
            auto* locked = static_cast<uint8_t*>(m_spVBManager->LockVB(vertexBuffer, start, end - start, 0));
            if (!locked) {
                continue;  // packed again when the objects are drawn
            }
            for (const PrecacheEntry& entry : list) {
                const NiDX9BufferSlice* slice = entry.m_pkBuffer->GetSlice(entry.m_uiStream);
                packInto(entry, locked + (slice->m_uiOffset - start));
                // Indices belong to the record and not to a stream, so they are packed along with
                // stream 0 and thus once per record.
                if (entry.m_uiStream == 0 && entry.m_pkBuffer->GetIndexList()) {
                    PackIndices(entry.m_pkBuffer);
                }
            }
            m_spVBManager->UnlockVB(vertexBuffer);
        } else {
            for (const PrecacheEntry& entry : list) {
                // The pack functions handle all streams of a record in one call, so its entries
                // for higher streams are passed over.
                if (entry.m_uiStream != 0) {
                    continue;
                }
                if (entry.m_pkPartition) {
                    PackSkinnedGeometryBuffer(entry.m_pkBuffer, entry.m_pkData, entry.m_pkSkin, entry.m_pkPartition,
                                              entry.m_spDeclaration, true);
                } else {
                    PackGeometryBuffer(entry.m_pkBuffer, entry.m_pkData, nullptr, entry.m_spDeclaration, true);
                }
            }
        }
        for (PrecacheEntry& entry : list) {
            // One entry per record is enough for the clean-up below. A list whose lock failed
            // never gets here, so its entries cause no arrays to be dropped.
            if (entry.m_uiStream == 0) {
                done.push_back(std::move(entry));
            }
        }
    }
    m_kPrecache.clear();

    // Static data keeps in memory only what its keep flags name.
    for (const PrecacheEntry& entry : done) {
        NiGeometryData* data = entry.m_pkData;
        // Mutable data still needs its arrays for later repacks and is left alone. Data split into
        // three partitions passes through here three times; the repeats merely hand back what the
        // first pass kept.
        if (data->GetConsistency() != NiGeometryData::STATIC) {
            continue;
        }
        data->ClearChangeMarks();
        const uint8_t keep = data->GetKeepFlags();
        // The counts stay, so a later layout of the same data stays the same.
        data->Replace(data->GetVertexCount(), (keep & NiGeometryData::KEEP_XYZ) ? data->GetVertices() : nullptr,
                      (keep & NiGeometryData::KEEP_NORM) ? data->GetNormals() : nullptr,
                      (keep & NiGeometryData::KEEP_COLOR) ? data->GetColors() : nullptr,
                      (keep & NiGeometryData::KEEP_UV) ? data->GetTextures() : nullptr, data->GetTextureSets(),
                      data->GetNormalBinormalTangentMethod());
        // A partition's indices come from the partition itself, so the index lists of the geometry
        // are dropped only for entries without one.
        if (!entry.m_pkPartition && !(keep & NiGeometryData::KEEP_INDICES)) {
            // The record points at the index lists: it forgets them before they go.
            entry.m_pkBuffer->SetIndexList(nullptr);
            entry.m_pkBuffer->SetStrips(entry.m_pkBuffer->GetStripCount(), nullptr);
            if (auto* shape = NiTypeCastTo<NiTriShapeData>(data)) {
                shape->Replace(shape->GetTriangleCount(), nullptr);
            } else if (auto* strips = NiTypeCastTo<NiTriStripsData>(data)) {
                strips->Replace(0, nullptr, nullptr);
            }
        }
    }
    UnlockRenderer();
}

// Drops queued entries that match one of the given pointers; a null argument matches nothing. The
// entries hold plain pointers to data, skin and partition, so whoever destroys one of these must
// call this first, with the precache lock held. Lists that become empty are erased from the map,
// and erase supplies the next iterator.
void NiDX9Renderer::RemovePrecacheEntries(const NiGeometryData* data, const NiSkinPartition::Partition* partition,
                                          const NiSkinInstance* skin)
{
    for (auto it = m_kPrecache.begin(); it != m_kPrecache.end();) {
        std::vector<PrecacheEntry>& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const PrecacheEntry& entry) {
                                      return (data && entry.m_pkData == data) ||
                                             (partition && entry.m_pkPartition == partition) ||
                                             (skin && entry.m_pkSkin == skin);
                                  }),
                   list.end());
        it = list.empty() ? m_kPrecache.erase(it) : std::next(it);
    }
}

// --- purges ---

void NiDX9Renderer::PurgeGeometryData(NiGeometryData* data)
{
    if (!data || !m_spBufferGroupManager) {
        return;
    }
    LockRenderer();
    {
        NiCriticalSectionLock precache(GetPrecacheLock());
        // The queue is cleared before the record goes, as the entries also point at the buffer
        // record that the manager is about to remove.
        RemovePrecacheEntries(data, nullptr, nullptr);
        m_spBufferGroupManager->RemoveGeometry(data, nullptr);
    }
    UnlockRenderer();
}

void NiDX9Renderer::PurgeSkinPartitionRendererData(NiSkinPartition* partition)
{
    if (!partition || !m_spBufferGroupManager) {
        return;
    }
    LockRenderer();
    {
        NiCriticalSectionLock precache(GetPrecacheLock());
        // Queue entries name single partitions, so each one is looked up by its address in the
        // array. This relies on the array not having been moved since the entries were queued.
        for (uint32_t p = 0; p < partition->GetPartitionCount(); ++p) {
            RemovePrecacheEntries(nullptr, &partition->GetPartitions()[p], nullptr);
        }
        m_spBufferGroupManager->RemoveSkinPartition(partition);
    }
    UnlockRenderer();
}

void NiDX9Renderer::PurgeScreenTextureRendererData(NiScreenTexture* texture)
{
    // QueuePrecache takes geometry only, so a screen texture has no queue entries to remove first.
    if (texture && m_spBufferGroupManager) {
        m_spBufferGroupManager->RemoveOther(texture);
    }
}

void NiDX9Renderer::PurgeSkinInstance(NiSkinInstance* instance)
{
    if (!instance) {
        return;
    }
    // Queued packing must not reach a skin that is gone.
    LockRenderer();
    {
        NiCriticalSectionLock precache(GetPrecacheLock());
        RemovePrecacheEntries(nullptr, nullptr, instance);
    }
    UnlockRenderer();
    NiMemAlignedFree(instance->GetRendererWord(WORD_BONE_MATRICES));
    NiMemAlignedFree(instance->GetRendererWord(WORD_ROOT_MATRIX));
    // Clearing the words makes GetBoneMatrices return null and removes the stored frame number, so
    // the freed arrays cannot be reached through the instance and the next calculation allocates
    // new ones.
    for (uint32_t word = 0; word < NiSkinInstance::RENDERER_WORDS; ++word) {
        instance->SetRendererWord(word, nullptr);
    }
}

// --- transforms ---

void NiDX9Renderer::SetModelTransform(const NiTransform& world, bool setOnDevice)
{
    // The matrix is stored in the member even when it is not sent to the device, so code that sets
    // shader constants can take it from there.
    NiTransformToD3DMatrix(m_kD3DMat, world);
    if (setOnDevice && m_pkD3DDevice) {
        NI_D3D_CHECK(m_pkD3DDevice->SetTransform(D3DTS_WORLD, &m_kD3DMat));
    }
    if (m_spRenderState) {
        m_spRenderState->UpdateNormalization(world);
    }
    // Multiplying by the transpose of a rotation undoes it, which brings the camera's right and up
    // directions from world space into the space of the model.
    m_kModelCamRight = world.m_Rotate.TransposeMulVec(m_kCamRight);
    m_kModelCamUp = world.m_Rotate.TransposeMulVec(m_kCamUp);
}

// Sets up fixed-function skinning: the root transform first, then one world matrix for each bone
// of the partition. CalculateBoneMatrices must have run before with four rows, because 16 floats
// are copied per bone. If the matrices do not suit or the partition has more than four bones, the
// root transform alone stays on the device.
void NiDX9Renderer::SetSkinnedModelTransform(NiSkinInstance* skin, const NiSkinPartition::Partition* partition,
                                             const NiTransform& root)
{
    if (m_spRenderState) {
        m_spRenderState->UpdateNormalization(root);
    }
    NiTransformToD3DMatrix(m_kD3DMat, root);
    if (!m_pkD3DDevice) {
        return;
    }
    NI_D3D_CHECK(m_pkD3DDevice->SetTransform(D3DTS_WORLD, &m_kD3DMat));
    const float* matrices = GetBoneMatrices(skin);
    const uint32_t bones = skin ? static_cast<uint32_t>(skin->GetRendererValue(WORD_BONES)) : 0;
    if (!partition || !matrices || skin->GetRendererValue(WORD_ROWS) != 4 || partition->m_usBones > 4 || !partition->m_pusBones) {
        return;
    }
    // The device slot is the bone's position in the partition, while the matrix is found by its
    // number in the skin. A partition with bones 7 and 2 puts the matrix at float 112 into slot 0
    // and the one at float 32 into slot 1. Slot 0 is the same state as D3DTS_WORLD, so it replaces
    // the root transform set above.
    for (uint16_t i = 0; i < partition->m_usBones; ++i) {
        const uint32_t bone = partition->m_pusBones[i];
        if (bone >= bones) {
            continue;
        }
        D3DMATRIX matrix;
        std::memcpy(&matrix, matrices + size_t(bone) * 16, sizeof matrix);
        NI_D3D_CHECK(m_pkD3DDevice->SetTransform(D3DTS_WORLDMATRIX(i), &matrix));
    }
}

const float* NiDX9Renderer::GetBoneMatrices(const NiSkinInstance* skin)
{
    return skin ? static_cast<const float*>(skin->GetRendererWord(WORD_BONE_MATRICES)) : nullptr;
}

// Reports zero bones and zero rows while there is no array, so a caller can loop over the result
// without testing the pointer.
void NiDX9Renderer::GetBoneMatrixLayout(const NiSkinInstance* skin, uint32_t& bones, uint32_t& rows)
{
    const bool present = GetBoneMatrices(skin) != nullptr;
    bones = present ? static_cast<uint32_t>(skin->GetRendererValue(WORD_BONES)) : 0;
    rows = present ? static_cast<uint32_t>(skin->GetRendererValue(WORD_ROWS)) : 0;
}

// Fills the skin's matrix array at most once per frame for a given row count. A later call in the
// same frame with the same rows returns early without comparing world, transposed or worldSpace,
// so callers within a frame have to agree on them. Row counts other than 3 and 4 are ignored.
void NiDX9Renderer::CalculateBoneMatrices(NiSkinInstance* skin, const NiTransform& world, bool transposed,
                                          uint32_t rows, bool worldSpace)
{
    NiSkinData* skinData = skin ? skin->GetSkinData() : nullptr;
    if (!skinData || !m_spVBManager || (rows != 3 && rows != 4)) {
        return;
    }
    // The added 1 keeps frame 0 apart from a cleared word, which would otherwise look like
    // matrices already calculated in that frame.
    const uintptr_t frame = uintptr_t(m_spVBManager->GetFrameCount()) + 1;
    if (skin->GetRendererValue(WORD_FRAME) == frame && skin->GetRendererValue(WORD_ROWS) == rows &&
        skin->GetRendererWord(WORD_BONE_MATRICES)) {
        return;
    }
    // The smaller count keeps the loop inside both the bone data and the bone slots of the
    // instance.
    const uint32_t bones = std::min(skinData->GetBoneCount(), skin->GetBoneSlotCount());
    if (bones == 0) {
        return;
    }
    if (skin->GetRendererValue(WORD_BONES) != bones || skin->GetRendererValue(WORD_ROWS) != rows ||
        !skin->GetRendererWord(WORD_BONE_MATRICES)) {
        NiMemAlignedFree(skin->GetRendererWord(WORD_BONE_MATRICES));
        // Reallocated when the bone count or row count changes: 20 bones of 3 rows take 20 x 3 x 4
        // floats, or 960 bytes. If that fails, the bone count is set to 0 so that it agrees with
        // the null array.
        void* array = NiMemAlignedAlloc(size_t(bones) * rows * 4 * sizeof(float), 16);
        if (!array) {
            skin->SetRendererValue(WORD_BONES, 0);
            skin->SetRendererWord(WORD_BONE_MATRICES, nullptr);
            return;
        }
        // Slots whose bone is missing are skipped in the loop below, so they need defined contents
        // from the start.
        std::memset(array, 0, size_t(bones) * rows * 4 * sizeof(float));
        skin->SetRendererWord(WORD_BONE_MATRICES, array);
        skin->SetRendererValue(WORD_BONES, bones);
    }
    skin->SetRendererValue(WORD_ROWS, rows);
    skin->SetRendererValue(WORD_FRAME, frame);

    bool nonUnitScale = IsNonUnitScale(world.m_fScale);
    NiTransform toRoot;  // identity in world space
    if (!worldSpace && skin->GetRootParent()) {
        NiTransform inverse;
        skin->GetRootParent()->GetWorldTransform().Invert(inverse);
        // Leads from world space to the root parent's space and on to skin space. Without a root
        // parent it stays the identity, and the bone matrices end in world space.
        toRoot = skinData->GetRootParentToSkin() * inverse;
    }
    if (worldSpace) {
        auto* root = static_cast<D3DMATRIX*>(skin->GetRendererWord(WORD_ROOT_MATRIX));
        if (!root) {
            root = static_cast<D3DMATRIX*>(NiMemAlignedAlloc(sizeof(D3DMATRIX), 16));
            skin->SetRendererWord(WORD_ROOT_MATRIX, root);
        }
        if (root) {
            NiTransformToD3DMatrix(*root, world);
        }
    }

    auto* out = static_cast<float*>(skin->GetRendererWord(WORD_BONE_MATRICES));
    const NiSkinData::BoneData* boneData = skinData->GetBoneData();
    for (uint32_t b = 0; b < bones; ++b, out += rows * 4) {
        NiAVObject* bone = skin->GetBone(b);
        if (!bone) {
            continue;
        }
        nonUnitScale = nonUnitScale || IsNonUnitScale(bone->GetWorldTransform().m_fScale);
        // Read from right to left: a vertex goes from skin space to the bone, by the bone's
        // current transform to the world, and then by toRoot back to the skin.
        const NiTransform combined = toRoot * bone->GetWorldTransform() * boneData[b].m_kSkinToBone;
        D3DMATRIX matrix;
        if (rows == 4 && !transposed) {
            NiTransformToD3DMatrix(matrix, combined);
        } else {
            // Direct3D keeps the translation in the fourth row; transposed, it sits in the fourth
            // column. Three rows then hold rotation, scale and translation, and the row left out
            // is the constant 0, 0, 0, 1. That is why three rows use this form even when
            // transposed is false.
            NiTransformToD3DMatrixTransposed(matrix, combined.m_Rotate, combined.m_Translate, combined.m_fScale);
        }
        std::memcpy(out, &matrix, rows * 4 * sizeof(float));
    }
    // Scaled bones change the length of normals, so one bone or a world transform outside the
    // tolerance is enough to ask for normalization. The request is only ever switched on here.
    if (nonUnitScale && m_spRenderState) {
        m_spRenderState->SetForceNormalization(true);
    }
}
