// Creating archives and the appending writer.
#include "pack/cPackArchive.h"

#include "PackTestSupport.h"
#include "pack/PackPathHash.h"
#include "support/ByteWriter.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Tests use relative names such as "Pack01", which land in the temporary folder because it is the
// current directory. m_folder must be declared before m_inFolder, whose initializer reads its
// path.
class PackWriting : public ::testing::Test {
protected:
    PackWriting()
        : m_inFolder(m_folder.Path())
    {
    }

    std::string ReadArchived(cPackArchive& archive, const char* path)
    {
        // Starts as null so that a read that allocates nothing still gives an empty string and a
        // harmless delete[]. Otherwise the caller owns the array and frees it.
        char* pBuffer = nullptr;
        const uint32_t size = archive.ReadFile(&pBuffer, PackPathHash(path));
        std::string bytes(pBuffer ? pBuffer : "", size);
        delete[] pBuffer;
        return bytes;
    }

    test::TempDir m_folder;
    test::ScopedCurrentDirectory m_inFolder;
};

TEST_F(PackWriting, CreateMakesTwoEightByteFiles)
{
    // A hundred bytes of old content show that Create truncates the data file; without them a
    // leftover tail would go unnoticed.
    m_folder.WriteFile("Pack01.pf", std::string(100, 'x'));
    cPackArchive archive;
    ASSERT_TRUE(archive.Create("Pack01"));
    EXPECT_TRUE(archive.IsOpen());
    archive.Close();

    // Version 16 and a count of 0. Both files carry this header straight after Create, with no
    // SaveIndex call.
    const std::string header = test::ByteWriter().U32(16).U32(0).Str();
    EXPECT_EQ(header, test::ReadFileBytes(m_folder / "Pack01.hf"));
    EXPECT_EQ(header, test::ReadFileBytes(m_folder / "Pack01.pf")) << "an existing data file is emptied";
}

TEST_F(PackWriting, CreateReportsFilesItCannotWrite)
{
    // Must be in place before Create, which reports its failures through message boxes.
    test::MessageBoxRecorder recorder;
    cPackArchive archive;
    EXPECT_FALSE(archive.Create("NoSuchFolder\\Pack01"));
    EXPECT_FALSE(archive.IsOpen());
    // Two boxes from one call show that the index file is still tried after the data file has
    // failed. The list is taken before the second archive below, whose own boxes are not counted.
    const auto boxes = recorder.Boxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(L"PackFile Error", boxes[0].text);
    EXPECT_EQ(L"HashFile Error", boxes[1].text);
    EXPECT_EQ(L"CsMessage", boxes[0].caption);

    cPackArchive viaOpen;
    EXPECT_FALSE(viaOpen.Open("NoSuchFolder\\Pack02", true)) << "Open with the create flag passes the failure on";
}

TEST_F(PackWriting, AppendsEachNewFileAfterAnEntryHeader)
{
    const char* path = "Data\\Model\\A.nif";
    cPackArchive archive;
    ASSERT_TRUE(archive.Create("Pack01"));
    ASSERT_TRUE(archive.AddFileData(path, "model", 5));
    ASSERT_TRUE(archive.SaveIndex());
    archive.Close();

    const std::string data = test::ReadFileBytes(m_folder / "Pack01.pf");
    // File header, entry header, then the file's bytes. The entry header is a 260-byte path field
    // and two 32-bit numbers, 268 bytes in all, so the bytes start at 8 + 268 = 276.
    ASSERT_EQ(8u + 268u + 5u, data.size());
    // The path is stored with each byte XORed with the key and keeps its letter case. Field bytes
    // past the path's length are not checked here.
    for (size_t i = 0; i < std::strlen(path); ++i)
        EXPECT_EQ(static_cast<char>(path[i] ^ kPackEntryPathKey), data[8 + i]) << i;
    // The two numbers sit at 8 + 260 = 268: a zero and the path length, 16 for this path.
    uint32_t tail[2];
    std::memcpy(tail, data.data() + 8 + 260, sizeof tail);
    EXPECT_EQ(0u, tail[0]);
    EXPECT_EQ(std::strlen(path), tail[1]);
    EXPECT_EQ("model", data.substr(276));

    uint32_t version = 0, count = 0;
    const auto records = packtest::ReadIndex(m_folder / "Pack01.hf", &version, &count);
    EXPECT_EQ(16u, version);
    ASSERT_EQ(1u, count);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(1u, records[0].kind);
    EXPECT_EQ(5u, records[0].size);
    EXPECT_EQ(5u, records[0].capacity);
    EXPECT_EQ(PackPathHash(path), records[0].key);
    // The record points at the file's bytes, past the entry header, so a reader need not skip
    // anything.
    EXPECT_EQ(276u, records[0].offset);
}

