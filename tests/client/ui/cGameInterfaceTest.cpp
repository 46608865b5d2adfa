/*
 * Runs one window manager, reached through g_pGameIF, and judges it by what stub windows and a
 * fake world record about it. A typical test opens, raises, closes or hides windows, lets
 * ProcessFocus, Update or Render act, then reads the window lists, the return value or the logs.
 * Stub hooks append "type.subid Hook" strings to StubWindow::s_kTrail, and the world appends to
 * m_kWorld.kCalls. Both logs only grow, so a test clears them right before the step it measures.
 * Raises are queued and take effect in ProcessFocus, so the order of the shown list is checked
 * after that call.
 */
#include "GameInterfaceTestSupport.h"

#include "client/ui/cHpBarMng.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cTalkBalloon.h"

#include <algorithm>

namespace test {
namespace {

using cGameInterfaceTest = GameInterfaceTest;

// Compares pointers only, so it also works for a window whose state is of no interest. Index 0 of
// the shown list is the top window. A missing window gives -1, which can't be mistaken for a
// position, so an expected index also proves that the window is listed.
int IndexOf(const cPtrArray& kList, const cBaseWindow* pWindow)
{
    for (int i = 0; i < kList.GetSize(); ++i) {
        if (kList[i] == pWindow)
            return i;
    }
    return -1;
}

// Matches a whole entry, not a part of one, and ignores position and repeats. Use it where only
// the presence of a call matters; where order counts, the tests compare the complete vector.
bool Has(const std::vector<std::string>& kCalls, const std::string& kEntry)
{
    return std::find(kCalls.begin(), kCalls.end(), kEntry) != kCalls.end();
}

TEST_F(cGameInterfaceTest, ARestartLeavesTheRichTextPoolsAndTheParser)
{
    // They live from the global initialisation to the global teardown, across window-manager restarts.
    cString::CreateElementPools();
    cStringParser::Create();
    const cStringParser* pParser = g_pStringParser;
    const auto* pTextPool = g_pTextElementPool;
    // Without these two checks the comparisons below would also succeed with null on both sides
    // and prove nothing.
    ASSERT_NE(pParser, nullptr);
    ASSERT_NE(pTextPool, nullptr);
    cGameInterface::DestroyGameIF();
    EXPECT_EQ(g_pStringParser, pParser);
    EXPECT_EQ(g_pTextElementPool, pTextPool);
    ASSERT_NE(cGameInterface::Create(), nullptr);
    EXPECT_EQ(g_pStringParser, pParser);
    EXPECT_EQ(g_pTextElementPool, pTextPool);
    // DestroyGameIF leaves these objects alone, so the test that created them must release them
    // itself, here in the reverse order of creation.
    cStringParser::Destroy();
    cString::DestroyElementPools();
}

TEST_F(cGameInterfaceTest, CreateMakesTheFixedWindowsAndDestroyLeavesNoneBehind)
{
    // This reference points into the current manager and must not be used after DestroyGameIF
    // below. The second half of the test asks the new manager for its list again.
    const cPtrArray& kFixed = g_pGameIF->GetFixedWindows();
    // Each pair is {type, sub id}, in the order of the fixed list. That order isn't numeric: both
    // windows of type 10 come before 9, and 63 comes before 13.
    const int kOrder[][2] = {{1, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0},  {6, 1},  {6, 2},  {8, 0},  {8, 1},  {8, 2},
                             {10, 0}, {10, 1}, {9, 0}, {63, 0}, {13, 0}, {17, 0}, {17, 1}, {17, 2}, {17, 3}, {82, 0}};
    // The bound is the number of rows in kOrder. The length of the list itself is compared with 20
    // after the second Create.
    for (int i = 0; i < 20; ++i) {
        const cBaseWindow* pWindow = kFixed.GetAt<cBaseWindow>(i);
        EXPECT_EQ(pWindow->GetWindowType(), kOrder[i][0]) << i;
        EXPECT_EQ(pWindow->GetSubID(), kOrder[i][1]) << i;
        EXPECT_TRUE(pWindow->IsFixed());
    }
    // Existing and being shown are separate states: window 5 has been created, yet it doesn't
    // count as shown. Several later tests use it as their hidden window.
    EXPECT_FALSE(g_pGameIF->IsShowWindow(5)) << "the target frame starts hidden";
    EXPECT_TRUE(Stub(5)->IsCreated());
    EXPECT_EQ(Stub(6, 2)->m_nOpenValue, 2);
    EXPECT_EQ(Stub(9)->m_nOpenValue, 2);
    // The shown list holds only windows that aren't fixed. Fixed window 1 is visible too, as
    // IsShowWindowSafe(1) confirms below, but it doesn't add to the two entries here.
    const cPtrArray& kShown = g_pGameIF->GetShownWindows();
    ASSERT_EQ(kShown.GetSize(), 2);
    EXPECT_EQ(kShown.GetAt<cBaseWindow>(0)->GetWindowType(), 151);
    EXPECT_EQ(kShown.GetAt<cBaseWindow>(1)->GetWindowType(), 152);
    EXPECT_FALSE(kShown.GetAt<cBaseWindow>(0)->IsFixed());
    EXPECT_EQ(g_pGameIF->GetWindowByName("QuickSlot"), Stub(8, 0)) << "the first in key order";
    EXPECT_TRUE(cGameInterface::IsShowWindowSafe(1));
    EXPECT_EQ(cGameInterface::GetShownWindowSafe<StubWindow>(1, 0), Stub(1));

    // From here g_pGameIF is null. The static "Safe" queries must still answer, with false and
    // null, because callers may use them when no manager exists.
    cGameInterface::DestroyGameIF();
    EXPECT_EQ(g_pGameIF, nullptr);
    EXPECT_FALSE(cGameInterface::IsShowWindowSafe(1));
    EXPECT_EQ(cGameInterface::GetShownWindowSafe<StubWindow>(1, 0), nullptr);
    EXPECT_EQ(StubWindow::s_nAlive, 0);
    // The whole log is compared, so a changed order fails as well as a missing call: 7 goes
    // between 3 and 4, and dialog 1 goes before dialog 0. The log isn't cleared first in this
    // test, so it has to be empty up to the destroy.
    const std::vector<std::string> kTeardown = {
        "destroy 0", "destroy 1", "destroy 2", "destroy 3", "destroy 7", "destroy 4", "destroy 5",
        "destroy 6", "DeleteAllMessageBoxes", "delete dialog 1",
        "delete dialog 0", "delete dialog 2"};
    EXPECT_EQ(m_kWorld.kCalls, kTeardown);
    EXPECT_EQ(g_pTalkBalloon, nullptr) << "the manager's own overlays go with it";
    EXPECT_EQ(g_pHpBarMng, nullptr);
    EXPECT_EQ(g_pPelkoHelpTimer, nullptr);

    // Drops the teardown entries, so that the log below holds the second creation alone. Creating
    // again in the same process also shows that the first manager left nothing behind that blocks
    // a new one.
    m_kWorld.kCalls.clear();
    ASSERT_NE(cGameInterface::Create(), nullptr);
    EXPECT_EQ(g_pGameIF->GetFixedWindows().GetSize(), 20);
    const std::vector<std::string> kCreation = {"create 0", "create 1", "create 2", "create 3", "create 4",
                                                "create 5", "create 6", "create 7"};
    EXPECT_EQ(m_kWorld.kCalls, kCreation);
    EXPECT_NE(g_pTalkBalloon, nullptr);
    EXPECT_NE(g_pHpBarMng, nullptr);
    EXPECT_NE(g_pPelkoHelpTimer, nullptr);
    EXPECT_TRUE(Has(StubWindow::s_kTrail, "1.0 Keys")) << "the shown fixed windows refresh their key labels";
    EXPECT_FALSE(Has(StubWindow::s_kTrail, "5.0 Keys"));
    EXPECT_NE(g_pGameIF->OpenWindow(12), nullptr) << "the new manager works";
}

// Covers the three states OpenWindow can meet: no window yet, a shown window and a hidden one.
// Creation happens once, while the open step runs for a new or hidden window but not for a shown
// one.
TEST_F(cGameInterfaceTest, OpeningAShownWindowOnlyRaisesIt)
{
    cBaseWindow* pOption = g_pGameIF->OpenWindow(12, 0, 4, true);
    ASSERT_NE(pOption, nullptr);
    EXPECT_EQ(Count("12.0 OpenSound"), 1);
    EXPECT_EQ(static_cast<StubWindow*>(pOption)->m_nOpenValue, 4);
    // 151 and 152 hold positions 0 and 1, so the new window is appended at 2. OpenWindow only
    // queues the raise; ProcessFocus then moves the window to 0.
    EXPECT_EQ(IndexOf(g_pGameIF->GetShownWindows(), pOption), 2) << "at the bottom until the next focus step";
    g_pGameIF->ProcessFocus();
    EXPECT_EQ(IndexOf(g_pGameIF->GetShownWindows(), pOption), 0);

    // Puts 151 on top first. Otherwise 12 would already be at position 0, and the check after
    // reopening it couldn't show that it was raised.
    g_pGameIF->OpenWindow(151);
    g_pGameIF->ProcessFocus();
    EXPECT_EQ(g_pGameIF->OpenWindow(12, 0, 5, true), pOption);
    g_pGameIF->ProcessFocus();
    EXPECT_EQ(IndexOf(g_pGameIF->GetShownWindows(), pOption), 0);
    EXPECT_EQ(Count("12.0 OpenSound"), 1) << "no second open of a shown window";
    EXPECT_EQ(static_cast<StubWindow*>(pOption)->m_nCreates, 1);

    // Hiding keeps the object. The reopened window is the same pointer and m_nCreates stays 1, but
    // the open step runs again, so the sound count goes from 1 to 2.
    g_pGameIF->HideAllWindows();
    EXPECT_EQ(g_pGameIF->OpenWindow(12, 0, 5, true), pOption);
    EXPECT_EQ(Count("12.0 OpenSound"), 2) << "a hidden window runs Open";
    EXPECT_TRUE(pOption->IsShowWindow());
    EXPECT_EQ(static_cast<StubWindow*>(pOption)->m_nCreates, 1);

    // Type and sub id are combined into one key. If that key is type * 100 + sub id, 12 with 100
    // gives 1300, the same as 13 with 0, so sub ids have to stay within 0 to 99.
    EXPECT_EQ(g_pGameIF->OpenWindow(12, 100), nullptr) << "a sub id that would collide with type 13";
    EXPECT_EQ(g_pGameIF->OpenWindow(12, -1), nullptr);
    EXPECT_EQ(g_pGameIF->OpenWindow(2), nullptr) << "a type the factory does not make";
}

// A window class the stubs are not.
class OtherWindow : public StubWindow
{
};

// A null answer can mean four things: the window doesn't exist, it is hidden, its sub id differs
// or its class does. Each cause is set up on its own, so one can't hide another.
TEST_F(cGameInterfaceTest, GetShownWindowGivesOnlyAShownWindowOfTheClass)
{
    EXPECT_EQ(cGameInterface::GetShownWindowSafe<StubWindow>(12, 0), nullptr) << "not made yet";
    cBaseWindow* pOption = g_pGameIF->OpenWindow(12);
    ASSERT_NE(pOption, nullptr);
    EXPECT_EQ(cGameInterface::GetShownWindowSafe<StubWindow>(12, 0), pOption);
    // The class is checked against the real object. A base class, even const, is accepted, while
    // OtherWindow is refused because the object is a plain StubWindow and not the derived type.
    EXPECT_EQ(cGameInterface::GetShownWindowSafe<const cBaseWindow>(12, 0), pOption);
    EXPECT_EQ(cGameInterface::GetShownWindowSafe<OtherWindow>(12, 0), nullptr) << "another class";
    EXPECT_EQ(cGameInterface::GetShownWindowSafe<StubWindow>(12, 1), nullptr) << "another sub id";
    EXPECT_EQ(cGameInterface::GetShownWindowSafe<StubWindow>(5, 0), nullptr) << "the target frame exists but is hidden";
    EXPECT_NE(g_pGameIF->GetWindow(5), nullptr);

    g_pGameIF->HideAllWindows();
    EXPECT_EQ(cGameInterface::GetShownWindowSafe<StubWindow>(12, 0), nullptr) << "hidden";
    EXPECT_EQ(cGameInterface::GetShownWindowSafe<StubWindow>(12, 0), nullptr);
}

// Collects the rules by which OpenWindow returns null. Each blocked case is followed by the same
// open succeeding once the obstacle is gone, which proves that the obstacle was the reason.
TEST_F(cGameInterfaceTest, Refusals)
{
    ASSERT_NE(g_pGameIF->OpenWindow(68), nullptr) << "an option page itself is allowed";
    EXPECT_EQ(g_pGameIF->OpenWindow(67), nullptr) << "no hub while a page is shown";
    // This refusal is silent, unlike the one during a sort below, which prints message 30490.
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
    g_pGameIF->CloseWindow(68);
    // Lets the manager delete the closed page, so 67 is tried with 68 really gone. The elapsed
    // time may be null here.
    g_pGameIF->Update(nullptr);
    EXPECT_NE(g_pGameIF->OpenWindow(67), nullptr);

    m_kWorld.bSortRunning = true;
    EXPECT_EQ(g_pGameIF->OpenWindow(55), nullptr);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{30490});
    // The refusal must leave no window behind in the manager, not even a hidden one.
    EXPECT_EQ(g_pGameIF->GetWindow(55), nullptr);
    m_kWorld.bSortRunning = false;
    ASSERT_NE(g_pGameIF->OpenWindow(55), nullptr);

