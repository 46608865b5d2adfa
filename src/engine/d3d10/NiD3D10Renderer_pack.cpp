// NiD3D10Renderer: the packing steps shared by every geometry, lines, triangle shapes and strips.
#include "engine/d3d10/NiD3D10Renderer.h"

#include "engine/d3d10/NiD3D10DataStream.h"
#include "engine/d3d10/NiD3D10GeometryData.h"
#include "engine/d3d10/NiD3D10GeometryPacker.h"
#include "engine/d3d10/NiD3D10VertexDescription.h"
#include "engine/main/geometry/NiLinesData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/main/geometry/NiTriStripsData.h"
#include "engine/main/render/NiVertexInputEntry.h"

#include <algorithm>
#include <cstring>

namespace {

using Decl = NiShaderDeclaration;

// Both ends are included. The range test relies on the values from TEXCOORD0 to TEXCOORD7 being
// consecutive.
bool IsTextureParameter(int32_t parameter)
{
    return parameter >= Decl::SHADERPARAM_TEXCOORD0 && parameter <= Decl::SHADERPARAM_TEXCOORD7;
}

bool IsNormalFamily(int32_t parameter)
{
    return parameter == Decl::SHADERPARAM_NORMAL || parameter == Decl::SHADERPARAM_TANGENT ||
           parameter == Decl::SHADERPARAM_BINORMAL;
}

} // namespace

bool NiD3D10Renderer::IsCurrentRenderer() const
{
    return GetCurrentD3D10Renderer() == this;
}

uint32_t NiD3D10Renderer::AccessForConsistency(uint32_t consistency)
{
    switch (consistency) {
    case NiGeometryData::VOLATILE:
        return NiD3D10DataStream::ACCESS_VOLATILE;
    case NiGeometryData::MUTABLE:
        return NiD3D10DataStream::ACCESS_MUTABLE;
    // Covers STATIC and any value not listed above.
    default:
        return NiD3D10DataStream::ACCESS_STATIC;
    }
}

// Collects what SetFormatWord later describes. Marking a normal, tangent, binormal or colour twice
// changes nothing, but texture entries are counted, so one entry must be marked only once: two
// texture entries give a count of 2. Other parameters leave the state as it was.
void NiD3D10Renderer::PackState::Mark(int32_t parameter)
{
    if (parameter == Decl::SHADERPARAM_NORMAL) {
        m_bNormals = true;
    } else if (parameter == Decl::SHADERPARAM_TANGENT) {
        m_bTangents = true;
    } else if (parameter == Decl::SHADERPARAM_BINORMAL) {
        m_bBinormals = true;
    } else if (parameter == Decl::SHADERPARAM_COLOR) {
        m_bColours = true;
    } else if (IsTextureParameter(parameter)) {
        ++m_uiTextureEntries;
    }
}

// Fills the state that the later packing steps share and decides whether there is work at all.
// False means the buffers can stay as they are, which the Pack methods turn into a true result; it
// is not a failure. The steps after it run in order: primitives, CreateVertexStreams,
// PackVertices, SetFormatWord, LockIndices, FinishPack.
bool NiD3D10Renderer::BeginPack(NiD3D10GeometryData* geometry, NiGeometryData* data,
                                NiD3D10VertexDescription* description, bool force, PackState& state)
{
    state.m_pkGeometry = geometry;
    state.m_pkData = data;
    state.m_pkDescription = description;
    description->UpdateInputElements();
    const uint32_t streams = description->GetStreamCount();
    // Reuse needs the stream count to match the description and the first stream to have a device
    // buffer. A description with 0 streams never counts as reusable.
    state.m_bReuse = geometry->GetVertexBufferCount() > 0 && geometry->GetVertexBufferCount() == streams &&
                     geometry->GetD3DVertexBuffer(0);
    if (!state.m_bReuse) {
        geometry->SetVertexBufferCount(streams);
    }
    const uint32_t consistency = data->GetConsistency();
    // Static data that already have buffers are left before their change marks are read, so a
    // change to them is packed only when the caller passes force.
    if (!force && state.m_bReuse && consistency == NiGeometryData::STATIC) {
        return false;
    }
    geometry->SetInputElements(description->GetInputElements(), description->GetInputElementCount());
    state.m_uiDirty = data->GetChangeMarks();
    // The change marks are trusted only for mutable or static data in existing buffers. Volatile
    // data, a forced pack and new buffers take every mark, since earlier contents cannot be relied
    // on.
    if (consistency == NiGeometryData::VOLATILE || force || !state.m_bReuse) {
        state.m_uiDirty = NiGeometryData::DIRTY_MASK;
    }
    state.m_uiAccess = AccessForConsistency(consistency);
    return true;
}

