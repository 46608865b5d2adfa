// The NPC store model: opening per store kind, what the player can pay for, the purchase steps, the sale
// chain and its lock, the answers applied to the inventory, and the buy-back list.
#include "StoreTestSupport.h"

#include "client/network/GameRules.h"
#include "client/network/ItemPayloads.h"
#include "client/windows/system/cItemSeparate.h"

#include <cwchar>
#include <functional>
#include <string>
#include <utility>

namespace test {
namespace {

using Model = CStoreContents;
constexpr uint16_t kOpenPacket = 3979;
constexpr uint16_t kBuyPacket = 3915;
constexpr uint16_t kSellPacket = 3916;
constexpr uint16_t kBuyBackPacket = 3978;

// The helpers fire the same events that the window, its boxes and the network layer would, with
// payloads on the stack that are valid during the call. Results are then read from the printed
// message ids, the texts put into them, the observer's notifications and the packets the server
// received.
class StoreContentsTest : public StoreTest
{
protected:
    // Takes the open request out of the server's record and forgets the messages, texts and
    // notifications of the opening. A test that starts here can compare against exact lists
    // holding just its own results.
    void OpenMoneyStore()
    {
        OpenAt(kMoneyNpc, Model::KIND_MONEY);
        m_kNet.ExpectNext(kOpenPacket, PayloadBuilder().U32(kMoneyNpc).Data());
        Printed().clear();
        m_kTexts.clear();
        m_pObserver->kIds.clear();
    }
    // Event 88 listing the slots (index, id, count) and the money.
    static void Sold(uint64_t nMoney, std::vector<net::sSTORE_SELL::sENTRY> kEntries)
    {
        // An entry's count is what remains in the slot after the sale, not what was sold: selling
        // 3 of 4 is answered with 1.
        net::sSTORE_SELL kSell;
        kSell.nMoney = nMoney;
        kSell.kEntries = std::move(kEntries);
        Fire(Model::EVENT_SOLD, &kSell);
    }
    static void Bought(uint64_t nMoney, std::vector<net::sSTORE_BUY::sENTRY> kEntries)
    {
        // As in a sale answer, the count is the slot's new content. A slot of 10 coins from which
        // 3 were spent comes back as 7.
        net::sSTORE_BUY kBuy;
        kBuy.nMoney = nMoney;
        kBuy.kEntries = std::move(kEntries);
        Fire(Model::EVENT_BOUGHT, &kBuy);
    }
    static void Buy(int32_t nItem, uint32_t nCount)
    {
        cItemData kItem{};
        kItem.m_nType = cItemData::PackType(static_cast<uint32_t>(nItem), nCount);
        Fire(Model::EVENT_BUY, &kItem);
    }
    // Sells n units of the slot through the model's own chain (85 is what the boxes fire).
    void Sell(int nSlot, uint32_t nCount)
    {
        // The slot comes first and the count second, the same order in which the confirmation box
        // keeps them.
        int32_t aValues[2] = {nSlot, static_cast<int32_t>(nCount)};
        Fire(Model::EVENT_SELL, aValues);
    }
    // The notifications but 5 (the slot changes tell it too, as they come).
    std::vector<int> WithoutMoney() const
    {
        // Slot changes raise the money notification as well, so its number varies with the slots
        // touched. Leaving it out gives a list that can be compared exactly.
        std::vector<int> kIds;
        for (const int nID : m_pObserver->kIds) {
            if (nID != Model::NOTIFY_MONEY)
                kIds.push_back(nID);
        }
        return kIds;
    }
    std::vector<uint32_t> GoodsIds() const
    {
        std::vector<uint32_t> kIds;
        for (const Model::sStoreEntry* pEntry : m_pModel->GetItemList())
            kIds.push_back(pEntry->nItemID);
        return kIds;
    }
};

// ---------------------------------------------------------------- opening

TEST_F(StoreContentsTest, EachStoreKindBuildsItsGoodsOpensTheWindowAndAsksTheServer)
{
    struct sCASE
    {
        uint32_t nNpc;
        int nKind;
        std::vector<uint32_t> kGoods;
        uint32_t nPrice;
    };
    // The sale price is 100 in all five cases while the purchase price depends on the kind: 300 in
    // money, 2 or 3 units of a currency item, and 0 for the exchange, whose cost lies in its
    // requirements.
    const sCASE kCases[] = {
        {kMoneyNpc, 1, {kSword, kShield}, 300}, {kOneTabNpc, 8, {kSword}, 300}, {kTollixNpc, 9, {kSword}, 2},
        {kEventNpc, 12, {kSword}, 3},           {kExchangeNpc, 14, {kSword}, 0},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.nKind);
        Printed().clear();
        m_pObserver->kIds.clear();
        OpenAt(kCase.nNpc, kCase.nKind);
        ASSERT_TRUE(Shown());
        EXPECT_EQ(m_pModel->GetStoreKind(), kCase.nKind);
        EXPECT_EQ(GoodsIds(), kCase.kGoods);
        EXPECT_EQ(m_pModel->GetEntryAt(0)->nPrice, kCase.nPrice);
        EXPECT_EQ(m_pModel->GetEntryAt(0)->nSalePrice, 100u);
        EXPECT_EQ(m_pModel->GetInventory(), &m_pData->GetInven());
        m_kNet.ExpectNext(kOpenPacket, PayloadBuilder().U32(kCase.nNpc).Data());
        EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_WAITING});
        EXPECT_EQ(m_pObserver->kIds, std::vector<int>{Model::NOTIFY_GOODS});
        CloseStoreWindow();
        EXPECT_EQ(m_pModel->GetStoreKind(), 0) << "closing the window ends the visit";
    }
}

