#pragma once
// The set-up of the NPC store tests: a live game connection (the loopback server records what is sent),
// the window manager on a 1024 x 768 screen with the commerce windows, a cursor, the tooltips, the
// contents registry holding the store model, the player data, a character seam placing the player's
// tamer, and the item and NPC tables written by the test.
//
// Goods: kSword (tab 1, money 300, sale 100, Tollix 2, currency kCoin x3), kShield (tab 2, money 0), and
// kGem (grade 10). NPCs: kMoneyNpc (kind 1: sword, shield), kTollixNpc (9: sword), kEventNpc (12:
// sword), kExchangeNpc (14: sword, needing kOre x2 and kWood x3, exchange 77), kBrokenNpc (1: an item
// missing from the table), kOneTabNpc (8: sword), kEmptyNpc (1: nothing).

#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsNpcMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/CStoreContents.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"

#include "support/TempDir.h"
#include "support/client/FakeCharacters.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cStore;

namespace test {

class StoreConnection final : public ReadyGameConnectionTest
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using GameConnectionTest::Deliver;
    using GameConnectionTest::ExpectNext;
    using GameConnectionTest::ExpectNothingBeforeMarker;
    using GameConnectionTest::Game;
    using GameConnectionTest::printed;
    using GameConnectionTest::resist;
    using GameConnectionTest::ports;

private:
    void TestBody() override {}
};

// Records the model's notifications: the ids and, for 3 and 4, the item id and count.
class StoreObserver : public IUIContentObserver<CStoreContents>
{
public:
    explicit StoreObserver(CStoreContents& kModel);
    ~StoreObserver() override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    std::vector<int> kIds;
    std::vector<std::pair<int32_t, int32_t>> kItems;

private:
    CStoreContents& m_kModel;
};

class StoreTest : public FontTest
{
protected:
    static constexpr uint32_t kMoneyNpc = 91001;
    static constexpr uint32_t kTollixNpc = 91002;
    static constexpr uint32_t kEventNpc = 91003;
    static constexpr uint32_t kExchangeNpc = 91004;
    static constexpr uint32_t kBrokenNpc = 91005;
    static constexpr uint32_t kOneTabNpc = 91006;
    static constexpr uint32_t kEmptyNpc = 91007;

    static constexpr int32_t kSword = 7001;
    static constexpr int32_t kShield = 7002;
    static constexpr int32_t kGem = 7003;
    static constexpr int32_t kTollix = 7010; // type 161
    static constexpr int32_t kCoin = 7011;
    static constexpr int32_t kOre = 7012;
    static constexpr int32_t kWood = 7013;
    static constexpr int32_t kFiller = 7099;
    static constexpr int32_t kMissing = 7777;
    static constexpr uint16_t kExchangeID = 77;

    void SetUp() override;
    void TearDown() override;

    static void Fire(int nEvent, void* pPayload = nullptr);
    CNpc& Npc(uint32_t nNpcID);
    // Event 83 for the NPC with the store kind.
    void OpenAt(uint32_t nNpcID, int nKind);
    void Give(int nSlot, int32_t nItem, uint32_t nCount);
    void FillInventory();
    void SetMoney(uint64_t nMoney);
    uint32_t Owned(int32_t nItem) const;
    // Closes window 55 and runs a manager pass, which deletes the closed window.
    static void CloseStoreWindow();
    static cStore* Window();
    static bool Shown();
    std::vector<int>& Printed() { return m_pPrinted->kPrinted; }
    // An item record of the table, for tests that change one field.
    CsItemMng::sINFO& Item(int32_t nItem);

    StoreConnection m_kNet;
    CStoreContents* m_pModel = nullptr;
    std::unique_ptr<StoreObserver> m_pObserver;
    std::unique_ptr<FakeCharacters> m_pTamer; // the player's tamer where the test puts it
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<cTooltipMng> m_pTooltips;
    std::unique_ptr<CDataMng> m_pData;
    std::unique_ptr<FakeMessageBoxes> m_pPrinted;
    CNpcMng m_kNpcObjects;
    std::vector<std::wstring> m_kTexts; // the first text argument of each print

private:
    std::unique_ptr<ContentsSystem> m_pRegistry;
    std::map<uint32_t, std::unique_ptr<CNpc>> m_kNpcs;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    UI::WindowCreator m_pSavedCreator{};
    TempDir m_kTables;
    CsItemMng m_kItems;
    CsNpcMng m_kNpcTable;
    CsItemMng* m_pSavedItems = nullptr;
    CsNpcMng* m_pSavedNpcs = nullptr;
    CNpcMng* m_pSavedNpcObjects = nullptr;
    CDataMng* m_pSavedData = nullptr;
};

} // namespace test
