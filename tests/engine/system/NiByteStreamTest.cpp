// Buffered files, memory files, byte swapping and line reading.
#include "EngineTestSupport.h"

#include "engine/system/EngineFile.h"
#include "engine/system/NiMemoryFile.h"
#include "support/TempDir.h"

#include <cstring>
#include <string>

namespace {

// Exposes the buffer bookkeeping, so that a test can see what was served from the buffer.
class InspectableFile : public NiBufferedFile {
public:
    using NiBufferedFile::NiBufferedFile;
    unsigned int BufferValid() const { return m_uiBufferValid; }
    unsigned int BufferOffset() const { return m_uiBufferOffset; }
};

// Byte i holds i modulo 256, so a value shows which offset it came from; offsets 256 apart look
// alike.
std::string Pattern(size_t n)
{
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<char>(i & 0xFF);
    }
    return bytes;
}

// Compares as if p[0] had come from offset first, which ties each read to its place in the file.
bool HoldsPattern(const unsigned char* p, size_t n, size_t first)
{
    for (size_t i = 0; i < n; ++i) {
        if (p[i] != static_cast<unsigned char>((first + i) & 0xFF)) {
            return false;
        }
    }
    return true;
}

// The memory file frees this block itself, so the bytes are copied into one from NiMemAlloc. That
// needs a started engine, which the fixture provides.
NiMemoryFile* MemoryFileOf(const std::string& bytes)
{
    void* block = NiMemAlloc(bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    return new NiMemoryFile(block, NI_FILE_READ, static_cast<unsigned int>(bytes.size()));
}

class NiByteStreamTest : public test::TrackedEngineTest {
protected:
    test::TempDir m_kDir;
};

} // namespace

TEST_F(NiByteStreamTest, BufferedReadsRefillTheBufferOrGoStraightToTheFile)
{
    std::string path = m_kDir.WriteFile("data.bin", Pattern(400)).string();
    InspectableFile file(path.c_str(), NI_FILE_READ, 64);
    ASSERT_TRUE(file.IsGood());
    unsigned char out[200];

    // The first read fills the 64-byte buffer and takes 10, leaving the 54 bytes that the next
    // read begins with.
    EXPECT_EQ(file.Read(out, 10), 10u);
    EXPECT_TRUE(HoldsPattern(out, 10, 0));

    EXPECT_EQ(file.Read(out, 100), 100u) << "54 buffered bytes plus 46 from a refill";
    EXPECT_TRUE(HoldsPattern(out, 100, 10));
    EXPECT_EQ(file.BufferValid(), 64u) << "the refill holds the next 64 bytes";
    EXPECT_EQ(file.BufferValid() - file.BufferOffset(), 18u) << "18 of them unread";

    // The 182 bytes still wanted after the buffered 18 are more than the buffer holds, so they
    // bypass it. The 46 of the read before fitted and came through a refill.
    EXPECT_EQ(file.Read(out, 200), 200u) << "18 buffered bytes plus 182 read straight";
    EXPECT_TRUE(HoldsPattern(out, 200, 110));
    EXPECT_EQ(file.BufferValid(), 0u) << "nothing was read into the buffer";

    // The reads so far took 10 + 100 + 200 = 310 bytes, so 90 are left. The end of the file shows
    // as a short count.
    EXPECT_EQ(file.Read(out, 200), 90u) << "the file ends at 400";
    EXPECT_TRUE(HoldsPattern(out, 90, 310));
}

