/*
 * Checks the table of interface texts, which are stored under a hash of their tag and not under
 * the tag itself. UITextFile turns pairs of tag and text into file bytes, which the fixture places
 * on disk or in an archive before the manager loads them. Lookups then show how tags are matched,
 * what an unknown tag gives and when arguments are formatted into a text. Later tests go through
 * table start-up to confirm the folder for each country code, and the last one compares the
 * workbook with the binary file.
 */
#include "client/table/CsTableMng.h"
#include "client/table/CsUITextMng.h"

#include "pack/PackArchives.h"

#include "ProgramRows.h"
#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"

#include "pack/PackPathHash.h"
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using table_test::BuildFile;

namespace {

using Entries = std::vector<std::pair<std::string, std::wstring>>;

// Writes the count, then for each entry a 64-bit hash of the key followed by the text with its
// length. Since the key itself is not stored, two spellings with the same hash are the same entry
// to the loader.
std::string UITextFile(const Entries& kEntries)
{
    test::TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(kEntries.size()));
    for (const auto& [kKey, kText] : kEntries)
        kFile.U64(PackPathHash(std::string(kKey).c_str())).WideText(kText);
    return kFile.Str();
}

// "Data\Bin\Case<n>": a folder of its own for each case of a table.
std::string CaseFolder(int nIndex)
{
    // The fixed part takes 13 characters and an int at most 11, so with the terminator 25 of the
    // 32 bytes can be used.
    char szFolder[32];
    std::snprintf(szFolder, sizeof szFolder, "Data\\Bin\\Case%d", nIndex);
    return szFolder;
}

constexpr const char* kKoreaBin = "Data\\Bin\\Korea_Tr";
constexpr const char* kKoreaUIText = "Data\\Bin\\Korea_Tr\\UIText.bin";

// A fresh current directory with the table archive (archive 1) opened on request.
class UITextTest : public testing::Test {
protected:
    // Runs before the members are destroyed. The archives are shut down here, while their folder
    // still exists, because Windows does not remove files that are held open.
    void TearDown() override
    {
        m_kTable.Delete();
        CsTableMng::Delete();
        PackShutdown();
    }

    // Opens Data\Pack01 (empty) and Data\Pack02 holding the files, as archives 0 and 1.
    void OpenArchive(const test::TableFileSet& kFiles)
    {
        // The ASSERT macros need a function that returns void, and a failure leaves just this
        // helper, not the calling test.
        ASSERT_TRUE(test::TableFileSet().WriteArchive(m_kDir / "Data\\Pack01"));
        ASSERT_TRUE(kFiles.WriteArchive(m_kDir / "Data\\Pack02"));
        ASSERT_TRUE(PackInit(true, { "Data\\Pack01", "Data\\Pack02" }, false));
    }

    // Loads the file from the Korean bin folder, loose.
    bool LoadLoose(const std::string& kBytes)
    {
        // The file is written below the temporary folder, and Load finds it by a relative path
        // because that folder is the current directory during the test.
        test::TableFileSet().Add(kKoreaUIText, kBytes).WriteLoose(m_kDir.Path());
        return m_kTable.Load(kKoreaBin, FT_FILE);
    }

    // The order of these members matters. They are built from top to bottom, so the folder exists
    // before it becomes the current directory, and they are destroyed in reverse, so the folder
    // goes last.
    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{ m_kDir.Path() };
    CsUITextMng m_kTable;
};

} // namespace

// The hash ignores letter case and skips dots and backslashes, so "Menu.Open", "MenuOpen" and
// "Menu\Open." all reach one entry. A slash does count, and the lookup then falls back to
// returning the key.
TEST_F(UITextTest, KeysIgnoreCaseDotsAndBackslashes)
{
    ASSERT_TRUE(LoadLoose(UITextFile({ { "ITEM_SCAN_OUTPUT_TEXT", L"스캔 결과" }, { "Menu.Open", L"열기" } })));
    EXPECT_EQ(m_kTable.GetText("ITEM_SCAN_OUTPUT_TEXT"), L"스캔 결과");
    EXPECT_EQ(m_kTable.GetText("item_scan_output_text"), L"스캔 결과");
    EXPECT_EQ(m_kTable.GetText("Item_Scan_Output_Text"), L"스캔 결과");
    EXPECT_EQ(m_kTable.GetText("MENU.OPEN"), L"열기");
    EXPECT_EQ(m_kTable.GetText("MenuOpen"), L"열기") << "dots are skipped";
    EXPECT_EQ(m_kTable.GetText("Menu\\Open."), L"열기") << "so are backslashes";
    EXPECT_EQ(m_kTable.GetText("Menu/Open"), L"Menu/Open") << "a slash is not skipped";
}

