// The cursor on a real window: messages posted to a test window whose procedure hands them to the
// cursor, with the system cursor put on the window first.
#include "CursorTestSupport.h"

#include <windows.h>

namespace test {
namespace {

LRESULT CALLBACK TestWindowProc(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    if (g_pCursor != nullptr)
        g_pCursor->OnMessage(uMessage, wParam, lParam);
    return DefWindowProcW(hWnd, uMessage, wParam, lParam);
}

HWND s_hWindow = nullptr;

class CCursorWindowTest : public CursorTest {
protected:
    void SetUp() override
    {
        CursorTest::SetUp();
        WNDCLASSW kClass{};
        kClass.lpfnWndProc = &TestWindowProc;
        kClass.hInstance = GetModuleHandleW(nullptr);
        kClass.lpszClassName = L"OrvantaCursorTest";
        RegisterClassW(&kClass);
        s_hWindow = CreateWindowExW(0, kClass.lpszClassName, L"cursor", WS_POPUP | WS_VISIBLE, 100, 80, 400, 300,
                                    nullptr, nullptr, kClass.hInstance, nullptr);
        ASSERT_NE(s_hWindow, nullptr);
        SetForegroundWindow(s_hWindow);
        Pump();
        g_hAppWindow = s_hWindow;
    }
    void TearDown() override
    {
        ReleaseCapture();
        DestroyWindow(s_hWindow);
        s_hWindow = nullptr;
        UnregisterClassW(L"OrvantaCursorTest", GetModuleHandleW(nullptr));
        CursorTest::TearDown();
    }
    static void Pump()
    {
        MSG kMessage;
        while (PeekMessageW(&kMessage, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&kMessage);
            DispatchMessageW(&kMessage);
        }
    }
    // Puts the system cursor at a client point of the window, posts the message and pumps.
    void PostAt(UINT uMessage, int x, int y, WPARAM wParam = 0)
    {
        POINT kScreen{x, y};
        ClientToScreen(s_hWindow, &kScreen);
        SetCursorPos(kScreen.x, kScreen.y);
        PostMessageW(s_hWindow, uMessage, wParam, MAKELPARAM(x, y));
        Pump();
    }
    // Frames of one click: the state after the down, after a frame with nothing, after the up.
    std::vector<int> ClickFrames(UINT uDown, UINT uUp)
    {
        std::vector<int> kStates;
        PostAt(uDown, 50, 60);
        kStates.push_back(m_pCursor->GetButtonState());
        m_pCursor->EndFrame();
        kStates.push_back(m_pCursor->GetButtonState());
        m_pCursor->EndFrame();
        PostAt(uUp, 50, 60);
        kStates.push_back(m_pCursor->GetButtonState());
        m_pCursor->EndFrame();
        return kStates;
    }
};

TEST_F(CCursorWindowTest, ClicksOverThreeFramesFollowTheHandedness)
{
    SetLeftPrimary(true);
    EXPECT_EQ(ClickFrames(WM_LBUTTONDOWN, WM_LBUTTONUP), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(ClickFrames(WM_RBUTTONDOWN, WM_RBUTTONUP), (std::vector<int>{4, 6, 5}));
    SetLeftPrimary(false);
    EXPECT_EQ(ClickFrames(WM_LBUTTONDOWN, WM_LBUTTONUP), (std::vector<int>{4, 6, 5}));
    EXPECT_EQ(ClickFrames(WM_RBUTTONDOWN, WM_RBUTTONUP), (std::vector<int>{1, 3, 2}));
}

TEST_F(CCursorWindowTest, ThePointIsInClientPixels)
{
    PostAt(WM_MOUSEMOVE, 123, 45);
    EXPECT_EQ(m_pCursor->GetPos(), (CsPoint{123, 45}));
    // The wheel carries its point on the screen.
    POINT kScreen{10, 10};
    ClientToScreen(s_hWindow, &kScreen);
    PostMessageW(s_hWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, 240), MAKELPARAM(kScreen.x, kScreen.y));
    Pump();
    EXPECT_EQ(m_pCursor->GetWheel(), 240);
    EXPECT_EQ(m_pCursor->GetPos(), (CsPoint{10, 10}));
}

// The system cursor already stands elsewhere when the messages are handled (moved on, or not caught up
// with the pointer): the buttons are taken where they happened, so a press on a window is not acted on at
// another point, and the messages that follow them without a point of their own (capture, cursor shape,
// context menu, a timer) leave it there; a move reads the cursor where it stands.
TEST_F(CCursorWindowTest, ButtonsAreTakenWhereTheyHappened)
{
    POINT kElsewhere{300, 200};
    ClientToScreen(s_hWindow, &kElsewhere);
    SetCursorPos(kElsewhere.x, kElsewhere.y);
    Pump(); // the move to it
    const struct {
        UINT uMessage;
        WPARAM wParam;
        int x, y;
    } kCases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, 50, 60}, {WM_LBUTTONUP, 0, 51, 61},     {WM_LBUTTONDBLCLK, MK_LBUTTON, 52, 62},
        {WM_RBUTTONDOWN, MK_RBUTTON, 70, 20}, {WM_RBUTTONUP, 0, 71, 21},     {WM_MBUTTONDOWN, MK_MBUTTON, 5, 6},
        {WM_MBUTTONUP, 0, 7, 8},
    };
    for (const auto& c : kCases) {
        PostMessageW(s_hWindow, c.uMessage, c.wParam, MAKELPARAM(c.x, c.y));
        Pump();
        EXPECT_EQ(m_pCursor->GetPos(), (CsPoint{c.x, c.y})) << "message " << c.uMessage;
    }
    ReleaseCapture();
    PostMessageW(s_hWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 60));
    Pump();
    EXPECT_EQ(m_pCursor->CheckClickBox(40, 50, 20, 20), CCursor::PRIMARY_DOWN) << "the press is on the box";
    PostMessageW(s_hWindow, WM_LBUTTONUP, 0, MAKELPARAM(50, 60));
    Pump();
    PostMessageW(s_hWindow, WM_TIMER, 1, 0);
    Pump();
    EXPECT_EQ(m_pCursor->GetPos(), (CsPoint{50, 60})) << "no point of its own";
    PostMessageW(s_hWindow, WM_MOUSEMOVE, 0, MAKELPARAM(40, 45));
    Pump();
    EXPECT_EQ(m_pCursor->GetPos(), (CsPoint{300, 200})) << "a move reads the cursor";
    PostMessageW(s_hWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 60));
    Pump();
    PostMessageW(s_hWindow, WM_LBUTTONUP, 0, MAKELPARAM(50, 60));
    Pump();
    PostMessageW(s_hWindow, WM_MOUSELEAVE, 0, 0);
    Pump();
    EXPECT_EQ(m_pCursor->GetPos(), (CsPoint{50, 60})) << "a leave while the cursor reads inside";
    POINT kOutside{-50, -40};
    ClientToScreen(s_hWindow, &kOutside);
    SetCursorPos(kOutside.x, kOutside.y);
    PostMessageW(s_hWindow, WM_MOUSELEAVE, 0, 0);
    Pump();
    EXPECT_EQ(m_pCursor->GetPos(), (CsPoint{-50, -40})) << "having left the window, it is read where it stands";
}