// Makes sure each stream has a writable buffer for the given number of vertices. The primitive
// count must be set before this call, because the zero offsets below are written for each
// primitive.
void NiD3D10Renderer::CreateVertexStreams(PackState& state, uint32_t bufferVertices)
{
    NiD3D10GeometryData* geometry = state.m_pkGeometry;
    const uint32_t streams = state.m_pkDescription->GetStreamCount();
    std::vector<uint32_t> strides(streams, 0);
    for (uint32_t s = 0; s < streams; ++s) {
        strides[s] = state.m_pkDescription->GetStreamStride(s);
        // With a stride of 32 and 100 vertices a stream needs 3200 bytes; a writable buffer of
        // 4000 bytes is kept, one of 3000 is replaced.
        const uint32_t bytes = strides[s] * bufferVertices;
        NiD3D10DataStream* current = geometry->GetD3DVertexBuffer(s) ? geometry->GetVertexBuffer(s) : nullptr;
        // An immutable buffer refuses every lock: data to be written need a new one.
        if (current && current->GetSize() >= bytes && (current->GetAccessFlags() & NiD3D10DataStream::ACCESS_CPU_WRITE)) {
            continue;
        }
        NiD3D10DataStreamPtr stream;
        NiD3D10DataStream::Create(bytes, state.m_uiAccess, NiD3D10DataStream::TYPE_VERTEX, stream);
        geometry->SetVertexBuffer(s, stream);
        // One replaced stream is enough to end reuse for the whole geometry, which triggers the
        // full vertex repack below.
        state.m_bReuse = false;
    }
    if (!state.m_bReuse) {
        // The four low bits stand for positions, normals, colours and textures, as KindIsDirty
        // reads them. A new buffer holds none of the old values, so all four kinds must be written
        // again, whatever the data's own marks say.
        state.m_uiDirty |= 0x0F;
        geometry->SetVertexBufferStrides(strides.data(), streams);
        const std::vector<uint32_t> zeros(streams, 0);
        for (uint32_t p = 0; p < geometry->GetPrimitiveCount(); ++p) {
            geometry->SetVertexBufferOffsets(p, zeros.data(), streams);
        }
    }
}

// Walks the entries of each stream and packs those the rule accepts. The rule is the caller's
// part: it can refuse an entry, and it can change the request first, as PackParticles does to
// substitute its own source arrays.
void NiD3D10Renderer::PackVertices(PackState& state, uint16_t count, NiSkinInstance* skin, const EntryRule& rule)
{
    // Bit 0x10 alone concerns the indices, so it must not cause the vertex streams to be locked:
    // 0x10 returns here, 0x12 goes on.
    if (!(state.m_uiDirty & ~0x10u)) {
        return;
    }
    NiD3D10GeometryData* geometry = state.m_pkGeometry;
    NiD3D10VertexDescription* description = state.m_pkDescription;
    for (uint32_t s = 0; s < description->GetStreamCount(); ++s) {
        NiD3D10DataStream* stream = geometry->GetD3DVertexBuffer(s) ? geometry->GetVertexBuffer(s) : nullptr;
        auto* base = stream ? static_cast<uint8_t*>(stream->Lock(NiD3D10DataStream::LOCK_WRITE)) : nullptr;
        if (!base) {
            // Nothing written: the change marks stay for the next call.
            if (stream) {
                stream->Unlock();
            }
            // The other streams are still tried. The flag is read in FinishPack, which then keeps
            // the change marks.
            state.m_bFailed = true;
            continue;
        }
        const uint32_t stride = description->GetStreamStride(s);
        for (uint32_t e = 0; e < description->GetEntriesPerStream(); ++e) {
            const NiVertexInputEntry* entry = description->GetEntry(e, s);
            if (entry->m_iParameter == Decl::SHADERPARAM_NONE || entry->m_uiDataType >= Decl::SPTYPE_NONE) {
                continue;
            }
            NiD3D10GeometryPacker::ElementRequest request;
            request.m_usVertexCount = count;
            request.m_pkData = state.m_pkData;
            request.m_pkSkin = skin;
            request.m_pkEntry = entry;
            request.m_uiDestStride = stride;
            // GetEntryOffset takes the stream first and the entry second, the reverse of GetEntry
            // above; both are plain integers, so swapped arguments would still compile.
            request.m_pvDest = base + description->GetEntryOffset(s, e);
            // The rule runs after the request is complete, so whatever it sets there is what
            // PackElement sees. A refused entry is neither marked nor written.
            if (!rule(*entry, request)) {
                continue;
            }
            state.Mark(entry->m_iParameter);
            NiD3D10GeometryPacker::PackElement(request);
        }
        stream->Unlock();
    }
    geometry->RefreshVertexBuffers();
}

