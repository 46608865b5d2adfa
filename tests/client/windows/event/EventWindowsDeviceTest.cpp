// The event windows drawn on the device and read back on a 1024 x 768 screen: the exp icon's button,
// the play-time gauge's back image and the reward board with its daily page's four-stage board.
#include "client/ui/cSprite.h"
#include "client/windows/event/cDailyEventUI.h"
#include "client/windows/event/cExpEventUI.h"
#include "client/windows/event/cRewardDailyUI.h"
#include "client/windows/event/cRewardEventUI.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

namespace test {
namespace {

// Each image is one flat colour, so a single pixel read back tells which image was drawn there.
constexpr uint32_t kIconColour = 0x2050C0;
constexpr uint32_t kGaugeColour = 0xC05020;
constexpr uint32_t kBoardColour = 0x30A040;
constexpr uint32_t kSlotColour = 0xA0A020;

class EventWindowsDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        // A fatal failure or a skip in the base SetUp ends just that function, so it has to be
        // checked here before files are written.
        if (HasFatalFailure() || IsSkipped())
            return;
        const auto Solid = [](uint32_t nColour) {
            // The colour is captured by value because the returned function is used after the
            // outer call has ended. The OR makes each pixel opaque.
            return [nColour](uint32_t, uint32_t) { return 0xFF000000u | nColour; };
        };
        WriteTgaOf(m_kFolder, "Event\\ExeEvent.tga", 284, 39, Solid(kIconColour));
        // The hot button gets the same colour as the normal one, so the icon test does not depend
        // on which of the two is on top.
        WriteTgaOf(m_kFolder, "Event\\ExeHotEvent.tga", 284, 39, Solid(kIconColour));
        WriteTgaOf(m_kFolder, "EventButton\\PlayTime_back.tga", 115, 30, Solid(kGaugeColour));
        // The fill is white and the edge below fully transparent, so the back's colour shows just
        // where the gauge is empty.
        WriteTgaOf(m_kFolder, "EventButton\\Event_gage.tga", 115, 30, Solid(0xFFFFFF));
        WriteTgaOf(m_kFolder, "EventButton\\PlayTime_edge.tga", 115, 30, [](uint32_t, uint32_t) { return 0u; });
        WriteTgaOf(m_kFolder, "Event\\event_popup.tga", 803, 615, Solid(kBoardColour));
        WriteTgaOf(m_kFolder, "Event\\event_slot_01.tga", 258, 148, Solid(kSlotColour));
    }
    void TearDown() override
    {
        // The windows' textures go before the device does.
        m_kIcon.Destroy();
        m_kGauge.Destroy();
        m_kBoard.Destroy();
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    cExpEventUI m_kIcon;
    cDailyEventUI m_kGauge;
    cRewardEventUI m_kBoard;
};

TEST_F(EventWindowsDeviceTest, TheExpIconIsDrawnAtTheBottomRight)
{
    m_kIcon.Open(0, false);
    ASSERT_EQ(m_kIcon.GetRootClient(), (CsPoint{878, 691}));
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_kIcon.Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, 878 + 120, 691 + 30, kIconColour, 2)) << "the icon";
    EXPECT_TRUE(PixelNear(*spPixels, 878 - 3, 691 + 30, 0x000000)) << "nothing left of it";
}

TEST_F(EventWindowsDeviceTest, TheGaugeIsDrawnBesideItsRewardIcons)
{
    m_kGauge.Open(0, false);
    ASSERT_EQ(m_kGauge.GetRootClient(), (CsPoint{799, 650}));
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_kGauge.Render(); });
    ASSERT_NE(spPixels, nullptr);
    // The gauge starts 105 pixels in, after three icon slots of 35, and 1 pixel down. The point is
    // near the middle of its 115 x 30 image.
    EXPECT_TRUE(PixelNear(*spPixels, 799 + 105 + 50, 650 + 1 + 15, kGaugeColour, 2)) << "the empty gauge's back";
    EXPECT_TRUE(PixelNear(*spPixels, 799 + 50, 650 + 20, 0x000000)) << "no icon without rewards";
}

TEST_F(EventWindowsDeviceTest, TheBoardIsDrawnCentredWithItsDailyPage)
{
    m_kBoard.Open(0, false);
    const CsPoint kRoot = m_kBoard.GetRootClient();
    // On this screen the root is (162, 131).
    ASSERT_EQ(kRoot, (CsPoint{1024 / 2 - 350, 768 / 2 - 253}));
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_kBoard.Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 5, kRoot.y + 600, kBoardColour, 2)) << "the board";
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x - 3, kRoot.y + 600, 0x000000)) << "nothing left of it";
    // This point is 100 pixels inside the place of the stages' board, so the board's own colour
    // there proves that the page is not drawn.
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 369 + 100, kRoot.y + 302 + 100, kBoardColour, 2))
        << "without a model the daily page stays hidden";

    // There is no model to show the page, so the test shows the page and its four-stage board by
    // hand.
    m_kBoard.GetDailyPage()->SetVisible(true);
    m_kBoard.GetDailyPage()->GetBoard(4)->SetVisible(true);
    spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_kBoard.Render(); });
    ASSERT_NE(spPixels, nullptr);
    // The same pixel as before now has the other colour, so the stages' board is drawn over the
    // background.
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 369 + 100, kRoot.y + 302 + 100, kSlotColour, 2)) << "the stages' board";
}

} // namespace
} // namespace test
