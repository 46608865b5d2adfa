// NiScreenElementsData: construction, adding polygons and growing the arrays. The per-polygon
// setters are in NiScreenElementsData_polygons.cpp, the NIF stream form in
// NiScreenElementsData_stream.cpp.
#include "engine/main/geometry/NiScreenElementsData.h"

#include <algorithm>
#include <cstring>

NI_IMPLEMENT_RTTI(NiScreenElementsData, NiTriShapeData);

static_assert(sizeof(NiScreenElementsData::Polygon) == 8, "polygon records are streamed as four u16");

namespace {

// Vertex, index and polygon counts are stored in 16 bits, so this is the ceiling for every
// capacity.
constexpr uint32_t MAX_COUNT = 0xFFFF;
const NiPoint3 DEFAULT_NORMAL(0.0f, 0.0f, -1.0f);
const NiColorRGBA DEFAULT_COLOR(0.0f, 0.0f, 0.0f, 0.0f);

// Raises the value to at least 1 and limits it before multiplying, so the product cannot wrap.
// With a scale of 3, 2 triangles become 6 indices, and the largest result is 21845 x 3 = 65535.
uint16_t AtLeastOne(int value, uint32_t scale = 1)
{
    const uint32_t clamped = value > 0 ? static_cast<uint32_t>(value) : 1u;
    return static_cast<uint16_t>(std::min(clamped, MAX_COUNT / scale) * scale);
}

template <class T>
T* NewArray(uint32_t count)
{
    return static_cast<T*>(NiMemAlloc(sizeof(T) * count));
}

} // namespace

NiScreenElementsData::NiScreenElementsData() = default;

NiScreenElementsData::NiScreenElementsData(bool wantNormals, bool wantColors, uint16_t textureSets, int maxPolygons,
                                           int polygonGrowBy, int maxVertices, int vertexGrowBy, int maxTriangles,
                                           int triangleGrowBy)
    : m_usMaxPQuantity(AtLeastOne(maxPolygons)),
      m_usPGrowBy(AtLeastOne(polygonGrowBy)),
      m_usMaxVQuantity(AtLeastOne(maxVertices)),
      m_usVGrowBy(AtLeastOne(vertexGrowBy)),
      m_usMaxIQuantity(AtLeastOne(maxTriangles, 3)),
      m_usIGrowBy(AtLeastOne(triangleGrowBy, 3))
{
    m_akPolygon = NiNewArray<Polygon>(m_usMaxPQuantity);
    m_ausPIndexer = NewArray<uint16_t>(m_usMaxPQuantity);
    // Every handle starts free, which is what AddPolygon searches for. Here and below, a failed
    // allocation makes the fill count 0.
    std::fill_n(m_ausPIndexer, m_ausPIndexer ? m_usMaxPQuantity : 0, FREE_HANDLE);

    m_pkVertex = NewArray<NiPoint3>(m_usMaxVQuantity);
    std::fill_n(m_pkVertex, m_pkVertex ? m_usMaxVQuantity : 0, NiPoint3::ZERO);
    if (wantNormals) {
        m_pkNormal = NewArray<NiPoint3>(m_usMaxVQuantity);
        std::fill_n(m_pkNormal, m_pkNormal ? m_usMaxVQuantity : 0, DEFAULT_NORMAL);
    }
    if (wantColors) {
        m_pkColor = NewArray<NiColorRGBA>(m_usMaxVQuantity);
        std::fill_n(m_pkColor, m_pkColor ? m_usMaxVQuantity : 0, DEFAULT_COLOR);
    }
    // The number of sets is kept in the TEXTURE_SET_MASK bits of the data flags, so it is limited
    // first and the other flag bits are preserved.
    textureSets = std::min(textureSets, MAX_TEXTURE_SETS);
    if (textureSets != 0) {
        const uint32_t count = uint32_t{m_usMaxVQuantity} * textureSets;
        m_pkTexture = NewArray<NiPoint2>(count);
        std::fill_n(m_pkTexture, m_pkTexture ? count : 0, NiPoint2());
        m_usDataFlags = static_cast<uint16_t>((m_usDataFlags & ~TEXTURE_SET_MASK) | textureSets);
    }
    m_pusTriList = NewArray<uint16_t>(m_usMaxIQuantity);
}

