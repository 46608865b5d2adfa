// Opening the program's archives and reading from them.
#include "pack/PackArchives.h"

#include "PackTestSupport.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every test runs in a fresh folder that is the working folder, as the program's folder is.
class PackArchives : public ::testing::Test {
protected:
    // The folder becomes the working folder before the test body runs, so relative names such as
    // Data\Pack01 resolve inside it.
    PackArchives()
        : m_inFolder(m_folder.Path())
    {
    }
    // The destructor body runs before the members are destroyed, so the archives are shut down
    // while their folder still exists. Windows would not let a file be deleted that is still held
    // open without delete sharing.
    ~PackArchives() override { PackShutdown(); }

    // The file's bytes through PackReadFile; `found` tells a real file from an empty answer.
    static std::string Read(int archive, const char* path, bool* found = nullptr)
    {
        // The pointer starts as a non-null dummy, so PackReadFile has to set it to null itself
        // when it has no bytes. Starting from null would hide a call that leaves it untouched.
        char* pBuffer = reinterpret_cast<char*>(1);
        const uint32_t size = PackReadFile(archive, &pBuffer, path);
        if (found)
            *found = pBuffer != nullptr;
        if (size == 0) {
            EXPECT_EQ(nullptr, pBuffer) << "no buffer without bytes";
            return std::string();
        }
        std::string bytes(pBuffer, size);
        // PackReadFile hands over a buffer made with new[], and the caller must release it.
        delete[] pBuffer;
        return bytes;
    }

    // The file's bytes the way the engine's file hook reads them.
    static std::string ReadByRecord(int archive, const char* path)
    {
        // Lookup and reading are separate steps here: the record supplies offset and size, and
        // PackReadAt fills a buffer the caller has already made to that size.
        const sHashRecord* pRecord = PackFindFile(archive, path);
        if (pRecord == nullptr)
            return "(absent)";
        std::string bytes(pRecord->size, '\0');
        char* pBuffer = bytes.data();
        EXPECT_TRUE(PackReadAt(archive, &pBuffer, pRecord->offset, pRecord->size));
        return bytes;
    }

    // m_inFolder is built from m_folder.Path(), so m_folder has to be declared first. Destruction
    // runs the other way round, which ends the working-folder guard before the folder object goes.
    test::TempDir m_folder;
    test::ScopedCurrentDirectory m_inFolder;
};

const std::string kModel = "NIF model bytes";
const std::string kXml = "<TutorialIndicator/>";
const std::string kKoreanPath = "Data\\\xC7\xD1\xB1\xDB.txt"; // Data\한글.txt in code page 949