TEST_F(NiByteStreamTest, BufferedWritesReportWhatTheyWroteAndFlushAtClose)
{
    std::filesystem::path path = m_kDir / "out.bin";
    std::string bytes = Pattern(60);
    {
        // The inner block destroys the file, which flushes the buffer; the bytes on disk can be
        // compared only after that.
        InspectableFile file(path.string().c_str(), NI_FILE_WRITE, 16);
        ASSERT_TRUE(file.IsGood());
        EXPECT_EQ(file.Write(bytes.data(), 10), 10u);
        EXPECT_EQ(file.Write(bytes.data() + 10, 10), 10u) << "6 fill the buffer, which is flushed, 4 wait";
        EXPECT_EQ(file.BufferOffset(), 4u);
        EXPECT_EQ(file.Write(bytes.data() + 20, 40), 40u) << "12 fill the buffer, 28 go straight to the file";
        EXPECT_EQ(file.BufferOffset(), 0u);
    }
    EXPECT_EQ(test::ReadFileBytes(path), bytes);

    {
        InspectableFile file(path.string().c_str(), NI_FILE_APPEND, 16);
        EXPECT_EQ(file.WriteString("tail"), 4u);
        // The position counts from where this object started writing and not from the 60 bytes
        // already in the file.
        EXPECT_EQ(file.GetPosition(), 4u);
    }
    EXPECT_EQ(test::ReadFileBytes(path), bytes + "tail");
}

TEST_F(NiByteStreamTest, SeeksMoveTheBufferedPositionForEveryOrigin)
{
    std::string path = m_kDir.WriteFile("data.bin", Pattern(400)).string();
    NiBufferedFile file(path.c_str(), NI_FILE_READ, 64);
    unsigned char byte = 0;
    // Ten bytes are read in two calls, so the seeks start at position 10 with bytes still buffered
    // ahead.
    ASSERT_EQ(file.ReadBytes(&byte, 1), 1u);
    unsigned char skip[9];
    file.ReadBytes(skip, 9);
    EXPECT_EQ(file.GetPosition(), 10u);

    struct Step {
        int offset;
        int origin;
        unsigned int expected;
    };
    // The loop reads one byte after each seek, so every relative step starts one past the last
    // expected position: 30 + 1 + 100 = 131, then 131 + 1 - 50 = 82. From the end, 400 - 5 = 395.
    const Step steps[] = {
        {20, NI_SEEK_CUR, 30},    // inside the buffer
        {100, NI_SEEK_CUR, 131},  // beyond it: corrected for the bytes buffered ahead
        {-50, NI_SEEK_CUR, 82},
        {-5, NI_SEEK_END, 395},
        {7, NI_SEEK_SET, 7},
    };
    for (const Step& s : steps) {
        file.Seek(s.offset, s.origin);
        ASSERT_TRUE(file.IsGood());
        EXPECT_EQ(file.GetPosition(), s.expected);
        ASSERT_EQ(file.ReadBytes(&byte, 1), 1u);
        // The position alone could be wrong bookkeeping; the byte proves where the read took
        // place. At 395 it must be 395 & 0xFF = 139.
        EXPECT_EQ(byte, s.expected & 0xFF) << s.offset << "/" << s.origin;
    }
    EXPECT_EQ(file.GetFileSize(), 400u);
    file.Seek(-1, NI_SEEK_SET);
    EXPECT_FALSE(file.IsGood()) << "a failed seek clears the good flag";
}

TEST_F(NiByteStreamTest, AFileThatDoesNotOpenTransfersNothing)
{
    NiBufferedFile file((m_kDir / "missing.bin").string().c_str(), NI_FILE_READ, 64);
    EXPECT_FALSE(file.IsGood());
    unsigned char out[4];
    EXPECT_EQ(file.ReadBytes(out, 4), 0u);
    EXPECT_EQ(file.WriteBytes(out, 4), 0u);
    EXPECT_EQ(file.GetFileSize(), 0u);
    EXPECT_EQ(file.GetPosition(), 0u);
}

