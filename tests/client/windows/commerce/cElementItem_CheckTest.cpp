// The element check window without a server: what it accepts, its cost, the scan on stepped frame times,
// the close refused while the check waits, the answer and the locks of the tool items.
#include "ElementItemTestSupport.h"

#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cProgressBar.h"
#include "client/windows/commerce/ElementItemWindows.h"
#include "client/windows/commerce/InventoryItemRoute.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/playerdata/cData_ServerSync.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using Check = ElementItemTest;

// Stands in for the game loop: time passes in the check window only when a test calls this, which
// makes the scan's length exact. A test sets an item, starts the scan and steps the frames; at
// three and a half seconds the window turns from scanning to waiting for the server. Waiting reads
// that second phase from the pending requests in the player data, not from the window. The answer
// is then played by the test itself, either through the refresh call or by feeding the server
// sync.
void Frames(cElementItem_Check& kWindow, float fSeconds, float fStep = 0.1f)
{
    // The small slack absorbs the rounding of repeated additions, so 0.2 seconds in steps of 0.1
    // give two updates and not a third.
    for (float f = 0.0f; f < fSeconds - 0.0001f; f += fStep) {
        // Update takes a pointer, so every frame gets a fresh copy and the step itself cannot be
        // altered.
        float fElapsed = fStep;
        kWindow.Update(&fElapsed);
    }
}

bool Waiting()
{
    return g_pDataMng->GetServerSync().IsPending(cData_ServerSync::ELEMENT_SCAN);
}

TEST_F(Check, AcceptsUnanalysedElementItemsOnly)
{
    struct sCASE
    {
        uint32_t nId;
        uint8_t nRate;
        bool bAccepted;
        int nMessage;
    };
    const sCASE kCases[] = {
        {kElement121, 0, true, 0},
        {kElement120, 0, true, 0},
        {kElement127, 0, true, 0},
        {kNotElement, 0, false, cElementItem_Check::kMsgNotElement},
        {kHelmet, 0, false, cElementItem_Check::kMsgNotElement},
        {kElement121, 5, false, cElementItem_Check::kMsgAnalysed},
    };
    OpenCheck();
    for (const sCASE& kCase : kCases) {
        // The item is only offered and never set, so position 3 can be overwritten for the next
        // case without a lock in the way.
        PutItem(3, kCase.nId, 1, kCase.nRate);
        m_kMessages.kPrinted.clear();
        EXPECT_EQ(m_pCheck->CanAcceptItem(3), kCase.bAccepted) << kCase.nId;
        EXPECT_EQ(LastMessage(), kCase.nMessage) << kCase.nId;
    }
}

TEST_F(Check, RefusesItemsWhileScanningAndWhileTheCheckWaits)
{
    SetMoney(1000);
    PutItem(2, kElement121);
    PutItem(3, kElement120);
    OpenCheck()->SetItem(2);
    m_pCheck->StartScan();
    EXPECT_FALSE(m_pCheck->CanAcceptItem(3));
    EXPECT_EQ(LastMessage(), cElementItem_Check::kMsgBusy);
    // 3.6 seconds pass the end of the scan, so the second refusal comes from the pending request
    // and no longer from the scan.
    Frames(*m_pCheck, 3.6f);
    ASSERT_TRUE(Waiting());
    // Both phases answer with the same message, so the first one has to be removed for the second
    // to prove anything.
    m_kMessages.kPrinted.clear();
    EXPECT_FALSE(m_pCheck->CanAcceptItem(3));
    EXPECT_EQ(LastMessage(), cElementItem_Check::kMsgBusy);
}

TEST_F(Check, TheCostIsHalfTheElementValueAndShortMoneyDisablesAnalysing)
{
    PutItem(4, kElement121);  // value 301
    SetMoney(149);
    OpenCheck()->SetItem(4);
    // 301 / 2 = 150.5, cut down to 150; the 149 owned are one short.
    EXPECT_EQ(m_pCheck->GetCost(), 150u);
    EXPECT_TRUE(m_pCheck->IsCostShort());
    EXPECT_FALSE(m_pCheck->GetAnalyseButton()->IsEnable());
    EXPECT_EQ(m_pCheck->GetCostWidget()->GetMoney().GetTotal(), 150);
    // Short money disables the button silently, and the item is still taken and its position
    // locked.
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
    EXPECT_TRUE(m_pData->IsLockedPos(4));

    SetMoney(150);
    // Setting the same item again makes the window compare its cost with the new money.
    m_pCheck->SetItem(4);
    EXPECT_FALSE(m_pCheck->IsCostShort());
    EXPECT_TRUE(m_pCheck->GetAnalyseButton()->IsEnable());
    EXPECT_EQ(m_pCheck->GetCurrentButton(), m_pCheck->GetAnalyseButton());
}

