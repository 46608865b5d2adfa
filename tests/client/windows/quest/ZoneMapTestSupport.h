#pragma once
// The zone map's tests: the map windows' fixture with a world-map table of the test's worlds and areas,
// monsters with their spawns, the jump boosters, the player's opened maps and bag, the consignment
// model's two answers (events 305 and 307) given by the test, and a driven millisecond clock.
//
// Maps: 1 "Field" (the loaded map, 2000 x 2000, two regions), 2 "Other", 3 "Empty" (no zone image),
// 4 "Town", 7 "Shop". World 1 (kind 1) holds 1, 2, 3 and 4, world 2 (kind 1) holds 7, world 3 is of
// the second kind and holds nothing.

#include "MapWindowsTestSupport.h"

#include "client/table/CsMapMonsterMng.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsWorldMapMng.h"

#include "support/TempDir.h"
#include "support/client/FakeClientClock.h"
#include "support/net/game/GameTables.h"

#include <cstdint>
#include <memory>
#include <vector>

class cZoneMap;

namespace test {

inline CsWorldMapMng::sWORLD_INFO WorldRecord(uint16_t nID, uint8_t nKind, int16_t x = 0, int16_t y = 0)
{
    CsWorldMapMng::sWORLD_INFO kWorld{};
    kWorld.nWorldId = nID;
    kWorld.nKind = nKind;
    kWorld.nCol6 = x;
    kWorld.nCol7 = y;
    return kWorld;
}

inline CsWorldMapMng::sAREA AreaRecord(uint16_t nID, uint8_t nWorld, uint8_t nKind, int32_t nOrder = 0, int16_t x = 0,
                                       int16_t y = 0)
{
    CsWorldMapMng::sAREA kArea{};
    kArea.nAreaId = nID;
    kArea.nWorldId = nWorld;
    kArea.nMiniMapMode = nKind;
    kArea.nCol10 = nOrder;
    kArea.nCol12 = x;
    kArea.nCol13 = y;
    return kArea;
}

// A monster of the table: kind value, level and title.
struct sMONSTER_ROW
{
    int32_t nID = 0;
    uint16_t nKind = 1;
    uint16_t nLevel = 10;
    const wchar_t* szName = L"Monster";
    const wchar_t* szTitle = L"";
    int32_t nModelID = 0;
};

// A spawn point of a monster on a map.
struct sSPAWN_ROW
{
    int32_t nMonsterID = 0;
    int32_t nMapID = 1;
    int32_t x = 0;
    int32_t y = 0;
};

class ZoneMapTest : public MapWindowsTest {
public:
    // The consignment model's answers: the merchant's map (event 305) and its model (event 307).
    void OnShopMap(void* pPayload) { *static_cast<int32_t*>(pPayload) = m_nShopMap; }
    void OnShopModel(void* pPayload) { *static_cast<int32_t*>(pPayload) = m_nShopModel; }

protected:
    void SetUp() override;
    void TearDown() override;

    // The world-map table replaced by these worlds and areas.
    void LoadWorldMap(const std::vector<CsWorldMapMng::sWORLD_INFO>& kWorlds,
                      const std::vector<CsWorldMapMng::sAREA>& kAreas);
    // The monster table and the map monster list.
    void LoadMonsters(const std::vector<sMONSTER_ROW>& kMonsters, const std::vector<sSPAWN_ROW>& kSpawns);
    void OpenMaps(const std::vector<int32_t>& kMaps);
    // An item of the id in the bag slot.
    void PutInBag(int32_t nSlot, uint32_t nItemID);
    cZoneMap* OpenZone();
    cZoneMap* Zone() const;
    // A frame resting on the screen point, then the press and the release, through the window's pass.
    void ClickAt(CsPoint kPoint);
    // The cursor resting on the screen point for one mouse pass.
    void HoverAt(CsPoint kPoint);

    int32_t m_nShopMap = 0;
    int32_t m_nShopModel = 0;
    FakeClientClock m_kClock{100000};
    std::unique_ptr<MonsterSkillTable> m_pMonsters;
    CsMapMonsterMng m_kSpawns;

private:
    TempDir m_kOwnTables;
    CsMapMonsterMng* m_pSavedSpawns = nullptr;
};

} // namespace test