NiScreenElementsData::~NiScreenElementsData()
{
    // The records came from NiNewArray and the indexer from NiMemAlloc, so each needs its own way
    // of being freed.
    NiDeleteArray(m_akPolygon);
    NiMemFree(m_ausPIndexer);
}

// The needed count must be above the capacity, otherwise the unsigned subtraction wraps. Callers
// have already refused counts over MAX_COUNT, so the final limit never cuts the result below what
// is needed.
uint16_t NiScreenElementsData::GrownCapacity(uint16_t capacity, uint32_t needed, uint16_t growBy)
{
    // Whole steps, about as many as the shortfall needs plus one (single-precision, truncated).
    const uint32_t shortfall = needed - capacity;
    // From capacity 4 to a need of 8 with steps of 1, this gives 5 steps and a capacity of 9. With
    // steps of 10 it gives one step and 14.
    const uint32_t steps = static_cast<uint32_t>(static_cast<float>(shortfall) / growBy + 0.5f) + 1;
    return static_cast<uint16_t>(std::min<uint32_t>(capacity + growBy * steps, MAX_COUNT));
}

bool NiScreenElementsData::GrowPolygons()
{
    // The sum is made in 32 bits: 65530 plus 10 stops at 65535 instead of wrapping to a small
    // number.
    const auto capacity = static_cast<uint16_t>(std::min<uint32_t>(uint32_t{m_usMaxPQuantity} + m_usPGrowBy, MAX_COUNT));
    Polygon* polygons = NiNewArray<Polygon>(capacity);
    auto* indexer = NewArray<uint16_t>(capacity);
    if (!indexer) {
        NiDeleteArray(polygons);
        return false;
    }
    std::copy_n(m_akPolygon, m_akPolygon ? m_usMaxPQuantity : 0, polygons);
    // Marking everything free before copying the old entries leaves the added tail free. Old
    // entries keep their positions, so handles already given out still lead to the same records.
    std::fill_n(indexer, capacity, FREE_HANDLE);
    std::copy_n(m_ausPIndexer, m_ausPIndexer ? m_usMaxPQuantity : 0, indexer);
    NiDeleteArray(m_akPolygon);
    NiMemFree(m_ausPIndexer);
    m_akPolygon = polygons;
    m_ausPIndexer = indexer;
    m_usMaxPQuantity = capacity;
    return true;
}

