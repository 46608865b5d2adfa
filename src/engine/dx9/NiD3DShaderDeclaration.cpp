// NiD3DShaderDeclaration: the Direct3D declaration, vertex packing and the packing table.
#include "engine/dx9/NiD3DShaderDeclaration.h"

#include "engine/dx9/NiDX9BufferSlice.h"
#include "engine/dx9/NiDX9GeometryBufferData.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9VertexBufferManager.h"
#include "engine/main/geometry/NiAdditionalGeometryData.h"
#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/render/NiVertexInputEntry.h"

#include <algorithm>

NI_IMPLEMENT_RTTI(NiD3DShaderDeclaration, NiShaderDeclaration);

// One table shared by the whole class, indexed by destination type and then source kind. It starts
// with null routines, so GetPackingRoutine checks ms_bPackingTableReady before it hands an entry
// out.
NiD3DShaderDeclaration::Routine
    NiD3DShaderDeclaration::ms_aapfnPacking[NiDX9VertexElementConverter::DESTINATION_TYPES][SOURCE_KINDS] = {};
bool NiD3DShaderDeclaration::ms_bPackingTableReady = false;

namespace {

using Converter = NiDX9VertexElementConverter;

// An entry that packs something: a parameter and a type.
bool IsDefined(const NiVertexInputEntry& entry)
{
    return entry.m_iParameter != NiShaderDeclaration::SHADERPARAM_NONE &&
           entry.m_uiDataType != NiShaderDeclaration::SPTYPE_NONE;
}

// The index of the entry's usage name among the fourteen (0 when not found).
BYTE UsageIndexOf(const NiSharedString& usage)
{
    // The position in the name list is written straight into element.Usage, so the list has to
    // follow the order of D3DDECLUSAGE. A name that isn't found ends up as 0, which Direct3D reads
    // as POSITION.
    for (uint32_t u = 0; u < NiShaderDeclaration::SPUSAGE_COUNT; ++u) {
        if (NiShaderDeclaration::GetUsageName(u) == usage) {
            return static_cast<BYTE>(u);
        }
    }
    return 0;
}

}  // namespace

// Where one entry's data comes from.
struct NiD3DShaderDeclaration::Source {
    const void* m_pvData = nullptr;
    // FindSource leaves this kind in place when it finds no data but still returns true. The table
    // maps it to WriteZeros, so such an entry is filled with zeros.
    uint32_t m_uiKind = Converter::KIND_EMPTY;
    uint32_t m_uiElementSize = 0;
    // Bytes from one source element to the next. It can be larger than the element size, as with
    // four bone weights per vertex, where 12 bytes are read out of every 16.
    uint32_t m_uiStride = 0;
    bool m_bPerPackedVertex = false;  // stored per partition vertex: no vertex map
};

// Reads the manager and the device straight from `renderer`, so Create has to rule out null first.
// The device reference taken here is given back in the destructor. Both vectors get their full
// size now, and a rebuild only writes into them by index.
NiD3DShaderDeclaration::NiD3DShaderDeclaration(NiDX9Renderer* renderer, uint32_t entriesPerStream,
                                               uint32_t streamCount)
    : NiShaderDeclaration(entriesPerStream, streamCount),
      m_pkRenderer(renderer),
      m_pkVBManager(renderer->GetVBManager()),
      m_pkDevice(renderer->GetD3DDevice()),
      m_kStrides(streamCount, 0),
      m_kOffsets(size_t(streamCount) * entriesPerStream, 0)
{
    m_pkDevice->AddRef();
}

NiD3DShaderDeclaration* NiD3DShaderDeclaration::Create(NiDX9Renderer* renderer, uint32_t entriesPerStream,
                                                       uint32_t streamCount)
{
    if (!renderer || !renderer->GetD3DDevice() || streamCount > renderer->GetMaxStreams()) {
        return nullptr;
    }
    return new NiD3DShaderDeclaration(renderer, entriesPerStream, streamCount);
}

NiD3DShaderDeclaration::~NiD3DShaderDeclaration()
{
    if (m_pkDeclaration) {
        m_pkDeclaration->Release();
    }
    m_pkDevice->Release();
}

// Every entry change has to come through here. The base class call sets the modified flag that
// makes BuildDirect3DDeclaration run again, and the old Direct3D object goes at once because it
// describes the earlier layout.
void NiD3DShaderDeclaration::FlagModified()
{
    NiShaderDeclaration::FlagModified();
    if (m_pkDeclaration) {
        m_pkDeclaration->Release();
        m_pkDeclaration = nullptr;
    }
}

