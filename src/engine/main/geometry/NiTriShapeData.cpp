// NiTriShapeData: construction, the triangle queries, normals, equality and debug lines. The NIF
// stream form and the sharing-index blocks are in NiTriShapeData_stream.cpp.
#include "engine/main/geometry/NiTriShapeData.h"

#include "engine/main/math/NiPointArrays.h"

#include <algorithm>
#include <cstring>

NI_IMPLEMENT_RTTI(NiTriShapeData, NiTriBasedGeomData);

// Takes over triList, which the destructor releases with NiMemFree, so it must be memory that call
// can free. It holds three entries per triangle: 12 triangles need 36.
NiTriShapeData::NiTriShapeData(uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals, NiColorRGBA* colors,
                               NiPoint2* textures, uint16_t textureSets, uint16_t nbtMethod, uint16_t triangles,
                               uint16_t* triList)
    : NiTriBasedGeomData(vertexCount, vertices, normals, colors, textures, textureSets, nbtMethod, triangles),
      m_uiTriListLength(3u * triangles),
      m_pusTriList(triList)
{
}

NiTriShapeData::~NiTriShapeData()
{
    NiMemFree(m_pusTriList);
    FreeShareGroups();
}

void NiTriShapeData::Replace(uint16_t triangles, uint16_t* triList)
{
    // Passing the current list again is allowed, for instance to change only the count; freeing it
    // then would leave the pointer stored below dangling.
    if (m_pusTriList != triList) {
        NiMemFree(m_pusTriList);
    }
    SetTriangleCount(triangles);
    m_pusTriList = triList;
    // Computed after SetTriangleCount, from the count that call stored.
    m_uiTriListLength = 3u * m_usTriangles;
}

void NiTriShapeData::GetTriangleIndices(uint16_t index, uint16_t& a, uint16_t& b, uint16_t& c) const
{
    const uint16_t* triangle = m_pusTriList + 3u * index;
    a = triangle[0];
    b = triangle[1];
    c = triangle[2];
}

uint32_t NiTriShapeData::GetIndexArrays(uint16_t& count, const uint16_t*& lengths, const uint16_t*& indices,
                                        uint32_t& indexCount) const
{
    // For 12 triangles this gives a count of 12, no lengths, 36 indices and a return value of 12.
    // The index array still belongs to this object.
    count = m_usTriangles;
    lengths = nullptr;
    indices = m_pusTriList;
    indexCount = 3u * m_usTriangles;
    return m_usTriangles;
}

void NiTriShapeData::CalculateNormals()
{
    // The loop below only adds to the normals, so they have to be zero once this call returns.
    CreateNormals(true);
    if (!m_pkNormal) {
        return;
    }
    if (m_pkVertex && m_pusTriList) {
        // Groups are looked up by vertex index, so they are used only when there is exactly one
        // for each vertex.
        const bool shared = m_pkNormalShareGroups && m_usNormalShareGroupCount == m_usVertices;
        // SetTriangleCount does not touch the list length, so both limits apply: 10 active
        // triangles with a length of 24 visit only 8.
        const uint32_t triangles = std::min<uint32_t>(m_usActiveTriangles, m_uiTriListLength / 3);
        for (uint32_t t = 0; t < triangles; ++t) {
            const uint16_t* corner = m_pusTriList + 3u * t;
            // Corners (0,0,0), (1,0,0), (0,1,0) give edges (1,0,0) and (-1,1,0), whose cross
            // product is (0,0,1); reversing the winding flips it. Scaling to unit length before
            // summing gives large and small triangles equal weight.
            NiPoint3 normal = (m_pkVertex[corner[1]] - m_pkVertex[corner[0]])
                                  .Cross(m_pkVertex[corner[2]] - m_pkVertex[corner[1]]);
            normal.UnitizeFast();
            for (int k = 0; k < 3; ++k) {
                m_pkNormal[corner[k]] += normal;
                if (shared) {
                    const NormalShareGroup& group = m_pkNormalShareGroups[corner[k]];
                    for (uint16_t s = 0; s < group.m_usCount; ++s) {
                        // This comes on top of the corner's own addition, so a group that listed
                        // its own vertex would count the normal twice.
                        m_pkNormal[group.m_pusIndices[s]] += normal;
                    }
                }
            }
        }
    }
    // Brings the sums back to unit length, for the active vertices only.
    NiUnitizeVectors(m_usActiveVertices, m_pkNormal, sizeof(NiPoint3));
    MarkAsChanged(NORMAL_MASK);
}

bool NiTriShapeData::IsEqualTo(const NiObject* other) const
{
    if (!NiTriBasedGeomData::IsEqualTo(other)) {
        return false;
    }
    const auto* data = static_cast<const NiTriShapeData*>(other);
    if (m_uiTriListLength != data->m_uiTriListLength ||
        (m_pusTriList == nullptr) != (data->m_pusTriList == nullptr)) {
        return false;
    }
    // Compares index by index, so the same triangles in another order, or starting from another
    // corner, count as different.
    return !m_pusTriList ||
           std::memcmp(m_pusTriList, data->m_pusTriList, sizeof(uint16_t) * m_uiTriListLength) == 0;
}

void NiTriShapeData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiTriBasedGeomData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUInt("m_uiTriListLength", m_uiTriListLength));
    strings.Add(DebugStringPointer("m_pusTriList", m_pusTriList));
}
