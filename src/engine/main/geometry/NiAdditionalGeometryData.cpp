// NiAdditionalGeometryData: descriptors, blocks, the renderer's queries, equality and debug lines.
// The NIF stream form is in NiAdditionalGeometryData_stream.cpp.
#include "engine/main/geometry/NiAdditionalGeometryData.h"

#include <cstring>
#include <iterator>

NI_IMPLEMENT_RTTI(NiAdditionalGeometryData, NiObject);

namespace {

// Indexed by type value. The last entry names AGD_NITYPE_COUNT itself, which is why the assertion
// below expects one more name than there are types.
constexpr const char* TYPE_NAMES[] = {
    "AGD_NITYPE_INVALID",
    "AGD_NITYPE_FLOAT1",  "AGD_NITYPE_FLOAT2",  "AGD_NITYPE_FLOAT3",  "AGD_NITYPE_FLOAT4",
    "AGD_NITYPE_LONG1",   "AGD_NITYPE_LONG2",   "AGD_NITYPE_LONG3",   "AGD_NITYPE_LONG4",
    "AGD_NITYPE_ULONG1",  "AGD_NITYPE_ULONG2",  "AGD_NITYPE_ULONG3",  "AGD_NITYPE_ULONG4",
    "AGD_NITYPE_SHORT1",  "AGD_NITYPE_SHORT2",  "AGD_NITYPE_SHORT3",  "AGD_NITYPE_SHORT4",
    "AGD_NITYPE_USHORT1", "AGD_NITYPE_USHORT2", "AGD_NITYPE_USHORT3", "AGD_NITYPE_USHORT4",
    "AGD_NITYPE_BYTE1",   "AGD_NITYPE_BYTE2",   "AGD_NITYPE_BYTE3",   "AGD_NITYPE_BYTE4",
    "AGD_NITYPE_UBYTE1",  "AGD_NITYPE_UBYTE2",  "AGD_NITYPE_UBYTE3",  "AGD_NITYPE_UBYTE4",
    "AGD_NITYPE_BLEND1",  "AGD_NITYPE_BLEND2",  "AGD_NITYPE_BLEND3",  "AGD_NITYPE_BLEND4",
    "AGD_NITYPE_COUNT",
};
static_assert(std::size(TYPE_NAMES) == NiAdditionalGeometryData::AGD_NITYPE_COUNT + 1);

// Component byte size of each group of four types, from FLOAT to BLEND.
constexpr uint32_t GROUP_COMPONENT_BYTES[] = {4, 4, 4, 2, 2, 1, 1, 1};
// Eight groups of four types, plus the invalid type 0, make AGD_NITYPE_COUNT 33. GetUnitSizes
// depends on this regular layout to work out a type by arithmetic.
static_assert(std::size(GROUP_COMPONENT_BYTES) * 4 == NiAdditionalGeometryData::AGD_NITYPE_COUNT - 1);

const char* ConsistencyName(uint8_t flags)
{
    // The mask removes the other flag bits first, so a stream that also has AGD_KEEP set still
    // matches its case.
    switch (flags & NiAdditionalGeometryData::DataStream::AGD_CONSISTENCY_MASK) {
    case NiAdditionalGeometryData::DataStream::AGD_MUTABLE:
        return "MUTABLE";
    case NiAdditionalGeometryData::DataStream::AGD_VOLATILE:
        return "VOLATILE";
    default:
        return "STATIC";  // 0, and 6, which no writer sets
    }
}

} // namespace

bool NiAdditionalGeometryData::DataStream::operator==(const DataStream& other) const
{
    // Compares field by field rather than as raw memory, so padding after the one-byte flags can't
    // make equal descriptors differ.
    return m_uiType == other.m_uiType && m_uiUnitSize == other.m_uiUnitSize && m_uiTotalSize == other.m_uiTotalSize &&
           m_uiStride == other.m_uiStride && m_uiBlockIndex == other.m_uiBlockIndex &&
           m_uiBlockOffset == other.m_uiBlockOffset && m_ucFlags == other.m_ucFlags;
}

NiAdditionalGeometryData::DataBlock::~DataBlock()
{
    // The block owns its bytes. They come from NiMemAlloc in SetDataBlock and so go back through
    // NiMemFree; in a block of size 0 the pointer is null.
    NiMemFree(m_pucDataBlock);
}

