/*
 * Exercises the window container cScriptUI, from layout through dragging and device resets to
 * teardown. InitScript takes a position designed for a 1024 x 768 screen and, when layout is asked
 * for, moves it to the real screen by one anchor for x and one for y. The tests change the screen
 * with SetScreen and then read the position from the container and from its root control, which
 * have to agree. DeleteScript ends each use and leaves the container ready for another InitScript.
 */
#include "support/ui/UITestSupport.h"

#include "client/ui/IUiHost.h"
#include "client/ui/cButton.h"
#include "client/ui/cScriptUI.h"
#include "client/ui/cSprite.h"
#include "client/ui/cWindow.h"

#include <vector>

namespace test {
namespace {

// The engine's reference size as the host hook keeps it, and every value it was set to.
class cScriptUITest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // Equals the design size, so a test that leaves the screen alone sees design pixels
        // unchanged.
        m_kHost.kReferenceSize = std::make_pair(1024, 768);
    }
};

// One row of the anchor table: a design x and width, and the x expected on a screen 1280 wide.
struct AnchorCase {
    const char* what;
    int anchor;
    int x, width;
    int expected;
};

TEST_F(cScriptUITest, AnchoredDesignLayoutOnAWiderScreen)
{
    SetScreen(1280, 1024);
    // Differs from the design size on purpose: the layout switches the reference to 1024 x 768
    // while it works, and the check after the loop can then tell that 1280 was put back.
    m_kHost.kReferenceSize = std::make_pair(1280, 1024);
    // Far edge: 924 + 100 touches 1024, so x = 1280 - 100. Centre: the middle is at 512, so x =
    // 640 - 100. Proportional scales the nearer edge by 1280 / 1024 = 1.25: the right edge 1000
    // becomes 1250 and x 1150, while the left edge 100 becomes 125.
    const AnchorCase kCases[] = {
        {"right edge keeps its distance", cScriptUI::ANCHOR_FAR_EDGE, 924, 100, 1180},
        {"centre keeps its distance", cScriptUI::ANCHOR_CENTER, 412, 200, 540},
        {"proportional, nearer the right edge", cScriptUI::ANCHOR_PROPORTIONAL, 900, 100, 1150},
        {"proportional, nearer the left edge", cScriptUI::ANCHOR_PROPORTIONAL, 100, 100, 125},
        {"no anchor: design pixels", cScriptUI::ANCHOR_NONE, 300, 100, 300},
    };
    for (const AnchorCase& c : kCases) {
        cScriptUI kScript;
        kScript.InitScript(nullptr, c.x, 10, c.width, 50, false, c.anchor, 0, true);
        EXPECT_EQ(kScript.GetRootClient().x, c.expected) << c.what;
        EXPECT_EQ(kScript.GetLayoutResolution(), (CsPoint{1280, 1024})) << c.what;
        EXPECT_EQ(kScript.GetRoot()->GetClient().x, c.expected) << c.what << ": the background stands there";
        kScript.DeleteScript();
    }
    EXPECT_EQ(m_kHost.kReferenceSize->first, 1280) << "the engine's reference is restored";
    ASSERT_GE(m_kHost.kReferenceSets.size(), 2u);
    EXPECT_EQ(m_kHost.kReferenceSets[0], std::make_pair(1024, 768)) << "it reads the design screen meanwhile";
}

TEST_F(cScriptUITest, BottomAndCentreAnchorsOnY)
{
    SetScreen(1280, 1024);
    cScriptUI kScript;
    // The bottom edge, 668 + 100, touches 768 and must touch 1024 afterwards.
    kScript.InitScript(nullptr, 0, 668, 10, 100, false, 0, cScriptUI::ANCHOR_FAR_EDGE, true);
    EXPECT_EQ(kScript.GetRootClient().y, 1024 - 100);
    kScript.DeleteScript();
    // The middle, 334 + 50 = 384, is the centre of the design height and moves to 512.
    kScript.InitScript(nullptr, 0, 334, 10, 100, false, 0, cScriptUI::ANCHOR_CENTER, true);
    EXPECT_EQ(kScript.GetRootClient().y, 512 - 50);
    kScript.DeleteScript();
}

