// Our browser stand-in's pages go through the shell's one launch routine once the opener is installed:
// a plain web address reaches the shell (replaced by a recorder here), anything else is refused there.
#include "client/shell/ShellLaunch.h"
#include "client/windows/commerce/IWebBrowserFactory.h"
#include "client/windows/commerce/WebWindows.h"
#include "platform/browser/BrowserPageOpener.h"
#include "base/InstallSteps.h"

#include <gtest/gtest.h>

#include <exdisp.h>
#include <oleauto.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_kOpened;

bool RecordOpen(const wchar_t* szFile, const wchar_t*)
{
    g_kOpened.emplace_back(szFile);
    return true;
}

class WebPageOpenerTest : public testing::Test
{
protected:
    InstallSteps m_kOpener; // the launch routine as the stand-in's page opener, as the program has it
    void SetUp() override
    {
        g_kOpened.clear();
        m_pfnSaved = SetShellOpen(&RecordOpen);
        m_kOpener.Seam(&SetBrowserPageOpener, GetLaunchPageOpener());
    }
    void TearDown() override
    {
        m_kOpener.UndoAll();
        SetShellOpen(m_pfnSaved);
    }

    // The default creation seam's external browser, navigated to the address and made visible.
    static void ShowExternally(const wchar_t* szAddress)
    {
        IUnknown* pObject = nullptr;
        ASSERT_EQ(GetWebBrowserFactory().CreateBrowser(L"InternetExplorer.Application", CLSCTX_SERVER, &pObject), S_OK);
        IWebBrowser2* pBrowser = nullptr;
        ASSERT_EQ(pObject->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&pBrowser)), S_OK);
        pObject->Release();
        BSTR szText = SysAllocString(szAddress);
        VARIANT kEmpty;
        VariantInit(&kEmpty);
        EXPECT_EQ(pBrowser->Navigate(szText, &kEmpty, &kEmpty, &kEmpty, &kEmpty), S_OK);
        SysFreeString(szText);
        EXPECT_EQ(pBrowser->put_Visible(VARIANT_TRUE), S_OK);
        pBrowser->Release();
    }

    ShellOpenFn m_pfnSaved = nullptr;
};

TEST_F(WebPageOpenerTest, APlainWebAddressReachesTheShellOnce)
{
    ShowExternally(L"https://shop.example/charge?u=1");
    EXPECT_EQ(g_kOpened, (std::vector<std::wstring>{L"https://shop.example/charge?u=1"}));
}

TEST_F(WebPageOpenerTest, AnythingElseIsRefused)
{
    for (const wchar_t* szAddress : {L"file:///c:/x", L"cmd.exe", L"http://a.example/x y"})
        ShowExternally(szAddress);
    EXPECT_TRUE(g_kOpened.empty());
}

TEST_F(WebPageOpenerTest, RemovingPutsTheAbsentOpenerBack)
{
    m_kOpener.UndoAll();
    ShowExternally(L"https://shop.example/charge");
    EXPECT_TRUE(g_kOpened.empty());
    m_kOpener.Seam(&SetBrowserPageOpener, GetLaunchPageOpener());
    ShowExternally(L"https://shop.example/charge");
    EXPECT_EQ(g_kOpened.size(), 1u);
}

} // namespace
