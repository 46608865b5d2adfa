/*
 * Checks that a creature table and its companion maps load alike from loose binary files, from
 * archives and from spreadsheet workbooks, and that its lookups return the right values. Fixture
 * records are built in memory, written into the test folder, loaded through one table object and
 * then read back through its maps and getters. The nature lookups also read a second table through
 * a global pointer, so that table has to be loaded and the pointer set before they are called.
 * Failure cases remove or replace one input after a complete set has been written, then check the
 * message boxes and how much of the table survives.
 */
#include "client/table/CsNatureMng.h"
#include "client/table/CsPelkoMng.h"

#include "ProgramRows.h"
#include "PelkoTableData.h"
#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using table_test::SetText;

namespace {

constexpr const char* kBin = "Data\\Bin\\Korea_Tr";

using namespace pelko_data;

// Builds the shared input with deliberate repeats: creature 31001, its riding row, element 7 and
// deck 3 each appear twice with different content. A test can therefore tell from the surviving
// value which of the two records was kept.
PelkoFiles FullPelkoFiles()
{
    PelkoFiles kFiles;
    kFiles.vecPelko = { Pelko(31001, L"첫째", 2, { 16, 17, 18 }), Pelko(31002, L"둘째", 3, { 20, 21, 22 }),
                        Pelko(31001, L"dropped", 5) };
    kFiles.vecRide = { Ride(31001, 0.5f), Ride(31001, 9.0f) };
    // Both records are value-initialized and differ only in their name, so they collide on key 0
    // and the first one, "Vaccine", must win.
    kFiles.vecAttribute = { sATTRIBUTE_TYPE{}, sATTRIBUTE_TYPE{} };
    SetText(kFiles.vecAttribute[0].szName, "Vaccine");
    SetText(kFiles.vecAttribute[1].szName, "dropped");
    kFiles.vecNature = { sNATURE_TYPE{} };
    kFiles.vecNature[0].nId = 16;
    kFiles.vecNature[0].fCol7 = 0.25f;
    kFiles.vecElement = { WithId<sELEMENT>(7, L"불"), WithId<sELEMENT>(7, L"dropped") };
    kFiles.vecException = { WithId<sEXCEPTION>(31002, L"예외") };
    sBOOK_DECK kDeck{};
    kDeck.nId = 0xFFFE;
    SetText(kDeck.szName, L"덱");
    kDeck.aValue6[2] = -6;
    kFiles.vecBookDeck = { kDeck };
    // Deck 3 comes back after deck 5 with a single entry, so a loader that replaced or merged
    // decks would end with one or three entries instead of two.
    kFiles.vecDeck = { { 3, { Composition(1), Composition(2) } },
                       { 5, { Composition(3) } },
                       { 3, { Composition(9) } } };
    // Each inner list is one group in the file, while each entry carries its own group id. Id 10
    // is spread over both groups to show that the file grouping does not decide where an entry is
    // stored.
    kFiles.vecExchangeGroup = { { Exchange(10, 1), Exchange(11, 2) }, { Exchange(10, 3) } };
    return kFiles;
}

class PelkoTest : public table_test::TableFolderTest {
protected:
    void TearDown() override
    {
        // The tables are emptied before the base class tears down the test folder.
        m_kTable.Delete();
        m_kNature.Delete();
        // Some tests point the global at m_kNature or set it to null. m_kNature dies with the
        // fixture, so leaving the pointer in place would make it dangle for whatever test runs
        // next.
        g_pNatureMng = m_pSavedNature;
        TableFolderTest::TearDown();
    }

    // Writes the set as loose files under kBin and loads it from there in plain file mode. The
    // load result is returned rather than asserted, so the caller decides whether a failure ends
    // the test.
    bool LoadLoose(const PelkoFiles& kFiles)
    {
        WriteLoose(kFiles.Files(kBin));
        return m_kTable.Load(kBin, FT_FILE);
    }

    CsPelkoMng m_kTable;
    CsNatureMng m_kNature;
    // Captured when the fixture is constructed, before a test body can change the global, so
    // TearDown has the old value to restore.
    CsNatureMng* m_pSavedNature = g_pNatureMng;
};

} // namespace

