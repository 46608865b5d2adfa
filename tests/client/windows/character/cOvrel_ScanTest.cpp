// The egg scan window: placing a stack (drop, right click, search), the register and start checks, the
// start and its refusal box, the bar, the run without a connection, the reach, the help arrow and the
// portable items it keeps locked.
#include "OvrelTestSupport.h"

#include "client/shell/IWindows.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cSprite.h"
#include "client/windows/commerce/InventoryItemRoute.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/system/cMoneyIF.h"

#include <gtest/gtest.h>

#include <vector>

namespace test {
namespace {

class cOvrel_ScanTest : public OvrelWindowTest {
protected:
    void SetUp() override
    {
        OvrelWindowTest::SetUp();
        // Ten fees, so a scan is not refused for lack of money unless a test lowers the sum.
        m_pData->GetInven().SetMoney(static_cast<uint64_t>(kScanFee) * 10, false);
    }
    // The item at slot 0 placed in a new scan window.
    cOvrel_Scan* ScanWith(uint32_t nItemID, uint32_t nCount)
    {
        PutItem(0, nItemID, nCount);
        cOvrel_Scan* pWindow = OpenScan();
        pWindow->RegisterItem(0);
        return pWindow;
    }
    // Answers a box of the code with OK, as the box list settles it.
    static void ConfirmBox(int nCode)
    {
        // Shows a box of its own under the given code, so the answer reaches whatever waits for
        // that code without the test having to find the window's box.
        cMessageBox* pBox = g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2);
        ASSERT_NE(pBox, nullptr);
        pBox->SetResult(cMessageBox::RESULT_OK);
        // The result is set first, as the box list acts on it when the box closes.
        g_MessageBoxList.CloseLastBox(0.0f);
    }
};

TEST_F(cOvrel_ScanTest, ThePortableScannersStayLockedWhileTheWindowExists)
{
    PutItem(10, kScanner, 1);
    EXPECT_FALSE(m_pData->IsLockedPos(10));
    cOvrel_Scan* pWindow = OpenScan();
    EXPECT_TRUE(m_pData->IsLockedPos(10)) << "from Create";
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(pWindow->GetRootClient(), (CsPoint{150, 165}));
    EXPECT_EQ(pWindow->GetRootSize(), (CsPoint{255, 210}));
    EXPECT_EQ(pWindow->GetLabelText(), L"GLOBAL_EXIT");
    EXPECT_EQ(pWindow->GetState(), cOvrelWindow::STATE_IDLE);
    ASSERT_TRUE(g_pGameIF->CloseWindow(cOvrel_Scan::kWindowType));
    EXPECT_FALSE(m_pData->IsLockedPos(10)) << "to Destroy";
}

TEST_F(cOvrel_ScanTest, APartialStackDroppedIsRefusedAndTheWholeOneIsPlaced)
{
    PutItem(3, kScanEgg, 5);
    cOvrel_Scan* pWindow = OpenScan();
    // True means that the drop was handled, not that the item was taken: 2 of 5 are refused with a
    // message, and the slot is neither registered nor locked. False, as for the warehouse icon
    // below, means the drop is not for this window.
    EXPECT_TRUE(pWindow->OnDropIcon(CCursor::ICON_INVENTORY, 3, 2));
    EXPECT_TRUE(Printed(cOvrelWindow::kMsgPartialStack));
    EXPECT_FALSE(m_pContents->HasRegistered());
    EXPECT_FALSE(m_pData->IsLockedPos(3));

    EXPECT_TRUE(pWindow->OnDropIcon(CCursor::ICON_INVENTORY, 3, 5));
    EXPECT_EQ(m_pContents->GetRegisteredItem(), kScanEgg);
    EXPECT_EQ(m_pContents->GetRegisteredCount(), 5u);
    // The fee goes by the stack: five eggs cost one kScanFee, not five.
    EXPECT_EQ(pWindow->GetDisplay()->GetMoney().GetTotal(), kScanFee);
    EXPECT_EQ(m_pContents->GetScanFee(), kScanFee);
    EXPECT_TRUE(m_pData->IsLockedPos(3));
    // The lock remembers the bag slot, here 3, and not the item, so that closing the window can
    // free the same slot.
    EXPECT_EQ(m_pContents->GetScanLock(), 3);
    EXPECT_EQ(pWindow->GetState(), cOvrelWindow::STATE_PLACED);
    EXPECT_EQ(pWindow->GetLabelText(), L"GLOBAL_OK");
    EXPECT_STREQ(pWindow->GetMainButton()->GetName(), "ItemScanStartBtn");
    EXPECT_FALSE(pWindow->OnDropIcon(CCursor::ICON_WAREHOUSE, 3, 5)) << "bag items only";

    ASSERT_TRUE(g_pGameIF->CloseWindow(cOvrel_Scan::kWindowType));
    EXPECT_FALSE(m_pContents->HasRegistered());
    EXPECT_FALSE(m_pData->IsLockedPos(3)) << "the window's end releases the stack";
}

TEST_F(cOvrel_ScanTest, CanRegisterTakesScannableKindsWithAScanEntryWhileIdle)
{
    struct sCASE
    {
        uint32_t nItem;
        bool bScanning;
        int nRefusal;  // 0: taken
    };
    const std::vector<sCASE> kCases = {
        {kScanEgg, false, 0},
        {kOtherKind, false, cOvrel_Scan::kMsgNotScannable},
        {kNoEntryEgg, false, cOvrel_Scan::kMsgNotScannable},
        {kScanEgg, true, cOvrelWindow::kMsgBusy},
    };
    for (const sCASE& kCase : kCases) {
        // Every case gets a new window with eggs already placed from slot 0, and then asks about
        // another item in slot 5. An occupied window does not refuse a new item; a running one
        // does.
        cOvrel_Scan* pWindow = ScanWith(kScanEgg, 3);
        if (kCase.bScanning)
            pWindow->StartScan();
        PutItem(5, kCase.nItem, 1);
        // Placing the eggs may have printed something already; only the messages of CanRegister
        // are to be compared.
        m_kMessages.kPrinted.clear();
        EXPECT_EQ(pWindow->CanRegister(5), kCase.nRefusal == 0) << kCase.nItem;
        EXPECT_EQ(m_kMessages.kPrinted, kCase.nRefusal == 0 ? std::vector<int>{} : std::vector<int>{kCase.nRefusal})
            << kCase.nItem;
        pWindow->SetEnableWindow(true);
        g_pGameIF->CloseWindow(cOvrel_Scan::kWindowType);
    }
    cOvrel_Scan* pWindow = OpenScan();
    // The second way to be busy: no scan runs, but the window is disabled as it is while it waits
    // for the server. The message is the same as for a running scan.
    pWindow->SetEnableWindow(false);
    m_kMessages.kPrinted.clear();
    EXPECT_FALSE(pWindow->CanRegister(5)) << "a request outstanding";
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cOvrelWindow::kMsgBusy});
    pWindow->SetEnableWindow(true);
}

