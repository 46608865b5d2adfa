// NiAdditionalGeometryData in NIF files: the descriptors, then each block as runs of streams.
//
// A run is a group of streams written together: streams sorted by offset, each joining the run of
// the first stream whose extent (offset + total size) it starts within or right after. A run stores
// the component byte sizes of one vertex's data, then vertex count x their sum bytes.
#include "engine/main/geometry/NiAdditionalGeometryData.h"

#include "engine/main/object/NifStream.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t DESCRIPTOR_BYTES = 25;   // six u32 and the flags byte
constexpr uint32_t MIN_RUN_BYTES = 8;       // its offset and its unit count
constexpr uint32_t MAX_BLOCK_SLOTS = 0xFFFF;  // the block array counts in 16 bits

struct Run {
    uint32_t offset = 0;
    std::vector<uint32_t> units;
};

uint64_t SumOf(const std::vector<uint32_t>& units)
{
    uint64_t sum = 0;
    for (uint32_t unit : units) {
        sum += unit;
    }
    return sum;
}

// Reads one value of `size` bytes into `out`, letting the stream swap 2- and 4-byte values.
void ReadUnit(NifStream& stream, unsigned char* out, uint32_t size)
{
    switch (size) {
    case 2: {
        uint16_t value = 0;
        stream.Read(value);
        std::memcpy(out, &value, 2);
        break;
    }
    case 4: {
        uint32_t value = 0;
        stream.Read(value);
        std::memcpy(out, &value, 4);
        break;
    }
    default:
        stream.ReadBytes(out, size);
        break;
    }
}

} // namespace

void NiAdditionalGeometryData::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    for (unsigned int i = 0; i < m_aDataBlocks.GetSize(); ++i) {
        RemoveDataBlock(i, false);
    }
    m_aDataBlocks.RemoveAll();
    stream.Read(m_usVertexCount);

    uint32_t streamCount = 0;
    if (!stream.ReadCount(streamCount, DESCRIPTOR_BYTES)) {
        return;
    }
    SetDataStreamCount(streamCount);
    for (uint32_t i = 0; i < streamCount; ++i) {
        DataStream& descriptor = m_aDataStreams[i];
        stream.Read(descriptor.m_uiType);
        stream.Read(descriptor.m_uiUnitSize);
        stream.Read(descriptor.m_uiTotalSize);
        stream.Read(descriptor.m_uiStride);
        stream.Read(descriptor.m_uiBlockIndex);
        stream.Read(descriptor.m_uiBlockOffset);
        stream.Read(descriptor.m_ucFlags);
    }

    uint32_t blockCount = 0;
    if (!stream.ReadCount(blockCount, 1)) {
        return;
    }
    if (blockCount > MAX_BLOCK_SLOTS) {
        stream.SetReadError("additional geometry data with more than 65535 data blocks.");
        return;
    }
    m_aDataBlocks.SetSize(blockCount);
    for (uint32_t i = 0; i < blockCount && !stream.HasReadError(); ++i) {
        if (!LoadDataBlock(stream, i)) {
            return;
        }
    }
}

bool NiAdditionalGeometryData::LoadDataBlock(NifStream& stream, unsigned int index)
{
    bool present = false;
    stream.Read(present);
    if (!present) {
        m_aDataBlocks.SetAt(index, nullptr);
        return !stream.HasReadError();
    }
    // Runs may fill a block only in part, so its size is no count of bytes that follow: it is memory
    // the file declares.
    uint32_t size = 0;
    stream.Read(size);
    if (stream.HasReadError() || !stream.ReserveDeclaredBytes(size)) {
        return false;
    }
    auto* block = new DataBlock();
    block->m_uiDataBlockSize = size;
    if (size > 0) {
        block->m_pucDataBlock = static_cast<unsigned char*>(NiMemAlloc(size));
        if (!block->m_pucDataBlock) {
            delete block;
            stream.SetReadError("out of memory for a data block.");
            return false;
        }
        std::memset(block->m_pucDataBlock, 0, size);
    }
    m_aDataBlocks.SetAt(index, block);

    uint32_t runCount = 0;
    if (!stream.ReadCount(runCount, MIN_RUN_BYTES)) {
        return false;
    }
    std::vector<uint32_t> offsets(runCount);
    for (uint32_t& offset : offsets) {
        stream.Read(offset);
    }
    for (uint32_t offset : offsets) {
        if (stream.HasReadError()) {
            return false;
        }
        if (offset > size) {
            stream.SetReadError("a data run starts beyond its block.");
            return false;
        }
        if (!LoadRun(stream, *block, offset)) {
            return false;
        }
    }
    return !stream.HasReadError();
}

