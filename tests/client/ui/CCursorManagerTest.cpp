// The cursor and the window manager of its own library: a held icon's press and drop, the button releases
// and the windows the cursor asks about go to the manager (g_pGameIF) directly.
#include "GameInterfaceTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "support/client/FakeCursorHost.h"

#include <windows.h>

#include <algorithm>
#include <map>

namespace test {
namespace {

// The creators are registered as plain function pointers, which cannot carry a value. The window
// type is therefore a template argument, and it is put into the static s_nNextType right before
// the stub is constructed.
template <int N> cBaseWindow* MakeStub()
{
    StubWindow::s_nNextType = N;
    return new StubWindow;
}

class CCursorManagerTest : public GameInterfaceTest {
protected:
    void SetUp() override
    {
        GameInterfaceTest::SetUp();
        // RegisterWindowCreator hands back the creator it replaces. It is kept so that TearDown
        // can restore it and later tests do not get stubs.
        m_kSavedCreators[WT_WAREHOUSE] =
            UI::RegisterWindowCreator(WT_WAREHOUSE, &MakeStub<WT_WAREHOUSE>);
        m_kSavedCreators[WT_CARD_EVENT] =
            UI::RegisterWindowCreator(WT_CARD_EVENT, &MakeStub<WT_CARD_EVENT>);
        g_hAppWindow = nullptr;
        m_pResist->m_Global.bRightHanded = 1;  // the left button is primary
        ASSERT_NE(g_pGameIF->OpenWindow(12), nullptr);
        g_pGameIF->ProcessFocus();
        // Opening and focusing window 12 may leave entries of its own, so the trail is emptied to
        // count from zero.
        StubWindow::s_kTrail.clear();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the base first, then the creators.
        GameInterfaceTest::TearDown();
        for (const auto& e : m_kSavedCreators)
            UI::RegisterWindowCreator(e.first, e.second);
    }
    // The buttons happen at (10, 10), inside the stubs.
    void Send(UINT uMessage) { m_pCursor->OnMessage(uMessage, 0, MAKELPARAM(10, 10)); }
    // How many trail entries end with the hook's name, whichever window recorded them.
    static int Hooked(const std::string& kHook)
    {
        // An entry has to be longer than the hook's name, which keeps the start position from
        // going below zero. The callers' leading space makes the name match as a whole word: "12
        // LUp" would count for " LUp", "12 XLUp" would not.
        return static_cast<int>(std::count_if(StubWindow::s_kTrail.begin(), StubWindow::s_kTrail.end(),
                                              [&](const std::string& s) {
                                                  return s.size() > kHook.size() &&
                                                         s.compare(s.size() - kHook.size(), kHook.size(), kHook) == 0;
                                              }));
    }

private:
    std::map<int, UI::WindowCreator> m_kSavedCreators;
};

TEST_F(CCursorManagerTest, ReleasesGoToTheWindowsAndAPressOnlyWhileTheCardEventWindowIsShown)
{
    Send(WM_LBUTTONDOWN);
    Send(WM_LBUTTONUP);
    Send(WM_RBUTTONDOWN);
    Send(WM_RBUTTONUP);
    EXPECT_EQ(Hooked(" LUp"), 1);
    EXPECT_EQ(Hooked(" RUp"), 1);
    // No window gets the primary press yet, although both releases were passed on.
    EXPECT_EQ(Hooked(" LDown"), 0);

    ASSERT_NE(g_pGameIF->OpenWindow(WT_CARD_EVENT), nullptr);
    StubWindow::s_kTrail.clear();
    Send(WM_LBUTTONDOWN);
    EXPECT_EQ(Hooked(" LDown"), 1) << "the card event window gets the press";
    // Now the right button is primary. Its press still does not reach the card event window, so
    // the rule follows the left button and not the primary role.
    m_pResist->m_Global.bRightHanded = 0;
    StubWindow::s_kTrail.clear();
    Send(WM_RBUTTONDOWN);
    EXPECT_EQ(Hooked(" LDown"), 0) << "only while the left button is primary";
}

TEST_F(CCursorManagerTest, ASecondaryCameraDragEndsWithoutAReleaseForTheWindows)
{
    Send(WM_RBUTTONDOWN);
    // The drag starts between press and release, as it would while the camera is being turned. The
    // release then puts the state straight to 0 instead of reporting a secondary release.
    m_kGameInput.SetRotating(true);
    Send(WM_RBUTTONUP);
    EXPECT_EQ(m_pCursor->GetButtonState(), 0);
    EXPECT_FALSE(m_kGameInput.IsRotating());
    EXPECT_EQ(Hooked(" RUp"), 0) << "no secondary release for a drag";
}

TEST_F(CCursorManagerTest, HeldIconPressAndDropGoToTheWindowsFirst)
{
    m_pCursor->SetIcon(CCursor::ICON_INVENTORY, 7, 3, nullptr);
    // m_bAnswer is what the stub replies when it is offered a press or a drop. A yes uses the
    // press up, so the state stays 0; with a no the same press gives state 1.
    Stub(12)->m_bAnswer = true;
    Send(WM_LBUTTONDOWN);
    EXPECT_EQ(m_pCursor->GetButtonState(), 0) << "a window took the press";
    Stub(12)->m_bAnswer = false;
    Send(WM_LBUTTONDOWN);
    EXPECT_EQ(m_pCursor->GetButtonState(), 1);

    // Left primary: the state first, then the drop; a taken drop skips the release.
    Stub(12)->m_bAnswer = true;
    StubWindow::s_kTrail.clear();
    Send(WM_LBUTTONUP);
    // The state already reads 2, primary released, although the window took the drop.
    EXPECT_EQ(m_pCursor->GetButtonState(), 2);
    EXPECT_EQ(Hooked(" Drop"), 1);
    EXPECT_EQ(Hooked(" LUp"), 0);

    // Right primary: a taken drop leaves the state and the camera drag alone.
    m_pResist->m_Global.bRightHanded = 0;
    // State 3, primary held, is set by hand together with the drag. The taken drop has to leave
    // both as they are.
    m_pCursor->SetButtonState(CCursor::PRIMARY_HELD);
    m_kGameInput.SetRotating(true);
    Send(WM_RBUTTONUP);
    EXPECT_EQ(m_pCursor->GetButtonState(), 3);
    EXPECT_TRUE(m_kGameInput.IsRotating());
    Stub(12)->m_bAnswer = false;
    StubWindow::s_kTrail.clear();
    // With the drop refused, the release takes effect. It ends the drag, which stores 0 instead of
    // 2, and the windows still get their release.
    Send(WM_RBUTTONUP);
    EXPECT_EQ(m_pCursor->GetButtonState(), 0) << "the drag ends the release";
    EXPECT_FALSE(m_kGameInput.IsRotating());
    EXPECT_EQ(Hooked(" Drop"), 1) << "tried once, before the state";
    EXPECT_EQ(Hooked(" LUp"), 1);
}

TEST_F(CCursorManagerTest, AWarehouseSlotIsClearedOnlyWhileItsWindowIsShown)
{
    sSLOT_RECT kSlot;
    m_pCursor->SetIcon(CCursor::ICON_WAREHOUSE, 4, 1, &kSlot);
    m_pCursor->ReleaseIcon();
    // A warehouse slot record belongs to its window, so the cursor has to check that the window is
    // shown before it writes to the record.
    EXPECT_EQ(kSlot.nState, sSLOT_RECT::HELD) << "the window is gone: its record is not touched";
    ASSERT_NE(g_pGameIF->OpenWindow(WT_WAREHOUSE, 2), nullptr) << "any sub id";
    // The icon has to be picked up again, as the release above already let go of the slot.
    m_pCursor->SetIcon(CCursor::ICON_WAREHOUSE, 4, 1, &kSlot);
    m_pCursor->ReleaseIcon();
    EXPECT_EQ(kSlot.nState, sSLOT_RECT::NORMAL);
}

} // namespace
} // namespace test
