/*
 * Checks a vertical scroll bar's arithmetic, drawing and mouse handling against a geometry small
 * enough to work out by hand. The fixture places the cursor, runs the bar's input pass and ends
 * the frame; the tests then read back the position, the thumb rectangle and the drag state. A bar
 * reacts to the mouse once it has been initialised and given a range longer than its page. Tests
 * of held buttons also move a controlled tick count between frames, which makes the repeat times
 * exact.
 */
#include "ControlTestSupport.h"
#include "TickTestSupport.h"

#include "client/ui/cButton.h"
#include "client/ui/cScrollBar.h"

#include <windows.h>

#include <algorithm>

namespace test {
namespace {

// A bar at (50, 60), 15 wide, with arrow buttons 15 x 15: a track of 100 pixels at y 15 .. 115.
constexpr int kX = 50;
constexpr int kY = 60;
constexpr int kButton = 15;
constexpr int kHeight = 130;

class cScrollBarTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // Repeat times count from this tick: a press at 1000 repeats first at 1300.
        m_kTick.Install(1000);
    }
    void TearDown() override
    {
        m_kTick.Restore();
        ControlTest::TearDown();
    }
    // Style 0, wheel area (40, 50) .. (80, 200) in the parent's frame.
    void Build(cScrollBar& kBar, int nStyle = 0, int nRenderCount = 10)
    {
        kBar.Init(nStyle, nullptr, kX, kY, kButton, kHeight, kButton, kButton, 40, 50, 80, 200, nRenderCount, false);
    }
    // One frame at a point relative to the bar: the cursor, the input pass, the end of the frame.
    int Frame(cScrollBar& kBar, int x, int y, int nState)
    {
        Mouse(kX + x, kY + y, nState);
        const int nResult = kBar.Update_ForMouse();
        // The frame ends after the update, so that the bar still sees this frame's button state.
        // Wheel travel the bar did not take survives this call; the wheel test relies on that.
        m_pCursor->EndFrame();
        return nResult;
    }
    void Wheel(int nDelta)
    {
        // Windows carries the wheel delta as a signed value in the high word of wParam. Going
        // through short and WORD keeps the bits of a negative delta: -120 becomes 0xFF88.
        m_pCursor->OnMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(nDelta))), 0);
    }
    size_t DrawnCount() const { return m_spRenderer->m_kDrawn.size(); }
    // The top of a sprite's quad in screen pixels.
    static float QuadTop(const cSprite* pSprite) { return Positions(pSprite->GetScreenData())[0].y * 768.0f; }
    // Vertex 0 is at the top and vertex 1 at the bottom, both as fractions of a screen 768 pixels
    // high.
    static float QuadHeight(const cSprite* pSprite)
    {
        const auto akPos = Positions(pSprite->GetScreenData());
        return (akPos[1].y - akPos[0].y) * 768.0f;
    }

    TickSource m_kTick;
};