void NiD3D10Renderer::SetFormatWord(PackState& state)
{
    // The word is written once, while it is still 0, so a later partial pack that met fewer
    // entries does not overwrite it. Tangents and binormals count only as a pair.
    if (state.m_pkGeometry->GetVertexFormat() == 0) {
        state.m_pkGeometry->SetVertexFormat(NiD3D10GeometryData::MakeVertexFormatWord(
            state.m_bColours, state.m_bNormals, state.m_bTangents && state.m_bBinormals, state.m_uiTextureEntries));
    }
}

// Returns the place to write 16-bit indices, or null when the caller has nothing to write. Null
// covers an empty request, unchanged indices and a failed lock; only the last sets m_bFailed.
// After a non-null result the stream stays locked until FinishPack, so the caller must write and
// then go on to that call.
uint16_t* NiD3D10Renderer::LockIndices(PackState& state, uint32_t bytes)
{
    NiD3D10GeometryData* geometry = state.m_pkGeometry;
    if (geometry->GetPrimitiveCount() == 0 || bytes == 0) {
        return nullptr;
    }
    NiD3D10DataStream* current = geometry->GetD3DIndexBuffer(0) ? geometry->GetIndexStream(0) : nullptr;
    if (!current || current->GetSize() < bytes || !(current->GetAccessFlags() & NiD3D10DataStream::ACCESS_CPU_WRITE)) {
        NiD3D10DataStreamPtr stream;
        NiD3D10DataStream::Create(bytes, state.m_uiAccess, NiD3D10DataStream::TYPE_INDEX, stream);
        // All primitives share this one stream and tell their parts apart by start index.
        for (uint32_t p = 0; p < geometry->GetPrimitiveCount(); ++p) {
            geometry->SetIndexStream(p, stream);
            geometry->SetIndexFormat(p, DXGI_FORMAT_R16_UINT);
        }
        // A new stream is empty, so it is marked for writing even if the data's indices did not
        // change. Without this the test below would leave it unfilled.
        state.m_uiDirty |= 0x30;
    }
    if (!(state.m_uiDirty & 0x30)) {
        return nullptr;
    }
    NiD3D10DataStream* stream = geometry->GetD3DIndexBuffer(0) ? geometry->GetIndexStream(0) : nullptr;
    void* indices = stream ? stream->Lock(NiD3D10DataStream::LOCK_WRITE) : nullptr;
    if (!indices) {
        if (stream) {
            stream->Unlock();
        }
        state.m_bFailed = true;
        return nullptr;
    }
    // Recorded only after a successful lock; it is how FinishPack knows there is a stream to
    // unlock.
    state.m_pkIndexStream = stream;
    return static_cast<uint16_t*>(indices);
}

// Must end each pack that BeginPack let through: it releases the index lock, and it clears the
// change marks only if no lock failed, so that unwritten changes are not forgotten.
bool NiD3D10Renderer::FinishPack(PackState& state)
{
    if (state.m_pkIndexStream) {
        state.m_pkIndexStream->Unlock();
        state.m_pkGeometry->RefreshIndexBuffers();
    }
    if (!state.m_bFailed) {
        state.m_pkData->ClearChangeMarks();
    }
    return true;
}

