/*
 * Drives a button control through simulated frames and checks its answers to the mouse, the events
 * it fires, the texture cells it draws, its label and its overlay. A frame sets the cursor, runs
 * the mouse pass, draws and then ends the cursor's frame. The order matters because a draw puts an
 * enabled button's state back to normal, while a press under way carries over to the next frame.
 * Pictures are written to disk before the button or overlay that uses them is built.
 */
#include "ControlTestSupport.h"

#include "client/ui/cButton.h"
#include "client/ui/cSpriteAni.h"

namespace test {
namespace {

// Cell edges are quotients such as 26 / 130, which a float holds only approximately, so they are
// compared within this tolerance.
constexpr float kEps = 1e-6f;

class cButtonTest : public ControlTest {
protected:
    // A style-0 button (cells 26 high) at (10, 10), default size, on a texture five cells high.
    void Build(cButton& kButton)
    {
        // 130 / 26 gives five cells, each 0.2 of the texture height. The zero width and height
        // passed below select the default size of 76 x 26.
        WriteTga("System\\Btn_Nor1.tga", 76, 130);
        kButton.InitType(nullptr, 10, 10, 0, 0, 0, nullptr, false);
        m_kRecorder.Listen(kButton);
    }
    // One frame: the cursor, the mouse pass, the draw, the end of the frame.
    int Frame(cButton& kButton, int x, int y, int nState)
    {
        Mouse(x, y, nState);
        // The answer is taken before the draw. Afterwards GetState() shows what the draw left, and
        // GetLastDrawnState() what was put on screen.
        const int nResult = kButton.Update_ForMouse();
        kButton.Render();
        m_pCursor->EndFrame();
        return nResult;
    }
    static void ExpectTexRect(const cButton& kButton, float l, float t, float r, float b, const char* pcWhat)
    {
        const auto akUV = TexCoords(kButton.GetScreenData());
        EXPECT_NEAR(akUV[0].x, l, kEps) << pcWhat;
        EXPECT_NEAR(akUV[0].y, t, kEps) << pcWhat;
        EXPECT_NEAR(akUV[2].x, r, kEps) << pcWhat;
        EXPECT_NEAR(akUV[2].y, b, kEps) << pcWhat;
    }
};

TEST_F(cButtonTest, DefaultSizeAndStyleTable)
{
    cButton kButton;
    Build(kButton);
    EXPECT_EQ(kButton.GetSize(), (CsPoint{76, 26}));
    EXPECT_EQ(cButton::GetDefaultButtonSize(), (CsPoint{76, 26}));
    EXPECT_EQ(kButton.GetType(), CT_BUTTON);
    EXPECT_STREQ(cButton::GetStyleTexture(1), "System\\Btn_Nor2.tga");
    EXPECT_EQ(cButton::GetStyleCellHeight(25), 80);
    EXPECT_STREQ(cButton::GetStyleTexture(32), "TavrikCard\\Card_Vote_Number_Button.tga");
    EXPECT_EQ(cButton::GetStyleTexture(28), nullptr);
    EXPECT_EQ(cButton::GetStyleTexture(33), nullptr);

    cButton kLabelOnly;
    kLabelOnly.InitType(nullptr, 5, 6, 40, 20, 40, nullptr, false);
    EXPECT_EQ(kLabelOnly.GetScreen(), nullptr) << "styles above 32 build no quad";
    EXPECT_EQ(kLabelOnly.GetClient(), (CsPoint{5, 6}));
    kLabelOnly.Render();  // nothing to draw, and no failure
}

TEST_F(cButtonTest, TheFirstPressOverTheButtonIsSwallowed)
{
    cButton kButton;
    Build(kButton);
    // The button has not yet seen the cursor over it with the mouse button up, so this press gives
    // 0 and no event. It is used up all the same, as the cursor has moved on to held.
    EXPECT_EQ(Frame(kButton, 20, 20, CCursor::PRIMARY_DOWN), 0);
    EXPECT_TRUE(m_kRecorder.kEvents.empty());
    EXPECT_EQ(m_pCursor->GetButtonState(), CCursor::PRIMARY_HELD) << "the press is taken";
    // From here the answers run through one full click: 1 over, 2 pressed, 3 held, 4 released. The
    // press fires event 0 and the release event 1.
    EXPECT_EQ(Frame(kButton, 20, 20, CCursor::PRIMARY_UP), 1);
    EXPECT_EQ(Frame(kButton, 20, 20, CCursor::PRIMARY_DOWN), 2);
    EXPECT_EQ(m_kRecorder.Ids(), std::vector<int>{0});
    EXPECT_EQ(Frame(kButton, 20, 20, CCursor::PRIMARY_HELD), 3);
    // From 10, a width of 76 ends at pixel 85 and a height of 26 at pixel 35, so this release is
    // on the button's last pixel.
    EXPECT_EQ(Frame(kButton, 85, 35, CCursor::PRIMARY_UP), 4) << "the right and bottom edges are inside";
    EXPECT_EQ(m_kRecorder.Ids(), (std::vector<int>{0, 1}));
    EXPECT_EQ(m_kRecorder.kEvents[1].second, nullptr);
    EXPECT_FALSE(kButton.IsPressed());
}

TEST_F(cButtonTest, DraggingOutAndReleasingOutsideFiresOnlyThePress)
{
    cButton kButton;
    Build(kButton);
    EXPECT_EQ(Frame(kButton, 20, 20, CCursor::NONE), 1);
    EXPECT_EQ(Frame(kButton, 20, 20, CCursor::PRIMARY_DOWN), 2);
    // A held press answers 2 outside, where inside it would answer 3. The button keeps hold of the
    // press until the release, which then gives 0 and no event 1.
    EXPECT_EQ(Frame(kButton, 200, 200, CCursor::PRIMARY_HELD), 2) << "dragged out while pressed";
    EXPECT_EQ(kButton.GetLastDrawnState(), cButton::STATE_PRESSED);
    EXPECT_EQ(Frame(kButton, 200, 200, CCursor::PRIMARY_UP), 0);
    EXPECT_FALSE(kButton.IsPressed());
    EXPECT_EQ(m_kRecorder.Ids(), std::vector<int>{0});
}

TEST_F(cButtonTest, DisabledAndLockedButtonsIgnoreTheMouse)
{
    cButton kButton;
    Build(kButton);
    // Without this hover frame the press below would give 0 by the first-press rule, and the test
    // would show nothing about the disabled state.
    Frame(kButton, 20, 20, CCursor::NONE);
    kButton.SetEnable(false);
    EXPECT_FALSE(kButton.IsEnable());
    EXPECT_EQ(Frame(kButton, 20, 20, CCursor::PRIMARY_DOWN), 0);
    EXPECT_EQ(kButton.GetState(), cButton::STATE_DISABLED) << "the disabled state lasts across frames";
    kButton.SetEnable(true);
    kButton.SetPressLock();
    EXPECT_EQ(m_kHost.kPlayed.size(), 0u) << "style buttons have no click sound until one is set";
    EXPECT_EQ(Frame(kButton, 20, 20, CCursor::PRIMARY_DOWN), 0);
    kButton.SetEnable(true);
    EXPECT_TRUE(kButton.IsLocked()) << "enabling does not undo the lock";
    kButton.ReleasePressLock();
    // The press counts at once: the hover seen before the button was disabled and locked still
    // holds.
    EXPECT_EQ(Frame(kButton, 20, 20, CCursor::PRIMARY_DOWN), 2);
    EXPECT_EQ(m_kRecorder.Ids(), std::vector<int>{0});
}

TEST_F(cButtonTest, CellsOfAVerticalStripAndTheDisabledCellReachesTheBottom)
{
    cButton kButton;
    Build(kButton);
    // One cell is 26 / 130 = 0.2 of the texture, so cells 0 to 2 cover 0 to 0.2, 0.2 to 0.4 and
    // 0.4 to 0.6. Cell 3 starts at 0.6 and runs to 1.0 instead of 0.8, taking in the rest of the
    // strip.
    const float d = 26.0f / 130.0f;
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(kButton.GetCell(k).top, k * d, kEps);
        EXPECT_NEAR(kButton.GetCell(k).bottom, (k + 1) * d, kEps);
        EXPECT_NEAR(kButton.GetCell(k).right, 1.0f, kEps);
    }
    EXPECT_NEAR(kButton.GetCell(3).top, 3 * d, kEps);
    EXPECT_NEAR(kButton.GetCell(3).bottom, 1.0f, kEps);
    EXPECT_NEAR(kButton.GetCell(4).top, 1 * d, kEps) << "entries 4-11 continue the strip: 1, 2, 0, 3, ...";
    EXPECT_NEAR(kButton.GetCell(6).top, 0.0f, kEps);
    EXPECT_NEAR(kButton.GetCell(7).bottom, 4 * d, kEps) << "entry 7 without the edge rule";
    // Entry 11 counts on to 7 x 0.2 = 1.4, which is past the end of this texture.
    EXPECT_NEAR(kButton.GetCell(11).top, 7 * d, kEps);