TEST_F(cScrollBarTest, RangeRenderCountAndThumbArithmetic)
{
    struct Case
    {
        int nStyle, nMin, nMax, nRenderCount;
        bool bActive;
        int nMaxPos, nThumb;
        float fPixelsPerPos;
    };
    // The thumb is track x page / span, truncated, and the pixels left over are shared among the
    // positions. For 11 rows that is 100 x 10 / 11 = 90, with 10 pixels for 1 position. For 10000
    // rows the quotient is 0, so the style's shortest length applies; in style 0 it leaves 100 - 8
    // = 92 pixels for 9990 positions.
    const Case kCases[] = {
        {0, 0, 10, 10, false, 0, 0, 0.0f},     // everything fits
        {0, 0, 11, 10, true, 1, 90, 10.0f},    // one row to scroll
        {0, 0, 40, 10, true, 30, 25, 2.5f},    // 100 x 10 / 40
        {0, 5, 45, 10, true, 30, 25, 2.5f},    // only the span counts
        {0, 0, 10000, 10, true, 9990, 8, 92.0f / 9990.0f},  // the shortest thumb: caps 2 + 2 + 4
        {4, 0, 10000, 10, true, 9990, 20, 80.0f / 9990.0f}, // style 4: caps 8 + 8 + 4
    };
    for (const Case& c : kCases) {
        cScrollBar kBar;
        Build(kBar, c.nStyle, c.nRenderCount);
        EXPECT_EQ(kBar.SetRange(c.nMin, c.nMax), c.bActive) << c.nMax;
        EXPECT_EQ(kBar.IsActive(), c.bActive) << c.nMax;
        EXPECT_EQ(kBar.GetMaxPos(), c.nMaxPos) << c.nMax;
        const int nState = c.bActive ? cButton::STATE_NORMAL : cButton::STATE_DISABLED;
        EXPECT_EQ(kBar.GetUpButton()->GetState(), nState) << c.nMax;
        EXPECT_EQ(kBar.GetDownButton()->GetState(), nState) << c.nMax;
        if (!c.bActive)
            continue;
        EXPECT_EQ(kBar.GetThumbLength(), c.nThumb) << c.nMax;
        EXPECT_FLOAT_EQ(kBar.GetPixelsPerPos(), c.fPixelsPerPos) << c.nMax;
        EXPECT_EQ(kBar.GetTrackRect(), (CsRect{0, 15, 15, 115})) << c.nMax;
        EXPECT_EQ(kBar.GetThumbRect(), (CsRect{0, 15, 15, 15 + c.nThumb})) << c.nMax;
    }
}

TEST_F(cScrollBarTest, ThePositionPlacesTheThumbAndFollowsTheRange)
{
    cScrollBar kBar;
    Build(kBar);
    EXPECT_EQ(kBar.GetRenderCount(), 10);
    EXPECT_FALSE(kBar.IsActive()) << "inactive before a range is set";
    kBar.SetCurPosIndex(3);
    EXPECT_EQ(kBar.GetCurPos(), 0) << "ignored while inactive";

    ASSERT_TRUE(kBar.SetRange(0, 40));
    // Row 30 is the last position: 40 rows less a page of 10. The thumb moves 30 x 2.5 = 75
    // pixels, which puts its lower edge at the end of the track.
    kBar.SetCurPosIndex(30);
    EXPECT_EQ(kBar.GetCurPos(), 30);
    EXPECT_EQ(kBar.GetThumbRect(), (CsRect{0, kButton + 75, 15, kButton + 100}));
    kBar.SetCurPosIndex(99);
    EXPECT_EQ(kBar.GetCurPos(), 30) << "lowered to the maximum";
    kBar.SetCurPosIndex(-3);
    EXPECT_EQ(kBar.GetCurPos(), 0) << "a negative row is the first";
    kBar.SetCurPosIndex(30);

    // The maximum becomes 20 - 10 = 10, so row 30 no longer exists and the position has to come
    // down with it.
    kBar.SetRange(0, 20);
    EXPECT_EQ(kBar.GetMaxPos(), 10);
    EXPECT_EQ(kBar.GetCurPos(), 10) << "shrinking lowers the position";
    kBar.SetRange(0, 40);
    EXPECT_EQ(kBar.GetCurPos(), 10) << "enlarging keeps it";
    kBar.MoveCurPos(3);
    EXPECT_EQ(kBar.GetCurPos(), 7) << "positive moves scroll up";
    kBar.MoveCurPos(-100);
    EXPECT_EQ(kBar.GetCurPos(), 30);
    kBar.MoveCurPos(100);
    EXPECT_EQ(kBar.GetCurPos(), 0);
    // A row other than 0, so that the reset by the next range can be seen.
    kBar.SetCurPosIndex(12);

    EXPECT_FALSE(kBar.SetRange(0, 5));
    EXPECT_EQ(kBar.GetCurPos(), 0);
    EXPECT_EQ(kBar.GetMaxPos(), 0);
    kBar.MoveCurPos(-2);
    EXPECT_EQ(kBar.GetCurPos(), 0) << "ignored while inactive";
    EXPECT_TRUE(kBar.SetRange(0, 40));
    EXPECT_EQ(kBar.GetCurPos(), 0) << "becoming active starts at the top";

    // A new page size is applied to the range already set. With a page of 40 nothing is left to
    // scroll; with a page of 20 there are 20 positions and the thumb is 100 x 20 / 40 = 50.
    kBar.SetRenderCount(40);
    EXPECT_FALSE(kBar.IsActive()) << "a larger page makes everything fit";
    kBar.SetRenderCount(20);
    EXPECT_EQ(kBar.GetMaxPos(), 20);
    EXPECT_EQ(kBar.GetThumbLength(), 50);
}

