#pragma once
// The set-up of the PC-room bag and gift storage tests: a live game connection (the loopback server
// records what is sent; the protocol's ports are its recording fakes), the window manager on a
// 1024 x 768 screen with the commerce windows and a stub NPC store (55), a cursor, the tooltips, the
// player data (84 open slots), the contents registry holding the gift storage model and a tutorial whose
// running state the test sets, the UI texts of the day and expiration rows, the server and client clocks
// set by the test, and the item and reward tables written by the test.
//
// Items: kGiftA, kGiftB, kGiftC (type 51, one per slot), kPcRoomItem (type 12: PC rooms only), kWarned
// (type 51, receipt warning set), kFiller (type 90, stacks of 999). Rewards of server group kServer:
// kRewardOne (kGiftA x1, ends kRewardEnd), kRewardTwo (kGiftB x2); kRewardMissing has no record.

#include "client/shell/contents/AdaptTutorialQuest.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/IUIContentBase.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsRewardMng.h"
#include "client/table/cItemData.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/WindowFactory.h"
#include "client/windows/commerce/ItemRewardContents.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "support/TempDir.h"
#include "support/client/FakeClientClock.h"
#include "support/net/game/FixedServerClock.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"

#include "StoreTestSupport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class cPcbangInven;
class cServer_Reward;

namespace test {

// The tutorial model as the gift storage reads it.
class FakeTutorial final : public IUIContentBase, public ITutorialQuery
{
public:
    int GetContentsID() const override { return CONTENTS_TUTORIAL; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    bool IsTutorialRunning() const override { return bRunning; }

    bool bRunning = false;
};

class GiftStorageTest : public FontTest
{
protected:
    static constexpr uint32_t kGiftA = 5101;
    static constexpr uint32_t kGiftB = 5102;
    static constexpr uint32_t kGiftC = 5103;
    static constexpr uint32_t kPcRoomItem = 1201;
    static constexpr uint32_t kWarned = 5104;
    static constexpr uint32_t kFiller = 9001;
    static constexpr int32_t kServer = 3;
    static constexpr uint8_t kRewardOne = 7;
    static constexpr uint8_t kRewardTwo = 9;
    static constexpr uint8_t kRewardMissing = 200;
    static constexpr int32_t kNow = 1700000000;           // the server time the tests start at
    static constexpr const char* kRewardEndText = "2023-11-20 00:00:00";
    static constexpr int64_t kRewardEnd = 1700438400;     // that date, UTC

    void SetUp() override;
    void TearDown() override;

    static void Fire(int nEvent, void* pPayload = nullptr);
    static cItemData Item(uint32_t nItemID, uint32_t nCount = 1, int32_t nEndTime = 0);
    // Event 143 with the records by key; event 144 with the reward ids by key.
    static void GiveGifts(const std::map<int32_t, cItemData>& kGifts);
    static void GiveCompensations(const std::map<uint32_t, uint8_t>& kRewards);
    // Every open inventory slot but the first nFree holds a full stack of the filler.
    void FillInventory(int nFree);
    // The bytes of the 84 inventory slots.
    std::vector<uint8_t> InventoryBytes() const;
    // Event 145.
    static void Receipt(int32_t nKind, int32_t nID, int32_t nCount = 0, uint8_t nAll = 0);
    // The window manager's pass: the closed windows go.
    static void ManagerPass();
    static cServer_Reward* GiftWindow();
    static cPcbangInven* PcbangWindow();
    std::vector<int>& Printed() { return m_kNet.printed->kPrinted; }
    std::vector<int32_t>& BoxValues() { return m_kNet.printed->kBoxValues; }
    int32_t Pending(int32_t nKind) const { return m_pData->GetServerSync().GetPendingCount(nKind); }
    // The game client's send hold.
    void HoldSends(bool bHold);
    // What the loopback server received next; none before a marker (sent with the hold cleared).
    void ExpectNothingSent();

    StoreConnection m_kNet;
    ItemRewardContents* m_pModel = nullptr;
    FakeTutorial* m_pTutorial = nullptr;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<cTooltipMng> m_pTooltips;
    std::unique_ptr<CDataMng> m_pData;
    std::unique_ptr<FixedServerClock> m_pServerClock;
    std::unique_ptr<FakeClientClock> m_pClientClock;
    std::unique_ptr<UITextTable> m_pTexts;

private:
    std::unique_ptr<ContentsSystem> m_pRegistry;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    std::map<int, UI::WindowCreator> m_kSavedCreators;
    TempDir m_kTables;
    CsItemMng m_kItems;
    CsRewardMng m_kRewards;
    CsItemMng* m_pSavedItems = nullptr;
    CsRewardMng* m_pSavedRewards = nullptr;
    CDataMng* m_pSavedData = nullptr;
};

} // namespace test