// Allocates every replacement before touching the arrays held, so a failure frees the new blocks
// and changes nothing. Optional arrays are remade only if they exist now.
bool NiScreenElementsData::ResizeVertexArrays(uint16_t capacity, uint16_t oldCount)
{
    const uint16_t sets = m_pkTexture ? GetTextureSets() : 0;
    const uint32_t keep = std::min(oldCount, capacity);
    auto* vertices = NewArray<NiPoint3>(capacity);
    auto* normals = m_pkNormal ? NewArray<NiPoint3>(capacity) : nullptr;
    auto* colors = m_pkColor ? NewArray<NiColorRGBA>(capacity) : nullptr;
    auto* textures = sets ? NewArray<NiPoint2>(uint32_t{capacity} * sets) : nullptr;
    if (!vertices || (m_pkNormal && !normals) || (m_pkColor && !colors) || (sets && !textures)) {
        NiMemFree(vertices);
        NiMemFree(normals);
        NiMemFree(colors);
        NiMemFree(textures);
        return false;
    }
    std::fill_n(vertices, capacity, NiPoint3::ZERO);
    std::copy_n(m_pkVertex, m_pkVertex ? keep : 0, vertices);
    if (normals) {
        std::fill_n(normals, capacity, DEFAULT_NORMAL);
        std::copy_n(m_pkNormal, keep, normals);
    }
    if (colors) {
        std::fill_n(colors, capacity, DEFAULT_COLOR);
        std::copy_n(m_pkColor, keep, colors);
    }
    if (textures) {
        // Set s of vertex v lives at s x vertex count + v: lay the sets out at the new count.
        std::fill_n(textures, uint32_t{capacity} * sets, NiPoint2());
        // The new stride is the present vertex count, so the caller must have raised it already.
        // Going from 4 to 8 vertices with capacity 9 and two sets, set 1 moves from entry 4 to
        // entry 8 in an array of 18.
        const uint32_t stride = std::min(m_usVertices, capacity);
        for (uint16_t s = 0; s < sets; ++s) {
            std::copy_n(m_pkTexture + uint32_t{s} * oldCount, std::min<uint32_t>(keep, stride),
                        textures + uint32_t{s} * stride);
        }
    }
    // Replace frees what we held (or gives it back to its data group) and resets the counts and the
    // bound, which are not the array's business here.
    const uint16_t vertexCount = m_usVertices;
    const uint16_t activeCount = m_usActiveVertices;
    const NiBound bound = m_kBound;
    Replace(vertexCount, vertices, normals, colors, textures, sets, GetNormalBinormalTangentMethod());
    m_usVertices = vertexCount;
    m_usActiveVertices = activeCount;
    m_kBound = bound;
    m_usMaxVQuantity = capacity;
    return true;
}

// Only the m_uiTriListLength indices in use are carried over, and the rest become 0. The old list
// is freed after the new one exists, so a failure leaves it usable.
bool NiScreenElementsData::ResizeIndexList(uint16_t capacity)
{
    auto* list = NewArray<uint16_t>(capacity);
    if (!list) {
        return false;
    }
    std::fill_n(list, capacity, uint16_t{0});
    std::copy_n(m_pusTriList, m_pusTriList ? std::min<uint32_t>(m_uiTriListLength, capacity) : 0, list);
    NiMemFree(m_pusTriList);
    m_pusTriList = list;
    m_usMaxIQuantity = capacity;
    return true;
}

// Sets two separate marks. The flag stays up until ClearVertexChanged; AddPolygon raises only the
// VERTEX_MASK mark.
void NiScreenElementsData::MarkPositionsChanged()
{
    MarkAsChanged(VERTEX_MASK);
    m_bVertexChanged = true;
}