TEST_F(cScrollBarTest, AddMaxRangeGrowsOneRowUpToTheLimit)
{
    cScrollBar kBar;
    Build(kBar);
    // Two rows below the limit, so the third call is the one that must have no effect.
    kBar.SetRange(0, 98);
    kBar.AddMaxRange(100);
    EXPECT_EQ(kBar.GetRangeMax(), 99);
    kBar.AddMaxRange(100);
    EXPECT_EQ(kBar.GetRangeMax(), 100);
    EXPECT_EQ(kBar.GetMaxPos(), 90);
    kBar.AddMaxRange(100);
    EXPECT_EQ(kBar.GetRangeMax(), 100) << "stops at the limit";
}

TEST_F(cScrollBarTest, StylesBuildTheirPartsWithTheirTextures)
{
    cScrollBar kBar;
    Build(kBar, 2);
    EXPECT_EQ(kBar.GetType(), CT_SCROLLBAR);
    EXPECT_STREQ(kBar.GetUpButton()->GetFileName(), "GotchaMachine\\gotcha_scrollbutton1.tga");
    EXPECT_STREQ(kBar.GetDownButton()->GetFileName(), "GotchaMachine\\gotcha_ScrollButton2.tga");
    EXPECT_STREQ(kBar.GetThumbTop()->GetFileName(), "GotchaMachine\\gotcha_ScrollBarTop.tga");
    EXPECT_STREQ(kBar.GetThumbMiddle()->GetFileName(), "GotchaMachine\\gotcha_ScrollBar.tga");
    EXPECT_STREQ(kBar.GetThumbBottom()->GetFileName(), "GotchaMachine\\gotcha_ScrollBarBottom.tga");
    EXPECT_STREQ(kBar.GetTrack()->GetFileName(), "Control_G\\Scroll02\\ScrollBG.tga") << "from the Scroll02 folder";
    EXPECT_EQ(kBar.GetTopCapHeight(), 2);

    // The button cell height belongs to the style: 16 for style 4, 14 for style 3. Index 5 is the
    // first past the table and gives null; the next test builds a bar with it.
    const cScrollBar::sSTYLE* pStyle = cScrollBar::GetStyle(4);
    ASSERT_NE(pStyle, nullptr);
    EXPECT_STREQ(pStyle->pcTrack, "ZavoViruzi\\common_scroll_bg_02.tga");
    EXPECT_EQ(pStyle->nButtonCellHeight, 16);
    EXPECT_EQ(cScrollBar::GetStyle(3)->nButtonCellHeight, 14);
    EXPECT_EQ(cScrollBar::GetStyle(5), nullptr);

    // The arrow textures are cut into state cells stacked vertically, 15 pixels each.
    WriteTga("Control_G\\Scroll01\\ScrollButton1.tga", 15, 60);
    // With the 15 x 60 texture in place before Init, cell 1 begins at 15 / 60 = 0.25 of the height
    // and spans the full width.
    cScrollBar kCut;
    Build(kCut, 0);
    EXPECT_FLOAT_EQ(kCut.GetUpButton()->GetCell(1).top, 0.25f);
    EXPECT_FLOAT_EQ(kCut.GetUpButton()->GetCell(1).right, 1.0f);
}

