// The NPC store window drawn on the device and read back on a 1024 x 768 screen: the frame at its design
// place, a goods row's selection mask and the close button.
#include "StoreTestSupport.h"

#include "client/ui/cListBox.h"
#include "client/windows/commerce/cStore.h"
#include "client/windows/hud/cTooltip.h"
#include "support/ui/DeviceTestSupport.h"

namespace test {
namespace {

constexpr uint32_t kFrameColour = 0x2050C0;
constexpr uint32_t kRowColour = 0xC05020;
constexpr uint32_t kCloseColour = 0x30A040;

class cStoreDeviceTest : public DeviceTest<StoreTest, 1024, 768>
{
protected:
    void SetUp() override
    {
        DeviceTest<StoreTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        const auto Solid = [](uint32_t nColour) {
            return [nColour](uint32_t, uint32_t) { return 0xFF000000u | nColour; };
        };
        WriteTgaOf(m_kFolder, "Store_G\\Win_Store.tga", 333, 541, Solid(kFrameColour));
        WriteTgaOf(m_kFolder, "Store_G\\Win_Store_SelMask.tga", 272, 189, Solid(kRowColour));
        WriteTgaOf(m_kFolder, "System\\Ch_Close.tga", 16, 64, Solid(kCloseColour));
    }
    void TearDown() override
    {
        cGameInterface::DestroyGameIF();
        DeviceTest<StoreTest, 1024, 768>::TearDown();
    }
};

TEST_F(cStoreDeviceTest, TheWindowIsDrawnWithItsGoodsRowAndCloseButton)
{
    OpenAt(kMoneyNpc, CStoreContents::KIND_MONEY);
    cStore* pStore = Window();
    ASSERT_NE(pStore, nullptr);
    const CsPoint kRoot = pStore->GetRootClient();
    ASSERT_EQ(kRoot, (CsPoint{150, 105}));
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pStore] { pStore->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 200, kRoot.y + 30, kFrameColour, 2)) << "the frame";
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 9 + 11 + 250, kRoot.y + 77 + 11 + 5, kRowColour, 2)) << "the row mask";
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 311 + 8, kRoot.y + 8 + 8, kCloseColour, 2)) << "the close button";
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x - 5, kRoot.y + 200, 0x000000)) << "nothing left of the window";
}

// The rows are placed by their drawing, so the hover follows a drawn frame.
TEST_F(cStoreDeviceTest, TheRowIconShowsTheItemAndWhatIsWornOfItsType)
{
    cItemData kWorn{};
    kWorn.m_nType = cItemData::PackType(kShield, 1);
    Item(kShield).nClass = Item(kSword).nClass;
    *m_pData->GetEquip().GetSlot(2) = kWorn;
    OpenAt(kMoneyNpc, CStoreContents::KIND_MONEY);
    cStore* pStore = Window();
    ASSERT_NE(pStore, nullptr);
    ASSERT_NE(DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pStore] { pStore->Render(); }), nullptr);
    const CsPoint kRow = pStore->GetList()->GetItemFormIndex(0)->GetFirstElementPos();
    m_pCursor->SetPos({kRow.x + 14 + 5, kRow.y + 16 + 5});
    m_pCursor->SetButtonState(CCursor::NONE);
    pStore->Update_ForMouse();
    EXPECT_EQ(m_pTooltips->GetTooltip()->GetMainId(), kSword);
    EXPECT_EQ(m_pTooltips->GetCompareTooltip()->GetMainId(), kShield);
}

} // namespace
} // namespace test