    kButton.SetEnable(false);
    kButton.Render();
    ExpectTexRect(kButton, 0.0f, 3 * d, 1.0f, 1.0f, "disabled");
    kButton.SetEnable(true);
    kButton.Render();
    ExpectTexRect(kButton, 0.0f, 0.0f, 1.0f, d, "normal");
}

TEST_F(cButtonTest, CellsRunDiagonallyWhenBothSizesAreGiven)
{
    cButton kButton;
    WriteTga("Diag.tga", 100, 50);
    kButton.Init(nullptr, 0, 0, 20, 10, "Diag.tga", false);
    // With both sizes given, a cell moves right and down together: 20 / 100 and 10 / 50 are both
    // 0.2, so cell 2 covers 0.4 to 0.6 on both axes. Cell 3 would end at 0.8 but is stretched to
    // 1.0.
    kButton.SetTexToken(20, 10);
    EXPECT_NEAR(kButton.GetCell(2).left, 0.4f, kEps);
    EXPECT_NEAR(kButton.GetCell(2).top, 0.4f, kEps);
    EXPECT_NEAR(kButton.GetCell(2).right, 0.6f, kEps);
    EXPECT_NEAR(kButton.GetCell(2).bottom, 0.6f, kEps);
    EXPECT_NEAR(kButton.GetCell(3).right, 1.0f, kEps);
}

TEST_F(cButtonTest, LabelsOfStylesAreMadeAtSize8AndTheRecordKeepsItsSize)
{
    WriteTga("System\\Btn_Nor2.tga", 76, 220);
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(12, 0.98f, 0.98f, 0.98f);
    kInfo.uAlign = cText::ALIGN_CENTER;
    kInfo.SetText(L"OK");
    cButton kButton;
    kButton.InitType(nullptr, 100, 200, 76, 26, 1, &kInfo, false);
    ASSERT_NE(kButton.GetLabel(), nullptr);
    EXPECT_EQ(kButton.GetLabel()->GetInfo().nFontSize, 8);
    EXPECT_EQ(kButton.GetLabel()->GetClientPos(), (CsPoint{100 + 38, 200 + 7})) << "(26 - 8 x 1.4) / 2 = 7.4";
    EXPECT_EQ(kInfo.nFontSize, 12) << "the record's size is restored";

    // The alpha styles keep the record's size; a given label y is used as it is.
    WriteTga("System\\Btn_Alpha1.tga", 76, 128);
    cButton kAlpha;
    // The last two numbers place the label: x 5 is added to half the width, 5 + 76 / 2 = 43, while
    // y 3 replaces the vertical centring.
    kAlpha.InitType(nullptr, 0, 0, 76, 40, 22, &kInfo, false, 5, 3);
    ASSERT_NE(kAlpha.GetLabel(), nullptr);
    EXPECT_EQ(kAlpha.GetLabel()->GetInfo().nFontSize, 12);
    EXPECT_EQ(kAlpha.GetLabel()->GetClientPos(), (CsPoint{5 + 38, 3}));

    // The shared record: default font, size 9, centred; InitTypeString copies the text into it.
    cButton::InitSharedTextInfo();
    cButton kShared;
    kShared.InitTypeString(nullptr, 0, 0, 76, 26, 0, L"Go", false);
    EXPECT_STREQ(cButton::GetSharedTextInfo().GetText(), L"Go");
    EXPECT_EQ(cButton::GetSharedTextInfo().nFontSize, 9);
    EXPECT_EQ(cButton::GetSharedTextInfo().uAlign, cText::ALIGN_CENTER);
    ASSERT_NE(kShared.GetLabel(), nullptr);
    EXPECT_GT(kShared.GetLabel()->GetWidth(), 0);

    kShared.SetTextPos(30, 40);
    EXPECT_EQ(kShared.GetLabel()->GetClientPos(), (CsPoint{30, 40}));
    kShared.SetTextColor(0.5f, 0.25f, 0.0f);
    EXPECT_FLOAT_EQ(kShared.GetLabel()->GetInfo().fGreen, 0.25f);
}

TEST_F(cButtonTest, WithoutALabelTheLabelCallsDoNothing)
{
    cButton kButton;
    Build(kButton);
    // Neither a label nor an overlay exists here, and the calls have to pass quietly. SetText()
    // does not create the label; SetTextInfo() below does.
    kButton.SetText(L"x");
    kButton.SetTextColor(1.0f, 0.0f, 0.0f);
    kButton.SetTextPos(1, 2);
    kButton.SetAniFrameTime(0.5f);
    EXPECT_EQ(kButton.GetLabel(), nullptr);
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, 1.0f, 1.0f, 1.0f);
    kInfo.uAlign = 7;
    kButton.SetTextInfo(&kInfo);
    EXPECT_EQ(kButton.GetLabel(), nullptr) << "an alignment other than 0, 1, 2 makes no label";
    kInfo.uAlign = cText::ALIGN_RIGHT;
    kInfo.SetText(L"Right");
    // Right alignment anchors the text at the button's right edge, 10 + 76 = 86, instead of its
    // middle.
    kButton.SetTextInfo(&kInfo);
    ASSERT_NE(kButton.GetLabel(), nullptr);
    EXPECT_EQ(kButton.GetLabel()->GetClientPos(), (CsPoint{10 + 76, 10 + 6})) << "(26 - 9 x 1.4) / 2 = 6.7";
}