TEST_F(cOvrel_ScanTest, CanStartScanWeighsTheCountTheRoomAndTheMoney)
{
    struct sCASE
    {
        uint32_t nCount;
        int32_t nEmpty;
        bool bMoney;
        bool bPasses;
        int nMessage;  // 0: none
    };
    // The egg's scan needs one free slot.
    const std::vector<sCASE> kCases = {
        {3, 1, true, true, 0},
        {1, 1, true, false, cOvrel_Scan::kMsgBagFull},
        {1, 2, true, true, 0},
        {3, 5, false, false, cOvrel_Scan::kMsgNoMoney},
    };
    // The last egg needs one free slot more than a larger stack: 3 eggs pass with 1 slot, while 1
    // egg is refused with 1 and passes with 2. The money case has 5 free slots, so only the money
    // can refuse it.
    for (const sCASE& kCase : kCases) {
        cOvrel_Scan* pWindow = ScanWith(kScanEgg, kCase.nCount);
        LeaveEmpty(kCase.nEmpty);
        // The exact fee is enough, and one less is not.
        m_pData->GetInven().SetMoney(kCase.bMoney ? static_cast<uint64_t>(kScanFee) : kScanFee - 1, false);
        m_kMessages.kPrinted.clear();
        EXPECT_EQ(pWindow->CanStartScan(), kCase.bPasses) << kCase.nCount << " " << kCase.nEmpty;
        EXPECT_EQ(m_kMessages.kPrinted, kCase.nMessage == 0 ? std::vector<int>{} : std::vector<int>{kCase.nMessage})
            << kCase.nCount << " " << kCase.nEmpty;
        g_pGameIF->CloseWindow(cOvrel_Scan::kWindowType);
    }
    // A count of 0: false without a message.
    cOvrel_Scan* pWindow = ScanWith(kScanEgg, 2);
    // The count is set to 0 behind the window's back, while the stack is still registered.
    m_pContents->SetRegisteredCount(0);
    m_kMessages.kPrinted.clear();
    EXPECT_FALSE(pWindow->CanStartScan());
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
}

