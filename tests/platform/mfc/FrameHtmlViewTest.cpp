/*
 * Checks the pane of an HTML view and the site object that answers for it, both with and without
 * COM on the thread. Tests that want a browser declare an OleScope first, so it is destroyed last
 * and COM outlives the view. The site test needs neither: it builds the site directly and
 * questions it through its COM interfaces, before and after Detach.
 */
#include "platform/mfc/CFrameHtmlSite.h"
#include "platform/mfc/CFrameHtmlView.h"

#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <ole2.h>

namespace {

class FlaggedView : public CFrameHtmlView
{
public:
    // The flags are not zero, so the view's answer can be told from the zero a detached site
    // gives.
    DWORD GetHostFlags() const override { return DOCHOSTUIFLAG_SCROLL_NO | DOCHOSTUIFLAG_NO3DBORDER; }
};

// COM for one test (the view embeds the browser only where COM is set up on the thread).
struct OleScope
{
    // A thread that was already initialized answers S_FALSE, which counts as success and needs its
    // own OleUninitialize. Only a failed call must not be balanced, hence the stored result.
    OleScope() : ok(SUCCEEDED(OleInitialize(nullptr))) {}
    ~OleScope()
    {
        if (ok)
            OleUninitialize();
    }
    bool ok;
};

} // namespace

TEST(CFrameHtmlView, CreatesAVisibleChildPaneWithTheIdAndPlaceGiven)
{
    OleScope ole;
    test::TestWindow parent(800, 600);
    FlaggedView view;
    ASSERT_TRUE(view.Create(parent.Handle(), 1006, {0, 26, 742, 416}));
    const HWND pane = view.GetSafeHwnd();
    EXPECT_EQ(GetParent(pane), parent.Handle());
    EXPECT_EQ(GetDlgCtrlID(pane), 1006);
    EXPECT_TRUE((GetWindowLongPtrW(pane, GWL_STYLE) & WS_VISIBLE) != 0);
    RECT place{};
    GetWindowRect(pane, &place);
    // GetWindowRect answers in screen coordinates, while the pane was placed in the parent's
    // client area. The rectangle is converted as two points, its top left and bottom right
    // corners.
    MapWindowPoints(nullptr, parent.Handle(), reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, 0);
    EXPECT_EQ(place.top, 26);
    EXPECT_EQ(place.right, 742);
    EXPECT_EQ(place.bottom, 416);
    EXPECT_FALSE(view.Create(parent.Handle(), 1006, {0, 0, 10, 10})) << "one pane per view";
}

TEST(CFrameHtmlView, WithoutTheBrowserThePaneStaysEmptyAndRefusesBrowserCalls)
{
    // No COM on this thread: the browser control cannot be had.
    test::TestWindow parent(400, 300);
    CFrameHtmlView view;
    ASSERT_TRUE(view.Create(parent.Handle(), 7, {0, 0, 200, 100}));
    EXPECT_FALSE(view.HasBrowser());
    EXPECT_FALSE(view.Navigate(L"about:blank"));
    EXPECT_FALSE(view.SetBrowserRect({-2, -2, 200, 100}));
    RECT browser{};
    EXPECT_FALSE(view.GetBrowserRect(browser));
    EXPECT_TRUE(IsWindow(view.GetSafeHwnd()));
}

TEST(CFrameHtmlView, EmbeddedBrowserTakesItsPlaceInsideThePane)
{
    OleScope ole;
    test::TestWindow parent(800, 600);
    FlaggedView view;
    ASSERT_TRUE(view.Create(parent.Handle(), 1006, {0, 26, 742, 416}));
    // Create succeeds without a browser too, so its result alone cannot tell whether the rest can
    // run.
    if (!view.HasBrowser())
        GTEST_SKIP() << "this Wine prefix has no browser control to embed";
    ASSERT_TRUE(view.SetBrowserRect({-2, -2, 742, 390}));
    RECT browser{};
    ASSERT_TRUE(view.GetBrowserRect(browser));
    EXPECT_EQ(browser.left, -2);
    EXPECT_EQ(browser.top, -2);
    // The rectangle given holds edges, not sizes: 742 - (-2) is 744 wide and 390 - (-2) is 392
    // high.
    EXPECT_EQ(browser.right - browser.left, 744);
    EXPECT_EQ(browser.bottom - browser.top, 392);
}

TEST(CFrameHtmlSite, AnswersTheViewsHostFlagsThroughTheHostUiHandler)
{
    test::TestWindow parent;
    FlaggedView view;
    // Lives on the heap because its reference count ends it. It starts with one reference and the
    // two queries below add one each, so the third Release must answer 0.
    auto* site = new CFrameHtmlSite(&view, parent.Handle());
    IDocHostUIHandler* handler = nullptr;
    ASSERT_EQ(site->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(&handler)), S_OK);
    DOCHOSTUIINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_EQ(handler->GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.dwFlags, static_cast<DWORD>(DOCHOSTUIFLAG_SCROLL_NO | DOCHOSTUIFLAG_NO3DBORDER));

    HWND window = nullptr;
    IOleInPlaceSite* inPlace = nullptr;
    ASSERT_EQ(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace)), S_OK);
    EXPECT_EQ(inPlace->GetWindow(&window), S_OK);
    EXPECT_EQ(window, parent.Handle()) << "the control is placed inside the pane";

    // Interfaces already handed out stay callable after this. The flags call still succeeds and
    // overwrites the earlier value in info with 0, while GetWindow has no pane to give and fails.
    site->Detach();
    EXPECT_EQ(handler->GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.dwFlags, 0u) << "a detached site no longer reaches the view";
    EXPECT_EQ(inPlace->GetWindow(&window), E_FAIL);

    inPlace->Release();
    handler->Release();
    EXPECT_EQ(site->Release(), 0u);
}
