/*
 * Keeps the active counts of a triangle list independent of its totals, so that part of the arrays
 * can be drawn. The setters store their value unchecked and touch no other count; only loading
 * compares active counts with totals. Drawing data come from GetIndexArrays, which reports the
 * active triangles, and the stream form is the inherited one followed by the two active counts.
 */
#include "engine/main/geometry/NiTriShapeDynamicData.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiTriShapeDynamicData, NiTriShapeData);

NiTriShapeDynamicData::NiTriShapeDynamicData(uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals,
                                             NiColorRGBA* colors, NiPoint2* textures, uint16_t textureSets,
                                             uint16_t nbtMethod, uint16_t triangles, uint16_t* triList)
    : NiTriShapeData(vertexCount, vertices, normals, colors, textures, textureSets, nbtMethod, triangles, triList)
{
}

void NiTriShapeDynamicData::SetActiveVertexCount(uint16_t count)
{
    m_usActiveVertices = count;
}

void NiTriShapeDynamicData::SetVertexCount(uint16_t count)
{
    m_usVertices = count;
}

void NiTriShapeDynamicData::SetActiveTriangleCount(uint16_t count)
{
    m_usActiveTriangles = count;
}

void NiTriShapeDynamicData::SetTriangleCount(uint16_t count)
{
    m_usTriangles = count;
}

// There are no strip lengths, so that pointer is null. With 10 active triangles out of 50 the
// index count is 30, and the rest of the list stays out of sight.
uint32_t NiTriShapeDynamicData::GetIndexArrays(uint16_t& count, const uint16_t*& lengths, const uint16_t*& indices,
                                               uint32_t& indexCount) const
{
    count = m_usActiveTriangles;
    lengths = nullptr;
    indices = m_pusTriList;
    indexCount = 3u * m_usActiveTriangles;
    return m_usActiveTriangles;
}

void NiTriShapeDynamicData::LoadFromStream(NifStream& stream)
{
    NiTriShapeData::LoadFromStream(stream);
    stream.Read(m_usActiveVertices);
    stream.Read(m_usActiveTriangles);
    // Needs the totals from the inherited load above; an active count equal to its total is
    // accepted.
    if (m_usActiveVertices > m_usVertices || m_usActiveTriangles > m_usTriangles) {
        stream.SetReadError("active counts above the vertex or triangle count.");
    }
}

void NiTriShapeDynamicData::SaveToStream(NifStream& stream)
{
    NiTriShapeData::SaveToStream(stream);
    stream.Write(m_usActiveVertices);
    stream.Write(m_usActiveTriangles);
}

void NiTriShapeDynamicData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiTriShapeData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