    // EventSeen stores the integer payload of each event. Event 226 fires once for the refused
    // open and once for the successful one, hence two entries at the end.
    m_pEvents->AddEvent<GameInterfaceTest>(226, this, &GameInterfaceTest::EventSeen);
    EXPECT_EQ(g_pGameIF->OpenWindow(54), nullptr) << "the NPC shop is open";
    EXPECT_EQ(m_kEventsSeen, std::vector<int>{0}) << "the event fires even when refused";
    // No Update runs between this close and the next open: a closed window stops blocking at once,
    // before it is deleted.
    g_pGameIF->CloseWindow(55);
    EXPECT_NE(g_pGameIF->OpenWindow(54), nullptr);
    EXPECT_EQ(m_kEventsSeen.size(), 2u);
    // The event manager holds a pointer to this test object, so the registration has to go before
    // the test ends.
    m_pEvents->RemoveOwnerEvents(this);
}

TEST_F(cGameInterfaceTest, AClosedWindowIsDeletedInTheSameUpdate)
{
    ASSERT_NE(g_pGameIF->OpenWindow(12), nullptr);
    // Taken after the open, so the count includes window 12 and must be exactly one lower once
    // Update has deleted it.
    const int nAlive = StubWindow::s_nAlive;
    EXPECT_TRUE(g_pGameIF->CloseWindow(12));
    // CloseWindow answers whether it closed a shown window. The first call took 12 out of that
    // state, so a repeated close is harmless and returns false.
    EXPECT_FALSE(g_pGameIF->CloseWindow(12)) << "no longer shown";
    float fElapsed = 0.016f;
    g_pGameIF->Update(&fElapsed);
    EXPECT_EQ(g_pGameIF->GetWindow(12), nullptr);
    EXPECT_EQ(StubWindow::s_nAlive, nAlive - 1);
    EXPECT_EQ(g_pGameIF->GetShownWindows().GetSize(), 2);

    cBaseWindow* pOption = g_pGameIF->OpenWindow(12);
    // A disabled window ignores an ordinary close and returns false. The third argument overrides
    // that.
    pOption->SetEnableWindow(false);
    EXPECT_FALSE(g_pGameIF->CloseWindow(12)) << "a disabled window refuses";
    EXPECT_TRUE(g_pGameIF->CloseWindow(12, 0, true)) << "unless forced";
}

TEST_F(cGameInterfaceTest, RaisingAndFocus)
{
    cBaseWindow* pTrace = g_pGameIF->OpenWindow(88);
    g_pGameIF->ProcessFocus();
    // Set while 88 is at position 0. A window raised afterwards may only go directly below it, so
    // 12 lands at 1 instead of 0.
    pTrace->SetStayOnTop(true);
    cBaseWindow* pOption = g_pGameIF->OpenWindow(12);
    g_pGameIF->ProcessFocus();
    EXPECT_EQ(IndexOf(g_pGameIF->GetShownWindows(), pTrace), 0);
    EXPECT_EQ(IndexOf(g_pGameIF->GetShownWindows(), pOption), 1) << "below the stay-on-top window";

    StubWindow::s_kTrail.clear();
    cBaseWindow* pChat = g_pGameIF->GetWindow(152);
    // With false the window moves in the list but focus stays put: 152 goes to position 1, under
    // the stay-on-top window, and neither SetFocus nor KillFocus is called.
    g_pGameIF->RequestRaise(pChat, false);
    g_pGameIF->ProcessFocus();
    EXPECT_EQ(IndexOf(g_pGameIF->GetShownWindows(), pChat), 1);
    EXPECT_TRUE(StubWindow::s_kTrail.empty()) << "no focus hooks with focus flag 0";

    g_pGameIF->RequestRaise(pOption, true);
    g_pGameIF->ProcessFocus();
    // KillFocus goes to the window at the top of the shown list, here 88. The next block expects
    // 88 again, although 12 was the last to receive SetFocus, so don't read the pair as old and
    // new holder of the focus.
    EXPECT_EQ(StubWindow::s_kTrail, (std::vector<std::string>{"88.0 KillFocus", "12.0 SetFocus"}));

    StubWindow::s_kTrail.clear();
    // Focus on a fixed window is kept apart from the shown list. GetFocusedFixedWindow changes,
    // while 88 remains the top window.
    g_pGameIF->RequestRaise(Stub(1), true);
    g_pGameIF->ProcessFocus();
    EXPECT_EQ(g_pGameIF->GetFocusedFixedWindow(), Stub(1));
    EXPECT_EQ(StubWindow::s_kTrail, (std::vector<std::string>{"88.0 KillFocus", "1.0 SetFocus"}));
    EXPECT_TRUE(g_pGameIF->IsTopWindow(pTrace)) << "a fixed window does not move the shown list";
}

TEST_F(cGameInterfaceTest, MouseRoutingAndWindowGroups)
{
    float fElapsed = 0.016f;
    // With the cursor over no window, the results below come from the answers set in the stubs and
    // from the window groups, not from a position that happens to hit something.
    m_pCursor->SetPos({500, 500});  // over no window
    EXPECT_EQ(g_pGameIF->Update(&fElapsed), cGameInterface::MOUSE_FREE);

    // Answer 2 marks the mouse as used and also queues a raise. The focus therefore changes only
    // after the ProcessFocus below.
    Stub(1)->m_nMouseAnswer = 2;
    EXPECT_EQ(g_pGameIF->Update(&fElapsed), cGameInterface::MOUSE_USED);
    g_pGameIF->ProcessFocus();
    EXPECT_EQ(g_pGameIF->GetFocusedFixedWindow(), Stub(1)) << "a press raises";

    cBaseWindow* pGotcha = g_pGameIF->OpenWindow(132);
    StubWindow::s_kTrail.clear();
    // Window 1 still has answer 2 but isn't asked while 132 is shown, so 2 can't win. The 0 from
    // 132 becomes MOUSE_HELD, where the first Update without such a window gave MOUSE_FREE.
    Stub(132)->m_nMouseAnswer = 0;
    EXPECT_EQ(g_pGameIF->Update(&fElapsed), cGameInterface::MOUSE_HELD);
    EXPECT_EQ(Count("1.0 Mouse"), 0) << "the main bar gets no mouse pass";
    EXPECT_EQ(Count("132.0 Mouse"), 1);
    Stub(132)->m_nMouseAnswer = 1;
    EXPECT_EQ(g_pGameIF->Update(&fElapsed), cGameInterface::MOUSE_USED);
    pGotcha->Close(false);
    // Deletes 132 before the next case, so that the routing there depends on 126 alone.
    g_pGameIF->Update(&fElapsed);

    g_pGameIF->OpenWindow(126);
    StubWindow::s_kTrail.clear();
    Stub(126)->m_nMouseAnswer = 0;
    EXPECT_EQ(g_pGameIF->Update(&fElapsed), cGameInterface::MOUSE_HELD);
    // Counts mouse passes of every stub, not just those of 126. A single pass to some other window
    // would raise the sum to 2.
    int nPasses = 0;
    for (const std::string& s : StubWindow::s_kTrail)
        nPasses += s.find("Mouse") != std::string::npos ? 1 : 0;
    EXPECT_EQ(nPasses, 1) << "only the mini-game is asked";
    g_pGameIF->CloseWindow(126);
    g_pGameIF->Update(&fElapsed);
}

TEST_F(cGameInterfaceTest, UpdateResultsBeforeRouting)
{
    float fElapsed = 0.016f;
    // Ordinary routing would turn this answer into MOUSE_USED. MOUSE_HELD while rotating and
    // MOUSE_FREE with the interface hidden therefore show that those states decide before the
    // window's answer counts. Each state is reset before the next one is set, so they don't mix.
    Stub(1)->m_nMouseAnswer = 1;
    m_kGameInput.SetRotating(true);
    EXPECT_EQ(g_pGameIF->Update(&fElapsed), cGameInterface::MOUSE_HELD);
    m_kGameInput.SetRotating(false);
    m_kWorld.nGameMode = 1;
    EXPECT_EQ(g_pGameIF->Update(&fElapsed), cGameInterface::MOUSE_USED);
    m_kWorld.nGameMode = 0;
    g_pGameIF->SetInterfaceShown(false);
    EXPECT_EQ(g_pGameIF->Update(&fElapsed), cGameInterface::MOUSE_FREE);
    g_pGameIF->SetInterfaceShown(true);
    m_kMessages.nMessageBoxes = 1;
    m_kWorld.kCalls.clear();
    EXPECT_EQ(g_pGameIF->Update(&fElapsed), cGameInterface::MOUSE_USED);
    EXPECT_TRUE(Has(m_kWorld.kCalls, "UpdateMessageBox"));
}

TEST_F(cGameInterfaceTest, SystemChecksOfTheFrame)
{
    float fElapsed = 0.016f;
    m_pEvents->AddEvent<GameInterfaceTest>(374, this, &GameInterfaceTest::EventSeen);
    m_pEvents->AddEvent<GameInterfaceTest>(410, this, &GameInterfaceTest::EventSeen);
    // The first Update with these three windows open and nothing pending must raise no event. That
    // makes the pending flag the cause of the events seen afterwards.
    g_pGameIF->OpenWindow(83);
    g_pGameIF->OpenWindow(146);
    g_pGameIF->OpenWindow(85);
    g_pGameIF->Update(&fElapsed);
    EXPECT_TRUE(m_kEventsSeen.empty()) << "nothing pending";

    m_kWorld.bSkillPending = true;
    m_kWorld.kCalls.clear();
    g_pGameIF->Update(&fElapsed);
    // EventSeen stores -1 for an event without payload, so the vector proves both the order of the
    // two events and what they carried.
    EXPECT_EQ(m_kEventsSeen, (std::vector<int>{0, -1})) << "374 with an int 0, then 410 without payload";
    EXPECT_TRUE(Has(m_kWorld.kCalls, "close box 30050")) << "closed without its action";

    // The teleport list survives the pending skill. It closes only when the partner's battle flag
    // is set, and the same Update already deletes it.
    EXPECT_TRUE(g_pGameIF->IsShowWindow(85));
    m_kWorld.bPartnerInBattle = true;
    g_pGameIF->Update(&fElapsed);
    EXPECT_EQ(g_pGameIF->GetWindow(85), nullptr) << "the teleport list closes when the partner fights";
    m_pEvents->RemoveOwnerEvents(this);

    EXPECT_FALSE(g_pGameIF->IsRewardPending());
    m_kWorld.nPendingKind = 13;
    EXPECT_TRUE(g_pGameIF->IsRewardPending());
}

// The argument decides whether an open window such as 54 counts. Game modes 1 to 3 give true even
// with false passed, while modes 0 and 4 don't.
TEST_F(cGameInterfaceTest, NpcWindowQuery)
{
    EXPECT_FALSE(g_pGameIF->IsOpenNpcWindow(true));
    g_pGameIF->OpenWindow(54);
    EXPECT_FALSE(g_pGameIF->IsOpenNpcWindow(false));
    EXPECT_TRUE(g_pGameIF->IsOpenNpcWindow(true));
    // Removes the window, so that the game mode is the only thing left that could make the query
    // true.
    g_pGameIF->CloseWindow(54);
    for (int nMode : {1, 2, 3}) {
        m_kWorld.nGameMode = nMode;
        EXPECT_TRUE(g_pGameIF->IsOpenNpcWindow(false)) << nMode;
    }
    m_kWorld.nGameMode = 4;
    EXPECT_FALSE(g_pGameIF->IsOpenNpcWindow(false));
}

TEST_F(cGameInterfaceTest, RenderWithTheInterfaceHidden)
{
    g_pGameIF->SetInterfaceShown(false);
    // The lists are compared in full, so an empty one, as for modes 2 and 3, demands that Render
    // makes no recorded call. Both logs are cleared for each case because they'd otherwise carry
    // over.
    const struct { int mode; std::vector<std::string> calls; } kCases[] = {
        {0, {"notice lines"}},
        {1, {"talk scene"}},
        {2, {}},
        {3, {}},
        {4, {"notice lines"}},
    };
    for (const auto& c : kCases) {
        m_kWorld.nGameMode = c.mode;
        m_kWorld.kCalls.clear();
        StubWindow::s_kTrail.clear();
        g_pGameIF->Render();
        EXPECT_EQ(m_kWorld.kCalls, c.calls) << c.mode;
        EXPECT_TRUE(StubWindow::s_kTrail.empty()) << "no window is drawn";
    }
}

// One press does one thing. The steps set up the candidates in turn: a held icon, a window that
// takes the key, the windows of game mode 3, and an open dialog.
TEST_F(cGameInterfaceTest, Escape)
{
    g_pGameIF->OpenWindow(12);
    // A held icon uses up the key: it is released and the press goes no further, so window 12
    // stays open.
    m_pCursor->SetIcon(CCursor::ICON_WAREHOUSE, 3, 1, nullptr);
    EXPECT_TRUE(g_pGameIF->OnEscape());
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(12)) << "nothing closed";