TEST_F(cScrollBarTest, AStyleOutsideTheTableBuildsNothingAndDoesNothing)
{
    cScrollBar kBar;
    // The bar keeps the position given to Init even without parts. The calls below must then cope
    // with missing parts: the range is not stored, so its maximum stays 0.
    Build(kBar, 5);
    EXPECT_FALSE(kBar.HasParts());
    EXPECT_EQ(kBar.GetClient(), (CsPoint{kX, kY}));
    EXPECT_FALSE(kBar.SetRange(0, 40));
    kBar.SetRenderCount(3);
    kBar.AddMaxRange(100);
    kBar.SetCurPosIndex(2);
    kBar.ReSize(15, 200, 0, 0, 10, 10);
    kBar.ChangeGBImg("x.tga", false);
    kBar.SetAlpha(0.5f);
    kBar.EndDrag();
    kBar.ResetDevice();
    kBar.Render();
    EXPECT_EQ(kBar.GetRangeMax(), 0);
    EXPECT_EQ(kBar.GetCurPos(), 0);
    EXPECT_EQ(DrawnCount(), 0u);
    Wheel(120);
    EXPECT_EQ(Frame(kBar, 5, 50, CCursor::PRIMARY_DOWN), 0);
}

TEST_F(cScrollBarTest, PartsArePlacedRelativeToTheBar)
{
    cScrollBar kBar;
    Build(kBar);
    // Init takes the area in the parent's frame, so the bar's origin is subtracted: 40 - 50 and 50
    // - 60 give -10, 80 - 50 gives 30, 200 - 60 gives 140.
    EXPECT_EQ(kBar.GetWheelRect(), (CsRect{-10, -10, 30, 140})) << "kept relative to the bar";
    EXPECT_EQ(kBar.GetUpButton()->GetClient(), (CsPoint{kX, kY}));
    EXPECT_EQ(kBar.GetDownButton()->GetClient(), (CsPoint{kX, kY + 115}));
    EXPECT_EQ(kBar.GetDownButton()->GetState(), cButton::STATE_DISABLED);
    EXPECT_EQ(kBar.GetTrack()->GetClient(), (CsPoint{kX, kY + 15}));
    EXPECT_EQ(kBar.GetTrack()->GetSize(), (CsPoint{15, 100}));
    EXPECT_EQ(kBar.GetThumbTop()->GetSize(), (CsPoint{15, 2}));
    EXPECT_EQ(kBar.GetThumbMiddle()->GetSize(), (CsPoint{0, 0}));

    kBar.SetRange(0, 40);
    kBar.SetCurPosIndex(30);
    // The new height gives a track of 230 - 2 x 15 = 200 pixels. The row stays at 30 and the pixel
    // values follow: the thumb is 200 x 10 / 40 = 50, a row is 150 / 30 = 5, and the thumb top is
    // 15 + 30 x 5.
    kBar.ReSize(20, 230, 0, 0, 100, 300);
    EXPECT_EQ(kBar.GetDownButton()->GetClient(), (CsPoint{kX, kY + 215}));
    EXPECT_EQ(kBar.GetTrack()->GetSize(), (CsPoint{20, 200}));
    EXPECT_EQ(kBar.GetWheelRect(), (CsRect{-kX, -kY, 100 - kX, 300 - kY}));
    EXPECT_EQ(kBar.GetTrackLength(), 200);
    EXPECT_EQ(kBar.GetThumbLength(), 50);
    EXPECT_FLOAT_EQ(kBar.GetPixelsPerPos(), 5.0f);
    EXPECT_EQ(kBar.GetThumbRect().top, kButton + 150);
    EXPECT_EQ(kBar.GetSize(), (CsPoint{15, kHeight})) << "the bar's own size stays";

    // The track returns to 15 x 100 here, although ReSize had made it 20 x 200: Init's height of
    // 130 less two buttons counts.
    kBar.ChangeGBImg("Other\\Track.tga", false);
    EXPECT_STREQ(kBar.GetTrack()->GetFileName(), "Other\\Track.tga");
    EXPECT_EQ(kBar.GetTrack()->GetSize(), (CsPoint{15, 100})) << "from the bar's own height";

    kBar.SetPos(70, 80);
    kBar.ResetDevice();
    EXPECT_EQ(kBar.GetUpButton()->GetClient(), (CsPoint{70, 80}));
    EXPECT_EQ(kBar.GetTrack()->GetClient(), (CsPoint{70, 95}));

    kBar.SetAlpha(0.5f);
    const std::vector<const cSprite*> kParts = {kBar.GetUpButton(), kBar.GetThumbTop(), kBar.GetThumbMiddle(),
                                                kBar.GetThumbBottom(), kBar.GetTrack()};
    for (const cSprite* pPart : kParts)
        EXPECT_FLOAT_EQ(pPart->GetColor().a, 0.5f);
}