TEST_F(PelkoTest, EveryMapOfTheFiveFilesKeepsTheFirstRecordOfAKey)
{
    // ASSERT is used because the checks that follow would only add noise, or dereference null, if
    // the load had failed.
    ASSERT_TRUE(LoadLoose(FullPelkoFiles()));
    const sINFO* pPelko = FindRecord(m_kTable.GetPelkoMap(), 31001);
    ASSERT_NE(pPelko, nullptr);
    EXPECT_STREQ(pPelko->szName, L"첫째");
    EXPECT_EQ(pPelko->nAttribute, 2);
    EXPECT_EQ(m_kTable.GetModelId(31001), 32001u);
    EXPECT_EQ(m_kTable.GetStatusMark(31002), 3);
    // An id that is not in the table yields 0 from both getters, so a caller cannot tell an absent
    // creature from one that stores 0.
    EXPECT_EQ(m_kTable.GetModelId(1), 0u);
    EXPECT_EQ(m_kTable.GetStatusMark(1), 0);

    ASSERT_NE(FindRecord(m_kTable.GetRideMap(), 31001), nullptr);
    EXPECT_FLOAT_EQ(FindRecord(m_kTable.GetRideMap(), 31001)->fCol18, 0.5f);
    EXPECT_EQ(FindRecord(m_kTable.GetRideMap(), 31001)->aCol13[1].nSecond, 9);
    // Attribute types are looked up here by key 0, the key shared by the two fixture records.
    ASSERT_NE(FindRecord(m_kTable.GetAttributeTypeMap(), 0), nullptr);
    EXPECT_STREQ(FindRecord(m_kTable.GetAttributeTypeMap(), 0)->szName, "Vaccine");
    ASSERT_NE(FindRecord(m_kTable.GetNatureTypeMap(), 16), nullptr);
    EXPECT_FLOAT_EQ(FindRecord(m_kTable.GetNatureTypeMap(), 16)->fCol7, 0.25f);
    EXPECT_STREQ(FindRecord(m_kTable.GetElementMap(), 7)->szName, L"불");
    EXPECT_STREQ(FindRecord(m_kTable.GetExceptionMap(), 31002)->szName, L"예외");
    ASSERT_NE(FindRecord(m_kTable.GetBookDeckMap(), 0xFFFE), nullptr);
    EXPECT_EQ(FindRecord(m_kTable.GetBookDeckMap(), 0xFFFE)->aValue6[2], -6);
}

TEST_F(PelkoTest, CompositionDecksAndDataExchangeGroupsAreRebuilt)
{
    ASSERT_TRUE(LoadLoose(FullPelkoFiles()));
    // The first deck 3 holds entries 1 and 2 and the later one holds 9. Two entries ending in 2
    // prove that the first was kept whole.
    const CsPelkoMng::sCOMPOSITION_DECK* pDeck = FindRecord(m_kTable.GetCompositionDeckMap(), 3);
    ASSERT_NE(pDeck, nullptr);
    ASSERT_EQ(pDeck->vecEntry.size(), 2u) << "the later deck 3 is dropped";
    EXPECT_EQ(pDeck->vecEntry[1].nCol3, 2);
    EXPECT_STREQ(pDeck->szName, L"") << "a deck read from the file has no name";
    ASSERT_NE(FindRecord(m_kTable.GetCompositionDeckMap(), 5), nullptr);
    EXPECT_EQ(FindRecord(m_kTable.GetCompositionDeckMap(), 5)->vecEntry.size(), 1u);

    // The file groups are {10:1, 11:2} and {10:3}. Regrouped by id they become 10 -> [1, 3] and 11
    // -> [2], so entries of one id keep the order in which the file lists them.
    const auto& kExchange = m_kTable.GetDataExchangeMap();
    ASSERT_EQ(kExchange.size(), 2u);
    ASSERT_EQ(kExchange.at(10).size(), 2u) << "entries go to their own group id, whatever file group holds them";
    EXPECT_EQ(kExchange.at(10)[0].nCol0, 1);
    EXPECT_EQ(kExchange.at(10)[1].nCol0, 3);
    EXPECT_EQ(kExchange.at(11)[0].nCol0, 2);
    EXPECT_STREQ(kExchange.at(11)[0].szCol3, "file.nif");
}