// An unknown key is shown as its own text, in the spelling that was asked for. The bytes B0 and A1
// become the two characters 00B0 and 00A1, so the key is widened byte by byte and not decoded as
// one Korean character. Null gives an empty text.
TEST_F(UITextTest, AMissingKeyComesBackAsItself)
{
    ASSERT_TRUE(LoadLoose(UITextFile({ { "PRESENT", L"here" } })));
    EXPECT_EQ(m_kTable.GetText("TALKNAME_BATTLEMATCH_NPC"), L"TALKNAME_BATTLEMATCH_NPC");
    EXPECT_EQ(m_kTable.GetText("Mixed_Case"), L"Mixed_Case") << "same case as asked";
    EXPECT_EQ(m_kTable.GetText("\xB0\xA1"), std::wstring(L"\x00B0\x00A1")) << "each byte widened unchanged";
    EXPECT_EQ(m_kTable.GetText(""), L"");
    EXPECT_EQ(m_kTable.GetText(nullptr), L"");
}

// A stored empty text must be told apart from an unknown key, so "BLANK" gives nothing and not its
// name. "TWICE" and "twice" share a hash, and here the first text is kept, unlike the keyed
// records of the tactics and talk tables, where the later one wins.
TEST_F(UITextTest, AnEmptyTextIsReturnedEmptyAndTheFirstTextOfAKeyStays)
{
    ASSERT_TRUE(LoadLoose(UITextFile({ { "BLANK", L"" }, { "TWICE", L"first" }, { "twice", L"second" } })));
    EXPECT_EQ(m_kTable.GetText("BLANK"), L"") << "not the key";
    EXPECT_EQ(m_kTable.GetText("TWICE"), L"first");
    EXPECT_EQ(m_kTable.GetCount(), 2u);
}

// The arguments are compared with the directives of the text before anything is formatted, in
// number as well as type. If they do not fit, the text is returned with its directives visible, so
// a wrong translation or call cannot read an argument as the wrong type.
TEST_F(UITextTest, FormatTextFormatsOnlyWhenTheDirectivesMatch)
{
    ASSERT_TRUE(LoadLoose(UITextFile({ { "ENTER", L"%s 님이 레벨 %d 입니다" }, { "BLANK", L"" } })));
    EXPECT_EQ(m_kTable.GetFormatText("ENTER", L"테이머", 12), L"테이머 님이 레벨 12 입니다");
    EXPECT_EQ(m_kTable.GetFormatText("ENTER", 12, L"테이머"), L"%s 님이 레벨 %d 입니다")
        << "swapped arguments: shown unformatted";
    EXPECT_EQ(m_kTable.GetFormatText("ENTER", L"테이머"), L"%s 님이 레벨 %d 입니다") << "an argument short";
    EXPECT_EQ(m_kTable.GetFormatText("HP %d/%d", 5, 9), L"HP 5/9") << "an absent key formats the key itself";
    EXPECT_EQ(m_kTable.GetFormatText("BLANK", 1), L"");
}

TEST_F(UITextTest, AFileOfZeroEntriesLoadsEmpty)
{
    EXPECT_TRUE(LoadLoose(UITextFile({})));
    EXPECT_EQ(m_kTable.GetCount(), 0u);
}

