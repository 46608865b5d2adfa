// The egg sale window: the eggs it takes, the price of the stack, the refused grades, the run without a
// connection and the automatic search's order (kind 91, then 92, then 93).
#include "OvrelTestSupport.h"

#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cProgressBar.h"
#include "client/windows/commerce/InventoryItemRoute.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/system/cMoneyIF.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace test {
namespace {

using cOvrel_SellTest = OvrelWindowTest;

TEST_F(cOvrel_SellTest, FiveEggsAt200ShowAPriceOf1000)
{
    // Slot 10 holds the seller that OpenSale(10) is given. Its slot stays locked for as long as
    // the window is open, separately from the lock on the egg being sold.
    PutItem(10, kSeller, 1);
    PutItem(4, kSaleEgg91, 5);
    cOvrel_Sell* pWindow = OpenSale(10);
    EXPECT_EQ(pWindow->GetRootSize(), (CsPoint{255, 146}));
    EXPECT_TRUE(m_pData->IsLockedPos(10)) << "the portable sellers stay in the bag";
    // The whole stack of five is dropped, so the total is 5 x 200 = 1000. Registering sets two
    // locks that must agree: the contents' sell lock and the inventory's lock on slot 4.
    EXPECT_TRUE(pWindow->OnDropIcon(CCursor::ICON_INVENTORY, 4, 5));
    EXPECT_EQ(pWindow->GetDisplay()->GetMoney().GetTotal(), 1000);
    EXPECT_EQ(m_pContents->GetSellLock(), 4);
    EXPECT_TRUE(m_pData->IsLockedPos(4));
    EXPECT_STREQ(pWindow->GetMainButton()->GetName(), "ItemSellStartBtn");
    // The return value only says that the drop was handled. Three of the five eggs give true as
    // well, but with the partial stack message.
    EXPECT_TRUE(pWindow->OnDropIcon(CCursor::ICON_INVENTORY, 4, 3));
    EXPECT_TRUE(Printed(cOvrelWindow::kMsgPartialStack));
    ASSERT_TRUE(g_pGameIF->CloseWindow(cOvrel_Sell::kWindowType));
    EXPECT_FALSE(m_pData->IsLockedPos(4));
    EXPECT_FALSE(m_pData->IsLockedPos(10));
    EXPECT_EQ(m_pContents->GetSellLock(), OvrelContents::kNoLock);
}

TEST_F(cOvrel_SellTest, OnlyEggsWithAPriceAreTaken)
{
    const std::vector<std::pair<uint32_t, bool>> kCases = {
        {kSaleEgg91, true}, {kSaleEgg92, true}, {kSaleEgg93, true}, {kOtherKind, false}, {kFreeEgg, false},
    };
    cOvrel_Sell* pWindow = OpenSale();
    for (const auto& [nItem, bTaken] : kCases) {
        PutItem(6, nItem, 2);
        // Cleared for each case, so that comparing the whole list proves exactly one message for a
        // refusal and none for an accepted egg.
        m_kMessages.kPrinted.clear();
        EXPECT_EQ(pWindow->CanRegister(6), bTaken) << nItem;
        EXPECT_EQ(m_kMessages.kPrinted, bTaken ? std::vector<int>{} : std::vector<int>{cOvrel_Sell::kMsgNotSellable})
            << nItem;
    }
    // The last case left kFreeEgg in slot 6. An egg that was accepted above goes back in, so the
    // refusal below can only come from the running sale.
    PutItem(6, kSaleEgg91, 2);
    pWindow->RegisterItem(6);
    pWindow->StartSale();
    m_kMessages.kPrinted.clear();
    EXPECT_FALSE(pWindow->CanRegister(6)) << "while selling";
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cOvrelWindow::kMsgBusy});
}