TEST(CsPelkoMng, ReservedPartnerIdsAreThoseFrom31001To31004)
{
    // Each end of the range is tested together with its outside neighbour, which catches an
    // off-by-one in either comparison.
    EXPECT_FALSE(CsPelkoMng::IsReservedPartnerId(31000));
    EXPECT_TRUE(CsPelkoMng::IsReservedPartnerId(31001));
    EXPECT_TRUE(CsPelkoMng::IsReservedPartnerId(31004));
    EXPECT_FALSE(CsPelkoMng::IsReservedPartnerId(31005));

    sINFO kPelko{};
    // The flag turns on between 10 and 11 and off between 16 and 17. Type 16 satisfies both
    // predicates, so the narrower check does not exclude the wider one.
    const std::pair<int32_t, bool> kSpecial[] = { { 10, false }, { 11, true }, { 16, true }, { 17, false } };
    for (const auto& [nType, bSpecial] : kSpecial) {
        kPelko.nEvoType = nType;
        EXPECT_EQ(kPelko.IsSpecialEvoType(), bSpecial) << nType;
        EXPECT_EQ(kPelko.IsEvoType16(), nType == 16) << nType;
    }
}

TEST_F(PelkoTest, AttributeMatchupFollowsTheTableOfBothAttributes)
{
    PelkoFiles kFiles;
    // Creature 100 + n has attribute n, so ids 100 to 106 cover the attributes 0 to 6 and the
    // loops below can turn an attribute straight into an id.
    for (uint32_t nAttribute = 0; nAttribute <= 6; ++nAttribute)
        kFiles.vecPelko.push_back(Pelko(100 + nAttribute, L"", static_cast<int32_t>(nAttribute)));
    ASSERT_TRUE(LoadLoose(kFiles));

    // Row a (attribute of A), column b (attribute of B), for a and b from 0 to 6.
    const int kExpected[7][7] = {
        //  b: 0  1  2  3  4  5  6
        { 0, 0, 0, 0, 0, 1, 0 }, // a = 0
        { 0, 2, 1, 1, 1, 1, 0 }, // a = 1
        { 0, 0, 2, 0, 1, 1, 0 }, // a = 2
        { 0, 0, 1, 2, 0, 1, 0 }, // a = 3
        { 0, 0, 0, 1, 2, 1, 0 }, // a = 4
        { 0, 0, 0, 0, 0, 2, 0 }, // a = 5
        { 0, 0, 0, 0, 0, 1, 0 }, // a = 6
    };
    // All 49 ordered pairs are checked because the table is not symmetric: attributes 1 against 2
    // give 1, while 2 against 1 give 0. Equal attributes give 2 for 1 to 5 but 0 for 0 and 6.
    // Attributes 2, 3 and 4 form a ring, with 2 giving 1 against 4, 4 against 3, and 3 against 2.
    for (uint32_t a = 0; a <= 6; ++a)
        for (uint32_t b = 0; b <= 6; ++b)
            EXPECT_EQ(m_kTable.GetAttributeMatchup(100 + a, 100 + b), kExpected[a][b]) << "a " << a << " b " << b;
    // Creature 105 has attribute 5, against which the other attributes give 1. A result of 0 for
    // the absent 999 therefore cannot come from treating it as some other attribute.
    EXPECT_EQ(m_kTable.GetAttributeMatchup(999, 105), 0) << "an absent creature has no matchup";
    EXPECT_EQ(m_kTable.GetAttributeMatchup(105, 999), 0);
}