// --- lines ---

bool NiD3D10Renderer::PackLines(NiD3D10GeometryData* geometry, NiLinesData* data, NiD3D10VertexDescription* description,
                                bool force)
{
    if (!geometry || !data || !description || !IsCurrentRenderer()) {
        return false;
    }
    PackState state;
    if (!BeginPack(geometry, data, description, force, state)) {
        return true;
    }
    const uint32_t vertices = data->GetVertexCount();
    const uint8_t* flags = data->GetFlags();
    // A nonzero flag joins vertex i to the next one, and on the last vertex it joins back to
    // vertex 0. Flags 1, 1, 0, 1 give 3 connections and an index count of 6. Null flags give 0.
    uint32_t connected = 0;
    for (uint32_t i = 0; flags && i < vertices; ++i) {
        connected += flags[i] ? 1 : 0;
    }
    geometry->SetPrimitiveCount(1);
    geometry->SetFirstPrimitive(0, 0);
    geometry->SetIndexBufferOffset(0, 0);
    geometry->SetIndexCount(0, 2 * connected);
    geometry->SetStartIndex(0, 0);
    geometry->SetBaseVertex(0, 0);

    // Buffers are sized for all vertices although only the active ones are packed, which leaves
    // room for the active count to grow.
    CreateVertexStreams(state, vertices);
    // Copied after CreateVertexStreams because that call may add marks for a new buffer. Read
    // earlier, the rule would refuse entries that the new buffer still needs.
    const uint32_t dirty = state.m_uiDirty;
    PackVertices(state, data->GetActiveVertexCount(), nullptr,
                 [dirty](const NiVertexInputEntry& entry, NiD3D10GeometryPacker::ElementRequest&) {
                     return KindIsDirty(entry.m_iParameter, dirty);
                 });
    SetFormatWord(state);

    // The size is the worst case of every flag set: two indices of 2 bytes per vertex. The test
    // for zero vertices also protects flags[vertices - 1] below.
    if (uint16_t* out = vertices ? LockIndices(state, 4 * vertices) : nullptr) {
        for (uint32_t i = 0; flags && i + 1 < vertices; ++i) {
            if (flags[i]) {
                *out++ = static_cast<uint16_t>(i);
                *out++ = static_cast<uint16_t>(i + 1);
            }
        }
        // The closing segment is written apart, since its end is 0 and not i + 1. For flags 1, 1,
        // 0, 1 the buffer holds 0,1, 1,2, 3,0.
        if (flags && flags[vertices - 1]) {
            *out++ = static_cast<uint16_t>(vertices - 1);
            *out++ = 0;
        }
    }
    return FinishPack(state);
}

// Translates a parameter to its change bit: 0x1 positions, 0x2 the normal family, 0x4 colours, 0x8
// textures. With marks of 0x5 positions and colours are packed and normals are left.
bool NiD3D10Renderer::KindIsDirty(int32_t parameter, uint32_t dirty)
{
    if (parameter == Decl::SHADERPARAM_POSITION) {
        return dirty & 0x1;
    }
    if (IsNormalFamily(parameter)) {
        return dirty & 0x2;
    }
    if (parameter == Decl::SHADERPARAM_COLOR) {
        return dirty & 0x4;
    }
    if (IsTextureParameter(parameter)) {
        return dirty & 0x8;
    }
    // Parameters without a bit of their own cannot be told to be unchanged, so they are packed
    // each time.
    return true;
}

// --- triangle shapes and strips ---