TEST_F(CCursorWindowTest, APressCapturesTheMouseAndAReleaseLetsItGo)
{
    PostAt(WM_LBUTTONDOWN, 20, 20);
    EXPECT_EQ(GetCapture(), s_hWindow);
    PostAt(WM_LBUTTONUP, 20, 20);
    EXPECT_EQ(GetCapture(), nullptr);
    PostAt(WM_RBUTTONDOWN, 20, 20);
    EXPECT_EQ(GetCapture(), s_hWindow);
    PostAt(WM_RBUTTONUP, 20, 20);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CCursorWindowTest, LeavingTheWindowEndsTheDragAndShowsTheCursor)
{
    m_pCursor->HideSystemCursor();
    m_kInput.SetRotating(true);
    PostAt(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(m_kInput.IsRotating());
    EXPECT_TRUE(m_pCursor->IsSystemCursorShown());
    EXPECT_EQ(m_pCursor->GetShape(), CCursor::SHAPE_DEFAULT);
}

TEST_F(CCursorWindowTest, ASecondaryCameraDragEndsWithTheCursorShownAndState0)
{
    SetLeftPrimary(true);
    PostAt(WM_RBUTTONDOWN, 30, 30);
    EXPECT_EQ(m_pCursor->GetButtonState(), 4);
    m_kInput.SetRotating(true);  // the game input turns the camera and hides the cursor
    m_pCursor->HideSystemCursor();
    m_pCursor->EndFrame();
    PostAt(WM_MOUSEMOVE, 40, 30, MK_RBUTTON);
    EXPECT_EQ(m_pCursor->GetButtonState(), 6);
    PostAt(WM_RBUTTONUP, 40, 30);
    EXPECT_EQ(m_pCursor->GetButtonState(), 0);
    EXPECT_TRUE(m_pCursor->IsSystemCursorShown());
    EXPECT_FALSE(m_kInput.IsRotating());
}

TEST_F(CCursorWindowTest, TheShapeBecomesTheWindowClassCursor)
{
    const HCURSOR hArrow = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    const HCURSOR hCross = LoadCursorW(nullptr, MAKEINTRESOURCEW(32515));
    m_pCursor->LoadCursorShape(0, L"NoSuchFolder\\DEFAULT_CUR", 32512, nullptr);  // IDC_ARROW
    m_pCursor->LoadCursorShape(5, L"NoSuchFolder\\ATTACK_CUR", 32515, nullptr);   // IDC_CROSS
    m_pCursor->SetShape(CCursor::SHAPE_ATTACK);
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(s_hWindow, GCLP_HCURSOR)), hCross);
    m_pCursor->SetShape(CCursor::SHAPE_DEFAULT);
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(s_hWindow, GCLP_HCURSOR)), hArrow);
    m_pCursor->HideSystemCursor();
    EXPECT_EQ(GetClassLongPtrW(s_hWindow, GCLP_HCURSOR), 0);
    m_pCursor->SetShape(CCursor::SHAPE_ATTACK);
    EXPECT_EQ(GetClassLongPtrW(s_hWindow, GCLP_HCURSOR), 0) << "hidden: SetShape changes nothing";
    m_pCursor->ShowSystemCursor();
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(s_hWindow, GCLP_HCURSOR)), hArrow);
    // An index outside the six shapes names no cursor.
    m_pCursor->SetShape(9);
    EXPECT_EQ(m_pCursor->GetShape(), 9);
    EXPECT_EQ(GetClassLongPtrW(s_hWindow, GCLP_HCURSOR), 0);
}

} // namespace
} // namespace test
