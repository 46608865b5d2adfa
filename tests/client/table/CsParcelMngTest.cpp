/*
 * Checks a table that is a plain list of parcel ids, read from a loose file, an archive or a
 * workbook. The tests write the source, load it by mode and compare the list, in which order and
 * duplicates count. A missing source still counts as a successful load with an empty list, whereas
 * a malformed file or an unknown mode makes the load fail.
 */
#include "client/table/CsParcelMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"

#include <cstring>
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* kKoreaBin = "Data\\Bin\\Korea_Tr";
constexpr const char* kFileName = "PelkoParcel.bin";
constexpr const wchar_t* kMissingBox = L"Data\\Bin\\Korea_Tr\\PelkoParcel.bin 파일이 존재 하지 않습니다.";

std::string ParcelFile(const std::vector<uint32_t>& vIds)
{
    test::TableFileWriter kFile;
    kFile.PlainSection(vIds);
    return kFile.Str();
}

class ParcelTableTest : public table_test::ManagerTest<CsParcelMng> {
protected:
    // Hands the folder and file name to the shared fixture, so WriteTableFile needs just a folder
    // and the bytes.
    ParcelTableTest() : ManagerTest(kKoreaBin, kFileName) {}
};

} // namespace

TEST_F(ParcelTableTest, TheListKeepsFileOrderAndDuplicates)
{
    // The highest 32-bit value is included to show that it is an ordinary id and not an end mark.
    WriteTableFile(kKoreaBin, ParcelFile({ 31005, 31002, 31005, 0xFFFFFFFFu }));
    ASSERT_TRUE(m_kTable.Load(kKoreaBin, FT_FILE));
    const std::vector<uint32_t> kExpected = { 31005, 31002, 31005, 0xFFFFFFFFu };
    EXPECT_EQ(m_kTable.GetList(), kExpected);
    EXPECT_TRUE(m_kTable.Contains(31002));
    EXPECT_TRUE(m_kTable.Contains(0xFFFFFFFFu));
    EXPECT_FALSE(m_kTable.Contains(31001));
    m_kTable.Delete();
    EXPECT_FALSE(m_kTable.Contains(31002)) << "Delete empties the list";
}

TEST_F(ParcelTableTest, ACountOfZeroLoadsAnEmptyListAndReleasesTheFile)
{
    WriteTableFile(kKoreaBin, ParcelFile({}));
    ASSERT_TRUE(m_kTable.Load(kKoreaBin, FT_FILE));
    EXPECT_TRUE(m_kTable.GetList().empty());
    EXPECT_FALSE(m_kTable.Contains(0));
    std::error_code kError;
    // Windows normally refuses to delete a file that is still open, so a handle left behind by the
    // load would make this fail.
    EXPECT_TRUE(std::filesystem::remove(m_kDir / "Data\\Bin\\Korea_Tr\\PelkoParcel.bin", kError))
        << "the file is closed after the load: " << kError.message();
}

TEST_F(ParcelTableTest, AMissingFileIsReportedButTheLoadGoesOn)
{
    test::MessageBoxRecorder kBoxes;
    EXPECT_TRUE(m_kTable.Load(kKoreaBin, FT_FILE));
    EXPECT_TRUE(m_kTable.GetList().empty());
    EXPECT_TRUE(m_kTable.Load(kKoreaBin, FT_FILEPACK)) << "no archive open: an empty list, no box";
    // Two loads but one box: the missing loose file shows it, and pack mode without an open
    // archive stays silent.
    ASSERT_EQ(kBoxes.Count(), 1u);

    // The archive has the English path only, so the Korean lookup misses and adds the second box,
    // while the English load at the end succeeds.
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add("Data\\Bin\\English\\PelkoParcel.bin", ParcelFile({ 1 })));
    EXPECT_TRUE(m_kTable.Load(kKoreaBin, FT_FILEPACK)) << "an archive without the entry";
    EXPECT_TRUE(m_kTable.GetList().empty());
    ASSERT_EQ(kBoxes.Count(), 2u);
    for (const test::RecordedBox& kBox : kBoxes.Boxes())
        EXPECT_EQ(kBox.text, kMissingBox);

    EXPECT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_FILEPACK));
    EXPECT_TRUE(m_kTable.Contains(1));
}

TEST_F(ParcelTableTest, OnlyTheThreeKnownModesSucceed)
{
    // The file is valid, so the mode alone can cause the failures. The last load confirms this.
    WriteTableFile(kKoreaBin, ParcelFile({ 7 }));
    for (int nMode : { 1, 4, -1 }) {
        EXPECT_FALSE(m_kTable.Load(kKoreaBin, nMode)) << nMode;
        EXPECT_TRUE(m_kTable.GetList().empty()) << nMode;
    }
    EXPECT_TRUE(m_kTable.Load(kKoreaBin, FT_FILE));
}

TEST_F(ParcelTableTest, MalformedFilesFailCleanly)
{
    // Two ids take 4 + 2 * 4 = 12 bytes, so cutting at 10 leaves half of the second. The bytes FF
    // FF FF 7F are the little-endian count 2147483647, which must be refused without relying on
    // the data being there.
    const std::string kCases[] = {
        "",                                        // no count
        ParcelFile({ 1, 2 }).substr(0, 10),        // the second id cut short
        std::string("\xFF\xFF\xFF\x7F", 4) + ParcelFile({ 1 }).substr(4), // a count far beyond the file
        ParcelFile({ 1 }) + "\x01",                // a byte after the list
    };
    for (const std::string& kBytes : kCases) {
        WriteTableFile(kKoreaBin, kBytes);
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(m_kTable.Load(kKoreaBin, FT_FILE)) << kBytes.size();
        EXPECT_TRUE(m_kTable.GetList().empty()) << kBytes.size();
        // The box is kept for missing files; a malformed one is reported through the return value
        // alone.
        EXPECT_EQ(kBoxes.Count(), 0u);
    }
}

TEST_F(ParcelTableTest, TheWorkbookLoadsTheSameListAndStopsAtAnEmptyId)
{
    g_nCountryCode = 100;
    WriteTableFile(kKoreaBin, ParcelFile({ 31001, 31002, 31001 }));
    test::WorkbookWriter kBook;
    // Rows 0 and 1 are headings and the ids begin at row 2. Row 5 has text but no id, which ends
    // the list, so 31003 below it is not read.
    kBook.Sheet(L"Pelko").Row(0, { L"id" }).Row(1, { L"" });
    kBook.Row(2, { 31001 }).Row(3, { 31002 }).Row(4, { 31001 }).Row(5, { test::Cell(), L"no id" }).Row(6, { 31003 });
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Parcel_Out")));
    CsParcelMng kFileTable, kWorkbook;
    ASSERT_TRUE(kFileTable.Load(kKoreaBin, FT_FILE));
    ASSERT_TRUE(kWorkbook.Load(kKoreaBin, FT_EXCEL));
    EXPECT_EQ(kWorkbook.GetList(), kFileTable.GetList());
}