TEST_F(PackArchives, ReadsFilesByPathWhateverTheirCase)
{
    ASSERT_TRUE(packtest::WriteArchive("Data\\Pack01", {
        {"Data\\Model\\A.NIF", kModel},
        {"Data\\Interface\\Tutorial\\TutorialIndicator.xml", kXml},
        {kKoreanPath, "korean"},
        {"Data\\Empty.txt", ""},
    }));
    ASSERT_TRUE(PackInit(true, {"Data\\Pack01"}, false));

    // Letter case is ignored but the separator is not: data/model/a.nif misses the file that
    // data\model\a.nif finds. An empty and a null path count as absent in all three ways of
    // asking.
    const struct {
        const char* path;
        const char* expected; // null: absent
    } cases[] = {
        {"Data\\Model\\A.NIF", kModel.c_str()},
        {"data\\model\\a.nif", kModel.c_str()},
        {"DATA\\MODEL\\a.Nif", kModel.c_str()},
        {"data\\interface\\tutorial\\tutorialindicator.XML", kXml.c_str()},
        {kKoreanPath.c_str(), "korean"},
        {"data/model/a.nif", nullptr},
        {"Data\\Model\\B.NIF", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const std::string name = c.path ? c.path : "(null)";
        bool found = false;
        const std::string bytes = Read(0, c.path, &found);
        EXPECT_EQ(c.expected != nullptr, found) << name;
        EXPECT_EQ(c.expected != nullptr, PackHasFile(0, c.path)) << name;
        EXPECT_EQ(c.expected ? c.expected : "", bytes) << name;
        EXPECT_EQ(c.expected ? c.expected : "(absent)", ReadByRecord(0, c.path)) << name;
    }

    // An empty file exists but has no bytes to return, so PackReadFile answers just as for a
    // missing one. PackHasFile is what tells the two apart.
    EXPECT_TRUE(PackHasFile(0, "data\\empty.txt"));
    bool found = true;
    EXPECT_EQ("", Read(0, "data\\empty.txt", &found));
    EXPECT_FALSE(found) << "an empty file gives no buffer";
}

TEST_F(PackArchives, FollowsTheIndexRulesForRecordKindsAndDuplicates)
{
    ASSERT_TRUE(packtest::WriteArchive("Data\\Pack01", {{"first.bin", "one"}, {"second.bin", "two"}}));
    auto records = packtest::ReadIndex(m_folder / "Data" / "Pack01.hf");
    ASSERT_EQ(2u, records.size());
    // The order of the records in the index is not assumed, so the two are told apart by the hash
    // of their path.
    const sHashRecord first = records[0].key == PackPathHash("first.bin") ? records[0] : records[1];
    const sHashRecord second = records[0].key == PackPathHash("first.bin") ? records[1] : records[0];

    // Hand-made records over the same valid bytes: a later duplicate of first.bin, a free-space
    // record, a kind-3 record, a kind word whose low byte is 1, and a header count two higher than
    // the records present.
    records.push_back(packtest::Record(1, "first.bin", second.offset, second.size));
    records.push_back(packtest::Record(2, "free.bin", first.offset, first.size));
    records.push_back(packtest::Record(3, "three.bin", first.offset, first.size));
    records.push_back(packtest::Record(0x0101, "wide-kind.bin", second.offset, second.size));
    // Two records from the archive and four made by hand are 6, so the header claims 8.
    const uint32_t shortCount = static_cast<uint32_t>(records.size()) + 2;
    // Just the index is replaced. The data file stays as written, so the offsets borrowed from the
    // first two records still point at real bytes.
    m_folder.WriteFile("Data\\Pack01.hf", packtest::IndexBytes(16, shortCount, records));
    // The copy can be loaded and saved on its own, apart from the index that PackInit opens.
    std::filesystem::copy_file(m_folder / "Data" / "Pack01.hf", m_folder / "Copy.hf");

    ASSERT_TRUE(PackInit(true, {"Data\\Pack01"}, false));
    EXPECT_EQ("two", Read(0, "first.bin")) << "the later of two records with one key wins";
    EXPECT_EQ("two", Read(0, "second.bin"));
    EXPECT_FALSE(PackHasFile(0, "free.bin"));
    EXPECT_FALSE(PackHasFile(0, "three.bin"));
    EXPECT_EQ("two", Read(0, "wide-kind.bin")) << "only the kind's low byte counts";

    cHashFile index;
    ASSERT_EQ(cHashFile::LOAD_OK, index.Load("Copy.hf"));
    EXPECT_EQ(shortCount, index.GetCount());
    EXPECT_EQ(records.size(), index.GetRecordCount()) << "missing records are not made up";
    // The six records come down to three files (first.bin, second.bin, wide-kind.bin) and one
    // free-space record. The overridden duplicate and the kind-3 record are in neither count.
    EXPECT_EQ(3u, index.GetFileCount());
    EXPECT_EQ(1u, index.GetFreeSpaceCount());
    ASSERT_TRUE(index.Save());

    uint32_t count = 0;
    const auto saved = packtest::ReadIndex(m_folder / "Copy.hf", nullptr, &count);
    ASSERT_EQ(4u, saved.size()) << "three file records and the free-space record; kind 3 and the loser dropped";
    EXPECT_EQ(4u, count) << "the header counts the records written";
    // Save writes the file records in ascending key order and puts the free-space record after
    // them, so index 3 is the free one.
    EXPECT_LT(saved[0].key, saved[1].key);
    EXPECT_LT(saved[1].key, saved[2].key);
    EXPECT_EQ(2u, saved[3].kind);
    for (const sHashRecord& record : saved) {
        if (record.key == PackPathHash("first.bin")) {
            EXPECT_EQ(second.offset, record.offset) << "the winner is kept";
        }
    }
}

TEST_F(PackArchives, ReadsAPartialLastRecordAsZero)
{
    ASSERT_TRUE(packtest::WriteArchive("Pack", {{"kept", "k"}}));
    auto records = packtest::ReadIndex(m_folder / "Pack.hf");
    // The header takes 8 bytes and a record 24, so cutting at 8 + 24 + 12 = 44 bytes leaves the
    // first record whole and half of the second.
    const std::string cut = packtest::IndexBytes(16, 2, {records[0], packtest::Record(1, "cut", 8, 1)}).substr(0, 8 + 24 + 12);
    m_folder.WriteFile("Pack.hf", cut);
    ASSERT_TRUE(PackInit(true, {"Pack"}, false));
    EXPECT_EQ("k", Read(0, "kept"));
    EXPECT_FALSE(PackHasFile(0, "cut")) << "its key was cut off";
    // The cut record is still counted, so the index holds two records, of which one can be found
    // by name.
    EXPECT_EQ(1u, PackGetArchive(0)->GetIndex()->GetRecordCount() - 1);
}

TEST_F(PackArchives, AnAbsurdCountReadsOnlyTheRecordsPresent)
{
    ASSERT_TRUE(packtest::WriteArchive("Pack", {{"kept", "k"}}));
    auto records = packtest::ReadIndex(m_folder / "Pack.hf");
    // Taken at its word, this count would ask for about 4.29 billion records of 24 bytes, roughly
    // 96 GiB. The number of records has to come from what the file really holds.
    m_folder.WriteFile("Pack.hf", packtest::IndexBytes(16, 0xFFFFFFFFu, records));
    ASSERT_TRUE(PackInit(true, {"Pack"}, false));
    EXPECT_EQ("k", Read(0, "kept"));
    EXPECT_EQ(1u, PackGetArchive(0)->GetIndex()->GetRecordCount());
}

TEST_F(PackArchives, FallsBackToLooseFilesOnDisk)
{
    ASSERT_TRUE(packtest::WriteArchive("Data\\Pack01", {{"Data\\Packed.txt", "packed"}}));
    m_folder.WriteFile("Data\\Loose.txt", "loose");
    std::filesystem::create_directories(m_folder / "Data" / "Folder");
    ASSERT_TRUE(PackInit(true, {"Data\\Pack01"}, false));

    // Packed.txt exists in the archive alone and Loose.txt on disk alone, so each true answer
    // below can come from one source only.
    EXPECT_TRUE(FileExistsInPackOrDisk(0, "DATA\\PACKED.TXT"));
    EXPECT_TRUE(FileExistsInPackOrDisk(0, "Data\\Loose.txt"));
    EXPECT_FALSE(PackHasFile(0, "Data\\Loose.txt"));
    EXPECT_FALSE(FileExistsInPackOrDisk(0, "Data\\Folder")) << "a folder is not a file";
    EXPECT_FALSE(FileExistsInPackOrDisk(0, "Data\\Missing.txt"));
    EXPECT_FALSE(FileExistsInPackOrDisk(0, ""));
    EXPECT_FALSE(FileExistsInPackOrDisk(0, nullptr));
    EXPECT_TRUE(FileExistsInPackOrDisk(7, "Data\\Loose.txt")) << "no such archive: the disk answers";
}

TEST_F(PackArchives, ReadsSequentiallyUnderTheLock)
{
    std::string table(70000, '\0');
    // The factor 31 is odd, so the bytes run through all 256 values before repeating, and a chunk
    // read from a slightly wrong place does not match.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<char>(i * 31 + 7);
    ASSERT_TRUE(packtest::WriteArchive("Data\\Pack01", {{"Data\\a.nif", "model"}}));
    ASSERT_TRUE(packtest::WriteArchive("Data\\Pack02", {{"Data\\Bin\\ItemList.bin", table}, {"Data\\Bin\\Npc.bin", "npc"}}));
    ASSERT_TRUE(PackInit(true, {"Data\\Pack01", "Data\\Pack02"}, false));

    // PackSeekToFile only places the descriptor, and the _read calls then move it on. The lock has
    // to be held from the seek to the last read, or another reader of this archive could move the
    // position in between.
    ASSERT_TRUE(PackLock(1));
    const int descriptor = PackSeekToFile(1, "Data\\Bin\\ItemList.bin");
    ASSERT_GT(descriptor, 0);
    std::string got;
    // The chunks differ widely in size and add up to the whole file: 4 + 1000 + 65536 + 3460 =
    // 70000.
    for (int chunk : {4, 1000, 65536, 70000 - 4 - 1000 - 65536}) {
        std::string part(static_cast<size_t>(chunk), '\0');
        ASSERT_EQ(chunk, _read(descriptor, part.data(), static_cast<unsigned>(chunk)));
        got += part;
    }
    EXPECT_EQ(table, got);
    EXPECT_EQ("npc", Read(1, "Data\\Bin\\Npc.bin")) << "the lock is re-entrant for its holder";
    // Absence is reported as 0, not -1. Since 0 is also a descriptor number the C runtime can use,
    // the result must be tested before it is passed to _read.
    EXPECT_EQ(0, PackSeekToFile(1, "Data\\Bin\\Missing.bin"));
    EXPECT_EQ(0, PackSeekToFile(1, nullptr));
    // The failed seeks do not spoil the lock or the descriptor: a further seek under the same lock
    // finds its file.
    const int again = PackSeekToFile(1, "data\\bin\\npc.bin");
    char npc[3];
    ASSERT_EQ(3, _read(again, npc, 3));
    EXPECT_EQ("npc", std::string(npc, 3));
    PackUnlock(1);

    EXPECT_EQ("model", Read(0, "Data\\a.nif"));
    EXPECT_FALSE(PackHasFile(0, "Data\\Bin\\Npc.bin")) << "archives keep their own files";
}

TEST_F(PackArchives, ThreadsReadingAtOnceGetTheirOwnBytes)
{
    packtest::FileList files;
    for (int i = 0; i < 40; ++i) {
        // Sizes run from 1000 to 21163 bytes and the fill depends on the file number, so bytes or
        // a length taken from another file show up as a mismatch.
        std::string bytes(static_cast<size_t>(1000 + i * 517), '\0');
        for (size_t j = 0; j < bytes.size(); ++j)
            bytes[j] = static_cast<char>(i * 13 + j * 7);
        files.push_back({"Data\\File" + std::to_string(i) + ".bin", bytes});
    }
    ASSERT_TRUE(packtest::WriteArchive("Data\\Pack01", files));
    ASSERT_TRUE(PackInit(true, {"Data\\Pack01"}, false));

    std::atomic<int> wrong{0};
    std::atomic<int> reads{0};
    auto wholeFiles = [&](int start) {
        for (int round = 0; round < 15; ++round) {
            // Steps of two from start 0 or 1 give one thread the even files and the other the odd
            // ones. They therefore always want different places in the one data file.
            for (size_t i = static_cast<size_t>(start); i < files.size(); i += 2) {
                if (Read(0, files[i].first.c_str()) != files[i].second)
                    ++wrong;
                ++reads;
            }
        }
    };
    auto sequential = [&] {
        for (int round = 0; round < 100; ++round) {
            const auto& file = files[static_cast<size_t>(round) % files.size()];
            // Without the lock there is nothing to read or unlock, so the round is counted as
            // wrong and left out of the reads.
            if (!PackLock(0)) {
                ++wrong;
                continue;
            }
            const int descriptor = PackSeekToFile(0, file.first.c_str());
            std::string bytes(file.second.size(), '\0');
            size_t done = 0;
            // The small pieces of 333 bytes leave many gaps in which a whole-file reader could
            // disturb the position if the lock did not keep it out. The loop also copes with _read
            // returning less than asked.
            while (done < bytes.size()) {
                const int got = _read(descriptor, bytes.data() + done, static_cast<unsigned>(std::min<size_t>(333, bytes.size() - done)));
                // End of file or an error ends the loop early. The rest of the buffer stays zero,
                // and the comparison after the unlock decides whether the round was wrong.
                if (got <= 0)
                    break;
                done += static_cast<size_t>(got);
            }
            PackUnlock(0);
            if (bytes != file.second)
                ++wrong;
            ++reads;
        }
    };
    std::thread a(wholeFiles, 0), b(wholeFiles, 1), c(sequential);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(0, wrong.load());
    // Two threads read 20 files 15 times each, 300 reads apiece, and the third makes 100, which
    // gives 700. The total shows that no thread skipped work, which a zero in wrong alone would
    // not.
    EXPECT_EQ(15 * 40 + 100, reads.load());
}

TEST_F(PackArchives, InitOpensOnceAndCreatesOnlyWhenAsked)
{
    EXPECT_FALSE(PackInit(true, {"Data\\Pack01"}, false)) << "missing pair, no create flag";
    // PackInit is refused while an earlier one is in effect, so the state is cleared before the
    // next attempt.
    PackShutdown();
    EXPECT_FALSE(std::filesystem::exists(m_folder / "Data"));

    std::filesystem::create_directories(m_folder / "Data");
    ASSERT_TRUE(PackInit(true, {"Data\\Pack01"}, true));
    // A new pair consists of two bare headers of 8 bytes, with no records and no file data.
    EXPECT_EQ(8u, std::filesystem::file_size(m_folder / "Data" / "Pack01.hf"));
    EXPECT_EQ(8u, std::filesystem::file_size(m_folder / "Data" / "Pack01.pf"));
    cPackArchive* pFirst = PackGetArchive(0);
    ASSERT_NE(nullptr, pFirst);

    // The create flag is set and the name is new, so only the earlier PackInit can be what stops
    // this call. The open archive keeps its address, and pointers from PackGetArchive stay good.
    EXPECT_FALSE(PackInit(true, {"Data\\Other"}, true)) << "a second PackInit changes nothing";
    EXPECT_EQ(pFirst, PackGetArchive(0));
    EXPECT_EQ(nullptr, PackGetArchive(1));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "Data" / "Other.hf"));
}

