// NiGeometryData in NIF files: the vertex arrays, carved from the file's data group when the block
// names one, and the link to the additional geometry data.
#include "engine/main/geometry/NiGeometryData.h"

#include "engine/main/geometry/NiGeometryDataGroup.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

namespace {

constexpr uint32_t NIF_VERSION_10_3_0_7 = NifPackVersion(10, 3, 0, 7);  // additional geometry data link

} // namespace

// Takes one array of `bytes` bytes from the group, or from the heap when there is no group, and
// fills it from the stream. A null return always comes with a read error set, which makes
// LoadFromStream skip the arrays that follow.
void* NiGeometryData::LoadArray(NifStream& stream, NiGeometryDataGroup* group, uint64_t bytes, uint8_t groupedBit)
{
    // Tested before allocating, so a corrupt count cannot ask for more memory than the file could
    // fill.
    if (bytes > stream.GetReadBytesLeft()) {
        stream.SetReadError("geometry data arrays reach past their block.");
        return nullptr;
    }
    void* array = nullptr;
    // A zero-length array takes the heap path even with a group, so no grouped bit is set for it.
    if (group && bytes > 0) {
        // Never past the group: its size is the file's word, not a promise.
        array = group->Allocate(static_cast<uint32_t>(bytes));
        if (!array) {
            stream.SetReadError("a data group is too small for its geometry data.");
            return nullptr;
        }
        m_pkGroup = group;
        // The bit records that this array lies inside the group and is not a heap block of its
        // own.
        m_ucGroupedArrays |= groupedBit;
    } else {
        array = NiMemAlloc(static_cast<size_t>(bytes));
        if (!array) {
            stream.SetReadError("out of memory for geometry data.");
            return nullptr;
        }
    }
    // The arrays hold nothing but floats: 100 positions are 1200 bytes, read as 300 floats.
    stream.ReadArray(static_cast<float*>(array), static_cast<uint32_t>(bytes / sizeof(float)));
    return array;
}

void NiGeometryData::LoadFromStream(NifStream& stream)
{
    // The object may already hold arrays; they go before the counts and pointers are overwritten.
    FreeArrays();
    m_pkPendingGroup = nullptr;
    NiObject::LoadFromStream(stream);  // files up to 10.1.0.113 name the group here
    if (stream.GetFileVersion() > NIF_VERSION_10_1_0_113) {
        uint32_t groupId = 0;
        stream.Read(groupId);
        SetLoadGroup(stream.GetGroupById(groupId));
    }
    // Moved to a local and cleared, so the pending group serves this load only.
    NiGeometryDataGroup* group = m_pkPendingGroup;
    m_pkPendingGroup = nullptr;

    uint16_t count = 0;
    stream.Read(count);
    m_usVertices = count;
    m_usActiveVertices = count;
    stream.Read(m_ucKeepFlags);
    stream.Read(m_ucCompressFlags);

    bool present = false;
    stream.Read(present);
    // After a failed read neither `present` nor `count` can be relied on, so each array also asks
    // for an error-free stream.
    if (present && !stream.HasReadError()) {
        m_pkVertex = static_cast<NiPoint3*>(LoadArray(stream, group, uint64_t{12} * count, GROUPED_VERTEX));
    }
    // These flags carry the texture set count, so they must be read before GetTextureSets is used
    // below.
    stream.Read(m_usDataFlags);
    present = false;
    stream.Read(present);
    if (present && !stream.HasReadError()) {
        m_pkNormal = static_cast<NiPoint3*>(LoadArray(stream, group, uint64_t{12} * GetNormalCount(), GROUPED_NORMAL));
    }
    NiPoint3 center;
    center.LoadBinary(stream);
    float radius = 0.0f;
    stream.Read(radius);
    m_kBound.SetCenterAndRadius(center, radius);
    present = false;
    stream.Read(present);
    if (present && !stream.HasReadError()) {
        m_pkColor = static_cast<NiColorRGBA*>(LoadArray(stream, group, uint64_t{16} * count, GROUPED_COLOR));
    }
    // Texture coordinates have no presence byte: a non-zero set count means they follow. All sets
    // share one array, so 100 vertices with 2 sets take 8 * 100 * 2 = 1600 bytes.
    if (GetTextureSets() != 0 && !stream.HasReadError()) {
        m_pkTexture = static_cast<NiPoint2*>(
            LoadArray(stream, group, uint64_t{8} * count * GetTextureSets(), GROUPED_TEXTURE));
    }
    stream.Read(m_usDirtyFlags);
    if (stream.GetFileVersion() >= NIF_VERSION_10_3_0_7) {
        // Only the id is consumed here; ResolveLinks fetches the object under the same version
        // test, and the two must agree.
        stream.ReadLinkId();
    }
}

