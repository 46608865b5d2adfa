// The PC-room bag and the gift storage drawn on the device and read back on a 1024 x 768 screen: each
// frame at its place, with the rows and slots of what they hold.
#include "GiftStorageTestSupport.h"

#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/cPcbangInven.h"
#include "client/windows/commerce/cServer_Reward.h"
#include "support/ui/DeviceTestSupport.h"

namespace test {
namespace {

// Three clearly different colours, so that a sampled pixel tells the bag, the gift frame and the
// button apart from each other and from the black background.
constexpr uint32_t kBagColour = 0x2050C0;
constexpr uint32_t kGiftColour = 0x30A040;
constexpr uint32_t kButtonColour = 0xC05020;

class GiftStorageDeviceTest : public DeviceTest<GiftStorageTest, 1024, 768>
{
protected:
    void SetUp() override
    {
        DeviceTest<GiftStorageTest, 1024, 768>::SetUp();
        // The base SetUp may have failed or been skipped without leaving this function.
        if (HasFatalFailure() || IsSkipped())
            return;
        const auto Solid = [](uint32_t nColour) {
            // The inner function copies the colour, because it is called after Solid has returned.
            return [nColour](uint32_t, uint32_t) { return 0xFF000000u | nColour; };
        };
        WriteTgaOf(m_kFolder, "Inventory\\PC_Win.tga", 266, 73, Solid(kBagColour));
        WriteTgaOf(m_kFolder, "GiftStorage\\Gift_Win.tga", 332, 486, Solid(kGiftColour));
        WriteTgaOf(m_kFolder, "System\\Btn_Nor1.tga", 70, 104, Solid(kButtonColour));
    }
    void TearDown() override
    {
        // The windows have to go while the device still exists. GiftStorageTest::TearDown calls
        // the same function again later.
        cGameInterface::DestroyGameIF();
        DeviceTest<GiftStorageTest, 1024, 768>::TearDown();
    }
};

TEST_F(GiftStorageDeviceTest, ThePcRoomBagIsDrawnAtTheBottomRight)
{
    // The item is put straight into the player data before the bag opens.
    m_pData->GetPcRoom().aItem[0] = Item(kGiftA, 2);
    g_pGameIF->OpenWindow(cPcbangInven::kWindowType);
    cPcbangInven* pBag = PcbangWindow();
    ASSERT_NE(pBag, nullptr);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pBag] { pBag->Render(); });
    ASSERT_NE(spPixels, nullptr);
    // The bag's corner is at 700, 577 and its picture is 266 x 73, so an offset of 200, 60 is
    // inside. The next sample lies five pixels left of the edge.
    EXPECT_TRUE(PixelNear(*spPixels, 700 + 200, 577 + 60, kBagColour, 2)) << "the frame";
    EXPECT_TRUE(PixelNear(*spPixels, 700 - 5, 577 + 30, 0x000000)) << "nothing left of the bag";
}

TEST_F(GiftStorageDeviceTest, TheGiftStorageDrawsTheReceiveButtonOfEachGiftRowOnly)
{
    // Key 0 holds a gift that ends in 86400 seconds, exactly one day; key 1 holds an empty item,
    // which must not get a button.
    GiveGifts({{0, Item(kGiftA, 1, kNow + 86400)}, {1, cItemData{}}});
    Fire(ItemRewardContents::EVENT_TOGGLE);
    cServer_Reward* pWindow = GiftWindow();
    ASSERT_NE(pWindow, nullptr);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pWindow] { pWindow->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, 150 + 100, 150 + 300, kGiftColour, 2)) << "the frame";
    // The window's corner is at 150, 150 and row 0's button starts at 212, 103 within it, so the
    // sample is at 367, 258. Row 1 is 69 pixels lower, at 367, 327, where the plain frame must
    // show.
    EXPECT_TRUE(PixelNear(*spPixels, 150 + 212 + 5, 150 + 103 + 5, kButtonColour, 2)) << "row 0's button";
    EXPECT_TRUE(PixelNear(*spPixels, 150 + 212 + 5, 150 + 103 + 69 + 5, kGiftColour, 2)) << "no button on row 1";
    EXPECT_EQ(pWindow->GetRowText(0), L"1 days");
}

} // namespace
} // namespace test