TEST_F(PackArchives, StopsAtTheFirstArchiveThatFails)
{
    ASSERT_TRUE(packtest::WriteArchive("Data\\Pack01", {{"a", "1"}}));
    // An archive's number is its position in this list. Opening ends at the failed name instead of
    // passing over it, so no later archive slips into number 1.
    EXPECT_FALSE(PackInit(true, {"Data\\Pack01", "Data\\Missing", "Data\\Pack01"}, false));
    EXPECT_NE(nullptr, PackGetArchive(0)) << "archives opened so far stay";
    EXPECT_EQ(nullptr, PackGetArchive(1));
    EXPECT_EQ("1", Read(0, "a"));
}

TEST_F(PackArchives, AnswersAsAbsentWithoutArchives)
{
    m_folder.WriteFile("loose.txt", "x");
    for (int round = 0; round < 2; ++round) {
        // Round 0: no PackInit at all. Round 1: pack mode clear and no names.
        if (round == 1) {
            // Having nothing to open counts as success, yet g_pPackArchives stays null, so both
            // rounds must behave alike.
            ASSERT_TRUE(PackInit(false, {}, false));
        }
        EXPECT_EQ(nullptr, g_pPackArchives);
        EXPECT_EQ("", Read(0, "loose.txt"));
        EXPECT_EQ(nullptr, PackFindFile(0, "loose.txt"));
        EXPECT_FALSE(PackHasFile(0, "loose.txt"));
        EXPECT_FALSE(PackLock(0));
        // The lock was just refused, so this unlock has no partner and must simply return.
        PackUnlock(0);
        EXPECT_EQ(0, PackSeekToFile(0, "loose.txt"));
        EXPECT_TRUE(FileExistsInPackOrDisk(0, "loose.txt"));
        // The buffer starts with known letters to show that a failed PackReadAt clears the
        // requested bytes, even with no archive to read from.
        char data[4] = {'a', 'b', 'c', 'd'};
        char* pData = data;
        EXPECT_FALSE(PackReadAt(0, &pData, 8, 4));
        EXPECT_EQ(0, std::memcmp(data, "\0\0\0\0", 4)) << "no stale bytes";
    }
}

