/*
 * Writes small character creation tables as raw bytes or as a workbook, loads them through
 * CsCharCreateMng and compares the resulting tamer and pelko lists with what was written. The file
 * is two counted sections, tamers first and creatures second, so an error in the first shifts the
 * second. The workbook test uses a loaded file as its reference: both sources must give equal
 * lists. Loads also depend on the global country code and on files left in the test folder, so the
 * order of writing, loading and deleting matters.
 */
#include "client/table/CsCharCreateMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using table_test::BuildFile;

namespace {

constexpr const char* kKoreaBin = "Data\\Bin\\Korea_Tr";
constexpr const char* kFileName = "CharCreateTable.bin";

// A tamer entry in the file's order: id, flags, value B, text, value A, ids.
void WriteTamer(test::TableFileWriter& kFile, uint32_t nId, uint8_t nOffered, int32_t nValueB, const std::string& kText,
                int32_t nValueA, const std::vector<uint32_t>& vIds)
{
    // The fixed 1 is the second flag byte, which the tests expect back in nSecondFlag. The fields
    // have no names in the file, so a changed order here would be read as different values.
    kFile.U32(nId).U8(nOffered).U8(1).I32(nValueB).Text(kText).I32(nValueA).PlainSection(vIds);
}

void WritePelko(test::TableFileWriter& kFile, uint32_t nId, uint8_t nOffered, const std::string& kText)
{
    // A creature entry has the same id and two flag bytes as a tamer entry, but its text follows
    // at once and it has no numeric values or id list.
    kFile.U32(nId).U8(nOffered).U8(0).Text(kText);
}

std::string FullFile()
{
    test::TableFileWriter kFile;
    // Both lists repeat an id (80001 and 31001) so that a load which keyed entries by id would
    // lose one and fail the size checks. The middle tamer has empty text, zero values and no ids,
    // to cover the smallest entry.
    kFile.Count(3);
    WriteTamer(kFile, 80001, 1, -2, "tamer", 7, { 31001, 31002 });
    WriteTamer(kFile, 80002, 0, 0, "", 0, {});
    WriteTamer(kFile, 80001, 1, 3, "again", 4, { 5 });
    kFile.Count(2);
    WritePelko(kFile, 31001, 1, "pelko");
    WritePelko(kFile, 31001, 0, "");
    return kFile.Str();
}

class CharCreateTableTest : public table_test::ManagerTest<CsCharCreateMng> {
protected:
    CharCreateTableTest() : ManagerTest(kKoreaBin, kFileName) {}
};

} // namespace

TEST_F(CharCreateTableTest, BothListsKeepFileOrderAndTheFilesFieldOrder)
{
    ASSERT_TRUE(LoadLoose(FullFile()));
    const auto& vTamers = m_kTable.GetTamerList();
    ASSERT_EQ(vTamers.size(), 3u) << "a repeated id is kept";
    EXPECT_EQ(vTamers[0].nTamerId, 80001u);
    EXPECT_EQ(vTamers[0].nOffered, 1);
    EXPECT_EQ(vTamers[0].nSecondFlag, 1);
    EXPECT_EQ(vTamers[0].nValueB, -2) << "value B comes before the text in the file";
    EXPECT_EQ(vTamers[0].kText, "tamer");
    EXPECT_EQ(vTamers[0].nValueA, 7);
    EXPECT_EQ(vTamers[0].vId, (std::vector<uint32_t>{ 31001, 31002 }));
    EXPECT_EQ(vTamers[1].nOffered, 0) << "an entry that is not offered is stored";
    EXPECT_TRUE(vTamers[1].vId.empty());
    EXPECT_EQ(vTamers[2].kText, "again");

    const auto& vPelkos = m_kTable.GetPelkoList();
    ASSERT_EQ(vPelkos.size(), 2u);
    EXPECT_EQ(vPelkos[0].nPelkoId, 31001u);
    EXPECT_EQ(vPelkos[0].kText, "pelko");
    EXPECT_EQ(vPelkos[1].nOffered, 0);
}