NiAdditionalGeometryData::NiAdditionalGeometryData() = default;

NiAdditionalGeometryData::~NiAdditionalGeometryData()
{
    for (unsigned int i = 0; i < m_aDataBlocks.GetSize(); ++i) {
        // Slots may be empty; RemoveDataBlock returns false for those and the loop goes on.
        RemoveDataBlock(i, true);
    }
    FreeDataStreams();
}

void NiAdditionalGeometryData::FreeDataStreams()
{
    NiDeleteArray(m_aDataStreams);
    // Pointer and count are reset together, since the methods that walk the descriptors rely on
    // the count alone to tell whether the array exists.
    m_aDataStreams = nullptr;
    m_uiDataStreamCount = 0;
}

void NiAdditionalGeometryData::SetDataStreamCount(uint32_t count)
{
    // The old descriptors are dropped, not carried over, even if the count is unchanged. Call this
    // before SetDataStream; a count of 0 leaves no array at all.
    FreeDataStreams();
    if (count > 0) {
        m_aDataStreams = NiNewArray<DataStream>(count);
        m_uiDataStreamCount = count;
    }
}

bool NiAdditionalGeometryData::SetDataStream(uint32_t index, uint32_t type, uint32_t unitSize, uint32_t totalSize,
                                             uint32_t stride, uint32_t blockIndex, uint32_t blockOffset, uint8_t flags)
{
    // Only the stream index is checked. Type, block index, offset and sizes are stored as given,
    // so streams can be described before their blocks exist; GetDataStream does the checking when
    // the data is wanted.
    if (index >= m_uiDataStreamCount) {
        return false;
    }
    DataStream& stream = m_aDataStreams[index];
    stream.m_uiType = type;
    stream.m_uiUnitSize = unitSize;
    stream.m_uiTotalSize = totalSize;
    stream.m_uiStride = stride;
    stream.m_uiBlockIndex = blockIndex;
    stream.m_uiBlockOffset = blockOffset;
    stream.m_ucFlags = flags;
    return true;
}

const NiAdditionalGeometryData::DataStream* NiAdditionalGeometryData::GetDataStreamDescriptor(uint32_t index) const
{
    return index < m_uiDataStreamCount ? &m_aDataStreams[index] : nullptr;
}

const NiAdditionalGeometryData::DataBlock* NiAdditionalGeometryData::GetDataBlock(unsigned int index) const
{
    // Null can mean an index past the end or an empty slot.
    return index < m_aDataBlocks.GetSize() ? m_aDataBlocks.GetAt(index) : nullptr;
}

bool NiAdditionalGeometryData::SetDataBlock(unsigned int index, uint32_t size, const void* bytes)
{
    // The largest index accepted is 0xFFFE, so the array size requested below, index + 1, is at
    // most 0xFFFF.
    if (index >= 0xFFFFu) {
        return false;
    }
    // The new block is completed before the array is touched. A failed allocation therefore leaves
    // the old block in place, and `bytes` may even point into the block being replaced, as it is
    // copied before that one is deleted.
    auto* block = new DataBlock();
    if (size > 0) {
        block->m_pucDataBlock = static_cast<unsigned char*>(NiMemAlloc(size));
        if (!block->m_pucDataBlock) {
            delete block;
            return false;
        }
        if (bytes) {
            std::memcpy(block->m_pucDataBlock, bytes, size);
        } else {
            // Without source bytes the block starts zeroed, so its contents are defined until the
            // caller fills it.
            std::memset(block->m_pucDataBlock, 0, size);
        }
    }
    block->m_uiDataBlockSize = size;
    if (index >= m_aDataBlocks.GetAllocatedSize()) {
        m_aDataBlocks.SetSize(index + 1);
        // The allocated size is read again to find out whether the growth succeeded. If not, the
        // new block has no owner yet and must be deleted here.
        if (index >= m_aDataBlocks.GetAllocatedSize()) {
            delete block;
            return false;
        }
    }
    if (index < m_aDataBlocks.GetSize()) {
        // False keeps the descriptors as they are: streams that name this index simply read from
        // the new block afterwards.
        RemoveDataBlock(index, false);
    }
    m_aDataBlocks.SetAt(index, block);
    return true;
}