// The relation values sit on both sides of each step: -21 gives 4, -20 to -1 give 1, 0 to 10 give
// 2, 11 to 20 give 0, and 21 upwards gives 3. The result is a code and does not grow with the
// relation.
TEST_F(PelkoTest, NatureMatchupMapsTheRelationAtItsBoundaries)
{
    // A's nature value i is 16; B's nature values run 16 + i, so the relation is entry i of nature 16.
    const std::pair<int16_t, int> kCases[] = { { -21, 4 }, { -20, 1 }, { -1, 1 }, { 0, 2 },  { 10, 2 },
                                               { 11, 0 },  { 20, 0 },  { 21, 3 },  { 500, 3 } };
    CsNatureMng::sNATURE kNature{};
    kNature.nNature = 16;
    PelkoFiles kFiles;
    // Case i fills slot i of nature 16 and creates creature 200 + i with nature 16 + i. For i = 5,
    // creature 205 has nature 21, the lookup reads slot 21 - 16 = 5, finds 11 and must return 0.
    for (size_t i = 0; i < std::size(kCases); ++i) {
        kNature.aValue[i] = kCases[i].first;
        const int32_t nTarget = static_cast<int32_t>(16 + i);
        kFiles.vecPelko.push_back(Pelko(static_cast<uint32_t>(200 + i), L"", 1, { nTarget, nTarget, nTarget }));
    }
    // Creature 100 is side A in each lookup. Its three natures are all 16, so the index chosen
    // cannot change which nature record is used.
    kFiles.vecPelko.push_back(Pelko(100, L"", 1, { 16, 16, 16 }));
    test::TableFileWriter kNatureFile;
    kNatureFile.Count(1).Record(kNature);
    WriteLoose(test::TableFileSet().Add("Data\\Bin\\Korea_Tr\\Nature.bin", kNatureFile.Str()));
    ASSERT_TRUE(m_kNature.Load(kBin, FT_FILE));
    // The matchup reads relations through this global and not through a parameter, so it has to
    // point at the loaded table before the first lookup.
    g_pNatureMng = &m_kNature;
    ASSERT_TRUE(LoadLoose(kFiles));

    for (size_t i = 0; i < std::size(kCases); ++i)
        for (int nIndex = 0; nIndex < 3; ++nIndex)
            EXPECT_EQ(m_kTable.GetNatureMatchup(100, static_cast<uint32_t>(200 + i), nIndex), kCases[i].second)
                << "relation " << kCases[i].first << " index " << nIndex;

    // What cannot be looked up counts as a relation of 0.
    EXPECT_EQ(m_kTable.GetNatureMatchup(100, 999, 0), 2);
    // Creature 200 has relation -21, which would give 4 for a valid index. Getting 2 for indexes 3
    // and -1 shows that an index outside 0 to 2 is refused and not clamped or wrapped.
    EXPECT_EQ(m_kTable.GetNatureMatchup(100, 200, 3), 2);
    EXPECT_EQ(m_kTable.GetNatureMatchup(100, 200, -1), 2);
    // Without a nature table the same pair that gave 4 falls back to 2. TearDown puts the saved
    // pointer back afterwards.
    g_pNatureMng = nullptr;
    EXPECT_EQ(m_kTable.GetNatureMatchup(100, 200, 0), 2);
}

