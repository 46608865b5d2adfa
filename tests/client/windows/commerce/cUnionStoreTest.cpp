// The consignment storage window: its layout and list request, the cells and their tooltips, the buttons'
// rules (the withdrawal needs an open shop, the collection waits its delay) and the protocol's answers.
#include "UnionStoreTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/ui/cButton.h"
#include "client/windows/commerce/cUnionStore.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/system/cMoneyIF.h"

namespace test {
namespace {

// Tests the storage window against a played server: the window sends a request and disables
// itself, and the test calls the matching answer method to go on. Opening asks for the list, a
// withdrawal asks for it again, and a collection holds the window until its own answer. The
// buttons are brought up to date in Update, so a test runs Frame before it looks at them. Records
// and stored money live in the model, which window and tests share.
class cUnionStoreTest : public UnionStoreTest
{
protected:
    // The window open and answered with a list of the code (100: something stored).
    cUnionStore& OpenListed(uint32_t nCode)
    {
        cUnionStore& kWindow = OpenWindow();
        kWindow.OnListAnswer(nCode);
        return kWindow;
    }
    static void Frame(cUnionStore& kWindow)
    {
        // This time does not drive the collection delay, which follows m_pClock; running frames
        // alone never ends it.
        float fElapsed = 0.016f;
        kWindow.Update(&fElapsed);
    }
    // The record whose tooltip the cursor at the window-local point asks for; null for none.
    const void* Hover(cUnionStore& kWindow, CsPoint kLocal)
    {
        cTooltip* pTooltip = m_pTooltips->GetTooltip();
        // A request left from an earlier hover would otherwise be returned for an empty cell.
        pTooltip->ClearRequest();
        const CsPoint kRoot = kWindow.GetRootClient();
        m_pCursor->SetPos({kRoot.x + kLocal.x, kRoot.y + kLocal.y});
        m_pCursor->SetButtonState(CCursor::NONE);
        kWindow.Update_ForMouse();
        // The result is the record's address, so records with the same item and count can still be
        // told apart.
        return pTooltip->IsRequested() ? pTooltip->GetRequestData() : nullptr;
    }
    static CsRect Rect(const cUnionStore& kWindow, int nCell) { return kWindow.GetSlot(nCell); }
    static CsPoint CellCentre(int nCell)
    {
        // Cells are 32 pixels wide, six to a row, at steps of 41 across and 40 down. Cell 7 is
        // column 1 of row 1, so its centre is (21 + 41 + 16, 66 + 40 + 16) = (78, 122).
        return {21 + 41 * (nCell % 6) + 16, 66 + 40 * (nCell / 6) + 16};
    }
};

TEST_F(cUnionStoreTest, CreationLaysOutTheWindowAndAsksForTheList)
{
    // Money is put in before the window opens, so the zero checked below shows that opening clears
    // what an earlier visit left.
    m_pModel->SetMoney(900);
    cUnionStore& kWindow = OpenWindow(); // 1523 taken from the server
    EXPECT_EQ(kWindow.GetRootClient(), (CsPoint{150, 165}));
    EXPECT_EQ(kWindow.GetRootSize(), (CsPoint{279, 261}));
    EXPECT_EQ(kWindow.GetWindowName(), "UnionStore");
    EXPECT_FALSE(kWindow.IsEnableWindow()) << "disabled until the list answers";
    EXPECT_EQ(m_pModel->GetMoney().GetTotal(), 0);
    ASSERT_NE(kWindow.GetCollectButton(), nullptr);
    EXPECT_FALSE(kWindow.GetCollectButton()->IsEnable());
    // Button positions are on the screen, so the window's root is taken off to compare design
    // places.
    EXPECT_EQ(kWindow.GetWithdrawButton()->GetClient().x - kWindow.GetRootClient().x, 10);
    EXPECT_EQ(kWindow.GetCollectButton()->GetClient().x - kWindow.GetRootClient().x, 185);
    EXPECT_EQ(kWindow.GetMoneyWidget()->GetDisplayKind(), cMoneyIF::DISPLAY_BREAKDOWN);
    EXPECT_EQ(kWindow.GetNextCollectTime(), 0u);
    EXPECT_FALSE(kWindow.OnDropIcon(CCursor::ICON_INVENTORY, 0, 1));
}

TEST_F(cUnionStoreTest, SevenRecordsFillTheFirstRowAndOneCellOfTheSecond)
{
    // The last record is another item, so the tooltip's id below proves which cell was hovered
    // last.
    for (int i = 0; i < 7; ++i)
        Store(i == 6 ? kOre : kGem, static_cast<uint32_t>(i + 1));
    cUnionStore& kWindow = OpenListed(cUnionStore::kAnswerDone);
    // Cell 5 ends the first row at x 21 + 5 * 41 = 226; cell 6 returns to x 21, 40 pixels lower.
    EXPECT_EQ(Rect(kWindow, 5), (CsRect{226, 66, 258, 98}));
    EXPECT_EQ(Rect(kWindow, 6), (CsRect{21, 106, 53, 138}));
    EXPECT_EQ(kWindow.CountShownRecords(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Hover(kWindow, CellCentre(i)), m_pModel->GetItem(i)) << "cell " << i;
    // The tooltip still holds the request of the loop's last pass, cell 6.
    EXPECT_EQ(m_pTooltips->GetTooltip()->GetMainId(), kOre);
    EXPECT_EQ(m_pTooltips->GetTooltip()->GetAnchor(), (CsPoint{150 + 21, 165 + 106}));
    EXPECT_EQ(Hover(kWindow, CellCentre(7)), nullptr) << "the eighth cell is empty";
    // Cell 0 covers x 21 to 52, so x 53 is the first column outside it, and cell 1 starts only at
    // 62. The right edge does not belong to the cell.
    EXPECT_EQ(Hover(kWindow, {21 + 32, 66}), nullptr) << "between two cells";
}

TEST_F(cUnionStoreTest, OnlyTheFirstEighteenRecordsHaveACell)
{
    for (int i = 0; i < 75; ++i)
        Store(kGem, 1);
    Fire(UnionStoreContents::EVENT_ITEM, nullptr); // nothing to append
    cUnionStore& kWindow = OpenListed(cUnionStore::kAnswerDone);
    // Three rows of six have a cell. Later records stay in the model but can be neither seen nor
    // hovered.
    EXPECT_EQ(kWindow.CountShownRecords(), 18);
    EXPECT_EQ(Hover(kWindow, CellCentre(17)), m_pModel->GetItem(17));
    EXPECT_EQ(Hover(kWindow, CellCentre(18)), nullptr) << "below the last row";
    // Indices past the last cell give an empty rectangle, up to the last record index.
    EXPECT_EQ(Rect(kWindow, 18), CsRect{});
    EXPECT_EQ(Rect(kWindow, cUnionStore::kSlotRecords - 1), CsRect{});
}

TEST_F(cUnionStoreTest, EmptyRecordsKeepTheirCellEmpty)
{
    Store(kGem, 1);
    // The empty record takes index 1 and keeps its cell, so the ore stays at cell 2 and is not
    // moved up. The count shown skips it and gives 2, not 3.
    Store(0, 0);
    Store(kOre, 2);
    cUnionStore& kWindow = OpenListed(cUnionStore::kAnswerDone);
    EXPECT_EQ(kWindow.CountShownRecords(), 2);
    EXPECT_EQ(Hover(kWindow, CellCentre(1)), nullptr);
    EXPECT_EQ(Hover(kWindow, CellCentre(2)), m_pModel->GetItem(2));
}

TEST_F(cUnionStoreTest, TheWithdrawButtonNeedsAnOpenShop)
{
    cUnionStore& kWindow = OpenListed(cUnionStore::kAnswerEmpty);
    Frame(kWindow);
    EXPECT_FALSE(kWindow.GetWithdrawButton()->IsEnable());
    // The shop appears without any new answer; the next frame alone has to notice it.
    Place(7, 10.0f, 20.0f, 1, kShopKind);
    Frame(kWindow);
    EXPECT_TRUE(kWindow.GetWithdrawButton()->IsEnable());

    kWindow.Withdraw();
    m_kNet.ExpectNext(protocol::TypeUnionStoreEnd, {});
    EXPECT_FALSE(kWindow.IsEnableWindow());
    // The withdrawal's answer keeps it disabled while the list is asked again.
    kWindow.OnWithdrawAnswer();
    // The window stays disabled across two answers, the withdrawal's and the list's, so no button
    // can be used between them.
    m_kNet.ExpectNext(protocol::TypeUnionStoreList, {});
    EXPECT_FALSE(kWindow.IsEnableWindow());
    // With the shop closed, the list answer enables the window again but the withdraw button stays
    // off.
    Fire(UnionStoreContents::EVENT_CLOSED);
    kWindow.OnListAnswer(cUnionStore::kAnswerEmpty);
    Frame(kWindow);
    EXPECT_TRUE(kWindow.IsEnableWindow());
    EXPECT_FALSE(kWindow.GetWithdrawButton()->IsEnable());
}

TEST_F(cUnionStoreTest, TheListAnswerMarksTheStorageFullOrEmpty)
{
    cUnionStore& kWindow = OpenWindow();
    kWindow.OnListAnswer(cUnionStore::kAnswerDone);
    EXPECT_TRUE(kWindow.IsEnableWindow());
    EXPECT_TRUE(kWindow.HasContents());
    // The answer sets only the mark; the button follows it in the next frame.
    Frame(kWindow);
    EXPECT_TRUE(kWindow.GetCollectButton()->IsEnable());
    kWindow.OnListAnswer(7); // another code changes nothing but the enable
    EXPECT_TRUE(kWindow.HasContents());
    kWindow.OnListAnswer(cUnionStore::kAnswerEmpty);
    EXPECT_FALSE(kWindow.HasContents());
    Frame(kWindow);
    EXPECT_FALSE(kWindow.GetCollectButton()->IsEnable());
}

TEST_F(cUnionStoreTest, TheCollectButtonWaitsThreeSecondsAfterACollection)
{
    m_pClock->uNow = 50000;
    cUnionStore& kWindow = OpenListed(cUnionStore::kAnswerDone);
    // The money is set after opening, because opening empties it.
    m_pModel->SetMoney(1500);
    kWindow.Collect();
    m_kNet.ExpectNext(protocol::TypeUnionStoreRefresh, {});
    EXPECT_TRUE(kWindow.IsCollectPending());
    EXPECT_FALSE(kWindow.IsEnableWindow());
    kWindow.OnListAnswer(cUnionStore::kAnswerDone); // a list arriving meanwhile does not enable it
    EXPECT_FALSE(kWindow.IsEnableWindow());

    kWindow.OnCollectAnswer(cUnionStore::kAnswerDone);
    EXPECT_TRUE(kWindow.IsEnableWindow());
    EXPECT_FALSE(kWindow.IsCollectPending());
    EXPECT_FALSE(kWindow.HasContents());
    // The stored money reaches the player with the successful answer, not when the request is
    // sent.
    EXPECT_EQ(PlayerMoney(), 1500u);
    // The delay counts from the clock at the answer: 50000 + 3000 = 53000.
    EXPECT_EQ(kWindow.GetNextCollectTime(), 53000u);

    // The collection has cleared the mark. Without new contents the button would stay off for that
    // reason, and the delay would not be tested.
    kWindow.OnListAnswer(cUnionStore::kAnswerDone); // goods came in again
    // The limit itself is allowed: at 52999 the button is still off, at 53000 it is on.
    m_pClock->uNow = 52999;
    Frame(kWindow);
    EXPECT_FALSE(kWindow.GetCollectButton()->IsEnable());
    m_pClock->uNow = 53000;
    Frame(kWindow);
    EXPECT_TRUE(kWindow.GetCollectButton()->IsEnable());
}

TEST_F(cUnionStoreTest, GoodsThatDoNotFitKeepTheStorageMarkedAndAreReported)
{
    cUnionStore& kWindow = OpenListed(cUnionStore::kAnswerDone);
    kWindow.Collect();
    m_kNet.ExpectNext(protocol::TypeUnionStoreRefresh, {});
    // The bag is filled after the request but before the answer, since the goods are moved when
    // the answer arrives.
    FillInventory();
    Store(kGem, 4);
    kWindow.OnCollectAnswer(cUnionStore::kAnswerDone);
    EXPECT_TRUE(kWindow.HasContents());
    EXPECT_EQ(Printed(), (std::vector<int>{cUnionStore::kMsgNoRoom}));
    // What did not fit stays in the model with its full count, so it can be collected later.
    ASSERT_EQ(m_pModel->GetItemCount(), 1);
    EXPECT_EQ(m_pModel->GetItem(0)->GetCount(), 4u);
    // The delay starts even when the goods could not be moved.
    EXPECT_EQ(kWindow.GetNextCollectTime(), 50000u + cUnionStore::kCollectDelay);
}

TEST_F(cUnionStoreTest, ARefusedCollectionEndsTheWaitAndMovesNothing)
{
    cUnionStore& kWindow = OpenListed(cUnionStore::kAnswerDone);
    m_pModel->SetMoney(300);
    kWindow.Collect();
    m_kNet.ExpectNext(protocol::TypeUnionStoreRefresh, {});
    // Any code but kAnswerDone is a refusal here: the money stays stored, and the next collection
    // time stays 0, so no delay holds back another try.
    kWindow.OnCollectAnswer(5);
    EXPECT_TRUE(kWindow.IsEnableWindow());
    EXPECT_FALSE(kWindow.IsCollectPending());
    EXPECT_TRUE(kWindow.HasContents());
    EXPECT_EQ(PlayerMoney(), 0u);
    EXPECT_EQ(kWindow.GetNextCollectTime(), 0u);
    // A withdrawal afterwards: its list answer enables the window again (a lasting wait kept it
    // disabled, and a disabled window cannot be closed).
    kWindow.OnWithdrawAnswer();
    m_kNet.ExpectNext(protocol::TypeUnionStoreList, {});
    kWindow.OnListAnswer(cUnionStore::kAnswerEmpty);
    EXPECT_TRUE(kWindow.IsEnableWindow());
}

TEST_F(cUnionStoreTest, TheMoneyWidgetFollowsTheStoredMoney)
{
    cUnionStore& kWindow = OpenListed(cUnionStore::kAnswerDone);
    m_pModel->SetMoney(2003004);
    // Setting the model's money does not touch the widget; the frame copies the amount over.
    Frame(kWindow);
    EXPECT_EQ(kWindow.GetMoneyWidget()->GetMoney().GetTotal(), 2003004);
}

TEST_F(cUnionStoreTest, ClosingEmptiesTheStoredRecords)
{
    Store(kGem, 1);
    cUnionStore& kWindow = OpenListed(cUnionStore::kAnswerDone);
    EXPECT_TRUE(kWindow.OnEscape());
    // Escape hides the window and empties the model at once. The window object is checked
    // separately, after CloseWindow.
    EXPECT_FALSE(g_pGameIF->IsShowWindow(cUnionStore::kWindowType));
    EXPECT_EQ(m_pModel->GetItemCount(), 0);
    EXPECT_EQ(cUnionStore::FindShown(), nullptr);
    CloseWindow();
    EXPECT_EQ(Window(), nullptr);
}

} // namespace
} // namespace test
