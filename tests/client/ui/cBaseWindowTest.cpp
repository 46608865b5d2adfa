/*
 * Exercises the common window behaviour through StubWindow: opening and closing, the mouse pass,
 * dragging, naming and resetting, and at the end the hover state of a slot rectangle. The tests
 * place a cursor and set its button state, then call the window and compare its answer. Hooks that
 * the window calls on the way are read from the stub's shared trail, where "1.0 Destroy" means
 * type 1, sub id 0.
 */
#include "StubWindow.h"
#include "support/ui/UITestSupport.h"

#include "client/ui/CCursor.h"
#include "client/ui/sSLOT_RECT.h"

#include <memory>

namespace test {
namespace {

class cBaseWindowTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        m_pCursor = std::make_unique<CCursor>();
        // The trail and the next type are static and outlive each stub, so entries of an earlier
        // test would spoil the counts.
        StubWindow::s_kTrail.clear();
        StubWindow::s_nNextType = 1;
    }
    void TearDown() override
    {
        m_pCursor.reset();
        UITest::TearDown();
    }
    // Changes only the cursor. A window notices at its next mouse or move call, so each step sets
    // the cursor first.
    void Cursor(int x, int y, int nState)
    {
        m_pCursor->SetPos({x, y});
        m_pCursor->SetButtonState(nState);
    }
    // Counts exact matches of the whole entry, including the type and sub id in front of the
    // hook's name.
    int Count(const std::string& kEntry) const
    {
        int n = 0;
        for (const std::string& s : StubWindow::s_kTrail)
            n += s == kEntry ? 1 : 0;
        return n;
    }
    std::unique_ptr<CCursor> m_pCursor;
};

TEST_F(cBaseWindowTest, OpenBuildsOnceAndSoundsEachTime)
{
    StubWindow kWindow;
    EXPECT_FALSE(kWindow.IsCreated());
    EXPECT_FALSE(kWindow.IsShowWindow());
    // The second Open finds the window already built, so the stub's Create returns before storing
    // anything and the value stays 5, not 6. The sound depends on the flag alone and plays both
    // times.
    kWindow.Open(5, true);
    kWindow.Open(6, true);
    EXPECT_EQ(kWindow.m_nCreates, 1);
    EXPECT_EQ(kWindow.m_nOpenValue, 5);
    EXPECT_EQ(Count("1.0 OpenSound"), 2);
    EXPECT_TRUE(kWindow.IsCreated());
    EXPECT_TRUE(kWindow.IsShowWindow());
    kWindow.Open(7, false);
    EXPECT_EQ(Count("1.0 OpenSound"), 2);
}

TEST_F(cBaseWindowTest, CloseIsRefusedWhileDisabled)
{
    StubWindow kWindow;
    kWindow.Open(0, false);
    kWindow.SetEnableWindow(false);
    // The refusal comes before anything else happens: no sound is played and the contents stay
    // built.
    EXPECT_FALSE(kWindow.Close(true));
    EXPECT_TRUE(kWindow.IsCreated());
    EXPECT_EQ(Count("1.0 CloseSound"), 0);

    kWindow.SetEnableWindow(true);
    EXPECT_TRUE(kWindow.Close(true));
    EXPECT_FALSE(kWindow.IsCreated());
    EXPECT_FALSE(kWindow.IsShowWindow());
    EXPECT_EQ(Count("1.0 CloseSound"), 1);
    EXPECT_EQ(Count("1.0 Destroy"), 1);
    // The stub's Destroy deletes the script, and the root goes with it.
    EXPECT_EQ(kWindow.GetRoot(), nullptr);

    EXPECT_TRUE(kWindow.Close(false)) << "a closed window closes again without destroying twice";
    EXPECT_EQ(Count("1.0 Destroy"), 1);
}

TEST_F(cBaseWindowTest, BaseMousePass)
{
    StubWindow kWindow;
    // The stub turns these edges into position (10, 10) and size 100 x 50, so the cursor at (50,
    // 30) is inside.
    kWindow.m_kRect = {10, 10, 110, 60};
    kWindow.Open(0, false);

    struct Case { int state; int expected; };
    // The answer is 2 when a button goes down inside, whichever button it is, and 1 when the
    // cursor is merely over the window, also while a button is held or released.
    const Case kInside[] = {{CCursor::PRIMARY_DOWN, 2}, {CCursor::SECONDARY_DOWN, 2}, {CCursor::MIDDLE_DOWN, 2},
                            {CCursor::NONE, 1},         {CCursor::PRIMARY_HELD, 1},   {CCursor::PRIMARY_UP, 1}};
    for (const Case& c : kInside) {
        Cursor(50, 30, c.state);
        EXPECT_EQ(kWindow.Update_ForMouse(), c.expected) << "state " << c.state;
        EXPECT_TRUE(kWindow.IsMouseOver());
    }
    Cursor(500, 500, CCursor::NONE);
    // The second pass changes nothing outside; it is there to show that the hook runs on leaving
    // and not on each pass outside.
    EXPECT_EQ(kWindow.Update_ForMouse(), 0);
    EXPECT_EQ(kWindow.Update_ForMouse(), 0);
    EXPECT_EQ(Count("1.0 MouseOut"), 1) << "told once, on the first pass outside";
    EXPECT_FALSE(kWindow.IsMouseOver());

    kWindow.SetShowWindow(false);
    Cursor(50, 30, CCursor::PRIMARY_DOWN);
    EXPECT_EQ(kWindow.Update_ForMouse(), 0) << "a hidden window";
}

