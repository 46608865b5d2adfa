// NiScreenElementsData in NIF files, equality and debug lines. A file is outside input: the polygon
// records, the indexer and the capacities are checked against the counts they index before the
// loaded arrays are brought up to the capacities.
#include "engine/main/geometry/NiScreenElementsData.h"

#include "engine/main/object/NifStream.h"

#include <cstring>

// Reads the polygon capacity and the two arrays sized by it. A false return can leave
// m_usMaxPQuantity already set without both arrays behind it, so the caller has to reset it.
bool NiScreenElementsData::LoadPolygons(NifStream& stream)
{
    stream.Read(m_usMaxPQuantity);
    if (stream.HasReadError()) {
        return false;
    }
    // Tested before anything is allocated, so a large capacity in a short block ends as a read
    // error instead of a large allocation. The product is formed in 64 bits.
    if (uint64_t{sizeof(Polygon) + sizeof(uint16_t)} * m_usMaxPQuantity > stream.GetReadBytesLeft()) {
        stream.SetReadError("screen polygons reach past their block.");
        return false;
    }
    m_akPolygon = NiNewArray<Polygon>(m_usMaxPQuantity);
    m_ausPIndexer = static_cast<uint16_t*>(NiMemAlloc(sizeof(uint16_t) * m_usMaxPQuantity));
    if (!m_ausPIndexer) {
        stream.SetReadError("out of memory for screen polygons.");
        return false;
    }
    // Each record is read as four consecutive values starting at m_usNumVertices, so the member
    // order and the packing of Polygon are part of the file format.
    stream.ReadArray(&m_akPolygon->m_usNumVertices, 4u * m_usMaxPQuantity);
    stream.ReadArray(m_ausPIndexer, m_usMaxPQuantity);
    return true;
}

// Checks totals against capacities first, then each polygon's ranges against the totals, then each
// handle's slot. It reads m_akPolygon and m_ausPIndexer up to the counts, so both must be loaded
// before the call.
bool NiScreenElementsData::CountsAreConsistent() const
{
    if (m_usPQuantity > m_usMaxPQuantity || m_usVertices > m_usMaxVQuantity ||
        m_uiTriListLength > m_usMaxIQuantity || 3u * m_usTriangles > m_usMaxIQuantity ||
        GetNormalBinormalTangentMethod() != 0) {
        return false;
    }
    for (uint16_t slot = 0; slot < m_usPQuantity; ++slot) {
        const Polygon& polygon = m_akPolygon[slot];
        // A polygon's vertex and index ranges must end within the used part of the arrays: index
        // offset 6 with 2 triangles needs a list length of at least 12. Triangles without any
        // index list are refused too.
        if (uint32_t{polygon.m_usVOffset} + polygon.m_usNumVertices > m_usVertices ||
            uint32_t{polygon.m_usIOffset} + 3u * polygon.m_usNumTriangles > m_uiTriListLength ||
            (polygon.m_usNumTriangles != 0 && !m_pusTriList)) {
            return false;
        }
    }
    for (uint16_t handle = 0; handle < m_usMaxPQuantity; ++handle) {
        // A handle is either free or names a slot in use; a larger slot would point at a record
        // that holds no polygon.
        if (m_ausPIndexer[handle] != FREE_HANDLE && m_ausPIndexer[handle] >= m_usPQuantity) {
            return false;
        }
    }
    return true;
}

