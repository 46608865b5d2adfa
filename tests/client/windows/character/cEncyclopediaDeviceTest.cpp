// The encyclopedia window drawn on the device and read back: the frame centred on a 1024 x 768 screen at
// (321, 138) and a complete one-slot family's "_S" row background inside the list.
#include "EncyclopediaTestSupport.h"

#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/character/EncyclopediaContents.h"
#include "client/windows/character/cEncyclopedia.h"

#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"
#include "support/client/FakeContentsFactory.h"

#include <memory>

namespace test {
namespace {

// Draws a real encyclopedia window over solid-colour textures and reads single pixels back, so a
// colour tells which texture covers a point and black tells that nothing does. SetUp prepares the
// device, the texture files, the string pools and the model before the window, which depends on
// them. The model gets its one family through game events, as it would in play. TearDown releases
// things from the window backwards, with the device last.
constexpr uint32_t kFrameBack = 0x3060A0;
constexpr uint32_t kRowBack = 0xC08020;

IUIContentBase* MakeContents(int nID)
{
    return nID == CONTENTS_ENCYCLOPEDIA ? new EncyclopediaContents : nullptr;
}

class cEncyclopediaDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        // A fatal failure or a skip inside the base SetUp ends just that function, so it is tested
        // here before anything needs the device.
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "Encyclopedia\\Encyclopedia_BG.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kFrameBack; });
        WriteTgaOf(m_kFolder, "Encyclopedia\\Encyclopedia_PelkoBG_S.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kRowBack; });
        cString::CreateElementPools();
        cStringParser::Create();
        m_pEvents = std::make_unique<GameEventRecorder>();
        // The factory has to exist just while CreateContents runs; it is dropped right after, and
        // the model stays in the registry.
        auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
        m_pRegistry = std::make_unique<ContentsSystem>();
        m_pRegistry->CreateContents(CONTENTS_ENCYCLOPEDIA);
        pFakeContents.reset();
        m_pTables = std::make_unique<EncyclopediaTables>(std::vector<BookFamily>{{201, L"Aa", {1}}});
        sBOOK_DECK_USE kUse{0, 0};
        g_pGameEventMng->FireEvent(EncyclopediaContents::EVENT_USE_DECK, &kUse);
        // Level 1 with slot 1 opened: the family's single slot is open, so the family is complete
        // and its row takes the "_S" background written above.
        FireBookEntry(201, 1, {1}, {0, 0, 0, 0}, 10000, 0);
        m_pWindow = std::make_unique<cEncyclopedia>();
        ASSERT_TRUE(m_pWindow->BindContents());
        m_pWindow->Create(0);
    }
    void TearDown() override
    {
        // The window's textures go before the device does.
        m_pWindow.reset();
        m_pRegistry.reset();
        m_pTables.reset();
        m_pEvents.reset();
        cStringParser::Destroy();
        cString::DestroyElementPools();
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    std::unique_ptr<GameEventRecorder> m_pEvents;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    std::unique_ptr<EncyclopediaTables> m_pTables;
    std::unique_ptr<cEncyclopedia> m_pWindow;
};

TEST_F(cEncyclopediaDeviceTest, TheWindowIsCentredAndTheCompleteRowShowsItsSmallBackground)
{
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pWindow->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, 321 + 200, 138 + 460, kFrameBack, 2)) << "the frame below the list";
    // x 319 is two pixels left of the frame's edge at 321, so the black clear colour must still be
    // there.
    EXPECT_TRUE(PixelNear(*spPixels, 319, 138 + 460, 0x000000)) << "nothing left of (321, 138)";
    EXPECT_TRUE(PixelNear(*spPixels, 321 + 200, 136, 0x000000)) << "nothing above it";
    // The row's background at (10, 29) in the row, the row at the list's (63, 35); the one icon frame sits
    // at (20, 38) to (64, 82).
    EXPECT_TRUE(PixelNear(*spPixels, 321 + 63 + 200, 138 + 35 + 70, kRowBack, 2)) << "the \"_S\" background";
    // On the screen the row background covers y 202 to 260 (138 + 35 + 29, then 59 rows). y 264 is
    // just past it, so the frame's colour shows again.
    EXPECT_TRUE(PixelNear(*spPixels, 321 + 63 + 200, 138 + 35 + 29 + 59 + 3, kFrameBack, 2)) << "59 high";
}

} // namespace
} // namespace test
