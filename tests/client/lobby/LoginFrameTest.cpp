// One frame of the login window on Wine's device at 1024 x 768, read back: the panel's picture where the
// panel stands and the copyright lines centred above the bottom of the screen.

#include "LobbyTestSupport.h"

#include "client/lobby/CLogin.h"

#include "support/d3d9/RendererTestSupport.h"
#include "support/ui/DeviceTestSupport.h"

#include <algorithm>
#include <memory>
#include <string>

namespace lobbytest {
namespace {

constexpr uint32_t kPanelColour = 0x3070B0;

// The lobby's set-up with the Gothic test face as the engine's first font, so the window's texts draw.
class LoginFrameBase : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        m_pFont = std::make_unique<LobbyFont>();
        m_pFont->Install(m_kFolder, m_kHost);
    }
    void TearDown() override
    {
        m_pFont.reset();
        LobbyTest::TearDown();
    }

    std::unique_ptr<LobbyFont> m_pFont;
};

using LoginFrameTest = test::DeviceTest<LoginFrameBase, 1024, 768>;

// The box of the pixels brighter than black in [x0, x1) x [y0, y1); empty (left > right) without any.
struct sBOX
{
    int nLeft = 1 << 30;
    int nTop = 1 << 30;
    int nRight = -1;
    int nBottom = -1;
};

sBOX LitBox(const NiPixelData& kPixels, int x0, int y0, int x1, int y1)
{
    sBOX kBox;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (test::RgbAt(kPixels, uint32_t(x), uint32_t(y)) == 0)
                continue;
            kBox.nLeft = std::min(kBox.nLeft, x);
            kBox.nTop = std::min(kBox.nTop, y);
            kBox.nRight = std::max(kBox.nRight, x);
            kBox.nBottom = std::max(kBox.nBottom, y);
        }
    }
    return kBox;
}

TEST_F(LoginFrameTest, ThePanelPictureStandsAtItsCornerAndTheCopyrightIsCentredAboveTheBottom)
{
    test::WriteTgaOf(m_kFolder, "Lobby/LogIn/lobby_login.tga", CLogin::kPanelWidth, CLogin::kPanelPictureHeight,
                     [](uint32_t, uint32_t) { return 0xFF000000u | kPanelColour; });
    auto pLogin = std::make_unique<CLogin>();
    ASSERT_TRUE(pLogin->BindContents());
    pLogin->Build();
    ASSERT_EQ(2, pLogin->GetCopyright().GetSize());
    const int nTextWidth = pLogin->GetCopyright().CalMaxSize(0).x; // the widest line's box
    ASSERT_GT(nTextWidth, 40);

    const NiPixelDataPtr spScreen = DrawFrame(NiColorRGBA(0, 0, 0, 1), [&] { pLogin->Render(); });
    pLogin.reset();
    ASSERT_NE(nullptr, spScreen);
    ASSERT_EQ(uint32_t(kWidth), spScreen->GetWidth());
    ASSERT_EQ(uint32_t(kHeight), spScreen->GetHeight());

    // The panel's corner: the picture just inside it, black just outside.
    const int x = CLogin::kPanelX;
    const int y = CLogin::kPanelY;
    EXPECT_TRUE(test::PixelNear(*spScreen, x + 2, y + 2, kPanelColour));
    EXPECT_TRUE(test::PixelNear(*spScreen, x + CLogin::kPanelWidth - 3, y + CLogin::kPanelPictureHeight - 3,
                                kPanelColour));
    EXPECT_TRUE(test::PixelNear(*spScreen, x - 2, y + 2, 0x000000));
    EXPECT_TRUE(test::PixelNear(*spScreen, x + 2, y - 2, 0x000000));

    // The copyright lines: below the panel and right of the exit button only they draw.
    const int nLineTop = kHeight - CLogin::kCopyrightFromBottom;
    const sBOX kText = LitBox(*spScreen, 300, nLineTop - 10, kWidth, kHeight);
    ASSERT_LE(kText.nLeft, kText.nRight) << "the copyright drew";
    EXPECT_GE(kText.nTop, nLineTop) << "the first line starts at H - 70";
    EXPECT_LE(kText.nTop, nLineTop + 6);
    // The widest line's box is centred on W / 2: the ink starts at its left edge (a glyph's bearing in)
    // and ends inside its right edge (the shadow one pixel out).
    const int nBoxLeft = kWidth / 2 - nTextWidth / 2;
    EXPECT_GE(kText.nLeft, nBoxLeft) << "centred on W / 2";
    EXPECT_LE(kText.nLeft, nBoxLeft + 2) << "centred on W / 2";
    EXPECT_LE(kText.nRight, nBoxLeft + nTextWidth) << "centred on W / 2";
    EXPECT_GT(kText.nRight - kText.nLeft, nTextWidth * 3 / 4) << "the whole line drew";
}

} // namespace
} // namespace lobbytest
