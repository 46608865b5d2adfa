/*
 * Builds the world in which the zone map is tested and gives the tests short ways to change and
 * operate it. SetUp extends the map windows' fixture with event answers, a spawn list, map and
 * world tables, pictures, a terrain and a tamer. The table helpers write binary files into a
 * temporary folder and load them through the program's own loaders, so a test can replace a table
 * before it opens the window. Clicks and hovers look up the open zone map and run its mouse pass,
 * so OpenZone has to come first. TearDown takes the handlers and the global spawn pointer back
 * out.
 */
#include "ZoneMapTestSupport.h"

#include "client/shell/event/GameEventMng.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/cItemData.h"
#include "client/ui/CCursor.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/quest/map/cZoneMap.h"

#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <utility>

namespace test {

void ZoneMapTest::SetUp()
{
    // The base comes first because the lines below use the event manager and the player data it
    // provides.
    MapWindowsTest::SetUp();
    m_pEvents->AddEvent(cZoneMap::kShopMapEvent, this, &ZoneMapTest::OnShopMap);
    m_pEvents->AddEvent(cZoneMap::kShopModelEvent, this, &ZoneMapTest::OnShopModel);
    // Points the program at this fixture's spawn list, which LoadMonsters fills later, and keeps
    // the old pointer for TearDown.
    m_pSavedSpawns = std::exchange(g_pMapMonsterMng, &m_kSpawns);
    LoadMaps({MapRow(1, 2000, 2000, "Data\\Map\\Test\\Field.nif", L"Field", 0,
                     {{500, 1500, L"North"}, {1500, 500, L"South"}}),
              MapRow(2, 4000, 2000, "Data\\Map\\Test\\Other.nif", L"Other", 0),
              MapRow(3, 2000, 2000, "Data\\Map\\Test\\Empty.nif", L"Empty", 4),
              MapRow(4, 2000, 2000, "Data\\Map\\Test\\Town.nif", L"Town", 0),
              MapRow(7, 2000, 2000, "Data\\Map\\Test\\Shop.nif", L"Shop", 0)});
    // Area 3 has kind 4, as map 3 has in the map table, so both tables agree that this zone is
    // empty. World 3 gets no area.
    LoadWorldMap({WorldRecord(1, 1, 100, 100), WorldRecord(2, 1, 300, 300), WorldRecord(3, 2, 200, 200)},
                 {AreaRecord(1, 1, 0, 0, 40, 40), AreaRecord(2, 1, 0, 0, 140, 40), AreaRecord(3, 1, 4, 0, 240, 40),
                  AreaRecord(4, 1, 0, 0, 340, 40), AreaRecord(7, 2, 0, 0, 40, 240)});
    // The zone pictures follow the scene file's name, Field.nif to Field_Zone.tga. Maps 4 and 7
    // get none.
    for (const char* pcName : {"Field_Zone.tga", "Other_Zone.tga", "_EmptyZone.tga", "KEST_IN_Zone.tga"})
        WritePicture(pcName);
    // Size and scene file repeat the row of map 1, which makes it the loaded map; the tamer then
    // stands at its centre.
    LoadTerrain(1, 2000, 2000, "Data\\Map\\Test\\Field.nif");
    SetTamer(1000.0f, 1000.0f);
    m_pData->GetInven().SetOpenSlotCount(21);
}

void ZoneMapTest::TearDown()
{
    // The manager holds this fixture as the owner of two handlers, so they are removed while both
    // objects still exist.
    if (m_pEvents != nullptr)
        m_pEvents->RemoveOwnerEvents(this);
    MapWindowsTest::TearDown();
    UI::RegisterWindowCreator(cZoneMap::kWindowType, nullptr);
    // Done after the base has gone down, and before the list is emptied, so the global never
    // points at a list that was already deleted.
    g_pMapMonsterMng = m_pSavedSpawns;
    m_kSpawns.Delete();
    m_pMonsters.reset();
}

void ZoneMapTest::LoadWorldMap(const std::vector<CsWorldMapMng::sWORLD_INFO>& kWorlds,
                               const std::vector<CsWorldMapMng::sAREA>& kAreas)
{
    TableFileSet()
        .Add("WorldMap.bin", TableFileWriter().PlainSection(kWorlds).PlainSection(kAreas).Str())
        .WriteLoose(m_kOwnTables.Path());
    // SetUp has already loaded a table, so a test that calls this again needs the old records
    // dropped before the new file is read.
    m_kWorldMap.Delete();
    // A failed assertion leaves this helper alone, not the calling test, though the test is still
    // marked as failed.
    ASSERT_TRUE(m_kWorldMap.Load(m_kOwnTables.Narrow().c_str(), FT_FILE));
}

void ZoneMapTest::LoadMonsters(const std::vector<sMONSTER_ROW>& kMonsters, const std::vector<sSPAWN_ROW>& kSpawns)
{
    std::vector<CsMonsterMng::sINFO> kRecords;
    for (const sMONSTER_ROW& kRow : kMonsters) {
        CsMonsterMng::sINFO kMonster{};
        kMonster.nID = kRow.nID;
        kMonster.nModelId = kRow.nModelID;
        kMonster.nGrade = kRow.nKind;
        kMonster.nCol7 = kRow.nLevel;
        // The names are cut at 63 and 33 characters; a shorter one is padded with zeros up to that
        // limit.
        std::wcsncpy(kMonster.szName, kRow.szName, 63);
        std::wcsncpy(kMonster.szSecondName, kRow.szTitle, 33);
        kRecords.push_back(kMonster);
    }
    m_pMonsters = std::make_unique<MonsterSkillTable>(std::vector<CsMonsterMng::sSKILL>{},
                                                      std::vector<CsMonsterMng::sSKILL_TERMS>{}, kRecords);
    ASSERT_TRUE(m_pMonsters->Loaded());
    // By monster in file order, one group per map.
    std::vector<int32_t> kOrder;
    // Groups the rows by monster and then by map. A std::map sorts its keys, so the order in which
    // monsters first appear is kept separately in kOrder.
    std::map<int32_t, std::map<int32_t, std::vector<sSPAWN_ROW>>> kByMonster;
    for (const sSPAWN_ROW& kSpawn : kSpawns) {
        // Has to be asked before the row is stored, because the indexing below creates the key.
        if (kByMonster.count(kSpawn.nMonsterID) == 0)
            kOrder.push_back(kSpawn.nMonsterID);
        kByMonster[kSpawn.nMonsterID][kSpawn.nMapID].push_back(kSpawn);
    }
    TableFileWriter kFile;
    // The file nests its counts: monsters, then per monster its id and map count, then per map its
    // id and spawn count with the records. The target tests' rows give 1; 500, 2; map 1 with 3
    // records; map 2 with 1.
    kFile.Count(static_cast<int32_t>(kOrder.size()));
    for (const int32_t nMonster : kOrder) {
        const auto& kMaps = kByMonster[nMonster];
        kFile.I32(nMonster).Count(static_cast<int32_t>(kMaps.size()));
        for (const auto& [nMap, kRows] : kMaps) {
            kFile.I32(nMap).Count(static_cast<int32_t>(kRows.size()));
            for (const sSPAWN_ROW& kRow : kRows) {
                // Fields not set here stay zero. The map and monster ids are repeated in each
                // record although the group heads already carry them.
                CsMapMonsterMng::sINFO kSpawn{};
                kSpawn.nMapId = kRow.nMapID;
                kSpawn.nMonsterId = kRow.nMonsterID;
                kSpawn.nX = kRow.x;
                kSpawn.nY = kRow.y;
                kFile.Record(kSpawn);
            }
        }
    }
    TableFileSet().Add("MapMonsterList.bin", kFile.Str()).WriteLoose(m_kOwnTables.Path());
    m_kSpawns.Delete();
    ASSERT_TRUE(m_kSpawns.Load(m_kOwnTables.Narrow().c_str(), FT_FILE, CsMapMonsterMng::kSourceFile));
}

void ZoneMapTest::OpenMaps(const std::vector<int32_t>& kMaps)
{
    // Stops at the first map that cannot be opened and names it in the message.
    for (const int32_t nMap : kMaps)
        ASSERT_TRUE(m_pData->GetMapOpen().OpenMap(nMap)) << nMap;
}

void ZoneMapTest::PutInBag(int32_t nSlot, uint32_t nItemID)
{
    // Packs the id with a count of 1 and puts the item into the slot.
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(nItemID, 1);
    m_pData->GetInven().SetSlot(nSlot, kItem);
}

cZoneMap* ZoneMapTest::OpenZone()
{
    auto* pZone = dynamic_cast<cZoneMap*>(g_pGameIF->OpenWindow(cZoneMap::kWindowType));
    // A function that returns a value cannot use ASSERT, so null is reported here and still
    // returned; callers check it again before using the window.
    EXPECT_NE(pZone, nullptr);
    return pZone;
}

cZoneMap* ZoneMapTest::Zone() const
{
    // Looks the window up on each call, so no pointer is kept that could outlive it.
    return cGameInterface::GetWindowSafe<cZoneMap>();
}

void ZoneMapTest::ClickAt(CsPoint kPoint)
{
    Click(*Zone(), kPoint);
}

void ZoneMapTest::HoverAt(CsPoint kPoint)
{
    // Places the cursor with no button pressed, then runs a single mouse pass, so a hover cannot
    // count as a click.
    SetCursor(kPoint, CCursor::NONE);
    Zone()->Update_ForMouse();
}

} // namespace test
