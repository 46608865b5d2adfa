/*
 * Tests the step that moves staged files into the game archive: PackStagedFiles lists everything
 * below Pack01, adds the files that have a Data folder in their path to the archive pair in Data,
 * and deletes the staging folder only on success. The tests stage files, call Pack, then reopen
 * the archive to see what it holds. Paths are relative, so the fixture makes its temp folder the
 * working folder. The archive list and copy buffer are global, so one session must end with
 * PackShutdown before another can open.
 */
#include "launcher/PackStaging.h"

#include "pack/PackArchives.h"
#include "pack/PackWriter.h"

#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

std::string Pattern(size_t size, char seed)
{
    // Without the i / 251 term the bytes would repeat every 256, and a block copied twice or out
    // of order could go unnoticed. With it, byte 256 is seed + 1 instead of seed.
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + i * 7 + i / 251);
    return bytes;
}

// A launcher folder in a temp folder, made the working folder, with "Data" and the staging folder.
class PackStaging : public testing::Test {
protected:
    // Packing does not create "Data" itself and fails without it.
    void SetUp() override { fs::create_directories(m_temp / "Data"); }
    // Closes an archive that a failed assertion left open, before the temp folder is destroyed.
    void TearDown() override { PackShutdown(); }

    void Stage(const std::string& relative, const std::string& bytes) { m_temp.WriteFile(fs::path("Pack01") / relative, bytes); }

    // Packs and records the progress calls.
    bool Pack()
    {
        // A test may pack twice; only the calls of the latest run are kept.
        m_progress.clear();
        return PackStagedFiles([this](int done, int total) { m_progress.emplace_back(done, total); });
    }

    // Opens the archive the way the client does, reads one file, closes it.
    std::string ReadBack(const char* archivePath)
    {
        if (!PackInit(true, {kPackArchiveName}, false))
            return "(archive does not open)";
        char* buffer = nullptr;
        const uint32_t size = PackReadFile(0, &buffer, archivePath);
        // The length is passed because packed bytes may contain zeros. The buffer belongs to the
        // caller, hence the delete[] below.
        std::string bytes = buffer ? std::string(buffer, size) : "(absent)";
        delete[] buffer;
        PackShutdown();
        return bytes;
    }
    sHashRecord RecordOf(const char* archivePath)
    {
        sHashRecord record = {};
        if (PackInit(true, {kPackArchiveName}, false)) {
            if (const sHashRecord* found = PackFindFile(0, archivePath))
                record = *found;
        }
        PackShutdown();
        return record;
    }
    uintmax_t DataFileSize() const { return fs::file_size(m_temp / "Data/Pack01.pf"); }

    test::TempDir m_temp;
    // Must stay declared after m_temp: members are built in order and destroyed in reverse, and
    // Windows does not remove a folder that is still a working folder.
    test::ScopedCurrentDirectory m_inTemp{m_temp.Path()};
    std::vector<std::pair<int, int>> m_progress;
};

