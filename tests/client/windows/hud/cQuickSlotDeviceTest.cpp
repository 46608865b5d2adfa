// The tamer's quick-slot bar drawn by the window manager on the device and read back: the item of slot 0
// over its frame, the empty slot beside it showing the frame alone.
#include "HudFramesTestSupport.h"
#include "ItemTooltipTables.h"

#include "client/shell/cResist.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/table/cItemData.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cIcon.h"
#include "client/windows/hud/QuickSlotWindows.h"
#include "client/windows/hud/cCenterbar.h"
#include "client/windows/hud/cQuickSlot.h"
#include "client/world/playerdata/CDataMng.h"
#include "support/ImageFileWriters.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

#include <map>
#include <memory>

namespace test {
namespace {

// Frame and icon differ strongly in every channel, so a tolerance of 3 cannot mistake one for the
// other.
constexpr uint32_t kFrameColour = 0x3060A0;
constexpr uint32_t kIconColour = 0xC04020;
constexpr uint32_t kPotion = 7001;

class cQuickSlotDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "QuickSlot\\Skillbox.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFF000000u | kFrameColour; });
        // The first sheet of item icons: every cell in the icon colour (bottom-up rows, blue first).
        BmpFile kSheet;
        kSheet.width = 512;
        kSheet.height = 512;
        kSheet.pixels.reserve(size_t(512) * 512 * 3);
        // Written as blue, green, red, so 0x20, 0x40, 0xC0 is the colour 0xC04020. As the whole
        // sheet has one colour, the row order has no effect.
        for (size_t i = 0; i < size_t(512) * 512; ++i)
            kSheet.pixels.insert(kSheet.pixels.end(), {0x20, 0x40, 0xC0});
        const std::vector<uint8_t> kBytes = kSheet.Bytes();
        m_kFolder.WriteFile("Icon\\Icon03.bmp", kBytes.data(), kBytes.size());

        sTOOLTIP_TABLES kTables;
        kTables.kItems = {MakeItem(kPotion, L"Potion", 51)};
        kTables.kItems[0].nCol4 = 3000;  // sheet 3, cell 0
        m_pTables = std::make_unique<TooltipTableSet>(kTables);
        // The creators are noted before RegisterQuickSlotWindows() registers its own, so that
        // TearDown can put the earlier ones back.
        for (int nType : {cQuickSlot::kWindowType, cCenterbar::kWindowType})
            m_kSaved[nType] = UI::GetWindowCreator(nType);
        RegisterQuickSlotWindows();
        m_pResist = std::make_unique<cResist>();
        m_pFlows = std::make_unique<CFlowMgr>();
        m_pFlows->Init();
        m_pSavedData = g_pDataMng;
        m_pData = std::make_unique<CDataMng>();
        // The bar reads its slots from the global player data, so this must be in place before the
        // test creates the window manager.
        g_pDataMng = m_pData.get();
        CreateIcon();
    }
    void TearDown() override
    {
        // The windows' and icons' textures go before the device does.
        cGameInterface::DestroyGameIF();
        DestroyIcon();
        // The global pointer is turned back before the data it points to is deleted.
        g_pDataMng = m_pSavedData;
        m_pData.reset();
        m_pFlows.reset();
        m_pResist.reset();
        m_pTables.reset();
        for (const auto& kEntry : m_kSaved)
            UI::RegisterWindowCreator(kEntry.first, kEntry.second);
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    std::unique_ptr<TooltipTableSet> m_pTables;
    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<CDataMng> m_pData;
    CDataMng* m_pSavedData = nullptr;
    std::map<int, UI::WindowCreator> m_kSaved;
};

TEST_F(cQuickSlotDeviceTest, TheItemOfSlot0StandsInItsFrame)
{
    FrameCharacter kTamer(CHAR_CLASS_TAMER_USER, L"Tamer");
    // The holder is given its character before the manager creates the windows, and the bar is
    // given the same one as its owner below.
    m_pData->GetQuickSlotHolder(CDataMng::kTamerHolder)->Assign(&kTamer);
    ASSERT_NE(cGameInterface::Create(), nullptr);
    auto* pBar = dynamic_cast<cQuickSlot*>(g_pGameIF->GetWindow(cQuickSlot::kWindowType, 0));
    ASSERT_NE(pBar, nullptr);
    pBar->SetOwner(&kTamer);
    sQUICKSLOT* pSet = pBar->GetSet();
    ASSERT_NE(pSet, nullptr);
    // Every slot is emptied first, so slot 1 can show nothing but its frame and any icon colour
    // must come from slot 0.
    for (sQUICKSLOT::sENTRY& kEntry : pSet->aSlot)
        kEntry = {0, sQUICKSLOT::kEmptyID};
    pSet->aSlot[0] = {1, cItemData::PackType(kPotion, 1)};

    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [] { g_pGameIF->Render(); });
    ASSERT_NE(spPixels, nullptr);
    // Bar 0 stands at (397, 697); slot i at (75 + 38i, 2) in it, its frame 3 left and 2 above.
    EXPECT_TRUE(PixelNear(*spPixels, 472 + 4, 699 + 4, kIconColour, 3)) << "the icon at slot 0";
    EXPECT_TRUE(PixelNear(*spPixels, 472 + 20, 699 + 10, kIconColour, 3)) << "inside slot 0";
    // Slot 0 begins at 397 + 75 = 472 and 697 + 2 = 699, its frame at 469 and 697. The point (470,
    // 698) is thus inside the frame but outside the icon.
    EXPECT_TRUE(PixelNear(*spPixels, 470, 698, kFrameColour, 3)) << "slot 0's frame around the icon";
    // Slot 1 begins 38 further right, at 510. The probe lies 8 pixels inside, where an icon would
    // cover the frame if the slot held one.
    EXPECT_TRUE(PixelNear(*spPixels, 510 + 8, 699 + 8, kFrameColour, 3)) << "slot 1 shows its frame alone";
    // The bar begins at x = 397, so 300 is well outside it and keeps the black of the cleared
    // frame.
    EXPECT_TRUE(PixelNear(*spPixels, 300, 710, 0x000000)) << "nothing left of the bar";
}

} // namespace
} // namespace test