uint32_t NiD3DShaderDeclaration::GetStreamStride(uint32_t stream)
{
    if (IsModified()) {
        BuildDirect3DDeclaration();
    }
    return stream < m_kStrides.size() ? m_kStrides[stream] : 0;
}

uint32_t NiD3DShaderDeclaration::GetEntryOffset(uint32_t entryIndex, uint32_t stream) const
{
    if (stream >= GetStreamCount() || entryIndex >= GetEntriesPerStream()) {
        return 0;
    }
    // Offsets are stored stream after stream. With 8 entries per stream, entry 2 of stream 1 is at
    // index 1 * 8 + 2 = 10.
    return m_kOffsets[size_t(stream) * GetEntriesPerStream() + entryIndex];
}

bool NiD3DShaderDeclaration::GetDirect3DDeclaration(IDirect3DVertexDeclaration9*& declaration, uint32_t& streamCount)
{
    // No reference is added for the caller. The pointer lasts until the next entry change, rebuild
    // or destruction of this object, so a caller that keeps it longer needs its own AddRef.
    declaration = BuildDirect3DDeclaration();
    streamCount = GetStreamCount();
    return declaration != nullptr;
}

// Works in two passes: the first counts the defined entries and marks the streams that have any,
// the second lays them out and fills the element array. The modified flag is cleared only after
// the device has accepted the result.
IDirect3DVertexDeclaration9* NiD3DShaderDeclaration::BuildDirect3DDeclaration()
{
    if (!IsModified()) {
        return m_pkDeclaration;
    }
    if (m_pkDeclaration) {
        m_pkDeclaration->Release();
        m_pkDeclaration = nullptr;
    }

    uint32_t defined = 0;
    std::vector<bool> used(GetStreamCount(), false);
    for (uint32_t s = 0; s < GetStreamCount(); ++s) {
        const Stream* stream = GetStream(s);
        for (uint32_t e = 0; e < stream->m_uiEntryCount; ++e) {
            if (IsDefined(stream->m_pkEntries[e])) {
                used[s] = true;
                ++defined;
            }
        }
    }
    // The extra element is the D3DDECL_END marker that Direct3D needs to find the end of the
    // array. With no defined entry there is nothing to declare, and the method returns null while
    // still modified.
    const uint32_t needed = defined ? defined + 1 : 0;
    if (needed == 0) {
        m_kElements.clear();
        m_kElements.shrink_to_fit();
        m_uiElementCount = 0;
        return nullptr;
    }
    m_kElements.clear();
    m_kElements.reserve(needed);

    for (uint32_t s = 0; s < GetStreamCount(); ++s) {
        m_kStrides[s] = 0;
        if (!used[s]) {
            continue;
        }
        const Stream* stream = GetStream(s);
        // Offsets start again at 0 in each stream, and undefined entries take no room. A FLOAT3
        // position, a FLOAT3 normal and a FLOAT2 texture coordinate land at 0, 12 and 24, which
        // gives a stride of 32.
        uint32_t offset = 0;
        for (uint32_t e = 0; e < stream->m_uiEntryCount; ++e) {
            const NiVertexInputEntry& entry = stream->m_pkEntries[e];
            if (!IsDefined(entry)) {
                continue;
            }
            // Indexed by the entry's own position e, not by its place among the defined ones,
            // because PackVertices looks offsets up by the same e.
            m_kOffsets[size_t(s) * GetEntriesPerStream() + e] = offset;
            D3DVERTEXELEMENT9 element{};
            element.Stream = static_cast<WORD>(s);
            element.Offset = static_cast<WORD>(offset);
            element.Type = static_cast<BYTE>(entry.m_uiDataType);
            element.Method = static_cast<BYTE>(entry.m_uiExtraData);
            element.Usage = UsageIndexOf(entry.m_kUsage);
            element.UsageIndex = static_cast<BYTE>(entry.m_iUsageIndex);
            m_kElements.push_back(element);
            offset += GetTypeSize(entry.m_uiDataType);
        }
        m_kStrides[s] = offset;
    }
    m_kElements.push_back(D3DVERTEXELEMENT9 D3DDECL_END());
    m_uiElementCount = static_cast<uint32_t>(m_kElements.size());

    if (FAILED(m_pkDevice->CreateVertexDeclaration(m_kElements.data(), &m_pkDeclaration))) {
        m_pkDeclaration = nullptr;
        return nullptr;  // still modified: the next use tries again
    }
    ClearModified();
    return m_pkDeclaration;
}

