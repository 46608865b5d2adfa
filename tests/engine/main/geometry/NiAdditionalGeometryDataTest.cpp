// Additional geometry data: unit sizes, how streams are cut into runs when a block is written
// (interleaved, back to back, apart), big-endian runs, the renderer's stream query, block removal,
// malformed runs and the debug lines.
#include "GeometryTestClasses.h"
#include "support/NifFileBuilder.h"

#include "engine/main/geometry/NiAdditionalGeometryData.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using test::NifBytes;
using test::NifFileSpec;
using AGD = NiAdditionalGeometryData;

namespace {

class AdditionalGeometryDataTest : public testing::Test {
protected:
    // Runs once, before the suite's first test, so the registration is shared by all the tests
    // here.
    static void SetUpTestSuite() { test::RegisterGeometryTestClasses(); }
};

// SaveBuffer allocates the buffer and leaves it to the caller. The bytes are copied into the
// vector first and the buffer is then released with NiMemFree, the engine's own release call.
std::vector<uint8_t> Save(NiObject* top)
{
    NifStream stream;
    stream.InsertTopObject(top);
    char* buffer = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(stream.SaveBuffer(buffer, size));
    std::vector<uint8_t> bytes(buffer, buffer + size);
    NiMemFree(buffer);
    return bytes;
}

// Gives null in three cases: the load fails, the file has no top object, or the top object is of
// another class. The stream belongs to the caller so that a test can still ask it for the error
// afterwards.
NiPointer<AGD> LoadOne(const std::vector<uint8_t>& bytes, NifStream& stream)
{
    if (!stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size())) || stream.GetTopObjectCount() == 0) {
        return nullptr;
    }
    return NiTypeCastTo<AGD>(stream.GetTopObjectAt(0));
}

// A file holding one additional-data block with the given fields.
std::vector<uint8_t> FileOf(const NifBytes& block, uint8_t endian = 1)
{
    NifFileSpec spec;
    // 1 marks the file little-endian and 0 big-endian. The block's bytes are already laid out, so
    // the caller must have built them in the same order.
    spec.endian = endian;
    spec.types = {"NiAdditionalGeometryData"};
    spec.AddBlock(0, block);
    spec.tops = {0};
    return test::BuildNif(spec);
}