TEST_F(CharCreateTableTest, ATamerCountOfZeroStillReadsTheCreatures)
{
    test::TableFileWriter kFile;
    // The two counts are independent: a tamer count of 0 is followed directly by the creature
    // count.
    kFile.Count(0).Count(1);
    WritePelko(kFile, 31003, 1, "p");
    ASSERT_TRUE(LoadLoose(kFile.Str()));
    EXPECT_TRUE(m_kTable.GetTamerList().empty());
    ASSERT_EQ(m_kTable.GetPelkoList().size(), 1u);
    EXPECT_EQ(m_kTable.GetPelkoList()[0].nPelkoId, 31003u);
}

TEST_F(CharCreateTableTest, AMissingFileFailsWithItsPathAndOtherModesLoadNothing)
{
    test::MessageBoxRecorder kBoxes;
    // No table has been written yet, so the loose load fails here.
    EXPECT_FALSE(m_kTable.Load(kKoreaBin, FT_FILE));
    // The archive holds the table under the English folder alone. The Korea_Tr lookup must
    // therefore fail in pack mode too, with the same path in its box as the loose load.
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add("Data\\Bin\\English\\CharCreateTable.bin", FullFile()));
    EXPECT_FALSE(m_kTable.Load(kKoreaBin, FT_FILEPACK));
    ASSERT_EQ(kBoxes.Count(), 2u);
    for (const test::RecordedBox& kBox : kBoxes.Boxes())
        EXPECT_EQ(kBox.text, L"Data\\Bin\\Korea_Tr\\CharCreateTable.bin 파일이 존재 하지 않습니다.");
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_FILEPACK));
    EXPECT_EQ(m_kTable.GetTamerList().size(), 3u);
    // Empties the table, because the loop below asserts empty lists and would otherwise meet the
    // three tamers just loaded.
    m_kTable.Delete();

    // A valid loose file is put in place first, so empty lists in the loop mean that the mode read
    // nothing, not that the file was missing. Load still returns true for these modes.
    WriteTableFile(kKoreaBin, FullFile());
    for (int nMode : { 1, 4, -1 }) {
        EXPECT_TRUE(m_kTable.Load(kKoreaBin, nMode)) << nMode;
        EXPECT_TRUE(m_kTable.GetTamerList().empty()) << nMode;
    }
}

TEST_F(CharCreateTableTest, MalformedFilesFailCleanly)
{
    const std::string kGood = FullFile();
    using Case = table_test::FileCase;
    // The cases break the layout at different depths. In "cut short" and "bytes after the
    // creatures" the tamers are intact, so a load that kept finished sections would leave them
    // behind; the extra byte shows that the file must be used up exactly.
    const Case kCases[] = {
        { "empty file", "" },
        { "no creature section", BuildFile([](auto& f) { f.Count(0); }) },
        { "tamer count beyond the file", BuildFile([](auto& f) { f.Count(9).Count(0); }) },
        { "id count beyond the file", BuildFile([](auto& f) { f.Count(1).U32(1).U8(1).U8(1).I32(0).Text("").I32(0).Count(40).Count(0); }) },
        { "text longer than 2047 bytes", BuildFile([](auto& f) { f.Count(0).Count(1); WritePelko(f, 1, 1, std::string(2048, 't')); }) },
        { "creature count beyond the file", BuildFile([](auto& f) { f.Count(0).Count(3); WritePelko(f, 1, 1, ""); }) },
        { "cut short", kGood.substr(0, kGood.size() - 1) },
        { "bytes after the creatures", kGood + "\x07" },
    };
    for (const Case& c : kCases) {
        // A new recorder for this case keeps the count its own. Malformed content fails silently,
        // unlike a missing file, which shows a box.
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(LoadLoose(c.kBytes)) << c.szName;
        EXPECT_TRUE(m_kTable.GetTamerList().empty()) << c.szName;
        EXPECT_TRUE(m_kTable.GetPelkoList().empty()) << c.szName;
        EXPECT_EQ(kBoxes.Count(), 0u) << c.szName;
    }
}