    Stub(12)->m_bAnswer = true;
    StubWindow::s_kTrail.clear();
    EXPECT_TRUE(g_pGameIF->OnEscape());
    EXPECT_EQ(StubWindow::s_kTrail.front(), "151.0 Escape") << "the main chat first";
    EXPECT_TRUE(Has(StubWindow::s_kTrail, "12.0 Escape"));

    // Window 12 now declines, so the press can reach the mode 3 handling, where one press closes
    // both 66 and 50/1 and queues a flow command.
    Stub(12)->m_bAnswer = false;
    m_kWorld.nGameMode = 3;
    m_kWorld.nBagCount = 2;
    g_pGameIF->OpenWindow(66);
    g_pGameIF->OpenWindow(50, 1);
    EXPECT_TRUE(g_pGameIF->OnEscape());
    EXPECT_FALSE(g_pGameIF->IsShowWindow(66));
    EXPECT_FALSE(g_pGameIF->IsShowWindow(50, 1));
    EXPECT_TRUE(m_pFlows->HasQueuedCommand()) << "the enchant card flow is popped";

    m_kWorld.nGameMode = 0;
    m_kWorld.kDialogs[UI::DIALOG_QUANTITY] = true;
    m_kWorld.kCalls.clear();
    EXPECT_TRUE(g_pGameIF->OnEscape());
    EXPECT_EQ(m_kWorld.kCalls, std::vector<std::string>{"close dialog 1"});
    // The fake world only logs the close and keeps its own flag, so the dialog still counts as
    // modal until kDialogs is cleared below.
    EXPECT_TRUE(cGameInterface::IsModalOpen());
    m_kWorld.kDialogs.clear();
    EXPECT_FALSE(cGameInterface::IsModalOpen());
    // With no icon held, no dialog open and no window taking the key, the result is false, which
    // tells the caller that the key is unused.
    EXPECT_FALSE(g_pGameIF->OnEscape());
}

