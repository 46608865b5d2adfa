// The external browser request: the worker makes the browser through the creation seam, turns the bars
// off, sizes it, navigates and shows it (or quits it); a worker that hangs does not hold the caller.
#include "WebWinTestSupport.h"

#include "client/windows/commerce/OpenBrowserPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

using Calls = std::vector<std::string>;

// The factory holds a pointer to the browser, so the browser is declared first: it is built before
// the factory and destroyed after it. Each test gets a new pair with empty records.
class BrowserPopupTest : public testing::Test
{
protected:
    RecordingBrowser m_kBrowser;
    RecordingBrowserFactory m_kFactory{&m_kBrowser};
};

TEST_F(BrowserPopupTest, ALongAddressIsCutAndTheBrowserShowsItWithoutBars)
{
    // The part before the padding is 30 characters long, so 30 + 1,070 gives 1,100 bytes, 77 more
    // than the 1,023 that are kept.
    const std::string kAddress = "https://shop.example/charge?t=" + std::string(1100 - 30, 'a');
    ASSERT_EQ(kAddress.size(), 1100u);
    EXPECT_TRUE(OpenBrowserPopup(kAddress.c_str(), 700, 800));
    ASSERT_EQ(m_kFactory.kProgIds, (std::vector<std::wstring>{L"InternetExplorer.Application"}));
    EXPECT_EQ(m_kFactory.kContexts[0], static_cast<DWORD>(CLSCTX_SERVER));
    // The whole list is compared, so the order counts too: the bars and the size come before the
    // navigation, and the browser is shown last. The -1 is VARIANT_TRUE.
    EXPECT_EQ(m_kBrowser.kCalls, (Calls{"put_ToolBar 0", "put_AddressBar 0", "put_MenuBar 0", "put_StatusBar 0",
                                        "put_Width 700", "put_Height 800", "put_Resizable 0", "Navigate",
                                        "put_Visible -1"}));
    ASSERT_EQ(m_kBrowser.kAddresses.size(), 1u);
    EXPECT_EQ(m_kBrowser.kAddresses[0], std::wstring(kAddress.begin(), kAddress.begin() + 1023))
        << "the first 1,023 bytes, the field's terminator after them";
    EXPECT_EQ(m_kBrowser.GetRefCount(), 0) << "the worker released every reference";
}

TEST_F(BrowserPopupTest, TheAddressIsReadInCodePage949)
{
    // "가" in code page 949.
    EXPECT_TRUE(OpenBrowserPopup("https://shop.example/?n=\xB0\xA1", 400, 300));
    ASSERT_EQ(m_kBrowser.kAddresses.size(), 1u);
    // The two bytes B0 A1 become one wide character; a byte-by-byte widening would give two.
    EXPECT_EQ(m_kBrowser.kAddresses[0], L"https://shop.example/?n=\uAC00");
}

TEST_F(BrowserPopupTest, AFailedNavigationQuitsTheBrowserAndNeverShowsIt)
{
    m_kBrowser.kFailing = "Navigate";
    // The answer is still true, because it tells that the worker ended in time, not that the page
    // opened.
    EXPECT_TRUE(OpenBrowserPopup("https://shop.example/charge", 700, 800));
    // Only the last two calls matter here; the calls that set up the window come before them.
    const Calls kTail(m_kBrowser.kCalls.end() - 2, m_kBrowser.kCalls.end());
    EXPECT_EQ(kTail, (Calls{"Navigate", "Quit"}));
    EXPECT_TRUE(m_kBrowser.CallsNamed("put_Visible").empty());
    EXPECT_EQ(m_kBrowser.GetRefCount(), 0);
}

TEST_F(BrowserPopupTest, ABrowserThatCannotBeMadeEndsTheWorker)
{
    // Creation fails, so one attempt is recorded and no call reaches the browser.
    m_kFactory.hCreate = REGDB_E_CLASSNOTREG;
    EXPECT_TRUE(OpenBrowserPopup("https://shop.example/charge", 700, 800));
    EXPECT_EQ(m_kFactory.kProgIds.size(), 1u);
    EXPECT_TRUE(m_kBrowser.kCalls.empty());
}

TEST_F(BrowserPopupTest, AWorkerThatHangsReturnsControlAfterTheLimit)
{
    // A manual-reset event stays set, so the worker passes the gate even if it gets there after
    // SetEvent.
    const HANDLE hGate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_kBrowser.hNavigateGate = hGate;
    // The setter answers the former limit, which is put back at the end so that later tests wait
    // as usual.
    const unsigned long ulSaved = SetBrowserPopupWaitLimit(50);
    EXPECT_EQ(ulSaved, kBrowserPopupWaitLimit);
    EXPECT_FALSE(OpenBrowserPopup("https://shop.example/charge", 700, 800)) << "the caller stopped waiting";
    EXPECT_TRUE(m_kBrowser.CallsNamed("put_Visible").empty()) << "the browser is still starting";

    // The worker goes on with its own copy of the request once the browser answers.
    SetEvent(hGate);
    // The worker writes the records on its own thread, so they are read only after it has released
    // the browser. The wait also keeps the gate and the browser alive until the worker is done
    // with them.
    ASSERT_EQ(WaitForSingleObject(m_kBrowser.hReleased, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(m_kBrowser.kAddresses, (std::vector<std::wstring>{L"https://shop.example/charge"}));
    EXPECT_EQ(m_kBrowser.CallsNamed("put_Visible"), (Calls{"put_Visible -1"}));
    SetBrowserPopupWaitLimit(ulSaved);
    CloseHandle(hGate);
}

} // namespace
} // namespace test
