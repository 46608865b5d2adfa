#pragma once
// The fixture of the evolution store's tests: a live game connection (the loopback server records what is
// sent; printed codes are recorded and the store's questions 30701 and 30703 open real boxes), the tables
// the store reads written by the test (the extra exchanges of two NPCs, the NPCs, the creatures with their
// models, the items), the player data (inventory, money, kept partners), a character seam placing the
// player's tamer, the window manager with the character and system groups and a stand-in bag window (50),
// the tooltips, the cursor, and the contents registry holding the store model (content 43).
//
// NPC 90007 (type 24) offers on the partner tab Wyrm (31010: mode 1, mains Chip x3 and Disk x1, sub Oil x2,
// 3,000,000,000) and on the item tab the Spirit item (7001: mode 1, a Agu partner of level 25, sub Oil x1,
// 1000). NPC 90008 (type 18) offers the Spirit item in mode 2 (mains Chip x1 and Disk x1, subs Oil x1 and
// Gem x1) and an exchange of 12 Chip mains (item 7002, mode 2, no subs).

#include "client/object/CsC_ModelTable.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/table/CsExtraEvolutionMng.h"
#include "client/table/CsNpcMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/WindowFactory.h"
#include "client/windows/character/cEvolutionStoreContents.h"
#include "client/windows/character/cExtraEvolutionUI.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/system/InterfaceDialogs.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"

#include "support/TempDir.h"
#include "support/client/FakeCharacters.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"

#include <map>
#include <memory>
#include <string>
#include <vector>


namespace evostore_test {

constexpr int32_t kNpcExtra = 90007;   // type 24
constexpr int32_t kNpcSpirit = 90008;  // type 18
constexpr int32_t kWyrm = 31010;       // the partner the partner tab gives
constexpr int32_t kAgu = 31001;        // the partner the item tab takes
constexpr int32_t kChip = 5001;
constexpr int32_t kDisk = 5002;
constexpr int32_t kOil = 6001;
constexpr int32_t kGem = 6002;
constexpr int32_t kSpirit = 7001;      // the item the item tab gives
constexpr int32_t kChips = 7002;       // the exchange of 12 mains
constexpr uint32_t kWyrmPrice = 3000000000u;

// The game connection of the fixture.
class StoreConnection final : public test::ReadyGameConnectionTest
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using GameConnectionTest::Deliver;
    using GameConnectionTest::ExpectNext;
    using GameConnectionTest::ExpectNothingBeforeMarker;
    using GameConnectionTest::printed;

private:
    void TestBody() override {}
};

// The dialog table's answers with the bag count the test sets.
class StoreInterfaceHooks : public cInterfaceDialogHooks
{
public:
    int GetBagCount() override { return nBags; }
    int nBags = 0;
};

// The tables of the store, as the globals while they live.
class StoreTables
{
public:
    StoreTables();
    ~StoreTables();
    StoreTables(const StoreTables&) = delete;
    StoreTables& operator=(const StoreTables&) = delete;

private:
    test::TempDir m_kDir;
    CsExtraEvolutionMng m_kExchanges;
    CsNpcMng m_kNpcs;
    CsPelkoMng m_kCreatures;
    CsC_ModelTable m_kModels;
    std::unique_ptr<test::GameTables> m_pItems;
    CsExtraEvolutionMng* m_pSavedExchanges;
    CsNpcMng* m_pSavedNpcs;
    CsPelkoMng* m_pSavedCreatures;
    CsC_ModelTable* m_pSavedModels;
};

class EvolutionStoreTest : public test::FontTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Talks to the NPC (event 409) and answers the store window, or null.
    cExtraEvolutionUI* Open(CNpc& kNpc);
    cExtraEvolutionUI* Window() const;
    static bool IsShown(int nType, int nSubID = 0);
    void Fire(int nEvent, void* pPayload = nullptr);
    // Inventory slot i holds n units of the item.
    void GiveItems(int nSlot, int32_t nItem, uint32_t nCount);
    // Mercenary record i holds a partner of the creature and level.
    void KeepPartner(int nIndex, int32_t nCreature, int16_t nLevel);
    void SetMoney(uint64_t nMoney);
    // Every material of the Wyrm exchange, and the money.
    void GiveWyrmMaterials();
    // The newest box of the code answered OK with the values the model gave it; false without one.
    bool AnswerBox(int nCode);
    std::vector<int>& Printed() { return m_kNet.printed->kPrinted; }
    const std::vector<int32_t>& BoxValues() const { return m_kNet.printed->kBoxValues; }
    // The cursor at a screen point in a button state, then the store's mouse pass; its answer.
    int Mouse(CsPoint kPoint, int nState);
    // A full primary click on the store.
    int Click(CsPoint kPoint);
    void Draw();

    StoreConnection m_kNet;
    std::vector<std::wstring> m_kNames;  // the name argument of each 30650, 30702 and 30703 printed
    std::unique_ptr<StoreTables> m_pTables;
    std::unique_ptr<test::UITextTable> m_pTexts;
    std::unique_ptr<test::FakeCharacters> m_pSeam; // the player's tamer stands where the test puts it
    std::unique_ptr<CServiceConfig> m_pConfig;
    std::unique_ptr<CDataMng> m_pData;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<cTooltipMng> m_pTooltips;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    StoreInterfaceHooks m_kHooks;
    cEvolutionStoreContents* m_pStore = nullptr;  // the registry's
    CNpc m_kExtraNpc;
    CNpc m_kSpiritNpc;

private:
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    UI::IInterfaceHost* m_pSavedInterfaceHooks = nullptr;
    std::map<int, UI::WindowCreator> m_kSavedCreators;
    CDataMng* m_pSavedData = nullptr;
};

} // namespace evostore_test
