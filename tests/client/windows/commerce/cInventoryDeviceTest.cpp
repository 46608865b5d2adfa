// The main bag drawn by the window manager on the device and read back: the item of slot 0 over the
// bag's background, the closed-slot sprite on an empty closed slot, and the veil over an item lying in a
// closed slot.
#include "InventoryTestSupport.h"

#include "client/shell/cResist.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cIcon.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/commerce/CommerceWindows.h"
#include "client/world/playerdata/CDataMng.h"

#include "support/ImageFileWriters.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

#include <memory>

namespace test {
namespace {

constexpr uint32_t kBagColour = 0x3060A0;
constexpr uint32_t kBlockColour = 0xE0E0E0;
constexpr uint32_t kIconColour = 0xC04020;

class cInventoryDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "Inventory\\MainBag.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFF000000u | kBagColour; });
        WriteTgaOf(m_kFolder, "Inventory\\Block.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFF000000u | kBlockColour; });
        // The first sheet of item icons: every cell in the icon colour (bottom-up rows, blue first).
        BmpFile kSheet;
        kSheet.width = 512;
        kSheet.height = 512;
        kSheet.pixels.reserve(size_t(512) * 512 * 3);
        for (size_t i = 0; i < size_t(512) * 512; ++i)
            kSheet.pixels.insert(kSheet.pixels.end(), {0x20, 0x40, 0xC0});
        const std::vector<uint8_t> kBytes = kSheet.Bytes();
        m_kFolder.WriteFile("Icon\\Icon03.bmp", kBytes.data(), kBytes.size());

        cString::CreateElementPools();
        cStringParser::Create();
        m_pTables = std::make_unique<InventoryTables>();
        m_pfnSaved = UI::GetWindowCreator(cInventory::kWindowType);
        RegisterCommerceWindows();
        m_pResist = std::make_unique<cResist>();
        m_pFlows = std::make_unique<CFlowMgr>();
        m_pFlows->Init();
        m_pData = std::make_unique<CDataMng>();
        m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
        CreateIcon();
    }
    void TearDown() override
    {
        // The windows' and icons' textures go before the device does.
        cGameInterface::DestroyGameIF();
        DestroyIcon();
        g_pDataMng = m_pSavedData;
        m_pData.reset();
        m_pFlows.reset();
        m_pResist.reset();
        UI::RegisterWindowCreator(cInventory::kWindowType, m_pfnSaved);
        m_pTables.reset();
        cStringParser::Destroy();
        cString::DestroyElementPools();
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    std::unique_ptr<InventoryTables> m_pTables;
    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<CDataMng> m_pData;
    CDataMng* m_pSavedData = nullptr;
    UI::WindowCreator m_pfnSaved = nullptr;
};

TEST_F(cInventoryDeviceTest, TheItemOfSlot0AndTheClosedSlotsAreDrawn)
{
    m_pData->GetInven().SetOpenSlotCount(10);
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(kPotion, 1);
    m_pData->GetInven().SetSlot(0, kItem);
    m_pData->GetInven().SetSlot(16, kItem);  // lies in a closed slot
    ASSERT_NE(cGameInterface::Create(), nullptr);
    ASSERT_NE(g_pGameIF->OpenWindow(cInventory::kWindowType, 0, 0), nullptr);

    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [] { g_pGameIF->Render(); });
    ASSERT_NE(spPixels, nullptr);
    // The main bag at (700, 100); slot n at (9 + 36 (n % 7), 33 + 36 (n / 7)) in it.
    EXPECT_TRUE(PixelNear(*spPixels, 700 + 4, 100 + 20, kBagColour, 2)) << "the bag's background";
    EXPECT_TRUE(PixelNear(*spPixels, 709 + 6, 133 + 6, kIconColour, 3)) << "the icon in slot 0";
    EXPECT_TRUE(PixelNear(*spPixels, 709 + 36 * 3 + 16, 133 + 36 + 16, kBlockColour, 3)) << "closed slot 10";
    EXPECT_TRUE(PixelNear(*spPixels, 709 + 36 * 3 + 16, 133 + 16, kBagColour, 2)) << "open empty slot 3";
    // Slot 16: the icon under the block texture at 0.6.
    const uint32_t kVeiled = 0x000000 | ((0xC0 * 4 + 0xE0 * 6) / 10) << 16 | ((0x40 * 4 + 0xE0 * 6) / 10) << 8 |
                             ((0x20 * 4 + 0xE0 * 6) / 10);
    EXPECT_TRUE(PixelNear(*spPixels, 709 + 36 * 2 + 6, 133 + 72 + 6, kVeiled, 6)) << "the veil over slot 16";
    EXPECT_TRUE(PixelNear(*spPixels, 600, 300, 0x000000)) << "nothing beside the bag";
}

} // namespace
} // namespace test
