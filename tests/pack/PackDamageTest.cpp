// What opening archives leaves behind and tells: a read-only installation stays unchanged, and a
// cut-short archive is logged as damaged in the critical log.
#include "pack/PackArchives.h"

#include "PackTestSupport.h"
#include "base/CsLogFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <utility>

namespace {

// Member order matters here: the folder must exist before it becomes the current directory, and
// m_log must be declared before m_previousLog, whose initializer puts its address in
// g_pCriticalLog. The constructor body runs after all four, so the relative log path lands inside
// the temporary folder.
class PackDamage : public ::testing::Test {
protected:
    PackDamage() { m_log.Open(L"CriticalLog", false, true); }
    ~PackDamage() override
    {
        // Runs before any member is destroyed, so archives a test left open are closed while the
        // critical log still exists and the folder is still current. The old log pointer goes back
        // before m_log dies, so the global never dangles.
        PackShutdown();
        g_pCriticalLog = m_previousLog;
    }

    std::string LogText() const { return test::ReadFileBytes(m_folder / "Log" / "CriticalLog.txt"); }

    test::TempDir m_folder;
    test::ScopedCurrentDirectory m_inFolder{m_folder.Path()};
    CsLogFile m_log;
    CsLogFile* m_previousLog = std::exchange(g_pCriticalLog, &m_log);
};

TEST_F(PackDamage, AnArchiveOpenedOnlyToReadKeepsItsAttributes)
{
    ASSERT_TRUE(packtest::WriteArchive("Data\\Pack01", {{"a", "1"}}));
    ASSERT_TRUE(SetFileAttributesA("Data\\Pack01.pf", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(SetFileAttributesA("Data\\Pack01.hf", FILE_ATTRIBUTE_READONLY));
    // The whole attribute word is kept, not just the read-only bit, so losing the hidden bit would
    // fail the test too.
    const DWORD dataBefore = GetFileAttributesA("Data\\Pack01.pf");
    const DWORD indexBefore = GetFileAttributesA("Data\\Pack01.hf");
    // Without this check the comparison below could pass on files that were never read-only.
    ASSERT_NE(0u, dataBefore & FILE_ATTRIBUTE_READONLY);

    ASSERT_TRUE(PackInit(true, {"Data\\Pack01"}, false));
    char* pBuffer = nullptr;
    ASSERT_EQ(1u, PackReadFile(0, &pBuffer, "a")) << "a read-only archive reads as any other";
    delete[] pBuffer;
    PackShutdown();

    EXPECT_EQ(dataBefore, GetFileAttributesA("Data\\Pack01.pf"));
    EXPECT_EQ(indexBefore, GetFileAttributesA("Data\\Pack01.hf"));
    // Windows refuses to delete a read-only file, so the attribute is cleared before the temporary
    // folder goes away.
    SetFileAttributesA("Data\\Pack01.pf", FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesA("Data\\Pack01.hf", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(PackDamage, AnArchiveOpenedToWriteIsMadeWritable)
{
    ASSERT_TRUE(packtest::WriteArchive("Data\\Pack01", {{"a", "1"}}));
    ASSERT_TRUE(SetFileAttributesA("Data\\Pack01.pf", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(PackInit(true, {"Data\\Pack01"}, true));
    PackShutdown();
    EXPECT_EQ(0u, GetFileAttributesA("Data\\Pack01.pf") & FILE_ATTRIBUTE_READONLY);
}

TEST_F(PackDamage, AWholeArchiveLogsNothing)
{
    ASSERT_TRUE(packtest::WriteArchive("Data\\Pack01", {{"a", "1"}, {"b", "22"}}));
    ASSERT_TRUE(PackInit(true, {"Data\\Pack01"}, false));
    EXPECT_EQ("", LogText());
}

TEST_F(PackDamage, AnIndexCutToHalfItsSizeIsLoggedAndItsLostRecordsAreAbsent)
{
    ASSERT_TRUE(packtest::WriteArchive("Data\\Pack01", {{"a", "1"}, {"b", "22"}, {"c", "333"}, {"d", "4444"}}));
    const auto indexPath = m_folder / "Data" / "Pack01.hf";
    // Keeps the 8-byte header, which still lists 4 records, and the first two records whole.
    std::filesystem::resize_file(indexPath, 8 + 2 * sizeof(sHashRecord));

    ASSERT_TRUE(PackInit(true, {"Data\\Pack01"}, false));
    EXPECT_EQ("Archive index Data\\Pack01.hf is damaged: 4 records listed, 2 whole ones present\r\n", LogText());
    // Counts hits instead of naming them, so the test does not depend on the order in which the
    // writer stores its records.
    int found = 0;
    for (const char* path : {"a", "b", "c", "d"})
        found += PackHasFile(0, path) ? 1 : 0;
    EXPECT_EQ(2, found);
}

TEST_F(PackDamage, ADataFileOfTenBytesIsLoggedAndEveryFileIsAbsent)
{
    ASSERT_TRUE(packtest::WriteArchive("Data\\Pack01", {{"a", "1"}, {"b", "22"}, {"c", "333"}}));
    // Ten bytes are the 8-byte header and two bytes of the first entry header. The earliest file
    // bytes start at 8 + 268 = 276, so all three files lie outside, yet PackInit still succeeds.
    std::filesystem::resize_file(m_folder / "Data" / "Pack01.pf", 10);

    ASSERT_TRUE(PackInit(true, {"Data\\Pack01"}, false));
    EXPECT_EQ("Archive data file Data\\Pack01.pf is damaged: 3 of 3 files lie outside its 10 bytes\r\n", LogText());
    for (const char* path : {"a", "b", "c"})
        EXPECT_FALSE(PackHasFile(0, path)) << path;
}

} // namespace
