/*
 * Checks CsGotchaMng against a binary file of three sections, machines, item groups and prizes,
 * and against a workbook with the same content. A machine's index is its position in the file, and
 * a lookup must match both that index and the NPC id. Groups are found by id. Prizes are found in
 * two steps: FindMachineItemIndex turns an NPC id and a value into an index, which GetMachineItem
 * and UpdateMachineItem then take. A failed load must leave all three parts empty.
 */
#include "client/table/CsGotchaMng.h"

#include "client/table/FixedText.h"
#include "client/table/TableRow.h"

#include "ProgramRows.h"
#include "GotchaTableData.h"
#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"

#include <cstring>
#include <utility>
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using table_test::SetText;
using table_test::BuildFile;

using namespace gotcha_data;

namespace {

constexpr const char* kKoreaBin = "Data\\Bin\\Korea_Tr";

// NPC 500 has machines 0 and 2, NPC 600 machine 1. Prizes 0-1 belong to NPC 500, prize 2 to NPC 600.
std::string GotchaFile()
{
    test::TableFileWriter kFile;
    kFile.PlainSection(std::vector{ Machine(500, 1), Machine(600, 1), Machine(500, 0) });
    // Group 7 comes twice with different numbers, so a test can tell which record was kept.
    kFile.PlainSection(std::vector{ Group(7, 100), Group(8, 200), Group(7, 300) });
    // The second name fills its field with 64 characters and leaves no room for a terminator.
    kFile.PlainSection(std::vector{ Prize(500, 11, L"캡슐 A", 1), Prize(500, 12, std::wstring(64, L'x'), 2),
                                    Prize(600, 11, L"capsule C", 3) });
    return kFile.Str();
}

class GotchaTableTest : public table_test::ManagerTest<CsGotchaMng> {
protected:
    GotchaTableTest() : ManagerTest(kKoreaBin, "Gotcha.bin") {}
};

} // namespace

TEST_F(GotchaTableTest, MachinesAreFoundByIndexAndNpcAndTheScanEnds)
{
    ASSERT_TRUE(LoadLoose(GotchaFile()));
    ASSERT_EQ(m_kTable.GetMachineCount(), 3);

    // The names are close: FindMachineItem returns a machine (sMACHINE), while GetMachineItem
    // further down returns a prize (sMACHINE_ITEM).
    const CsGotchaMng::sMACHINE* pFirst = m_kTable.FindMachineItem(500, 0);
    ASSERT_NE(pFirst, nullptr);
    // Dates and times are packed as decimal digits: 2010 * 10000 + 3 * 100 + 5 = 20100305, and
    // 23:59:00 gives 235900.
    EXPECT_EQ(pFirst->nFirstDate, 20100305);
    EXPECT_EQ(pFirst->nFirstTime, 235900);
    EXPECT_EQ(pFirst->nShowValue, -2);
    EXPECT_EQ(pFirst->nMinLevel, 10);
    EXPECT_EQ(pFirst->nMaxLevel, 99);
    EXPECT_EQ(pFirst->nCountMode, 3);
    EXPECT_EQ(m_kTable.FindMachineItem(500, 1), nullptr) << "index 1 is NPC 600's";
    EXPECT_NE(m_kTable.FindMachineItem(500, 2), nullptr) << "the NPC's second machine, at its own later index";
    EXPECT_EQ(m_kTable.FindMachineItem(500, 3), nullptr) << "nothing stored there";
    EXPECT_EQ(m_kTable.FindMachineItem(500, -1), nullptr);

    struct Case {
        int32_t nNpc;
        int nFrom;
        int nWant;
    };
    // The start index is included, so a caller steps through an NPC's machines by passing the last
    // result plus 1: 500 gives 0, then from 1 gives 2, then from 3 gives kNotFound and the scan
    // ends. A negative start works like 0.
    const Case kCases[] = {
        { 500, 0, 0 },  { 500, 1, 2 }, { 500, 3, CsGotchaMng::kNotFound }, { 600, 0, 1 },
        { 700, 0, CsGotchaMng::kNotFound }, { 600, -5, 1 },
    };
    for (const Case& c : kCases)
        EXPECT_EQ(m_kTable.FindNextMachineIndex(c.nNpc, c.nFrom), c.nWant) << c.nNpc << " from " << c.nFrom;
}

