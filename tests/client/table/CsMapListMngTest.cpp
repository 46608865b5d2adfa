/*
 * These tests load small map lists and check lookup by id and by file name, the handling of
 * repeated ids, the copy mode of Load and the report for a missing file. Records come from
 * MapRecord, and MapListFile turns them into the bytes that LoadLoose gives to the fixture's
 * table. The copy test also swaps the global map list pointer, which it must put back before its
 * local tables go away.
 */
#include "client/table/CsMapListMng.h"

#include "MapTableFiles.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <string>

using table_test::MapListFile;
using table_test::MapRecord;

namespace {

constexpr const char* kBin = "Data\\Bin\\Korea_Tr";

class MapListTest : public table_test::ManagerTest<CsMapListMng> {
protected:
    MapListTest() : ManagerTest(kBin, "MapList.bin") {}
};

} // namespace

TEST_F(MapListTest, FindMapByFileNameComparesOnlyTheFileNameWithoutRegardToCase)
{
    // Map 3 is written before map 2 although both share a file name, so the expected 2 shows that
    // id order decides and not file order.
    ASSERT_TRUE(LoadLoose(MapListFile({
        MapRecord(3, "Data\\Map\\Town\\Map01.nif"),
        MapRecord(1, "Data/Map/Field/field.NIF"),
        MapRecord(2, "Data\\Map\\Other\\MAP01.NIF"),
        MapRecord(4, "Data\\Map\\Ends\\"),
        MapRecord(5, "bare.nif"),
    })));

    struct Case {
        const char* szPath;
        int32_t nMapId;   // 0: no record
    };
    const Case kCases[] = {
        { "x\\Y\\MAP01.NIF", 2 },            // ids 2 and 3 both match: the lower id wins
        { "map01.nif", 2 },
        { "C:/game/data/FIELD.nif", 1 },     // either separator
        { "Field.nif\\", 4 },                // an empty file name matches only a path ending in a separator
        { "BARE.NIF", 5 },
        { "", 4 },                           // so does an empty path
        { "Data\\Map\\Town\\Map01", 0 },
    };
    for (const Case& c : kCases) {
        const CsMapListMng::sMAP* pMap = m_kTable.FindMapByFileName(c.szPath);
        if (c.nMapId == 0) {
            EXPECT_EQ(pMap, nullptr) << c.szPath;
        } else {
            ASSERT_NE(pMap, nullptr) << c.szPath;
            EXPECT_EQ(pMap->nMapId, c.nMapId) << c.szPath;
        }
    }
    // A null path finds nothing, unlike the empty path above, which finds map 4.
    EXPECT_EQ(m_kTable.FindMapByFileName(nullptr), nullptr);
}

TEST_F(MapListTest, TheFirstRecordOfAMapStaysAndAbsentMapsHaveIndexZero)
{
    ASSERT_TRUE(LoadLoose(MapListFile({ MapRecord(7, "first.nif", 12), MapRecord(8, "b.nif", 0),
                                        MapRecord(7, "second.nif", 40) })));
    ASSERT_NE(m_kTable.FindMap(7), nullptr);
    EXPECT_STREQ(m_kTable.FindMap(7)->szMapPath, "first.nif");
    EXPECT_EQ(m_kTable.GetOpenIndex(7), 12);
    EXPECT_EQ(m_kTable.GetOpenIndex(8), 0);
    EXPECT_EQ(m_kTable.GetOpenIndex(9), 0) << "an absent map reads like index 0";
    EXPECT_TRUE(m_kTable.HasMap(8));
    EXPECT_FALSE(m_kTable.HasMap(9));
    // The repeated record is dropped whole, so its path can't be found by name either.
    EXPECT_EQ(m_kTable.FindMapByFileName("second.nif"), nullptr);
}

TEST_F(MapListTest, ModeOneCopiesAnotherMapListButNotItself)
{
    ASSERT_TRUE(LoadLoose(MapListFile({ MapRecord(7, "seven.nif") })));
    // Mode 1 takes its records from g_pMapListMng, so the test points it at the loaded table. The
    // checks after this line don't end the test on failure, which ensures the restore at the end
    // is reached.
    CsMapListMng* pSaved = g_pMapListMng;
    g_pMapListMng = &m_kTable;

    CsMapListMng kCopy;
    EXPECT_TRUE(kCopy.Load(kBin, 1));
    EXPECT_TRUE(kCopy.HasMap(7));
    EXPECT_NE(kCopy.FindMap(7), m_kTable.FindMap(7)) << "a copy of its own";

    CsMapListMng kSelf;
    // With the global pointing at the table being loaded there is nothing to copy: Load still
    // succeeds and the table stays empty.
    g_pMapListMng = &kSelf;
    EXPECT_TRUE(kSelf.Load(kBin, 1));
    EXPECT_TRUE(kSelf.GetMapListMap().empty());
    g_pMapListMng = pSaved;
}

TEST_F(MapListTest, AMissingFileFailsWithItsPath)
{
    test::MessageBoxRecorder kBoxes;
    // No file was written to the folder, so the load fails and names the full relative path in a
    // single box.
    EXPECT_FALSE(m_kTable.Load(kBin, FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\Korea_Tr\\MapList.bin 파일이 존재 하지 않습니다.");
}
