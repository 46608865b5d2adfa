// The packers: geometry data, screen-space quads and skin partitions into the FVF layout.
#include "engine/dx9/NiDX9VertexBufferManager.h"

#include "engine/dx9/NiDX9BufferSlice.h"
#include "engine/dx9/NiDX9GeometryBufferData.h"
#include "engine/dx9/NiDX9VertexElementConverter.h"
#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/math/NiPoint2.h"
#include "engine/main/geometry/NiSkinInstance.h"

#include <algorithm>
#include <cstring>

namespace {

using Converter = NiDX9VertexElementConverter;

// Float elements into the vertices at `stride`, taking source vertex indices[k] for vertex k when
// indices are given; a missing array writes zeros, so no byte of a packed element is left stale.
void CopyFloatElements(uint8_t* dest, uint32_t stride, const void* source, uint32_t floats, uint32_t count,
                       const uint16_t* indices = nullptr)
{
    // The block copy only serves an array that exists and is taken in order; a null source or an
    // index list needs the element loop below.
    if (source && !indices) {
        NiDX9VertexBufferManager::CopyStrided(dest, source, stride, floats * 4, count);
        return;
    }
    Converter::Context context;
    // The type numbers of FLOAT1 to FLOAT4 and the float kinds both run consecutively, so floats =
    // 3 gives D3DDECLTYPE_FLOAT3 and KIND_FLOAT + 2. This holds for 1 to 4 floats.
    context.m_usDestType = static_cast<uint16_t>(D3DDECLTYPE_FLOAT1 + floats - 1);
    context.m_usSourceKind = static_cast<uint16_t>(Converter::KIND_FLOAT + floats - 1);
    context.m_usCount = static_cast<uint16_t>(count);
    context.m_pusIndices = indices;
    context.m_pvSource = source;
    context.m_uiSourceElementSize = floats * 4;
    context.m_uiSourceStride = floats * 4;
    context.m_uiDestElementSize = floats * 4;
    context.m_uiDestStride = stride;
    context.m_pvDest = dest;
    Converter::CopyFloats(context);
}

// Colours are packed to one 32-bit word per vertex. The index list picks the source colour only;
// the words land at consecutive vertices, k times the stride apart. `colors` must not be null when
// `count` is above zero.
void WriteColors(uint8_t* dest, uint32_t stride, const NiColorRGBA* colors, uint32_t count,
                 const uint16_t* indices = nullptr)
{
    for (uint32_t k = 0; k < count; ++k) {
        const D3DCOLOR packed = Converter::PackColor(colors[indices ? indices[k] : k]);
        std::memcpy(dest + size_t(k) * stride, &packed, sizeof packed);
    }
}

void WriteTextureSets(uint8_t* out, const NiDX9VertexBufferManager::VertexLayout& layout, const NiGeometryData* data,
                      uint32_t count, const uint16_t* indices = nullptr)
{
    for (uint32_t set = 0; set < layout.m_uiTextureSets; ++set) {
        // A set is two floats, 8 bytes, and the sets lie side by side: with a texture offset of
        // 24, set 1 starts at byte 32 of each vertex.
        CopyFloatElements(out + layout.m_uiTextureOffset + 8 * set, layout.m_uiStride, data->GetTextureSet(set), 2,
                          count, indices);
    }
}

// Stream 0 of `record` gets the layout and the vertex count the packer is about to write.
void DescribeStream0(NiDX9GeometryBufferData* record, DWORD fvf, uint32_t stride, uint32_t count)
{
    // A record that already has streams keeps their number; only an empty one is given its first,
    // which must exist before SetStride addresses it.
    if (record->GetStreamCount() == 0) {
        record->SetStreamCount(1);
    }
    record->SetFVF(fvf);
    record->SetStride(0, stride);
    record->SetVertexCount(count);
}

// How many blend weights a vertex with `perVertex` weights writes after its position: all but the
// last (the hardware derives it), except that single and triple weights are written whole.
uint32_t WrittenWeights(uint32_t perVertex)
{
    // Two weights write 1 and four write 3; five would write 4 and are held to the 3 floats that
    // the vertex has room for. Zero is tested before subtracting, as the unsigned result would
    // wrap.
    const uint32_t written = (perVertex == 1 || perVertex == 3) ? perVertex : (perVertex ? perVertex - 1 : 0);
    return std::min<uint32_t>(written, 3);
}

}  // namespace