void NiGeometryData::ResolveLinks(NifStream& stream)
{
    NiObject::ResolveLinks(stream);
    if (stream.GetFileVersion() >= NIF_VERSION_10_3_0_7) {
        NiObject* linked = stream.GetNextLinkedObject();
        m_spAdditionalGeomData = NiTypeCastTo<NiAdditionalGeometryData>(linked);
        // The cast gives null both for no link and for a wrong class; only the second is an error.
        if (linked && !m_spAdditionalGeomData) {
            stream.SetReadError("an additional-data link names an object of another class.");
        }
    }
}

bool NiGeometryData::RegisterForSave(NifStream& stream)
{
    if (!NiObject::RegisterForSave(stream)) {
        return false;
    }
    if (m_spAdditionalGeomData) {
        m_spAdditionalGeomData->RegisterForSave(stream);
    }
    return true;
}

void NiGeometryData::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.Write(stream.GetGroupId(m_pkGroup));
    stream.Write(m_usVertices);
    stream.Write(m_ucKeepFlags);
    stream.Write(m_ucCompressFlags);
    stream.Write(m_pkVertex != nullptr);
    if (m_pkVertex) {
        stream.WriteArray(&m_pkVertex->x, 3u * m_usVertices);
    }
    // A load decides from the set count alone whether coordinates follow, so the count is cleared
    // before the flags are written. This changes the object itself, not just the file.
    if (!m_pkTexture) {
        m_usDataFlags &= static_cast<uint16_t>(~TEXTURE_SET_MASK);  // no count without coordinates
    }
    stream.Write(m_usDataFlags);
    stream.Write(m_pkNormal != nullptr);
    if (m_pkNormal) {
        stream.WriteArray(&m_pkNormal->x, 3u * GetNormalCount());
    }
    m_kBound.GetCenter().SaveBinary(stream);
    stream.Write(m_kBound.GetRadius());
    stream.Write(m_pkColor != nullptr);
    if (m_pkColor) {
        stream.WriteArray(&m_pkColor->r, 4u * m_usVertices);
    }
    if (m_pkTexture) {
        stream.WriteArray(&m_pkTexture->x, 2u * m_usVertices * GetTextureSets());
    }
    // Only the consistency bits are stored; the other dirty bits are dropped.
    stream.Write(static_cast<uint16_t>(m_usDirtyFlags & CONSISTENCY_MASK));
    stream.WriteLinkId(m_spAdditionalGeomData);
}

// Adds up the same sizes that LoadFromStream asks of LoadArray, without padding. 100 vertices with
// positions, colours and one texture set give 1200 + 1600 + 800 = 3600 bytes.
uint32_t NiGeometryData::GetLoadGroupSize() const
{
    uint32_t bytes = 0;
    if (m_pkVertex) {
        bytes += 12u * m_usVertices;
    }
    if (m_pkNormal) {
        bytes += 12u * GetNormalCount();
    }
    if (m_pkColor) {
        bytes += 16u * m_usVertices;
    }
    if (m_pkTexture) {
        bytes += 8u * m_usVertices * GetTextureSets();
    }
    return bytes;
}
