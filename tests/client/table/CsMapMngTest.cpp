/*
 * These tests run the whole group of map tables through CsMapMng: use flags choose which
 * sub-tables Load creates, each created table is reachable through its own global pointer, and
 * Delete clears those pointers. MapGroupFiles supplies a matching set of files for map 1,
 * ExpectGroupLoaded looks up those records, and GroupGlobals gives a snapshot of which pointers
 * are set. Flags and pointers are shared by all tests in the process, so flags must be set before
 * Load and both must be cleaned up afterwards.
 */
#include "client/table/CsMapMng.h"

#include "client/table/CsMapCharLightMng.h"
#include "client/table/CsMapResurrectionMng.h"
#include "client/table/CsMapStartMng.h"
#include "client/table/CsTableObjMng.h"

#include "MapTableFiles.h"
#include "ProgramRows.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace table_test;

namespace {

constexpr const char* kBin = "Data\\Bin\\Korea_Tr";

// Every global of the group, in creation order, and whether it is set.
std::vector<bool> GroupGlobals()
{
    return { g_pMapListMng != nullptr,      g_pMapStartMng != nullptr,   g_pMapPortalMng != nullptr,
             g_pMapMonsterMng != nullptr,   g_pMapNpcMng != nullptr,     g_pMapRegionMng != nullptr,
             g_pMapResurrectionMng != nullptr, g_pMapCharLightMng != nullptr, g_pWeatherMng != nullptr,
             g_pTableObjMng != nullptr,     g_pMapObjectMng != nullptr };
}

// Comparing a snapshot with this also requires MAP_TABLE_COUNT to equal the number of pointers
// listed in GroupGlobals.
const std::vector<bool> kNoGlobals(MAP_TABLE_COUNT, false);

// One light of map 1 with its type word.
std::string CharLightFile()
{
    // Apart from map id and type the record is zero, which is enough for a test that only counts
    // lights.
    CsMapCharLightMng::sLIGHT kLight{};
    kLight.nMapId = 1;
    kLight.nType = CsMapCharLightMng::LIGHT_POINT;
    test::TableFileWriter kFile;
    kFile.Count(1).Count(1).I32(CsMapCharLightMng::LIGHT_POINT);
    kFile.Bytes().Bytes(&kLight, CsMapCharLightMng::kPointLightSize);
    return kFile.Str();
}

// The group's files in a bin folder, each with a record of map 1.
test::TableFileSet MapGroupFiles(const std::string& kFolder)
{
    test::TableFileSet kFiles;
    kFiles.Add(kFolder + "\\MapList.bin", MapListFile({ MapRecord(1, "Data\\Map\\Town\\Town.nif", 3) }))
        .Add(kFolder + "\\MapPortal.bin", GroupedFile<CsMapPortalMng::sPORTAL>({ { Portal(1, 1, 50) } }))
        .Add(kFolder + "\\MapMonsterList.bin", MapMonsterFile({ { 500, { { 1, { Placement(1, 500, 10) } } } } }))
        .Add(kFolder + "\\MapNpc.bin", MapNpcFile({ CsMapNpcMng::sMAP_NPC{ 90001, 1, 5, 6, 0.0f } }))
        .Add(kFolder + "\\MapRegion.bin", MapRegionFile({ { Region(1, 0, 0, 100, L"광장") } }))
        .Add(kFolder + "\\MapCharLight.bin", CharLightFile())
        .Add(kFolder + "\\Weather.bin", WeatherFile({ { Zone(1, 0, 0, 100, 60, { { 60, 2 } }) } }))
        .Add(kFolder + "\\MapObject.bin",
             MapObjectFile({ { 1, { { 7, { { CsMapObjectMng::sENTRY{ 1, 2, 3 } } } } } } }));
    return kFiles;
}

// Checks that every sub-table of the group holds the record of map 1 that MapGroupFiles wrote.
void ExpectGroupLoaded()
{
    // A failed ASSERT leaves only this helper and the calling test goes on. The other pointers are
    // used without a check, so call this only after a load that created them.
    ASSERT_NE(g_pMapListMng, nullptr);
    EXPECT_EQ(g_pMapListMng->GetOpenIndex(1), 3);
    EXPECT_NE(g_pMapPortalMng->FindPortalByObject(1, 50), nullptr);
    EXPECT_EQ(g_pMapMonsterMng->GetList(1).size(), 1u);
    EXPECT_NE(g_pMapNpcMng->FindPlacement(90001), nullptr);
    EXPECT_NE(CsMapRegionMng::FindRegion(g_pMapRegionMng->GetRegionList(1), 0, 0), nullptr);
    EXPECT_EQ(g_pMapCharLightMng->GetLightList(1).vecLight.size(), 1u);
    ASSERT_NE(CsWeatherMng::GetPhase(g_pWeatherMng->GetZoneList(1), 0, 0, 0), nullptr);
    EXPECT_TRUE(g_pMapObjectMng->HasMapObjects(1));
}

// Each test starts with the start-up flags. TearDown deletes the group even when a test stopped
// early or its load failed half way, then puts the flags back to their initial values for later
// tests.
class MapGroupTest : public TableFolderTest {
protected:
    void SetUp() override
    {
        TableFolderTest::SetUp();
        CsMapMng::SetStartUpUseFlags();
    }
    void TearDown() override
    {
        // This also runs after a test has already called Delete, or has never loaded m_kGroup, so
        // Delete must cope with having nothing to release.
        m_kGroup.Delete();
        CsMapMng::ResetUseFlags();
        TableFolderTest::TearDown();
    }

    CsMapMng m_kGroup;
};

} // namespace