TEST_F(GotchaTableTest, ItemGroupsKeepTheLaterRecordOfAnId)
{
    ASSERT_TRUE(LoadLoose(GotchaFile()));
    const CsGotchaMng::sITEM_GROUP* pGroup = m_kTable.FindItemGroup(7);
    ASSERT_NE(pGroup, nullptr);
    // The first record of group 7 would give 100 here and 109 in the last place.
    EXPECT_EQ(pGroup->aFirst[0], 300);
    EXPECT_EQ(pGroup->aFirst[9], 309);
    EXPECT_EQ(pGroup->aSecond[9], -9);
    ASSERT_NE(m_kTable.FindItemGroup(8), nullptr);
    EXPECT_EQ(m_kTable.FindItemGroup(9), nullptr);
}

TEST_F(GotchaTableTest, PrizeLookupsAndUpdatesNeverTouchAnotherMachinesPrize)
{
    ASSERT_TRUE(LoadLoose(GotchaFile()));
    ASSERT_EQ(m_kTable.GetMachineItemCount(), 3);
    EXPECT_EQ(FixedTextView(m_kTable.GetMachineItem(0)->szName), L"캡슐 A");
    EXPECT_EQ(FixedTextView(m_kTable.GetMachineItem(1)->szName).size(), 63u) << "a full name field is closed";
    // Valid prize indexes are 0 to 2; these two lie just outside either end.
    EXPECT_EQ(m_kTable.GetMachineItem(3), nullptr);
    EXPECT_EQ(m_kTable.GetMachineItem(-1), nullptr);

    EXPECT_EQ(m_kTable.FindMachineItemIndex(500, 11), 0);
    EXPECT_EQ(m_kTable.FindMachineItemIndex(600, 11), 2) << "the NPC and the value together pick the prize";
    EXPECT_EQ(m_kTable.FindMachineItemIndex(600, 12), CsGotchaMng::kNotFound);
    EXPECT_EQ(m_kTable.FindMachineItemIndex(700, 11), CsGotchaMng::kNotFound);

    // A server update for a prize the table does not know is refused: prize 0 keeps its values.
    CsGotchaMng::sMACHINE_ITEM kUnknown = Prize(600, 12, L"server", 99);
    // Differs from the 5 the loaded prizes have, so a write to the wrong prize shows up in the
    // loop below.
    kUnknown.nCount = 40;
    // The lookup misses, so kNotFound goes straight into the update, as it would from a caller who
    // does not check the index.
    EXPECT_FALSE(m_kTable.UpdateMachineItem(kUnknown, m_kTable.FindMachineItemIndex(600, 12)));
    EXPECT_FALSE(m_kTable.UpdateMachineItem(kUnknown, -1));
    for (int i = 0; i < m_kTable.GetMachineItemCount(); ++i)
        EXPECT_EQ(m_kTable.GetMachineItem(i)->nCount, 5) << i;
    EXPECT_EQ(m_kTable.GetMachineItem(0)->nNpcID, 500);

    // A known one takes the NPC id, value and counter; its name and code stay.
    CsGotchaMng::sMACHINE_ITEM kUpdate = Prize(600, 13, L"server", 99);
    kUpdate.nCount = 40;
    // The prize is looked up by its old value, 11. The update changes that value to 13, so the
    // lookup has to come first.
    ASSERT_TRUE(m_kTable.UpdateMachineItem(kUpdate, m_kTable.FindMachineItemIndex(600, 11)));
    const CsGotchaMng::sMACHINE_ITEM* pPrize = m_kTable.GetMachineItem(2);
    EXPECT_EQ(pPrize->nValue, 13);
    EXPECT_EQ(pPrize->nCount, 40);
    // The update carried code 99 and the name server, so the old code and name show that neither
    // was copied.
    EXPECT_EQ(pPrize->nCode, 3);
    EXPECT_EQ(FixedTextView(pPrize->szName), L"capsule C");
}

