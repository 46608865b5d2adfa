/*
 * Checks frame animation, both in a control that holds one sprite per frame and in a button that
 * slides a cell window over one texture. The sprite tests build frames, feed elapsed seconds
 * through Step, then read back the frame index, play state and visibility. In the button tests the
 * mouse update or SetState fixes the state, UpdateAni moves the frame only in the chosen state,
 * and texture coordinates are compared after Render.
 */
#include "ControlTestSupport.h"

#include "client/ui/cAniButton.h"
#include "client/ui/cSpriteAni.h"

namespace test {
namespace {

constexpr float kEps = 1e-6f;

class cSpriteAniTest : public ControlTest {
protected:
    // Frames "Ani01.tga" .. from numbered files.
    void BuildFiles(cSpriteAni& kAni, int nPlayType, int nFrames, float fFrameTime)
    {
        for (int i = 1; i <= nFrames; ++i) {
            char szName[32];
            std::snprintf(szName, sizeof(szName), "Ani%.2d.tga", i);
            WriteTga(szName, 8, 8);
        }
        kAni.Init(nPlayType, nullptr, 3, 4, 8, 8, "Ani", "tga", nFrames, false, 0, 0, cSpriteAni::SOURCE_FILES, 0);
        kAni.SetFrameTime(fFrameTime);
        // The timer counts down to the next frame, so a full frame time gives frame 0 its whole
        // duration. With 0.1, a step of 0.25 s ends on frame 2 with 0.05 s left.
        kAni.SetTimer(fFrameTime);  // as the owners start them
    }
    static void Step(cSpriteAni& kAni, float fSeconds) { kAni.Update(&fSeconds); }
    static std::array<float, 4> Rect(const cSprite& kSprite)
    {
        const auto akUV = TexCoords(kSprite.GetScreenData());
        return {akUV[0].x, akUV[0].y, akUV[2].x, akUV[2].y};
    }
    static void ExpectRect(const cSprite& kSprite, float l, float t, float r, float b, const std::string& kWhat)
    {
        const auto a = Rect(kSprite);
        EXPECT_NEAR(a[0], l, kEps) << kWhat;
        EXPECT_NEAR(a[1], t, kEps) << kWhat;
        EXPECT_NEAR(a[2], r, kEps) << kWhat;
        EXPECT_NEAR(a[3], b, kEps) << kWhat;
    }
};

TEST_F(cSpriteAniTest, PlayOnceAndHoldStopsOnTheLastFrame)
{
    cSpriteAni kAni;
    BuildFiles(kAni, cSpriteAni::PLAY_ONCE_HOLD, 3, 0.1f);
    EXPECT_EQ(kAni.GetType(), CT_SPRITEANI);
    EXPECT_EQ(kAni.GetBuiltFrames(), 3);
    EXPECT_TRUE(kAni.IsPlaying());
    EXPECT_GT(kAni.GetFrame(0)->GetInvTexWidth(), 0.0f) << "frame files found in the interface folder";
    // 0.35 s passes three frame ends, at 0.1, 0.2 and 0.3; the third has no next frame, so the
    // animation stops on frame 2.
    Step(kAni, 0.35f);
    EXPECT_EQ(kAni.GetCurrentFrame(), 2);
    EXPECT_FALSE(kAni.IsPlaying());
    Step(kAni, 0.35f);
    EXPECT_EQ(kAni.GetCurrentFrame(), 2);
    EXPECT_TRUE(kAni.IsVisible());
    kAni.Render();
    EXPECT_EQ(kAni.GetFrame(2)->GetRenderOffset(), (CsPoint{3, 4})) << "drawn at the control's local position";
}

TEST_F(cSpriteAniTest, PlayOnceAndHideThenPlayAgain)
{
    cSpriteAni kAni;
    BuildFiles(kAni, cSpriteAni::PLAY_ONCE_HIDE, 3, 0.1f);
    Step(kAni, 0.25f);
    EXPECT_TRUE(kAni.IsVisible());
    EXPECT_EQ(kAni.GetCurrentFrame(), 2);
    // The last frame had 0.05 s left. This step runs it out, which in this play type hides the
    // control as well as stopping it.
    Step(kAni, 0.1f);
    EXPECT_FALSE(kAni.IsVisible());
    EXPECT_FALSE(kAni.IsPlaying());
    // A restart has to undo what the end left behind: visibility, play state, frame index and the
    // timer, which is a full 0.1 s again.
    kAni.Play(true);
    EXPECT_TRUE(kAni.IsVisible());
    EXPECT_TRUE(kAni.IsPlaying());
    EXPECT_EQ(kAni.GetCurrentFrame(), 0);
    EXPECT_FLOAT_EQ(kAni.GetTimer(), 0.1f);
}

TEST_F(cSpriteAniTest, OneLongUpdateAdvancesSeveralFramesAndLoops)
{
    cSpriteAni kAni;
    BuildFiles(kAni, cSpriteAni::PLAY_LOOP, 5, 0.1f);
    Step(kAni, 0.25f);
    EXPECT_EQ(kAni.GetCurrentFrame(), 2);
    // With 0.05 s left on frame 2, 0.3 s crosses three frame ends: 2 to 3, 3 to 4, and 4 back to
    // 0.
    Step(kAni, 0.3f);
    EXPECT_EQ(kAni.GetCurrentFrame(), 0) << "past the last frame a loop starts again";
    EXPECT_TRUE(kAni.IsPlaying());
}

TEST_F(cSpriteAniTest, AFrameTimeOfZeroOrLessAdvancesOneFramePerUpdate)
{
    // Repeatedly adding a zero or negative frame time could never use up the elapsed time, so the
    // advance has to be limited to one frame per call.
    for (float fFrameTime : {0.0f, -1.0f}) {
        cSpriteAni kAni;
        BuildFiles(kAni, cSpriteAni::PLAY_LOOP, 3, fFrameTime);
        std::vector<int> kFrames;
        for (int i = 0; i < 4; ++i) {
            Step(kAni, 0.05f);
            kFrames.push_back(kAni.GetCurrentFrame());
        }
        EXPECT_EQ(kFrames, (std::vector<int>{1, 2, 0, 1})) << "frame time " << fFrameTime;
    }
    cSpriteAni kEmpty;
    kEmpty.Init(cSpriteAni::PLAY_ONCE_HOLD, nullptr, 0, 0, 8, 8, "None", "tga", 0, false, 0, 0,
                cSpriteAni::SOURCE_FILES, 0);
    Step(kEmpty, 1.0f);
    EXPECT_EQ(kEmpty.GetCurrentFrame(), 0) << "no frames: nothing advances";
    kEmpty.Render();
    cSpriteAni kOther;
    kOther.Init(0, nullptr, 0, 0, 8, 8, "Ani", "tga", 3, false, 0, 0, 2, 0);
    EXPECT_EQ(kOther.GetBuiltFrames(), 0) << "source 2 builds no frames";
}

TEST_F(cSpriteAniTest, CellsPerRowCutTheTextureRowByRow)
{
    WriteTga("Sheet.tga", 128, 64);
    cSpriteAni kAni;
    kAni.Init(cSpriteAni::PLAY_LOOP, nullptr, 0, 0, 32, 32, "Sheet.tga", "unused", 6, false, 32, 32,
              cSpriteAni::SOURCE_CELLS, 4);
    ASSERT_EQ(kAni.GetBuiltFrames(), 6);
    // Expected column and row are j % 4 and j / 4. Frame 5 is column 1, row 1; with cells of
    // 32/128 by 32/64 it spans 0.25 to 0.5 across and 0.5 to 1 down.
    const int kCells[6][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}};
    for (int j = 0; j < 6; ++j) {
        const float u = kCells[j][0] * 0.25f;
        const float v = kCells[j][1] * 0.5f;
        ExpectRect(*kAni.GetFrame(j), u, v, u + 0.25f, v + 0.5f, "frame " + std::to_string(j));
    }
    // Without cells per row every frame is in row 0; a cell height of 0 spans the whole height.
    cSpriteAni kRow;
    kRow.Init(cSpriteAni::PLAY_LOOP, nullptr, 0, 0, 32, 64, "Sheet.tga", "", 3, false, 32, 0,
              cSpriteAni::SOURCE_CELLS, 0);
    ExpectRect(*kRow.GetFrame(2), 0.5f, 0.0f, 0.75f, 1.0f, "row 0, column 2");
}

TEST_F(cSpriteAniTest, AnimatedButtonPressedSliceAndFrames)
{
    WriteTga("Strip.tga", 1024, 32);
    cAniButton kButton;
    kButton.Init(nullptr, 0, 0, 230, 32, "Strip.tga", false, 1.0f, 1.0f, 1.0f);
    kButton.SetCellSize(230, 0);
    m_kRecorder.Listen(kButton);
    EXPECT_EQ(kButton.GetCellCount(), 0) << "the inverse width over the cell width truncates to 0";
    EXPECT_EQ(kButton.GetType(), CT_BUTTON);

    const float u = 230.0f / 1024.0f;
    Mouse(100, 10, CCursor::PRIMARY_DOWN);
    EXPECT_EQ(kButton.Update_ForMouse(), 2);
    EXPECT_EQ(kButton.GetCurrentFrame(), -1);
    kButton.Render();
    // Frame -1: minus one cell to 0 across, and -1 to 0 down (the cell height 0 spans the texture):
    // the repeating addressing shows texels 794-1023 over the whole height.
    ExpectRect(kButton, -u, -1.0f, 0.0f, 0.0f, "pressed");
    EXPECT_EQ(m_kRecorder.Ids(), std::vector<int>{0});
    Mouse(100, 10, CCursor::PRIMARY_HELD);
    EXPECT_EQ(kButton.Update_ForMouse(), 3);
    Mouse(300, 10, CCursor::PRIMARY_HELD);
    EXPECT_EQ(kButton.Update_ForMouse(), 0) << "dragged out";
    EXPECT_EQ(kButton.GetCurrentFrame(), -1);
    // The press is remembered while the cursor is outside: released back over the button, it still
    // counts, and id 1 follows the id 0 of the press.
    Mouse(100, 10, CCursor::PRIMARY_UP);
    EXPECT_EQ(kButton.Update_ForMouse(), 4);
    EXPECT_EQ(m_kRecorder.Ids(), (std::vector<int>{0, 1}));

    // Frames 0-3 show the cells side by side.
    Mouse(300, 10, CCursor::NONE);
    EXPECT_EQ(kButton.Update_ForMouse(), 0);
    // The cursor is outside, so the over state is set by hand; without it UpdateAni would leave
    // the frame at 0.
    kButton.SetState(cAniButton::STATE_OVER);
    kButton.SetFrames(0, 3);
    kButton.SetFrameTime(0.25f);
    kButton.SetAnimateState(cAniButton::STATE_OVER);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(kButton.GetCurrentFrame(), k);
        kButton.Render();
        // Both edges are the frame index times the cell size, so frame 2 starts at 460/1024 across
        // and 2 down. Under repeating addressing a whole-number shift down shows the same rows.
        ExpectRect(kButton, k * u, k * 1.0f, (k + 1) * u, (k + 1) * 1.0f, "frame " + std::to_string(k));
        kButton.UpdateAni(0.3125f);  // one frame each, in exact binary steps
    }
    EXPECT_EQ(kButton.GetCurrentFrame(), 3) << "loop 0 stops on the last frame";
}