TEST_F(StoreContentsTest, TheKindsOwnPartsComeFromTheItemAndExchangeRecords)
{
    OpenAt(kTollixNpc, Model::KIND_TOLLIX);
    EXPECT_EQ(m_pModel->GetEntryAt(0)->nCurrencyItem, static_cast<uint32_t>(kTollix));
    EXPECT_EQ(m_pModel->GetEntryAt(0)->kCurrencyName, L"Tollix");
    CloseStoreWindow();
    OpenAt(kEventNpc, Model::KIND_CURRENCY);
    EXPECT_EQ(m_pModel->GetEntryAt(0)->nCurrencyItem, static_cast<uint32_t>(kCoin));
    EXPECT_EQ(m_pModel->GetEntryAt(0)->kCurrencyName, L"Coin");
    CloseStoreWindow();
    OpenAt(kExchangeNpc, Model::KIND_EXCHANGE);
    const auto& kNeeds = m_pModel->GetEntryAt(0)->kRequirements;
    ASSERT_EQ(kNeeds.size(), 2u);
    EXPECT_EQ(kNeeds[0].nItemID, static_cast<uint32_t>(kOre));
    EXPECT_EQ(kNeeds[0].nCount, 2u);
    EXPECT_EQ(kNeeds[1].kName, L"Wood");
    EXPECT_EQ(kNeeds[1].nCount, 3u);
}

TEST_F(StoreContentsTest, AStoreThatCannotBeBuiltOpensNothingAndSendsNothing)
{
    OpenAt(kBrokenNpc, Model::KIND_MONEY);
    EXPECT_FALSE(Shown()) << "an item missing from the table";
    OpenAt(kMoneyNpc, 5);
    EXPECT_FALSE(Shown()) << "a kind without a store";
    // Blanks the type in the item table itself, so the store finds no usable currency item when it
    // is built.
    Item(kTollix).nType = 0;
    OpenAt(kTollixNpc, Model::KIND_TOLLIX);
    EXPECT_FALSE(Shown()) << "a Tollix store without the Tollix item";
    // Checked after all three failed openings: none of them may leave a kind or a partly built
    // goods list behind.
    EXPECT_EQ(m_pModel->GetStoreKind(), 0);
    EXPECT_TRUE(m_pModel->GetItemList().empty());
    EXPECT_TRUE(Printed().empty());
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(StoreContentsTest, ReopeningDoesNotDoubleAnyHandler)
{
    OpenMoneyStore();
    // Opens a second time without closing first. Handlers registered again on top of the old ones
    // would make the single answer below print its message twice.
    OpenAt(kMoneyNpc, Model::KIND_MONEY);
    m_kNet.ExpectNext(kOpenPacket, PayloadBuilder().U32(kMoneyNpc).Data());
    Printed().clear();
    Bought(100, {{3, static_cast<uint32_t>(kSword), 1, 100, 1}});
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_BOUGHT}) << "one answer, one message";
}

