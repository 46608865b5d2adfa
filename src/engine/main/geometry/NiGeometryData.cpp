// NiGeometryData: construction, array ownership, the renderer's queries, equality and debug lines.
// The NIF stream form is in NiGeometryData_stream.cpp, vertex ordering in NiGeometryData_order.cpp.
#include "engine/main/geometry/NiGeometryData.h"

#include "engine/main/geometry/NiGeometryDataGroup.h"
#include "engine/main/render/NiRenderer.h"

#include <atomic>
#include <cstring>

// Looks after the lifetime of the vertex arrays and answers questions about what they hold. Each
// array pointer goes with a grouped bit: when the bit is set the array lies inside a group's block
// and is given back as one group user, otherwise it is freed on its own. FreeArray makes that
// choice, and the destructor, Replace and AppendTextureSet go through it before they overwrite a
// pointer. The data flags give the lengths of the normal and texture arrays, so flags and pointers
// have to change together.
NI_IMPLEMENT_RTTI(NiGeometryData, NiObject);

static_assert(sizeof(NiPoint3) == 12 && sizeof(NiColorRGBA) == 16 && sizeof(NiPoint2) == 8,
              "geometry arrays are streamed and carved as packed floats");

namespace {

// Stops at the first difference; a count of zero compares equal. The count is wider than a vertex
// count because texture arrays hold sets times vertices, up to 63 x 65535 = 4128705 elements.
template <class T>
bool ArraysEqual(const T* a, const T* b, uint64_t count)
{
    for (uint64_t i = 0; i < count; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

// Returns the counter's value before the increment, so the first ID is 0. After 65535 it wraps to
// 0, so an ID is unique only among 65536 successive objects. Relaxed order is enough because no
// other data are published through the counter.
uint16_t NiGeometryData::DrawID()
{
    static std::atomic<uint16_t> s_usNextID{0};
    return s_usNextID.fetch_add(1, std::memory_order_relaxed);
}

NiGeometryData::NiGeometryData() : m_usID(DrawID())
{
}

NiGeometryData::NiGeometryData(uint16_t count, NiPoint3* vertices, NiPoint3* normals, NiColorRGBA* colors,
                               NiPoint2* textures, uint16_t textureSets, uint16_t nbtMethod)
    : m_usVertices(count),
      m_usID(DrawID()),
      m_pkVertex(vertices),
      m_pkNormal(normals),
      m_pkColor(colors),
      m_pkTexture(textures),
      m_usActiveVertices(count),
      m_usDataFlags(static_cast<uint16_t>((textureSets & TEXTURE_SET_MASK) | (nbtMethod & NBT_METHOD_MASK)))
{
    if (count > 0 && vertices) {
        m_kBound.ComputeFromData(count, vertices);
    }
}

NiGeometryData::~NiGeometryData()
{
    // Runs first, while the arrays and the renderer data pointer are still in place.
    NiRenderer::RemoveGeometryData(this);
    m_spAdditionalGeomData = nullptr;
    FreeArrays();
}

// Leaves the caller's pointer as it was, so the caller must overwrite it afterwards. A null array
// returns early without touching the group.
void NiGeometryData::FreeArray(void* array, uint8_t groupedBit)
{
    if (!array) {
        return;
    }
    if (m_ucGroupedArrays & groupedBit) {
        // The group pointer is kept while another array still uses it. With bits 0x03, freeing the
        // positions leaves 0x02 and the pointer; freeing the normals then leaves 0 and clears it.
        // The local copy is still needed for the release.
        m_ucGroupedArrays &= static_cast<uint8_t>(~groupedBit);
        NiGeometryDataGroup* group = m_pkGroup;
        if (m_ucGroupedArrays == 0) {
            m_pkGroup = nullptr;  // the release below may free the group
        }
        group->ReleaseUser();
    } else {
        NiMemFree(array);
    }
}

void NiGeometryData::FreeArrays()
{
    FreeArray(m_pkVertex, GROUPED_VERTEX);
    FreeArray(m_pkNormal, GROUPED_NORMAL);
    FreeArray(m_pkColor, GROUPED_COLOR);
    FreeArray(m_pkTexture, GROUPED_TEXTURE);
    m_pkVertex = nullptr;
    m_pkNormal = nullptr;
    m_pkColor = nullptr;
    m_pkTexture = nullptr;
}

void NiGeometryData::SetActiveVertexCount(uint16_t)
{
}

bool NiGeometryData::ContainsVertexData(unsigned int kind) const
{
    // The renderer's data are asked first because the CPU arrays of uploaded STATIC data may be
    // gone. A no from them is not final: the arrays are still checked below.
    if (m_pkRendererData && m_pkRendererData->ContainsVertexData(kind)) {
        return true;
    }
    switch (kind) {
    case VERTEX_POSITION:
        return m_pkVertex != nullptr;
    case VERTEX_NORMAL:
        return m_pkNormal != nullptr;
    case VERTEX_COLOR:
        return m_pkColor != nullptr;
    case VERTEX_TANGENT:
    case VERTEX_BINORMAL:
        // Tangents and binormals have no array of their own; they follow the normals in the same
        // array when a method is set.
        return m_pkNormal != nullptr && GetNormalBinormalTangentMethod() != 0;
    default:
        if (kind >= VERTEX_TEXCOORD0 && kind <= VERTEX_TEXCOORD7) {
            // Kind 7 means set 7 - 5 = 2, which exists only when there are at least 3 sets.
            return m_pkTexture != nullptr && GetTextureSets() > kind - VERTEX_TEXCOORD0;
        }
        return false;
    }
}

void NiGeometryData::SetVertexCount(uint16_t count)
{
    m_usVertices = count;
    m_usActiveVertices = count;
}

NiPoint2* NiGeometryData::GetTextureSet(unsigned int set) const
{
    if (!m_pkTexture || set >= GetTextureSets()) {
        return nullptr;
    }
    // Sets lie back to back, one vertex count apart: with 100 vertices, set 2 starts at element
    // 200.
    return m_pkTexture + static_cast<size_t>(set) * m_usVertices;
}

uint32_t NiGeometryData::GetNormalCount() const
{
    // 100 vertices with a method give 300 vectors. The largest result, 3 x 65535 = 196605, does
    // not fit 16 bits, hence the wider return type.
    return GetNormalBinormalTangentMethod() != 0 ? 3u * m_usVertices : m_usVertices;
}

void NiGeometryData::SetConsistency(uint16_t consistency)
{
    // Masking both sides keeps the two halves apart: flags 0x4003 set to VOLATILE become 0x8003,
    // with both change marks intact.
    m_usDirtyFlags = static_cast<uint16_t>((m_usDirtyFlags & DIRTY_MASK) | (consistency & CONSISTENCY_MASK));
}

void NiGeometryData::Replace(uint16_t count, NiPoint3* vertices, NiPoint3* normals, NiColorRGBA* colors,
                             NiPoint2* textures, uint16_t textureSets, uint16_t nbtMethod)
{
    // Passing the current pointer back keeps that array and its grouped bit. Without the
    // comparison the array would be freed and then stored again.
    if (m_pkVertex != vertices) {
        FreeArray(m_pkVertex, GROUPED_VERTEX);
    }
    if (m_pkNormal != normals) {
        FreeArray(m_pkNormal, GROUPED_NORMAL);
    }
    if (m_pkColor != colors) {
        FreeArray(m_pkColor, GROUPED_COLOR);
    }
    if (m_pkTexture != textures) {
        FreeArray(m_pkTexture, GROUPED_TEXTURE);
    }
    SetVertexCount(count);
    m_pkVertex = vertices;
    m_pkNormal = normals;
    m_pkColor = colors;
    m_pkTexture = textures;
    // The bound uses the active count that the virtual SetVertexCount has just set. With no
    // vertices or null positions the previous bound stays, so data whose CPU arrays are dropped
    // can still be culled.
    if (m_usActiveVertices != 0 && vertices) {
        m_kBound.ComputeFromData(m_usActiveVertices, vertices);
    }
    // Sets and method are replaced while the middle bits survive: old flags 0x1041 with 2 sets and
    // no method become 0x0042.
    m_usDataFlags = static_cast<uint16_t>((m_usDataFlags & KEPT_DATA_FLAGS) | (textureSets & TEXTURE_SET_MASK) |
                                          (nbtMethod & NBT_METHOD_MASK));
}

void NiGeometryData::CreateNormals(bool zero)
{
    // The size depends on the method in the data flags, so the method must be set before this
    // call. If allocation fails the normal pointer simply stays null.
    const size_t bytes = sizeof(NiPoint3) * GetNormalCount();
    if (!m_pkNormal) {
        m_pkNormal = static_cast<NiPoint3*>(NiMemAlloc(bytes));
        if (!m_pkNormal) {
            return;
        }
        zero = true;  // a new array never hands out stale memory
    }
    if (zero) {
        std::memset(static_cast<void*>(m_pkNormal), 0, bytes);
    }
}

bool NiGeometryData::AppendTextureSet(const NiPoint2* coordinates)
{
    // A set count left in the flags without an array counts as zero, so the first appended set
    // becomes set 0.
    const uint16_t sets = m_pkTexture ? GetTextureSets() : 0;
    if (sets >= MAX_TEXTURE_SETS || !coordinates) {
        return false;  // a 64th set would spill into the kept bits of the data flags
    }
    const size_t setBytes = sizeof(NiPoint2) * m_usVertices;
    // The new block is obtained before anything is changed, so a failure leaves the old sets and
    // their count as they were.
    auto* textures = static_cast<NiPoint2*>(NiMemAlloc(setBytes * (sets + 1u)));
    if (!textures) {
        return false;
    }
    if (sets > 0) {
        std::memcpy(static_cast<void*>(textures), m_pkTexture, setBytes * sets);
    }
    std::memcpy(static_cast<void*>(reinterpret_cast<unsigned char*>(textures) + setBytes * sets), coordinates,
                setBytes);
    // The old array is freed only after both copies, so the coordinates may point into it. For 100
    // vertices and 2 old sets, 1600 bytes are carried over and the new set fills the last 800 of
    // 2400.
    FreeArray(m_pkTexture, GROUPED_TEXTURE);
    m_pkTexture = textures;
    m_usDataFlags = static_cast<uint16_t>((m_usDataFlags & ~TEXTURE_SET_MASK) | (sets + 1u));
    return true;
}

// Counts and the method are compared before the arrays they measure, so no loop runs past the
// other object's arrays. The ID, change marks, consistency, renderer data and group play no part
// in equality.
bool NiGeometryData::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    const auto* data = static_cast<const NiGeometryData*>(other);
    if (m_usVertices != data->m_usVertices || m_usActiveVertices != data->m_usActiveVertices) {
        return false;
    }
    if ((m_pkVertex == nullptr) != (data->m_pkVertex == nullptr) || m_ucKeepFlags != data->m_ucKeepFlags ||
        m_ucCompressFlags != data->m_ucCompressFlags) {
        return false;
    }
    if (m_pkVertex && !ArraysEqual(m_pkVertex, data->m_pkVertex, m_usVertices)) {
        return false;
    }
    if ((m_pkNormal == nullptr) != (data->m_pkNormal == nullptr) ||
        GetNormalBinormalTangentMethod() != data->GetNormalBinormalTangentMethod()) {
        return false;
    }
    if (m_pkNormal && !ArraysEqual(m_pkNormal, data->m_pkNormal, GetNormalCount())) {
        return false;
    }
    if (m_kBound != data->m_kBound) {
        return false;
    }
    if ((m_pkColor == nullptr) != (data->m_pkColor == nullptr)) {
        return false;
    }
    if (m_pkColor && !ArraysEqual(m_pkColor, data->m_pkColor, m_usVertices)) {
        return false;
    }
    if ((m_pkTexture == nullptr) != (data->m_pkTexture == nullptr)) {
        return false;
    }
    // Set counts matter only when coordinates exist; two objects without them are equal here even
    // if their flags name different counts.
    if (m_pkTexture &&
        (GetTextureSets() != data->GetTextureSets() ||
         !ArraysEqual(m_pkTexture, data->m_pkTexture, static_cast<uint64_t>(GetTextureSets()) * m_usVertices))) {
        return false;
    }
    const NiAdditionalGeometryData* extra = m_spAdditionalGeomData;
    const NiAdditionalGeometryData* otherExtra = data->m_spAdditionalGeomData;
    if ((extra == nullptr) != (otherExtra == nullptr)) {
        return false;
    }
    // Both are null or both are present by now, so testing one is enough.
    return !extra || extra->IsEqualTo(otherExtra);
}

void NiGeometryData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUShort("m_usVertices", m_usVertices));
    strings.Add(DebugStringUShort("m_usActiveVertices", m_usActiveVertices));
    strings.Add(DebugStringPointer("m_pkVertex", m_pkVertex));
    strings.Add(DebugStringPointer("m_pkNormal", m_pkNormal));
    strings.Add(DebugStringInt("NormalBinormalTangent", GetNormalBinormalTangentMethod()));
    strings.Add(m_kBound.DebugString("m_kBound"));
    strings.Add(DebugStringPointer("m_pkColor", m_pkColor));
    strings.Add(DebugStringUShort("Num Texture Sets", GetTextureSets()));
    strings.Add(DebugStringPointer("m_pkTexture", m_pkTexture));
    strings.Add(DebugStringUShort("m_usDirtyFlags", m_usDirtyFlags));
    strings.Add(DebugStringUInt("m_ucKeepFlags", m_ucKeepFlags));
    strings.Add(DebugStringUInt("m_ucCompressFlags", m_ucCompressFlags));
    if (m_spAdditionalGeomData) {
        m_spAdditionalGeomData->CollectDebugStrings(strings);
    } else {
        strings.Add(DebugStringInt("m_spAdditionalGeomData", 0));
    }
}