TEST_F(PackArchives, AnswersAsAbsentForAnArchiveNumberOutsideTheList)
{
    // Both archives hold the same path with different bytes, so the final read shows which one
    // answered.
    ASSERT_TRUE(packtest::WriteArchive("Data\\Pack01", {{"a", "1"}}));
    ASSERT_TRUE(packtest::WriteArchive("Data\\Pack02", {{"a", "2"}}));
    ASSERT_TRUE(PackInit(true, {"Data\\Pack01", "Data\\Pack02"}, false));
    // Valid numbers are 0 and 1. The 2 is the first one past the list, and -1 would become a huge
    // index if it were only compared as unsigned.
    for (int archive : {5, 2, -1}) {
        EXPECT_EQ("", Read(archive, "a"));
        EXPECT_EQ(nullptr, PackFindFile(archive, "a"));
        EXPECT_FALSE(PackHasFile(archive, "a"));
        EXPECT_FALSE(PackLock(archive));
        EXPECT_EQ(0, PackSeekToFile(archive, "a"));
    }
    EXPECT_EQ("2", Read(1, "a"));
}

TEST_F(PackArchives, AnIndexOfAnotherVersionDoesNotOpenAndShowsNoBox)
{
    ASSERT_TRUE(packtest::WriteArchive("Data\\Pack01", {{"a", "1"}}));
    const auto records = packtest::ReadIndex(m_folder / "Data" / "Pack01.hf");
    // The records are kept as they were and only the version goes from 16 to 15, so nothing else
    // can make the open fail.
    m_folder.WriteFile("Data\\Pack01.hf", packtest::IndexBytes(15, 1, records));
    test::MessageBoxRecorder recorder;
    EXPECT_FALSE(PackInit(true, {"Data\\Pack01"}, true)) << "no creation is tried over an unreadable index";
    EXPECT_EQ(0u, recorder.Count());
    uint32_t version = 0;
    packtest::ReadIndex(m_folder / "Data" / "Pack01.hf", &version);
    EXPECT_EQ(15u, version) << "the index is left as it was";

    // The length is passed explicitly because the text contains zero bytes and would otherwise end
    // after the first one. Three bytes are too few for the 8-byte header.
    m_folder.WriteFile("Short.hf", std::string("\x10\0\0", 3));
    // An index without records is just a header, and those 8 bytes serve here as an empty data
    // file. That leaves the short index as the cause of the failure.
    m_folder.WriteFile("Short.pf", packtest::IndexBytes(16, 0, {}));
    cPackArchive shortIndex;
    EXPECT_FALSE(shortIndex.Open("Short", false));
    EXPECT_EQ(0u, recorder.Count());
}