// --- packing ---

NiDX9BufferSlice* NiD3DShaderDeclaration::PackVertices(NiGeometryData* data, NiSkinInstance* skin,
                                                       NiSkinPartition::Partition* partition, uint32_t dirtyFlags,
                                                       NiDX9BufferSlice* current, uint32_t stream, void* destination)
{
    if (!data) {
        return nullptr;
    }
    // A partition has its own vertex list, which may repeat or leave out mesh vertices, so its
    // count replaces the mesh's count for sizes and loops alike.
    const uint32_t count = partition ? partition->m_usVertices : data->GetVertexCount();
    if (count == 0) {
        return current;
    }
    IDirect3DVertexDeclaration9* declaration = nullptr;
    uint32_t streams = 0;
    if (!GetDirect3DDeclaration(declaration, streams) || stream >= streams) {
        return nullptr;
    }
    // The record holds the stream slices and the declaration used for drawing. A partition has a
    // record separate from that of the whole mesh, and one must already exist because none is
    // created here.
    auto* record = static_cast<NiDX9GeometryBufferData*>(partition ? partition->m_pkRendererData
                                                                     : data->GetRendererData());
    if (!record) {
        return nullptr;
    }
    // A vertex map that names a vertex past the mesh would read outside its arrays.
    if (partition && partition->m_pusVertexMap) {
        // The whole map is checked before any buffer is created or locked, so a refusal here
        // leaves nothing to undo.
        for (uint16_t k = 0; k < partition->m_usVertices; ++k) {
            if (partition->m_pusVertexMap[k] >= data->GetVertexCount()) {
                return nullptr;
            }
        }
    } else if (partition) {
        return nullptr;
    }
    const uint32_t stride = GetStreamStride(stream);
    // NiD3DShaderPass::SetupShaderPrograms prefers a non-zero FVF over the declaration, so the FVF
    // has to be zero for the declaration set next to take effect.
    record->SetFVF(0);
    record->SetVertexDeclaration(declaration);
    if (stream < record->GetStreamCount()) {
        record->SetStride(stream, stride);
    }
    if (m_pkRenderer->GetSWVertexProcessing() || m_pkRenderer->GetMixedVertexProcessing()) {
        record->SetSoftwareVP(m_bSoftwareProcessing);
    }

    NiDX9BufferSlice* slice = current;
    auto* out = static_cast<uint8_t*>(destination);
    if (!out) {
        bool keep = false;
        // Volatile geometry gets a new slice on each call without a destination. Other geometry
        // keeps its slice if it is large enough: 100 vertices with a stride of 32 need 3200 bytes.
        if (slice && slice->m_pkVB && data->GetConsistency() != NiGeometryData::VOLATILE) {
            D3DVERTEXBUFFER_DESC desc{};
            // The slice, not the whole buffer, must hold the vertices: a shared buffer is larger.
            keep = SUCCEEDED(slice->m_pkVB->GetDesc(&desc)) && desc.Format == D3DFMT_VERTEXDATA &&
                   slice->m_uiSize >= stride * count;
        }
        if (!keep) {
            if (stream >= record->GetStreamCount() || !m_pkVBManager->CreateVertexBuffer(record, stream)) {
                return nullptr;
            }
            slice = record->GetSlice(stream);
            // A new slice holds none of the earlier data, so every kind has to be written whatever
            // the caller marked as changed. 0xFF includes the bits 1, 2, 4 and 8 tested below.
            dirtyFlags = 0xFF;
        }
        // Only the slice's own range is locked, so `out` points at its first vertex and not at the
        // start of a buffer that other geometry may share.
        out = static_cast<uint8_t*>(
            m_pkVBManager->LockVB(slice->m_pkVB, slice->m_uiOffset, slice->m_uiSize, slice->m_uiLockFlags));
        if (!out) {
            return nullptr;
        }
    }

    // With a partition the skin is not applied here. The mesh positions are packed as they are,
    // and the bone weights and indices come from the partition's own arrays.
    const bool softwareSkinning = skin && !partition;
    NiPoint3* skinned[4] = {};  // positions, normals, binormals, tangents
    const Stream* entries = GetStream(stream);
    for (uint32_t e = 0; e < entries->m_uiEntryCount; ++e) {
        const NiVertexInputEntry& entry = entries->m_pkEntries[e];
        if (!IsDefined(entry)) {
            continue;
        }
        // Address of this entry in the first vertex. Later vertices follow at steps of `stride`,
        // so each entry is written as one column through the interleaved buffer.
        uint8_t* at = out + GetEntryOffset(e, stream);
        switch (entry.m_iParameter) {
        case SHADERPARAM_POSITION:
            if (!(dirtyFlags & 0x1)) {
                // Inside this switch `continue` moves on to the next entry of the loop, while
                // `break` leads to the PackEntry call below. Skipped entries keep the bytes
                // already in the buffer.
                continue;
            }
            if (softwareSkinning) {
                skinned[0] = reinterpret_cast<NiPoint3*>(at);
                continue;
            }
            break;
        case SHADERPARAM_NORMAL:
        case SHADERPARAM_BINORMAL:
        case SHADERPARAM_TANGENT:
            if (!(dirtyFlags & 0x2)) {
                continue;
            }
            if (softwareSkinning) {
                // The slot numbers match the argument order of the Deform call below: positions 0,
                // normals 1, binormals 2, tangents 3. Changing one side without the other would
                // swap the vectors.
                const int slot = entry.m_iParameter == SHADERPARAM_NORMAL ? 1
                                 : entry.m_iParameter == SHADERPARAM_BINORMAL ? 2
                                                                              : 3;
                skinned[slot] = reinterpret_cast<NiPoint3*>(at);
                continue;
            }
            break;
        case SHADERPARAM_COLOR:
            if (!(dirtyFlags & 0x4)) {
                continue;
            }
            break;
        default:
            // Blend weights, blend indices and additional data fall through to PackEntry whatever
            // dirtyFlags says, since no bit stands for them.
            if (entry.m_iParameter >= SHADERPARAM_TEXCOORD0 && entry.m_iParameter <= SHADERPARAM_TEXCOORD7 &&
                !(dirtyFlags & 0x8)) {
                continue;
            }
            break;
        }
        PackEntry(entry, data, partition, count, at, stride);
    }
    // Runs after the loop because Deform takes all the target addresses in one call. A slot left
    // null means that this stream has no such entry or that it was not marked as changed.
    if (softwareSkinning && skinned[0] &&
        !skin->Deform(data, skinned[0], skinned[1], skinned[2], skinned[3], stride)) {
        // An incomplete skin deforms nothing: the bind pose rather than old bytes.
        for (uint32_t e = 0; e < entries->m_uiEntryCount; ++e) {
            const NiVertexInputEntry& entry = entries->m_pkEntries[e];
            if (IsDefined(entry) && (entry.m_iParameter == SHADERPARAM_POSITION ||
                                     entry.m_iParameter == SHADERPARAM_NORMAL ||
                                     entry.m_iParameter == SHADERPARAM_BINORMAL ||
                                     entry.m_iParameter == SHADERPARAM_TANGENT)) {
                PackEntry(entry, data, partition, count, out + GetEntryOffset(e, stream), stride);
            }
        }
    }
    // Unlocks only what this call locked. When the caller passes a destination, no lock was taken
    // and `slice` is still `current`, which may be null.
    if (!destination && !m_pkVBManager->UnlockVB(slice->m_pkVB)) {
        return nullptr;
    }
    return slice;
}