TEST_F(cButtonTest, StateMaskDecidesWhenTheOverlayIsDrawn)
{
    cButton kButton;
    Build(kButton);
    WriteTga("Glow01.tga", 8, 8);
    kButton.SetAnimation(5, 4, 8, 8, "Glow", "tga", 1, false, 0, 0, cSpriteAni::SOURCE_FILES, 0);
    ASSERT_NE(kButton.GetAnimation(), nullptr);
    EXPECT_EQ(kButton.GetStateMask(), 15u);
    // With true the mask keeps just the named bit, if it was set: 15 becomes 1, and later 5, which
    // lacks bit 1, becomes 0. With false the bit is added: 1 and bit 2 give 5.
    kButton.SetStateMask(0, true);
    EXPECT_EQ(kButton.GetStateMask(), 1u);
    kButton.SetStateMask(2, false);
    EXPECT_EQ(kButton.GetStateMask(), 5u);
    kButton.SetStateMask(1, true);
    EXPECT_EQ(kButton.GetStateMask(), 0u) << "only a bit that was not set clears the mask";
    kButton.SetStateMask(0, false);

    // The frame's render offset serves as the trace of a draw: it stays at (0, 0) until the
    // overlay is drawn and places it at (5, 4).
    cSprite* pFrame = kButton.GetAnimation()->GetFrame(0);
    ASSERT_NE(pFrame, nullptr);
    kButton.SetState(cButton::STATE_OVER);
    kButton.Render();
    EXPECT_EQ(pFrame->GetRenderOffset(), (CsPoint{0, 0})) << "not drawn in state 1";
    kButton.Render();  // state 0 after the first draw
    EXPECT_EQ(pFrame->GetRenderOffset(), (CsPoint{5, 4})) << "drawn at the overlay's own position";

    kButton.SetAniFrameTime(0.25f);
    EXPECT_FLOAT_EQ(kButton.GetAnimation()->GetFrameTime(), 0.25f);
    EXPECT_FLOAT_EQ(kButton.GetAnimation()->GetTimer(), 0.25f);
    kButton.Delete();
    EXPECT_EQ(kButton.GetAnimation(), nullptr);
}