TEST_F(cScrollBarTest, RenderDrawsTheThumbOnlyWhenActiveAndNothingWhenAutoHidden)
{
    cScrollBar kBar;
    Build(kBar);
    kBar.Render();
    EXPECT_EQ(DrawnCount(), 3u) << "buttons and track, no thumb";
    m_spRenderer->m_kDrawn.clear();

    kBar.m_bAutoHide = true;
    kBar.Render();
    EXPECT_EQ(DrawnCount(), 0u) << "not even the buttons";

    // With rows to scroll the bar shows again, although the auto-hide flag is still set.
    kBar.SetRange(0, 40);
    kBar.SetCurPosIndex(30);
    kBar.Render();
    ASSERT_EQ(DrawnCount(), 6u);
    // The thumb parts come after the track, since later quads are painted over earlier ones and
    // the track would otherwise hide them.
    const std::vector<const void*> kOrder = {kBar.GetUpButton()->GetScreen(),  kBar.GetDownButton()->GetScreen(),
                                             kBar.GetTrack()->GetScreen(),     kBar.GetThumbTop()->GetScreen(),
                                             kBar.GetThumbMiddle()->GetScreen(), kBar.GetThumbBottom()->GetScreen()};
    EXPECT_EQ(m_spRenderer->m_kDrawn, kOrder);
    // Thumb 25 long from 15 + 75 = 90: top cap 90 .. 92, middle 92 .. 113, bottom cap 113 .. 115.
    EXPECT_NEAR(QuadTop(kBar.GetThumbTop()), kY + 90, 1e-3);
    EXPECT_NEAR(QuadTop(kBar.GetThumbMiddle()), kY + 92, 1e-3);
    EXPECT_NEAR(QuadHeight(kBar.GetThumbMiddle()), 21, 1e-3);
    EXPECT_NEAR(QuadTop(kBar.GetThumbBottom()), kY + 113, 1e-3);

    m_spRenderer->m_kDrawn.clear();
    kBar.SetVisible(false);
    kBar.Render();
    EXPECT_EQ(DrawnCount(), 0u);
}