TEST_F(Check, CancellingBeforeTheEndSendsNothing)
{
    SetMoney(1000);
    PutItem(2, kElement121);
    OpenCheck()->SetItem(2);
    m_pCheck->StartScan();
    EXPECT_EQ(m_pCheck->GetCurrentButton(), m_pCheck->GetCancelButton());
    // Just under the three and a half seconds, so cancelling here is the latest case in which no
    // request has gone out.
    Frames(*m_pCheck, 3.4f);
    m_pCheck->CancelScan();
    EXPECT_FALSE(m_pCheck->IsScanning());
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(m_pCheck->GetCurrentButton(), m_pCheck->GetAnalyseButton());
    EXPECT_EQ(m_pCheck->GetBar()->GetValue(), 0);
    // Cancelling when nothing runs is refused.
    m_pCheck->CancelScan();
    // With no scan running the call leaves only a message; the busy text serves for this refusal
    // too.
    EXPECT_EQ(LastMessage(), cElementItem_Check::kMsgBusy);
}

TEST_F(Check, TheScanRequestsOnceAfterThreeAndAHalfSecondsAndTheWindowStaysUntilTheAnswer)
{
    SetMoney(1000);
    PutItem(2, kElement121);
    OpenCheck()->SetItem(2);
    m_pCheck->StartScan();
    Frames(*m_pCheck, 3.4f);
    EXPECT_FALSE(Waiting());
    // 3.4 + 0.2 = 3.6, so the end of the scan falls within these two frames.
    Frames(*m_pCheck, 0.2f);
    EXPECT_TRUE(Waiting());
    EXPECT_FALSE(m_pCheck->IsScanning());
    EXPECT_EQ(m_pData->GetServerSync().GetPendingCount(cData_ServerSync::ELEMENT_SCAN), 1);
    // Ten more frames while the answer is outstanding must not send the request again, so the
    // count stays at 1.
    Frames(*m_pCheck, 1.0f);
    EXPECT_EQ(m_pData->GetServerSync().GetPendingCount(cData_ServerSync::ELEMENT_SCAN), 1);
    EXPECT_FALSE(m_pCheck->Close(true));
    EXPECT_TRUE(m_pCheck->IsShowWindow());
    EXPECT_FALSE(m_pCheck->OnDropIcon(2, 2, 1)) << "only inventory icons";

    // The answer: the world writes the rate and the shown window is refreshed.
    Slot(2).m_nRate = 7;
    RefreshElementCheck();
    EXPECT_EQ(m_pCheck->GetItem().m_nRate, 7);
    EXPECT_EQ(m_pCheck->GetCurrentButton(), m_pCheck->GetDoneButton());
    // Whole lists are compared, so an animation, sound or effect played twice would fail as surely
    // as a missing one.
    EXPECT_EQ(m_kTamer.kAnimations, std::vector<int32_t>{901112});
    EXPECT_EQ(m_kTamer.kSounds, std::vector<std::string>{"_Quest\\Quest_Mission.wav"});
    EXPECT_EQ(m_kTamer.kEffects, std::vector<std::string>{"system\\TradeEnd.nif 1.000000 16"});
    // Finishing lets go of the item and its lock. The analyse button returns but stays disabled,
    // as there is nothing to analyse.
    m_pCheck->Finish();
    EXPECT_FALSE(m_pCheck->HasItem());
    EXPECT_FALSE(m_pData->IsLockedPos(2));
    EXPECT_EQ(m_pCheck->GetCurrentButton(), m_pCheck->GetAnalyseButton());
    EXPECT_FALSE(m_pCheck->GetAnalyseButton()->IsEnable());
}