TEST_F(CharCreateTableTest, TheWorkbookLoadsTheSameListsInSheetOrder)
{
    g_nCountryCode = 100;
    test::TableFileWriter kFile;
    kFile.Count(3);
    // The three Hangul characters take two bytes apiece, six in all. The workbook cell holds the
    // same word as wide text, so its load must convert it to compare equal.
    WriteTamer(kFile, 80001, 1, -2, "\xC5\xD7\xC0\xCC\xB8\xD3", 7, { 31001, 31002 });  // "테이머", code page 949
    WriteTamer(kFile, 80002, 0, 0, "", 0, {});
    WriteTamer(kFile, 80001, 1, 3, "again", 4, { 5 });
    kFile.Count(2);
    WritePelko(kFile, 31001, 1, "pelko");
    WritePelko(kFile, 31001, 0, "");
    WriteTableFile(kKoreaBin, kFile.Str());

    test::WorkbookWriter kBook;
    kBook.Sheet(L"TamerCreateList").Row(0, { L"id" }).Row(1, { L"" });
    // Ids in columns 8 and 9, column 10 empty, column 11 never read.
    kBook.Row(2, { 80001, L"", L"", true, true, -2, L"테이머", 7, 31001, 31002, test::Cell(), 77 });
    // The 0 in column 8 ends the id list: the 12 behind it must be dropped, since the file's entry
    // for 80002 has no ids.
    kBook.Row(3, { 80002, L"", L"", false, true, 0, L"", 0, 0, 12 });
    kBook.Row(4, { 80001, L"", L"", 1, 1, 3, L"again", 4, 5 });
    // An id of 0 ends the sheet, so 80003 in the next row must not appear and the list stays at
    // three entries.
    kBook.Row(5, { 0 }).Row(6, { 80003, L"", L"", 1, 1, 3, L"after the end", 4, 5 });
    kBook.Sheet(L"PelkoCreateList").Row(0, { L"id" }).Row(1, { L"" });
    // The second creature's text cell is empty and must load as the empty string written to the
    // file.
    kBook.Row(2, { 31001, L"", L"", 1, 0, L"pelko" }).Row(3, { 31001, L"", L"", 0, 0, test::Cell() });
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetCharCreateWorkbookPath()));

    CsCharCreateMng kFileTable, kWorkbook;
    ASSERT_TRUE(kFileTable.Load(kKoreaBin, FT_FILE));
    ASSERT_TRUE(kWorkbook.Load(kKoreaBin, FT_EXCEL));
    const auto& kTamers = kWorkbook.GetTamerList();
    ASSERT_EQ(kTamers.size(), kFileTable.GetTamerList().size());
    for (size_t i = 0; i < kTamers.size(); ++i) {
        const auto& a = kTamers[i];
        const auto& b = kFileTable.GetTamerList()[i];
        EXPECT_EQ(a.nTamerId, b.nTamerId) << i;
        EXPECT_EQ(a.nOffered, b.nOffered) << i;
        EXPECT_EQ(a.nValueA, b.nValueA) << i;
        EXPECT_EQ(a.nValueB, b.nValueB) << i;
        EXPECT_EQ(a.kText, b.kText) << i;
        EXPECT_EQ(a.vId, b.vId) << i;
    }
    const auto& kPelkos = kWorkbook.GetPelkoList();
    ASSERT_EQ(kPelkos.size(), kFileTable.GetPelkoList().size());
    for (size_t i = 0; i < kPelkos.size(); ++i) {
        EXPECT_EQ(kPelkos[i].nPelkoId, kFileTable.GetPelkoList()[i].nPelkoId);
        EXPECT_EQ(kPelkos[i].nOffered, kFileTable.GetPelkoList()[i].nOffered);
        EXPECT_EQ(kPelkos[i].kText, kFileTable.GetPelkoList()[i].kText);
    }

    // A missing creature sheet shows its box and leaves the tamers.
    test::WorkbookWriter kTamersOnly;
    // Saved to the same path as before, so the next workbook load meets a book without a creature
    // sheet. The tamer row holds an id and nothing more, which is enough for an entry.
    kTamersOnly.Sheet(L"TamerCreateList").Row(0, { L"id" }).Row(1, { L"" }).Row(2, { 80001 });
    ASSERT_TRUE(table_test::SaveWorkbook(kTamersOnly, GetCharCreateWorkbookPath()));
    test::MessageBoxRecorder kBoxes;
    CsCharCreateMng kPartial;
    ASSERT_TRUE(kPartial.Load(kKoreaBin, FT_EXCEL));
    EXPECT_EQ(kPartial.GetTamerList().size(), 1u);
    EXPECT_TRUE(kPartial.GetPelkoList().empty());
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"PelkoCreateList Sheet Open Fail");
}