TEST_F(cScrollBarTest, TheWheelMovesWholeRowsInsideItsArea)
{
    cScrollBar kBar;
    Build(kBar);
    kBar.SetRange(0, 40);
    kBar.SetCurPosIndex(10);

    // One row is 120 units of wheel travel, so 240 is two rows. A positive delta lowers the
    // position: 10 - 2 = 8.
    Wheel(240);
    EXPECT_EQ(Frame(kBar, -5, 100, CCursor::NONE), 1) << "the wheel area reaches beyond the bar";
    EXPECT_EQ(kBar.GetCurPos(), 8) << "upward: two rows up";
    EXPECT_EQ(m_pCursor->GetWheel(), 0);
    Wheel(-120);
    EXPECT_EQ(Frame(kBar, 5, 50, CCursor::NONE), 1);
    EXPECT_EQ(kBar.GetCurPos(), 9);
    // 50 / 120 truncates to 0 rows. The travel is still taken from the cursor, so it cannot add up
    // there with a later turn.
    Wheel(50);
    EXPECT_EQ(Frame(kBar, 5, 50, CCursor::NONE), 1) << "reported";
    EXPECT_EQ(kBar.GetCurPos(), 9) << "less than a row moves nothing";
    EXPECT_EQ(m_pCursor->GetWheel(), 0) << "but is used up";

    Wheel(120);
    EXPECT_EQ(Frame(kBar, 100, 50, CCursor::NONE), 0) << "outside the wheel area";
    EXPECT_EQ(kBar.GetCurPos(), 9);
    EXPECT_EQ(m_pCursor->GetWheel(), 120) << "left for others";

    // The 120 units are still pending and the next point lies inside the wheel area, so the
    // inactive state alone keeps the bar from taking them.
    kBar.SetRange(0, 5);
    EXPECT_EQ(Frame(kBar, 5, 50, CCursor::NONE), 0) << "an inactive bar ignores the mouse";
    EXPECT_EQ(m_pCursor->GetWheel(), 120);
}

TEST_F(cScrollBarTest, TheDraggedThumbStaysInTheTrackAndSnapsToARowOnRelease)
{
    cScrollBar kBar;
    Build(kBar);
    kBar.SetRange(0, 40);

    // At row 0 the thumb covers 15 .. 40, so y 20 grabs it. While held, it moves by the cursor's
    // travel since the previous frame, not since the press. That is why going back from 500 to 429
    // moves it at once, though the cursor is still far below the track.
    EXPECT_EQ(Frame(kBar, 5, 20, CCursor::PRIMARY_DOWN), 1) << "a press on the thumb";
    EXPECT_EQ(kBar.GetDragState(), cScrollBar::DRAG_THUMB);
    EXPECT_EQ(Frame(kBar, 5, -30, CCursor::PRIMARY_HELD), 1);
    EXPECT_EQ(kBar.GetThumbRect().top, 15) << "not above the track";
    EXPECT_EQ(kBar.GetCurPos(), 0);
    EXPECT_EQ(Frame(kBar, 5, 500, CCursor::PRIMARY_HELD), 1);
    EXPECT_EQ(kBar.GetThumbRect().bottom, 115) << "not below the track";
    EXPECT_EQ(kBar.GetCurPos(), 30);
    // Back up 71 pixels: the thumb top at 19 is 1.6 rows, nearest to row 2.
    EXPECT_EQ(Frame(kBar, 5, 429, CCursor::PRIMARY_HELD), 1);
    EXPECT_EQ(kBar.GetThumbRect().top, 19);
    EXPECT_EQ(kBar.GetCurPos(), 2);
    Frame(kBar, 5, 429, CCursor::PRIMARY_UP);
    EXPECT_EQ(kBar.GetDragState(), cScrollBar::DRAG_NONE);
    EXPECT_EQ(kBar.GetThumbRect().top, 20) << "snapped to row 2";

    // Any other state ends the drag without moving; so does EndDrag.
    Frame(kBar, 5, 22, CCursor::PRIMARY_DOWN);
    Frame(kBar, 5, 30, CCursor::PRIMARY_HELD);
    EXPECT_EQ(kBar.GetThumbRect().top, 28);
    // The thumb top at 28 is (28 - 15) / 2.5 = 5.2 rows, nearest to row 5. The place of that row,
    // 15 + 12.5, is truncated to 27.
    kBar.EndDrag();
    EXPECT_EQ(kBar.GetDragState(), cScrollBar::DRAG_NONE);
    EXPECT_EQ(kBar.GetCurPos(), 5);
    EXPECT_EQ(kBar.GetThumbRect().top, 27) << "placed for row 5";
    Frame(kBar, 5, 30, CCursor::PRIMARY_DOWN);
    Frame(kBar, 5, 35, CCursor::NONE);
    EXPECT_EQ(kBar.GetDragState(), cScrollBar::DRAG_NONE);
}

