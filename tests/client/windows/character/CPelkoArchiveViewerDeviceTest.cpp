// The partner storage window drawn on the device and read back: the frame at (24, 104) on a 1024 x 768
// screen, an opened cell's slot picture and a locked cell's lock in their cells of the grid.
#include "client/network/CarePayloads.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/character/CPelkoArchiveContents.h"
#include "client/windows/character/CPelkoArchiveViewer.h"

#include "support/net/game/GameTables.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"
#include "support/client/FakeContentsFactory.h"

#include <memory>

namespace test {
namespace {

constexpr uint32_t kFrameBack = 0x3060A0;
constexpr uint32_t kSlotColor = 0x20A040;
constexpr uint32_t kLockColor = 0xC02020;

// Makes a new content for the registry to take over; other IDs get null.
IUIContentBase* MakeContents(int nID)
{
    return nID == CONTENTS_PELKO_ARCHIVE ? new CPelkoArchiveContents : nullptr;
}

class CPelkoArchiveViewerDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone. Without
        // this check the code below would go on with no device.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Writes an opaque picture of a single colour, so that a sample gives the same value
        // wherever it falls in the picture and however far that is stretched.
        const auto Solid = [this](const char* pcName, uint32_t nColor) {
            WriteTgaOf(m_kFolder, pcName, 16, 16, [nColor](uint32_t, uint32_t) { return 0xFF000000u | nColor; });
        };
        // The pictures must be on disk before the window is created and drawn.
        Solid("TacticsHouse\\Storage_popup.tga", kFrameBack);
        Solid("TacticsHouse\\Storage_slot.tga", kSlotColor);
        Solid("TacticsHouse\\Storage_lock.tga", kLockColor);
        cString::CreateElementPools();
        cStringParser::Create();
        m_pEvents = std::make_unique<GameEventRecorder>();
        m_pTables = std::make_unique<GameTables>(std::vector<GameTables::Item>{}, std::vector<GameTables::TimeGroup>{},
                                                 0, 0, 35);
        auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
        m_pRegistry = std::make_unique<ContentsSystem>();
        m_pRegistry->CreateContents(CONTENTS_PELKO_ARCHIVE);
        // The factory is needed just while the registry creates the content, so it is dropped
        // straight after.
        pFakeContents.reset();
        auto* pContents = dynamic_cast<CPelkoArchiveContents*>(m_pRegistry->GetContents(CONTENTS_PELKO_ARCHIVE));
        ASSERT_NE(pContents, nullptr);
        pContents->OnGameEnter();
        sCARE_SLOT_LIST kList;
        kList.nListKind = sCARE_SLOT_LIST::kFullList;
        // 20 of 35 slots are open, which puts the border between cell 19 and cell 20, next to each
        // other on the same line.
        kList.nOpenSlots = 20;
        kList.nSlotCount = 35;
        // The list reaches the content before the window exists, so the grid below is built from
        // what the content already holds.
        g_pGameEventMng->FireEvent(CPelkoArchiveContents::EVENT_STORAGE_LIST, &kList);
        m_pWindow = std::make_unique<CPelkoArchiveViewer>();
        // The window reads its slots from the content, so it is bound to it before its controls
        // and its cells are made.
        ASSERT_TRUE(m_pWindow->BindContents());
        m_pWindow->Create(0);
        m_pWindow->BuildGrid();
    }
    void TearDown() override
    {
        // The window's textures go before the device does.
        m_pWindow.reset();
        // The rest goes in reverse: the registry with its content, then the tables and the event
        // recorder that the content was set up with, and the string pools after them.
        m_pRegistry.reset();
        m_pTables.reset();
        m_pEvents.reset();
        cStringParser::Destroy();
        cString::DestroyElementPools();
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    std::unique_ptr<GameEventRecorder> m_pEvents;
    std::unique_ptr<GameTables> m_pTables;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    std::unique_ptr<CPelkoArchiveViewer> m_pWindow;
};

TEST_F(CPelkoArchiveViewerDeviceTest, TheWindowStandsAtItsPlaceAndALockedCellShowsItsLock)
{
    ASSERT_EQ(m_pWindow->GetGrid()->GetItemCount(), 35);
    // The frame is cleared to black, so a black pixel means that the window drew nothing there.
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pWindow->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, 24 + 200, 104 + 600, kFrameBack, 2)) << "the frame's bottom";
    // 23 and 103 are the last column and the last row outside the frame, so a shift of one pixel
    // to the left or upwards would show.
    EXPECT_TRUE(PixelNear(*spPixels, 23, 104 + 600, 0x000000)) << "nothing left of (24, 104)";
    EXPECT_TRUE(PixelNear(*spPixels, 24 + 200, 103, 0x000000)) << "nothing above it";
    // The grid at (395, 232) in the window, seven cells of 54 a line: cell 19 (opened) and cell 20 (locked,
    // its lock 24 x 34 at (15, 10)) on the third line.
    const int nGridX = 24 + 395;
    const int nGridY = 104 + 232;
    EXPECT_TRUE(PixelNear(*spPixels, nGridX + 5 * 54 + 27, nGridY + 2 * 54 + 27, kSlotColor, 2)) << "cell 19";
    // The sample is the middle of the lock: 12 and 17 are half of its 24 x 34, which gives (770,
    // 471).
    EXPECT_TRUE(PixelNear(*spPixels, nGridX + 6 * 54 + 15 + 12, nGridY + 2 * 54 + 10 + 17, kLockColor, 2))
        << "cell 20's lock";
    // The point (5, 5) in the cell lies before the lock's corner at (15, 10), so the slot picture
    // has to show there.
    EXPECT_TRUE(PixelNear(*spPixels, nGridX + 6 * 54 + 5, nGridY + 2 * 54 + 5, kSlotColor, 2))
        << "cell 20's slot around its lock";
}

} // namespace
} // namespace test