TEST_F(cOvrel_SellTest, ARestrictedGradeIsRefusedWithItsName)
{
    PutItem(2, kRestrictedEgg, 1);
    cOvrel_Sell* pWindow = OpenSale();
    EXPECT_EQ(InventoryItemRoute::Route(2, 91), InventoryItemRoute::DONE) << "the right click's taker";
    ASSERT_TRUE(m_pContents->HasRegistered());
    // The grade does not stop the registering, as the egg is already held here. The refusal comes
    // when the sale is started, and the window never enters the running state.
    pWindow->OnMainButton();
    EXPECT_TRUE(Printed(cOvrel_Sell::kMsgRefused));
    EXPECT_EQ(LastName(), L"Event egg");
    EXPECT_FALSE(pWindow->IsRunning());
    cMessageBox* pBox = g_MessageBoxList.ShowBox(L"title", L"text", cOvrel_Sell::kMsgRefused, 2);
    ASSERT_NE(pBox, nullptr);
    pBox->SetResult(cMessageBox::RESULT_OK);
    g_MessageBoxList.CloseLastBox(0.0f);
    EXPECT_EQ(pWindow->GetState(), cOvrelWindow::STATE_IDLE);
    EXPECT_EQ(pWindow->GetDisplay()->GetMoney().GetTotal(), 0) << "the idle display shows nothing";
}

TEST_F(cOvrel_SellTest, WithoutAConnectionTheSaleOnlyReturnsToIdle)
{
    PutItem(3, kSaleEgg92, 4);
    cOvrel_Sell* pWindow = OpenSale();
    pWindow->RegisterItem(3);
    pWindow->OnMainButton();
    EXPECT_TRUE(pWindow->IsRunning());
    EXPECT_EQ(pWindow->GetLabelText(), L"GLOBAL_CANCEL");
    // Three steps of 0.25 s bring the bar to 750, so it advances by 1000 a second. The four steps
    // further down reach 1.75 s, well past the end of the run.
    Frames(pWindow, 3, 0.25f);
    EXPECT_EQ(pWindow->GetBar()->GetValue(), 750);
    // Emptied after the start, so the last check covers only what the end of the run prints.
    m_kMessages.kPrinted.clear();
    Frames(pWindow, 4, 0.25f);
    EXPECT_EQ(pWindow->GetState(), cOvrelWindow::STATE_IDLE);
    EXPECT_TRUE(pWindow->IsEnableWindow());
    EXPECT_FALSE(m_pContents->HasRegistered());
    EXPECT_FALSE(m_pData->IsLockedPos(3));
    EXPECT_EQ(Slot(3).GetCount(), 4u) << "nothing sold";
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
}

TEST_F(cOvrel_SellTest, TheSearchPrefers91Then92Then93)
{
    struct sCASE
    {
        std::vector<std::pair<int32_t, uint32_t>> kEggs;  // slot, egg
        int32_t nPosition;
        int32_t nFound;  // -1: none
    };
    // The kind outranks the distance: in the first case slot 7 wins although slot 0 is at the
    // position itself. From position 6 the search for 91 wraps round to slot 4. The gap just
    // before the position holds for 91 only, since in the fourth case slot 1 is taken for 92 from
    // position 2.
    const std::vector<sCASE> kCases = {
        {{{7, kSaleEgg91}, {2, kSaleEgg92}, {0, kSaleEgg93}}, 0, 7},
        {{{4, kSaleEgg91}, {9, kSaleEgg92}}, 5, 9},  // slot 4, just before the position, is not taken for 91
        {{{4, kSaleEgg91}, {9, kSaleEgg92}}, 6, 4},
        {{{3, kSaleEgg93}, {1, kSaleEgg92}}, 2, 1},  // 92 wraps round before 93 is looked for
        {{{5, kFreeEgg}, {6, kOtherKind}}, 3, -1},
    };
    for (const sCASE& kCase : kCases) {
        // The slots outlive a case, and a 91 left over from an earlier one would win over the eggs
        // placed here.
        for (int32_t i = 0; i < 84; ++i)
            Slot(i) = cItemData{};
        for (const auto& [nSlot, nEgg] : kCase.kEggs)
            PutItem(nSlot, nEgg, 1);
        cOvrel_Sell* pWindow = OpenSale();
        pWindow->SetSearchPos(kCase.nPosition);
        EXPECT_EQ(pWindow->AutoSearch(), kCase.nFound) << kCase.nPosition;
        // Finding slot 7 moves the position to 8. Finding none gives -1 + 1 = 0, so the next
        // search begins at the first slot again.
        EXPECT_EQ(pWindow->GetSearchPos(), kCase.nFound + 1) << "one past the slot taken, else 0";
        if (kCase.nFound >= 0) {
            EXPECT_EQ(m_pContents->GetSellLock(), kCase.nFound);
        }
        // Closing releases the sell lock, so the next case opens its window with nothing
        // registered.
        g_pGameIF->CloseWindow(cOvrel_Sell::kWindowType);
    }
}

} // namespace
} // namespace test