TEST_F(cSpriteAniTest, AnimatedButtonAdvancesOnlyInItsAnimateState)
{
    WriteTga("Strip.tga", 256, 32);
    cAniButton kButton;
    kButton.Init(nullptr, 0, 0, 64, 32, "Strip.tga", false, 1.0f, 1.0f, 1.0f);
    kButton.SetCellSize(64, 0);
    // The loop runs over frames 1 to 3; frame 0 is shown once, before the loop is entered.
    kButton.SetFrames(1, 3);
    kButton.SetFrameTime(0.1f);
    kButton.SetLoop(1);
    kButton.SetAnimateState(cAniButton::STATE_OVER);
    // Five frame times pass in the wrong state and are not saved up: the first 0.05 s after the
    // cursor arrives still leaves frame 0.
    kButton.UpdateAni(0.5f);
    EXPECT_EQ(kButton.GetCurrentFrame(), 0) << "not over the button";
    Mouse(10, 10, CCursor::NONE);
    EXPECT_EQ(kButton.Update_ForMouse(), 1);
    kButton.UpdateAni(0.05f);
    EXPECT_EQ(kButton.GetCurrentFrame(), 0);
    // 0.05 and 0.1 add up to 0.15 s, past one frame time of 0.1. The 0.2 s that follows is worth
    // two frames, 1 to 3.
    kButton.UpdateAni(0.1f);
    EXPECT_EQ(kButton.GetCurrentFrame(), 1);
    kButton.UpdateAni(0.2f);
    EXPECT_EQ(kButton.GetCurrentFrame(), 3);
    kButton.UpdateAni(0.1f);
    EXPECT_EQ(kButton.GetCurrentFrame(), 1) << "loop 1 continues at the loop start";
    kButton.SetFrameTime(0.0f);
    kButton.UpdateAni(0.0f);
    kButton.UpdateAni(0.05f);
    EXPECT_EQ(kButton.GetCurrentFrame(), 2) << "frame time 0: one frame per update";
    // Disabling wins over the cursor, which is still inside at (10, 10), and also puts the frame
    // back to 0.
    kButton.SetState(cAniButton::STATE_DISABLED);
    EXPECT_EQ(kButton.Update_ForMouse(), 0);
    EXPECT_EQ(kButton.GetCurrentFrame(), 0);
}

TEST_F(cSpriteAniTest, AnimatedButtonCellCounts)
{
    WriteTga("Strip.tga", 256, 32);
    cAniButton kButton;
    kButton.Init(nullptr, 0, 0, 64, 32, "Strip.tga", false, 1.0f, 1.0f, 1.0f);
    // A size of 0 takes the whole texture in that direction, hence 1.0 by 1.0; 64 by 16 on the 256
    // by 32 strip gives 0.25 by 0.5.
    kButton.SetCellSize(0, 0);
    EXPECT_EQ(kButton.GetCellCount(), 0) << "both sizes 0 keep the count";
    EXPECT_FLOAT_EQ(kButton.GetCellU(), 1.0f);
    EXPECT_FLOAT_EQ(kButton.GetCellV(), 1.0f);
    kButton.SetCellSize(64, 16);
    EXPECT_EQ(kButton.GetCellCount(), 0);
    EXPECT_FLOAT_EQ(kButton.GetCellU(), 0.25f);
    EXPECT_FLOAT_EQ(kButton.GetCellV(), 0.5f);
}

} // namespace
} // namespace test
