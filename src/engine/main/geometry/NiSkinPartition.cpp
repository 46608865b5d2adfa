// NiSkinPartition: the partition records, their NIF layout, equality and index checks.
// MakePartitions is in NiSkinPartition_make.cpp.
#include "engine/main/geometry/NiSkinPartition.h"

#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"

#include "engine/main/render/NiRenderer.h"
#include "engine/main/object/NifStream.h"

#include <algorithm>
#include <cstring>

// Holds the partition array from loading or building through to release, and reads, writes,
// compares and range-checks its records. Each record's counts are the only measure of its arrays'
// lengths, so counts and arrays are set and cleared together. Loading validates indices that stay
// within a record; bones and mesh vertices need a skin and a mesh, so IsInRange and CheckIndices
// test those later. Whenever the array is released, the renderer drops its data first, while the
// records still exist.
NI_IMPLEMENT_RTTI(NiSkinPartition, NiObject);

namespace {

// Reads `count` elements into a new NiMemAlloc'd array; null (read error set) when the block cannot
// hold them. Elements take as many bytes in the file as in memory.
template <class T> T* LoadArray(NifStream& stream, uint32_t count)
{
    // A zero count is not an error: an array flagged as present but with no elements simply loads
    // as null.
    if (count == 0 || stream.HasReadError()) {
        return nullptr;
    }
    // The size is computed in 64 bits and compared before allocating, so a corrupt count cannot
    // ask for a huge block. 65535 vertices with 65535 floats each come to about 17 billion bytes,
    // which would wrap in 32 bits.
    if (uint64_t{sizeof(T)} * count > stream.GetReadBytesLeft()) {
        stream.SetReadError("a skin partition's arrays reach past their block.");
        return nullptr;
    }
    T* array = static_cast<T*>(NiMemAlloc(sizeof(T) * count));
    if (!array) {
        stream.SetReadError("out of memory for a skin partition.");
        return nullptr;
    }
    if constexpr (sizeof(T) == 1) {
        stream.ReadBytes(array, count);
    } else {
        stream.ReadArray(array, count);
    }
    return array;
}

// Both absent, or both present with equal first `count` elements.
template <class T> bool ArraysEqual(const T* a, const T* b, uint32_t count)
{
    if (!a || !b) {
        return a == b;
    }
    // Bytewise comparison is exact for the integer arrays passed here; floats go through
    // FloatArraysEqual.
    return std::memcmp(a, b, sizeof(T) * count) == 0;
}

bool FloatArraysEqual(const float* a, const float* b, uint32_t count)
{
    if (!a || !b) {
        return a == b;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // Compared by value, not by bytes: 0.0 equals -0.0, and a NaN makes the arrays differ,
        // even from an identical copy.
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

// --- Partition -----------------------------------------------------------------------------------

NiSkinPartition::Partition::~Partition()
{
    FreeArrays();
}

bool NiSkinPartition::Partition::IsInRange(const NiSkinInstance* skin, const NiGeometryData* data) const
{
    const NiSkinData* skinData = skin ? skin->GetSkinData() : nullptr;
    if (!skinData || !data || !m_pusVertexMap) {
        return false;
    }
    // A palette bone needs both a record in the skin data and a slot in the instance, so the
    // smaller count is the limit. With 20 bones and 18 slots, index 18 is refused. Whether a slot
    // actually holds an object is not tested.
    const uint32_t bones = std::min(skinData->GetBoneCount(), skin->GetBoneSlotCount());
    for (uint16_t i = 0; m_pusBones && i < m_usBones; ++i) {
        if (m_pusBones[i] >= bones) {
            return false;
        }
    }
    for (uint16_t i = 0; i < m_usVertices; ++i) {
        if (m_pusVertexMap[i] >= data->GetVertexCount()) {
            return false;
        }
    }
    return true;
}

uint32_t NiSkinPartition::Partition::GetIndexCount() const
{
    if (m_usStrips == 0) {
        return 3u * m_usTriangles;
    }
    uint32_t count = 0;
    // Strips are stored end to end, so strips of 5 and 4 indices give 9. Missing strip lengths
    // give 0.
    for (uint16_t i = 0; m_pusStripLengths && i < m_usStrips; ++i) {
        count += m_pusStripLengths[i];
    }
    return count;
}

void NiSkinPartition::Partition::FreeArrays()
{
    NiMemFree(m_pusBones);
    NiMemFree(m_pfWeights);
    NiMemFree(m_pusVertexMap);
    NiMemFree(m_pucBonePalette);
    NiMemFree(m_pusTriList);
    NiMemFree(m_pusStripLengths);
    m_pusBones = nullptr;
    m_pfWeights = nullptr;
    m_pusVertexMap = nullptr;
    m_pucBonePalette = nullptr;
    m_pusTriList = nullptr;
    m_pusStripLengths = nullptr;
    // The counts go to zero with the arrays, so no loop bounded by a count can reach a freed
    // array.
    m_usVertices = m_usTriangles = m_usBones = m_usStrips = m_usBonesPerVertex = 0;
}

bool NiSkinPartition::Partition::LoadBinary(NifStream& stream)
{
    // Frees what an earlier load left, so a record can be loaded again. After a failure the arrays
    // read so far stay with the record and are freed by the next FreeArrays or the destructor.
    FreeArrays();
    stream.Read(m_usVertices);
    stream.Read(m_usTriangles);
    stream.Read(m_usBones);
    stream.Read(m_usStrips);
    stream.Read(m_usBonesPerVertex);
    // Widened before multiplying: two 16-bit counts would otherwise be multiplied as int, and
    // 65535 x 65535 overflows that, while it still fits in 32 unsigned bits.
    const uint32_t perVertex = uint32_t{m_usVertices} * m_usBonesPerVertex;

    m_pusBones = LoadArray<uint16_t>(stream, m_usBones);
    bool present = false;
    stream.Read(present);
    if (present) {
        m_pusVertexMap = LoadArray<uint16_t>(stream, m_usVertices);
    }
    // Reset before each read so that the previous array's flag cannot carry over.
    present = false;
    stream.Read(present);
    if (present) {
        m_pfWeights = LoadArray<float>(stream, perVertex);
    }
    // Strip lengths have no presence flag in the file; a nonzero strip count announces them.
    if (m_usStrips != 0) {
        m_pusStripLengths = LoadArray<uint16_t>(stream, m_usStrips);
    }
    present = false;
    stream.Read(present);
    // Must come after the strip lengths are loaded, because with strips the count is their sum.
    const uint32_t indexCount = GetIndexCount();
    if (present) {
        m_pusTriList = LoadArray<uint16_t>(stream, indexCount);
    }
    present = false;
    stream.Read(present);
    if (present) {
        m_pucBonePalette = LoadArray<uint8_t>(stream, perVertex);
    }
    // Content is checked only once every read has succeeded; the loops below skip arrays that are
    // absent.
    if (stream.HasReadError()) {
        return false;
    }

    // The renderer indexes its bone matrices and vertex buffers with these.
    for (uint32_t i = 0; m_pucBonePalette && i < perVertex; ++i) {
        // With a palette of 4 bones the valid entries are 0 to 3, so 4 is refused.
        if (m_pucBonePalette[i] >= m_usBones) {
            stream.SetReadError("a skin partition's palette index lies past its bone palette.");
            return false;
        }
    }
    for (uint32_t i = 0; m_pusTriList && i < indexCount; ++i) {
        if (m_pusTriList[i] >= m_usVertices) {
            stream.SetReadError("a skin partition's triangle lies past its vertices.");
            return false;
        }
    }
    return true;
}

// The order of fields must match LoadBinary exactly. The five counts lead because the reader
// derives the later array lengths from them.
void NiSkinPartition::Partition::SaveBinary(NifStream& stream) const
{
    stream.Write(m_usVertices);
    stream.Write(m_usTriangles);
    stream.Write(m_usBones);
    stream.Write(m_usStrips);
    stream.Write(m_usBonesPerVertex);
    const uint32_t perVertex = uint32_t{m_usVertices} * m_usBonesPerVertex;
    stream.WriteArray(m_pusBones, m_pusBones ? m_usBones : 0u);
    stream.Write(m_pusVertexMap != nullptr);
    if (m_pusVertexMap) {
        stream.WriteArray(m_pusVertexMap, m_usVertices);
    }
    stream.Write(m_pfWeights != nullptr);
    if (m_pfWeights) {
        stream.WriteArray(m_pfWeights, perVertex);
    }
    if (m_usStrips != 0) {
        stream.WriteArray(m_pusStripLengths, m_pusStripLengths ? m_usStrips : 0u);
    }
    stream.Write(m_pusTriList != nullptr);
    if (m_pusTriList) {
        stream.WriteArray(m_pusTriList, GetIndexCount());
    }
    stream.Write(m_pucBonePalette != nullptr);
    if (m_pucBonePalette) {
        stream.WriteBytes(m_pucBonePalette, perVertex);
    }
}

// Compares counts first, so the array comparisons can use this record's lengths for both sides.
// Renderer data is not compared.
bool NiSkinPartition::Partition::IsEqual(const Partition& other) const
{
    if (m_usVertices != other.m_usVertices || m_usTriangles != other.m_usTriangles || m_usBones != other.m_usBones ||
        m_usStrips != other.m_usStrips || m_usBonesPerVertex != other.m_usBonesPerVertex) {
        return false;
    }
    const uint32_t perVertex = uint32_t{m_usVertices} * m_usBonesPerVertex;
    if (!ArraysEqual(m_pusBones, other.m_pusBones, m_usBones) ||
        !ArraysEqual(m_pusVertexMap, other.m_pusVertexMap, m_usVertices) ||
        !FloatArraysEqual(m_pfWeights, other.m_pfWeights, perVertex)) {
        return false;
    }
    if (m_usStrips != 0) {
        // The strip lengths are compared before the indices: only when they match does this
        // record's index count also hold for the other's list.
        if (!ArraysEqual(m_pusStripLengths, other.m_pusStripLengths, m_usStrips) ||
            !ArraysEqual(m_pusTriList, other.m_pusTriList, GetIndexCount())) {
            return false;
        }
    } else if (!ArraysEqual(m_pusTriList, other.m_pusTriList, 3u * m_usTriangles)) {
        return false;
    }
    return ArraysEqual(m_pucBonePalette, other.m_pucBonePalette, perVertex);
}

// --- NiSkinPartition -----------------------------------------------------------------------------

NiSkinPartition::NiSkinPartition() = default;

NiSkinPartition::~NiSkinPartition()
{
    NiRenderer::RemoveSkinPartitionRendererData(this);
    NiDeleteArray(m_pkPartitions);
}

void NiSkinPartition::FreePartitions()
{
    if (!m_pkPartitions) {
        return;
    }
    // The renderer's data hangs off the individual partitions, so it has to go before the array
    // that holds them.
    NiRenderer::RemoveSkinPartitionRendererData(this);
    NiDeleteArray(m_pkPartitions);
    m_pkPartitions = nullptr;
    m_uiPartitions = 0;
}

// Takes ownership of the array, which must not be the one already held, as that is freed first. A
// null array forces the count to 0, so the loops over partitions never touch a null pointer.
void NiSkinPartition::TakePartitions(Partition* partitions, uint32_t count)
{
    FreePartitions();
    m_pkPartitions = partitions;
    m_uiPartitions = partitions ? count : 0;
}

// Unlike IsInRange, a partition without a vertex map passes here, since absent arrays are skipped.
bool NiSkinPartition::CheckIndices(uint32_t boneCount, uint32_t vertexCount) const
{
    for (uint32_t p = 0; p < m_uiPartitions; ++p) {
        const Partition& partition = m_pkPartitions[p];
        for (uint16_t i = 0; partition.m_pusBones && i < partition.m_usBones; ++i) {
            if (partition.m_pusBones[i] >= boneCount) {
                return false;
            }
        }
        for (uint16_t i = 0; partition.m_pusVertexMap && i < partition.m_usVertices; ++i) {
            if (partition.m_pusVertexMap[i] >= vertexCount) {
                return false;
            }
        }
    }
    return true;
}

void NiSkinPartition::LoadFromStream(NifStream& stream)
{
    FreePartitions();
    NiObject::LoadFromStream(stream);
    uint32_t count = 0;
    // A partition takes at least its five counts and four flag bytes.
    if (!stream.ReadCount(count, 14) || count == 0) {
        return;
    }
    Partition* partitions = NiNewArray<Partition>(count);
    // Ownership passes before anything is read, so an early return leaks nothing. Partitions after
    // a malformed one keep zero counts and null arrays.
    TakePartitions(partitions, count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!partitions[i].LoadBinary(stream)) {
            return;
        }
    }
}

void NiSkinPartition::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.Write(m_uiPartitions);
    for (uint32_t i = 0; i < m_uiPartitions; ++i) {
        m_pkPartitions[i].SaveBinary(stream);
    }
}

bool NiSkinPartition::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    // The cast is sound only if the base comparison has turned down null and objects of other
    // types.
    const auto* partition = static_cast<const NiSkinPartition*>(other);
    if (m_uiPartitions != partition->m_uiPartitions) {
        return false;
    }
    // Partitions are matched by position, so the same ones in another order count as different.
    for (uint32_t i = 0; i < m_uiPartitions; ++i) {
        if (!m_pkPartitions[i].IsEqual(partition->m_pkPartitions[i])) {
            return false;
        }
    }
    return true;
}