// ---------------------------------------------------------------- the maximum count

TEST_F(StoreContentsTest, TheMaximumCountIsWhatThePlayerCanPayFor)
{
    struct sCASE
    {
        const char* pcName;
        uint32_t nNpc;
        int nKind;
        std::function<void()> kPrepare;
        uint32_t nExpected;
    };
    // The expected count is the whole number of purchases covered: 1000 / 300 gives 3, 7 / 2 gives
    // 3 and 10 / 3 gives 3. With several requirements the smallest quotient counts: 5 / 2 and 7 /
    // 3 both give 2. A price of 0 has no quotient and yields kUnlimited. That case comes last
    // because it changes the sword's record for the rest of the test.
    const sCASE kCases[] = {
        {"money 1000, price 300", kMoneyNpc, 1, [this] { SetMoney(1000); }, 3},
        {"7 Tollix units, price 2", kTollixNpc, 9, [this] { Give(0, kTollix, 7); }, 3},
        {"10 coins, count 3", kEventNpc, 12, [this] { Give(0, kCoin, 10); }, 3},
        {"ore 5 of 2, wood 7 of 3", kExchangeNpc, 14, [this] { Give(0, kOre, 5); Give(1, kWood, 7); }, 2},
        {"price 0", kMoneyNpc, 1, [this] { Item(kSword).nCol38 = 0; SetMoney(5); }, Model::kUnlimited},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        // Runs before the opening, so a changed item record is already in place when the store
        // builds its entries.
        kCase.kPrepare();
        OpenAt(kCase.nNpc, kCase.nKind);
        EXPECT_EQ(m_pModel->GetMaxBuyCount(kSword), kCase.nExpected);
        EXPECT_EQ(m_pModel->GetMaxBuyCount(kMissing), 0u) << "not in the item table";
        CloseStoreWindow();
        // Empties both slots, so that currency or materials of one case do not pay in the next.
        Give(0, 0, 0);
        Give(1, 0, 0);
    }
}

TEST_F(StoreContentsTest, AnExchangeItemWithoutItsRecordCannotBeBought)
{
    OpenAt(kExchangeNpc, Model::KIND_EXCHANGE);
    EXPECT_EQ(m_pModel->GetMaxBuyCount(kShield), 0u);
}

// ---------------------------------------------------------------- purchase step 1

TEST_F(StoreContentsTest, SelectingGoodsRefusesWhatCannotBePaidOrPlaced)
{
    OpenMoneyStore();
    // No money has been given yet, so the price of 300 cannot be met and the refusal comes before
    // any count dialog.
    m_pModel->SelectGoods(kSword);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_NO_MONEY});
    EXPECT_FALSE(cItemSeparate::IsInstanceOf(Model::kWindowType, 0));

    // With 1000 the price is covered, which leaves the full inventory as the reason for the second
    // refusal.
    SetMoney(1000);
    FillInventory();
    Printed().clear();
    m_pModel->SelectGoods(kSword);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_NO_ROOM});
    EXPECT_FALSE(cItemSeparate::IsInstanceOf(Model::kWindowType, 0));
}