TEST(PackSources, ListingAndSelectionFollowTheWordData)
{
    // The last literal is split after \x81 because the D and a that follow are hex digits and
    // would be read as part of the escape.
    const std::vector<std::string> listed = {
        "Pack01\\Data\\a.dds", "Pack01\\readme.txt", "Pack01\\DATA\\Model\\b.nif", "Pack01\\Old\\Data\\a.dds",
        "Pack01\\Data\\Data\\c.xml",
        "Pack01\\\x81" "Data\\x.dds",  // 0x81 0x44 is one character: its trail byte 'D' starts no word
    };
    std::vector<sPACK_SOURCE> pairs;
    SelectPackSources(listed, pairs, "Data");
    std::vector<std::pair<std::string, std::string>> selected;
    for (const sPACK_SOURCE& pair : pairs)
        selected.emplace_back(pair.strSource, pair.strArchivePath);
    // The archive path begins at the first folder named Data, in any case, and keeps its spelling.
    // "Pack01\Data\Data\c.xml" therefore keeps both words, and "Pack01\Old\Data\a.dds" loses
    // "Old".
    EXPECT_EQ(selected, (std::vector<std::pair<std::string, std::string>>{
                            {"Pack01\\Data\\a.dds", "Data\\a.dds"},
                            {"Pack01\\DATA\\Model\\b.nif", "DATA\\Model\\b.nif"},
                            {"Pack01\\Old\\Data\\a.dds", "Data\\a.dds"},
                            {"Pack01\\Data\\Data\\c.xml", "Data\\Data\\c.xml"},
                        }));

    test::TempDir temp;
    temp.WriteFile("Pack01/Data/Model/deep/a.nif", "a");
    temp.WriteFile("Pack01/readme.txt", "r");
    fs::create_directories(temp / "Pack01/Empty");
    std::vector<std::string> files;
    ListFilesRecursive(files, (temp / "Pack01").string());
    // The order of a folder listing is not fixed, so it is sorted before the comparison. The empty
    // folder must add no entry.
    std::sort(files.begin(), files.end());
    const std::string root = (temp / "Pack01").string();
    EXPECT_EQ(files, (std::vector<std::string>{root + "\\Data\\Model\\deep\\a.nif", root + "\\readme.txt"}));
}

TEST_F(PackStaging, StagedDataFilesGoIntoAFreshArchive)
{
    const std::string texture = Pattern(40000, 'a');  // more than two copy buffers
    const std::string model = Pattern(100, 'b');
    Stage("Data/Model/b.nif", model);
    Stage("Data/a.dds", texture);
    Stage("readme.txt", "not for the archive");
    Stage("Data/empty.txt", "");

    ASSERT_TRUE(Pack());
    EXPECT_FALSE(fs::exists(m_temp / "Pack01")) << "the staging folder is deleted, unselected files too";
    ASSERT_FALSE(m_progress.empty());
    EXPECT_EQ(m_progress.front(), std::make_pair(0, 4)) << "the total counts every listed file";
    // Four files are listed but readme.txt is not selected, so the count ends at 3 of 4 even on
    // success.
    EXPECT_EQ(m_progress.back(), std::make_pair(3, 4)) << "done counts the added files";
    EXPECT_EQ(g_pPackArchives, nullptr) << "the archives are closed afterwards";
    EXPECT_EQ(g_pPackCopyBuffer, nullptr) << "and the copy buffer freed";

    EXPECT_EQ(ReadBack("Data\\a.dds"), texture);
    // Lookup ignores case.
    EXPECT_EQ(ReadBack("data\\model\\B.NIF"), model);
    EXPECT_EQ(ReadBack("Data\\empty.txt"), "(absent)") << "an empty file reads as absent";
    EXPECT_TRUE(RecordOf("Data\\empty.txt").kind == PACK_RECORD_FILE);
    EXPECT_EQ(ReadBack("readme.txt"), "(absent)");
    // Eight bytes come first, then 268 for each of three entries, the empty file included, then
    // the contents: 8 + 804 + 40000 + 100 = 40912.
    EXPECT_EQ(DataFileSize(), 8u + 3 * 268 + texture.size() + model.size());
}

TEST_F(PackStaging, NewCopiesArePrecededByTheirEntryHeader)
{
    Stage("Data/Interface/x.xml", "<x/>");
    ASSERT_TRUE(Pack());
    const sHashRecord record = RecordOf("Data\\Interface\\x.xml");
    ASSERT_EQ(record.offset, 8u + 268u);
    EXPECT_EQ(record.size, 4u);
    EXPECT_EQ(record.capacity, 4u);

    const std::string data = test::ReadFileBytes(m_temp / "Data/Pack01.pf");
    ASSERT_EQ(data.size(), 8u + 268u + 4u);
    const std::string path = "Data\\Interface\\x.xml";
    for (size_t i = 0; i < path.size(); ++i)
        EXPECT_EQ(static_cast<uint8_t>(data[8 + i]), static_cast<uint8_t>(path[i] ^ kPackEntryPathKey)) << i;
    uint32_t tail[2];
    // An entry header is a path field of 260 bytes, XORed with the key, and two 32-bit values: 260
    // + 4 + 4 = 268. The second value is the path length, 20 here.
    std::memcpy(tail, data.data() + 8 + 260, sizeof tail);
    EXPECT_EQ(tail[0], 0u);
    EXPECT_EQ(tail[1], path.size());
    EXPECT_EQ(data.substr(8 + 268), "<x/>");
}

