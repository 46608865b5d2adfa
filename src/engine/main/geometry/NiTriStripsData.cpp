// NiTriStripsData: construction, the strip walk, normals, equality, debug lines and the NIF stream
// form (with strip arrays carved from a data group).
#include "engine/main/geometry/NiTriStripsData.h"

#include "engine/main/geometry/NiGeometryDataGroup.h"
#include "engine/main/math/NiPointArrays.h"
#include "engine/main/object/NifStream.h"

#include <algorithm>
#include <cstring>

NI_IMPLEMENT_RTTI(NiTriStripsData, NiTriBasedGeomData);

// No grouped bit is set, so the strip arrays are later freed with NiMemFree and must come from
// NiMemAlloc.
NiTriStripsData::NiTriStripsData(uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals, NiColorRGBA* colors,
                                 NiPoint2* textures, uint16_t textureSets, uint16_t nbtMethod, uint16_t triangles,
                                 uint16_t strips, uint16_t* stripLengths, uint16_t* stripLists)
    : NiTriBasedGeomData(vertexCount, vertices, normals, colors, textures, textureSets, nbtMethod, triangles),
      m_usStrips(strips),
      m_pusStripLengths(stripLengths),
      m_pusStripLists(stripLists)
{
}

NiTriStripsData::~NiTriStripsData()
{
    FreeStripArray(m_pusStripLengths, GROUPED_LENGTHS);
    FreeStripArray(m_pusStripLists, GROUPED_LISTS);
}

// The grouped bit decides how an array goes back: by releasing one group user, or with NiMemFree.
// The member pointer is left as it is, so the caller must overwrite it or be destroying the
// object.
void NiTriStripsData::FreeStripArray(uint16_t* array, uint8_t groupedBit)
{
    if (!array) {
        return;
    }
    if (m_ucGroupedStripArrays & groupedBit) {
        m_ucGroupedStripArrays &= static_cast<uint8_t>(~groupedBit);
        NiGeometryDataGroup* group = m_pkStripGroup;
        // The group pointer has to last until the second array is back. From bits 0x03, freeing
        // the lengths leaves 0x02 and keeps the pointer; freeing the lists then leaves 0 and
        // clears it.
        if (m_ucGroupedStripArrays == 0) {
            m_pkStripGroup = nullptr;  // the release below may free the group
        }
        group->ReleaseUser();
    } else {
        NiMemFree(array);
    }
}

// Passing the current pointer keeps that array along with its grouped bit. A new array starts
// without the bit, since freeing the old one cleared it, and so becomes a NiMemAlloc block of the
// data.
void NiTriStripsData::Replace(uint16_t strips, uint16_t* stripLengths, uint16_t* stripLists)
{
    if (m_pusStripLengths != stripLengths) {
        FreeStripArray(m_pusStripLengths, GROUPED_LENGTHS);
    }
    if (m_pusStripLists != stripLists) {
        FreeStripArray(m_pusStripLists, GROUPED_LISTS);
    }
    m_usStrips = strips;
    m_pusStripLengths = stripLengths;
    m_pusStripLists = stripLists;
}

// Walks the strips, taking each one's triangles off the index until it falls inside one. With
// strips of 5 and 4 indices, triangle 4 passes the first strip's 3, leaving i = 1 and p at entry
// 5; being odd, it yields list entries 7, 6 and 8. Needs both arrays whenever there are strips.
void NiTriStripsData::GetTriangleIndices(uint16_t index, uint16_t& a, uint16_t& b, uint16_t& c) const
{
    const uint16_t* p = m_pusStripLists;
    uint32_t i = index;
    for (uint16_t s = 0; s < m_usStrips; ++s) {
        const uint32_t length = m_pusStripLengths[s];
        // A strip of fewer than two indices holds no triangle; a plain subtraction would wrap to a
        // huge count.
        const uint32_t triangles = length >= 2 ? length - 2 : 0;
        if (i < triangles) {
            // Odd triangles swap their first two corners: one winding along the strip.
            a = (i & 1) ? p[i + 1] : p[i];
            b = (i & 1) ? p[i] : p[i + 1];
            c = p[i + 2];
            return;
        }
        i -= triangles;
        p += length;
    }
    a = b = c = 0;  // past the last strip
}

uint32_t NiTriStripsData::GetIndexArrays(uint16_t& count, const uint16_t*& lengths, const uint16_t*& indices,
                                         uint32_t& indexCount) const
{
    count = m_usStrips;
    lengths = m_pusStripLengths;
    indices = m_pusStripLists;
    indexCount = GetStripListLength();
    return indexCount;
}