TEST_F(StoreContentsTest, SelectingGoodsNamesTheMissingCurrencyOrEveryUnmetRequirement)
{
    OpenAt(kTollixNpc, Model::KIND_TOLLIX);
    Printed().clear();
    m_kTexts.clear();
    m_pModel->SelectGoods(kSword);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_SHORT_TOLLIX});
    EXPECT_EQ(m_kTexts, std::vector<std::wstring>{L"Tollix"});
    CloseStoreWindow();

    OpenAt(kExchangeNpc, Model::KIND_EXCHANGE);
    Printed().clear();
    m_kTexts.clear();
    m_pModel->SelectGoods(kSword);
    // One message per unmet requirement, in the order of the exchange record, rather than stopping
    // at the first.
    EXPECT_EQ(Printed(), (std::vector<int>{Model::MSG_SHORT, Model::MSG_SHORT}));
    EXPECT_EQ(m_kTexts, (std::vector<std::wstring>{L"Ore", L"Wood"}));
}

TEST_F(StoreContentsTest, SelectingAffordableGoodsOpensTheCountDialogWithThePrice)
{
    SetMoney(1000);
    OpenMoneyStore();
    m_pModel->SelectGoods(kSword);
    EXPECT_TRUE(Printed().empty());
    ASSERT_TRUE(cItemSeparate::IsInstanceOf(Model::kWindowType, 0));
    const cItemSeparate* pDialog = cItemSeparate::Global();
    EXPECT_EQ(pDialog->GetMode(), cItemSeparate::MODE_BUY);
    // The dialog's limit is the affordable count, 1000 / 300 = 3, while the price it gets is that
    // of a single unit.
    EXPECT_EQ(pDialog->GetMaxCount(), 3);
    EXPECT_EQ(pDialog->GetUnitPrice().GetTotal(), 300);
    EXPECT_EQ(pDialog->GetItem().GetId(), static_cast<uint32_t>(kSword));
}

// ---------------------------------------------------------------- purchase step 2

TEST_F(StoreContentsTest, BuyingSendsTheRequestWhenTheCountIsStillAffordable)
{
    SetMoney(1000);
    OpenMoneyStore();
    // The request names the goods by the selected index, not by item id; this 0 is the 32-bit
    // value in the packet below.
    m_pModel->SetSelectIndex(0);
    Buy(kSword, 3);
    m_kNet.ExpectNext(kBuyPacket, PayloadBuilder().U32(kMoneyNpc).U8(1).U32(0).U16(3).Data());

    // Four swords cost 1200 against 1000 in hand. The count is checked again at this step, so a
    // count above the dialog's limit is refused here too.
    Buy(kSword, 4);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_SHORT});
    EXPECT_EQ(m_kTexts, std::vector<std::wstring>{L""}) << "a money store names no currency";
    // Two purchases were fired but one notification came: the request that went out raised none,
    // and the refused one told the window to enable itself again.
    EXPECT_EQ(m_pObserver->kIds, std::vector<int>{Model::NOTIFY_ENABLE});
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(StoreContentsTest, BuyingInAnEventStoreNamesTheCurrencyCutTo31Characters)
{
    Item(kCoin).szName[0] = 0;
    // Forty characters fit the item's name field but exceed the 31 the message takes, so the cut
    // has to happen on the way to the message.
    const std::wstring kLong(40, L'c');
    std::wcsncpy(Item(kCoin).szName, kLong.c_str(), 63);
    OpenAt(kEventNpc, Model::KIND_CURRENCY);
    m_kTexts.clear();
    // The player holds no coins, so the purchase is refused and the message has to name the
    // currency.
    Buy(kSword, 1);
    ASSERT_EQ(m_kTexts.size(), 1u);
    EXPECT_EQ(m_kTexts[0], std::wstring(31, L'c'));
}

TEST_F(StoreContentsTest, BuyingInAnExchangeStoreSendsTheExchangeForm)
{
    // Exactly enough for two: 4 ore at 2 each and 6 wood at 3 each.
    Give(0, kOre, 4);
    Give(1, kWood, 6);
    OpenAt(kExchangeNpc, Model::KIND_EXCHANGE);
    m_kNet.ExpectNext(kOpenPacket, PayloadBuilder().U32(kExchangeNpc).Data());
    m_pModel->SetSelectIndex(0);
    Buy(kSword, 2);
    // The exchange form is the ordinary request with the exchange id added at the end.
    m_kNet.ExpectNext(kBuyPacket, PayloadBuilder().U32(kExchangeNpc).U8(1).U32(0).U16(2).U16(kExchangeID).Data());

    Printed().clear();
    m_kTexts.clear();
    // For three swords 9 wood is just enough, but 6 ore are needed and 4 are there, so ore alone
    // is named.
    Give(1, kWood, 9);
    Buy(kSword, 3);
    EXPECT_EQ(m_kTexts, std::vector<std::wstring>{L"Ore"}) << "only the requirement short of 3 times its count";
    m_kNet.ExpectNothingBeforeMarker();
}

