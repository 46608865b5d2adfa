// The data trade pages drawn on the device and read back on a 1024 x 768 screen: the selection page
// centred with its pictures, and an exchange page with its list panel and its two information panels.
#include "DataTradeTestSupport.h"

#include "client/ui/cGameInterface.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/windows/event/datatrade/DataTradeContents.h"
#include "client/windows/event/datatrade/DataTradeSelect.h"
#include "support/ui/DeviceTestSupport.h"

namespace test {
namespace {

// The four colours stand far apart in at least one channel, and none is near black, so a sampled
// pixel within the tolerance of 2 can match only one picture or the cleared scene.
constexpr uint32_t kBackColour = 0x2050C0;
constexpr uint32_t kPictureColour = 0xC05020;
constexpr uint32_t kListColour = 0x30A040;
constexpr uint32_t kInfoColour = 0xA0A020;

class DataTradeDeviceTest : public DeviceTest<FontTest, 1024, 768>
{
protected:
    // The pictures must be on disk before a test opens a page. A fatal failure or a skip in the
    // base only ends the base's own SetUp, so it is asked for here before anything is written.
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        const auto Solid = [](uint32_t nColour) {
            // The colour constants hold 24 bits; the high byte is set here to make every pixel
            // opaque.
            return [nColour](uint32_t, uint32_t) { return 0xFF000000u | nColour; };
        };
        WriteTgaOf(m_kFolder, "DataExchange\\Data_Exchange_Choice_BG.tga", 798, 480, Solid(kBackColour));
        // Five cells of 230 pixels: the first one the picture's colour, the others white.
        WriteTgaOf(m_kFolder, "DataExchange\\Data_Exchange_Choice_Data.tga", 1150, 256,
                   [](uint32_t x, uint32_t) { return x < 230 ? 0xFF000000u | kPictureColour : 0xFFFFFFFFu; });
        WriteTgaOf(m_kFolder, "DataExchange\\Data_Exchange_PelkoList.tga", 260, 100, Solid(kListColour));
        WriteTgaOf(m_kFolder, "DataExchange\\Data_Exchange_Info_Size.tga", 290, 298, Solid(kInfoColour));
    }
    void TearDown() override
    {
        // The pages' textures go before the device does.
        m_kSelect.Destroy();
        m_kPage.Destroy();
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    DataTradeSelect m_kSelect;
    // Built directly, without the model, so the drawing tests open it by hand.
    TestTradePage m_kPage{155};
};

TEST_F(DataTradeDeviceTest, TheSelectionPageIsDrawnCentredWithItsFirstPictureCell)
{
    m_kSelect.Open(0, false);
    const CsPoint kRoot = m_kSelect.GetRootClient();
    // The 798 x 480 background is centred: (1024 - 798) / 2 = 113 and (768 - 480) / 2 = 144.
    ASSERT_EQ(kRoot, (CsPoint{113, 144}));
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_kSelect.Render(); });
    ASSERT_NE(spPixels, nullptr);
    // Row 460 lies below the picture, which is 256 high, so only the background can colour this
    // pixel.
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 10, kRoot.y + 460, kBackColour, 2)) << "the background";
    // 115 is the middle of a 230 pixel cell. If the whole 1150 pixel strip were squeezed into the
    // cell's place, this point would be white.
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 22 + 115, kRoot.y + 92 + 150, kPictureColour, 2))
        << "the size picture's first cell";
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x - 5, kRoot.y + 460, 0x000000)) << "nothing left of the page";
}