// Walks the strips directly instead of asking GetTriangleIndices, which would start over at the
// first strip for every triangle. Does nothing more when there is no normal array to fill.
void NiTriStripsData::CalculateNormals()
{
    CreateNormals(true);
    if (!m_pkNormal) {
        return;
    }
    if (m_pkVertex && m_pusStripLengths && m_pusStripLists) {
        const uint16_t* p = m_pusStripLists;
        for (uint16_t s = 0; s < m_usStrips; ++s) {
            const uint16_t length = m_pusStripLengths[s];
            for (uint32_t k = 2; k < length; ++k) {
                const uint16_t a = p[k - 2];
                // Here the last two corners swap, which is the same winding as in
                // GetTriangleIndices: for k = 3 this gives (p1 p3 p2), a rotation of (p2 p1 p3).
                // The parity restarts with each strip.
                const uint16_t b = (k & 1) ? p[k] : p[k - 1];
                const uint16_t c = (k & 1) ? p[k - 1] : p[k];
                if (a == b || b == c || a == c) {
                    continue;  // a degenerate triangle joining two strips
                }
                NiPoint3 normal = (m_pkVertex[b] - m_pkVertex[a]).Cross(m_pkVertex[c] - m_pkVertex[b]);
                // Each face is brought to unit length before it is added, so large and small
                // triangles weigh the same at a shared vertex.
                normal.UnitizeFast();
                m_pkNormal[a] += normal;
                m_pkNormal[b] += normal;
                m_pkNormal[c] += normal;
            }
            p += length;
        }
    }
    NiUnitizeVectors(m_usVertices, m_pkNormal, sizeof(NiPoint3));
    MarkAsChanged(NORMAL_MASK);
}

bool NiTriStripsData::IsEqualTo(const NiObject* other) const
{
    if (!NiTriBasedGeomData::IsEqualTo(other)) {
        return false;
    }
    // The cast depends on the base comparison having accepted the other object as this type.
    const auto* data = static_cast<const NiTriStripsData*>(other);
    if (m_usStrips != data->m_usStrips ||
        (m_pusStripLengths == nullptr) != (data->m_pusStripLengths == nullptr) ||
        (m_pusStripLists == nullptr) != (data->m_pusStripLists == nullptr)) {
        return false;
    }
    if (m_pusStripLengths &&
        std::memcmp(m_pusStripLengths, data->m_pusStripLengths, sizeof(uint16_t) * m_usStrips) != 0) {
        return false;
    }
    // One length serves both lists, which needs equal strip and triangle counts on both sides.
    return !m_pusStripLists ||
           std::memcmp(m_pusStripLists, data->m_pusStripLists, sizeof(uint16_t) * GetStripListLength()) == 0;
}

void NiTriStripsData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiTriBasedGeomData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUShort("m_usStrips", m_usStrips));
    strings.Add(DebugStringPointer("m_pusStripLengths", m_pusStripLengths));
    strings.Add(DebugStringPointer("m_pusStripLists", m_pusStripLists));
}

// --- NIF stream ---

uint32_t NiTriStripsData::GetLoadGroupSize() const
{
    // Two bytes for each length and each index. For 2 strips with 5 triangles the list has 2 x 2 +
    // 5 = 9 indices, so the strips add 2 x (2 + 9) = 22 bytes.
    return 2u * (m_usStrips + GetStripListLength()) + NiTriBasedGeomData::GetLoadGroupSize();
}

// Falls back to the strip arrays' group when the vertex arrays report none.
NiGeometryDataGroup* NiTriStripsData::GetLoadGroup() const
{
    NiGeometryDataGroup* group = NiTriBasedGeomData::GetLoadGroup();
    return group ? group : m_pkStripGroup;
}

// Keeps the group aside for the strip arrays, which are read only after the vertex arrays;
// LoadFromStream picks it up once the base load is done.
void NiTriStripsData::SetLoadGroup(NiGeometryDataGroup* group)
{
    m_pkPendingStripGroup = group;
    NiTriBasedGeomData::SetLoadGroup(group);
}