TEST_F(cScriptUITest, WithoutRelayoutThePositionStaysAsPassed)
{
    SetScreen(1280, 1024);
    cScriptUI kScript;
    kScript.InitScript(nullptr, 924, 10, 100, 50, false, cScriptUI::ANCHOR_FAR_EDGE, 0, false);
    EXPECT_EQ(kScript.GetRootClient(), (CsPoint{924, 10}));
    // A layout resolution of (0, 0) means that no layout has been done.
    EXPECT_EQ(kScript.GetLayoutResolution(), (CsPoint{0, 0}));
    kScript.DeleteScript();
}

// Only a movable window is pulled back onto the screen: x stops at 1024 - 100 = 924 and y at 0.
TEST_F(cScriptUITest, MovableWindowsAreClampedAtLayout)
{
    cScriptUI kScript;
    kScript.InitScript(nullptr, 1000, -20, 100, 50, true, 0, 0, true);
    EXPECT_EQ(kScript.GetRootClient(), (CsPoint{924, 0}));
    kScript.DeleteScript();
    kScript.InitScript(nullptr, 1000, -20, 100, 50, false, 0, 0, true);
    EXPECT_EQ(kScript.GetRootClient(), (CsPoint{1000, -20})) << "a fixed window is not clamped";
    kScript.DeleteScript();
}

TEST_F(cScriptUITest, ResetDeviceReturnsADraggedWindowToItsAnchor)
{
    cScriptUI kScript;
    kScript.InitScript(nullptr, 924, 10, 100, 50, true, cScriptUI::ANCHOR_FAR_EDGE, 0, true);
    ASSERT_EQ(kScript.GetRootClient().x, 924);
    // MoveWindow writes the move it made back into its argument, so the delta has to be a
    // variable.
    CsPoint kDelta{-300, 0};
    ASSERT_TRUE(kScript.MoveWindow(kDelta));
    kScript.ResetChildPosition();
    ASSERT_EQ(kScript.GetRootClient().x, 624);

    // The device comes back at 1280 x 1024; the engine kept the size before the reset.
    SetScreen(1280, 1024);
    // The far-edge anchor wins over the drag: x is 1280 - 100 = 1180 again, and the 300 dragged to
    // the left are lost.
    kScript.ResetDeviceScript();
    EXPECT_EQ(kScript.GetRootClient().x, 1180);
    EXPECT_EQ(kScript.GetRoot()->GetClient().x, 1180) << "the background follows";
    EXPECT_EQ(kScript.GetLayoutResolution(), (CsPoint{1280, 1024}));
    kScript.DeleteScript();
}

TEST_F(cScriptUITest, ResetDeviceScalesAProportionalWindowFromWhereItIs)
{
    cScriptUI kScript;
    kScript.InitScript(nullptr, 100, 10, 100, 50, true, cScriptUI::ANCHOR_PROPORTIONAL, 0, true);
    CsPoint kDelta{100, 0};
    ASSERT_TRUE(kScript.MoveWindow(kDelta));  // now at 200
    SetScreen(2048, 768);
    kScript.ResetDeviceScript();
    // The width doubles from 1024 to 2048 and the dragged x of 200 with it. Scaling from the x
    // given to InitScript would give 200 instead.
    EXPECT_EQ(kScript.GetRootClient().x, 400);
    kScript.DeleteScript();
}