TEST_F(cGameInterfaceTest, EnterAndHotKeys)
{
    g_pGameIF->OpenWindow(52);
    g_pGameIF->OpenWindow(104);
    Stub(104)->m_bAnswer = true;
    Stub(151)->m_bAnswer = true;
    StubWindow::s_kTrail.clear();
    EXPECT_TRUE(g_pGameIF->OnEnter());
    // 151 would also answer true, yet it isn't in the trail: asking stops at the first window that
    // takes the key. 52 declined, 104 accepted.
    EXPECT_EQ(StubWindow::s_kTrail, (std::vector<std::string>{"52.0 Enter", "104.0 Enter"}));
    g_pGameIF->SetInterfaceShown(false);
    EXPECT_FALSE(g_pGameIF->OnEnter());
    g_pGameIF->SetInterfaceShown(true);

    m_kMessages.nMessageBoxes = 1;
    StubWindow::s_kTrail.clear();
    // While a message box is open the hot key is reported as used although no window sees it. An
    // icon press under a message box returns false instead, as HeldIconPressesAndDrops checks.
    EXPECT_TRUE(g_pGameIF->OnHotKey(5)) << "swallowed";
    EXPECT_TRUE(StubWindow::s_kTrail.empty());
    EXPECT_TRUE(cGameInterface::IsModalOpen());
    m_kMessages.nMessageBoxes = 0;
    // 151 declines now, so the key can travel on. 104 would still accept it, which would also
    // return true; only the two counts below show that 104 was skipped and 3 was asked.
    Stub(151)->m_bAnswer = false;
    Stub(104)->SetPassive(true);
    Stub(3)->m_bAnswer = true;
    EXPECT_TRUE(g_pGameIF->OnHotKey(5));
    EXPECT_EQ(Count("104.0 HotKey"), 0) << "a passive window sees no hot keys";
    EXPECT_EQ(Count("3.0 HotKey"), 1);
}

