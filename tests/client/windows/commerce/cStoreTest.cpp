// The NPC store window: its tabs, their labels and rows, the prices' icons, the drop area, the distance
// rule, the buy-back notifications and the row clicks.
#include "StoreTestSupport.h"

#include "client/ui/cButton.h"
#include "client/ui/cListBox.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cString.h"
#include "client/windows/commerce/cStore.h"
#include "client/windows/system/MoneyDisplay.h"
#include "client/windows/system/cItemSeparate.h"
#include "client/windows/system/cMoneyIF.h"
#include "support/client/FakeRichTextHost.h"

#include <string>
#include <vector>

namespace test {
namespace {

using Model = CStoreContents;

// Opens the store for an NPC and a store kind, then fires model events or calls the window's
// handlers, and reads the outcome from the tab nodes, the list rows and the printed messages. Tabs
// and rows are identified by the user data attached to them, not by their pictures or texts.
class cStoreTest : public StoreTest
{
protected:
    // Messages and texts from the opening are dropped, so a test sees only what its own steps
    // print. Packets are not taken here; a test that checks them must first expect the one sent by
    // the opening.
    cStore& Open(uint32_t nNpc, int nKind)
    {
        OpenAt(nNpc, nKind);
        cStore* pWindow = Window();
        EXPECT_NE(pWindow, nullptr);
        Printed().clear();
        m_kTexts.clear();
        return *pWindow;
    }
    // Lists the numbers in node order, which is also the index order CheckTab() uses. Each node is
    // expected to carry an sStoreSellType.
    static std::vector<int> TabNumbers(const cStore& kWindow)
    {
        std::vector<int> kTabs;
        for (int i = 0; i < kWindow.GetTabs()->GetNodeCount(); ++i)
            kTabs.push_back(dynamic_cast<cStore::sStoreSellType*>(kWindow.GetTabs()->GetNode(i)->GetUserData())->nTabNumber);
        return kTabs;
    }
    // Subtracts the window's root, so the expected positions do not depend on where the window
    // stands.
    static CsPoint TabAt(const cStore& kWindow, int i)
    {
        const CsPoint kNode = kWindow.GetTabs()->GetNode(i)->GetClient();
        const CsPoint kRoot = kWindow.GetRootClient();
        return {kNode.x - kRoot.x, kNode.y - kRoot.y};
    }
    // The item ids from top to bottom, so a comparison checks the order of the rows as well as
    // their contents.
    static std::vector<int> RowItems(const cStore& kWindow)
    {
        std::vector<int> kItems;
        for (int i = 0; i < kWindow.GetList()->GetItemCount(); ++i)
            kItems.push_back(dynamic_cast<cStore::sStoreItemInfo*>(kWindow.GetList()->GetItemFormIndex(i)->GetUserData())->nItemID);
        return kItems;
    }
    // Takes the node's index, not its tab number: with the tabs 1, 2 and 999, index 2 is the
    // buy-back tab.
    static void CheckTab(cStore& kWindow, int i) { kWindow.GetTabs()->SetCheckIndex(i, true); }
    // bHandled is what OnDropIcon() should return, which tells whether the point was in the drop
    // area and not whether a sale began.
    void DropAt(cStore& kWindow, CsPoint kLocal, int nKind, int nId, int nCount, bool bHandled)
    {
        const CsPoint kRoot = kWindow.GetRootClient();
        m_pCursor->SetPos({kRoot.x + kLocal.x, kRoot.y + kLocal.y});
        EXPECT_EQ(kWindow.OnDropIcon(nKind, nId, nCount), bHandled);
    }
    void FillBuyBack()
    {
        // Two entries, a shield with count 1 and a sword with count 2, in this order. The event
        // receives the address of the local list.
        std::vector<cItemData> kList = {net::MakeItemSlot(kShield, 1, 0, 0, 0, false),
                                        net::MakeItemSlot(kSword, 2, 0, 0, 0, false)};
        Fire(Model::EVENT_BUY_BACK_LIST, &kList);
    }
};

TEST_F(cStoreTest, TheWindowIsTitledAndPlacedByTheStoreKind)
{
    cStore& kWindow = Open(kTollixNpc, Model::KIND_TOLLIX);
    EXPECT_EQ(kWindow.GetRootClient(), (CsPoint{cStore::kDesignX, cStore::kDesignY}));
    EXPECT_EQ(kWindow.GetWindowType(), 55);
    ASSERT_NE(kWindow.GetMoneyWidget(), nullptr);
    // The first store is closed before the other kind is opened, and its reference is not used
    // afterwards.
    CloseStoreWindow();
    cStore& kExchange = Open(kExchangeNpc, Model::KIND_EXCHANGE);
    EXPECT_EQ(kExchange.GetMoneyWidget(), nullptr) << "an exchange store shows no money";
}

TEST_F(cStoreTest, TabsAreTheAscendingTabNumbersAndTheBuyBackTab)
{
    cStore& kTwo = Open(kMoneyNpc, Model::KIND_MONEY);
    // 999 is the buy-back tab, which follows the goods tabs. The second tab stands 71 pixels right
    // of the first, at (90, 40), and the first one is checked on opening.
    EXPECT_EQ(TabNumbers(kTwo), (std::vector<int>{1, 2, 999}));
    EXPECT_EQ(TabAt(kTwo, 1), (CsPoint{19 + 71, 40}));
    EXPECT_EQ(RowItems(kTwo), std::vector<int>{kSword}) << "the first tab's goods";
    CheckTab(kTwo, 1);
    EXPECT_EQ(RowItems(kTwo), std::vector<int>{kShield});
    CloseStoreWindow();

    cStore& kOne = Open(kOneTabNpc, Model::KIND_MONEY_B);
    EXPECT_EQ(TabNumbers(kOne), (std::vector<int>{1, 999}));
    EXPECT_EQ(TabAt(kOne, 0), (CsPoint{19, 40}));
    // With a single goods tab the buy-back tab is placed apart, at the bottom left, instead of
    // next to it.
    EXPECT_EQ(TabAt(kOne, 1), (CsPoint{10, 511}));
    CloseStoreWindow();

    cStore& kEmpty = Open(kEmptyNpc, Model::KIND_MONEY);
    EXPECT_EQ(TabNumbers(kEmpty), std::vector<int>{999});
    EXPECT_EQ(TabAt(kEmpty, 0), (CsPoint{19, 40})) << "the buy-back tab alone opens the row";
}

TEST_F(cStoreTest, TabsAreLabelledWithTheItemTablesTabNames)
{
    // Must run before the window is opened, because the labels are made with the shared text info
    // of that moment.
    cButton::InitSharedTextInfo(); // the labels take the test font (the fixture puts it back)
    cStore& kWindow = Open(kMoneyNpc, Model::KIND_MONEY);
    std::vector<std::wstring> kLabels;
    std::vector<std::wstring> kNames;
    for (int i = 0; i < kWindow.GetTabs()->GetNodeCount(); ++i) {
        const cRadioButton* pNode = kWindow.GetTabs()->GetNode(i);
        ASSERT_NE(pNode->GetLabel(), nullptr);
        kLabels.emplace_back(pNode->GetLabel()->GetInfo().GetText());
        const auto* pType = dynamic_cast<const cStore::sStoreSellType*>(pNode->GetUserData());
        kNames.push_back(g_pItemMng->GetTabName(static_cast<uint32_t>(pType->nTabNumber)));
    }
    // The first comparison ties the labels to the item manager's names, the second fixes what
    // those names are when the table has none.
    EXPECT_EQ(kLabels, kNames);
    EXPECT_EQ(kLabels, (std::vector<std::wstring>{L"1", L"2", L"999"})) << "no table names tabs: they read as numbers";
}

TEST_F(cStoreTest, AnEventStorePriceShowsItsCurrencyItemsIcon)
{
    // The host has to exist before Open(), since the rows ask it for their price widgets while
    // they are built. The factory returns real money widgets, so the icon inside can be inspected.
    FakeRichTextHost kRich;
    kRich.kMakeMoneyDisplay = [](UI::sMONEY_DISPLAY& kDisplay) -> cWindow* { return MakeMoneyDisplay(kDisplay); };
    cStore& kWindow = Open(kEventNpc, Model::KIND_CURRENCY);
    const std::vector<UI::sMONEY_DISPLAY>& kAsked = kRich.kMoneyRequests;
    ASSERT_FALSE(kAsked.empty());
    EXPECT_EQ(kAsked.back().nKind, cMoneyIF::DISPLAY_TOTAL_ICON);
    EXPECT_EQ(kAsked.back().nAmount, 3);
    EXPECT_EQ(kAsked.back().nIconItem, kCoin);
    // The icon is reached in steps: the row's text holds a money element, that element holds the
    // cMoneyIF, and the widget's own text holds the icon, whose index is the coin's item id.
    const cString* pRow = kWindow.GetList()->GetItemFormIndex(0)->GetItem();
    const cString::sELEMENT* pPrice = pRow->FindElementByType(cString::MONEYIF);
    ASSERT_NE(pPrice, nullptr);
    const auto* pMoney = dynamic_cast<const cMoneyIF*>(static_cast<const cString::sMONEYIF*>(pPrice)->m_pDisplay);
    ASSERT_NE(pMoney, nullptr);
    const auto* pIcon = static_cast<const cString::sICON*>(pMoney->GetText()->FindElementByType(cString::ICON));
    ASSERT_NE(pIcon, nullptr) << "the coin's picture, not the event icon";
    EXPECT_EQ(pIcon->m_nIndex, kCoin);
}

TEST_F(cStoreTest, OnlyADropInsideTheAreaIsTaken)
{
    cStore& kWindow = Open(kMoneyNpc, Model::KIND_MONEY);
    Give(4, kSword, 3);
    // Each refused point misses by one coordinate only: x 217 is outside while 216 is inside, and
    // y 382 is outside while 381 is inside.
    DropAt(kWindow, {217, 200}, CCursor::ICON_INVENTORY, 4, 3, false);
    DropAt(kWindow, {100, 382}, CCursor::ICON_INVENTORY, 4, 3, false);
    EXPECT_TRUE(Printed().empty());
    // A warehouse icon inside the area still counts as taken, although it is answered with a
    // refusal message.
    DropAt(kWindow, {216, 381}, CCursor::ICON_WAREHOUSE, 4, 3, true);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_NOT_AN_ITEM});
    Printed().clear();
    // Two of the three swords in slot 4 are dragged, so the box holds {4, 2}: the slot and the
    // dragged count, not the slot's whole stack.
    DropAt(kWindow, {11, 36}, CCursor::ICON_INVENTORY, 4, 2, true);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_CONFIRM_SALE});
    EXPECT_EQ(m_pPrinted->kBoxValues, (std::vector<int32_t>{4, 2})) << "the dragged count";
}