// ---------------------------------------------------------------- purchase answer

TEST_F(StoreContentsTest, APurchaseAnswerFillsTheSlotsWithTheirExpirySetsTheMoneyAndTells)
{
    SetMoney(1000);
    OpenMoneyStore();
    // A time kind of 2 with a period of 60 minutes must end up as server time plus 3600 seconds.
    // The sword has the same time kind but also the flag that makes it permanent, which is stored
    // as -1.
    Item(kShield).nTimeKind = 2;
    Item(kShield).nUsePeriodMinutes = 60;
    Item(kSword).nTimeKind = 2;
    Item(kSword).nCol42Flag = 1; // permanent wins
    Bought(400, {{3, static_cast<uint32_t>(kSword), 2, 100, 1}, {4, static_cast<uint32_t>(kShield), 1, 100, 1}});
    EXPECT_EQ(Owned(kSword), 2u);
    EXPECT_EQ(m_pData->GetInven().GetSlot(3)->m_nUsePeriod, -1);
    // The expected time is read after the answer was applied, so a difference of up to two seconds
    // is allowed for the clock moving on.
    EXPECT_NEAR(m_pData->GetInven().GetSlot(4)->m_nUsePeriod, net::GetGameServerTime() + 3600, 2);
    EXPECT_EQ(Model::GetMoney(), 400u);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_BOUGHT});
    EXPECT_EQ(m_kTexts, std::vector<std::wstring>{L"Sword"}) << "the first increased item";
    EXPECT_EQ(WithoutMoney(), std::vector<int>{Model::NOTIFY_ENABLE});
    // The money notification is the last one, so an observer that reacts to it finds the slots and
    // the amount already updated.
    EXPECT_EQ(m_pObserver->kIds.back(), Model::NOTIFY_MONEY);
}

TEST_F(StoreContentsTest, ACurrencyPurchaseNamesEverySpentItem)
{
    Give(5, kCoin, 10);
    OpenAt(kEventNpc, Model::KIND_CURRENCY);
    Printed().clear();
    m_kTexts.clear();
    // The sword's slot grows and the coin slot shrinks from 10 to 7. In a currency store the
    // message is about the slot that shrank, so the sword is not named.
    Bought(0, {{3, static_cast<uint32_t>(kSword), 1, 100, 1}, {5, static_cast<uint32_t>(kCoin), 7, 100, 1}});
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_SPENT});
    EXPECT_EQ(m_kTexts, std::vector<std::wstring>{L"Coin"});
    EXPECT_EQ(Owned(kCoin), 7u);
}

TEST_F(StoreContentsTest, AnAnswerAfterTheWindowClosedStillChangesSlotsAndMoneyQuietly)
{
    OpenMoneyStore();
    CloseStoreWindow();
    Printed().clear();
    // The answer can arrive after the visit has ended. Slots and money must still follow it, or
    // the client would disagree with the server, but no message is printed.
    Bought(77, {{3, static_cast<uint32_t>(kSword), 1, 100, 1}});
    EXPECT_EQ(Owned(kSword), 1u);
    EXPECT_EQ(Model::GetMoney(), 77u);
    EXPECT_TRUE(Printed().empty());
}

// ---------------------------------------------------------------- sale

