// The web pages as the running game wires them: the windows library's installation installs the launch
// routine as the browser stand-in's page opener, so a page reaches the shell (replaced by a recorder here)
// only as a plain web address; the removal puts the absent opener back. The same installation registers
// the web window's creator.
#include "client/shell/ShellLaunch.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/WindowsInstall.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "platform/browser/BrowserPageOpener.h"

#include "support/client/FakeMessageBoxes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_kOpened;

bool RecordOpen(const wchar_t* szFile, const wchar_t*)
{
    g_kOpened.emplace_back(szFile);
    return true;
}

class WebPageWiring : public testing::Test
{
protected:
    WebPageWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        g_kOpened.clear();
        m_pfnSaved = SetShellOpen(&RecordOpen);
    }
    ~WebPageWiring() override
    {
        SetShellOpen(m_pfnSaved);
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::FakeMessageBoxes m_kMessages;
    ShellOpenFn m_pfnSaved = nullptr;
};

} // namespace

TEST_F(WebPageWiring, TheWindowsInstallationHandsTheStandInsPagesToTheLaunchRoutine)
{
    InstallWindows();
    EXPECT_TRUE(GetBrowserPageOpener().OpenPage(L"https://shop.example/charge"));
    EXPECT_FALSE(GetBrowserPageOpener().OpenPage(L"file:///c:/x")) << "the launch routine refuses it";
    std::unique_ptr<cBaseWindow> pWindow(CreateWindowByType(99, 0));
    RemoveWindows();
    EXPECT_EQ(g_kOpened, (std::vector<std::wstring>{L"https://shop.example/charge"}));
    ASSERT_NE(pWindow, nullptr) << "the installation made the web window's creator";
    EXPECT_EQ(pWindow->GetWindowName(), "WebWin");

    EXPECT_FALSE(GetBrowserPageOpener().OpenPage(L"https://shop.example/charge")) << "the absent opener";
    EXPECT_EQ(g_kOpened.size(), 1u);
}