int NiScreenElementsData::AddPolygon(uint16_t vertices, uint16_t triangles, const uint16_t* triangleList)
{
    if (vertices < 3 || (triangles != 0 && !triangleList)) {
        return INVALID_POLYGON;
    }
    if (triangles == 0) {
        triangles = static_cast<uint16_t>(vertices - 2);  // a fan
    } else if (std::any_of(triangleList, triangleList + 3u * triangles,
                           [vertices](uint16_t index) { return index >= vertices; })) {
        return INVALID_POLYGON;  // would reach another polygon's vertices, or none
    }
    const uint32_t vertexCount = uint32_t{m_usVertices} + vertices;
    const uint32_t triangleCount = uint32_t{m_usTriangles} + triangles;
    // The three sums are 32 bits wide, so they can be compared with the limit before being
    // narrowed. The index limit is reached at 21845 triangles.
    const uint32_t indexCount = 3u * triangleCount;
    // Counts are 16 bits wide, and FREE_HANDLE may never be a handle.
    if (vertexCount > MAX_COUNT || indexCount > MAX_COUNT || m_usPQuantity + 1u >= FREE_HANDLE) {
        return INVALID_POLYGON;
    }

    // Make room first, so that a failure leaves the polygons as they were.
    if (m_usPQuantity + 1u > m_usMaxPQuantity && !GrowPolygons()) {
        return INVALID_POLYGON;
    }
    // The first free handle; a loaded indexer may have used up the ones below the new count.
    int handle = INVALID_POLYGON;
    // A handle is a position in the indexer, not in the polygon records, so it can differ from the
    // slot assigned below.
    for (uint16_t i = 0; i < m_usMaxPQuantity && handle == INVALID_POLYGON; ++i) {
        if (m_ausPIndexer[i] == FREE_HANDLE) {
            handle = i;
        }
    }
    if (handle == INVALID_POLYGON) {
        return INVALID_POLYGON;
    }
    // Arrays a renderer dropped (or a default object never had) are made again at the capacity.
    if ((indexCount > m_usMaxIQuantity || !m_pusTriList) &&
        !ResizeIndexList(indexCount > m_usMaxIQuantity ? GrownCapacity(m_usMaxIQuantity, indexCount, m_usIGrowBy)
                                                       : m_usMaxIQuantity)) {
        return INVALID_POLYGON;
    }
    const uint16_t oldVertexCount = m_usVertices;
    const uint16_t sets = m_pkTexture ? GetTextureSets() : 0;
    // The count goes up before the resize because ResizeVertexArrays uses it as the new texture
    // stride. The old count is still needed to find the sets where they lie now, and to undo this
    // step if the resize fails.
    SetVertexCount(static_cast<uint16_t>(vertexCount));
    if (vertexCount > m_usMaxVQuantity || !m_pkVertex) {
        const uint16_t capacity = vertexCount > m_usMaxVQuantity
                                      ? GrownCapacity(m_usMaxVQuantity, vertexCount, m_usVGrowBy)
                                      : m_usMaxVQuantity;
        if (!ResizeVertexArrays(capacity, oldVertexCount)) {
            SetVertexCount(oldVertexCount);
            return INVALID_POLYGON;
        }
    } else if (sets > 1) {
        // The sets after the first move up to the new stride, the last one first.
        for (uint16_t s = static_cast<uint16_t>(sets - 1); s > 0; --s) {
            // Source and target can overlap, hence memmove. Adding 3 vertices to 4 with three sets
            // moves set 2 from entry 8 to 14 and then set 1 from 4 to 7; in the other order set 1
            // would overwrite entries 8 to 10 before set 2 had been moved.
            std::memmove(static_cast<void*>(m_pkTexture + uint32_t{s} * m_usVertices),
                         m_pkTexture + uint32_t{s} * oldVertexCount, sizeof(NiPoint2) * oldVertexCount);
        }
    }

    // Nothing can fail from here on, so the polygon count rises only once all the room exists.
    const uint16_t slot = m_usPQuantity++;
    Polygon& polygon = m_akPolygon[slot];
    polygon.m_usNumVertices = vertices;
    polygon.m_usVOffset = oldVertexCount;
    polygon.m_usNumTriangles = triangles;
    // Must be read before SetTriangleCount raises the count. After one quad of 2 triangles, the
    // next polygon's indices start at 6.
    polygon.m_usIOffset = static_cast<uint16_t>(3u * m_usTriangles);

    m_ausPIndexer[handle] = slot;

    SetTriangleCount(static_cast<uint16_t>(triangleCount));
    // Keeps the used length in step with the triangles, since ResizeIndexList copies only that
    // many indices.
    m_uiTriListLength += 3u * triangles;
    uint16_t* out = m_pusTriList + polygon.m_usIOffset;
    const uint16_t first = polygon.m_usVOffset;
    for (uint16_t t = 0; t < triangles; ++t) {
        if (triangleList) {
            for (int k = 0; k < 3; ++k) {
                // Polygon-local indices become indices into the shared vertex arrays: with 4
                // vertices already present, local index 2 is stored as 6.
                out[3 * t + k] = static_cast<uint16_t>(first + triangleList[3 * t + k]);
            }
        } else {
            // All fan triangles share the polygon's first vertex. A second quad starting at vertex
            // 4 gets (4, 5, 6) and (4, 6, 7).
            out[3 * t] = first;
            out[3 * t + 1] = static_cast<uint16_t>(first + t + 1);
            out[3 * t + 2] = static_cast<uint16_t>(first + t + 2);
        }
    }
    MarkAsChanged(VERTEX_MASK);
    return handle;
}