TEST_F(cOvrel_ScanTest, AScanNeedingMoreRoomAsksForIt)
{
    cOvrel_Scan* pWindow = ScanWith(kRoomyEgg, 4);
    // The same window is asked twice with the same stack: with one free slot this egg is refused,
    // with two it passes. The check reads the bag as it is at the call, not as it was when the
    // stack was placed.
    LeaveEmpty(1);
    EXPECT_FALSE(pWindow->CanStartScan());
    EXPECT_TRUE(Printed(cOvrel_Scan::kMsgBagFull));
    LeaveEmpty(2);
    EXPECT_TRUE(pWindow->CanStartScan());
}

TEST_F(cOvrel_ScanTest, Kind93IsRefusedWithItsNameAndTheBoxReturnsTheWindowToIdle)
{
    cOvrel_Scan* pWindow = ScanWith(kRefusedEgg, 2);
    // An egg of this kind can be placed like others; the refusal comes only when the scan is to
    // start. The stack then stays placed until the message box is answered, and only the answer
    // returns the window to idle.
    pWindow->OnMainButton();
    EXPECT_TRUE(Printed(cOvrel_Scan::kMsgRefused));
    EXPECT_EQ(LastName(), L"Sealed egg");
    EXPECT_FALSE(pWindow->IsRunning());
    EXPECT_EQ(pWindow->GetState(), cOvrelWindow::STATE_PLACED);
    ConfirmBox(cOvrel_Scan::kMsgRefused);
    EXPECT_EQ(pWindow->GetState(), cOvrelWindow::STATE_IDLE);
    EXPECT_EQ(pWindow->GetLabelText(), L"GLOBAL_EXIT");
    EXPECT_FALSE(Printed(cOvrelWindow::kMsgBusy));
}

TEST_F(cOvrel_ScanTest, AScannableStackStartsTheBarAndItsCancelReleasesIt)
{
    cOvrel_Scan* pWindow = ScanWith(kScanEgg, 2);
    // The one main button changes its role with the state: it starts a placed stack, cancels a
    // running scan and is the exit when idle. Its name and label change along with it.
    pWindow->OnMainButton();
    EXPECT_TRUE(pWindow->IsRunning());
    EXPECT_EQ(pWindow->GetState(), cOvrelWindow::STATE_RUNNING);
    EXPECT_EQ(pWindow->GetLabelText(), L"GLOBAL_CANCEL");
    EXPECT_STREQ(pWindow->GetMainButton()->GetName(), "ItemScanCancelBtn");
    // The search would replace the stack being scanned, so its button is off for the length of the
    // run.
    EXPECT_FALSE(pWindow->GetAutoButton()->IsEnable());
    Frames(pWindow, 3, 0.25f);
    EXPECT_EQ(pWindow->GetBar()->GetValue(), 750) << "0.75 s of the 1.5";
    // The second press is a cancel: it sets the bar back to 0 and lets go of the stack, which
    // stays whole in the bag.
    pWindow->OnMainButton();
    EXPECT_FALSE(pWindow->IsRunning());
    EXPECT_EQ(pWindow->GetBar()->GetValue(), 0);
    EXPECT_FALSE(m_pContents->HasRegistered()) << "the cancel takes the stack out";
    EXPECT_FALSE(m_pData->IsLockedPos(0));
    EXPECT_EQ(Slot(0).GetCount(), 2u);
    EXPECT_TRUE(pWindow->GetAutoButton()->IsEnable());
}