TEST(SwapBytes, ReversesEachElementByTheSizeList)
{
    struct Case {
        std::vector<unsigned int> sizes;
        std::vector<unsigned char> expected;
    };
    // The size list is applied in turn and starts over until the 12 bytes are used up: {2, 4}
    // reverses elements of 2, 4, 2 and 4 bytes. Elements of size 1 or 3 keep their bytes in place
    // but still move the walk on.
    const Case cases[] = {
        {{2, 4}, {1, 0, 5, 4, 3, 2, 7, 6, 11, 10, 9, 8}},
        {{1}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {{8, 4}, {7, 6, 5, 4, 3, 2, 1, 0, 11, 10, 9, 8}},
        {{3}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {{1, 2, 1}, {0, 2, 1, 3, 4, 6, 5, 7, 8, 10, 9, 11}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        SwapBytes(bytes.data(), 12, c.sizes.data(), static_cast<unsigned int>(c.sizes.size()));
        EXPECT_EQ(bytes, c.expected) << "first element size " << c.sizes[0];
    }
}

TEST_F(NiByteStreamTest, SwappingTransfersReverseElementsOnBothSides)
{
    std::filesystem::path path = m_kDir / "swap.bin";
    const uint32_t value = 0x01020304u;
    {
        NiBufferedFile out(path.string().c_str(), NI_FILE_WRITE, 32);
        // On a little-endian machine the value lies in memory as 04 03 02 01, so the swap puts 01
        // 02 03 04 into the file.
        out.SetEndianSwap(true);
        EXPECT_EQ(out.Write4(&value), 4u);
        const unsigned int sizes[] = {2};
        const uint16_t pair[2] = {0x0A0B, 0x0C0D};
        // The second argument counts bytes and not elements: 4 bytes with the size list {2} are
        // two values, written as 0A 0B 0C 0D.
        EXPECT_EQ(out.WriteElements(pair, 4, sizes, 1), 4u);
        EXPECT_EQ(pair[0], 0x0A0B) << "the caller's data is not changed";
    }
    EXPECT_EQ(test::ReadFileBytes(path), std::string("\x01\x02\x03\x04\x0A\x0B\x0C\x0D", 8));

    NiBufferedFile in(path.string().c_str(), NI_FILE_READ, 32);
    in.SetEndianSwap(true);
    uint32_t read = 0;
    EXPECT_EQ(in.Read4(&read), 4u);
    EXPECT_EQ(read, value);
    // Swapping can be turned off between two reads of an open file. The bytes 0A 0B 0C 0D then
    // load unchanged, which little-endian reads as 0x0D0C0B0A.
    in.SetEndianSwap(false);
    EXPECT_EQ(in.Read4(&read), 4u);
    EXPECT_EQ(read, 0x0D0C0B0Au);
    EXPECT_EQ(in.GetPosition(), 8u);
}

TEST_F(NiByteStreamTest, ReadLineDropsCarriageReturnsAndStopsAtTheLineFeed)
{
    struct Call {
        unsigned int size;
        unsigned int result;
        const char* text;
    };
    struct Case {
        std::string bytes;
        std::vector<Call> calls;
    };
    // The result counts the bytes consumed, line end included, while the text leaves out \r and
    // \n: "ab\r\n" returns 4 with "ab". One byte of the size goes to the terminator, so size 3
    // takes "abcd\n" as "ab", "cd" and then a lone line feed, which returns 1 with empty text.
    // Carriage returns take no room in the buffer, so "\r\r\n" passes in one call of size 2. Sizes
    // 1 and 0 consume nothing.
    const Case cases[] = {
        {"ab\r\ncd", {{10, 4, "ab"}, {10, 2, "cd"}, {10, 0, ""}}},
        {"abcd\n", {{3, 2, "ab"}, {3, 2, "cd"}, {3, 1, ""}}},
        {"\r\r\nx", {{2, 3, ""}, {2, 1, "x"}}},
        {"abc", {{1, 0, ""}, {0, 0, nullptr}, {10, 3, "abc"}}},
    };
    for (const Case& c : cases) {
        NiMemoryFile* file = MemoryFileOf(c.bytes);
        unsigned int position = 0;
        for (const Call& call : c.calls) {
            // The filler makes an empty result visible: the text compares equal to "" only if
            // ReadLine wrote a terminator.
            char buffer[16] = "zzzzzzzzzzzzzzz";
            // Size 0 is paired with a null buffer, so that call must not write even a terminator.
            EXPECT_EQ(file->ReadLine(call.size ? buffer : nullptr, call.size), call.result) << c.bytes;
            if (call.text) {
                EXPECT_STREQ(buffer, call.text) << c.bytes;
            }
            position += call.result;
            EXPECT_EQ(file->GetPosition(), position);
        }
        delete file;
    }
    EXPECT_EQ(LiveBlocks(), m_uiBaselineBlocks) << "a memory file frees its block";
}

TEST_F(NiByteStreamTest, MemoryFileSeeksMoveThePositionForEveryOriginAndStayInside)
{
    NiMemoryFile* file = MemoryFileOf(Pattern(10));
    EXPECT_EQ(file->GetFileSize(), 10u);
    unsigned char out[8];

    struct Step {
        int offset;
        int origin;
        unsigned int position;
        unsigned int readable;  // bytes a read of 8 returns from there
    };
    // Each step starts where the read of the step before stopped. Targets outside the ten bytes
    // are moved to the nearer end, whereas the buffered file above fails such a seek and clears
    // its good flag.
    const Step steps[] = {
        {3, NI_SEEK_SET, 3, 7},
        {-5, NI_SEEK_CUR, 5, 5},  // from 10, after the read of 7
        {-2, NI_SEEK_END, 8, 2},
        {20, NI_SEEK_SET, 10, 0},   // kept at the end
        {-30, NI_SEEK_CUR, 0, 8},   // kept at the start
    };
    for (const Step& s : steps) {
        file->Seek(s.offset, s.origin);
        EXPECT_EQ(file->GetPosition(), s.position) << s.offset << "/" << s.origin;
        EXPECT_EQ(file->ReadBytes(out, 8), s.readable) << s.offset << "/" << s.origin;
        EXPECT_TRUE(HoldsPattern(out, s.readable, s.position));
    }
    // The last read stopped at 8, so going back 8 lands exactly on 0. The file is still good,
    // although two seeks above aimed outside it.
    file->SeekRelative(-8);
    EXPECT_EQ(file->GetPosition(), 0u);
    EXPECT_TRUE(file->IsGood());
    delete file;
    EXPECT_EQ(LiveBlocks(), m_uiBaselineBlocks);
}

TEST_F(NiByteStreamTest, FileFactoryAndAccessCheckCanBeReplaced)
{
    std::string path = m_kDir.WriteFile("real.bin", Pattern(5)).string();
    EXPECT_TRUE(EngineFileAccess(path.c_str(), NI_FILE_READ));
    EXPECT_FALSE(EngineFileAccess((m_kDir / "none.bin").string().c_str(), NI_FILE_READ));

    NiBufferedFile* disk = CreateEngineFile(path.c_str(), NI_FILE_READ, 32);
    ASSERT_NE(disk, nullptr);
    EXPECT_TRUE(disk->IsGood());
    EXPECT_EQ(disk->GetFileSize(), 5u);
    delete disk;

    SetEngineFileFactory([](const char*, NiFileMode, unsigned int) -> NiBufferedFile* {
        return MemoryFileOf("archived");
    });
    // The comparison ignores case, so "Data\\" passes as well as "data\\", while the path on disk
    // is refused although that file exists.
    SetEngineFileAccessCheck([](const char* p, NiFileMode) { return _strnicmp(p, "data\\", 5) == 0; });
    NiBufferedFile* served = CreateEngineFile("data\\x.nif", NI_FILE_READ, 32);
    // Nine zeroed bytes leave a terminator behind the 8 that are read, since the block itself
    // holds none.
    char text[9] = {};
    EXPECT_EQ(served->ReadBytes(text, 8), 8u);
    EXPECT_STREQ(text, "archived");
    delete served;
    EXPECT_TRUE(EngineFileAccess("Data\\x.nif", NI_FILE_READ));
    EXPECT_FALSE(EngineFileAccess(path.c_str(), NI_FILE_READ));

    // The factory and the check are global, so they are reset here to keep the replacements from
    // reaching later tests.
    SetEngineFileFactory(nullptr);
    SetEngineFileAccessCheck(nullptr);
    EXPECT_TRUE(EngineFileAccess(path.c_str(), NI_FILE_READ)) << "null restores the defaults";
    EXPECT_EQ(LiveBlocks(), m_uiBaselineBlocks);
}
