// The gift storage window: the rows' day texts, the opening requests and the list-request wait, the
// refresh, the receive buttons of both tabs with their confirmations, and the rules that close it.
#include "GiftStorageTestSupport.h"

#include "client/network/CarePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/CCursor.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/cServer_Reward.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/cData_ServerSync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace test {
namespace {

using Model = ItemRewardContents;
using Window = cServer_Reward;

// The window type the NPC store opens under. cStoreTest expects the same 55 from its window's
// GetWindowType().
constexpr int kNpcStore = 55;

// Event 145 as it fires: kind, id, count, all.
class ReceiptLog
{
public:
    // The registration holds this object's address, so the destructor must take it back and
    // copying is deleted. A log created after Open() records only the receipts that follow.
    ReceiptLog() { g_pGameEventMng->AddEvent(Model::EVENT_RECEIPT, this, &ReceiptLog::On); }
    ~ReceiptLog() { g_pGameEventMng->RemoveOwnerEvents(this); }
    ReceiptLog(const ReceiptLog&) = delete;
    ReceiptLog& operator=(const ReceiptLog&) = delete;

    std::vector<std::vector<int32_t>> kNotes;

private:
    void On(void* pPayload)
    {
        // nSecond is stored before nFirst, so an expected vector reads kind, nSecond, nFirst,
        // nAll. The fields are copied out, so the notes do not depend on the payload after the
        // call.
        const auto& kNote = *static_cast<const sITEM_REWARD_NOTE*>(pPayload);
        kNotes.push_back({kNote.nKind, kNote.nSecond, kNote.nFirst, kNote.nAll});
    }
};

// Drives the real window through its public calls or a simulated cursor, then reads the printed
// message codes, the confirmation box's values and the packets sent. The client clock and the
// server clock are separate: the first times the buttons' wait, the second dates the rows.
class cServer_RewardTest : public GiftStorageTest
{
protected:
    // Opens the window through the toggle and takes the two list requests it sends.
    Window& Open()
    {
        // Both requests are taken here in the order they were sent, so a later ExpectNothingSent()
        // or ExpectNext() sees only what the test itself caused. They stay unanswered until
        // AnswerLists() is called.
        Fire(Model::EVENT_TOGGLE);
        Window* pWindow = GiftWindow();
        EXPECT_NE(pWindow, nullptr);
        m_kNet.ExpectNext(protocol::TypeCashList, {});
        m_kNet.ExpectNext(protocol::TypeItemRewardList, {});
        return *pWindow;
    }
    // The server answered both list requests.
    void AnswerLists()
    {
        // Only ends the wait for the two requests; no list contents are delivered. Tests call it
        // before they expect the lists to be asked for again.
        m_pData->GetServerSync().RecvServer(Window::kRequestPaidList, 0);
        m_pData->GetServerSync().RecvServer(Window::kRequestCompensationList, 0);
    }
    static void Frame(Window& kWindow)
    {
        // No time passes through the argument, so a test moves m_pClientClock first and then calls
        // this to let the window notice.
        float fElapsed = 0.0f;
        kWindow.Update(&fElapsed);
    }
    // std::count gives a signed result; the cast lets it be compared with 1u without a sign
    // mismatch.
    size_t Count(int nCode) { return static_cast<size_t>(std::count(Printed().begin(), Printed().end(), nCode)); }
    // The cursor at a window point in each state in turn, each followed by the window's mouse pass.
    void MouseAt(Window& kWindow, CsPoint kLocal, std::initializer_list<int> kStates)
    {
        // The cursor works in screen coordinates, so the window's root is added to the local
        // point.
        const CsPoint kRoot = kWindow.GetRootClient();
        m_pCursor->SetPos({kRoot.x + kLocal.x, kRoot.y + kLocal.y});
        for (const int nState : kStates) {
            m_pCursor->SetButtonState(nState);
            kWindow.Update_ForMouse();
        }
    }
    void ClickAt(Window& kWindow, CsPoint kLocal)
    {
        // Each state needs its own mouse pass: the first hovers with no button down, the second
        // presses and the third releases at the same point.
        MouseAt(kWindow, kLocal, {CCursor::NONE, CCursor::PRIMARY_DOWN, CCursor::PRIMARY_UP});
    }
    // Asks the interface by window type, so a test can check a closing without touching its window
    // reference again.
    bool Shown() const { return g_pGameIF->IsShowWindow(Model::kWindowType); }
};

TEST_F(cServer_RewardTest, ARowShowsTheWholeDaysLeftAndTheExpirationFromOneSecondPast)
{
    // Whole days are cut, not rounded: 3 * 86400 + 5 * 3600 is 277200 seconds, which is 3 days and
    // a rest. 86399 seconds gives 0 days, and so does an end equal to now; one second past it
    // reads Expired. The empty item at key 3 hides its row.
    GiveGifts({{0, Item(kGiftA, 1, kNow + 3 * 86400 + 5 * 3600)},
               {1, Item(kGiftB, 1, kNow - 1)},
               {2, Item(kGiftC, 1, kNow)},
               {3, cItemData{}},
               {4, Item(kWarned, 1, kNow + 86399)}});
    Window& kWindow = Open();
    kWindow.LayoutRows();
    const wchar_t* kTexts[] = {L"3 days", L"Expired", L"0 days", L"", L"0 days"};
    for (int r = 0; r < Window::kRows; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(kWindow.IsRowShown(r), r != 3);
        if (r != 3) {
            EXPECT_EQ(kWindow.GetRowText(r), kTexts[r]);
        }
    }
    EXPECT_EQ(kWindow.GetRowItem(0), kGiftA);
    EXPECT_EQ(kWindow.GetRowItem(3), 0u);
}

TEST_F(cServer_RewardTest, ACompensationRowCountsItsDaysFromTheRewardsEndDate)
{
    // 2 * 86400 + 10 seconds before the end leaves 2 whole days. The rows' dates come from the
    // reward record, so the two entries without one stay hidden.
    m_pServerClock->now = static_cast<int32_t>(kRewardEnd - 2 * 86400 - 10);
    GiveCompensations({{0, kRewardOne}, {1, kRewardMissing}, {2, 0}});
    Window& kWindow = Open();
    kWindow.SelectTab(Window::TAB_COMPENSATION);
    kWindow.LayoutRows();
    EXPECT_EQ(kWindow.GetRowText(0), L"2 days");
    EXPECT_EQ(kWindow.GetRowItem(0), kGiftA);
    EXPECT_FALSE(kWindow.IsRowShown(1)) << "no reward record";
    EXPECT_FALSE(kWindow.IsRowShown(2));
    // The texts are worked out by LayoutRows(), so it must run again after the clock moves.
    m_pServerClock->now = static_cast<int32_t>(kRewardEnd + 1);
    kWindow.LayoutRows();
    EXPECT_EQ(kWindow.GetRowText(0), L"Expired");
}

TEST_F(cServer_RewardTest, OpeningAsksForBothListsAndDisablesRefreshAndReceiveAllFor11Seconds)
{
    Window& kWindow = Open();
    Frame(kWindow);
    EXPECT_FALSE(kWindow.GetRefreshButton()->IsEnable());
    EXPECT_FALSE(kWindow.GetReceiveAllButton()->IsEnable());
    // The wait ends at exactly 11000 ms: 10999 still disables the buttons and one more enables
    // them. The lists are not answered here, so time alone brings the buttons back.
    m_pClientClock->uNow += 10999;
    Frame(kWindow);
    EXPECT_FALSE(kWindow.GetRefreshButton()->IsEnable());
    m_pClientClock->uNow += 1;
    Frame(kWindow);
    EXPECT_TRUE(kWindow.GetRefreshButton()->IsEnable());
    EXPECT_TRUE(kWindow.GetReceiveAllButton()->IsEnable());
}

TEST_F(cServer_RewardTest, TheRefreshAsksForBothListsOnThePaidTabAndForTheCompensationsOnly)
{
    Window& kWindow = Open();
    // The requests from opening must be finished before Refresh() can be seen to send new ones.
    // The clock is not moved, because Refresh() is called directly and not through its disabled
    // button.
    AnswerLists();
    kWindow.SelectTab(Window::TAB_COMPENSATION);
    kWindow.Refresh();
    m_kNet.ExpectNext(protocol::TypeItemRewardList, {});
    ExpectNothingSent();
    AnswerLists();
    kWindow.SelectTab(Window::TAB_PAID);
    kWindow.Refresh();
    m_kNet.ExpectNext(protocol::TypeCashList, {});
    m_kNet.ExpectNext(protocol::TypeItemRewardList, {});
}

TEST_F(cServer_RewardTest, AGiftsReceiveButtonAsksForConfirmationKeepingTheKey)
{
    GiveGifts({{0, Item(kGiftC)}, {1, Item(kGiftA)}, {2, Item(kWarned)}});
    Window& kWindow = Open();
    kWindow.ReceiveRow(1);
    EXPECT_EQ(Printed().back(), Window::kMsgConfirm);
    // The box carries the gift's key and the all flag: {1, 0} is the gift at key 1 alone, while
    // ReceiveAll() gives {0, 1}.
    EXPECT_EQ(BoxValues(), (std::vector<int32_t>{1, 0}));
    kWindow.ReceiveRow(2);
    EXPECT_EQ(Printed().back(), Window::kMsgConfirmWarning);
    EXPECT_EQ(BoxValues(), (std::vector<int32_t>{2, 0}));
    ExpectNothingSent();
}

TEST_F(cServer_RewardTest, AGiftsReceiveButtonWithoutRoomPlaysTheRefusalAndShowsNoRoom)
{
    FillInventory(0);
    GiveGifts({{0, Item(kGiftA)}});
    Window& kWindow = Open();
    // The path is saved before the resources are loaded and set back after, so the fixture's path
    // is kept. The played sounds are then cleared, leaving only the refusal to be compared.
    const std::string strPath = GetInterfacePath();
    InitInterfaceResources();  // the sound table
    SetInterfacePath(strPath.c_str());
    m_kHost.kPlayed.clear();
    kWindow.ReceiveRow(0);
    EXPECT_EQ(Printed().back(), Window::kMsgNoRoom);
    EXPECT_EQ(m_kHost.kPlayed, (std::vector<std::string>{GetInterfaceSoundFile(Window::kSoundNoRoom)}));
    EXPECT_EQ(Count(Window::kMsgConfirm), 0u);
}

TEST_F(cServer_RewardTest, ReceiveAllOverReceivedGiftsAsksButItsConfirmationSendsNothing)
{
    // The list has two entries whose items are empty. That is enough for ReceiveAll() to ask, but
    // the confirmation finds nothing to request; with no entries at all it does not even ask.
    GiveGifts({{0, cItemData{}}, {1, cItemData{}}});
    Window& kWindow = Open();
    kWindow.ReceiveAll();
    EXPECT_EQ(Printed().back(), Window::kMsgConfirm);
    EXPECT_EQ(BoxValues(), (std::vector<int32_t>{0, 1}));
    Receipt(Model::KIND_RECEIVE_PAID, Model::kEveryOne, 0, 1);  // the confirmation
    EXPECT_EQ(Pending(Model::kReceiptRequest), 0);
    ExpectNothingSent();
}

TEST_F(cServer_RewardTest, ReceiveAllOnAnEmptyTabDoesNothing)
{
    Window& kWindow = Open();
    ReceiptLog kLog;
    kWindow.ReceiveAll();
    kWindow.SelectTab(Window::TAB_COMPENSATION);
    kWindow.ReceiveAll();
    EXPECT_TRUE(Printed().empty());
    EXPECT_TRUE(kLog.kNotes.empty());
}

TEST_F(cServer_RewardTest, TheCompensationButtonsReceiveWithoutAConfirmation)
{
    GiveCompensations({{0, kRewardOne}, {1, kRewardTwo}});
    Window& kWindow = Open();
    AnswerLists();
    kWindow.SelectTab(Window::TAB_COMPENSATION);
    ReceiptLog kLog;
    kWindow.ReceiveAll();
    kWindow.ReceiveRow(1);
    ASSERT_EQ(kLog.kNotes.size(), 2u);
    EXPECT_EQ(kLog.kNotes[0], (std::vector<int32_t>{Model::KIND_RECEIVE_COMPENSATION, Model::kEveryOne, 0, 1}));
    EXPECT_EQ(kLog.kNotes[1], (std::vector<int32_t>{Model::KIND_RECEIVE_COMPENSATION, kRewardTwo, 1, 0}));
    EXPECT_EQ(Count(Window::kMsgConfirm), 0u);
    // The payload is a count byte followed by the reward ids: 2 and both ids for the whole tab,
    // then 1 and one id for the row. The second request goes out without an answer to the first.
    m_kNet.ExpectNext(protocol::TypeItemRewardTake, ByteWriter().U8(2).U8(kRewardOne).U8(kRewardTwo).Data());
    m_kNet.ExpectNext(protocol::TypeItemRewardTake, ByteWriter().U8(1).U8(kRewardTwo).Data());
}

TEST_F(cServer_RewardTest, TheMousePassReceivesByTheButtonsAndShowsTheRowsTooltip)
{
    GiveGifts({{0, Item(kGiftA)}, {1, Item(kGiftB)}});
    Window& kWindow = Open();
    // The full wait has to pass and a frame has to run, or the receive-all button would still be
    // disabled when it is clicked below.
    m_pClientClock->uNow += 11000;
    Frame(kWindow);
    kWindow.LayoutRows();
    // Rows are 69 pixels apart from y 103, so this is (50, 188), 16 pixels into the icon of row 1.
    MouseAt(kWindow, {34 + 16, 103 + 69 + 16}, {CCursor::NONE});
    const cTooltip& kTooltip = *g_pTooltipMng->GetTooltip();
    EXPECT_EQ(kTooltip.GetMainId(), static_cast<int>(kGiftB));
    EXPECT_EQ(kTooltip.GetRequestValue(0), 57);
    EXPECT_EQ(kTooltip.GetRequestData(), m_pModel->GetPaidGift(1));

    ClickAt(kWindow, {212 + 35, 103 + 69 + 13});
    EXPECT_EQ(Printed().back(), Window::kMsgConfirm);
    EXPECT_EQ(BoxValues(), (std::vector<int32_t>{1, 0}));
    ClickAt(kWindow, {212 + 35, 444 + 17});
    EXPECT_EQ(BoxValues(), (std::vector<int32_t>{0, 1}));
    // The close button comes last because the earlier clicks need the window open.
    ClickAt(kWindow, {310 + 8, 7 + 8});
    EXPECT_FALSE(Shown());
}

TEST_F(cServer_RewardTest, AnNpcStoreOpeningWhileShownClosesItWithTheRefusal)
{
    Window& kWindow = Open();
    // The store opens after the window, so the conflict is noticed by the next Update(), not by
    // the opening itself.
    g_pGameIF->OpenWindow(kNpcStore);
    Frame(kWindow);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Count(Window::kMsgNpcOrBattle), 1u);
}