// Feeds the loader damaged files, first loose and then from an archive, since both paths must
// reject the same bytes, leave the table empty and show no box.
TEST_F(UITextTest, TruncatedAndOversizedFilesFailCleanlyLooseAndPacked)
{
    const std::string kGood = UITextFile({ { "A", L"abc" } });
    std::string kOneOfTwo = kGood;
    // The first byte is the lowest one of the count, so this promises two entries while the data
    // ends after one.
    kOneOfTwo[0] = 2; // a count of 2 over one entry
    using Case = table_test::FileCase;
    // The cases cut the data at each stage of an entry: in the count, in the 8-byte key, before
    // the length and inside the text. Others give sizes that must be refused before they are used,
    // such as a count of 0x7FFFFFFF or a length of -1. A text may have up to 2047 units, so 2048
    // is the first length that fails.
    const Case kCases[] = {
        { "empty file", "" },
        { "half a count", std::string("\x01\x00", 2) },
        { "count without entries", BuildFile([](auto& f) { f.Count(1); }) },
        { "key cut short", BuildFile([](auto& f) { f.Count(1).U32(7); }) },
        { "no length", BuildFile([](auto& f) { f.Count(1).U64(7); }) },
        { "text cut short", BuildFile([](auto& f) { f.Count(1).U64(7).I32(3).U16('a').U16('b'); }) },
        { "one entry of two", kOneOfTwo },
        { "count far beyond the file", BuildFile([](auto& f) { f.Count(0x7FFFFFFF).U64(7).WideText(L"x"); }) },
        { "text longer than 2047 units", BuildFile([](auto& f) { f.Count(1).U64(7).WideText(std::wstring(2048, L'x')); }) },
        { "negative text length", BuildFile([](auto& f) { f.Count(1).U64(7).I32(-1); }) },
        { "huge text length", BuildFile([](auto& f) { f.Count(1).U64(7).I32(0x7FFFFFFF).U16('a'); }) },
        { "bytes after the last entry", kGood + std::string("\0\0", 2) },
    };
    test::TableFileSet kPacked;
    int nIndex = 0;
    for (const Case& c : kCases) {
        test::TableFileSet().Add(kKoreaUIText, c.kBytes).WriteLoose(m_kDir.Path());
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(m_kTable.Load(kKoreaBin, FT_FILE)) << c.szName;
        EXPECT_EQ(m_kTable.GetCount(), 0u) << c.szName << ": a failed load leaves the table empty";
        EXPECT_EQ(kBoxes.Count(), 0u) << c.szName;
        // Collects the same bytes for the second pass. Every case gets its own folder, so one
        // archive can hold them all under the same file name.
        kPacked.Add(CaseFolder(nIndex++) + "\\UIText.bin", c.kBytes);
    }

    OpenArchive(kPacked);
    // The numbering restarts so that each case finds the folder it was given in the first loop.
    nIndex = 0;
    for (const Case& c : kCases) {
        test::MessageBoxRecorder kBoxes;
        const std::string kFolder = CaseFolder(nIndex++);
        EXPECT_FALSE(m_kTable.Load(kFolder.c_str(), FT_FILEPACK)) << c.szName << " (archive)";
        EXPECT_EQ(m_kTable.GetCount(), 0u) << c.szName << " (archive)";
        EXPECT_EQ(kBoxes.Count(), 0u) << c.szName << " (archive)";
    }
}

// Both modes must report the full path of the Korean file. The archive is opened between the two
// loads and does contain a file of this name, but in the English folder, so there must be no
// fallback to another country.
TEST_F(UITextTest, AMissingFileFailsWithItsPathInEitherBinMode)
{
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load(kKoreaBin, FT_FILE));
    OpenArchive(test::TableFileSet().Add("Data\\Bin\\English\\UIText.bin", UITextFile({ { "A", L"a" } })));
    EXPECT_FALSE(m_kTable.Load(kKoreaBin, FT_FILEPACK)) << "the archive holds another country's file only";

    ASSERT_EQ(kBoxes.Count(), 2u);
    for (const test::RecordedBox& kBox : kBoxes.Boxes()) {
        EXPECT_EQ(kBox.text, L"Data\\Bin\\Korea_Tr\\UIText.bin 파일이 존재 하지 않습니다.");
        EXPECT_EQ(kBox.caption, L"CsMessage");
    }
}

// With no archive open the load fails before any file is looked up, so the box about an absent
// file does not appear.
TEST_F(UITextTest, ThePackModeFailsWhenTheArchiveIsNotOpen)
{
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load(kKoreaBin, FT_FILEPACK));
    EXPECT_EQ(kBoxes.Count(), 0u);
}

// A valid file is in place, so a count of 0 shows that these modes do not read it, and the load
// still reports success.
TEST_F(UITextTest, OtherModesLoadNothingAndSucceed)
{
    test::TableFileSet().Add(kKoreaUIText, UITextFile({ { "A", L"a" } })).WriteLoose(m_kDir.Path());
    for (int nMode : { 1, 4, -1 }) {
        EXPECT_TRUE(m_kTable.Load(kKoreaBin, nMode)) << nMode;
        EXPECT_EQ(m_kTable.GetCount(), 0u) << nMode;
    }
}

// Every country folder holds a UIText.bin whose "WHERE" text names the folder; Init must read the one of
// its country code, from disk (mode 2) and from the archive (mode 3).
class UITextCountryTest : public UITextTest, public testing::WithParamInterface<std::pair<int, const char*>> {
protected:
    static test::TableFileSet AllCountries()
    {
        // Seven folders are filled, one of which, Korea_Org, is not expected by any country code
        // in the suite. Reading it by mistake would return its own name and fail the comparison.
        test::TableFileSet kFiles;
        for (const char* szFolder : { "Korea_Tr", "Korea_Org", "English", "Thailand", "English_A", "Taiwan",
                                      "HongKong" }) {
            const std::string kFolder = szFolder;
            // Copying the folder name character by character into a wide string works because the
            // names are plain ASCII.
            kFiles.Add("Data\\Bin\\" + kFolder + "\\UIText.bin",
                       UITextFile({ { "WHERE", std::wstring(kFolder.begin(), kFolder.end()) } }));
        }
        return kFiles;
    }
};

