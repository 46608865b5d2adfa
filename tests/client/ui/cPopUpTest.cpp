/*
 * Tests a frame put together from nine sprites in a 3 x 3 arrangement, each with a picture file of
 * its own. Init forms the file names from a set name, a number from 1 to 9 and an extension, so
 * the files are written beforehand. The parts are then read through GetPart, where index i belongs
 * to file i + 1. Placement is checked through client position and size, and drawing through the
 * renderer's list and the change marks of each part.
 */
#include "support/ui/UITestSupport.h"

#include "client/ui/cPopUp.h"
#include "client/ui/cSprite.h"

#include <string>

namespace test {
namespace {

class cPopUpTest : public UITest {
protected:
    // Numbers start at 1, so the default 0 skips none.
    void WriteSet(const std::string& kSet, int nSkip = 0)
    {
        for (int i = 1; i <= 9; ++i) {
            if (i != nSkip)
                WriteTga(kSet + std::to_string(i) + ".tga", 8, 8);
        }
    }
    struct Rect {
        int x, y, w, h;
    };
    // The position is the one on the screen, with the parent's included. The part must exist, as
    // it is used without a null check.
    static Rect PartRect(const cPopUp& kFrame, int nIndex)
    {
        const cSprite* pPart = kFrame.GetPart(nIndex);
        return {pPart->GetClient().x, pPart->GetClient().y, pPart->GetSize().x, pPart->GetSize().y};
    }
};

TEST_F(cPopUpTest, PartGeometry)
{
    WriteSet("NDlg");
    cPopUp kFrame;
    kFrame.Init(nullptr, 0, 0, 100, 50, 3, 3, "NDlg", "tga", false);
    EXPECT_EQ(kFrame.GetType(), CT_WINDOW);

    // Corners are 3 x 3, and the edges take what is left: 100 - 2 x 3 = 94 across and 50 - 2 x 3 =
    // 44 down. The right column therefore starts at 97 and the bottom row at 47.
    const Rect kExpected[9] = {
        {0, 0, 3, 3},   {3, 0, 94, 3},   {97, 0, 3, 3},    // top
        {0, 3, 3, 44},  {3, 3, 94, 44},  {97, 3, 3, 44},   // middle
        {0, 47, 3, 3},  {3, 47, 94, 3},  {97, 47, 3, 3},   // bottom
    };
    for (int i = 0; i < 9; ++i) {
        ASSERT_NE(kFrame.GetPart(i), nullptr) << "part " << i + 1;
        const Rect r = PartRect(kFrame, i);
        EXPECT_EQ(r.x, kExpected[i].x) << "part " << i + 1;
        EXPECT_EQ(r.y, kExpected[i].y) << "part " << i + 1;
        EXPECT_EQ(r.w, kExpected[i].w) << "part " << i + 1;
        EXPECT_EQ(r.h, kExpected[i].h) << "part " << i + 1;
        EXPECT_EQ(kFrame.GetPart(i)->GetFileName(), "NDlg" + std::to_string(i + 1) + ".tga");
        EXPECT_GT(kFrame.GetPart(i)->GetInvTexWidth(), 0.0f) << "part " << i + 1 << " has its picture";
    }
    // Valid indices run from 0 to 8; the neighbours on both sides give null.
    EXPECT_EQ(kFrame.GetPart(9), nullptr);
    EXPECT_EQ(kFrame.GetPart(-1), nullptr);

    kFrame.ReSize(0, 0, 200, 50);
    EXPECT_EQ(PartRect(kFrame, 1).w, 194) << "the top edge follows the width";
    EXPECT_EQ(PartRect(kFrame, 0).w, 3) << "corners keep their size";
    EXPECT_EQ(PartRect(kFrame, 8).x, 197);
    EXPECT_EQ(PartRect(kFrame, 8).w, 3);
}

TEST_F(cPopUpTest, PartsUnderAParentAndTooSmallFrames)
{
    WriteSet("NDlg");
    cWindow kOwner;
    kOwner.Init(nullptr, 100, 200, 10, 10, false);
    cPopUp kFrame;
    // The corners need 3 + 3 = 6 pixels but the frame has 4, so the centre comes out at 4 - 6 =
    // -2. The size is not clamped to 0.
    kFrame.Init(&kOwner, 10, 20, 4, 4, 3, 3, "NDlg", "tga", false);
    EXPECT_EQ(kFrame.GetPart(0)->GetClient(), (CsPoint{110, 220}));
    EXPECT_EQ(PartRect(kFrame, 4).w, -2) << "smaller than two corners: placed as computed";
    EXPECT_EQ(PartRect(kFrame, 4).h, -2);
}

TEST_F(cPopUpTest, RenderAtTwiceCostsOneUpdatePerPart)
{
    WriteSet("NDlg");
    cPopUp kFrame;
    kFrame.Init(nullptr, 0, 0, 100, 50, 3, 3, "NDlg", "tga", false);
    kFrame.RenderAt(10, 20);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(kFrame.GetPart(i)->GetRenderOffset(), (CsPoint{10, 20}));
        // The first RenderAt moved the parts. Clearing its marks here lets the second call, at the
        // same point, show that it rewrites nothing.
        kFrame.GetPart(i)->GetScreenData()->ClearChangeMarks();
    }
    kFrame.RenderAt(10, 20);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(kFrame.GetPart(i)->GetScreenData()->GetChangeMarks(), 0) << "part " << i + 1;
    // Nine parts for each of the two calls: unchanged parts are still drawn.
    ASSERT_EQ(m_spRenderer->m_kDrawn.size(), 18u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m_spRenderer->m_kDrawn[size_t(i)], kFrame.GetPart(i)->GetScreen()) << "drawn in file order";