TEST_F(StoreContentsTest, CanSellRefusesExpiredFreeAndProtectedTypes)
{
    OpenMoneyStore();
    struct sCASE
    {
        int32_t nItem;
        bool bSellable;
    };
    // The ids other than the sword and the gem stand for item types, and 7194 is the one among
    // them that may be sold.
    const sCASE kCases[] = {{7191, false}, {7192, false}, {7193, false}, {7194, true},  {7195, false},
                            {7196, false}, {7197, false}, {kSword, true}, {kGem, true}};
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.nItem);
        Give(0, kCase.nItem, 1);
        Printed().clear();
        EXPECT_EQ(m_pModel->CanSell(0), kCase.bSellable);
        EXPECT_EQ(Printed(), kCase.bSellable ? std::vector<int>{} : std::vector<int>{Model::MSG_NOT_SELLABLE});
    }
    // This field is the source of the sale price; at 0 the shield counts as not sellable.
    Item(kShield).nCol39 = 0;
    Give(0, kShield, 1);
    EXPECT_FALSE(m_pModel->CanSell(0)) << "sale price 0";
    Item(kSword).nTimeKind = 2;
    Give(0, kSword, 1);
    m_pData->GetInven().GetSlot(0)->SetExpired();
    Printed().clear();
    EXPECT_FALSE(m_pModel->CanSell(0)) << "expired";
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_NOT_SELLABLE});
    Printed().clear();
    // An empty slot is refused without a message, unlike an item that may not be sold.
    EXPECT_FALSE(m_pModel->CanSell(40)) << "an empty slot";
    EXPECT_TRUE(Printed().empty());
}

TEST_F(StoreContentsTest, TheSaleIsConfirmedWithTheTotalAndTheBoxKeepsIndexAndCount)
{
    OpenMoneyStore();
    Give(6, kSword, 4);
    // Just the slot index is passed. The model takes the count from the slot, which is why the box
    // ends up holding 6 and 4.
    int32_t nIndex = 6;
    Fire(Model::EVENT_SELL_STACK, &nIndex);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_CONFIRM_SALE});
    EXPECT_EQ(m_kTexts, std::vector<std::wstring>{L"Sword"});
    EXPECT_EQ(m_pPrinted->kBoxValues, (std::vector<int32_t>{6, 4})) << "the whole stack";
}

TEST_F(StoreContentsTest, TheSaleLocksThePositionUntilAnyAnswer)
{
    OpenMoneyStore();
    Give(6, kSword, 4);
    Sell(6, 2);
    EXPECT_TRUE(m_pData->IsLockedPos(6));
    m_kNet.ExpectNext(kSellPacket, PayloadBuilder().U32(kMoneyNpc).U8(1).U8(6).U16(2).Data());
    // An empty entry list changes no slot, so the lock has to be released by the answer itself and
    // not by a matching entry. Otherwise a refused sale would leave the slot locked.
    Sold(500, {});
    EXPECT_FALSE(m_pData->IsLockedPos(6)) << "a refused sale lists no slot";
}

TEST_F(StoreContentsTest, ASaleAnswerTakesTheItemAddsItToTheBuyBackListAndTells)
{
    SetMoney(10);
    OpenMoneyStore();
    Give(6, kSword, 4);
    Sell(6, 3);
    m_kNet.ExpectNext(kSellPacket, PayloadBuilder().U32(kMoneyNpc).U8(1).U8(6).U16(3).Data());
    Printed().clear();
    m_pObserver->kIds.clear();
    // One sword is left of four, so the buy-back entry must show the 3 that were sold and not the
    // count in the answer.
    Sold(310, {{6, static_cast<uint32_t>(kSword), 1}});
    EXPECT_EQ(Owned(kSword), 1u);
    EXPECT_EQ(Model::GetMoney(), 310u);
    EXPECT_FALSE(m_pData->IsLockedPos(6));
    ASSERT_EQ(m_pModel->GetBuyBackList().size(), 1u);
    EXPECT_EQ(m_pModel->GetBuyBackList()[0]->nCount, 3u);
    EXPECT_EQ(m_pModel->GetBuyBackList()[0]->nTab, Model::kBuyBackTab);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_SOLD});
    // The new buy-back entry is announced before the window is enabled again.
    EXPECT_EQ(WithoutMoney(), (std::vector<int>{Model::NOTIFY_BUY_BACK_ADDED, Model::NOTIFY_ENABLE}));
    EXPECT_EQ(m_pObserver->kIds.back(), Model::NOTIFY_MONEY);
}