TEST_F(cGameInterfaceTest, HeldIconPressesAndDrops)
{
    cBaseWindow* pOption = g_pGameIF->OpenWindow(12);
    g_pGameIF->ProcessFocus();
    pOption->SetRootClientDirect(300, 300);  // covers (300, 300) - (399, 399)
    // A disabled window still covers the point, so the press counts as used even though the
    // window's own hook isn't called.
    pOption->SetEnableWindow(false);
    StubWindow::s_kTrail.clear();
    EXPECT_TRUE(g_pGameIF->OnIconPress(310, 310, CCursor::ICON_WAREHOUSE, 1, 1));
    EXPECT_EQ(Count("12.0 PressIcon"), 0) << "a disabled window's hook is not called";

    pOption->SetEnableWindow(true);
    // For an enabled window the drop returns the hook's own answer, so the same call gives false
    // here and true once m_bAnswer is set.
    EXPECT_FALSE(g_pGameIF->OnIconDrop(310, 310, CCursor::ICON_WAREHOUSE, 1, 1)) << "the hook said no";
    EXPECT_EQ(Count("12.0 Drop"), 1);
    Stub(12)->m_bAnswer = true;
    EXPECT_TRUE(g_pGameIF->OnIconDrop(310, 310, CCursor::ICON_WAREHOUSE, 1, 1));

    // A passive window lets both actions through as if it weren't there. The result then depends
    // on the cursor: true while it holds an icon, false after ReleaseIcon.
    pOption->SetPassive(true);
    StubWindow::s_kTrail.clear();
    m_pCursor->SetIcon(CCursor::ICON_WAREHOUSE, 1, 1, nullptr);
    EXPECT_TRUE(g_pGameIF->OnIconPress(310, 310, CCursor::ICON_WAREHOUSE, 1, 1)) << "marked as outside";
    EXPECT_TRUE(g_pGameIF->OnIconDrop(310, 310, CCursor::ICON_WAREHOUSE, 1, 1))
        << "the cursor's world-drop rule answers";
    EXPECT_TRUE(StubWindow::s_kTrail.empty()) << "a passive window sees neither";
    m_pCursor->ReleaseIcon();
    EXPECT_FALSE(g_pGameIF->OnIconDrop(500, 500, CCursor::ICON_WAREHOUSE, 1, 1))
        << "over no window the cursor's rule answers: nothing held, the release is not used";

    m_kMessages.nMessageBoxes = 1;
    EXPECT_FALSE(g_pGameIF->OnIconPress(310, 310, CCursor::ICON_WAREHOUSE, 1, 1));
}

