// The application's initialisation with the engine facade: the device, the display modes, the stored
// size applied to the window and the device, the loop, and shutdown.
#include "EngineTestSupport.h"
#include "GameArchives.h"

#include "client/app/startup/CGameApp.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResolution.h"
#include "client/ui/IUiHost.h"
#include "client/ui/IWorldView.h"
#include "client/ui/cIcon.h"

#include "engine/main/render/Ni2DBuffer.h"
#include "engine/main/render/NiRenderTargetGroup.h"

#include "support/install/models/InstallFiles.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the real application object against the engine and the archives, from window creation
// through Init or Run to Shutdown. The fixture adds the game archives to the engine test's folder
// and settings, since Init loads its tables from them. The tests compare the globals that Init
// fills with the window, the device and the stored settings, then check what Shutdown leaves
// behind. A test that calls Init itself must also call Shutdown, whereas Run does both.
class GameAppEngineTest : public app_test::EngineTest
{
protected:
    // The tests open their window through CreateMainWindow, so the base fixture is told not to
    // make one.
    GameAppEngineTest() { m_bMakeWindow = false; }
    void SetUp() override
    {
        // The base set-up goes first: the archives are written into whatever folder is current
        // when GameArchives is built.
        app_test::EngineTest::SetUp();
        // The start-up table load of Init reads the game data tables from the archives.
        m_pArchives = std::make_unique<test::GameArchives>(test::GameArchives::InCurrentFolder{});
        ASSERT_TRUE(m_pArchives->Opened());
    }
    void TearDown() override
    {
        // Closes the archives, drops the tables and takes the file hooks out of the engine before
        // the base fixture tears down.
        m_pArchives.reset();
        // Init changes these globals to the corrected size, so they are put back for the tests
        // that follow in this process.
        g_nScreenWidth = 1024;
        g_nScreenHeight = 768;
        app_test::EngineTest::TearDown();
    }

    std::unique_ptr<test::GameArchives> m_pArchives;
};