TEST_F(cButtonTest, OverLookKeepsTheMouseOverCell)
{
    cButton kButton;
    Build(kButton);
    const float d = 26.0f / 130.0f;
    kButton.Render();
    ExpectTexRect(kButton, 0.0f, 0.0f, 1.0f, d, "normal");
    kButton.SetOverLook(true);
    kButton.Render();
    ExpectTexRect(kButton, 0.0f, d, 1.0f, 2 * d, "over-look while the pointer is elsewhere");
    kButton.SetState(cButton::STATE_PRESSED);
    kButton.Render();
    ExpectTexRect(kButton, 0.0f, d, 1.0f, 2 * d, "over-look whatever the state");
    kButton.SetOverLook(false);
    // The pressed state set above is already gone: the last draw put it back to normal even though
    // it showed the over cell.
    kButton.Render();
    ExpectTexRect(kButton, 0.0f, 0.0f, 1.0f, d, "the normal cell again at the next draw");
}

// The hooks are called here without the mouse pass or a draw, so a state stays until another hook
// changes it. They go by the cursor's position: OnMouseDown() presses although the cursor reports
// no button.
TEST_F(cButtonTest, MouseHooksActOnlyWithTheCursorInside)
{
    cButton kButton;
    Build(kButton);
    Mouse(300, 300, CCursor::NONE);
    kButton.OnMouseOver();
    EXPECT_EQ(kButton.GetState(), 0);
    Mouse(20, 20, CCursor::NONE);
    kButton.OnMouseOver();
    EXPECT_EQ(kButton.GetState(), 1);
    kButton.OnMouseDown();
    EXPECT_EQ(kButton.GetState(), 2);
    EXPECT_TRUE(kButton.IsPressed());
    kButton.OnMouseUp();
    EXPECT_EQ(kButton.GetState(), 0);
    kButton.OnMousePressed();
    EXPECT_EQ(kButton.GetState(), 2);
    kButton.OnMouseLeave();
    EXPECT_EQ(kButton.GetState(), 2) << "leave acts only with the cursor outside";
    Mouse(300, 300, CCursor::NONE);
    kButton.OnMouseLeave();
    EXPECT_EQ(kButton.GetState(), 0);
}

} // namespace
} // namespace test