bool NiAdditionalGeometryData::GetDataStream(uint32_t streamIndex, unsigned char*& data, uint32_t& type,
                                             uint16_t& vertexCount, uint32_t& totalSize, uint32_t& unitSize,
                                             uint32_t& stride) const
{
    // The outputs are written only after every check has passed, so on false the caller's
    // variables are unchanged.
    if (streamIndex >= m_uiDataStreamCount || !m_aDataStreams) {
        return false;
    }
    const DataStream& stream = m_aDataStreams[streamIndex];
    if (stream.m_uiType == AGD_NITYPE_INVALID || stream.m_uiBlockIndex >= m_aDataBlocks.GetSize()) {
        return false;
    }
    const DataBlock* block = m_aDataBlocks.GetAt(stream.m_uiBlockIndex);
    // An offset equal to the block size gets past this test, which matters only for a stream with
    // no vertices; the next test deals with the rest.
    if (!block || stream.m_uiBlockOffset > block->m_uiDataBlockSize) {
        return false;
    }
    // Descriptors come from files: the elements the renderer reads (vertex count of them, one unit
    // each, a stride apart) must lie inside the block.
    if (m_usVertexCount > 0 && static_cast<uint64_t>(stream.m_uiBlockOffset) +
                                       static_cast<uint64_t>(m_usVertexCount - 1) * stream.m_uiStride +
                                       stream.m_uiUnitSize >
                                   block->m_uiDataBlockSize) {
        // Example: 10 vertices at offset 4 with stride 16 and unit size 12 need 4 + 9 * 16 + 12 =
        // 160 bytes, so a block of 159 is refused. The last element needs just its unit, not a
        // whole stride. The sum is done in 64 bits because 32-bit values from a file could wrap
        // round and appear to fit.
        return false;
    }
    // This points into the block itself, not at a copy. It is valid until the block is replaced or
    // removed, and the caller must not free it.
    data = block->m_pucDataBlock + stream.m_uiBlockOffset;
    type = stream.m_uiType;
    vertexCount = m_usVertexCount;
    totalSize = stream.m_uiTotalSize;
    unitSize = stream.m_uiUnitSize;
    stride = stream.m_uiStride;
    return true;
}

bool NiAdditionalGeometryData::RemoveDataBlock(unsigned int index, bool clearStreams)
{
    if (index >= m_aDataBlocks.GetSize() || !m_aDataBlocks.GetAt(index)) {
        return false;
    }
    delete m_aDataBlocks.GetAt(index);
    // The slot is emptied rather than taken out, because descriptors refer to blocks by index and
    // the later blocks must keep theirs.
    m_aDataBlocks.SetAt(index, nullptr);
    if (clearStreams) {
        for (uint32_t i = 0; i < m_uiDataStreamCount; ++i) {
            DataStream& stream = m_aDataStreams[i];
            if (stream.m_uiBlockIndex == index) {
                // The invalid type is what makes GetDataStream refuse the stream from now on. The
                // block index reset below can't do that, as 0 may be the index of a live block.
                // The flags are left as they were.
                stream.m_uiType = AGD_NITYPE_INVALID;
                stream.m_uiUnitSize = 0;
                stream.m_uiTotalSize = 0;
                stream.m_uiStride = 0;
                stream.m_uiBlockIndex = 0;
                stream.m_uiBlockOffset = 0;
            }
        }
    }
    return true;
}

void NiAdditionalGeometryData::GetUnitSizes(const DataStream& descriptor, std::vector<uint32_t>& sizes)
{
    const uint32_t type = descriptor.m_uiType;
    // Nothing is appended for an invalid or unknown type. Earlier contents of `sizes` stay in any
    // case, so the units of several streams can be collected in one vector.
    if (type == AGD_NITYPE_INVALID || type >= AGD_NITYPE_COUNT) {
        return;
    }
    // Types run in groups of four by component count, starting at 1. Type 14, SHORT2, gives 13 % 4
    // + 1 = 2 components, and group 13 / 4 = 3 gives 2 bytes each, so {2, 2} is appended.
    const uint32_t components = (type - 1) % 4 + 1;
    const uint32_t bytes = GROUP_COMPONENT_BYTES[(type - 1) / 4];
    sizes.insert(sizes.end(), components, bytes);
}