bool NiD3D10Renderer::PackTriShapes(NiD3D10GeometryData* geometry, NiTriBasedGeomData* data, NiSkinInstance* skin,
                                    NiD3D10VertexDescription* description, bool force)
{
    if (!geometry || !data || !description || !IsCurrentRenderer()) {
        return false;
    }
    PackState state;
    if (!BeginPack(geometry, data, description, force, state)) {
        return true;
    }
    // Partitions take precedence over the data's own triangle or strip lists. The three branches
    // set up the primitives and the sizes that the buffer steps below depend on, so they come
    // first.
    NiSkinPartition* partitions = skin ? skin->GetSkinPartition() : nullptr;
    const uint16_t* indexSource = nullptr;
    uint32_t bufferIndices = 0;
    uint32_t activeIndices = 0;
    uint32_t bufferVertices = data->GetVertexCount();
    uint32_t packVertices = data->GetActiveVertexCount();
    if (partitions) {
        bufferVertices = SetPartitionPrimitives(geometry, data, skin, bufferIndices);
        packVertices = bufferVertices;
    } else if (auto* shape = NiTypeCastTo<NiTriShapeData>(data)) {
        geometry->SetPrimitiveCount(1);
        geometry->SetFirstPrimitive(0, 0);
        geometry->SetIndexBufferOffset(0, 0);
        geometry->SetIndexCount(0, 3u * data->GetActiveTriangleCount());
        geometry->SetStartIndex(0, 0);
        geometry->SetBaseVertex(0, 0);
        // The buffer is sized for all triangles, while only the active ones are drawn and copied.
        bufferIndices = 3u * data->GetTriangleCount();
        activeIndices = 3u * data->GetActiveTriangleCount();
        indexSource = shape->GetTriList();
    } else if (auto* strips = NiTypeCastTo<NiTriStripsData>(data)) {
        const uint16_t* lengths = strips->GetStripLengths();
        const uint32_t count = lengths ? strips->GetStripCount() : 0;
        geometry->SetPrimitiveCount(count);
        geometry->SetFirstPrimitive(0, 0);
        uint32_t start = 0;
        for (uint32_t i = 0; i < count; ++i) {
            geometry->SetIndexBufferOffset(i, 0);
            geometry->SetIndexCount(i, lengths[i]);
            // Strips lie one after another in the shared index buffer, so each starts where the
            // lengths before it end: lengths 5 and 4 start at 0 and 5.
            geometry->SetStartIndex(i, start);
            geometry->SetBaseVertex(i, 0);
            start += lengths[i];
        }
        activeIndices = data->GetActiveTriangleCount() + 2u * count;
        // A strip of n indices makes n - 2 triangles, so two indices per strip are added back.
        // Lengths 5 and 4 make 3 + 2 = 5 triangles, and 5 + 2 x 2 = 9 is again the total of the
        // lengths.
        bufferIndices = data->GetTriangleCount() + 2u * count;
        indexSource = strips->GetStripLists();
    }

    // Positions and normals of a skin are marked at its first pack in a frame even if the data did
    // not change; the stored frame number keeps further packs in that frame from marking them
    // again. This has to precede the copy of the marks taken for the rule.
    if (skin && skin->GetRendererFrame() != m_uiFrameID) {
        state.m_uiDirty |= 0x3;
        skin->SetRendererFrame(m_uiFrameID);
    }
    CreateVertexStreams(state, bufferVertices);
    const uint32_t dirty = state.m_uiDirty;
    const bool softwareSkin = skin && !partitions;
    PackVertices(state, static_cast<uint16_t>(packVertices), partitions ? skin : nullptr,
                 [&state, dirty, softwareSkin](const NiVertexInputEntry& entry, NiD3D10GeometryPacker::ElementRequest&) {
                     const int32_t parameter = entry.m_iParameter;
                     // Marked before the refusals below, so the format word also reports normals
                     // that this rule turns down. PackVertices may mark them a second time, which
                     // is harmless for these flags but would miscount a texture entry.
                     if (IsNormalFamily(parameter)) {
                         state.Mark(parameter);  // marked whenever met
                     }
                     if (softwareSkin && parameter == Decl::SHADERPARAM_POSITION && (dirty & 0x1)) {
                         return false;
                     }
                     if (softwareSkin && IsNormalFamily(parameter) && (dirty & 0x2)) {
                         return false;
                     }
                     return true;
                 });
    SetFormatWord(state);

    if ((indexSource || partitions) && bufferIndices > 0) {
        if (uint16_t* out = LockIndices(state, 2 * bufferIndices)) {
            if (partitions) {
                CopyPartitionIndices(out, geometry, data, skin);
            } else {
                // Only the active indices are copied; the rest of the buffer is spare room.
                std::memcpy(out, indexSource, size_t(activeIndices) * sizeof(uint16_t));
            }
        }
    }
    return FinishPack(state);
}