TEST_F(PelkoTest, AMissingThirdFileFailsWithItsPathAndKeepsTheFilesBeforeIt)
{
    test::TableFileSet kFiles = FullPelkoFiles().Files(kBin);
    WriteLoose(kFiles);
    // remove returns false when there was nothing to delete. Asserting on it keeps the test from
    // passing merely because the path was wrong.
    ASSERT_TRUE(std::filesystem::remove(m_kDir / "Data\\Bin\\Korea_Tr\\New_Element.bin"));

    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load(kBin, FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\Korea_Tr\\New_Element.bin 파일이 존재 하지 않습니다.");
    // A missing file stops the load where it stands without rolling back, so the creature and
    // riding maps stay filled although Load returned false. Callers cannot take false to mean an
    // empty table.
    EXPECT_NE(FindRecord(m_kTable.GetPelkoMap(), 31001), nullptr) << "the creature list stays loaded";
    EXPECT_NE(FindRecord(m_kTable.GetRideMap(), 31001), nullptr);
    EXPECT_TRUE(m_kTable.GetElementMap().empty()) << "nothing after the missing file is read";
}

TEST_F(PelkoTest, ACompositionDeckLongerThanItsFileFailsCleanly)
{
    PelkoFiles kFiles = FullPelkoFiles();
    // This first set is valid. It supplies the other four files, and only the book file is
    // overwritten below.
    kFiles.vecDeck = { { 3, { Composition(1) } } };
    test::TableFileSet kSet = kFiles.Files(kBin);
    WriteLoose(kSet);
    // Rewrite the book file with an entry count of 40 for its one deck.
    test::TableFileWriter kBook;
    // The three plain sections have to come first and in this order, or the reader would fail
    // earlier than at the deck this test is about.
    kBook.PlainSection(kFiles.vecElement).PlainSection(kFiles.vecException).PlainSection(kFiles.vecBookDeck);
    // One deck with id 3 announces 40 entries but is followed by a single record, so the reader
    // runs out of bytes inside the deck.
    kBook.Count(1).U16(3).U16(40).Record(Composition(1));
    WriteLoose(test::TableFileSet().Add("Data\\Bin\\Korea_Tr\\Pelko_Book.bin", kBook.Str()));

    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load(kBin, FT_FILE));
    // Creatures are read before the book, so an empty creature map means that the loaded data was
    // thrown away. This differs from a missing file, which keeps the earlier maps and shows a box;
    // here no box appears.
    EXPECT_TRUE(m_kTable.GetPelkoMap().empty()) << "a malformed file leaves the whole table empty";
    EXPECT_TRUE(m_kTable.GetCompositionDeckMap().empty());
    EXPECT_EQ(kBoxes.Count(), 0u);
}

TEST_F(PelkoTest, TheTableSystemLoadsTheFiveFilesFromTheArchive)
{
    // The first archive set is empty and no loose files are written, so the data can only come
    // from the second one.
    OpenArchives(test::TableFileSet(), FullPelkoFiles().Files("Data\\Bin\\Taiwan"));
    // The path is not passed in: country 105 has to lead to the Taiwan folder used for the archive
    // entries above. The call also has to create the global table object.
    ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_PELKO }), FT_FILEPACK, 105));
    ASSERT_NE(g_pPelkoMng, nullptr);
    EXPECT_EQ(g_pPelkoMng->GetModelId(31002), 32002u);
    EXPECT_EQ(g_pPelkoMng->GetDataExchangeMap().size(), 2u);
    // Deleting through the table system must also clear the global pointer, so later code can test
    // it for null.
    CsTableMng::Delete();
    EXPECT_EQ(g_pPelkoMng, nullptr);
}

TEST_F(PelkoTest, TheWorkbooksLoadTheSameTablesAsTheFiles)
{
    for (const auto& [nCountry, szBin] : { std::pair{ 100, "Data\\Bin\\Korea_Tr" }, std::pair{ 105, "Data\\Bin\\Taiwan" } }) {
        SCOPED_TRACE(nCountry);
        // The country is set before anything is written or loaded, so that writer and loaders work
        // under the same code.
        g_nCountryCode = nCountry;
        const PelkoFiles f = WorkbookPelkoFiles(nCountry == 100 ? L"아구몬" : L"我们的龙");
        WriteLoose(f.Files(szBin));
        WritePelkoWorkbooks(f, nCountry == 100);

        CsPelkoMng kFileTable, kWorkbook;
        ASSERT_TRUE(kFileTable.Load(szBin, FT_FILE));
        test::MessageBoxRecorder kBoxes;
        ASSERT_TRUE(kWorkbook.Load(szBin, FT_EXCEL));
        EXPECT_EQ(kBoxes.Count(), 0u);
        // File and workbook tables come from the same fixture, so differences here come from the
        // two loading paths.
        ExpectSamePelkos(kFileTable, kWorkbook);
        // Deck names are checked on their own because the binary file does not carry them: its
        // decks have an empty name, while those from the workbook are named.
        const CsPelkoMng::sCOMPOSITION_DECK* pDeck = FindRecord(kWorkbook.GetCompositionDeckMap(), 3);
        ASSERT_NE(pDeck, nullptr);
        EXPECT_STREQ(pDeck->szName, nCountry == 100 ? L"조합" : L"combination") << "the workbook names its decks";
        // These tables are local to the loop, and the fixture's TearDown deletes only its own
        // members.
        kFileTable.Delete();
        kWorkbook.Delete();
    }
}