TEST_F(PackArchives, FilesThatCannotBeOpenedShowTheirBoxes)
{
    ASSERT_TRUE(packtest::WriteArchive("Data\\Pack01", {{"a", "1"}}));
    test::MessageBoxRecorder recorder;
    {
        int holder = -1;
        // Opening with _SH_DENYRW makes any other open of the file fail although it exists. This
        // separates LOAD_NOT_OPENED, which shows a box, from LOAD_MISSING, which shows none.
        ASSERT_EQ(0, _sopen_s(&holder, "Data\\Pack01.hf", _O_RDWR | _O_BINARY, _SH_DENYRW, 0));
        cHashFile index;
        EXPECT_EQ(cHashFile::LOAD_NOT_OPENED, index.Load("Data\\Pack01.hf"));
        // The holder has to let go here, because PackInit opens the same index further down.
        _close(holder);
        EXPECT_EQ(cHashFile::LOAD_MISSING, index.Load("Data\\Nothing.hf"));
    }
    ASSERT_EQ(1u, recorder.Count());
    EXPECT_EQ(L"HashFile Error", recorder.Boxes()[0].text);

    ASSERT_TRUE(PackInit(true, {"Data\\Pack01"}, false));
    cPackArchive second;
    EXPECT_FALSE(second.Open("Data\\Pack01", false)) << "the running program holds the data file exclusively";
    ASSERT_EQ(2u, recorder.Count());
    // The text is that of the data file, not of the index, so the second open got past the index
    // and failed at the file held exclusively.
    EXPECT_EQ(L"PackFile Error", recorder.Boxes()[1].text);
    EXPECT_EQ("1", Read(0, "a"));

    // The index is valid and empty this time, so the three-byte data file alone causes the
    // failure.
    m_folder.WriteFile("Tiny.hf", packtest::IndexBytes(16, 0, {}));
    m_folder.WriteFile("Tiny.pf", std::string("\x10\0\0", 3));
    cPackArchive tiny;
    EXPECT_FALSE(tiny.Open("Tiny", false)) << "a data file shorter than its header";
    ASSERT_EQ(3u, recorder.Count());
    EXPECT_EQ(L"PackFile Error", recorder.Boxes()[2].text);
}

