/*
 * Checks a horizontal slider: where its parts sit, how a value becomes a thumb place and back, and
 * what each mouse action returns. The fixture plays single frames or whole arrow clicks at points
 * relative to the slider; a click needs several frames because the arrows act on the release.
 * Value, thumb place and drag state carry over between frames, so the order of frames within a
 * test matters. The input pass returns 1 for a drag or a completed arrow click, 2 when the cursor
 * is merely over the thumb and 0 otherwise.
 */
#include "ControlTestSupport.h"

#include "client/ui/cButton.h"
#include "client/ui/cSlider.h"

namespace test {
namespace {

constexpr int kX = 100;
constexpr int kY = 200;

class cSliderTest : public ControlTest {
protected:
    // 195 x 27 at (100, 200), range 0 .. 100.
    void Build(cSlider& kSlider)
    {
        kSlider.Init(nullptr, kX, kY, 195, 27, false);
        kSlider.SetRange(0, 100);
    }
    // One frame at a point relative to the slider.
    int Frame(cSlider& kSlider, int x, int y, int nState)
    {
        Mouse(kX + x, kY + y, nState);
        const int nResult = kSlider.Update_ForMouse();
        m_pCursor->EndFrame();
        return nResult;
    }
    // A completed click on an arrow button (hover first: a first-frame press is swallowed), with the
    // results of the press and of the release.
    std::pair<int, int> Click(cSlider& kSlider, int x, int y)
    {
        Frame(kSlider, x, y, CCursor::NONE);
        const int nPress = Frame(kSlider, x, y, CCursor::PRIMARY_DOWN);
        const int nRelease = Frame(kSlider, x, y, CCursor::PRIMARY_UP);
        return {nPress, nRelease};
    }
    static constexpr int kRightArrowX = 190;  // the right button spans 186 .. 195
    // The left button spans x 0 .. 9, and both buttons span y 5 .. 22, so these points fall inside
    // them.
    static constexpr int kLeftArrowX = 4;
    static constexpr int kArrowY = 10;
};

TEST_F(cSliderTest, PartsAndThumbPlacement)
{
    cSlider kSlider;
    Build(kSlider);
    EXPECT_EQ(kSlider.GetType(), CT_WINDOW);
    EXPECT_EQ(kSlider.GetLeftButton()->GetClient(), (CsPoint{kX, kY + 5}));
    EXPECT_EQ(kSlider.GetRightButton()->GetClient(), (CsPoint{kX + 186, kY + 5}));
    EXPECT_EQ(kSlider.GetLeftButton()->GetSize(), (CsPoint{9, 17}));
    EXPECT_STREQ(kSlider.GetRightButton()->GetFileName(), "Control_G\\Slider\\Rbtn.tga");
    EXPECT_STREQ(kSlider.GetThumb()->GetFileName(), "Control_G\\Slider\\Bar.tga");
    EXPECT_EQ(kSlider.GetThumb()->GetClient(), (CsPoint{kX, kY + 4}));
    // The thumb's left edge travels from 16 to 160, so 144 pixels serve 100 steps, 1.44 each.
    // Value 50 then lies at 16 + 72 = 88.
    EXPECT_EQ(kSlider.GetThumbMinX(), 16);
    EXPECT_EQ(kSlider.GetThumbMaxX(), 160);
    EXPECT_FLOAT_EQ(kSlider.GetPixelsPerValue(), 1.44f);
    EXPECT_EQ(kSlider.m_nStep, 1);

    kSlider.SetCurValue(50);
    EXPECT_EQ(kSlider.GetThumbPos(), (CsPoint{88, 4}));
    kSlider.Render();
    ASSERT_EQ(m_spRenderer->m_kDrawn.size(), 3u);
    EXPECT_EQ(m_spRenderer->m_kDrawn[2], kSlider.GetThumb()->GetScreen()) << "the thumb last";
    const auto akPos = Positions(kSlider.GetThumb()->GetScreenData());
    EXPECT_NEAR(akPos[0].x * 1024.0f, kX + 88, 1e-3);
    EXPECT_NEAR(akPos[0].y * 768.0f, kY + 4, 1e-3);

    struct Case
    {
        int nMin, nMax, v, nValue;
    };
    // The value is kept as an offset from the minimum: 60 in a range of 10 .. 110 reads back as
    // 50. Input outside the range stops at its ends, so 5 gives 0 there.
    const Case kCases[] = {{0, 100, -5, 0}, {0, 100, 500, 100}, {10, 110, 60, 50}, {10, 110, 5, 0}};
    for (const Case& c : kCases) {
        kSlider.SetRange(c.nMin, c.nMax);
        kSlider.SetCurValue(c.v);
        EXPECT_EQ(kSlider.GetCurValue(), c.nValue) << c.v;
    }
    kSlider.SetRange(0, 100);
    kSlider.SetCurValue(100);
    kSlider.SetRange(0, 20);
    EXPECT_EQ(kSlider.GetCurValue(), 20) << "a smaller range lowers the value";
    EXPECT_EQ(kSlider.GetThumbPos().x, 160);
}

TEST_F(cSliderTest, DraggingTheThumbPicksTheNearestValueAndSnapsOnRelease)
{
    cSlider kSlider;
    Build(kSlider);
    // The thumb covers x 16 .. 35, so x 20 grabs it, and ten pixels of travel take it to 26. Half
    // a value's width, 0.72, is added before the division so that truncation gives the nearest
    // value.
    EXPECT_EQ(Frame(kSlider, 20, 10, CCursor::PRIMARY_DOWN), 1);
    EXPECT_EQ(kSlider.GetDragState(), 1);
    EXPECT_EQ(Frame(kSlider, 30, 10, CCursor::PRIMARY_HELD), 1);
    EXPECT_EQ(kSlider.GetThumbPos().x, 26);
    EXPECT_EQ(kSlider.GetCurValue(), 7) << "trunc((10 + 0.72) / 1.44)";
    EXPECT_EQ(Frame(kSlider, 30, 10, CCursor::PRIMARY_UP), 2) << "released over the thumb";
    EXPECT_EQ(kSlider.GetDragState(), 0);
    EXPECT_EQ(kSlider.GetThumbPos().x, 26) << "16 + trunc(1.44 x 7)";

    Frame(kSlider, 30, 10, CCursor::PRIMARY_DOWN);
    Frame(kSlider, 600, 10, CCursor::PRIMARY_HELD);
    EXPECT_EQ(kSlider.GetThumbPos().x, 160) << "not past the maximum x";
    EXPECT_EQ(kSlider.GetCurValue(), 100);
    Frame(kSlider, -300, 10, CCursor::PRIMARY_HELD);
    EXPECT_EQ(kSlider.GetThumbPos().x, 16);
    EXPECT_EQ(kSlider.GetCurValue(), 0);
    Frame(kSlider, -300, 10, CCursor::NONE);
    EXPECT_EQ(kSlider.GetDragState(), 0) << "any other state ends the drag";

    // The left and top edges count as inside. The thumb is 19 wide, so x 16 + 19 = 35 is the first
    // point past it.
    EXPECT_EQ(Frame(kSlider, 16, 4, CCursor::NONE), 2) << "over the thumb";
    EXPECT_EQ(kSlider.GetLastResult(), 2);
    EXPECT_EQ(Frame(kSlider, 35, 4, CCursor::NONE), 0) << "the right edge is outside";
    // Bare track does not react here, unlike the scroll bar's, which pages toward the point.
    EXPECT_EQ(Frame(kSlider, 50, 10, CCursor::PRIMARY_DOWN), 0) << "a press beside the thumb";
    EXPECT_EQ(kSlider.GetDragState(), 0);
}

TEST_F(cSliderTest, TheArrowsStepOnReleaseWithinTheRange)
{
    cSlider kSlider;
    Build(kSlider);
    kSlider.SetCurValue(98);
    // A step that would overshoot goes to the end and is not dropped: 98 + 5 becomes 100, and 3 -
    // 5 further down becomes 0.
    kSlider.m_nStep = 5;
    EXPECT_EQ(Click(kSlider, kRightArrowX, kArrowY), (std::pair<int, int>{0, 1}));
    EXPECT_EQ(kSlider.GetCurValue(), 100) << "not past the top";
    EXPECT_EQ(kSlider.GetThumbPos().x, 160);
    // The value is already at the top, yet the click reports 1, so that result does not prove a
    // change.
    EXPECT_EQ(Click(kSlider, kRightArrowX, kArrowY), (std::pair<int, int>{0, 1}));
    EXPECT_EQ(kSlider.GetCurValue(), 100);

    kSlider.SetCurValue(3);
    const auto kResults = Click(kSlider, kLeftArrowX, kArrowY);
    EXPECT_EQ(kResults.first, 0) << "nothing on the press";
    EXPECT_EQ(kSlider.GetCurValue(), 0) << "not below 0";
    EXPECT_EQ(kResults.second, 1);
}

TEST_F(cSliderTest, ADisabledSliderIsFadedAndIgnoresTheMouse)
{
    cSlider kSlider;
    Build(kSlider);
    kSlider.SetEnableSlider(false);
    EXPECT_FALSE(kSlider.IsEnableSlider());
    EXPECT_FLOAT_EQ(kSlider.GetThumb()->GetColor().a, 0.3f);
    EXPECT_FLOAT_EQ(kSlider.GetLeftButton()->GetColor().a, 0.3f);
    EXPECT_FLOAT_EQ(kSlider.GetRightButton()->GetColor().a, 0.3f);
    // On an enabled slider this press would start a drag, and the arrow click below would raise
    // the value to 1.
    EXPECT_EQ(Frame(kSlider, 20, 10, CCursor::PRIMARY_DOWN), 0);
    EXPECT_EQ(kSlider.GetDragState(), 0);
    EXPECT_EQ(Click(kSlider, kRightArrowX, kArrowY), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(kSlider.GetCurValue(), 0);
    EXPECT_EQ(kSlider.GetLastResult(), 0);

    kSlider.SetEnableSlider(true);
    EXPECT_FLOAT_EQ(kSlider.GetThumb()->GetColor().a, 1.0f);
    EXPECT_EQ(Frame(kSlider, 20, 10, CCursor::NONE), 2);
}

TEST_F(cSliderTest, AnEmptyRangeKeepsValueZeroAndTheThumbStill)
{
    cSlider kSlider;
    Build(kSlider);
    kSlider.SetCurValue(40);
    // Equal ends leave 0 steps, so there is no width per value to divide by. The value falls from
    // 40 to 0 and the thumb returns to x 16.
    kSlider.SetRange(5, 5);
    EXPECT_EQ(kSlider.GetValueCount(), 0);
    EXPECT_EQ(kSlider.GetCurValue(), 0);
    EXPECT_EQ(kSlider.GetThumbPos().x, 16);
    // The drag still starts and reports 1 as usual, but neither the thumb nor the value moves.
    EXPECT_EQ(Frame(kSlider, 20, 10, CCursor::PRIMARY_DOWN), 1);
    EXPECT_EQ(Frame(kSlider, 60, 10, CCursor::PRIMARY_HELD), 1);
    EXPECT_EQ(kSlider.GetCurValue(), 0);
    EXPECT_EQ(kSlider.GetThumbPos().x, 16);
    Frame(kSlider, 60, 10, CCursor::PRIMARY_UP);
    EXPECT_EQ(kSlider.GetThumbPos().x, 16);
    Click(kSlider, kRightArrowX, kArrowY);
    EXPECT_EQ(kSlider.GetCurValue(), 0);
    kSlider.SetCurValue(9);
    EXPECT_EQ(kSlider.GetCurValue(), 0);
}

TEST_F(cSliderTest, SetPosRenderMovesThePartsAndDraws)
{
    cSlider kSlider;
    Build(kSlider);
    // Each part keeps its offset from the origin: the thumb is at y 20 + 4, the right button at
    // (10 + 186, 20 + 5). The same call also draws the three parts.
    kSlider.SetPosRender(10, 20);
    EXPECT_EQ(kSlider.GetClient(), (CsPoint{10, 20}));
    EXPECT_EQ(kSlider.GetThumb()->GetClient(), (CsPoint{10, 24}));
    EXPECT_EQ(kSlider.GetRightButton()->GetClient(), (CsPoint{196, 25}));
    EXPECT_EQ(m_spRenderer->m_kDrawn.size(), 3u);

    // The thumb pointer is null from here on, so Render and the input pass have to manage without
    // parts.
    kSlider.Delete();
    EXPECT_EQ(kSlider.GetThumb(), nullptr);
    m_spRenderer->m_kDrawn.clear();
    kSlider.Render();
    EXPECT_TRUE(m_spRenderer->m_kDrawn.empty());
    EXPECT_EQ(Frame(kSlider, 20, 10, CCursor::PRIMARY_DOWN), 0);
}

} // namespace
} // namespace test