TEST_F(StoreContentsTest, AFailureClosesTheWaitingBoxAndKeepsAPendingSalesLock)
{
    OpenMoneyStore();
    Give(6, kSword, 4);
    Sell(6, 1);
    Printed().clear();
    m_pPrinted->kClosed.clear();
    uint32_t nResult = Model::kResultNoRoom;
    Fire(Model::EVENT_FAILED, &nResult);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_NO_ROOM});
    EXPECT_EQ(m_pPrinted->kClosed, std::vector<int>{Model::MSG_WAITING});
    // A failure answer does not say that it belongs to the sale, so the lock stays until a sale
    // answer arrives or the visit ends.
    EXPECT_TRUE(m_pData->IsLockedPos(6));
    CloseStoreWindow();
    EXPECT_FALSE(m_pData->IsLockedPos(6)) << "the reset releases it";
}

// ---------------------------------------------------------------- buy-back

TEST_F(StoreContentsTest, TheBuyBackListKeepsSixDroppingTheOldestFirst)
{
    OpenMoneyStore();
    std::vector<cItemData> kServerList;
    // The counts 1 to 5 make the otherwise equal shields distinguishable; the one with count 1 is
    // the oldest.
    for (uint32_t i = 1; i <= 5; ++i)
        kServerList.push_back(net::MakeItemSlot(kShield, i, 0, 0, 0, false));
    m_pPrinted->kClosed.clear();
    Fire(Model::EVENT_BUY_BACK_LIST, &kServerList);
    EXPECT_EQ(m_pModel->GetBuyBackList().size(), 5u);
    EXPECT_TRUE(m_pObserver->kIds.empty()) << "the server's list comes without notifications";
    EXPECT_EQ(m_pPrinted->kClosed, std::vector<int>{Model::MSG_WAITING});

    Give(6, kSword, 9);
    Sell(6, 1);
    Sold(0, {{6, static_cast<uint32_t>(kSword), 8}});
    EXPECT_EQ(m_pModel->GetBuyBackList().size(), 6u) << "five only grow";
    // Cleared after the sixth entry, so the record shows just what the seventh one causes.
    m_pObserver->kItems.clear();
    // The list is full now. The oldest shield is dropped and reported first, then the pair of
    // swords is added and reported.
    Sell(6, 2);
    Sold(0, {{6, static_cast<uint32_t>(kSword), 6}});
    ASSERT_EQ(m_pModel->GetBuyBackList().size(), 6u);
    EXPECT_EQ(m_pObserver->kItems, (std::vector<std::pair<int32_t, int32_t>>{{kShield, 1}, {kSword, 2}}));
    EXPECT_EQ(m_pModel->GetBuyBackList().back()->nCount, 2u);
    EXPECT_NE(m_pModel->FindBuyBack(kSword, 2), nullptr);
    EXPECT_EQ(m_pModel->FindBuyBack(kShield, 1), nullptr);
}