TEST_F(cStoreTest, WalkingAwayClosesTheWindowAndTheDialogAndEndsTheVisit)
{
    // The money is needed for SelectGoods() to open the count dialog; without it the selection
    // ends in MSG_NO_MONEY, as the row click test shows.
    SetMoney(1000);
    cStore& kWindow = Open(kMoneyNpc, Model::KIND_MONEY);
    m_pModel->SelectGoods(kSword);
    ASSERT_TRUE(cItemSeparate::IsInstanceOf(Model::kWindowType, 0));
    float fElapsed = 0.0f;
    // At 400 the visit goes on and at 501 it ends, so the limit lies between the two. The distance
    // is checked in Update(), so each move needs a call before its result is read.
    m_pTamer->kMyTamerPos = NiPoint3(400.0f, 0.0f, 0.0f);
    kWindow.Update(&fElapsed);
    EXPECT_TRUE(Shown()) << "in range";
    EXPECT_EQ(m_kNpcObjects.GetWindowType(), Model::kWindowType);
    m_pTamer->kMyTamerPos = NiPoint3(501.0f, 0.0f, 0.0f);
    kWindow.Update(&fElapsed);
    g_pGameIF->Update(&fElapsed);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(cItemSeparate::IsInstanceOf(Model::kWindowType, 0));
    EXPECT_EQ(m_pModel->GetStoreKind(), 0);
    EXPECT_EQ(m_pModel->GetNpc(), nullptr);
}