TEST_F(PelkoTest, WorkbookRulesOfTheListDistancesAndRiding)
{
    g_nCountryCode = 100;
    PelkoFiles f = WorkbookPelkoFiles(L"아구몬");
    // Creature 31003 is placed below the empty row of the list, and riding row 77 has no creature
    // at all. Each should lead to one box without failing the load.
    f.vecPelko.push_back(FullPelko(31003, L"after the empty id", 3));
    f.vecRide.push_back(FullRide(77, L"no such creature"));
    WritePelkoWorkbooks(f, true);
    // Replaces the list workbook written above. Row 4 has an empty id but a filled name, which
    // shows that the id alone ends the list.
    test::WorkbookWriter kList;
    kList.Sheet(L"Pelko_List");
    kList.Row(2, PelkoRow(f.vecPelko[0], true)).Row(3, PelkoRow(f.vecPelko[1], true));
    kList.Row(4, { test::Cell(), test::Cell(), 5, L"an empty id ends the list" }).Row(5, PelkoRow(f.vecPelko[2], true));
    ASSERT_TRUE(table_test::SaveWorkbook(kList, GetWorkbookPath("QV_Pelko_List")));
    test::WorkbookWriter kAni;
    kAni.Sheet(L"QV_PelkoANI");
    // The row with id 0 is passed over silently, and reading goes on after it. The unknown 31003
    // is reported, and the row after that is still applied. Id 4000000000 exceeds the signed
    // 32-bit maximum of 2147483647, so it also shows that ids are read as unsigned.
    kAni.Row(2, { 31001, test::Cell(), test::Cell(), test::Cell(), 120.5, 240, 0 })
        .Row(3, { 0, 1, 1, 1, 1, 1, 1 })
        .Row(4, { 31003, test::Cell(), test::Cell(), test::Cell(), 1, 1, 1 })
        .Row(5, { 4000000000u, test::Cell(), test::Cell(), test::Cell(), 10, 20, 30 });
    ASSERT_TRUE(table_test::SaveWorkbook(kAni, GetWorkbookPath("QV_PelkoANI")));

    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kTable.Load(kBin, FT_EXCEL));
    EXPECT_EQ(m_kTable.GetPelkoMap().size(), 2u) << "the list ends at its first empty id";
    const sINFO* pPelko = FindRecord(m_kTable.GetPelkoMap(), 31001);
    ASSERT_NE(pPelko, nullptr);
    EXPECT_FLOAT_EQ(pPelko->aDistance[0], 120.5f);
    EXPECT_FLOAT_EQ(pPelko->aDistance[1], 240.0f);
    // The row gives 120.5, 240 and 0, so the stored distances are 120.5, 240 and 240.
    EXPECT_FLOAT_EQ(pPelko->aDistance[2], 240.0f) << "a third distance of 0 takes the second";
    EXPECT_FLOAT_EQ(FindRecord(m_kTable.GetPelkoMap(), 4000000000u)->aDistance[2], 30.0f);
    EXPECT_EQ(FindRecord(m_kTable.GetRideMap(), 77), nullptr) << "riding of a creature not in the list";
    EXPECT_NE(FindRecord(m_kTable.GetRideMap(), 31001), nullptr);
    // The order of the boxes is part of the check: the distance row is reported before the riding
    // row.
    ASSERT_EQ(kBoxes.Count(), 2u);
    EXPECT_EQ(kBoxes.Boxes()[0].text,
              L"QV_PelkoANI.xls 에 존재 하지만 QV_Pelko_List.xls 에 존재 하지 않는 펠코이 있습니다.\nPelko ID = 31003");
    EXPECT_EQ(kBoxes.Boxes()[1].text,
              L"QV_Riding.xls 에 존재 하지만 QV_Pelko_List.xls 에 존재 하지 않는 펠코이 있습니다.\nPelko ID = 77");
}