TEST_F(cScriptUITest, MoveWindowClampsAndReportsTheMoveMade)
{
    cScriptUI kScript;
    kScript.InitScript(nullptr, 30, 40, 100, 50, true, 0, 0, true);
    CsPoint kZero{0, 0};
    EXPECT_FALSE(kScript.MoveWindow(kZero));

    // From x 30 only 30 of the 50 pixels to the left are possible; y is free to move by the full
    // 5.
    CsPoint kDelta{-50, 5};
    EXPECT_TRUE(kScript.MoveWindow(kDelta));
    EXPECT_EQ(kScript.GetRootClient(), (CsPoint{0, 45}));
    EXPECT_EQ(kDelta, (CsPoint{-30, 5})) << "the delta actually made";
    EXPECT_EQ(kScript.GetRoot()->GetLocalPos(), (CsPoint{0, 45}));

    CsPoint kRight{2000, 2000};
    EXPECT_TRUE(kScript.MoveWindow(kRight));
    EXPECT_EQ(kScript.GetRootClient(), (CsPoint{924, 718}));
    // The window stops at 1024 - 100 and 768 - 50, so from (0, 45) it moved by 924 and 718 - 45 =
    // 673.
    EXPECT_EQ(kRight, (CsPoint{924, 673}));

    kScript.SetScreenClamp(false);
    CsPoint kOut{-2000, 0};
    EXPECT_TRUE(kScript.MoveWindow(kOut));
    EXPECT_EQ(kScript.GetRootClient().x, -1076) << "without the clamp flag nothing stops it";
    kScript.DeleteScript();
}

// The area is half open: x runs from 10 to 109 and y from 20 to 69, so windows side by side never
// share a pixel.
TEST_F(cScriptUITest, IsInWindowRejectsTheRightAndBottomEdges)
{
    cScriptUI kScript;
    kScript.InitScript(nullptr, 10, 20, 100, 50, false, 0, 0, true);
    EXPECT_TRUE(kScript.IsInWindow({10, 20}));
    EXPECT_TRUE(kScript.IsInWindow({109, 69}));
    EXPECT_FALSE(kScript.IsInWindow({110, 30}));
    EXPECT_FALSE(kScript.IsInWindow({50, 70}));
    EXPECT_FALSE(kScript.IsInWindow({9, 30}));
    kScript.DeleteScript();
}

TEST_F(cScriptUITest, ListsAndLookups)
{
    cScriptUI kScript;
    kScript.InitScript(nullptr, 10, 20, 100, 50, false, 0, 0, true);
    // The windows are allocated with new and handed to the container; the test does not delete
    // them itself.
    cWindow* pFirst = new cWindow;
    pFirst->Init(nullptr, 0, 0, 5, 5, false);
    pFirst->SetName("ok");
    cWindow* pSecond = new cWindow;
    pSecond->Init(nullptr, 0, 0, 5, 5, false);
    pSecond->SetName("ok");
    EXPECT_TRUE(kScript.AddChildControl(pFirst));
    EXPECT_TRUE(kScript.AddChildControl(pSecond));
    EXPECT_FALSE(kScript.AddChildControl(nullptr));
    EXPECT_EQ(pFirst->GetParent(), kScript.GetRoot());
    EXPECT_EQ(kScript.GetControl("ok"), pFirst) << "the first of two";
    EXPECT_EQ(kScript.GetControl("none"), nullptr);

    cWindow kStranger;
    // A control outside the list is refused, while DeleteText further down answers true for a text
    // it does not hold and false only for null.
    EXPECT_FALSE(kScript.DeleteControl(&kStranger));
    EXPECT_FALSE(kScript.DeleteControl(nullptr));
    EXPECT_TRUE(kScript.DeleteControl(pFirst));
    EXPECT_EQ(kScript.GetControl("ok"), pSecond);

    cText kStrangerText;
    EXPECT_TRUE(kScript.DeleteText(&kStrangerText)) << "a text not in the list";
    EXPECT_FALSE(kScript.DeleteText(nullptr));

    cScriptUI* pChild = new cScriptUI;
    pChild->InitScript(nullptr, 5, 6, 10, 10, false, 0, 0, false);
    EXPECT_EQ(kScript.AddChildScriptUI(nullptr), 0);
    EXPECT_EQ(kScript.AddChildScriptUI(pChild), 1);
    EXPECT_EQ(pChild->GetParentScript(), &kScript);
    // A child's position counts from its parent: 10 + 5 and 20 + 6. The mouse point (20, 30) minus
    // that total gives (5, 4).
    EXPECT_EQ(pChild->GetTotalRootClient(), (CsPoint{15, 26}));
    EXPECT_EQ(pChild->MousePosToWindowPos(20, 30), (CsPoint{5, 4}));

    // Disabled first, so that the check after DeleteScript proves the flag was reset.
    kScript.SetEnableWindow(false);
    kScript.DeleteScript();
    EXPECT_TRUE(kScript.GetControls().empty());
    EXPECT_TRUE(kScript.GetChildren().empty());
    EXPECT_EQ(kScript.GetRoot(), nullptr);
    EXPECT_EQ(kScript.GetDisableOverlay(), nullptr);
    EXPECT_TRUE(kScript.IsEnableWindow()) << "enabled again after DeleteScript";
    EXPECT_EQ(kScript.GetLayoutResolution(), (CsPoint{0, 0}));
}

