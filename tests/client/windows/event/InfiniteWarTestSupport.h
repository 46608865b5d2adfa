#pragma once
// The set-up of the infinite war tests: a live game connection (the loopback server records what is
// sent), the window manager on a 1024 x 768 screen with the event group's windows, a cursor the test
// moves, the contents registry holding both infinite-war models and a party stand-in,
// the player data, and the tables the models read, written by the test: the infinite-war table (stages,
// daily tiers, rank tiers), the monsters with their models, the items, the map list and the NPCs (three
// NPCs stand in the world: two with stages, one without). The player's tamer stands at the origin, the
// client's clock and the game server's clock are the test's.

#include "EventTestSupport.h"

#include "client/object/CsC_ModelTable.h"
#include "client/table/CsInfiniteWarMng.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsNpcMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/playerdata/CDataMng.h"
#include "support/client/FakeCharacters.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/client/FakeWorld.h"
#include "support/net/game/FixedServerClock.h"
#include "support/net/game/GameTables.h"
#include "support/client/FakePartyContents.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CInfiniteWarContents;
class CInfiniteWarRankRewardContents;

namespace test {

class InfiniteWarTest : public EventGroupTest
{
protected:
    static constexpr uint32_t kWarNpc = 90101;   // stages 1-5
    static constexpr uint32_t kOtherNpc = 90102; // stages 1-2
    static constexpr uint32_t kBareNpc = 90103;  // no stages
    static constexpr int32_t kGorgon = 5001;     // model 7701
    static constexpr int32_t kWisp = 5002;       // model 7702
    static constexpr int32_t kTokenA = 8001;     // the insert items
    static constexpr int32_t kTokenB = 8002;
    static constexpr int32_t kTokenC = 8003;
    static constexpr int32_t kRewardItem = 8100;
    static constexpr int32_t kTown = 10;         // "Harbor Town"
    static constexpr int32_t kWarMap = 11;       // leads back to the town
    static constexpr int32_t kDailyKey = 7;

    struct Stage
    {
        uint32_t nNpc;
        int32_t nStage;
        int32_t nWin;
        int32_t nLose;
    };
    struct DailyTier
    {
        int32_t nNeed;
        int32_t nItem;
    };
    struct RankTier
    {
        int32_t nKind;    // the ranking kind (the table's group key)
        int32_t nPercent; // non-zero: compared with the percentile
        int32_t nMin;
        int32_t nMax;
        int32_t nItem;
        int32_t nCount;
    };

    void SetUp() override;
    void TearDown() override;

    // The infinite-war table (the default: five stages at the war NPC, two at the other one).
    void LoadWar(const std::vector<Stage>& kStages = DefaultStages(), const std::vector<DailyTier>& kDaily = {},
                 const std::vector<RankTier>& kRanks = {});
    static std::vector<Stage> DefaultStages();

    std::vector<int>& Printed();
    // A result of stage nStage at the NPC (4125's record).
    void StageResult(int32_t nStage, int32_t nMonster, uint16_t nPoints, uint32_t nNpc = kWarNpc, bool bAllClear = false);
    void StartResult(uint32_t nMilliseconds, uint32_t nNpc = kWarNpc);
    // One frame of the stage model (its post-stage delay).
    void Frame() const;

    EventConnection m_kNet;
    CInfiniteWarContents* m_pWar = nullptr;            // the registry's
    CInfiniteWarRankRewardContents* m_pRank = nullptr; // the registry's
    FakePartyContents* m_pParty = nullptr;                   // the registry's
    CNpc m_kWarNpc;
    CNpc m_kOtherNpc;
    CNpc m_kBareNpc;
    std::unique_ptr<FakeCharacters> m_pCharacters; // the tamer stands at the origin
    std::unique_ptr<FakeClientClock> m_pClock;
    std::unique_ptr<FixedServerClock> m_pServerClock;
    std::unique_ptr<FakeWorld> m_pWorld; // the war map is loaded
    std::unique_ptr<UITextTable> m_pTexts;
    std::unique_ptr<FakeMessageBoxes> m_pPrinted;
    std::unique_ptr<CDataMng> m_pData;
    std::unique_ptr<GameTables> m_pItems;
    std::unique_ptr<MonsterSkillTable> m_pMonsters;

private:
    std::unique_ptr<ContentsSystem> m_pRegistry;
    std::unique_ptr<CFlowMgr> m_pFlows;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    std::map<int, UI::WindowCreator> m_kSavedCreators;
    TempDir m_kTables;
    CsInfiniteWarMng m_kWar;
    CsNpcMng m_kNpcs;
    CsMapListMng m_kMaps;
    CsC_ModelTable m_kModels;
    CsInfiniteWarMng* m_pSavedWar = nullptr;
    CsNpcMng* m_pSavedNpcs = nullptr;
    CsMapListMng* m_pSavedMaps = nullptr;
    CsC_ModelTable* m_pSavedModels = nullptr;
    CDataMng* m_pSavedData = nullptr;
};

} // namespace test