TEST_F(GameAppEngineTest, RunReturnsTheQuitCodeAndTheAppOwnsItsPointer)
{
    // PostThreadMessageW fails for a thread that has no message queue yet, and this first peek
    // makes Windows create one.
    MSG kQueue{};
    PeekMessageW(&kQueue, nullptr, 0, 0, PM_NOREMOVE); // this thread's message queue exists
    {
        App::CGameApp kApp;
        EXPECT_EQ(&kApp, g_pGameApp);
        EXPECT_EQ(&kApp, g_pWin32App);
        ASSERT_TRUE(kApp.CreateMainWindow(NewClassName().c_str(), L"Game", 0, 0, 1024, 768, false));
        // Windows hands out WM_QUIT after the other posted messages, so the loop has to take this
        // one before it ends with code 7.
        PostThreadMessageW(GetCurrentThreadId(), WM_USER + 1, 0, 0);
        PostQuitMessage(7);
        test::MessageBoxRecorder kBoxes;
        EXPECT_EQ(7, kApp.Run());
        EXPECT_EQ(0u, kBoxes.Count());
        MSG kLeft{};
        EXPECT_FALSE(PeekMessageW(&kLeft, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE)) << "the loop took it";
        EXPECT_EQ(nullptr, g_pResolution) << "shutdown freed the display modes";
        EXPECT_EQ(nullptr, g_pIcon) << "and the icon renderer";
        EXPECT_NE(nullptr, g_pEngine) << "the facade outlives the application";
        DestroyWindow(kApp.GetHwnd());
        // Takes out a WM_QUIT that may still be waiting, which would otherwise end the loop of the
        // next test on this thread.
        PeekMessageW(&kLeft, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    EXPECT_EQ(nullptr, g_pGameApp);
    EXPECT_EQ(nullptr, g_pWin32App);
}

TEST_F(GameAppEngineTest, InitGivesTheWindowAndTheDeviceTheStoredSizeOnceTheDisplayModesCorrectedIt)
{
    m_pResist->m_Global.nScreenWidth = 800; // below the smallest listed size: reset to the desktop's
    m_pResist->m_Global.nScreenHeight = 600;
    App::CGameApp kApp;
    ASSERT_TRUE(kApp.CreateMainWindow(NewClassName().c_str(), L"Game", 0, 0, 1024, 768, false));
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(kApp.Init());
    EXPECT_EQ(0u, kBoxes.Count());
    ASSERT_NE(nullptr, g_pEngine);
    ASSERT_NE(nullptr, g_pResolution);
    EXPECT_NE(nullptr, g_pIcon) << "made once the device and the fonts exist";
    // Reads the settings again after Init, so the size looked up is the corrected one and not 800
    // by 600. The result depends on the desktop, so the test asks whether it is a listed mode and
    // not for fixed numbers.
    EXPECT_NE(nullptr, g_pResolution->FindMode(static_cast<int>(m_pResist->m_Global.nScreenWidth),
                                               static_cast<int>(m_pResist->m_Global.nScreenHeight)));
    EXPECT_FALSE(kApp.IsFullScreen());
    EXPECT_EQ(static_cast<int>(kApp.GetClientWidth()), g_nScreenWidth);
    EXPECT_EQ(static_cast<int>(kApp.GetClientHeight()), g_nScreenHeight);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    RECT kClient{};
    GetClientRect(kApp.GetHwnd(), &kClient);
    EXPECT_EQ(g_nScreenWidth, kClient.right);
    EXPECT_EQ(g_nScreenHeight, kClient.bottom);
    Ni2DBuffer* pBackBuffer = g_pEngine->GetRenderer()->GetDefaultRenderTargetGroup()->GetBuffer(0);
    ASSERT_NE(nullptr, pBackBuffer);
    EXPECT_EQ(static_cast<uint32_t>(g_nScreenWidth), pBackBuffer->GetWidth()) << "the device took the window's size";
    EXPECT_EQ(static_cast<uint32_t>(g_nScreenHeight), pBackBuffer->GetHeight());
    EXPECT_EQ(g_pEngine->GetFirstFont(), UI::GetUiHost().GetFirstFont()) << "the interface reaches the fonts";
    // The values are easy to tell apart: the position must come back as 1, 2, 3 and the base
    // height as 120. After Shutdown the same object must give a base height of 0, which shows that
    // the reader was taken out.
    CsC_AvObject kObject;
    kObject.SetPos(1.0f, 2.0f, 3.0f);
    kObject.m_fModelHeight = 120.0f;
    const UI::sPREVIEW_OBJECT kSeen = UI::GetWorldView().DescribePreviewObject(&kObject);
    EXPECT_FALSE(kSeen.bLoaded) << "the interface reads a character object: not loaded yet";
    EXPECT_EQ(kSeen.kPos, NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(kSeen.fBaseHeight, 120.0f);
    EXPECT_FLOAT_EQ(kSeen.fHeight, kObject.GetToolHeight());

    kApp.Shutdown();
    EXPECT_EQ(nullptr, UI::GetUiHost().GetFirstFont());
    EXPECT_FLOAT_EQ(UI::GetWorldView().DescribePreviewObject(&kObject).fBaseHeight, 0.0f) << "seam removed";
    DestroyWindow(kApp.GetHwnd());
    MSG kQuit{};
    PeekMessageW(&kQuit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

TEST_F(GameAppEngineTest, TheIconSheetsTakeTheirPicturesFromTheInterfaceFolder)
{
    // The item sheet and a cash shop page as loose pictures of the installation's interface folder.
    constexpr int kCashShopPage = 2101;
    // Both pictures must be on disk before the sheets are asked for. Sheet 2101 is expected to
    // come from CashShop2_101.tga.
    ASSERT_TRUE(test::WritePicture(Folder().Path(), "data\\interface\\Icon\\Icon03.bmp",
                                   test::CheckeredBitmap(512, 512, 0x40A040, 32)));
    ASSERT_TRUE(test::WritePicture(Folder().Path(), "data\\interface\\Icon\\CashShop2_101.tga",
                                   test::PlainPicture(480, 480, 0xC0C020)));
    App::CGameApp kApp;
    ASSERT_TRUE(kApp.CreateMainWindow(NewClassName().c_str(), L"Game", 0, 0, 1024, 768, false));
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(kApp.Init());
    ASSERT_NE(nullptr, g_pIcon);
    EXPECT_NE(nullptr, g_pIcon->GetSheetTexture(cIcon::SHEET_ITEM)) << "the item icons draw their picture";
    EXPECT_NE(nullptr, g_pIcon->GetSheetTexture(kCashShopPage)) << "and so do the cash shop's packages";

    kApp.Shutdown();
    DestroyWindow(kApp.GetHwnd());
    MSG kQuit{};
    PeekMessageW(&kQuit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

} // namespace