TEST_F(MapGroupTest, TheStartUpFlagsLoadNineSubTablesFromTheArchive)
{
    // The files go into the second set only; the first one stays empty.
    OpenArchives(test::TableFileSet(), MapGroupFiles("Data\\Bin\\English"));
    ASSERT_TRUE(m_kGroup.Load("Data\\Bin\\English", FT_FILEPACK));
    // The two false entries, at positions 1 and 6, are the start and resurrection tables, which
    // leaves nine of eleven.
    const std::vector<bool> kExpected = { true, false, true, true, true, true, false, true, true, true, true };
    EXPECT_EQ(GroupGlobals(), kExpected) << "start points and resurrection points are never created";
    ExpectGroupLoaded();
    EXPECT_TRUE(g_pTableObjMng->GetMapTable().empty()) << "no table-object files: an empty table";

    m_kGroup.Delete();
    EXPECT_EQ(GroupGlobals(), kNoGlobals);
}

TEST_F(MapGroupTest, TheTableSystemCreatesTheGroupAndReleasesItWithItsSubTables)
{
    WriteLoose(MapGroupFiles(kBin));
    test::MessageBoxRecorder kBoxes;
    // Here the table system creates the group through g_pMapMng, and m_kGroup stays unused.
    ASSERT_TRUE(InitTableRows(ProgramRows({ TABLE_MAP }), FT_FILE, 101));
    ASSERT_NE(g_pMapMng, nullptr);
    ExpectGroupLoaded();
    EXPECT_EQ(kBoxes.Count(), 1u) << "only the box of a load mode other than the pack";

    CsTableMng::Delete();
    EXPECT_EQ(g_pMapMng, nullptr);
    EXPECT_EQ(GroupGlobals(), kNoGlobals);
}

TEST_F(MapGroupTest, AMonsterSelectorOfZeroLeavesTheMonsterTableUncreated)
{
    WriteLoose(MapGroupFiles(kBin));
    CsMapMng::SetUseFlag(MAP_TABLE_MONSTER, 0);
    ASSERT_TRUE(m_kGroup.Load(kBin, FT_FILE));
    EXPECT_EQ(g_pMapMonsterMng, nullptr);
    // The object table comes last in creation order, so finding it shows that the load went on
    // past the skipped monster table.
    EXPECT_NE(g_pMapObjectMng, nullptr);
}

TEST_F(MapGroupTest, AFailedSubTableEndsTheLoadAndKeepsWhatWasCreated)
{
    test::TableFileSet kFiles = MapGroupFiles(kBin);
    WriteLoose(kFiles);
    // Asserting the removal proves the file was there, so the failure below comes from its
    // absence.
    ASSERT_TRUE(std::filesystem::remove(m_kDir / "Data\\Bin\\Korea_Tr\\MapNpc.bin"));

    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kGroup.Load(kBin, FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\Korea_Tr\\MapNpc.bin 파일이 존재 하지 않습니다.");
    // The list, portal, monster and NPC tables exist at positions 0, 2, 3 and 4. Position 1 is
    // false because its flag is off, and everything after position 4 because the load stopped.
    const std::vector<bool> kExpected = { true, false, true, true, true, false, false, false, false, false, false };
    EXPECT_EQ(GroupGlobals(), kExpected) << "the failed table is kept for Delete, none after it is created";
}

TEST_F(MapGroupTest, WithTheInitialFlagsTheWorkbookOnlyTablesAreCreatedAndLoadNothingWithoutTheirWorkbook)
{
    // SetUp has already applied the start-up flags, so they are undone here to turn the start and
    // resurrection tables on again.
    CsMapMng::ResetUseFlags();
    // The initial monster selector (1) asks for the workbook, which has no reader in this build.
    CsMapMng::SetUseFlag(MAP_TABLE_MONSTER, CsMapMonsterMng::kSourceFile);
    WriteLoose(MapGroupFiles(kBin));
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kGroup.Load(kBin, FT_FILE));
    // With every flag nonzero all eleven tables are created, including the two that find no data.
    EXPECT_EQ(GroupGlobals(), std::vector<bool>(MAP_TABLE_COUNT, true));
    EXPECT_TRUE(g_pMapStartMng->GetStartList(1).empty()) << "no Map workbook: nothing read";
    EXPECT_TRUE(g_pMapResurrectionMng->GetResurrectionList(1).empty());
    EXPECT_EQ(kBoxes.Count(), 2u) << "the two sheets' version cells read empty";
    ExpectGroupLoaded();
}

TEST(CsMapMng, UseFlagsStartAtOneAndTheStartUpTurnsTheWorkbookTablesOff)
{
    CsMapMng::ResetUseFlags();
    for (int i = 0; i < MAP_TABLE_COUNT; ++i)
        EXPECT_EQ(CsMapMng::GetUseFlag(static_cast<eMAP_TABLE>(i)), 1) << i;
    CsMapMng::SetStartUpUseFlags();
    EXPECT_EQ(CsMapMng::GetUseFlag(MAP_TABLE_START), 0);
    EXPECT_EQ(CsMapMng::GetUseFlag(MAP_TABLE_RESURRECTION), 0);
    EXPECT_EQ(CsMapMng::GetUseFlag(MAP_TABLE_MONSTER), CsMapMonsterMng::kSourceFile);
    EXPECT_EQ(CsMapMng::GetUseFlag(MAP_TABLE_WEATHER), 1);
    // The count itself is not a table, and asking for its flag gives 0.
    EXPECT_EQ(CsMapMng::GetUseFlag(MAP_TABLE_COUNT), 0);
    // This test has no fixture to clean up after it, so it restores the initial flags itself.
    CsMapMng::ResetUseFlags();
}