TEST_F(cBaseWindowTest, DragFollowsWhileHeldAndStopsAtOnce)
{
    StubWindow kWindow;
    kWindow.m_kRect = {100, 100, 200, 150};
    kWindow.m_bMovableWindow = true;
    kWindow.Open(0, false);

    Cursor(120, 110, CCursor::PRIMARY_HELD);
    kWindow.BeginMoveWindow();
    EXPECT_FALSE(kWindow.IsDragging()) << "only a press starts a drag";
    Cursor(120, 110, CCursor::PRIMARY_DOWN);
    kWindow.BeginMoveWindow();
    ASSERT_TRUE(kWindow.IsDragging());

    // The cursor moved from (120, 110) to (130, 115), so the window moves by (10, 5) from (100,
    // 100).
    Cursor(130, 115, CCursor::PRIMARY_HELD);
    EXPECT_EQ(kWindow.UpdateMoveWindow(), (CsPoint{10, 5}));
    EXPECT_EQ(kWindow.GetRootClient(), (CsPoint{110, 105}));
    EXPECT_EQ(kWindow.GetRoot()->GetClient(), (CsPoint{110, 105})) << "the parts follow";

    // Past the left edge: the window stops at 0, the drag point follows the cursor.
    Cursor(0, 115, CCursor::PRIMARY_HELD);
    // The cursor moved by -130 but the window had only 110 to go, and the result is the distance
    // the window really moved. Callers can shift other things by it.
    EXPECT_EQ(kWindow.UpdateMoveWindow(), (CsPoint{-110, 0}));
    EXPECT_EQ(kWindow.GetRootClient().x, 0);
    // The window was gripped 20 pixels from its left edge, but the drag point is now at 0, so 20
    // pixels of cursor give 20 of movement. Had the old grip been kept, the window would still be
    // at 0.
    Cursor(20, 115, CCursor::PRIMARY_HELD);
    EXPECT_EQ(kWindow.UpdateMoveWindow(), (CsPoint{20, 0})) << "moving back follows at once";
    EXPECT_EQ(kWindow.GetRootClient().x, 20);

    Cursor(60, 115, CCursor::PRIMARY_UP);
    // The release ends the drag without a last move, although the cursor went from 20 to 60.
    // Holding the button again does not resume it; that takes a new press and BeginMoveWindow.
    EXPECT_EQ(kWindow.UpdateMoveWindow(), (CsPoint{0, 0}));
    EXPECT_FALSE(kWindow.IsDragging());
    Cursor(80, 115, CCursor::PRIMARY_HELD);
    EXPECT_EQ(kWindow.UpdateMoveWindow(), (CsPoint{0, 0}));
    EXPECT_EQ(kWindow.GetRootClient().x, 20);
}

TEST_F(cBaseWindowTest, IsNameNeedsAName)
{
    StubWindow kWindow;
    // A window without a name does not match even the empty string.
    EXPECT_FALSE(kWindow.IsName(""));
    EXPECT_FALSE(kWindow.IsName("Inventory"));
    kWindow.SetWindowName("Inventory");
    EXPECT_TRUE(kWindow.IsName("Inventory"));
    EXPECT_FALSE(kWindow.IsName("inventory"));
    EXPECT_FALSE(kWindow.IsName(nullptr));
}

TEST_F(cBaseWindowTest, ResetWindowAndHiding)
{
    StubWindow kWindow;
    kWindow.Open(0, false);
    // Hiding keeps the built contents, so the window can be shown again as it was; ResetWindow
    // drops both the contents and the shown state.
    kWindow.SetShowWindow(false);
    EXPECT_TRUE(kWindow.IsCreated());
    EXPECT_FALSE(kWindow.IsShowWindow());
    kWindow.SetShowWindow(true);
    kWindow.ResetWindow();
    EXPECT_FALSE(kWindow.IsCreated());
    EXPECT_FALSE(kWindow.IsShowWindow());
    EXPECT_EQ(kWindow.GetLayoutResolution(), (CsPoint{0, 0}));
}

TEST_F(cBaseWindowTest, SlotRectKeepsItsHeldState)
{
    sSLOT_RECT kSlot;
    // The slot covers 10 up to but not including 42 (10 + 32) on both axes, so (10, 10) hits and x
    // = 42 misses.
    kSlot.SetPosSize(10, 10, 32, 32);
    EXPECT_TRUE(kSlot.CheckMouseOver(10, 10));
    EXPECT_EQ(kSlot.nState, sSLOT_RECT::OVER);
    EXPECT_FALSE(kSlot.CheckMouseOver(42, 20)) << "the right edge is outside";
    EXPECT_EQ(kSlot.nState, sSLOT_RECT::NORMAL);
    kSlot.nState = sSLOT_RECT::HELD;
    // The point is inside the slot, yet the answer is false: a held slot takes no hover and keeps
    // its state until other code changes nState.
    EXPECT_FALSE(kSlot.CheckMouseOver(20, 20));
    EXPECT_EQ(kSlot.nState, sSLOT_RECT::HELD);
}

} // namespace
} // namespace test