TEST_F(PackStaging, ExistingFilesAreOverwrittenInPlaceOrAppendedWhenTheyGrow)
{
    Stage("Data/shrinks.dds", Pattern(1000, 's'));
    Stage("Data/grows.nif", Pattern(1000, 'g'));
    ASSERT_TRUE(Pack());
    const sHashRecord shrinksBefore = RecordOf("Data\\shrinks.dds");
    const sHashRecord growsBefore = RecordOf("Data\\grows.nif");
    const uintmax_t sizeBefore = DataFileSize();

    const std::string smaller = Pattern(500, 'S');
    const std::string larger = Pattern(20000, 'G');
    const std::string added = Pattern(77, 'n');
    Stage("Data/shrinks.dds", smaller);
    Stage("Data/grows.nif", larger);
    Stage("Data/new.txt", added);
    ASSERT_TRUE(Pack());

    const sHashRecord shrinks = RecordOf("Data\\shrinks.dds");
    EXPECT_EQ(shrinks.offset, shrinksBefore.offset) << "overwritten in place";
    EXPECT_EQ(shrinks.capacity, 1000u) << "the record keeps its capacity";
    EXPECT_EQ(shrinks.size, 500u);
    const sHashRecord grows = RecordOf("Data\\grows.nif");
    // Only a lower bound, because new.txt may be added before or after this file. The 268 is the
    // entry header in front of the contents.
    EXPECT_GE(grows.offset, sizeBefore + 268) << "a larger file is appended at the end";
    EXPECT_NE(grows.offset, growsBefore.offset);
    EXPECT_EQ(grows.capacity, 20000u);
    // Only the grown and the new file add bytes: 536 + 20000 + 77 = 20613. The old 1000 bytes of
    // grows.nif stay in the file unused.
    EXPECT_EQ(DataFileSize(), sizeBefore + 2 * 268 + larger.size() + added.size());

    EXPECT_EQ(ReadBack("Data\\shrinks.dds"), smaller);
    EXPECT_EQ(ReadBack("Data\\grows.nif"), larger);
    EXPECT_EQ(ReadBack("Data\\new.txt"), added);
}

TEST_F(PackStaging, TwoStagedFilesOfOneArchivePathLeaveTheLastAdded)
{
    Stage("Data/a.nif", "first copy");
    Stage("Old/Data/a.nif", "the other copy, longer");
    std::vector<std::string> listed;
    ListFilesRecursive(listed, kPackStagingFolder);
    ASSERT_EQ(listed.size(), 2u);
    // Read before packing, which deletes the staging folder. Which copy comes last depends on the
    // listing order, so the test looks it up instead of assuming it.
    const std::string last = test::ReadFileBytes(m_temp / listed.back());

    ASSERT_TRUE(Pack());
    EXPECT_EQ(ReadBack("Data\\a.nif"), last);
}

TEST_F(PackStaging, EmptyOrMissingStagingFolderSucceedsWithoutAnArchive)
{
    ASSERT_TRUE(Pack()) << "no staging folder";
    fs::create_directories(m_temp / "Pack01/Data/Empty");
    ASSERT_TRUE(Pack());
    EXPECT_FALSE(fs::exists(m_temp / "Pack01"));
    EXPECT_FALSE(fs::exists(m_temp / "Data/Pack01.hf")) << "nothing to pack, no archive made";
}