TEST_F(PelkoTest, WithoutACreatureListEveryRidingRowIsTaken)
{
    g_nCountryCode = 100;
    PelkoFiles f = WorkbookPelkoFiles(L"아구몬");
    WritePelkoWorkbooks(f, true);
    std::filesystem::remove(std::filesystem::current_path() / GetWorkbookPath("QV_Pelko_List"));
    test::MessageBoxRecorder kBoxes;
    // A missing list workbook is not an error: the load succeeds without a box and the creature
    // map stays empty. The check of riding rows against the list is then dropped, since it would
    // otherwise reject both rows.
    ASSERT_TRUE(m_kTable.Load(kBin, FT_EXCEL));
    EXPECT_TRUE(m_kTable.GetPelkoMap().empty());
    EXPECT_EQ(m_kTable.GetRideMap().size(), 2u);
    EXPECT_TRUE(m_kTable.GetDataExchangeMap().empty()) << "a sheet that is not there gives no entry";
    EXPECT_EQ(kBoxes.Count(), 0u);
}

// A run of rows with the same deck id forms a group, and a new group of an id replaces the stored
// one. This is the reverse of the binary file, where the first deck of an id is kept.
TEST_F(PelkoTest, CompositionDeckGroupsAndALaterGroupOfAnIdReplacesTheEarlier)
{
    g_nCountryCode = 100;
    struct Case {
        const char* szName;
        std::vector<int> vecRowDeck;     // the deck id of each row (its entry value is the row index)
        std::vector<uint16_t> vecDeck;   // the decks stored
        std::vector<std::vector<int32_t>> vecEntries;  // their entries
    };
    // In "3, 5, 3" row 2 opens a new group for deck 3 and replaces row 0, leaving 3 -> {2} and 5
    // -> {1}. In the last case the rows of decks 0 and 9 are skipped without ending the group, so
    // deck 3 collects rows 0, 2 and 4.
    const Case kCases[] = {
        { "3, 3, 5", { 3, 3, 5 }, { 3, 5 }, { { 0, 1 }, { 2 } } },
        { "3, 5, 3", { 3, 5, 3 }, { 3, 5 }, { { 2 }, { 1 } } },
        { "3, 5, 5, 3, 3", { 3, 5, 5, 3, 3 }, { 3, 5 }, { { 3, 4 }, { 1, 2 } } },
        { "0 and 9 (no book deck) are skipped", { 3, 0, 3, 9, 3 }, { 3 }, { { 0, 2, 4 } } },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        PelkoFiles f = WorkbookPelkoFiles(L"아구몬");
        f.vecBookDeck.push_back(f.vecBookDeck[0]);
        f.vecBookDeck[1].nId = 5;
        f.vecDeck.clear();
        // Supplies the other workbooks. The book workbook is replaced right below by one with the
        // rows of this case.
        WritePelkoWorkbooks(f, true);
        test::WorkbookWriter kBook;
        kBook.Sheet(L"Data").Sheet(L"Exception_Pelko").Sheet(L"Book_Deck");
        // Decks 3 and 5 are marked with 1 in the first column. Deck 9 has 0 there and so does not
        // count as a book deck, which is why its composition rows are skipped.
        kBook.Row(2, { 1, 3 }).Row(3, { 1, 5 }).Row(4, { 0, 9 });
        kBook.Sheet(L"Composition_Deck");
        // Data starts at row 2, and the row index goes into the column read back as nCol3, so each
        // stored entry tells which row it came from.
        for (size_t i = 0; i < c.vecRowDeck.size(); ++i)
            kBook.Row(2 + static_cast<int>(i), { c.vecRowDeck[i], L"덱 이름", test::Cell(), static_cast<int>(i) });
        ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Pelko_Book")));

        ASSERT_TRUE(m_kTable.Load(kBin, FT_EXCEL));
        const auto& kDecks = m_kTable.GetCompositionDeckMap();
        ASSERT_EQ(kDecks.size(), c.vecDeck.size());
        for (size_t d = 0; d < c.vecDeck.size(); ++d) {
            const CsPelkoMng::sCOMPOSITION_DECK* pDeck = FindRecord(kDecks, c.vecDeck[d]);
            ASSERT_NE(pDeck, nullptr) << c.vecDeck[d];
            EXPECT_STREQ(pDeck->szName, L"덱 이름");
            std::vector<int32_t> vecValues;
            for (const sCOMPOSITION& k : pDeck->vecEntry)
                vecValues.push_back(k.nCol3);
            EXPECT_EQ(vecValues, c.vecEntries[d]) << "deck " << c.vecDeck[d];
        }
        // The table is reused by the next case, so it is emptied to keep decks from carrying over.
        m_kTable.Delete();
    }
}