// Fills `source` for one entry. False means that a blend entry has no partition data, and
// PackEntry then leaves the destination alone. True with the kind still empty leads to zeros
// instead.
bool NiD3DShaderDeclaration::FindSource(const NiVertexInputEntry& entry, NiGeometryData* data,
                                        NiSkinPartition::Partition* partition, Source& source) const
{
    const uint32_t vertices = data->GetVertexCount();
    const int32_t parameter = entry.m_iParameter;
    auto floats = [&](const void* array, uint32_t components) {
        source.m_pvData = array;
        // The four kinds of a group follow each other by component count, so three floats give
        // KIND_FLOAT + 2 with a size and stride of 12 bytes.
        source.m_uiKind = Converter::KIND_FLOAT + components - 1;
        source.m_uiElementSize = components * 4;
        source.m_uiStride = components * 4;
    };
    if (parameter == SHADERPARAM_POSITION) {
        floats(data->GetVertices(), 3);
    } else if (parameter == SHADERPARAM_BLENDWEIGHT) {
        if (!partition || !partition->m_pfWeights || partition->m_usBonesPerVertex == 0) {
            return false;
        }
        const uint32_t perVertex = partition->m_usBonesPerVertex;
        // At most three weights are read, but the stride still covers all of them. Four bones per
        // vertex give KIND_FLOAT + 2, 12 bytes read and a step of 16, so the fourth weight is
        // passed over.
        floats(partition->m_pfWeights, std::min(perVertex, 3u));
        source.m_uiStride = perVertex * 4;
        source.m_bPerPackedVertex = true;
    } else if (parameter == SHADERPARAM_BLENDINDICES) {
        if (!partition || !partition->m_pucBonePalette || partition->m_usBonesPerVertex == 0) {
            return false;
        }
        const uint32_t perVertex = partition->m_usBonesPerVertex;
        source.m_pvData = partition->m_pucBonePalette;
        // One palette byte per bone, at most four of them. Two bones give KIND_UINT8 + 1 with a
        // size and stride of 2; six bones would read 4 bytes and step by 6.
        source.m_uiKind = Converter::KIND_UINT8 + std::min(perVertex, 4u) - 1;
        source.m_uiElementSize = std::min(perVertex, 4u);
        source.m_uiStride = perVertex;
        source.m_bPerPackedVertex = true;
    } else if (parameter == SHADERPARAM_NORMAL) {
        floats(data->GetNormals(), 3);
    } else if (parameter == SHADERPARAM_COLOR) {
        floats(data->GetColors(), 4);
    } else if (parameter >= SHADERPARAM_TEXCOORD0 && parameter <= SHADERPARAM_TEXCOORD7) {
        floats(data->GetTextureSet(static_cast<uint32_t>(parameter - SHADERPARAM_TEXCOORD0)), 2);
    } else if (parameter == SHADERPARAM_TANGENT || parameter == SHADERPARAM_BINORMAL) {
        const NiPoint3* normals = data->GetNormals();
        if (normals && data->GetNormalBinormalTangentMethod() != 0) {
            // Binormals and tangents lie behind the normals in the same array, one block of
            // `vertices` points each. With 100 vertices the binormals start at point 100 and the
            // tangents at point 200.
            floats(normals + (parameter == SHADERPARAM_TANGENT ? 2 : 1) * size_t(vertices), 3);
        } else {
            floats(nullptr, 3);
        }
    } else if (parameter < 0) {
        // A negative parameter names an additional data stream by its lower 31 bits: 0x80000003 is
        // stream 3. If the stream is absent, has fewer vertices than the mesh or has a kind
        // outside the table, the source stays empty.
        NiAdditionalGeometryData* extra = data->GetAdditionalGeometryData();
        unsigned char* bytes = nullptr;
        uint32_t type = 0, totalSize = 0, unitSize = 0, stride = 0;
        uint16_t streamVertices = 0;
        if (extra && extra->GetDataStream(static_cast<uint32_t>(parameter) & 0x7FFFFFFFu, bytes, type, streamVertices,
                                          totalSize, unitSize, stride) &&
            bytes && streamVertices >= vertices && type < SOURCE_KINDS) {
            source.m_pvData = bytes;
            source.m_uiKind = type;
            source.m_uiElementSize = unitSize;
            source.m_uiStride = stride;
        }
    }
    return true;
}