const char* NiAdditionalGeometryData::GetTypeName(uint32_t type)
{
    // The comparison includes AGD_NITYPE_COUNT, as the table has a name for it. Larger values,
    // which a stored descriptor may hold, get the fallback text.
    return type <= AGD_NITYPE_COUNT ? TYPE_NAMES[type] : "UNKNOWN!!!";
}

bool NiAdditionalGeometryData::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    // The cast depends on the base comparison above having refused null and objects of another
    // type.
    const auto* data = static_cast<const NiAdditionalGeometryData*>(other);
    // The stream counts must match before the loop, which uses one index for both arrays.
    if (m_usVertexCount != data->m_usVertexCount || m_uiDataStreamCount != data->m_uiDataStreamCount) {
        return false;
    }
    for (uint32_t i = 0; i < m_uiDataStreamCount; ++i) {
        if (m_aDataStreams[i] != data->m_aDataStreams[i]) {
            return false;
        }
    }
    if (m_aDataBlocks.GetSize() != data->m_aDataBlocks.GetSize()) {
        return false;
    }
    for (unsigned int i = 0; i < m_aDataBlocks.GetSize(); ++i) {
        const DataBlock* mine = m_aDataBlocks.GetAt(i);
        const DataBlock* theirs = data->m_aDataBlocks.GetAt(i);
        if (!mine || !theirs) {
            // Two empty slots are equal; an empty slot and a block are not, even if the block has
            // size 0.
            if (mine != theirs) {
                return false;
            }
            continue;
        }
        // The sizes are compared first, so memcmp reads no further than either block. It is
        // skipped at size 0, where both pointers are null.
        if (mine->m_uiDataBlockSize != theirs->m_uiDataBlockSize ||
            (mine->m_uiDataBlockSize > 0 &&
             std::memcmp(mine->m_pucDataBlock, theirs->m_pucDataBlock, mine->m_uiDataBlockSize) != 0)) {
            return false;
        }
    }
    return true;
}

void NiAdditionalGeometryData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUShort("m_usVertexCount", m_usVertexCount));
    strings.Add(DebugStringUInt("m_uiDataStreamCount", m_uiDataStreamCount));
    for (uint32_t i = 0; i < m_uiDataStreamCount; ++i) {
        const DataStream& stream = m_aDataStreams[i];
        strings.Add(DebugStringUInt("    DataStream Index", i));
        strings.Add(DebugStringText("        m_uiType", GetTypeName(stream.m_uiType)));
        strings.Add(DebugStringUInt("        m_uiUnitSize", stream.m_uiUnitSize));
        strings.Add(DebugStringUInt("        m_uiTotalSize", stream.m_uiTotalSize));
        strings.Add(DebugStringUInt("        m_uiStride", stream.m_uiStride));
        strings.Add(DebugStringUInt("        m_uiBlockIndex", stream.m_uiBlockIndex));
        strings.Add(DebugStringUInt("        m_uiBlockOffset", stream.m_uiBlockOffset));
        strings.Add(DebugStringBool("        Keep", stream.m_ucFlags & DataStream::AGD_KEEP));
        strings.Add(DebugStringText("        Consistency", ConsistencyName(stream.m_ucFlags)));
    }
    strings.Add(DebugStringUInt("m_aDataBlocks.GetSize()", m_aDataBlocks.GetSize()));
    for (unsigned int i = 0; i < m_aDataBlocks.GetSize(); ++i) {
        strings.Add(DebugStringUInt("    DataBlock Index", i));
        if (const DataBlock* block = m_aDataBlocks.GetAt(i)) {
            strings.Add(DebugStringUInt("        m_uiDataBlockSize", block->m_uiDataBlockSize));
            strings.Add(DebugStringPointer("        m_pucDataBlock", block->m_pucDataBlock));
        } else {
            // An empty slot prints the same two labels as a block, so every index takes up the
            // same number of lines.
            strings.Add(DebugStringInt("        m_uiDataBlockSize", 0));
            strings.Add(DebugStringText("        m_pucDataBlock", nullptr));
        }
    }
}