// Lays the usable partitions end to end in one vertex and one index buffer. Take partition 0 with
// strips of 5 and 4 indices and 10 vertices, and partition 1 with 3 triangles and 6 vertices: that
// makes 3 primitives with start indices 0, 5 and 9 and base vertices 0, 0 and 10, and the result
// is 16 vertices.
uint32_t NiD3D10Renderer::SetPartitionPrimitives(NiD3D10GeometryData* geometry, NiGeometryData* data,
                                                 NiSkinInstance* skin, uint32_t& bufferIndices)
{
    NiSkinPartition* partitions = skin->GetSkinPartition();
    // The groups were counted when the buffers were made and the partitions are counted now; the
    // smaller number keeps both arrays within bounds.
    const uint32_t groups = std::min(geometry->GetGroupCount(), partitions->GetPartitionCount());
    const NiSkinPartition::Partition* all = partitions->GetPartitions();
    auto usable = [&](uint32_t g) { return NiD3D10GeometryPacker::IsPartitionUsable(all[g], skin, data); };
    // Counted in a separate pass because the primitive count has to be set before the individual
    // primitives are filled in.
    uint32_t primitives = 0;
    for (uint32_t g = 0; g < groups; ++g) {
        if (usable(g)) {
            primitives += all[g].m_usStrips ? all[g].m_usStrips : 1;
        }
    }
    geometry->SetPrimitiveCount(primitives);
    uint32_t primitive = 0;
    uint32_t runningIndices = 0;
    uint32_t runningVertices = 0;
    bufferIndices = 0;
    for (uint32_t g = 0; g < geometry->GetGroupCount(); ++g) {
        // Set for skipped groups too. Such a group gets the number of the next primitive to be
        // made, so the values never decrease from group to group.
        geometry->SetFirstPrimitive(g, primitive);
        if (g >= groups || !usable(g)) {
            continue;
        }
        const NiSkinPartition::Partition& partition = all[g];
        if (partition.m_usStrips) {
            for (uint32_t j = 0; j < partition.m_usStrips; ++j, ++primitive) {
                geometry->SetIndexBufferOffset(primitive, 0);
                geometry->SetIndexCount(primitive, partition.m_pusStripLengths[j]);
                geometry->SetStartIndex(primitive, runningIndices);
                // The partition's indices are copied unchanged and count from its own first
                // vertex; the base vertex moves them to where its vertices start in the shared
                // buffer. All strips of one partition share it.
                geometry->SetBaseVertex(primitive, static_cast<int32_t>(runningVertices));
                runningIndices += partition.m_pusStripLengths[j];
            }
        } else {
            geometry->SetIndexBufferOffset(primitive, 0);
            geometry->SetIndexCount(primitive, 3u * partition.m_usTriangles);
            geometry->SetStartIndex(primitive, runningIndices);
            geometry->SetBaseVertex(primitive, static_cast<int32_t>(runningVertices));
            runningIndices += 3u * partition.m_usTriangles;
            ++primitive;
        }
        // Sized by what is copied: the partition's own index list.
        bufferIndices += partition.GetIndexCount();
        runningVertices += partition.m_usVertices;
    }
    return runningVertices;
}

// Must visit the same partitions in the same order, with the same usability test, as
// SetPartitionPrimitives. Otherwise the start indices set there would point into another
// partition's indices.
void NiD3D10Renderer::CopyPartitionIndices(uint16_t* out, const NiD3D10GeometryData* geometry, NiGeometryData* data,
                                           NiSkinInstance* skin)
{
    NiSkinPartition* partitions = skin->GetSkinPartition();
    const uint32_t groups = std::min(geometry->GetGroupCount(), partitions->GetPartitionCount());
    for (uint32_t g = 0; g < groups; ++g) {
        const NiSkinPartition::Partition& partition = partitions->GetPartitions()[g];
        if (!NiD3D10GeometryPacker::IsPartitionUsable(partition, skin, data)) {
            continue;
        }
        const uint32_t count = partition.GetIndexCount();
        // m_pusTriList is the source for partitions with strips as well as for those with
        // triangles. The caller's buffer was sized by the sum of these same index counts.
        std::memcpy(out, partition.m_pusTriList, size_t(count) * sizeof(uint16_t));
        out += count;
    }
}