// Packs a whole mesh in its own vertex order, with any skinning done here on the CPU. The change
// bits choose which elements are rewritten, while the layout always describes the full vertex. No
// vertices returns `existing` untouched; missing data, a missing record or a failed open or unlock
// returns null.
NiDX9BufferSlice* NiDX9VertexBufferManager::PackGeometry(NiGeometryData* data, NiSkinInstance* skin, uint32_t changes,
                                                         NiDX9BufferSlice* existing, void* destination)
{
    if (!data) {
        return nullptr;
    }
    const uint32_t count = data->GetVertexCount();
    if (count == 0) {
        return existing;
    }
    auto* record = static_cast<NiDX9GeometryBufferData*>(data->GetRendererData());
    if (!record) {
        return nullptr;
    }
    const VertexLayout layout = CalculateFVF(data, nullptr);
    DescribeStream0(record, layout.m_uiFVF, layout.m_uiStride, count);

    // The local starts as the caller's slice and is passed to OpenStream0; from then on this
    // variable, not `existing`, is the one to unlock and return.
    NiDX9BufferSlice* slice = existing;
    const bool mayReuse = data->GetConsistency() != NiGeometryData::VOLATILE;
    uint8_t* out =
        OpenStream0(record, layout.m_uiFVF, count * layout.m_uiStride, mayReuse, changes, slice, destination);
    if (!out) {
        return nullptr;
    }

    const uint32_t stride = layout.m_uiStride;
    // Null stands for a layout without normals, and both the skinned and the plain path test or
    // pass on that null instead of computing an address inside another element.
    uint8_t* normals = layout.HasNormals() ? out + layout.m_uiNormalOffset : nullptr;
    if (skin) {
        // Deform writes straight into the interleaved vertices, positions at offset 0 and normals
        // at their own offset, both advancing by the vertex stride. One call produces both, so in
        // this branch the normals follow CHANGED_POSITIONS.
        if ((changes & CHANGED_POSITIONS) &&
            !skin->Deform(data, reinterpret_cast<NiPoint3*>(out), reinterpret_cast<NiPoint3*>(normals), nullptr,
                          nullptr, stride)) {
            // An incomplete skin deforms nothing: show the bind pose rather than old bytes.
            CopyFloatElements(out, stride, data->GetVertices(), 3, count);
            if (normals) {
                CopyFloatElements(normals, stride, data->GetNormals(), 3, count);
            }
        }
    } else {
        if (changes & CHANGED_POSITIONS) {
            CopyFloatElements(out, stride, data->GetVertices(), 3, count);
        }
        if ((changes & CHANGED_NORMALS) && normals) {
            CopyFloatElements(normals, stride, data->GetNormals(), 3, count);
        }
    }
    if ((changes & CHANGED_COLORS) && layout.HasColors()) {
        WriteColors(out + layout.m_uiColorOffset, stride, data->GetColors(), count);
    }
    if (changes & CHANGED_TEXTURES) {
        WriteTextureSets(out, layout, data, count);
    }

    // Memory supplied by the caller was not locked here, so only the path without `destination`
    // unlocks the slice's buffer.
    if (!destination && !UnlockVB(slice->m_pkVB)) {
        return nullptr;
    }
    return slice;
}

// Packs vertices already in screen space, building the FVF from the arrays present instead of
// asking CalculateFVF. Position, colour and texture coordinates must stay in this order, because
// the fixed-function format dictates it.
NiDX9BufferSlice* NiDX9VertexBufferManager::PackScreenTexture(NiDX9GeometryBufferData* record, uint32_t count,
                                                              const NiPoint2* positions, const NiColorRGBA* colors,
                                                              const NiPoint2* textures, uint32_t changes,
                                                              NiDX9BufferSlice* existing, void* destination)
{
    if (count == 0 || !positions) {
        return existing;
    }
    if (!record) {
        return nullptr;
    }
    DWORD fvf = D3DFVF_XYZRHW;
    // Four position floats take 16 bytes. With colours at 16 and texture coordinates at 20 the
    // stride is 28; without colours the texture coordinates move to 16 and the stride is 24.
    uint32_t stride = 16;
    const uint32_t colorOffset = stride;
    if (colors) {
        fvf |= D3DFVF_DIFFUSE;
        stride += 4;
    }
    const uint32_t textureOffset = stride;
    if (textures) {
        fvf |= D3DFVF_TEX1;
        stride += 8;
    }
    DescribeStream0(record, fvf, stride, count);

    NiDX9BufferSlice* slice = existing;
    uint8_t* out = OpenStream0(record, fvf, count * stride, true, changes, slice, destination);
    if (!out) {
        return nullptr;
    }

    if (changes & SCREEN_POSITIONS) {
        for (uint32_t k = 0; k < count; ++k) {
            // D3DFVF_XYZRHW vertices skip the transform, so depth and reciprocal w must be
            // supplied: depth 0 and a w of 1.
            const float vertex[4] = {positions[k].x, positions[k].y, 0.0f, 1.0f};
            std::memcpy(out + size_t(k) * stride, vertex, sizeof vertex);
        }
    }
    // The array is tested as well as the change bit: without colours the layout has no room for
    // them, and colorOffset would point at the texture coordinates or the next vertex.
    if ((changes & SCREEN_COLORS) && colors) {
        WriteColors(out + colorOffset, stride, colors, count);
    }
    if ((changes & SCREEN_TEXTURES) && textures) {
        CopyFloatElements(out + textureOffset, stride, textures, 2, count);
    }

    if (!destination && !UnlockVB(slice->m_pkVB)) {
        return nullptr;
    }
    return slice;
}