// Finds the bytes at any position, so a test can spell out the object's fields without knowing how
// long the header before them is.
bool Contains(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// Six 32-bit values and one flag byte, 25 bytes per stream, in the order the file holds them.
void WriteDescriptor(NifBytes& out, const AGD::DataStream& d)
{
    out.U32(d.m_uiType).U32(d.m_uiUnitSize).U32(d.m_uiTotalSize).U32(d.m_uiStride);
    out.U32(d.m_uiBlockIndex).U32(d.m_uiBlockOffset).U8(d.m_ucFlags);
}

// The object's fields up to and including the first block's size, as the writer puts them.
NifBytes HeadOf(const AGD& data, uint32_t blockSize)
{
    NifBytes out;
    out.U16(data.GetVertexCount()).U32(data.GetDataStreamCount());
    for (uint32_t i = 0; i < data.GetDataStreamCount(); ++i) {
        WriteDescriptor(out, *data.GetDataStreamDescriptor(i));
    }
    // The byte 1 says the first slot is filled, so this head fits only objects whose block 0 is
    // set. With two streams it comes to 2 + 4 + 50 + 4 + 1 + 4 = 65 bytes.
    out.U32(data.GetDataBlockCount()).U8(1).U32(blockSize);
    return out;
}

std::vector<uint8_t> Sequence(uint32_t size)
{
    std::vector<uint8_t> bytes(size);
    for (uint32_t i = 0; i < size; ++i) {
        // Counting starts at 1 so that the pattern differs from zero-filled memory. It wraps at a
        // byte: index 254 gives 255, index 255 gives 0, and index 256 gives 1 again.
        bytes[i] = static_cast<uint8_t>(i + 1);
    }
    return bytes;
}

std::vector<std::string> DebugLines(const NiObject* object)
{
    NiDebugStringList list;
    object->CollectDebugStrings(list);
    std::vector<std::string> lines;
    for (unsigned int i = 0; i < list.GetSize(); ++i) {
        // A std::string must not be built from a null pointer, so a null entry gets a visible text
        // instead.
        lines.emplace_back(list.GetAt(i) ? list.GetAt(i) : "<null>");
    }
    // The list's strings are freed only after each has been copied into the vector.
    FreeDebugStrings(list);
    return lines;
}

// Matches whole lines, so the leading spaces that show nesting are part of what is tested.
bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

TEST_F(AdditionalGeometryDataTest, UnitSizesFollowTheTypeTable)
{
    // A type's sizes are those of its single values, not of the whole element: a FLOAT3 is three
    // values of 4 bytes, not one of 12. These are the widths by which big-endian data is swapped.
    struct Case {
        uint32_t type;
        std::vector<uint32_t> sizes;
    };
    // INVALID, COUNT and 40 have no entry in the type table and must add nothing.
    const Case cases[] = {
        {AGD::AGD_NITYPE_INVALID, {}},
        {AGD::AGD_NITYPE_FLOAT3, {4, 4, 4}},
        {AGD::AGD_NITYPE_LONG1, {4}},
        {AGD::AGD_NITYPE_ULONG4, {4, 4, 4, 4}},
        {AGD::AGD_NITYPE_SHORT2, {2, 2}},
        {AGD::AGD_NITYPE_USHORT3, {2, 2, 2}},
        {AGD::AGD_NITYPE_BYTE1, {1}},
        {AGD::AGD_NITYPE_UBYTE4, {1, 1, 1, 1}},
        {AGD::AGD_NITYPE_BLEND2, {1, 1}},
        {AGD::AGD_NITYPE_COUNT, {}},
        {40, {}},
    };
    for (const Case& c : cases) {
        AGD::DataStream descriptor;
        descriptor.m_uiType = c.type;
        // The 9 is already in the vector before the call, so a GetUnitSizes that cleared its
        // output would be caught. For FLOAT3 the result must be 9, 4, 4, 4.
        std::vector<uint32_t> sizes = {9};
        AGD::GetUnitSizes(descriptor, sizes);
        std::vector<uint32_t> expected = {9};
        expected.insert(expected.end(), c.sizes.begin(), c.sizes.end());
        EXPECT_EQ(sizes, expected) << "type " << c.type << " appends";
    }
}

TEST_F(AdditionalGeometryDataTest, InterleavedStreamsAreWrittenAsOneRun)
{
    constexpr uint16_t n = 3;
    NiPointer<AGD> data = new AGD();
    data->SetVertexCount(n);
    data->SetDataStreamCount(2);
    // With n = 3 the total size is 44 bytes and the stride 16. Stream 0 takes bytes 0 to 11 of
    // each vertex and stream 1 bytes 12 to 15, so together they leave no gap.
    data->SetDataStream(0, AGD::AGD_NITYPE_FLOAT3, 12, 16 * n - 4, 16, 0, 0);
    data->SetDataStream(1, AGD::AGD_NITYPE_UBYTE4, 4, 16 * n - 4, 16, 0, 12, AGD::DataStream::AGD_STATIC);
    const std::vector<uint8_t> contents = Sequence(16 * n);
    ASSERT_TRUE(data->SetDataBlock(0, 16 * n, contents.data()));

    NifBytes expected = HeadOf(*data, 16 * n);
    // The two streams merge into one run whose units are three of 4 bytes and four of 1 byte. That
    // is 16 bytes per vertex, and 3 vertices give the 48 bytes of the block.
    expected.U32(1).U32(0);                         // one run at offset 0
    expected.U32(7).U32(4).U32(4).U32(4).U32(1).U32(1).U32(1).U32(1);
    expected.Bytes(contents);                       // 16n bytes from offset 0
    const std::vector<uint8_t> file = Save(data);
    EXPECT_TRUE(Contains(file, expected.Data()));

    NifStream stream;
    NiPointer<AGD> loaded = LoadOne(file, stream);
    ASSERT_NE(loaded, nullptr) << stream.GetLastErrorText();
    EXPECT_TRUE(loaded->IsEqualTo(data));

    unsigned char* bytes = nullptr;
    uint32_t type = 0, total = 0, unit = 0, stride = 0;
    uint16_t vertices = 0;
    ASSERT_TRUE(loaded->GetDataStream(0, bytes, type, vertices, total, unit, stride));
    EXPECT_EQ(bytes, loaded->GetDataBlock(0)->m_pucDataBlock);
    // Offset 12 plus the total size 44 is 56, more than the block's 48 bytes. The last element
    // starts at 12 + 2 * 16 = 44 and is 4 bytes long, so it ends exactly at 48; a bounds check on
    // the total size would refuse this stream.
    ASSERT_TRUE(loaded->GetDataStream(1, bytes, type, vertices, total, unit, stride))
        << "its last element ends the block, though its total size reaches past it";
    EXPECT_EQ(bytes, loaded->GetDataBlock(0)->m_pucDataBlock + 12);
    EXPECT_EQ(type, AGD::AGD_NITYPE_UBYTE4);
    EXPECT_EQ(vertices, n);
    EXPECT_EQ(total, 16u * n - 4);
    EXPECT_EQ(unit, 4u);
    EXPECT_EQ(stride, 16u);
}

TEST_F(AdditionalGeometryDataTest, StreamsBackToBackShareARunAndStreamsApartDoNot)
{
    constexpr uint16_t n = 2;
    NiPointer<AGD> touching = new AGD();
    touching->SetVertexCount(n);
    touching->SetDataStreamCount(2);
    // The stream with the higher index gets the lower offset, so the writer cannot join the two by
    // walking them in index order.
    touching->SetDataStream(1, AGD::AGD_NITYPE_FLOAT2, 8, 8 * n, 8, 0, 0);
    touching->SetDataStream(0, AGD::AGD_NITYPE_FLOAT1, 4, 4 * n, 4, 0, 8 * n);  // starts where stream 1 ends
    const std::vector<uint8_t> contents = Sequence(12 * n);
    ASSERT_TRUE(touching->SetDataBlock(0, 12 * n, contents.data()));
    // The descriptors stay in index order in the file; only the runs are ordered by offset.
    NifBytes oneRun = HeadOf(*touching, 12 * n);
    // Stream 1 covers bytes 0 to 15 and stream 0 bytes 16 to 23. Joined, they form one run of
    // three 4-byte units, 12 bytes for each of 2 vertices.
    oneRun.U32(1).U32(0).U32(3).U32(4).U32(4).U32(4).Bytes(contents);
    EXPECT_TRUE(Contains(Save(touching), oneRun.Data())) << "sorted by offset, then joined";

    NiPointer<AGD> apart = new AGD();
    apart->SetVertexCount(n);
    apart->SetDataStreamCount(2);
    apart->SetDataStream(0, AGD::AGD_NITYPE_FLOAT1, 4, 4 * n, 4, 0, 0);
    // Stream 0 ends at byte 8 and this one starts at 12, which leaves a gap of 4 bytes that keeps
    // the runs separate in a block of 20.
    apart->SetDataStream(1, AGD::AGD_NITYPE_SHORT2, 4, 4 * n, 4, 0, 4 * n + 4);
    std::vector<uint8_t> block = Sequence(8 * n + 4);
    // The reloaded block has zeros where no run wrote, so the source must hold zeros there too or
    // IsEqualTo would fail below.
    std::fill(block.begin() + 4 * n, block.begin() + 4 * n + 4, uint8_t{0});  // the gap is never written
    ASSERT_TRUE(apart->SetDataBlock(0, 8 * n + 4, block.data()));
    NifBytes twoRuns = HeadOf(*apart, 8 * n + 4);
    // Both start offsets, 0 and 12, come first; the unit lists and bytes of each run follow after
    // them.
    twoRuns.U32(2).U32(0).U32(4 * n + 4);
    twoRuns.U32(1).U32(4).Bytes({block.begin(), block.begin() + 4 * n});
    // The second run has two 2-byte units, 4 bytes per vertex, so 2 vertices give the last 8 bytes
    // of the block.
    twoRuns.U32(2).U32(2).U32(2).Bytes({block.begin() + 4 * n + 4, block.end()});
    const std::vector<uint8_t> file = Save(apart);
    EXPECT_TRUE(Contains(file, twoRuns.Data()));

    NifStream stream;
    NiPointer<AGD> loaded = LoadOne(file, stream);
    ASSERT_NE(loaded, nullptr) << stream.GetLastErrorText();
    EXPECT_TRUE(loaded->IsEqualTo(apart));
}

TEST_F(AdditionalGeometryDataTest, WhatTheWriterSavesLoadsAgain)
{
    // Runs carry what the streams name, so a block can be larger than what its runs write, and a
    // stream can name an offset its block does not reach.
    struct Case {
        const char* what;
        uint16_t vertices;
        std::vector<AGD::DataStream> streams;
        uint32_t blockSize;
        uint32_t filled;  // leading bytes of the block holding a pattern; the rest is zero
    };
    // Sets neither block index nor flags; each case has a single block, and the loop passes index
    // 0 for it.
    const auto stream = [](uint32_t type, uint32_t unit, uint32_t total, uint32_t stride, uint32_t offset) {
        AGD::DataStream d;
        d.m_uiType = type;
        d.m_uiUnitSize = unit;
        d.m_uiTotalSize = total;
        d.m_uiStride = stride;
        d.m_uiBlockOffset = offset;
        return d;
    };
    // A run holds the vertex count times its unit sizes, not the total size. In the first case
    // that is 64 * 12 = 768 bytes of a 1024-byte block, so just those leading bytes get the
    // pattern and the remaining 256 must be zero to compare equal after loading.
    const Case cases[] = {
        {"positions with a padded stride", 64, {stream(AGD::AGD_NITYPE_FLOAT3, 12, 16 * 64, 16, 0)}, 16 * 64,
         12 * 64},
        {"a block no stream uses", 1, {}, 256, 0},
        {"a stream of no type over a large block", 100, {stream(AGD::AGD_NITYPE_INVALID, 4, 400, 4, 0)}, 400, 0},
        {"a stream starting beyond its block", 2, {stream(AGD::AGD_NITYPE_FLOAT1, 4, 8, 4, 100)}, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NiPointer<AGD> data = new AGD();
        data->SetVertexCount(c.vertices);
        data->SetDataStreamCount(static_cast<uint32_t>(c.streams.size()));
        for (uint32_t i = 0; i < c.streams.size(); ++i) {
            const AGD::DataStream& d = c.streams[i];
            data->SetDataStream(i, d.m_uiType, d.m_uiUnitSize, d.m_uiTotalSize, d.m_uiStride, 0, d.m_uiBlockOffset);
        }
        // Starts as all zeros because bytes that no run carries are not in the file and load as
        // zeros.
        std::vector<uint8_t> contents(c.blockSize, 0);
        const std::vector<uint8_t> pattern = Sequence(c.filled);
        std::copy(pattern.begin(), pattern.end(), contents.begin());
        ASSERT_TRUE(data->SetDataBlock(0, c.blockSize, contents.data()));

        NifStream loader;
        NiPointer<AGD> loaded = LoadOne(Save(data), loader);
        // EXPECT rather than ASSERT lets the remaining cases run; the null test on the next line
        // then guards the comparison.
        EXPECT_NE(loaded, nullptr) << loader.GetLastErrorText();
        EXPECT_TRUE(loaded && loaded->IsEqualTo(data));
    }
}

TEST_F(AdditionalGeometryDataTest, ABlockThatLoadedOnceLoadsAgainWhateverFollowedItInTheFile)
{
    // A block of 16 MiB that no run fills, and bytes after it in the object's block that nothing
    // reads: the save drops those bytes, and the reload must not depend on them.
    const uint32_t blockSize = (16u << 20) + 100;
    NifBytes block;
    block.U16(1).U32(0);                  // one vertex, no streams
    block.U32(1).U8(1).U32(blockSize).U32(0);  // one block, no runs
    // These bytes lie inside the object's block but after its last field. They make the first file
    // longer than the saved one, which has to load all the same.
    block.Bytes(std::vector<uint8_t>(256, 0x5A));
    NifStream first;
    NiPointer<AGD> loaded = LoadOne(FileOf(block), first);
    ASSERT_NE(loaded, nullptr) << first.GetLastErrorText();
    NifStream second;
    NiPointer<AGD> reloaded = LoadOne(Save(loaded), second);
    ASSERT_NE(reloaded, nullptr) << second.GetLastErrorText();
    EXPECT_EQ(reloaded->GetDataBlock(0)->m_uiDataBlockSize, blockSize);

    // Declared memory beyond the allowance is refused however the file is laid out.
    NifBytes huge;
    huge.U16(1).U32(0).U32(2);
    // Each of the two blocks declares only about half of the allowance, so they are refused for
    // their sum and not for the size of either one.
    huge.U8(1).U32(static_cast<uint32_t>(NifStream::MAX_DECLARED_BYTES / 2)).U32(0);
    huge.U8(1).U32(static_cast<uint32_t>(NifStream::MAX_DECLARED_BYTES / 2) + 1).U32(0);
    NifStream refused;
    EXPECT_EQ(LoadOne(FileOf(huge), refused), nullptr);
    EXPECT_EQ(refused.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
}

TEST_F(AdditionalGeometryDataTest, BigEndianRunsAreSwappedValueByValue)
{
    // The flag makes this builder write big-endian values; it has to go with the endian byte 0
    // given to FileOf below.
    NifBytes block(true);
    block.U16(2).U32(1);
    block.U32(AGD::AGD_NITYPE_FLOAT1).U32(4).U32(16).U32(8).U32(0).U32(0).U8(2);
    block.U32(1).U8(1).U32(16);        // one block of 16 bytes
    block.U32(1).U32(0);               // one run at 0
    // Four units of 4, 2, 1 and 1 bytes make 8 bytes per vertex, and 2 vertices fill the block of
    // 16. The two lines that follow are written one value per unit.
    block.U32(4).U32(4).U32(2).U32(1).U32(1);
    block.F32(1.5f).U16(0x1234).U8(0xAB).U8(0xCD);
    block.F32(-2.0f).U16(0x5678).U8(0x01).U8(0x02);

    NifStream stream;
    NiPointer<AGD> loaded = LoadOne(FileOf(block, 0), stream);
    ASSERT_NE(loaded, nullptr) << stream.GetLastErrorText();
    const unsigned char* bytes = loaded->GetDataBlock(0)->m_pucDataBlock;
    float f = 0;
    uint16_t s = 0;
    // The values are copied out with memcpy, since casting a byte pointer to float or uint16_t
    // would break the aliasing rules.
    std::memcpy(&f, bytes, 4);
    std::memcpy(&s, bytes + 4, 2);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(s, 0x1234);
    // One-byte units keep their order. Swapping the second four bytes as a single value would have
    // moved 0xAB and 0xCD to the front.
    EXPECT_EQ(bytes[6], 0xAB);
    EXPECT_EQ(bytes[7], 0xCD);
    std::memcpy(&f, bytes + 8, 4);
    std::memcpy(&s, bytes + 12, 2);
    EXPECT_EQ(f, -2.0f);
    EXPECT_EQ(s, 0x5678);
}

TEST_F(AdditionalGeometryDataTest, AbsentStreamsAndBlocksAreNotHandedOut)
{
    NifBytes block;
    block.U16(1).U32(4);
    block.U32(AGD::AGD_NITYPE_FLOAT1).U32(4).U32(4).U32(4).U32(0).U32(0).U8(2);  // block 0, present
    block.U32(AGD::AGD_NITYPE_INVALID).U32(4).U32(4).U32(4).U32(0).U32(0).U8(2);  // type 0
    block.U32(AGD::AGD_NITYPE_FLOAT1).U32(4).U32(4).U32(4).U32(1).U32(0).U8(2);  // block 1, absent
    // Offset 4 is where the 4-byte block 0 ends, so an element of 4 bytes here would need 8. The
    // load still accepts the descriptor; only the query turns it down.
    block.U32(AGD::AGD_NITYPE_FLOAT1).U32(4).U32(4).U32(4).U32(0).U32(4).U8(2);  // past block 0's end
    block.U32(2);
    // A filled slot: size 4, one run, its offset 0, one unit of 4 bytes, then the value itself.
    block.U8(1).U32(4).U32(1).U32(0).U32(1).U32(4).F32(3.0f);
    // An absent slot is this single byte, with no size and no runs after it.
    block.U8(0);

    NifStream stream;
    NiPointer<AGD> loaded = LoadOne(FileOf(block), stream);
    ASSERT_NE(loaded, nullptr) << stream.GetLastErrorText();
    EXPECT_EQ(loaded->GetDataBlockCount(), 2u) << "the empty slot keeps its place";
    EXPECT_EQ(loaded->GetDataBlock(1), nullptr);

    unsigned char* bytes = nullptr;
    uint32_t type = 0, total = 0, unit = 0, stride = 0;
    uint16_t vertices = 0;
    EXPECT_TRUE(loaded->GetDataStream(0, bytes, type, vertices, total, unit, stride));
    EXPECT_FALSE(loaded->GetDataStream(1, bytes, type, vertices, total, unit, stride)) << "type 0";
    EXPECT_FALSE(loaded->GetDataStream(2, bytes, type, vertices, total, unit, stride)) << "empty block slot";
    EXPECT_FALSE(loaded->GetDataStream(3, bytes, type, vertices, total, unit, stride)) << "reaches past its block";
    // Valid indices are 0 to 3, so 4 is the first one out of range.
    EXPECT_FALSE(loaded->GetDataStream(4, bytes, type, vertices, total, unit, stride)) << "no such stream";

    NiPointer<AGD> copy = NiTypeCastTo<AGD>(loaded->StreamCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsEqualTo(loaded)) << "an empty slot saves as absent and loads as empty";
}

TEST_F(AdditionalGeometryDataTest, RemoveDataBlockEmptiesTheSlotAndOptionallyTheStreams)
{
    NiPointer<AGD> data = new AGD();
    data->SetVertexCount(1);
    data->SetDataStreamCount(3);
    data->SetDataStream(0, AGD::AGD_NITYPE_FLOAT1, 4, 4, 4, 0, 0);
    data->SetDataStream(1, AGD::AGD_NITYPE_FLOAT1, 4, 4, 4, 1, 0);
    // Streams 1 and 2 both live in block 1, so removing that block must reset more than one
    // stream.
    data->SetDataStream(2, AGD::AGD_NITYPE_UBYTE4, 4, 4, 4, 1, 4);
    ASSERT_TRUE(data->SetDataBlock(0, 4, nullptr));
    ASSERT_TRUE(data->SetDataBlock(1, 8, nullptr));

    EXPECT_TRUE(data->RemoveDataBlock(0, false));
    // The descriptor still names block 0 although the slot is now empty; with false as the second
    // argument streams are left as they were.
    EXPECT_EQ(data->GetDataStreamDescriptor(0)->m_uiType, AGD::AGD_NITYPE_FLOAT1) << "streams kept";
    EXPECT_FALSE(data->RemoveDataBlock(0, false)) << "already empty";
    EXPECT_FALSE(data->RemoveDataBlock(5, true)) << "no such slot";

    EXPECT_TRUE(data->RemoveDataBlock(1, true));
    for (uint32_t i : {1u, 2u}) {
        AGD::DataStream cleared;
        // The flags are copied from the stream itself, so the comparison covers the other fields
        // and leaves the flags out.
        cleared.m_ucFlags = data->GetDataStreamDescriptor(i)->m_ucFlags;
        cleared.m_uiType = AGD::AGD_NITYPE_INVALID;
        EXPECT_TRUE(*data->GetDataStreamDescriptor(i) == cleared) << "stream " << i << " reset to zeros";
    }
}

TEST_F(AdditionalGeometryDataTest, OverlongRunFillsItsBlockAndDropsTheRest)
{
    NifBytes block;
    block.U16(4).U32(0);
    block.U32(1).U8(1).U32(8);       // an 8-byte block
    // With 4 vertices and one unit of 4 bytes the run carries 16 bytes for a block of 8. The load
    // succeeds, the first two floats are kept, and 3 and 4 are dropped.
    block.U32(1).U32(0).U32(1).U32(4);  // one run of 4 x 4 bytes
    block.F32(1).F32(2).F32(3).F32(4);
    NifStream stream;
    NiPointer<AGD> loaded = LoadOne(FileOf(block), stream);
    ASSERT_NE(loaded, nullptr) << stream.GetLastErrorText();
    // Must hold before the memcpy below reads 8 bytes from the block.
    ASSERT_EQ(loaded->GetDataBlock(0)->m_uiDataBlockSize, 8u);
    float values[2] = {};
    std::memcpy(values, loaded->GetDataBlock(0)->m_pucDataBlock, 8);
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[1], 2.0f);
}

TEST_F(AdditionalGeometryDataTest, MalformedBlocksFailTheLoad)
{
    // Starts each block with its vertex count and no streams, so the fault each case adds lies in
    // the data blocks. The last case builds its own start because its fault is the stream count.
    const auto head = [](uint16_t vertices) {
        NifBytes block;
        block.U16(vertices).U32(0);
        return block;
    };
    struct Case {
        const char* what;
        NifBytes block;
    };
    std::vector<Case> cases;
    {
        NifBytes b = head(4);
        // The run needs 4 vertices of 4 bytes, 16 in all, but only 12 are written after it. The
        // 64-byte block has ample room, so its size is not the reason for the refusal.
        b.U32(1).U8(1).U32(64).U32(1).U32(0).U32(1).U32(4);
        b.Bytes(std::vector<uint8_t>(12, 0));
        cases.push_back({"a run longer than the rest of the file", b});
    }
    {
        NifBytes b = head(1);
        // The run starts at 12 in a block of 8 and has no units, so it needs no data bytes: the
        // start offset alone must fail the load.
        b.U32(1).U8(1).U32(8).U32(1).U32(12).U32(0);
        cases.push_back({"a run starting beyond its block", b});
    }
    {
        NifBytes b = head(1);
        b.U32(1).U8(1).U32(0x7FFFFFFF);
        cases.push_back({"a block larger than the file", b});
    }
    {
        NifBytes b = head(1);
        // Every slot has its byte, a zero for absent, so the file is long enough and the load must
        // fail on the count itself. 70000 is above 65535, the largest 16-bit value.
        b.U32(70000).Bytes(std::vector<uint8_t>(70000, 0));
        cases.push_back({"more block slots than the array counts", b});
    }
    {
        NifBytes b;
        // At 25 bytes per descriptor this count would need over 6 billion bytes, and the block
        // ends right after it.
        b.U16(1).U32(0x10000000);
        cases.push_back({"more descriptors than the file holds", b});
    }
    for (const Case& c : cases) {
        NifStream stream;
        EXPECT_EQ(LoadOne(FileOf(c.block), stream), nullptr) << c.what;
        // Checking the error code as well shows that the null came from a refused file and not
        // from a missing top object or a wrong class.
        EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED) << c.what;
    }
}

TEST_F(AdditionalGeometryDataTest, DebugLinesNameTypesConsistencyAndEmptySlots)
{
    NiPointer<AGD> data = new AGD();
    data->SetVertexCount(2);
    data->SetDataStreamCount(3);
    // The last arguments of these three calls are the flags. Their values 6, KEEP with 2, and 4
    // are expected to print as STATIC, MUTABLE and VOLATILE.
    data->SetDataStream(0, AGD::AGD_NITYPE_FLOAT3, 12, 24, 12, 0, 0, 6);
    data->SetDataStream(1, AGD::AGD_NITYPE_SHORT2, 4, 8, 4, 0, 24, AGD::DataStream::AGD_KEEP | 2);
    // Type 40 is not in the type table, which produces the UNKNOWN line.
    data->SetDataStream(2, 40, 0, 0, 0, 1, 0, 4);
    // Only slot 1 is filled. Slot 0 comes into being empty, so the lines must count two slots and
    // show the first as NULL.
    ASSERT_TRUE(data->SetDataBlock(1, 4, nullptr));

    const std::vector<std::string> lines = DebugLines(data);
    EXPECT_TRUE(HasLine(lines, "--- NiAdditionalGeometryData ---"));
    EXPECT_TRUE(HasLine(lines, "m_usVertexCount = 2"));
    EXPECT_TRUE(HasLine(lines, "m_uiDataStreamCount = 3"));
    EXPECT_TRUE(HasLine(lines, "    DataStream Index = 2"));
    EXPECT_TRUE(HasLine(lines, "        m_uiType = AGD_NITYPE_FLOAT3"));
    EXPECT_TRUE(HasLine(lines, "        m_uiType = UNKNOWN!!!"));
    EXPECT_TRUE(HasLine(lines, "        Keep = true"));
    // Returns the text of the given stream's consistency line, relying on the lines being in
    // stream order. The counter sits after the && and so advances only on lines with the right
    // prefix; when there are too few, the result is empty.
    const auto consistency = [&](size_t stream) {
        size_t seen = 0;
        for (const std::string& line : lines) {
            if (line.rfind("        Consistency = ", 0) == 0 && seen++ == stream) {
                // The prefix is 8 spaces and the 14 characters of "Consistency = ", so the value
                // starts at 22.
                return line.substr(22);
            }
        }
        return std::string();
    };
    EXPECT_EQ(consistency(0), "STATIC") << "flags 6";
    EXPECT_EQ(consistency(1), "MUTABLE");
    EXPECT_EQ(consistency(2), "VOLATILE");

    // The size and pointer lines do not say which slot they belong to, so they are checked by
    // their place right after the index line. A plain HasLine would accept them anywhere.
    const auto slot = std::find(lines.begin(), lines.end(), "    DataBlock Index = 0");
    ASSERT_NE(slot, lines.end());
    // Both lines after the slot line must exist before they are dereferenced.
    ASSERT_LT(slot + 2, lines.end());
    EXPECT_EQ(*(slot + 1), "        m_uiDataBlockSize = 0");
    EXPECT_EQ(*(slot + 2), "        m_pucDataBlock = NULL");
    EXPECT_TRUE(HasLine(lines, "m_aDataBlocks.GetSize() = 2"));
    EXPECT_TRUE(HasLine(lines, "        m_uiDataBlockSize = 4"));
}
