/*
 * Keeps two triangle counts on top of the vertex data and supplies empty versions of the triangle
 * queries for derived classes to override. Construction, loading and SetTriangleCount give both
 * counts the same value. Saving writes the total alone, so a reloaded object starts with its whole
 * list active.
 */
#include "engine/main/geometry/NiTriBasedGeomData.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiTriBasedGeomData, NiGeometryData);

NiTriBasedGeomData::NiTriBasedGeomData(uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals,
                                       NiColorRGBA* colors, NiPoint2* textures, uint16_t textureSets,
                                       uint16_t nbtMethod, uint16_t triangles)
    : NiGeometryData(vertexCount, vertices, normals, colors, textures, textureSets, nbtMethod),
      m_usTriangles(triangles),
      m_usActiveTriangles(triangles)
{
}

void NiTriBasedGeomData::SetActiveTriangleCount(uint16_t)
{
}

// Leaves a, b and c untouched, so a caller that reaches this version reads back whatever it passed
// in.
void NiTriBasedGeomData::GetTriangleIndices(uint16_t, uint16_t&, uint16_t&, uint16_t&) const
{
}

uint32_t NiTriBasedGeomData::GetIndexArrays(uint16_t& count, const uint16_t*& lengths, const uint16_t*& indices,
                                            uint32_t& indexCount) const
{
    count = 0;
    lengths = nullptr;
    indices = nullptr;
    indexCount = 0;
    return 0;
}

void NiTriBasedGeomData::SetTriangleCount(uint16_t count)
{
    m_usTriangles = count;
    m_usActiveTriangles = count;
}

void NiTriBasedGeomData::LoadFromStream(NifStream& stream)
{
    NiGeometryData::LoadFromStream(stream);
    // The count comes after the base fields, the same order in which SaveToStream writes them.
    stream.Read(m_usTriangles);
    m_usActiveTriangles = m_usTriangles;
}

void NiTriBasedGeomData::SaveToStream(NifStream& stream)
{
    NiGeometryData::SaveToStream(stream);
    stream.Write(m_usTriangles);
}

bool NiTriBasedGeomData::IsEqualTo(const NiObject* other) const
{
    if (!NiGeometryData::IsEqualTo(other)) {
        return false;
    }
    // The cast checks nothing at run time; it depends on the base comparison to have turned away
    // null and other types.
    const auto* data = static_cast<const NiTriBasedGeomData*>(other);
    return m_usTriangles == data->m_usTriangles && m_usActiveTriangles == data->m_usActiveTriangles;
}

void NiTriBasedGeomData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiGeometryData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUShort("m_usTriangles", m_usTriangles));
    strings.Add(DebugStringUShort("m_usActiveTriangles", m_usActiveTriangles));
}