TEST_F(cStoreTest, BuyBackNotificationsChangeRowsOnlyOnTheBuyBackTab)
{
    cStore& kWindow = Open(kMoneyNpc, Model::KIND_MONEY);
    FillBuyBack();
    Give(6, kGem, 5);
    int32_t aSale[2] = {6, 1};
    Fire(Model::EVENT_SELL, aSale);
    net::sSTORE_SELL kSold;
    kSold.kEntries.push_back({6, static_cast<uint32_t>(kGem), 4});
    Fire(Model::EVENT_SOLD, &kSold);
    // The goods tab is checked, so the list and the sale are kept by the model without touching
    // the visible rows.
    EXPECT_EQ(RowItems(kWindow), std::vector<int>{kSword}) << "the goods tab stays";

    CheckTab(kWindow, 2);
    // Checking the tab builds the rows from what was collected meanwhile, with the sold gem last.
    // A sale reported while the tab is shown puts its row at the top instead.
    EXPECT_EQ(RowItems(kWindow), (std::vector<int>{kShield, kSword, kGem}));
    Fire(Model::EVENT_SELL, aSale);
    // The entries are replaced and not added to, or the first sale would be reported a second
    // time.
    kSold.kEntries = {{6, static_cast<uint32_t>(kGem), 2}};
    Fire(Model::EVENT_SOLD, &kSold);
    EXPECT_EQ(RowItems(kWindow), (std::vector<int>{kGem, kShield, kSword, kGem})) << "a new entry goes on top";

    net::sCONSIGN_RESULT kBack;
    kBack.kEntries.push_back({10, static_cast<uint32_t>(kShield), 1, {}, {}, {}, 0});
    SetMoney(1000);
    Fire(Model::EVENT_BOUGHT_BACK, &kBack);
    // Only the shield's row is removed; the sword and both gems keep their order.
    EXPECT_EQ(RowItems(kWindow), (std::vector<int>{kGem, kSword, kGem}));
}