TEST_F(Check, TheToolItemsStayLockedWhileTheWindowExists)
{
    PutItem(10, kCheckTool);
    PutItem(11, kAttachTool);
    OpenCheck();
    EXPECT_TRUE(m_pData->IsLockedPos(10));
    EXPECT_FALSE(m_pData->IsLockedPos(11));
    // The lock is looked at again after five updates, since it has to hold for as long as the
    // window is open and not just at the opening.
    Frames(*m_pCheck, 0.5f);
    EXPECT_TRUE(m_pData->IsLockedPos(10));
    EXPECT_TRUE(m_pCheck->Close(false));
    EXPECT_FALSE(m_pData->IsLockedPos(10));
}

TEST_F(Check, ADroppedInventoryItemIsOfferedAndTheCursorReleased)
{
    SetMoney(1000);
    PutItem(5, kElement122);
    PutItem(6, kNotElement);
    OpenCheck();
    // The return value says that the drop was dealt with, not that the item was accepted; HasItem
    // tells that.
    EXPECT_TRUE(m_pCheck->OnDropIcon(1, 6, 1));
    EXPECT_EQ(LastMessage(), cElementItem_Check::kMsgNotElement);
    EXPECT_FALSE(m_pCheck->HasItem());
    EXPECT_TRUE(m_pCheck->OnDropIcon(1, 5, 1));
    EXPECT_EQ(m_pCheck->GetItemIndex(), 5);
    EXPECT_TRUE(m_pData->IsLockedPos(5));
}

TEST_F(Check, TheBagsRightClickHandsTheItemToTheShownWindow)
{
    SetMoney(1000);
    PutItem(5, kElement122);
    // Handing over needs a shown window; it neither opens one nor remembers the item for later.
    EXPECT_FALSE(HandElementItem(cElementItem_Check::kWindowType, 5)) << "not shown";
    OpenCheck();
    EXPECT_TRUE(HandElementItem(cElementItem_Check::kWindowType, 5));
    EXPECT_EQ(m_pCheck->GetItemIndex(), 5);
    // The bag's route reaches it too while the NPC window in use is the check.
    PutItem(6, kElement122);
    CNpcMng kNpcs;
    // The bag's route picks its target by the window type noted in the NPC manager, so the test
    // puts in a manager that names the check window.
    kNpcs.SetWindowType(cElementItem_Check::kWindowType);
    CNpcMng* pSaved = std::exchange(g_pNpcObjMng, &kNpcs);
    EXPECT_EQ(InventoryItemRoute::Route(6, 0), InventoryItemRoute::DONE);
    // The global is set back before the local manager it points to ends.
    g_pNpcObjMng = pSaved;
    EXPECT_EQ(m_pCheck->GetItemIndex(), 6);
}

TEST_F(Check, LeavingTheNpcsRangeClosesExceptWhileTheCheckWaits)
{
    CNpcMng kNpcs;
    CNpcMng* pSaved = std::exchange(g_pNpcObjMng, &kNpcs);
    CNpc kNpc;
    kNpc.m_vPos = NiPoint3(1000.0f, 1000.0f, 0.0f);
    // 400 units from the NPC, which is within range; the later move to 1600 makes it 600, which is
    // beyond it.
    m_pSeam->kMyTamerPos = NiPoint3(1400.0f, 1000.0f, 0.0f);
    SetMoney(1000);
    PutItem(2, kElement121);
    OpenCheck()->SetNpc(&kNpc);
    m_pCheck->SetItem(2);
    m_pCheck->StartScan();
    Frames(*m_pCheck, 3.6f);
    ASSERT_TRUE(Waiting());
    EXPECT_EQ(kNpcs.GetWindowType(), cElementItem_Check::kWindowType);
    m_pSeam->kMyTamerPos = NiPoint3(1600.0f, 1000.0f, 0.0f);
    Frames(*m_pCheck, 0.3f);
    // The window is out of range for three frames but cannot close while the request is pending.
    EXPECT_TRUE(m_pCheck->IsShowWindow()) << "the close is refused and tried again every frame";
    // The answer ends the waiting, so the very next frame's attempt to close succeeds and the
    // manager's window type goes back to kNoWindow.
    g_pDataMng->GetServerSync().RecvServer(cData_ServerSync::ELEMENT_SCAN, 0, nullptr);
    Frames(*m_pCheck, 0.1f);
    EXPECT_FALSE(m_pCheck->IsShowWindow());
    EXPECT_EQ(kNpcs.GetWindowType(), CNpcMng::kNoWindow);
    g_pNpcObjMng = pSaved;
}

} // namespace
} // namespace test