TEST_F(cScrollBarTest, AThumbAsLongAsTheTrackKeepsItsPositionWhileDragged)
{
    cScrollBar kBar;
    // A 10-pixel track with the 8-pixel shortest thumb over 2 positions, then an 8-pixel one.
    kBar.Init(0, nullptr, kX, kY, kButton, 2 * kButton + 10, kButton, kButton, 0, 0, 0, 0, 10, false);
    // A thumb of 10 x 10 / 12 = 8 pixels leaves 2 pixels for 12 - 10 = 2 positions, so a row is 1
    // pixel.
    kBar.SetRange(0, 12);
    EXPECT_EQ(kBar.GetThumbLength(), 8);
    EXPECT_FLOAT_EQ(kBar.GetPixelsPerPos(), 1.0f);

    // 8 x 10 / 12 = 6 is below the shortest length, so the thumb stays at 8 and fills the track.
    // No pixels are left to move in, and turning a thumb place back into a row would divide by 0.
    kBar.ReSize(15, 2 * kButton + 8, 0, 0, 0, 0);
    ASSERT_EQ(kBar.GetThumbLength(), 8);
    ASSERT_EQ(kBar.GetPixelsPerPos(), 0.0f);
    // A row other than 0, so that a drag which lost the position would show.
    kBar.SetCurPosIndex(1);
    Frame(kBar, 5, 16, CCursor::PRIMARY_DOWN);
    ASSERT_EQ(kBar.GetDragState(), cScrollBar::DRAG_THUMB);
    EXPECT_EQ(Frame(kBar, 5, 40, CCursor::PRIMARY_HELD), 1);
    EXPECT_EQ(kBar.GetCurPos(), 1) << "no division by zero, no move";
    EXPECT_EQ(kBar.GetThumbRect().top, 15);
}

TEST_F(cScrollBarTest, HoldingTheDownButtonRepeatsAfter300ThenEvery100Milliseconds)
{
    cScrollBar kBar;
    Build(kBar);
    kBar.SetRange(0, 13);  // maximum position 3
    const int nDownY = kHeight - kButton + 5;

    EXPECT_EQ(Frame(kBar, 5, nDownY, CCursor::NONE), 0) << "hovering moves nothing";
    EXPECT_EQ(Frame(kBar, 5, nDownY, CCursor::PRIMARY_DOWN), 1);
    EXPECT_EQ(kBar.GetCurPos(), 1) << "one row at once";
    struct Step
    {
        uint32_t uTick;
        int nPos;
    };
    // The press at tick 1000 moved the first row, so 1299 is one millisecond too early for a
    // repeat. Later repeats need 100 more each. From 1400 on the position is at its maximum, yet
    // the hold still reports 1.
    const Step kSteps[] = {{1299, 1}, {1300, 2}, {1399, 2}, {1400, 3}, {1500, 3}, {1600, 3}};
    for (const Step& s : kSteps) {
        m_kTick.Set(s.uTick);
        EXPECT_EQ(Frame(kBar, 5, nDownY, CCursor::PRIMARY_HELD), 1) << s.uTick;
        EXPECT_EQ(kBar.GetCurPos(), s.nPos) << s.uTick;
    }
    EXPECT_EQ(Frame(kBar, 5, nDownY, CCursor::PRIMARY_UP), 0) << "a click is neither a press nor a hold";
    EXPECT_EQ(Frame(kBar, 5, nDownY, CCursor::NONE), 0);

    // The up button the same way.
    m_kTick.Set(5000);
    EXPECT_EQ(Frame(kBar, 5, 5, CCursor::NONE), 0);
    EXPECT_EQ(Frame(kBar, 5, 5, CCursor::PRIMARY_DOWN), 1);
    EXPECT_EQ(kBar.GetCurPos(), 2);
    // The hold is timed anew from the press at 5000, so the first repeat again needs the full 300
    // milliseconds.
    m_kTick.Set(5300);
    Frame(kBar, 5, 5, CCursor::PRIMARY_HELD);
    EXPECT_EQ(kBar.GetCurPos(), 1);
}