void NiScreenElementsData::LoadFromStream(NifStream& stream)
{
    // The old arrays are released and the counts zeroed before the base class reads, so that a
    // return on a read error leaves no pointer to freed memory and no count without its array.
    NiDeleteArray(m_akPolygon);
    NiMemFree(m_ausPIndexer);
    m_akPolygon = nullptr;
    m_ausPIndexer = nullptr;
    m_usMaxPQuantity = m_usPQuantity = m_usMaxVQuantity = m_usMaxIQuantity = 0;

    NiTriShapeData::LoadFromStream(stream);
    if (stream.HasReadError() || !LoadPolygons(stream)) {
        // LoadPolygons may have stored a capacity before it failed. With 0, FindPolygon refuses
        // every handle.
        m_usMaxPQuantity = 0;
        return;
    }
    // These reads must keep the order of the writes in SaveToStream. The used polygon count comes
    // after the arrays, which is why the records can be checked only once all of these are in.
    stream.Read(m_usPGrowBy);
    stream.Read(m_usPQuantity);
    stream.Read(m_usMaxVQuantity);
    stream.Read(m_usVGrowBy);
    stream.Read(m_usMaxIQuantity);
    stream.Read(m_usIGrowBy);
    if (stream.HasReadError()) {
        return;
    }
    // A growth of 0 would never make room.
    m_usPGrowBy = m_usPGrowBy ? m_usPGrowBy : 1;
    m_usVGrowBy = m_usVGrowBy ? m_usVGrowBy : 1;
    m_usIGrowBy = m_usIGrowBy ? m_usIGrowBy : 1;
    if (!CountsAreConsistent()) {
        stream.SetReadError("screen polygons do not match their vertex, index or capacity counts.");
        return;
    }
    if (!ResizeIndexList(m_usMaxIQuantity) || !ResizeVertexArrays(m_usMaxVQuantity, m_usVertices)) {
        stream.SetReadError("out of memory for screen polygons.");
    }
}

void NiScreenElementsData::SaveToStream(NifStream& stream)
{
    NiTriShapeData::SaveToStream(stream);
    stream.Write(m_usMaxPQuantity);
    // Without capacity there may be no arrays to take an address from, so only the counts are
    // written.
    if (m_usMaxPQuantity != 0) {
        // The whole capacity is written, unused slots included, because LoadPolygons sizes both
        // arrays by the capacity.
        stream.WriteArray(&m_akPolygon->m_usNumVertices, 4u * m_usMaxPQuantity);
        stream.WriteArray(m_ausPIndexer, m_usMaxPQuantity);
    }
    stream.Write(m_usPGrowBy);
    stream.Write(m_usPQuantity);
    stream.Write(m_usMaxVQuantity);
    stream.Write(m_usVGrowBy);
    stream.Write(m_usMaxIQuantity);
    stream.Write(m_usIGrowBy);
}

bool NiScreenElementsData::IsEqualTo(const NiObject* other) const
{
    if (!NiTriShapeData::IsEqualTo(other)) {
        return false;
    }
    // The cast is valid only for an object of this class, so the base comparison has to come
    // first.
    const auto* data = static_cast<const NiScreenElementsData*>(other);
    if (m_usMaxPQuantity != data->m_usMaxPQuantity || m_usPGrowBy != data->m_usPGrowBy ||
        m_usPQuantity != data->m_usPQuantity || m_usMaxVQuantity != data->m_usMaxVQuantity ||
        m_usVGrowBy != data->m_usVGrowBy || m_usMaxIQuantity != data->m_usMaxIQuantity ||
        m_usIGrowBy != data->m_usIGrowBy) {
        return false;
    }
    // The arrays may be null at capacity 0, and memcmp must not be given null pointers even for a
    // length of 0.
    if (m_usMaxPQuantity == 0) {
        return true;
    }
    // Compares the full capacity byte by byte, so two objects also differ when only their unused
    // slots do.
    return std::memcmp(m_akPolygon, data->m_akPolygon, sizeof(Polygon) * m_usMaxPQuantity) == 0 &&
           std::memcmp(m_ausPIndexer, data->m_ausPIndexer, sizeof(uint16_t) * m_usMaxPQuantity) == 0;
}

void NiScreenElementsData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiTriShapeData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringPointer("m_akPolygon", m_akPolygon));
    strings.Add(DebugStringPointer("m_ausPIndexer", m_ausPIndexer));
    strings.Add(DebugStringUShort("m_usMaxPQuantity", m_usMaxPQuantity));
    strings.Add(DebugStringUShort("m_usPGrowBy", m_usPGrowBy));
    strings.Add(DebugStringUShort("m_usPQuantity", m_usPQuantity));
    strings.Add(DebugStringUShort("m_usMaxVQuantity", m_usMaxVQuantity));
    strings.Add(DebugStringUShort("m_usVGrowBy", m_usVGrowBy));
    strings.Add(DebugStringUShort("m_usMaxIQuantity", m_usMaxIQuantity));
    strings.Add(DebugStringUShort("m_usIGrowBy", m_usIGrowBy));
}