// Converts one entry for `count` vertices: finds the source, describes both sides in a Context and
// calls the routine the table holds for that pair of types. `destination` is the entry's place in
// the first vertex, and `stride` is that of the whole stream.
void NiD3DShaderDeclaration::PackEntry(const NiVertexInputEntry& entry, NiGeometryData* data,
                                       NiSkinPartition::Partition* partition, uint32_t count, uint8_t* destination,
                                       uint32_t stride) const
{
    uint32_t type = entry.m_uiDataType;
    if (type >= SPTYPE_NONE) {
        return;
    }
    if (type == SPTYPE_D3DCOLOR && entry.m_iParameter == SHADERPARAM_BLENDINDICES) {
        // The declared type stays D3DCOLOR; only the choice of routine changes. Both types take 4
        // bytes, so offsets and stride still hold.
        type = SPTYPE_UBYTE4;  // the stored palette bytes, in order
    }
    Source source;
    if (!FindSource(entry, data, partition, source)) {
        return;
    }
    Converter::Context context;
    context.m_usDestType = static_cast<uint16_t>(type);
    context.m_usSourceKind = static_cast<uint16_t>(source.m_uiKind);
    context.m_usCount = static_cast<uint16_t>(count);
    // Mesh arrays are read through the vertex map, while the partition's weights and palette are
    // already in packed order. With the map {7, 2, 9}, packed vertex 1 takes mesh position 2 but
    // weight row 1.
    context.m_pusIndices = (partition && !source.m_bPerPackedVertex) ? partition->m_pusVertexMap : nullptr;
    context.m_pvSource = source.m_pvData;
    context.m_uiSourceElementSize = source.m_uiElementSize;
    context.m_uiSourceStride = source.m_uiStride;
    context.m_uiDestElementSize = GetTypeSize(type);
    context.m_uiDestStride = stride;
    context.m_pvDest = destination;
    // The lookup falls back to WriteNothing when the table isn't ready or the pair is out of
    // range, so the result can be called without a null test.
    GetPackingRoutine(type, source.m_uiKind)(context);
}