TEST_F(GotchaTableTest, InitLoadsItFromTheTableArchive)
{
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add("Data\\Bin\\English\\Gotcha.bin", GotchaFile()));
    const std::vector<sTABLE_ROW> kRows = table_test::ProgramRows({ TABLE_GOTCHA });
    ASSERT_EQ(kRows.size(), 1u);
    // The call takes a country code and no folder; with 102 the table is read from the archive's
    // English folder.
    ASSERT_TRUE(InitTableRows(kRows, FT_FILEPACK, 102));
    ASSERT_NE(g_pGotchaMng, nullptr);
    EXPECT_EQ(g_pGotchaMng->GetMachineItemCount(), 3);
    // Clears the global manager, so no later test sees this one's prizes.
    DeleteTableRows(kRows);
    EXPECT_EQ(g_pGotchaMng, nullptr);
}

TEST_F(GotchaTableTest, MalformedFilesFailCleanly)
{
    const std::string kGood = GotchaFile();
    using Case = table_test::FileCase;
    // Each section in turn claims more records than follow. The prize count 0x7FFFFFFF is large
    // enough that its product with the record size no longer fits 32 bits. The last two cases are
    // a good file one byte short and one byte long.
    const Case kCases[] = {
        { "empty file", "" },
        { "machine count beyond the file", BuildFile([](auto& f) { f.Count(2).Record(Machine(1, 1)).Count(0).Count(0); }) },
        { "group count beyond the file", BuildFile([](auto& f) { f.Count(0).Count(1).Count(0); }) },
        { "prize count beyond the file", BuildFile([](auto& f) { f.Count(0).Count(0).Count(0x7FFFFFFF); }) },
        { "cut short", kGood.substr(0, kGood.size() - 1) },
        { "bytes after the last section", kGood + std::string(1, '\0') },
    };
    for (const Case& c : kCases) {
        EXPECT_FALSE(LoadLoose(c.kBytes)) << c.szName;
        // In the cut file the machines and groups are whole and the damage is in the prizes, yet
        // the sections already read must be gone too.
        EXPECT_EQ(m_kTable.GetMachineCount(), 0) << c.szName;
        EXPECT_EQ(m_kTable.GetMachineItemCount(), 0) << c.szName;
        EXPECT_EQ(m_kTable.FindItemGroup(7), nullptr) << c.szName;
    }
}

