// The warehouse window drawn by the window manager on the device and read back: with a size of 21 and a
// maximum of 70, the three first rows show the window's background and the seven others the closed-slot
// sprite.
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/commerce/CommerceWindows.h"
#include "client/windows/commerce/WareHouseContents.h"
#include "client/windows/commerce/cWarehouse.h"
#include "client/world/playerdata/CDataMng.h"

#include "support/ImageFileWriters.h"
#include "support/net/game/GameTables.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"
#include "support/client/FakeContentsFactory.h"

#include <memory>

namespace test {
namespace {

// Reads the look of each warehouse row from single pixels: the window background and the
// closed-slot sprite are written as textures of one solid colour each, so the colour found tells
// which was drawn. SetUp builds what the window needs from the bottom up, and TearDown takes it
// down from the open windows to the string pools. The test gives the contents their size through
// an event, opens the window through the game interface and compares one pixel per row of a
// rendered frame.
constexpr uint32_t kWindowColour = 0x3060A0;
constexpr uint32_t kBlockColour = 0xE0E0E0;

// Gives null for every id but the warehouse's, so the registry can obtain only the one contents
// object this window works on.
IUIContentBase* MakeWarehouseContents(int nContentsID)
{
    return nContentsID == CONTENTS_WAREHOUSE ? new WareHouseContents : nullptr;
}

class cWarehouseDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone, so it has
        // to be checked again here before anything uses the device.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The alpha byte is forced to 0xFF, so the pixel read back does not depend on what lies
        // beneath the window.
        WriteTgaOf(m_kFolder, "Warehouse\\new_Win.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kWindowColour; });
        WriteTgaOf(m_kFolder, "Inventory\\Block.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFF000000u | kBlockColour; });
        cString::CreateElementPools();
        cStringParser::Create();
        m_pTables = std::make_unique<GameTables>(std::vector<GameTables::Item>{}, std::vector<GameTables::TimeGroup>{},
                                                 70, 14);
        // Kept before RegisterCommerceWindows sets its own creator for this type; TearDown
        // registers the saved one again.
        m_pfnSaved = UI::GetWindowCreator(cWarehouse::kWindowType);
        RegisterCommerceWindows();
        m_pEvents = std::make_unique<GameEventMng>();
        // The fake factory is needed only while CreateContents runs and is dropped right after it.
        auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeWarehouseContents);
        m_pRegistry = std::make_unique<ContentsSystem>();
        m_pRegistry->CreateContents(CONTENTS_WAREHOUSE);
        pFakeContents.reset();
        m_pData = std::make_unique<CDataMng>();
        // The global only borrows the manager that m_pData owns. TearDown therefore puts the old
        // pointer back before it destroys the object.
        m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
    }
    void TearDown() override
    {
        // The interface goes first, while the data manager, the contents and the tables its
        // windows work with are still alive.
        cGameInterface::DestroyGameIF();
        g_pDataMng = m_pSavedData;
        m_pData.reset();
        m_pRegistry.reset();
        m_pEvents.reset();
        UI::RegisterWindowCreator(cWarehouse::kWindowType, m_pfnSaved);
        m_pTables.reset();
        cStringParser::Destroy();
        cString::DestroyElementPools();
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    std::unique_ptr<GameTables> m_pTables;
    std::unique_ptr<GameEventMng> m_pEvents;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    std::unique_ptr<CDataMng> m_pData;
    CDataMng* m_pSavedData = nullptr;
    UI::WindowCreator m_pfnSaved = nullptr;
};

TEST_F(cWarehouseDeviceTest, RowsBeyondTheSizeShowTheClosedSlotSprite)
{
    // 21 slots fill exactly three rows of seven, so no row is partly open and one pixel per row is
    // enough.
    uint32_t nSize = 21;
    m_pEvents->FireEvent(WareHouseContents::EVENT_WAREHOUSE_SIZE, &nSize);
    ASSERT_NE(cGameInterface::Create(), nullptr);
    ASSERT_NE(g_pGameIF->OpenWindow(cWarehouse::kWindowType), nullptr);

    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [] { g_pGameIF->Render(); });
    ASSERT_NE(spPixels, nullptr);
    // The window at (230, 175); visible slot n at (9 + 36 (n % 7), 39 + 36 (n / 7)) in it.
    for (int nRow = 0; nRow < cWarehouse::kRows; ++nRow) {
        // Column 3, 16 pixels into the slot: x is 363 in every row. y is 230 + 36 * nRow, so the
        // last open row is probed at 302 and the first closed one at 338.
        const int x = 230 + 9 + 36 * 3 + 16;
        const int y = 175 + 39 + 36 * nRow + 16;
        EXPECT_TRUE(PixelNear(*spPixels, x, y, nRow < 3 ? kWindowColour : kBlockColour, 3)) << "row " << nRow;
    }
    // (100, 100) lies left of and above the window's corner, so the clear colour must still be
    // there.
    EXPECT_TRUE(PixelNear(*spPixels, 100, 100, 0x000000)) << "nothing beside the window";
}

} // namespace
} // namespace test
