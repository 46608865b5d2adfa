#pragma once
// The set-up of the cash shop model tests: a live game connection (the loopback server records what is
// sent), a window manager that makes plain windows 175 and 176, the fonts and text pools a real message
// box needs, the client clock and the game server's clock set by the test, the contents registry holding
// the cash shop model with the friend list and stand-ins of the tutorial (36) and battle (30) contents,
// the player's tamer and partner, the player data, and the tables written by the test: items, cash shop
// catalogue and UI texts. The model has entered the game (its catalogue is built, its events subscribed).
//
// Catalogue (shop 0; sale period 2026 unless noted, server time mid-2026):
//   main 1 "Home"   sub 1: one entry standing for product kHatMonth (group id kHatMonth)
//   main 2 "Avatar" sub 1: package 201 (kHat "Red Hat" list 600 sale 500 discount 20 icon 1203 mark 2,
//                          kHatMonth "Red Hat 30d" sale 900, kHiddenHat hidden), package 202 (kCoat "Blue
//                          Coat" sale 300: items coat, gem, an unknown item, hat), package 203 (kOldCap,
//                          sale period 2020)
//                   sub 2: empty in the table;  sub 3: package 231 (kSwordCoat "sword Coat", sale 200)
//   main 3 "Items"  sub 1: package 301 (kHiddenPotion only, hidden), package 302 (kPotion, sale 100), packages
//                          303-311 (one filler product each, kFiller + n), package 302 again
//   main 5 "Events" sub 1: package 501 (kGiftBox, sale 1000)
// Items: kHatItem (type 21), kCoatItem (type 25), kGemItem (type 90), kTimedItem (type 90, time kind 1);
// kUnknownItem is missing from the item table.

#include "client/shell/CServiceConfig.h"
#include "client/shell/contents/AdaptBattleSystem.h"
#include "client/shell/contents/AdaptTutorialQuest.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/table/CsCashShopMng.h"
#include "client/table/CsItemMng.h"
#include "client/windows/commerce/NewCashshopContents.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"
#include "support/TempDir.h"
#include "support/install/tables/CashShopTableFile.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/net/game/FixedServerClock.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"
#include "support/ui/PlainWindows.h"
#include "support/windows/WindowsTestSupport.h" // UITextTable

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test {

class CashshopConnection final : public ReadyGameConnectionTest
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using GameConnectionTest::Deliver;
    using GameConnectionTest::ExpectNext;
    using GameConnectionTest::ExpectNothingBeforeMarker;
    using GameConnectionTest::Game;

private:
    void TestBody() override {}
};

// Records the model's notifications: each id with the integers it carried.
class CashshopObserver : public IUIContentObserver<NewCashshopContents>
{
public:
    explicit CashshopObserver(NewCashshopContents& kModel);
    ~CashshopObserver() override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    std::vector<int> Ids() const;
    int Count(int nNotifyID) const;
    void Clear() { kNotes.clear(); }

    std::vector<std::pair<int, std::vector<int32_t>>> kNotes;

private:
    NewCashshopContents& m_kModel;
};

// The tutorial content's stand-in (content 36).
class TutorialStandIn final : public IUIContentSubject<TutorialStandIn>, public ITutorialQuery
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

// The battle content's stand-in (content 30).
class BattleStandIn final : public IUIContentSubject<BattleStandIn>, public IBattleSystemQuery
{
public:
    int GetContentsID() const override { return CONTENTS_BATTLE_SYSTEM; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    bool IsBattlePlaying() const override { return false; }
    sBATTLE_SETUP GetBattleSetup() const override { return {}; }
    bool IsRegistered() const override { return false; }
};

class CashshopTest : public FontTest
{
protected:
    using Model = NewCashshopContents;

    // Products.
    static constexpr int kHomeEntry = 10010001;
    static constexpr int kHat = 20010001;
    static constexpr int kHatMonth = 20010002;
    static constexpr int kHiddenHat = 20010003;
    static constexpr int kCoat = 20010004;
    static constexpr int kOldCap = 20010005;
    static constexpr int kSwordCoat = 20030001;
    static constexpr int kHiddenPotion = 30010001;
    static constexpr int kPotion = 30010002;
    static constexpr int kFiller = 30010010; // kFiller + 1 .. kFiller + 9: packages 303-311
    static constexpr int kGiftBox = 50010001;
    // Items.
    static constexpr uint32_t kHatItem = 8101;
    static constexpr uint32_t kCoatItem = 8105;
    static constexpr uint32_t kGemItem = 8190;
    static constexpr uint32_t kTimedItem = 8191;
    static constexpr uint32_t kUnknownItem = 8199;

    void SetUp() override;
    void TearDown() override;

    static void Fire(int nEvent, void* pPayload = nullptr);
    // The model's catalogue becomes the one of these rows (it leaves and enters the game again).
    void UseCatalogue(const std::vector<MainRow>& kMains, const std::optional<std::vector<BannerRow>>& kBanners);
    // The player has this much cash (a balance answer of 0).
    void SetCash(int nReal, int nBonus);
    // The model opens the shop at the client time (event 395).
    void OpenAt(uint32_t nTick);
    static bool ShopShown();
    std::vector<int>& Printed() { return m_pPrinted->kPrinted; }
    void ClearRecords();
    // The storage list of the records (event 397).
    void GiveStorage(const std::vector<cItemData>& kRecords);
    static cItemData Record(uint32_t nItemID, uint32_t nCount, int32_t nEndTime = 0);
    IUIContentBase* Contents(int nContentsID) const { return m_pRegistry->GetContents(nContentsID); }

    CashshopConnection m_kNet;
    FakeClientClock m_kClock{0};
    std::unique_ptr<FixedServerClock> m_pServerTime;
    std::unique_ptr<PlainWindowManager<WT_CASHSHOP, WT_CASHSHOP_STORAGE>> m_pWindows;
    std::unique_ptr<FakeMessageBoxes> m_pPrinted;
    std::vector<std::vector<std::wstring>> m_kTexts; // the text arguments of each print (up to two)
    std::vector<int32_t> m_kNumbers;                 // the integer argument of the prints that carry one
    std::unique_ptr<CServiceConfig> m_pConfig;
    std::unique_ptr<UITextTable> m_pTexts;
    std::unique_ptr<CDataMng> m_pData;
    Model* m_pModel = nullptr;
    TutorialStandIn* m_pTutorial = nullptr;
    std::unique_ptr<CashshopObserver> m_pObserver;

    class Tamer final : public CTamerUser
    {
    public:
        Tamer() { m_pBaseStat = new sUSER_STAT(this); }
    };
    class Partner final : public CPelkoUser
    {
    public:
        Partner() { m_pBaseStat = new sUSER_STAT(this); }
        void SetDead(bool bDead) { m_nBattleState = bDead ? BS_DEAD : BS_IDLE; }
    };
    Tamer m_kTamer;
    Partner m_kPartner;

private:
    std::unique_ptr<ContentsSystem> m_pRegistry;
    CCharMng m_kCharacters;
    CCharMng* m_pSavedCharacters = nullptr;
    CServiceConfig* m_pSavedConfig = nullptr;
    TempDir m_kTables;
    CsItemMng m_kItems;
    CsCashShopMng m_kCashShop;
    CsItemMng* m_pSavedItems = nullptr;
    CsCashShopMng* m_pSavedCashShop = nullptr;
    CDataMng* m_pSavedData = nullptr;
    int32_t m_nSavedPlayMode = 0;
};

} // namespace test