TEST_F(cServer_RewardTest, OpeningWhileTheNpcStoreIsOpenClosesAtOnceAndAsksForNothing)
{
    g_pGameIF->OpenWindow(kNpcStore);
    // Open() cannot be used here, as it expects a window and two requests. No frame is run either:
    // the toggle alone must end with the window closed.
    Fire(Model::EVENT_TOGGLE);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Count(Window::kMsgNpcOrBattle), 1u);
    EXPECT_EQ(Pending(Window::kRequestPaidList), 0);
    ExpectNothingSent();
}

TEST_F(cServer_RewardTest, ARightReleaseOnThePaidTabWhileTheListIsAskedForIsRefused)
{
    Window& kWindow = Open();
    // Open() leaves the list request pending, which is what makes this release refused. The count
    // then stays at 1 on the other tab, and on the paid tab once the lists are answered.
    kWindow.OnRButtonUp({0, 0});
    EXPECT_EQ(Count(Window::kMsgBusy), 1u);
    kWindow.SelectTab(Window::TAB_COMPENSATION);
    kWindow.OnRButtonUp({0, 0});
    kWindow.SelectTab(Window::TAB_PAID);
    AnswerLists();
    kWindow.OnRButtonUp({0, 0});
    EXPECT_EQ(Count(Window::kMsgBusy), 1u);
}

TEST_F(cServer_RewardTest, EscapeTheFlowChangeAndTheCloseFunctionCloseIt)
{
    EXPECT_TRUE(Open().OnEscape());
    EXPECT_FALSE(Shown());
    // Without the answers the next Open() would find the earlier requests still pending, and it
    // expects both to be sent anew.
    AnswerLists();
    Open().OnFlowChange();
    EXPECT_FALSE(Shown());
    AnswerLists();
    Open();
    CloseGiftStorage();
    EXPECT_FALSE(Shown());
}

} // namespace
} // namespace test