TEST_F(cScrollBarTest, HoldingTheTrackPagesTowardThePointUntilTheThumbCoversIt)
{
    cScrollBar kBar;
    Build(kBar);
    kBar.SetRange(0, 40);  // thumb 25, 2.5 pixels a row
    // This is y 105. At row 0 the thumb covers 15 .. 40, so the press lands on bare track below
    // it.
    const int nPointY = kButton + 90;

    EXPECT_EQ(Frame(kBar, 5, nPointY, CCursor::PRIMARY_DOWN), 1);
    EXPECT_EQ(kBar.GetDragState(), cScrollBar::DRAG_TRACK);
    EXPECT_EQ(kBar.GetCurPos(), 5) << "five rows at once";
    struct Step
    {
        uint32_t uTick;
        int nPos;
    };
    // The thumb at row 26 spans 80 .. 105, bottom edge outside; at row 27 (82 .. 107) it covers the point.
    const Step kSteps[] = {{1299, 5}, {1300, 10}, {1400, 15}, {1500, 20}, {1600, 25}, {1700, 27}, {1800, 27}};
    // At 1600 the thumb at row 25 spans 77 .. 102. A full page would go on to row 30, but it stops
    // after two rows, as soon as the thumb covers y 105. Holding on then changes nothing, so the
    // thumb does not jump to and fro around the point.
    for (const Step& s : kSteps) {
        m_kTick.Set(s.uTick);
        EXPECT_EQ(Frame(kBar, 5, nPointY, CCursor::PRIMARY_HELD), 1) << s.uTick;
        EXPECT_EQ(kBar.GetCurPos(), s.nPos) << s.uTick;
    }
    EXPECT_EQ(Frame(kBar, 5, nPointY, CCursor::PRIMARY_UP), 0);
    EXPECT_EQ(kBar.GetDragState(), cScrollBar::DRAG_NONE);

    // Upward toward a point above the thumb; the top of the range stops it.
    m_kTick.Set(3000);
    kBar.SetCurPosIndex(3);
    // Row 3 puts the thumb top at 15 + 7 = 22, below the point at y 16, so the page goes upward.
    EXPECT_EQ(Frame(kBar, 5, kButton + 1, CCursor::PRIMARY_DOWN), 1);
    EXPECT_EQ(kBar.GetCurPos(), 0);
    kBar.EndDrag();
    EXPECT_EQ(kBar.GetDragState(), cScrollBar::DRAG_NONE);
}

TEST_F(cScrollBarTest, DeleteReleasesThePartsAndResetsTheRenderCount)
{
    cScrollBar kBar;
    Build(kBar);
    kBar.SetRange(0, 40);
    // Delete leaves an empty but usable object: drawing and input do nothing without parts, and
    // the render count is -1 until Init sets it again.
    kBar.Delete();
    EXPECT_FALSE(kBar.HasParts());
    EXPECT_EQ(kBar.GetRenderCount(), -1);
    kBar.Render();
    EXPECT_EQ(DrawnCount(), 0u);
    EXPECT_EQ(Frame(kBar, 5, 20, CCursor::PRIMARY_DOWN), 0);
    Build(kBar);  // reusable
    EXPECT_TRUE(kBar.HasParts());
    EXPECT_EQ(kBar.GetRenderCount(), 10);
}

} // namespace
} // namespace test