// --- semantics and the packing table ---

bool NiD3DShaderDeclaration::MapSemantic(uint32_t usage, uint32_t usageIndex, int32_t& parameter, uint32_t& type,
                                         uint32_t& usageOut, const char*& extraName)
{
    switch (usage) {
    case D3DDECLUSAGE_POSITION:
        parameter = SHADERPARAM_POSITION;
        type = SPTYPE_FLOAT3;
        break;
    case D3DDECLUSAGE_BLENDWEIGHT:
        parameter = SHADERPARAM_BLENDWEIGHT;
        type = SPTYPE_FLOAT3;
        break;
    case D3DDECLUSAGE_BLENDINDICES:
        parameter = SHADERPARAM_BLENDINDICES;
        type = SPTYPE_D3DCOLOR;
        break;
    case D3DDECLUSAGE_NORMAL:
        parameter = SHADERPARAM_NORMAL;
        type = SPTYPE_FLOAT3;
        break;
    case D3DDECLUSAGE_TEXCOORD:
        // Only eight texture coordinate parameters exist, so index 7 gives SHADERPARAM_TEXCOORD7
        // and index 8 is refused. For the other usages usageIndex is ignored.
        if (usageIndex > 7) {
            return false;
        }
        parameter = SHADERPARAM_TEXCOORD0 + static_cast<int32_t>(usageIndex);
        type = SPTYPE_FLOAT2;
        break;
    case D3DDECLUSAGE_TANGENT:
        parameter = SHADERPARAM_TANGENT;
        type = SPTYPE_FLOAT3;
        break;
    case D3DDECLUSAGE_BINORMAL:
        parameter = SHADERPARAM_BINORMAL;
        type = SPTYPE_FLOAT3;
        break;
    case D3DDECLUSAGE_COLOR:
        parameter = SHADERPARAM_COLOR;
        type = SPTYPE_D3DCOLOR;
        break;
    default:
        // On failure `usageOut` and `extraName` are not written, so callers must test the result
        // before they use the outputs.
        return false;
    }
    usageOut = usage;
    extraName = nullptr;
    return true;
}

uint32_t NiD3DShaderDeclaration::GetTypeSize(uint32_t type)
{
    return Converter::DestinationElementSize(type);
}

NiD3DShaderDeclaration::Routine NiD3DShaderDeclaration::GetPackingRoutine(uint32_t type, uint32_t kind)
{
    if (!ms_bPackingTableReady || type >= Converter::DESTINATION_TYPES || kind >= SOURCE_KINDS) {
        return &Converter::WriteNothing;
    }
    return ms_aapfnPacking[type][kind];
}