TEST_F(PelkoTest, AMissingCreatureBookSheetFailsTheWorkbookLoadWithItsBox)
{
    g_nCountryCode = 100;
    for (const wchar_t* szMissing : { L"Data", L"Exception_Pelko", L"Book_Deck", L"Composition_Deck" }) {
        SCOPED_TRACE(szMissing);
        // The complete set is rewritten on each pass, so the one sheet left out below is the sole
        // difference from a loadable input.
        WritePelkoWorkbooks(WorkbookPelkoFiles(L"아구몬"), true);
        test::WorkbookWriter kBook;
        // The comparison goes through std::wstring because comparing two wchar_t pointers would
        // compare addresses and not text.
        for (const wchar_t* szSheet : { L"Data", L"Exception_Pelko", L"Book_Deck", L"Composition_Deck" })
            if (std::wstring(szSheet) != szMissing)
                kBook.Sheet(szSheet).Row(2, { 1, 1 });
        ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Pelko_Book")));
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(m_kTable.Load(kBin, FT_EXCEL));
        ASSERT_EQ(kBoxes.Count(), 1u);
        EXPECT_EQ(kBoxes.Boxes()[0].text, std::wstring(L"GameData\\Korea\\QV_Pelko_Book.xls\n") + szMissing +
                                              L" 시트 오픈 실패. Excel 수정이 필요합니다.");
        // As with a missing binary file, a failure in the book keeps what was loaded before it.
        EXPECT_EQ(m_kTable.GetPelkoMap().size(), 2u) << "what came before the book stays";
        EXPECT_TRUE(m_kTable.GetDataExchangeMap().empty()) << "nothing after the book is read";
        m_kTable.Delete();
    }
}

TEST_F(PelkoTest, ATooLongOptionDescriptionShowsItsBoxAndIsCut)
{
    g_nCountryCode = 100;
    PelkoFiles f = WorkbookPelkoFiles(L"아구몬");
    std::wstring kLong(600, L'가');
    WritePelkoWorkbooks(f, true);
    test::WorkbookWriter kBook;
    // The limit of 512 includes the terminator. The 600 characters of element 7 are over it and
    // get cut to 511, while the 511 of element 8 fit exactly and must not raise a second box.
    kBook.Sheet(L"Data").Row(2, { 7, L"불", test::Cell(), 1, kLong }).Row(3, { 8, L"물", test::Cell(), 1, std::wstring(511, L'x') });
    kBook.Sheet(L"Exception_Pelko").Sheet(L"Book_Deck").Sheet(L"Composition_Deck");
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Pelko_Book")));
    test::MessageBoxRecorder kBoxes;
    // A text that is too long is reported and shortened, but the load still succeeds.
    ASSERT_TRUE(m_kTable.Load(kBin, FT_EXCEL));
    ASSERT_EQ(kBoxes.Count(), 1u) << "511 characters fit";
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"GameData\\Korea\\QV_Pelko_Book.xls\nData 시트의 옵션설명 문자열이 너무 깁니다. \n"
                                      L"현재길이 : 600 / 제한길이 : 512");
    ASSERT_NE(FindRecord(m_kTable.GetElementMap(), 7), nullptr);
    EXPECT_EQ(std::wstring(FindRecord(m_kTable.GetElementMap(), 7)->szDesc), std::wstring(511, L'가'));
}