TEST_F(StoreContentsTest, BuyingBackChecksMoneyAndRoomThenAsksWithTheEntrysIndex)
{
    OpenMoneyStore();
    // The sword is second in the server's list, and its position 1 is what the request further
    // down must carry.
    std::vector<cItemData> kServerList = {net::MakeItemSlot(kShield, 1, 0, 0, 0, false),
                                          net::MakeItemSlot(kSword, 2, 0, 0, 0, false)};
    Fire(Model::EVENT_BUY_BACK_LIST, &kServerList);
    Printed().clear();
    // Two swords at the sale price of 100 cost 200 to buy back. 199 is one short, and exactly 200
    // passes the check.
    SetMoney(199);
    m_pModel->RequestBuyBack(kSword, 2);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_NO_MONEY});
    SetMoney(200);
    FillInventory();
    Printed().clear();
    m_pModel->RequestBuyBack(kSword, 2);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_NO_ROOM});
    // Emptying a single slot is enough room for the returned stack.
    Give(0, 0, 0);
    Printed().clear();
    m_pModel->RequestBuyBack(kSword, 2);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_WAITING});
    m_kNet.ExpectNext(kBuyBackPacket, PayloadBuilder().U32(kMoneyNpc).U16(1).Data());

    net::sCONSIGN_RESULT kAnswer;
    kAnswer.nMoney = 0;
    net::sCONSIGN_RESULT::sENTRY kEntry;
    // This is the inventory slot the item returns to, read back below as slot 0.
    kEntry.nFirst = 0;
    kEntry.nItemID = kSword;
    kEntry.nCount = 2;
    // Options are set at positions 0 and 7 with different values, so a copy that stops early or
    // mixes up positions or pairs shows.
    kEntry.aOptionKinds[0] = 3;
    kEntry.aOptionValues[0] = 40;
    kEntry.aOptionKinds[7] = 5;
    kEntry.aOptionValues[7] = 9;
    kAnswer.kEntries.push_back(kEntry);
    m_pObserver->kItems.clear();
    Printed().clear();
    Fire(Model::EVENT_BOUGHT_BACK, &kAnswer);
    EXPECT_EQ(Owned(kSword), 2u);
    const cItemData* pBack = m_pData->GetInven().GetSlot(0);
    ASSERT_NE(pBack, nullptr);
    EXPECT_EQ(pBack->m_nOptionKind[0], 3u) << "the item keeps the options it was sold with";
    EXPECT_EQ(pBack->m_nOptionValue[0], 40u);
    EXPECT_EQ(pBack->m_nOptionKind[7], 5u);
    EXPECT_EQ(pBack->m_nOptionValue[7], 9u);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_BOUGHT});
    // The bought-back entry is reported by item and count and leaves the list, while the shield
    // stays.
    EXPECT_EQ(m_pObserver->kItems, (std::vector<std::pair<int32_t, int32_t>>{{kSword, 2}}));
    EXPECT_EQ(m_pModel->FindBuyBack(kSword, 2), nullptr);
    EXPECT_EQ(m_pModel->GetBuyBackList().size(), 1u);
}

TEST_F(StoreContentsTest, AFreeBuyBackEntryPassesTheMoneyCheck)
{
    OpenMoneyStore();
    // With a sale price of 0 the entry costs nothing, and no money was given in this test. A free
    // entry must count as affordable here, although a sale at price 0 is refused.
    Item(kShield).nCol39 = 0;
    std::vector<cItemData> kServerList = {net::MakeItemSlot(kShield, 1, 0, 0, 0, false)};
    Fire(Model::EVENT_BUY_BACK_LIST, &kServerList);
    Printed().clear();
    m_pModel->RequestBuyBack(kShield, 1);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_WAITING});
    m_kNet.ExpectNext(kBuyBackPacket, PayloadBuilder().U32(kMoneyNpc).U16(0).Data());
}

// ---------------------------------------------------------------- end to end

TEST_F(StoreContentsTest, TheServersBuyBackListReachesTheModelThroughTheProtocol)
{
    OpenMoneyStore();
    m_pPrinted->kClosed.clear();
    PayloadBuilder kPayload;
    // The payload is a count of 1 and one whole item record. The packed id and count fill its
    // first four bytes, and zeros pad it to the size of cItemData, so the padding follows any
    // change of that structure.
    kPayload.U32(1).U32(cItemData::PackType(kShield, 4)).Zeros(sizeof(cItemData) - sizeof(uint32_t));
    // Arrives as a packet instead of a fired event, so reading the payload and raising the list
    // event are tested along with the model.
    m_kNet.Deliver(kOpenPacket, kPayload);
    ASSERT_EQ(m_pModel->GetBuyBackList().size(), 1u);
    EXPECT_EQ(m_pModel->GetBuyBackList()[0]->nCount, 4u);
    EXPECT_EQ(m_pPrinted->kClosed, std::vector<int>{Model::MSG_WAITING});
}

} // namespace
} // namespace test
