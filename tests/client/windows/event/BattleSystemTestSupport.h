#pragma once
// The set-up of the battle model tests: a live game connection (the loopback server records what is sent),
// a window manager of plain windows of the battle window types (11, 162-166), a flow manager, the contents
// registry holding the battle model and the party fake (content 31), the message boxes' and the
// characters' fakes, a character manager for the rooms' local-only characters (its deletions recorded),
// the world camera, the UI engine with a font (screen 1024 x 768), and the tables the model reads, written by the test: the battle table, the creature
// list with two creatures (150 and 80 high), their explanations and models, and the item names.

#include "EventTestSupport.h"

#include "client/map/CsGBCamera.h"
#include "client/object/CsC_ModelTable.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/table/CsBattleTableMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsTacticsMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CNpcMng.h"
#include "support/client/FakeCharacters.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/client/FakePartyContents.h"
#include "support/client/FakeWorldHost.h"
#include "support/client/NpcTestSupport.h"
#include "support/net/game/GameTables.h"
#include "support/ui/PlainWindows.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class CBattleSystemContents;
class CNpc;
class CPelko;
class CTamer;

namespace test {

// Records the notifications of the battle model with their payload bytes.
class BattleObserver : public IUIContentObserver<CBattleSystemContents>
{
public:
    explicit BattleObserver(CBattleSystemContents& kModel);
    ~BattleObserver() override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;
    // The float payload of the last notification.
    float LastFloat() const;

    std::vector<int> kIds;
    std::vector<std::vector<uint8_t>> kStreams;

private:
    CBattleSystemContents& m_kModel;
};

// One base-set row of the battle table.
struct BattleRow
{
    int32_t nType = 1;
    uint8_t nEnabled = 1;
    int32_t nMode = 1;
    uint32_t nMapID = 0;
    int32_t nMinLevel = 0;
    int32_t nTickets = 0;
    int32_t nEntryLimit = 5;
    int32_t nWinReward = 0;
    int32_t nLoseReward = 0;
};

using BattleWindows = PlainWindowManager<11, 162, 163, 164, 165, 166>;

class BattleSystemTest : public FontTest
{
protected:
    static constexpr uint32_t kTall = 31101;  // 150 high
    static constexpr uint32_t kSmall = 31102; // 80 high
    static constexpr int32_t kItem = 7001;    // "Chip"
    static constexpr uint32_t kNpcID = 90040;
    static constexpr uint32_t kMapID = 1401;

    void SetUp() override;
    void TearDown() override;

    // The battle table with the rows, the enterable list under key 1 and the reward lists.
    void LoadBattleTable(const std::vector<BattleRow>& kRows, const std::vector<uint32_t>& kEnterable,
                         const std::map<int32_t, std::vector<std::pair<uint32_t, int32_t>>>& kRewards = {});
    // The player's tamer (a local-only one of the manager, at the index) and partner of the type and level.
    CTamer* MakeTamer();
    CPelko* MakePartner(uint32_t nType, int32_t nLevel);
    // The battle registrant NPC kNpcID (NPC type 21), or the NPC kNpcID + 1 of type 20.
    CNpc* Npc(bool bRegistrant = true);
    // The registration screen opened at the registrant (the player's tamer and partner made first when
    // missing): event 318 and the flow commands run.
    void OpenRegistration();
    // "Data/etcobject/BattleWaitRoom.nif" under the test's folder: a room whose "pelkobox" child has a
    // bound of the radius around the place.
    void WriteRoom(const NiPoint3& kBox, float fRadius) const;
    // The flow commands run; the top flow then.
    int RunFlows();
    static void Fire(int nEvent, void* pPayload = nullptr);
    const std::vector<int>& Printed() const { return m_pPrinted->kPrinted; }
    PlainWindow* Window(int nType) const { return m_pWindows->Window(nType); }
    bool Shown(int nType) const { return g_pGameIF->IsShowWindow(nType); }

    EventConnection m_kNet;
    std::unique_ptr<FakeMessageBoxes> m_pPrinted;
    std::unique_ptr<FakeCharacters> m_pCharacters;
    std::unique_ptr<BattleWindows> m_pWindows;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<CsGBCamera> m_pCamera;
    FakeWorldHost m_kWorldHost;
    CCharMng m_kChars;
    CBattleSystemContents* m_pModel = nullptr; // the registry's
    FakePartyContents* m_pParty = nullptr;    // the registry's
    TempDir m_kFolder;
    std::unique_ptr<ScopedCurrentDirectory> m_pCurrent;
    std::unique_ptr<npc_test::ScopedNpcTable> m_pNpcTable;
    std::unique_ptr<CNpcMng> m_pNpcs;
    std::unique_ptr<GameTables> m_pItems;

private:
    void LoadCreatures();

    std::unique_ptr<ContentsSystem> m_pRegistry;
    CsBattleTableMng m_kBattles;
    CsPelkoMng m_kPelkos;
    CsTacticsMng m_kTactics;
    CsC_ModelTable m_kModels;
    CsBattleTableMng* m_pSavedBattles = nullptr;
    CsPelkoMng* m_pSavedPelkos = nullptr;
    CsTacticsMng* m_pSavedTactics = nullptr;
    CsC_ModelTable* m_pSavedModels = nullptr;
    CCharMng* m_pSavedChars = nullptr;
    CsGBCamera* m_pSavedCamera = nullptr;
};

} // namespace test