    // A resize re-places the parts, so the next RenderAt rewrites each once.
    kFrame.ReSize(0, 0, 120, 60);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(kFrame.GetPart(i)->GetRenderOffset(), (CsPoint{0, 0}));
        // This drops the marks the resize may have set, so those found below come from RenderAt
        // moving the parts away from offset (0, 0).
        kFrame.GetPart(i)->GetScreenData()->ClearChangeMarks();
    }
    kFrame.RenderAt(10, 20);
    for (int i = 0; i < 9; ++i)
        EXPECT_NE(kFrame.GetPart(i)->GetScreenData()->GetChangeMarks() & NiGeometryData::VERTEX_MASK, 0);
}

TEST_F(cPopUpTest, MissingPartLeavesTheOtherEightDrawing)
{
    WriteSet("WDlg", 5);
    cPopUp kFrame;
    kFrame.Init(nullptr, 0, 0, 100, 50, 3, 3, "WDlg", "tga", false);
    for (int i = 0; i < 9; ++i) {
        // Index 4 is file 5, the one left out. An inverse texture width of 0 stands for a part
        // without a picture.
        if (i == 4)
            EXPECT_EQ(kFrame.GetPart(i)->GetInvTexWidth(), 0.0f) << "the missing centre has no picture";
        else
            EXPECT_GT(kFrame.GetPart(i)->GetInvTexWidth(), 0.0f) << "part " << i + 1;
    }
    kFrame.Render();
    // The centre still has its sprite and is sent to the renderer too, hence nine draws and not
    // eight.
    EXPECT_EQ(m_spRenderer->m_kDrawn.size(), 9u);
}

TEST_F(cPopUpTest, LongSetNamesAreNotCut)
{
    const std::string kSet(100, 'p');
    WriteSet(kSet);
    cPopUp kFrame;
    kFrame.Init(nullptr, 0, 0, 100, 50, 3, 3, kSet.c_str(), "tga", false);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(kFrame.GetPart(i)->GetFileName(), kSet + std::to_string(i + 1) + ".tga");
        EXPECT_GT(kFrame.GetPart(i)->GetInvTexWidth(), 0.0f) << "part " << i + 1;
    }

    // Past the path limit the parts are built without a picture rather than from a cut name.
    const std::string kTooLong(300, 'q');
    // Init runs on a frame that already has parts. The zero widths below show that no picture of
    // the earlier set remains.
    kFrame.Init(nullptr, 0, 0, 100, 50, 3, 3, kTooLong.c_str(), "tga", false);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(kFrame.GetPart(i)->GetInvTexWidth(), 0.0f) << "part " << i + 1;
}

TEST_F(cPopUpTest, AlphaResetAndDelete)
{
    WriteSet("NDlg");
    SetScreen(1024, 768);
    cPopUp kFrame;
    // The screen size is set before Init because the last argument asks for a scaled frame.
    kFrame.Init(nullptr, 512, 384, 100, 50, 3, 3, "NDlg", "tga", true);
    kFrame.SetAlpha(0.5f);
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(kFrame.GetPart(i)->GetColor().a, 0.5f);

    SetScreen(1280, 1024);
    kFrame.ResetDevice();
    // The position is worked out anew from the design values: 512 x 1280 / 1024 = 640 and 384 x
    // 1024 / 768 = 512.
    EXPECT_EQ(kFrame.GetPart(0)->GetClient(), (CsPoint{640, 512}));

    // After this the frame has no parts, and both ReSize and Render must cope with that.
    kFrame.Delete();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(kFrame.GetPart(i), nullptr);
    kFrame.ReSize(0, 0, 10, 10);  // no parts: nothing to move
    kFrame.Render();
    EXPECT_TRUE(m_spRenderer->m_kDrawn.empty());
}

} // namespace
} // namespace test