TEST_F(cOvrel_ScanTest, WithoutAConnectionTheRunEndsAsACancel)
{
    cOvrel_Scan* pWindow = ScanWith(kScanEgg, 3);
    pWindow->StartScan();
    m_kMessages.kPrinted.clear();
    // Seven frames make 1.75 s, past the scan's 1.5 s, so the bar runs out and the request would
    // be due. With no connection the window must neither stay disabled waiting for an answer nor
    // take eggs or money.
    Frames(pWindow, 7, 0.25f);
    EXPECT_EQ(Slot(0).GetCount(), 3u) << "nothing taken";
    EXPECT_FALSE(m_pData->IsLockedPos(0));
    EXPECT_FALSE(m_pContents->HasRegistered());
    EXPECT_EQ(pWindow->GetState(), cOvrelWindow::STATE_IDLE);
    EXPECT_FALSE(pWindow->IsRunning());
    EXPECT_TRUE(pWindow->IsEnableWindow());
    EXPECT_FALSE(Printed(cOvrelWindow::kMsgBusy));
    EXPECT_EQ(Money(), static_cast<uint64_t>(kScanFee) * 10);
}

TEST_F(cOvrel_ScanTest, AFullBagStopsTheRunningBar)
{
    cOvrel_Scan* pWindow = ScanWith(kScanEgg, 3);
    pWindow->StartScan();
    // The bag fills up only after the start, which had passed its own check. Room is checked again
    // during the run, so a single frame is enough to stop it, and the window goes back to idle.
    LeaveEmpty(0);
    Frames(pWindow, 1, 0.25f);
    EXPECT_TRUE(Printed(cOvrel_Scan::kMsgBagFull));
    EXPECT_FALSE(pWindow->IsRunning());
    EXPECT_EQ(pWindow->GetState(), cOvrelWindow::STATE_IDLE);
}

TEST_F(cOvrel_ScanTest, ARightClickedEggGoesIntoTheShownWindow)
{
    PutItem(7, kScanEgg, 4);
    cOvrel_Scan* pWindow = OpenScan();
    EXPECT_EQ(InventoryItemRoute::Route(7, 92), InventoryItemRoute::DONE);
    EXPECT_EQ(m_pContents->GetRegisteredItem(), kScanEgg);
    EXPECT_EQ(m_pContents->GetRegisteredCount(), 4u);
    EXPECT_TRUE(m_pData->IsLockedPos(7));
    PutItem(8, kNoEntryEgg, 1);
    m_kMessages.kPrinted.clear();
    // DONE says that the window dealt with the click, not that it took the item: this egg has no
    // scan entry, gets its message, and the first egg stays registered.
    EXPECT_EQ(InventoryItemRoute::Route(8, 92), InventoryItemRoute::DONE);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cOvrel_Scan::kMsgNotScannable});
    EXPECT_EQ(m_pContents->GetRegisteredItem(), kScanEgg) << "the refused one stays out";
    (void)pWindow;
}