// Returns null only with a read error set. If the final read fails, the array is still returned,
// so that the member holds it and it gets freed later.
uint16_t* NiTriStripsData::LoadStripArray(NifStream& stream, NiGeometryDataGroup* group, uint32_t count,
                                          uint8_t groupedBit)
{
    const uint64_t bytes = uint64_t{2} * count;
    if (bytes > stream.GetReadBytesLeft()) {
        stream.SetReadError("triangle strips reach past their block.");
        return nullptr;
    }
    void* array = nullptr;
    if (group) {
        array = group->Allocate(static_cast<uint32_t>(bytes));
        if (!array) {
            stream.SetReadError("a data group is too small for its triangle strips.");
            return nullptr;
        }
        // Group and bit are recorded before the read, so even a half-filled array goes back to its
        // group and not to NiMemFree.
        m_pkStripGroup = group;
        m_ucGroupedStripArrays |= groupedBit;
    } else {
        array = NiMemAlloc(static_cast<size_t>(bytes));
        if (!array) {
            stream.SetReadError("out of memory for triangle strips.");
            return nullptr;
        }
    }
    stream.ReadArray(static_cast<uint16_t*>(array), count);
    return static_cast<uint16_t*>(array);
}

bool NiTriStripsData::StripsAreConsistent() const
{
    // 32 bits are enough for the sum: 65535 strips of 65535 indices make 4294836225.
    uint32_t total = 0;
    uint32_t triangles = 0;
    for (uint16_t s = 0; s < m_usStrips; ++s) {
        total += m_pusStripLengths[s];
        triangles += m_pusStripLengths[s] > 2 ? m_pusStripLengths[s] - 2u : 0u;
    }
    // Must come before the index scan, which reads `total` entries: only a matching sum proves
    // that the loaded list is that long. Lengths 5 and 4 sum to 9 and hold 3 + 2 triangles, which
    // fits 2 x 2 + 5.
    if (total != GetStripListLength() || m_usTriangles > triangles) {
        return false;
    }
    return std::none_of(m_pusStripLists, m_pusStripLists + total,
                        [this](uint16_t index) { return index >= m_usVertices; });
}

void NiTriStripsData::LoadFromStream(NifStream& stream)
{
    // Gives back earlier strip arrays while their grouped bits still describe them. The pending
    // group is cleared too, so a group named by an earlier load cannot carry over.
    Replace(0, nullptr, nullptr);
    m_pkPendingStripGroup = nullptr;
    NiTriBasedGeomData::LoadFromStream(stream);
    NiGeometryDataGroup* group = m_pkPendingStripGroup;
    m_pkPendingStripGroup = nullptr;

    // Triangle walks and drawing take every counted triangle and every strip index from the lists:
    // data that count more than their lists hold are refused.
    stream.Read(m_usStrips);
    if (stream.HasReadError()) {
        return;
    }
    if (m_usStrips == 0) {
        if (m_usTriangles > 0) {
            stream.SetReadError("a triangle count without triangle strips.");
        }
        return;
    }
    m_pusStripLengths = LoadStripArray(stream, group, m_usStrips, GROUPED_LENGTHS);
    bool present = false;
    stream.Read(present);
    // One test covers both the lengths and the flag, since LoadStripArray reports its failures
    // through the stream. Past this point the lengths are present.
    if (stream.HasReadError()) {
        return;
    }
    if (!present) {
        // With at least one strip the index count is 2 or more, so a missing list fails the load
        // here.
        if (m_usTriangles > 0 || GetStripListLength() > 0) {
            stream.SetReadError("triangle strips without their index list.");
        }
        return;
    }
    // The file does not store the list's length; it follows from the strip and triangle counts.
    m_pusStripLists = LoadStripArray(stream, group, GetStripListLength(), GROUPED_LISTS);
    if (m_pusStripLists && !stream.HasReadError() && !StripsAreConsistent()) {
        stream.SetReadError("triangle strips do not match their counts or name missing vertices.");
    }
}

// The order must match LoadFromStream: strip count, lengths, presence flag, indices. The triangle
// count written by the base part is what lets the reader size the index list.
void NiTriStripsData::SaveToStream(NifStream& stream)
{
    NiTriBasedGeomData::SaveToStream(stream);
    const uint16_t strips = m_pusStripLengths ? m_usStrips : 0;  // no lengths: nothing to write
    stream.Write(strips);
    if (strips == 0) {
        return;
    }
    stream.WriteArray(m_pusStripLengths, m_usStrips);
    stream.Write(m_pusStripLists != nullptr);
    if (m_pusStripLists) {
        stream.WriteArray(m_pusStripLists, GetStripListLength());
    }
}