// Packs one partition's vertices in bind pose with their blend weights, leaving the skinning to
// the hardware; the skin instance is therefore unused. Vertex k of the partition takes its mesh
// attributes from vertex map[k].
NiDX9BufferSlice* NiDX9VertexBufferManager::PackSkinPartition(NiGeometryData* data, NiSkinInstance*,
                                                              NiSkinPartition::Partition* partition, uint32_t changes,
                                                              NiDX9BufferSlice* current, void* destination)
{
    if (!data || !partition) {
        return nullptr;
    }
    const uint32_t count = partition->m_usVertices;
    if (count == 0) {
        return current;
    }
    auto* record = static_cast<NiDX9GeometryBufferData*>(partition->m_pkRendererData);
    const uint16_t* map = partition->m_pusVertexMap;
    if (!record || !map) {
        return nullptr;
    }
    // The whole map is checked before the record is described or a buffer opened, so a rejected
    // partition changes nothing. In a mesh of 400 vertices, an entry of 400 is already out of
    // range.
    for (uint32_t k = 0; k < count; ++k) {
        if (map[k] >= data->GetVertexCount()) {
            return nullptr;  // a partition from a file that does not fit this mesh
        }
    }
    // Passing the partition lets the layout include blend weights, which PackGeometry's null
    // argument leaves out.
    const VertexLayout layout = CalculateFVF(data, partition);
    DescribeStream0(record, layout.m_uiFVF, layout.m_uiStride, count);

    NiDX9BufferSlice* slice = current;
    const bool mayReuse = data->GetConsistency() != NiGeometryData::VOLATILE;
    uint8_t* out =
        OpenStream0(record, layout.m_uiFVF, count * layout.m_uiStride, mayReuse, changes, slice, destination);
    if (!out) {
        return nullptr;
    }

    const uint32_t stride = layout.m_uiStride;
    if (changes & CHANGED_POSITIONS) {
        CopyFloatElements(out, stride, data->GetVertices(), 3, count, map);
        if (layout.HasWeights()) {
            const uint32_t perVertex = partition->m_usBonesPerVertex;
            // Without a weight array `written` is 0, and the loop still stores three zeros for
            // each vertex.
            const uint32_t written = partition->m_pfWeights ? WrittenWeights(perVertex) : 0;
            for (uint32_t k = 0; k < count; ++k) {
                float weights[3] = {0.0f, 0.0f, 0.0f};  // unused blend weights are zero, never stale
                for (uint32_t w = 0; w < written; ++w) {
                    // Weights are stored per partition vertex, so they are indexed by k and not
                    // through the map: with four per vertex, weight 1 of vertex 2 is entry 9.
                    weights[w] = partition->m_pfWeights[size_t(k) * perVertex + w];
                }
                std::memcpy(out + size_t(k) * stride + layout.m_uiWeightOffset, weights, sizeof weights);
            }
        }
    }
    if ((changes & CHANGED_NORMALS) && layout.HasNormals()) {
        CopyFloatElements(out + layout.m_uiNormalOffset, stride, data->GetNormals(), 3, count, map);
    }
    if ((changes & CHANGED_COLORS) && layout.HasColors()) {
        WriteColors(out + layout.m_uiColorOffset, stride, data->GetColors(), count, map);
    }
    if (changes & CHANGED_TEXTURES) {
        WriteTextureSets(out, layout, data, count, map);
    }

    if (!destination && !UnlockVB(slice->m_pkVB)) {
        return nullptr;
    }
    return slice;
}