TEST_F(cOvrel_ScanTest, TheSearchWrapsRoundFromItsPosition)
{
    PutItem(2, kScanEgg, 1);
    PutItem(6, kRoomyEgg, 1);
    // Lies between the two others and has no scan entry, so the search has to pass over it on its
    // way from 2 to 6.
    PutItem(4, kNoEntryEgg, 1);
    cOvrel_Scan* pWindow = OpenScan();
    pWindow->ShowHelpArrow(true);
    // The search starts at its position and leaves it one past the find: from 0 it finds 2 and
    // stands at 3, from there it finds 6, and from 7 it runs past the bag's end back to 2.
    EXPECT_EQ(pWindow->AutoSearch(), 2);
    EXPECT_FALSE(pWindow->IsArrowAnimating()) << "the search hides the arrow";
    EXPECT_FALSE(pWindow->GetArrow()->IsVisible());
    EXPECT_EQ(pWindow->GetSearchPos(), 3);
    EXPECT_EQ(pWindow->AutoSearch(), 6);
    EXPECT_FALSE(m_pData->IsLockedPos(2)) << "the earlier one is let go";
    EXPECT_EQ(pWindow->AutoSearch(), 2) << "wrapped round";
    // With both eggs gone only the one without an entry is left. A search that goes all the way
    // round without a find gives -1 and puts the position back to 0.
    Slot(2) = cItemData{};
    Slot(6) = cItemData{};
    m_pContents->ClearRegistered();
    EXPECT_EQ(pWindow->AutoSearch(), -1);
    EXPECT_EQ(pWindow->GetSearchPos(), 0);
}

TEST_F(cOvrel_ScanTest, TheHelpArrowBouncesBetween55And67)
{
    cOvrel_Scan* pWindow = OpenScan();
    EXPECT_FALSE(pWindow->GetArrow()->IsVisible());
    pWindow->ShowHelpArrow(true);
    EXPECT_TRUE(pWindow->GetArrow()->IsVisible());
    EXPECT_EQ(pWindow->GetArrowDirection(), 1) << "from 55 going down";
    // 2 pixels a 0.1 s frame: past 67 it turns at 67, below 55 at 55.
    const std::vector<float> kHeights = {57, 59, 61, 63, 65, 67, 69, 65, 63, 61, 59, 57, 55, 53, 57, 59};
    // The arrow overshoots for one frame before it turns: after 67 it is shown at 69, and the next
    // frame goes on from 67 to 65. At the other end 53 is followed by 55 + 2 = 57.
    for (const float fHeight : kHeights) {
        Frames(pWindow, 1, 0.1f);
        // The tolerance takes up the rounding of many 0.1 s steps, as 0.1 has no exact binary
        // form.
        EXPECT_NEAR(pWindow->GetArrowY(), fHeight, 0.01f);
    }
    EXPECT_EQ(pWindow->GetArrow()->GetLocalPos(), (CsPoint{112, 59})) << "placed at the truncated height";
    pWindow->ShowHelpArrow(false);
    Frames(pWindow, 3, 0.1f);
    EXPECT_NEAR(pWindow->GetArrowY(), 59.0f, 0.01f) << "a hidden arrow stands";
}