TEST_F(DataTradeDeviceTest, TheExchangePageDrawsItsListAndBothInformationPanels)
{
    m_kPage.Open(0, false);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_kPage.Render(); });
    ASSERT_NE(spPixels, nullptr);
    // The list panel is 260 wide and centred, so it starts at 512 - 130 = 382. The point is 10
    // pixels in from the left and 90 down its 100 rows.
    EXPECT_TRUE(PixelNear(*spPixels, 512 - 130 + 10, 20 + 90, kListColour, 2)) << "the list panel";
    // The left panel spans x 162 to 452 and y 450 to 748. Row 280 of its 298 is near the lower
    // edge, so a panel cut short would fail here.
    EXPECT_TRUE(PixelNear(*spPixels, 512 - 350 + 10, 768 - 318 + 280, kInfoColour, 2)) << "the left panel";
    EXPECT_TRUE(PixelNear(*spPixels, 512 + 60 + 280, 768 - 318 + 280, kInfoColour, 2)) << "the right panel";
    // The list ends at y 120, the information panels start at y 450, and 120 pixels separate them
    // sideways.
    EXPECT_TRUE(PixelNear(*spPixels, 512, 300, 0x000000)) << "the scene shows between the panels";
}

} // namespace
} // namespace test

namespace test {
namespace {

// The exchange page with the model and the player's items: its frames drawn on the device.
class DataTradeCostDeviceTest : public DeviceTest<DataTradeTest, 1024, 768>
{
protected:
    void TearDown() override
    {
        // The pages' textures go before the device does.
        cGameInterface::DestroyGameIF();
        DeviceTest<DataTradeTest, 1024, 768>::TearDown();
    }
};

// No event is fired between the last GiveItems and the second check, so the frame itself has to
// refresh the count and the colour.
TEST_F(DataTradeCostDeviceTest, TheCostTextTurnsGreyTheFrameAfterTheItemArrives)
{
    LoadTables();
    GiveItems(0, kCostItem, 2);
    Fire(DataTradeContents::GE_DATA_TRADE_OPEN_SELECT);
    m_pModel->SelectTradeType(0);
    // The cast works because the fixture registers TestTradePage as the creator for window 155.
    auto* pPage = dynamic_cast<TestTradePage*>(Window(155));
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->GetCostText()->GetInfo().GetText(), std::wstring(L"2/3"));
    EXPECT_FLOAT_EQ(pPage->GetCostText()->GetInfo().fGreen, 0.1f) << "red while one is short";
    // This goes into another inventory slot, so 3/3 also shows that the count is summed over the
    // slots: 2 + 1.
    GiveItems(1, kCostItem, 1);
    ASSERT_NE(DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pPage] { pPage->Render(); }), nullptr);
    EXPECT_EQ(pPage->GetCostText()->GetInfo().GetText(), std::wstring(L"3/3"));
    EXPECT_FLOAT_EQ(pPage->GetCostText()->GetInfo().fGreen, 0.98f) << "grey once the item is there";
}

TEST_F(DataTradeCostDeviceTest, TheHeldPartnerFollowsTheCursor)
{
    LoadTables();
    SetPartner(1, kSpecies, L"Ann");
    Fire(DataTradeContents::GE_DATA_TRADE_OPEN_SELECT);
    m_pModel->SelectTradeType(0);
    auto* pPage = dynamic_cast<TestTradePage*>(Window(155));
    ASSERT_NE(pPage, nullptr);
    // The dragged entry stays in the list at half opacity while a separate icon in ENTRY_HELD
    // follows the cursor.
    pPage->StartDrag(0);
    const DataTradeBase::stDataTradeInfo* pHeld = pPage->GetEntry(DataTradeBase::ENTRY_HELD);
    ASSERT_NE(pHeld->pIcon.get(), nullptr);
    EXPECT_FLOAT_EQ(pPage->GetEntry(0)->pIcon->GetColor().a, 0.5f);
    // Two positions show that the icon is moved with each frame and not just placed once when the
    // drag starts. It sits exactly on the cursor, with no offset.
    for (const CsPoint kAt : {CsPoint{300, 300}, CsPoint{420, 150}}) {
        Mouse(kAt, CCursor::NONE);
        ASSERT_NE(DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pPage] { pPage->Render(); }), nullptr);
        EXPECT_EQ(pHeld->pIcon->GetClient(), kAt);
    }
}

} // namespace
} // namespace test