TEST_F(cGameInterfaceTest, ButtonHooksReachTheFocusedWindow)
{
    cBaseWindow* pOption = g_pGameIF->OpenWindow(12);
    g_pGameIF->ProcessFocus();
    Stub(12)->m_bAnswer = true;
    EXPECT_TRUE(g_pGameIF->OnLButtonUp(1, 2));
    EXPECT_TRUE(g_pGameIF->OnRButtonUp(1, 2));
    // Window 12 keeps its true answer. A false result from here on therefore proves that the
    // focused fixed window was asked and that 12 wasn't tried after it.
    g_pGameIF->RequestRaise(Stub(1), true);
    g_pGameIF->ProcessFocus();
    EXPECT_FALSE(g_pGameIF->OnLButtonUp(1, 2)) << "the focused main bar answers";
    EXPECT_EQ(Count("1.0 LUp"), 1);
    // Disabling the focused window doesn't pass the button on to 12: its hook stays uncalled and
    // the result is false.
    Stub(1)->SetEnableWindow(false);
    EXPECT_FALSE(g_pGameIF->OnLButtonDown(1, 2));
    EXPECT_EQ(Count("1.0 LDown"), 0);
    (void)pOption;
}

TEST_F(cGameInterfaceTest, DeletingAFixedWindowClearsOnlyItsOwnFocus)
{
    float fElapsed = 0.016f;
    g_pGameIF->RequestRaise(Stub(6, 1), true);
    g_pGameIF->ProcessFocus();
    // The window asks to be closed from inside its own update, so the manager has to remove it
    // from the fixed list during Update. The list shrinks from 20 to 19.
    Stub(6, 0)->m_bCloseInUpdate = true;
    g_pGameIF->Update(&fElapsed);
    EXPECT_EQ(g_pGameIF->GetWindow(6, 0), nullptr);
    EXPECT_EQ(g_pGameIF->GetFixedWindows().GetSize(), 19);
    // The focus has to be matched by window, not by type. Comparing types alone would clear it
    // here too, as 6/0 and 6/1 share one.
    EXPECT_EQ(g_pGameIF->GetFocusedFixedWindow(), Stub(6, 1)) << "a sibling of the same type keeps its focus";

    Stub(6, 1)->m_bCloseInUpdate = true;
    g_pGameIF->Update(&fElapsed);
    EXPECT_EQ(g_pGameIF->GetFocusedFixedWindow(), nullptr);
}