TEST_F(cStoreTest, ARowClickBuysOrBuysBackByTheCheckedTab)
{
    cStore& kWindow = Open(kMoneyNpc, Model::KIND_MONEY);
    // This packet comes from opening the store. It is taken first so that the buy-back request is
    // the next one in line below.
    m_kNet.ExpectNext(3979, PayloadBuilder().U32(kMoneyNpc).Data());
    kWindow.OnRowClick(nullptr, kWindow.GetList()->GetItemFormIndex(0));
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_NO_MONEY}) << "SelectGoods with no money";

    // The same handler now buys back, because the checked tab decides. Row 1 is the sword, and the
    // request carries the NPC and that index, 1.
    FillBuyBack();
    CheckTab(kWindow, 2);
    SetMoney(1000);
    Printed().clear();
    kWindow.OnRowClick(nullptr, kWindow.GetList()->GetItemFormIndex(1));
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_WAITING});
    m_kNet.ExpectNext(3978, PayloadBuilder().U32(kMoneyNpc).U16(1).Data());
}

TEST_F(cStoreTest, NotificationZeroEnablesTheWindowAgain)
{
    SetMoney(1000);
    cStore& kWindow = Open(kMoneyNpc, Model::KIND_MONEY);
    // The window is disabled by hand, so finding it enabled at the end can only be the work of the
    // buy event.
    kWindow.SetEnableWindow(false);
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(kSword, 9);
    Fire(Model::EVENT_BUY, &kItem);
    EXPECT_TRUE(kWindow.IsEnableWindow());
}

} // namespace
} // namespace test