TEST_F(PackArchives, ATruncatedDataFileFailsCleanly)
{
    const std::string last(5000, 'z');
    ASSERT_TRUE(packtest::WriteArchive("Data\\Pack01", {{"first", "1111"}, {"last", last}}));
    const auto size = std::filesystem::file_size(m_folder / "Data" / "Pack01.pf");
    // The cut falls within the 5000 bytes of "last", which lie at the end of the data file. 4900
    // of them remain, and "first" is untouched.
    std::filesystem::resize_file(m_folder / "Data" / "Pack01.pf", size - 100);

    ASSERT_TRUE(PackInit(true, {"Data\\Pack01"}, false));
    EXPECT_EQ("1111", Read(0, "first"));
    bool found = true;
    EXPECT_EQ("", Read(0, "last", &found));
    EXPECT_FALSE(found);
    // Finding the key is not enough: a record whose bytes are not all in the data file is absent
    // for every kind of lookup, not just for reading.
    EXPECT_FALSE(PackHasFile(0, "last"));
    EXPECT_EQ(nullptr, PackFindFile(0, "last"));
    EXPECT_FALSE(FileExistsInPackOrDisk(0, "last"));
    ASSERT_TRUE(PackLock(0));
    EXPECT_EQ(0, PackSeekToFile(0, "last"));
    PackUnlock(0);

    std::string buffer(5000, 'q');
    char* pBuffer = buffer.data();
    const uint64_t end = size - 100;
    // Ten of the 20 bytes exist and ten do not. The read is refused as a whole: the 20 requested
    // bytes are zeroed, the ten real ones are not delivered, and the buffer beyond them keeps its
    // contents.
    EXPECT_FALSE(PackReadAt(0, &pBuffer, end - 10, 20)) << "a range past the end";
    EXPECT_EQ(std::string(20, '\0'), buffer.substr(0, 20)) << "never stale bytes";
    EXPECT_EQ('q', buffer[20]);
    EXPECT_FALSE(PackReadAt(0, &pBuffer, 0, 8)) << "the header is not file data";
    // This range ends exactly at the end of the file, which is still inside. The bytes belong to
    // "last", which shows that PackReadAt checks the range against the file and not against the
    // records.
    EXPECT_TRUE(PackReadAt(0, &pBuffer, end - 10, 10));
    EXPECT_EQ(std::string(10, 'z'), buffer.substr(0, 10));
}