TEST_F(cGameInterfaceTest, ADeletedWindowLeavesNoPointerInTheListsOrTheRaiseQueue)
{
    // The open queues a raise, and ProcessFocus is deliberately not called yet. The queue thus
    // still refers to the window when it is deleted.
    cBaseWindow* pOption = g_pGameIF->OpenWindow(12, 0, 4, true);
    ASSERT_NE(pOption, nullptr);
    const int nShown = g_pGameIF->GetShownWindows().GetSize();
    // pOption dangles from here on. It may only be compared as an address, as the loop below does,
    // and not followed.
    g_pGameIF->DeleteWindow(pOption);
    EXPECT_EQ(g_pGameIF->GetWindow(12), nullptr);
    EXPECT_EQ(g_pGameIF->GetShownWindows().GetSize(), nShown - 1);
    for (int i = 0; i < g_pGameIF->GetShownWindows().GetSize(); ++i)
        EXPECT_NE(g_pGameIF->GetShownWindows().GetAt<cBaseWindow>(i), pOption);
    g_pGameIF->ProcessFocus();  // the queued raise of the deleted window is skipped

    const int nFixed = g_pGameIF->GetFixedWindows().GetSize();
    g_pGameIF->DeleteWindow(Stub(6, 0));
    EXPECT_EQ(g_pGameIF->GetFixedWindows().GetSize(), nFixed - 1);
}