// The reach: the NPC (500, strict, marking the window in use), the origin (1000) and the partner's fight.
TEST_F(cOvrel_ScanTest, WalkingOutOfReachClosesTheWindowAndFreesTheBags)
{
    // Opened by an item at (100, 100).
    cOvrel_Scan* pWindow = OpenScan(12);
    pWindow->SetOrigin(100.0f, 100.0f);
    // Exactly 1000 from where it was opened, which still counts as within reach; one further on,
    // the next frame closes it.
    m_kSeam.kMyTamerPos = NiPoint3(1100.0f, 100.0f, 0.0f);
    Frames(pWindow, 1, 0.1f);
    EXPECT_TRUE(pWindow->IsShowWindow()) << "1000 away still serves";
    OvrelContents::SetInventoryEnabled(false);
    // Walking off must close the window even while it waits for an answer, and it must not stay
    // disabled for the next time it is opened.
    pWindow->SetEnableWindow(false);  // waiting for the server
    m_kSeam.kMyTamerPos = NiPoint3(1101.0f, 100.0f, 0.0f);
    Frames(pWindow, 1, 0.1f);
    EXPECT_FALSE(pWindow->IsShowWindow());
    EXPECT_TRUE(pWindow->IsEnableWindow()) << "enabled before it closed";

    // The partner fights.
    CsC_AvObject kPartner;
    m_kSeam.pPartner = &kPartner;
    m_kSeam.kBattleState[&kPartner] = 1;
    // Back at (0, 0), so that distance cannot be the reason for the window closing; only the
    // partner's battle state is left.
    m_kSeam.kMyTamerPos = NiPoint3(0.0f, 0.0f, 0.0f);
    pWindow = OpenScan(12);
    Frames(pWindow, 1, 0.1f);
    EXPECT_FALSE(pWindow->IsShowWindow());
    // The partner is a local object, so the seam must let go of it before the test ends. It would
    // also close the next window at once.
    m_kSeam.pPartner = nullptr;

    // At the trader: 499 serves, 500 does not.
    pWindow = OpenScan();
    pWindow->SetNpc(Trader());
    EXPECT_EQ(pWindow->GetNpcID(), kTraderID);
    m_kSeam.kMyTamerPos = NiPoint3(499.0f, 0.0f, 0.0f);
    // Cleared beforehand, so the value found after the frame must have been set by that frame.
    m_kNpcs.SetWindowType(CNpcMng::kNoWindow);
    Frames(pWindow, 1, 0.1f);
    EXPECT_TRUE(pWindow->IsShowWindow());
    EXPECT_EQ(m_kNpcs.GetWindowType(), cOvrel_Scan::kWindowType) << "marked each open frame";
    // The NPC's reach leaves out its limit while the origin's includes it: 500 from the trader
    // closes the window, 1000 from the origin does not.
    m_kSeam.kMyTamerPos = NiPoint3(500.0f, 0.0f, 0.0f);
    Frames(pWindow, 1, 0.1f);
    EXPECT_FALSE(pWindow->IsShowWindow());
}

TEST_F(cOvrel_ScanTest, AfterRefusal13TheReachIsMeasuredFromTheOrigin)
{
    cOvrel_Scan* pWindow = OpenScan();
    pWindow->SetNpc(Trader());
    // Beyond the trader's 500 but within the origin's 1000. No frame may run before the NPC is
    // cleared, or the trader's reach would close the window.
    m_kSeam.kMyTamerPos = NiPoint3(700.0f, 0.0f, 0.0f);
    // Takes the NPC away from the window but leaves it open, so the next frame measures from the
    // origin instead.
    GetWindows().ClearWindow(cOvrel_Scan::kWindowType);
    EXPECT_EQ(pWindow->GetNpc(), nullptr);
    Frames(pWindow, 1, 0.1f);
    EXPECT_TRUE(pWindow->IsShowWindow()) << "700 from the origin (0, 0) serves";
    m_kSeam.kMyTamerPos = NiPoint3(1001.0f, 0.0f, 0.0f);
    Frames(pWindow, 1, 0.1f);
    EXPECT_FALSE(pWindow->IsShowWindow());
}

TEST_F(cOvrel_ScanTest, TheScannerThroughTheWindowServiceOpensAtTheTamersPlace)
{
    // Opened by window type through the service, not by the fixture's helper, to show that the
    // given place reaches the window as its origin.
    GetWindows().OpenWindowAt(cOvrel_Scan::kWindowType, 300.0f, -40.0f);
    auto* pWindow = cGameInterface::GetShownWindowSafe<cOvrel_Scan>();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetOriginX(), 300.0f);
    EXPECT_EQ(pWindow->GetOriginY(), -40.0f);
    // Without an NPC it is the origin that the reach is measured from.
    EXPECT_EQ(pWindow->GetNpc(), nullptr);
}

} // namespace
} // namespace test