bool NiAdditionalGeometryData::LoadRun(NifStream& stream, DataBlock& block, uint32_t offset)
{
    uint32_t unitCount = 0;
    if (!stream.ReadCount(unitCount, 4)) {
        return false;
    }
    std::vector<uint32_t> units(unitCount);
    for (uint32_t& unit : units) {
        stream.Read(unit);
    }
    if (stream.HasReadError()) {
        return false;
    }
    const uint64_t bytes = SumOf(units) * m_usVertexCount;
    if (bytes == 0) {
        return true;
    }
    if (bytes > stream.GetReadBytesLeft()) {
        stream.SetReadError("a data run is longer than its block in the file.");
        return false;
    }
    // Units of 0 bytes hold nothing; leaving them out keeps the loop within the run's bytes.
    units.erase(std::remove(units.begin(), units.end(), 0u), units.end());
    const uint64_t room = block.m_uiDataBlockSize - offset;
    if (bytes <= room) {
        ReadRunValues(stream, block.m_pucDataBlock + offset, units);
        return !stream.HasReadError();
    }
    // A writer whose descriptors claimed more than their block wrote a longer run: keep what the
    // block holds.
    std::vector<unsigned char> run(static_cast<size_t>(bytes));
    ReadRunValues(stream, run.data(), units);
    if (room > 0) {
        std::memcpy(block.m_pucDataBlock + offset, run.data(), static_cast<size_t>(room));
    }
    return !stream.HasReadError();
}

void NiAdditionalGeometryData::ReadRunValues(NifStream& stream, unsigned char* out,
                                             const std::vector<uint32_t>& units) const
{
    const uint64_t vertexBytes = SumOf(units);
    if (std::all_of(units.begin(), units.end(), [](uint32_t unit) { return unit != 2 && unit != 4; })) {
        stream.ReadBytes(out, static_cast<uint32_t>(vertexBytes * m_usVertexCount));  // nothing to swap
        return;
    }
    for (uint32_t v = 0; v < m_usVertexCount && !stream.HasReadError(); ++v) {
        for (uint32_t unit : units) {
            ReadUnit(stream, out, unit);
            out += unit;
        }
    }
}

void NiAdditionalGeometryData::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.Write(m_usVertexCount);
    stream.Write(m_uiDataStreamCount);
    for (uint32_t i = 0; i < m_uiDataStreamCount; ++i) {
        const DataStream& descriptor = m_aDataStreams[i];
        stream.Write(descriptor.m_uiType);
        stream.Write(descriptor.m_uiUnitSize);
        stream.Write(descriptor.m_uiTotalSize);
        stream.Write(descriptor.m_uiStride);
        stream.Write(descriptor.m_uiBlockIndex);
        stream.Write(descriptor.m_uiBlockOffset);
        stream.Write(descriptor.m_ucFlags);
    }
    stream.Write(static_cast<uint32_t>(m_aDataBlocks.GetSize()));
    for (unsigned int i = 0; i < m_aDataBlocks.GetSize(); ++i) {
        SaveDataBlock(stream, i);
    }
}

void NiAdditionalGeometryData::SaveDataBlock(NifStream& stream, unsigned int index) const
{
    const DataBlock* block = m_aDataBlocks.GetAt(index);
    stream.Write(static_cast<uint8_t>(block ? 1 : 0));
    if (!block) {
        return;
    }

    std::vector<const DataStream*> members;
    for (uint32_t i = 0; i < m_uiDataStreamCount; ++i) {
        if (m_aDataStreams[i].m_uiBlockIndex == index) {
            members.push_back(&m_aDataStreams[i]);
        }
    }
    std::stable_sort(members.begin(), members.end(), [](const DataStream* a, const DataStream* b) {
        return a->m_uiBlockOffset < b->m_uiBlockOffset;
    });
    std::vector<Run> runs;
    uint64_t runEnd = 0;  // the first stream's offset + total size, for the current run
    for (const DataStream* member : members) {
        if (runs.empty() || member->m_uiBlockOffset > runEnd) {
            runs.push_back({member->m_uiBlockOffset, {}});
            runEnd = static_cast<uint64_t>(member->m_uiBlockOffset) + member->m_uiTotalSize;
        }
        GetUnitSizes(*member, runs.back().units);
    }
    // A run that would start beyond the block holds none of its bytes, and a reader refuses it.
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [block](const Run& run) { return run.offset > block->m_uiDataBlockSize; }),
               runs.end());

    stream.Write(block->m_uiDataBlockSize);
    stream.Write(static_cast<uint32_t>(runs.size()));
    for (const Run& run : runs) {
        stream.Write(run.offset);
    }
    for (const Run& run : runs) {
        stream.Write(static_cast<uint32_t>(run.units.size()));
        for (uint32_t unit : run.units) {
            stream.Write(unit);
        }
        // Files are little-endian, as memory is, so a run's values go out as they lie. A run whose
        // descriptors claim more than the block holds is padded with zeros rather than read past it.
        const uint64_t bytes = SumOf(run.units) * m_usVertexCount;
        const uint64_t held = run.offset < block->m_uiDataBlockSize ? block->m_uiDataBlockSize - run.offset : 0;
        const uint64_t copied = std::min(bytes, held);
        if (copied > 0) {
            stream.WriteBytes(block->m_pucDataBlock + run.offset, static_cast<uint32_t>(copied));
        }
        static constexpr unsigned char ZEROS[256] = {};
        for (uint64_t pad = bytes - copied; pad > 0;) {
            const uint32_t chunk = static_cast<uint32_t>(std::min<uint64_t>(pad, sizeof(ZEROS)));
            stream.WriteBytes(ZEROS, chunk);
            pad -= chunk;
        }
    }
}