// Checks the static entry points, which forward to the current manager: release becomes LUp,
// secondary release RUp and press LDown on the focused window.
TEST_F(cGameInterfaceTest, TheCursorReachesTheManager)
{
    g_pGameIF->OpenWindow(12);
    g_pGameIF->ProcessFocus();
    Stub(12)->m_bAnswer = true;
    EXPECT_TRUE(cGameInterface::IsAnyWindowShown(12));
    EXPECT_TRUE(cGameInterface::IsAnyWindowShown(17)) << "any sub id";
    EXPECT_FALSE(cGameInterface::IsAnyWindowShown(127));
    cGameInterface::CursorRelease(4, 5);
    cGameInterface::CursorSecondaryRelease(4, 5);
    cGameInterface::CursorPress(4, 5);
    EXPECT_EQ(Count("12.0 LUp"), 1);
    EXPECT_EQ(Count("12.0 RUp"), 1);
    EXPECT_EQ(Count("12.0 LDown"), 1);
    EXPECT_TRUE(cGameInterface::CursorIconDrop(10, 10, CCursor::ICON_WAREHOUSE, 1, 1));
    EXPECT_EQ(Count("12.0 Drop"), 1);
    cGameInterface::DestroyGameIF();
    EXPECT_FALSE(cGameInterface::IsAnyWindowShown(12)) << "safe without a manager";
    EXPECT_FALSE(cGameInterface::CursorIconPress(10, 10, CCursor::ICON_WAREHOUSE, 1, 1));
}

TEST_F(cGameInterfaceTest, BrightnessOverlay)
{
    struct Case { float brightness; float r, g, b, a; };
    // Brightness 1 leaves the picture alone with alpha 0. Below 1 the overlay is black, reaching
    // alpha 0.2 at 0; above 1 it is white, with alpha 0.04 at 2.
    const Case kCases[] = {{1.0f, 0, 0, 0, 0.0f}, {0.0f, 0, 0, 0, 0.2f}, {2.0f, 1, 1, 1, 0.04f}};
    for (const Case& c : kCases) {
        m_pResist->m_Global.fBrightness = c.brightness;
        g_pGameIF->UpdateBrightness();
        const NiColorRGBA& kColor = g_pGameIF->GetBrightnessOverlay()->GetColor();
        EXPECT_FLOAT_EQ(kColor.r, c.r) << c.brightness;
        EXPECT_FLOAT_EQ(kColor.g, c.g) << c.brightness;
        EXPECT_FLOAT_EQ(kColor.b, c.b) << c.brightness;
        EXPECT_NEAR(kColor.a, c.a, 1e-6f) << c.brightness;
    }
    EXPECT_EQ(g_pGameIF->GetBrightnessOverlay()->GetSize(), (CsPoint{1024, 768}));
}

TEST_F(cGameInterfaceTest, HidingAndBroadcasts)
{
    g_pGameIF->OpenWindow(12);
    g_pGameIF->HideAllWindows();
    EXPECT_FALSE(g_pGameIF->IsShowWindow(1));
    EXPECT_FALSE(g_pGameIF->IsShowWindow(12));
    StubWindow::s_kTrail.clear();
    g_pGameIF->OnDieAll();
    EXPECT_TRUE(StubWindow::s_kTrail.empty()) << "hidden windows hear no broadcast";
    // Unlike OnDieAll, this reaches hidden windows too, including 5, which wasn't shown even
    // before HideAllWindows.
    g_pGameIF->ResetDeviceAll();
    EXPECT_EQ(Count("5.0 ResetDevice"), 1) << "but every window is reset";
    EXPECT_EQ(Count("12.0 ResetDevice"), 1);
    // Brings back the windows that HideAllWindows hid, not everything hidden: 1 and 12 return,
    // while 5 was hidden beforehand and stays so.
    g_pGameIF->RestoreHiddenWindows();
    EXPECT_TRUE(g_pGameIF->IsShowWindow(1));
    EXPECT_TRUE(g_pGameIF->IsShowWindow(12));
    EXPECT_FALSE(g_pGameIF->IsShowWindow(5)) << "the hidden target frame stays hidden";
    StubWindow::s_kTrail.clear();
    g_pGameIF->OnDieAll();
    EXPECT_EQ(Count("12.0 Die"), 1);
    EXPECT_EQ(Count("5.0 Die"), 0);
}

TEST_F(cGameInterfaceTest, RenderOrder)
{
    g_pGameIF->OpenWindow(12);
    g_pGameIF->OpenWindow(99);
    g_pGameIF->ProcessFocus();
    StubWindow::s_kTrail.clear();
    g_pGameIF->Render();
    std::vector<std::string> kRendered;
    for (const std::string& s : StubWindow::s_kTrail) {
        // The trail can hold other hooks, so only render entries are kept, cut at the first space:
        // "63.0 Render" becomes "63.0".
        if (s.find("Render") != std::string::npos)
            kRendered.push_back(s.substr(0, s.find(' ')));
    }
    // The indexes below need enough elements, and with four the first two and the last two entries
    // can't overlap.
    ASSERT_GE(kRendered.size(), 4u);
    EXPECT_EQ(kRendered[0], "63.0");
    EXPECT_EQ(kRendered[1], "13.0");
    EXPECT_EQ(kRendered.back(), "99.0") << "the web window is drawn last";
    EXPECT_EQ(kRendered[kRendered.size() - 2], "12.0") << "then the top shown window";
}

} // namespace
} // namespace test
