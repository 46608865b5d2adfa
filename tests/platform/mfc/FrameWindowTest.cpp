/*
 * Binds objects to existing windows and checks that messages pass through the object only while
 * the two are tied together. Either side may end first, so one test destroys the object before the
 * window and another the window before the object. CountingWindow counts text changes on their way
 * through and notes when it is told that its window is gone.
 */
#include "platform/mfc/CFrameWindow.h"

#include "support/TestWindow.h"

#include <gtest/gtest.h>

namespace {

class CountingWindow : public CFrameWindow
{
public:
    int paints = 0;
    int setTexts = 0;
    bool gone = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counts and then passes the message on; without the base call below the window would not
        // take the new text.
        if (message == WM_SETTEXT)
            ++setTexts;
        return CFrameWindow::WindowProc(message, wParam, lParam);
    }
    void OnWindowGone() override { gone = true; }
};

} // namespace

TEST(CFrameWindow, RoutesMessagesWhileBoundAndLeavesTheRestToTheWindow)
{
    test::TestWindow window;
    ASSERT_TRUE(window.IsValid());
    CountingWindow object;
    ASSERT_TRUE(object.BindWindow(window.Handle()));
    EXPECT_FALSE(object.BindWindow(window.Handle())) << "one window per object";

    SetWindowTextW(window.Handle(), L"routed");
    EXPECT_EQ(object.setTexts, 1);
    wchar_t text[16] = {};
    GetWindowTextW(window.Handle(), text, 16);
    EXPECT_STREQ(text, L"routed") << "the default procedure still ran";

    object.UnbindWindow();
    SetWindowTextW(window.Handle(), L"direct");
    EXPECT_EQ(object.setTexts, 1) << "unbound objects see nothing";
}

TEST(CFrameWindow, ObjectThatDiesFirstUnhooksItself)
{
    test::TestWindow window;
    {
        CountingWindow object;
        ASSERT_TRUE(object.BindWindow(window.Handle()));
    }
    // Would call into the dead object if the hook were still there.
    EXPECT_TRUE(SetWindowTextW(window.Handle(), L"after"));
}

TEST(CFrameWindow, WindowThatDiesFirstIsForgotten)
{
    // Declared outside the inner scope, so the window is destroyed while the object is still bound
    // to it.
    CountingWindow object;
    {
        test::TestWindow window;
        ASSERT_TRUE(object.BindWindow(window.Handle()));
    }
    EXPECT_FALSE(object.IsBound());
    EXPECT_TRUE(object.gone);
    EXPECT_EQ(object.GetSafeHwnd(), nullptr);
}

TEST(CFrameWindow, HelpersMoveAndInvalidateTheBoundWindow)
{
    test::TestWindow window(300, 200);
    CountingWindow object;
    ASSERT_TRUE(object.BindWindow(window.Handle()));
    // The last two numbers are width and height, so the right edge lies at 20 + 150 = 170.
    object.MoveWindow(20, 30, 150, 100);
    RECT place = object.GetWindowRect();
    EXPECT_EQ(place.left, 20);
    EXPECT_EQ(place.top, 30);
    EXPECT_EQ(place.right - place.left, 150);
    object.MoveTo(40, 50);
    place = object.GetWindowRect();
    EXPECT_EQ(place.left, 40);
    EXPECT_EQ(place.right - place.left, 150) << "MoveTo keeps the size";

    ShowWindow(window.Handle(), SW_SHOWNOACTIVATE); // hidden windows keep no update region
    // Paints what showing the window made invalid. Otherwise the update region could still cover
    // the whole client area, and its left edge would be 0 instead of 5.
    UpdateWindow(window.Handle());
    object.InvalidateRect({5, 6, 15, 16}, false);
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(window.Handle(), &update, FALSE));
    EXPECT_EQ(update.left, 5);
    EXPECT_EQ(update.bottom, 16);
}