// Fills the table in layers: a default for each pair first, then the supported pairs over it.
// Later assignments win, so the defaults have to stay in front.
void NiD3DShaderDeclaration::InitPackingTable()
{
    using C = Converter;
    // Kinds of the seven numeric groups and the raw group, by first kind.
    constexpr uint32_t kFloat = C::KIND_FLOAT, kInt32 = C::KIND_INT32, kUInt32 = C::KIND_UINT32,
                       kInt16 = C::KIND_INT16, kUInt16 = C::KIND_UINT16, kInt8 = C::KIND_INT8,
                       kUInt8 = C::KIND_UINT8, kRaw = C::KIND_RAW;
    auto group = [](uint32_t type, uint32_t first, Routine routine) {
        // Sets the four neighbouring kinds of one group, `first` to `first` + 3, which are its
        // one- to four-component forms.
        for (uint32_t k = first; k < first + 4; ++k) {
            ms_aapfnPacking[type][k] = routine;
        }
    };
    for (uint32_t type = 0; type < C::DESTINATION_TYPES; ++type) {
        for (uint32_t kind = 0; kind < SOURCE_KINDS; ++kind) {
            // Pairs that get no routine below keep this one. The destination types after SHORT4
            // are all in that position, apart from their empty source.
            ms_aapfnPacking[type][kind] = &C::WriteNothing;
        }
        // An empty source writes zeros, so no stale scratch reaches a buffer.
        ms_aapfnPacking[type][C::KIND_EMPTY] = &C::WriteZeros;
    }
    for (uint32_t type = D3DDECLTYPE_FLOAT1; type <= D3DDECLTYPE_FLOAT4; ++type) {
        group(type, kFloat, &C::CopyFloats);
        group(type, kInt32, &C::Int32ToFloats);
        group(type, kUInt32, &C::UInt32ToFloats);
        group(type, kInt16, &C::Int16ToFloats);
        group(type, kUInt16, &C::UInt16ToFloats);
        group(type, kInt8, &C::SignedBytesToFloats);
        group(type, kUInt8, &C::UnsignedBytesToFloats);
        group(type, kRaw, &C::CopyFloats);
    }
    Routine* color = ms_aapfnPacking[D3DDECLTYPE_D3DCOLOR];
    // Colours take only the three- and four-component float kinds; one or two floats keep
    // WriteNothing. Likewise only the single 32-bit integer and the four-component 16-bit kinds
    // get a routine.
    color[kFloat + 2] = &C::FloatsToColor;
    color[kFloat + 3] = &C::FloatsToColor;
    color[kInt32] = &C::CopyColor32;
    color[kUInt32] = &C::CopyColor32;
    color[kInt16 + 3] = &C::ShortsHighBytesToColor;
    color[kUInt16 + 3] = &C::ShortsHighBytesToColor;
    group(D3DDECLTYPE_D3DCOLOR, kInt8, &C::BytesToColor);
    group(D3DDECLTYPE_D3DCOLOR, kUInt8, &C::BytesToColor);
    group(D3DDECLTYPE_D3DCOLOR, kRaw, &C::CopyFloats);  // the element copied as it is, the rest zero

    group(D3DDECLTYPE_UBYTE4, kFloat, &C::FloatsToUByte4);
    group(D3DDECLTYPE_UBYTE4, kInt32, &C::Int32ToUByte4);
    group(D3DDECLTYPE_UBYTE4, kUInt32, &C::Int32ToUByte4);  // the same low byte
    group(D3DDECLTYPE_UBYTE4, kInt16, &C::Int16ToUByte4);
    group(D3DDECLTYPE_UBYTE4, kUInt16, &C::UInt16ToUByte4);
    group(D3DDECLTYPE_UBYTE4, kInt8, &C::Int8ToUByte4);
    group(D3DDECLTYPE_UBYTE4, kUInt8, &C::Int8ToUByte4);  // the same byte

    for (uint32_t type = D3DDECLTYPE_SHORT2; type <= D3DDECLTYPE_SHORT4; ++type) {
        group(type, kFloat, &C::FloatsToShorts);
        group(type, kInt32, &C::Int32ToShorts);
        group(type, kUInt32, &C::UInt32ToShorts);
        group(type, kInt16, &C::UInt16ToShorts);  // copied
        group(type, kUInt16, &C::UInt16ToShorts);
        group(type, kInt8, &C::Int8ToShorts);
        group(type, kUInt8, &C::UInt8ToShorts);
    }
    // Set last, so GetPackingRoutine gives out entries only once the whole table is filled.
    ms_bPackingTableReady = true;
}

void NiD3DShaderDeclaration::ShutdownPackingTable()
{
    // Cleared before the routines become null, so later lookups return WriteNothing rather than a
    // null pointer.
    ms_bPackingTableReady = false;
    for (auto& row : ms_aapfnPacking) {
        for (Routine& routine : row) {
            routine = nullptr;
        }
    }
}