TEST_F(GotchaTableTest, TheWorkbookLoadsTheSameMachinesPrizesAndGroups)
{
    g_nCountryCode = 100;
    // Prize sets the counter to 5, but the workbook cannot supply it. The file's records therefore
    // get 0 as well, or the byte comparison below would fail.
    auto prize = [](int32_t nNpcID, int32_t nValue, const std::wstring& kName, int32_t nCode) {
        CsGotchaMng::sMACHINE_ITEM k = Prize(nNpcID, nValue, kName, nCode);
        k.nCount = 0;  // kept by the server: no column
        return k;
    };
    // 63 characters is the longest name that fits the field together with its terminator.
    const std::vector<CsGotchaMng::sMACHINE_ITEM> kFirst = { prize(500, 11, L"캡슐 A", 1),
                                                             prize(500, 12, std::wstring(63, L'x'), 2) };
    const std::vector<CsGotchaMng::sMACHINE_ITEM> kThird = { prize(500, 13, L"capsule C", 3) };
    test::TableFileWriter kFile;
    kFile.PlainSection(std::vector{ Machine(500, 1), Machine(600, 1), Machine(500, 0) });
    // Group 7 stands here once, with the numbers of the later workbook row, since that is the one
    // expected to win.
    kFile.PlainSection(std::vector{ Group(7, 300), Group(8, 200) });
    kFile.PlainSection(std::vector{ kFirst[0], kFirst[1], kThird[0] });
    WriteTableFile(kKoreaBin, kFile.Str());

    test::WorkbookWriter kBook;
    kBook.Sheet(L"Gotcha_Machine").Row(0, { L"npc" }).Row(1, { L"" });
    // The three machine rows give the same dates and times in different forms: text without
    // leading zeros, text with them, and real date and time cells. 1:2:3 and 01:02:03 must both
    // give 10203.
    kBook.Row(2, MachineRow(Machine(500, 1), kFirst, L"2010-3-5", L"2010-12-31", L"23:59:0", L"1:2:3"));
    kBook.Row(3, MachineRow(Machine(600, 1), {}, L"2010-03-05", L"2010-12-31", L"23:59:00", L"01:02:03"));
    auto kThirdRow = MachineRow(Machine(500, 0), kThird, L"", L"", L"", L"");
    // Columns 4 and 5 take the dates and 6 and 7 the times, replacing the empty texts passed to
    // MachineRow.
    kThirdRow[4] = test::CellDate{ 2010, 3, 5, 0, 0, 0, test::CellDate::eKIND::Date };
    kThirdRow[5] = test::CellDate{ 2010, 12, 31, 0, 0, 0, test::CellDate::eKIND::Date };
    kThirdRow[6] = test::CellDate{ 0, 0, 0, 23, 59, 0, test::CellDate::eKIND::Time };
    kThirdRow[7] = test::CellDate{ 0, 0, 0, 1, 2, 3, test::CellDate::eKIND::Time };
    kBook.Row(4, kThirdRow);
    kBook.Sheet(L"Gotcha_Item").Row(0, { L"group" }).Row(1, { L"" });
    // The row numbers keep the list's order: group 7 with 100 goes to row 2, group 8 to row 3 and
    // group 7 with 300 to row 4, so the later record of 7 is also the lower one.
    for (const auto& k : { Group(7, 100), Group(8, 200), Group(7, 300) })
        kBook.Row(k.nGroupID == 8 ? 3 : (k.aFirst[0] == 100 ? 2 : 4), GroupRow(k));
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("Gotcha")));

    CsGotchaMng kFileTable, kWorkbook;
    ASSERT_TRUE(kFileTable.Load(kKoreaBin, FT_FILE));
    ASSERT_TRUE(kWorkbook.Load(kKoreaBin, FT_EXCEL));
    ASSERT_EQ(kWorkbook.GetMachineCount(), 3);
    for (const auto& [nIndex, nNpc] : { std::pair{ 0, 500 }, std::pair{ 1, 600 }, std::pair{ 2, 500 } }) {
        // Checked before the comparison, because memcmp must not be given a null pointer.
        ASSERT_NE(kWorkbook.FindMachineItem(nNpc, nIndex), nullptr) << nIndex;
        // Whole records are compared as bytes, including what follows a name's terminator in the
        // prizes, so bytes that the workbook does not set have to match the file's too.
        EXPECT_EQ(std::memcmp(kWorkbook.FindMachineItem(nNpc, nIndex), kFileTable.FindMachineItem(nNpc, nIndex),
                              sizeof(CsGotchaMng::sMACHINE)), 0) << "machine " << nIndex;
    }
    // The machine rows bring 2, 0 and 1 prizes, so the third row's prize gets index 2, right after
    // the first row's.
    ASSERT_EQ(kWorkbook.GetMachineItemCount(), 3) << "the row with no prizes takes no index";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(kWorkbook.GetMachineItem(i), kFileTable.GetMachineItem(i), sizeof(CsGotchaMng::sMACHINE_ITEM)), 0)
            << "prize " << i;
    for (uint16_t nGroup : { 7, 8 }) {
        ASSERT_NE(kWorkbook.FindItemGroup(nGroup), nullptr);
        EXPECT_EQ(std::memcmp(kWorkbook.FindItemGroup(nGroup), kFileTable.FindItemGroup(nGroup), sizeof(CsGotchaMng::sITEM_GROUP)), 0);
    }

    g_nCountryCode = 105;  // no gotcha workbook for this country
    CsGotchaMng kNone;
    // Having no workbook is not an error: the load succeeds and the table stays empty.
    ASSERT_TRUE(kNone.Load("Data\\Bin\\Taiwan", FT_EXCEL));
    EXPECT_EQ(kNone.GetMachineCount(), 0);
}