TEST_P(UITextCountryTest, InitReadsTheCountrysFolderFromDisk)
{
    AllCountries().WriteLoose(m_kDir.Path());
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_UI_TEXT }), FT_FILE, GetParam().first));
    ASSERT_NE(g_pUITextMng, nullptr);
    const std::string kFolder = GetParam().second;
    EXPECT_EQ(g_pUITextMng->GetText("WHERE"), std::wstring(kFolder.begin(), kFolder.end()));
    // The one box is the notice that the tables are not read from the archive; the load itself
    // succeeds.
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"FileTable Type not FT_FILEPACK");
}

TEST_P(UITextCountryTest, InitReadsTheCountrysFolderFromTheArchive)
{
    OpenArchive(AllCountries());
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_UI_TEXT }), FT_FILEPACK, GetParam().first));
    ASSERT_NE(g_pUITextMng, nullptr);
    const std::string kFolder = GetParam().second;
    EXPECT_EQ(g_pUITextMng->GetText("WHERE"), std::wstring(kFolder.begin(), kFolder.end()));
    EXPECT_EQ(kBoxes.Count(), 0u) << "the shipping mode shows no box";
}

// Codes 100 and 101 share the folder Korea_Tr, and every other code has a folder of its own.
INSTANTIATE_TEST_SUITE_P(Countries, UITextCountryTest,
                         testing::Values(std::make_pair(100, "Korea_Tr"), std::make_pair(101, "Korea_Tr"),
                                         std::make_pair(102, "English"), std::make_pair(103, "Thailand"),
                                         std::make_pair(104, "English_A"), std::make_pair(105, "Taiwan"),
                                         std::make_pair(106, "HongKong")));

// Country 104 needs the English_A folder, but the archive holds just the Thai file. Start-up
// fails, yet the manager has already been created and stays in place, empty, until the tables are
// deleted.
TEST_F(UITextTest, InitFailsWhenTheArchiveLacksTheTable)
{
    OpenArchive(test::TableFileSet().Add("Data\\Bin\\Thailand\\UIText.bin", UITextFile({})));
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(InitTableRows(table_test::ProgramRows({ TABLE_UI_TEXT }), FT_FILEPACK, 104));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\English_A\\UIText.bin 파일이 존재 하지 않습니다.");
    ASSERT_NE(g_pUITextMng, nullptr);
    EXPECT_EQ(g_pUITextMng->GetCount(), 0u);
}

TEST_F(UITextTest, TheWorkbookLoadsTheSameTextsAndKeepsTheFirstOfATag)
{
    // The country code is a global that outlives this test, so its value is kept here and put back
    // at the end.
    const int nCountry = g_nCountryCode;
    g_nCountryCode = 100;
    const Entries kEntries = { { "ITEM_SCAN_OUTPUT_TEXT", L"분석 결과" }, { "EMPTY_TEXT", L"" },
                               { "LINES", L"한 줄\\n두 줄" } };
    ASSERT_TRUE(LoadLoose(UITextFile(kEntries)));
    test::WorkbookWriter kBook;
    // Row 0 holds the headings and row 1 has no tag. The three entries fill rows 2 to 4, which
    // leaves row 5 for the text without a tag and row 6 for the repeated one.
    kBook.Sheet(L"QV_UiText").Row(0, { L"tag", L"text" }).Row(1, { L"", L"" });
    int nRow = 2;
    for (const auto& [kKey, kText] : kEntries)
        kBook.Row(nRow++, { std::wstring(kKey.begin(), kKey.end()), kText });
    kBook.Row(nRow, { L"", L"no tag: skipped" }).Row(nRow + 1, { L"item_scan_output_text", L"second" });
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetUITextWorkbookPath()));

    CsUITextMng kWorkbook;
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(kWorkbook.Load(kKoreaBin, FT_EXCEL));
    EXPECT_EQ(kWorkbook.GetCount(), m_kTable.GetCount());
    for (const auto& [kKey, kText] : kEntries)
        EXPECT_EQ(kWorkbook.GetText(kKey.c_str()), m_kTable.GetText(kKey.c_str())) << kKey;
    // The repeated tag differs from the first in letter case alone and is still recognised. The
    // box quotes it as written in the later row, and the rows without a tag cause no box.
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"이미 사용중인 TAG (item_scan_output_text)");
    kWorkbook.Delete();

    // Removes the workbook to test the failing case with the same manager. The recorder keeps the
    // earlier box, so the new one is found at index 1.
    std::filesystem::remove(std::filesystem::current_path() / GetUITextWorkbookPath());
    ASSERT_TRUE(kWorkbook.Load(kKoreaBin, FT_EXCEL)) << "a sheet that does not open loads nothing";
    EXPECT_EQ(kWorkbook.GetCount(), 0u);
    ASSERT_EQ(kBoxes.Count(), 2u);
    EXPECT_EQ(kBoxes.Boxes()[1].text, L"QV_UI_Text Sheet Open Fail");
    g_nCountryCode = nCountry;
}