TEST_F(PackArchives, RecordsPointingOutsideTheDataFileAreAbsent)
{
    ASSERT_TRUE(packtest::WriteArchive("Data\\Pack01", {{"good", "good bytes"}}));
    auto records = packtest::ReadIndex(m_folder / "Data" / "Pack01.hf");
    const uint64_t end = std::filesystem::file_size(m_folder / "Data" / "Pack01.pf");
    // This one ends a single byte too far: end - 4 + 5 = end + 1.
    records.push_back(packtest::Record(1, "past-end", end - 4, 5));
    records.push_back(packtest::Record(1, "far-away", 1ull << 40, 1));
    // Bytes 4 to 7 exist in the file but belong to the 8-byte header, so a range check against the
    // end alone would let them through.
    records.push_back(packtest::Record(1, "in-header", 4, 4));
    // Offset plus size overflows 64 bits and comes out as 7, which is below the end of the file.
    // The check must therefore not rely on that plain sum.
    records.push_back(packtest::Record(1, "wraps", UINT64_MAX - 2, 10));
    // With size 0 the range starts and ends at the end of the file, so no byte lies outside it.
    records.push_back(packtest::Record(1, "at-end", end, 0));
    m_folder.WriteFile("Data\\Pack01.hf", packtest::IndexBytes(16, static_cast<uint32_t>(records.size()), records));

    ASSERT_TRUE(PackInit(true, {"Data\\Pack01"}, false));
    EXPECT_EQ("good bytes", Read(0, "good"));
    for (const char* path : {"past-end", "far-away", "in-header", "wraps"}) {
        EXPECT_FALSE(PackHasFile(0, path)) << path;
        EXPECT_EQ(nullptr, PackFindFile(0, path)) << path;
        EXPECT_EQ("", Read(0, path)) << path;
    }
    EXPECT_TRUE(PackHasFile(0, "at-end")) << "an empty file at the very end is inside";
}

} // namespace