TEST_F(PackWriting, OverwritesInPlaceWhenTheNewBytesFitAndAppendsOtherwise)
{
    cPackArchive archive;
    ASSERT_TRUE(archive.Create("Pack01"));
    ASSERT_TRUE(archive.AddFileData("a.txt", "hello world", 11));
    // Copied out as a number, because the record behind the returned pointer changes with later
    // adds.
    const uint64_t firstOffset = archive.FindFile(PackPathHash("a.txt"))->offset;
    const uint64_t sizeAfterFirst = archive.GetData()->GetSize();

    // The hash lowers A-Z, so "A.TXT" finds the record of "a.txt". Three bytes fit its capacity of
    // 11, so they go over the old ones and the data file does not grow.
    ASSERT_TRUE(archive.AddFileData("A.TXT", "bye", 3));
    const sHashRecord* pRecord = archive.FindFile(PackPathHash("a.txt"));
    ASSERT_NE(nullptr, pRecord);
    EXPECT_EQ(firstOffset, pRecord->offset);
    EXPECT_EQ(3u, pRecord->size);
    EXPECT_EQ(11u, pRecord->capacity) << "the reserved room stays";
    EXPECT_EQ(sizeAfterFirst, archive.GetData()->GetSize());
    EXPECT_EQ("bye", ReadArchived(archive, "a.txt"));

    // Twenty bytes exceed the capacity of 11, so a new entry is appended. The file ended at 8 +
    // 268 + 11 = 287, which puts the new bytes at 287 + 268 = 555, and the same key now leads
    // there.
    const std::string larger(20, 'L');
    ASSERT_TRUE(archive.AddFileData("a.txt", larger.data(), 20));
    pRecord = archive.FindFile(PackPathHash("a.txt"));
    ASSERT_NE(nullptr, pRecord);
    EXPECT_EQ(sizeAfterFirst + 268, pRecord->offset);
    EXPECT_EQ(20u, pRecord->size);
    EXPECT_EQ(20u, pRecord->capacity);
    EXPECT_EQ(larger, ReadArchived(archive, "a.txt"));

    ASSERT_TRUE(archive.SaveIndex());
    EXPECT_EQ(1u, packtest::ReadIndex(m_folder / "Pack01.hf").size()) << "one record per key";
}

TEST_F(PackWriting, TwoNamesWithOneKeyShareARecord)
{
    cPackArchive archive;
    ASSERT_TRUE(archive.Create("Pack01"));
    // The hash skips dots, so both names give one key and the second add replaces the first file.
    // Any two paths that share a key cannot live side by side in an archive.
    ASSERT_TRUE(archive.AddFileData("ab.c", "first", 5));
    ASSERT_TRUE(archive.AddFileData("a.bc", "second", 6));
    EXPECT_EQ("second", ReadArchived(archive, "ab.c"));
    EXPECT_EQ("second", ReadArchived(archive, "a.bc"));
}

TEST_F(PackWriting, CopiesDiskFilesThroughTheCallersBuffer)
{
    const std::string bytes = "0123456789abcdefghijklmnopqrstuvwxyz";
    m_folder.WriteFile("Pack01src\\Data\\a.dds", bytes);
    std::filesystem::create_directories(m_folder / "Data");
    cPackArchive archive;
    ASSERT_TRUE(archive.Open("Data\\Pack01", true)) << "missing pair with the create flag: created";
    // Much smaller than the 36-byte source, so the copy has to loop: seven full buffers and a last
    // one of a single byte.
    char buffer[5];
    ASSERT_TRUE(archive.AddFile("Pack01src\\Data\\a.dds", "Data\\a.dds", buffer, sizeof buffer));
    EXPECT_EQ(bytes, ReadArchived(archive, "Data\\a.dds"));
    // A source that cannot be opened must leave no record behind, or the index would list a file
    // without bytes.
    EXPECT_FALSE(archive.AddFile("Pack01src\\missing.dds", "Data\\b.dds", buffer, sizeof buffer));
    EXPECT_EQ(nullptr, archive.FindFile(PackPathHash("Data\\b.dds")));
}