TEST_F(PackStaging, FailureKeepsTheStagingFolderAndWhatWasAdded)
{
    Stage("Data/one.dds", "one");
    Stage("Data/two.dds", "two");
    Stage("Data/three.dds", "three");
    std::vector<std::string> listed;
    ListFilesRecursive(listed, kPackStagingFolder);
    ASSERT_EQ(listed.size(), 3u);

    // The second listed file cannot be read while the test holds it open without sharing.
    HANDLE locked = CreateFileA(listed[1].c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    const bool packed = Pack();
    // Released before the second Pack below, which has to read this file.
    CloseHandle(locked);

    EXPECT_FALSE(packed);
    EXPECT_TRUE(fs::exists(m_temp / listed[1])) << "the staging folder is kept for the next launch";
    // The count includes the file being tried: one was added, the second failed, and the last call
    // says 2.
    EXPECT_EQ(m_progress.back(), std::make_pair(2, 3)) << "the loop stops at the failing file";
    const std::string first = listed[0].substr(listed[0].find("Data"));
    const std::string third = listed[2].substr(listed[2].find("Data"));
    // ReadBack opens the archive anew, so the index must have been saved even though packing
    // failed.
    EXPECT_EQ(ReadBack(first.c_str()), test::ReadFileBytes(m_temp / listed[0])) << "files added before stay reachable";
    EXPECT_EQ(ReadBack(third.c_str()), "(absent)");

    ASSERT_TRUE(Pack()) << "the next launch packs everything";
    EXPECT_EQ(ReadBack("Data\\two.dds"), "two");
    EXPECT_EQ(ReadBack("Data\\three.dds"), "three");
}

TEST_F(PackStaging, ArchiveThatCannotBeOpenedFailsThePackStep)
{
    Stage("Data/a.dds", "a");
    // fs::remove deletes only an empty folder, which "Data" still is because nothing has been
    // packed yet.
    fs::remove(m_temp / "Data");  // no folder to create the pair in
    test::MessageBoxRecorder boxes;
    EXPECT_FALSE(Pack());
    EXPECT_GE(boxes.Count(), 1u) << "the archive code tells why";
    EXPECT_TRUE(fs::exists(m_temp / "Pack01/Data/a.dds"));
    EXPECT_EQ(g_pPackArchives, nullptr);
}

TEST_F(PackStaging, WritingSessionOpensOnceAndEndsWithShutdown)
{
    EXPECT_FALSE(PackReserveRecords(1)) << "no archive open";
    EXPECT_FALSE(PackAddFile("x", "Data\\x"));
    EXPECT_FALSE(PackSaveIndex());

    EXPECT_TRUE(PackOpenForWriting(false, "", true)) << "pack mode off and no name: nothing to open";
    EXPECT_EQ(g_pPackArchives, nullptr);
    EXPECT_FALSE(PackOpenForWriting(true, kPackArchiveName, false)) << "missing pair, no create";
    // Clears whatever the failed open left behind, since opening is refused while an archive list
    // exists.
    PackShutdown();

    ASSERT_TRUE(PackOpenForWriting(true, kPackArchiveName, true));
    EXPECT_TRUE(g_bPackWrite);
    EXPECT_NE(g_pPackCopyBuffer, nullptr);
    EXPECT_FALSE(PackOpenForWriting(true, kPackArchiveName, true)) << "a list exists already";
    m_temp.WriteFile("loose.txt", "loose");
    EXPECT_TRUE(PackReserveRecords(1));
    EXPECT_TRUE(PackAddFile("loose.txt", "Data\\loose.txt"));
    EXPECT_FALSE(PackAddFile("missing.txt", "Data\\missing.txt"));
    // 259 characters and the closing zero fill the 260-byte path field, so 260 characters are one
    // too many.
    EXPECT_FALSE(PackAddFile("loose.txt", std::string(260, 'p').c_str())) << "archive paths hold at most 259 bytes";
    // The two refused files must not spoil the session: the index still saves and loose.txt can be
    // read back.
    EXPECT_TRUE(PackSaveIndex());
    PackShutdown();
    EXPECT_EQ(g_pPackCopyBuffer, nullptr);
    EXPECT_EQ(ReadBack("Data\\loose.txt"), "loose");
}

} // namespace