TEST_F(cScriptUITest, SetPositionAndRenderScript)
{
    cScriptUI kScript;
    kScript.InitScript(nullptr, 10, 20, 100, 50, false, 0, 0, true);
    kScript.SetPosition(10, 20);
    EXPECT_EQ(kScript.GetRoot()->GetClient(), (CsPoint{10, 20}));
    kScript.SetPosition(200, 100);
    EXPECT_EQ(kScript.GetRootClient(), (CsPoint{200, 100}));
    EXPECT_EQ(kScript.GetRoot()->GetClient(), (CsPoint{200, 100})) << "re-placed at once";

    kScript.RenderScript();
    EXPECT_EQ(m_kHost.nNullTargets, 1) << "the render-target group is ended before drawing";
    kScript.SetVisible(false);
    kScript.RenderScript();
    // The count stays at 1 because the visibility check comes before the render target is touched.
    EXPECT_EQ(m_kHost.nNullTargets, 1) << "an invisible container draws nothing";
    kScript.DeleteScript();
}

TEST_F(cScriptUITest, OverlayAndBuilders)
{
    WriteTga("back.tga", 8, 8);
    WriteTga("button.tga", 16, 32);
    cScriptUI kScript;
    kScript.InitScript("back.tga", 100, 200, 120, 80, false, 0, 0, true);
    ASSERT_NE(kScript.GetRoot(), nullptr);
    EXPECT_EQ(kScript.GetRoot()->GetType(), CT_SPRITE);
    cSprite* pOverlay = kScript.GetDisableOverlay();
    ASSERT_NE(pOverlay, nullptr);
    EXPECT_EQ(pOverlay->GetParent(), kScript.GetRoot());
    // The overlay has to cover exactly the background, so it shares its position and size and
    // hangs below the root.
    EXPECT_EQ(pOverlay->GetClient(), (CsPoint{100, 200}));
    EXPECT_EQ(pOverlay->GetSize(), (CsPoint{120, 80}));

    // The last argument decides the parent: with true the button hangs below the root and stands
    // at 100 + 10, 200 + 20.
    cButton* pInside = kScript.AddButton(10, 20, 16, 16, 16, 16, "button.tga", 3, true);
    ASSERT_NE(pInside, nullptr);
    EXPECT_EQ(static_cast<cWindow*>(pInside)->GetClient(), (CsPoint{110, 220}));
    EXPECT_EQ(static_cast<cWindow*>(pInside)->GetClickSound(), 3);
    cSprite* pFree = kScript.AddSprite(512, 384, 16, 16, "button.tga", false);
    SetScreen(2048, 768);
    // Without a parent the sprite is placed against the screen itself: 512 * 2048 / 1024 = 1024,
    // while y stays because the height is still 768.
    pFree->ResetDevice();
    EXPECT_EQ(pFree->GetParent(), nullptr);
    EXPECT_EQ(pFree->GetClient(), (CsPoint{1024, 384})) << "a control without parent is scaled";
    // The free sprite is in the list as well, even though it has no parent.
    EXPECT_EQ(kScript.GetControls().size(), 2u);
    kScript.DeleteScript();
}

} // namespace
} // namespace test