TEST_F(PackWriting, RefusesPathsItCannotStore)
{
    cPackArchive archive;
    ASSERT_TRUE(archive.Create("Pack01"));
    // One byte more than fits: the path field holds 260 bytes, and the longest accepted path is
    // 259.
    const std::string tooLong(260, 'p');
    EXPECT_FALSE(archive.AddFileData("", "x", 1));
    EXPECT_FALSE(archive.AddFileData(nullptr, "x", 1));
    EXPECT_FALSE(archive.AddFileData(tooLong.c_str(), "x", 1));
    EXPECT_TRUE(archive.AddFileData(tooLong.substr(1).c_str(), "x", 1)) << "259 bytes fit";
    // The one record belongs to the 259-byte path; the three refused calls added nothing.
    EXPECT_EQ(1u, archive.GetIndex()->GetFileCount());

    // An archive that was never opened refuses both calls instead of failing later on a missing
    // file.
    cPackArchive closed;
    EXPECT_FALSE(closed.AddFileData("a", "x", 1));
    EXPECT_FALSE(closed.SaveIndex());
}

TEST_F(PackWriting, ReopensAnArchiveForMoreFiles)
{
    ASSERT_TRUE(packtest::WriteArchive("Pack01", {{"one", "1"}, {"two", "22"}}));
    {
        // The inner scope ends this archive before the pair is opened again, so the checks below
        // read what reached the disk and not its memory.
        cPackArchive archive;
        ASSERT_TRUE(archive.Open("Pack01", true));
        ASSERT_TRUE(archive.AddFileData("three", "333", 3));
        // "!" is as long as the old "1", so it is written in place, while "three" is appended. The
        // untouched "two" shows that neither write disturbed its neighbour.
        ASSERT_TRUE(archive.AddFileData("one", "!", 1));
        ASSERT_TRUE(archive.SaveIndex());
    }
    cPackArchive archive;
    ASSERT_TRUE(archive.Open("Pack01", false));
    EXPECT_EQ("!", ReadArchived(archive, "one"));
    EXPECT_EQ("22", ReadArchived(archive, "two"));
    EXPECT_EQ("333", ReadArchived(archive, "three"));
    EXPECT_FALSE(archive.AddFileData("four", "4", 1)) << "opened read-only";
}

TEST_F(PackWriting, AppendsWhenAnOldRecordsRoomLiesOutsideTheDataFile)
{
    ASSERT_TRUE(packtest::WriteArchive("Pack01", {{"one", "1111"}}));
    auto records = packtest::ReadIndex(m_folder / "Pack01.hf");
    ASSERT_EQ(1u, records.size());
    // The data file is only 8 + 268 + 4 = 280 bytes long, while this record now claims 1048576
    // bytes from offset 276.
    records[0].capacity = 1u << 20; // claims room far past the end of the data file
    m_folder.WriteFile("Pack01.hf", packtest::IndexBytes(16, 1, records));

    cPackArchive archive;
    ASSERT_TRUE(archive.Open("Pack01", true));
    const uint64_t end = archive.GetData()->GetSize();
    // By capacity alone two bytes would fit in place. Because the claimed room runs past the end
    // of the file, the writer appends instead, at 280 + 268 = 548, and the new record's capacity
    // is the true 2.
    ASSERT_TRUE(archive.AddFileData("one", "22", 2));
    const sHashRecord* pRecord = archive.FindFile(PackPathHash("one"));
    ASSERT_NE(nullptr, pRecord);
    EXPECT_EQ(end + 268, pRecord->offset);
    EXPECT_EQ(2u, pRecord->capacity);
}

} // namespace
