// The input system on Wine's real DirectInput: enumeration of the attached keyboard and mouse, and real
// keyboard and mouse events sent with SendInput into a test window that has the foreground. DirectInput
// delivers them as buffered elements through its own hooks, so what the devices read is what a player's
// keys and clicks produce.

#include "InputTestSupport.h"

#include "engine/input/NiInputAction.h"
#include "engine/input/NiInputActionMap.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

#include <string>

namespace {

constexpr uint32_t kKeyA = 30;          // key code of scan code 0x1E
constexpr uint32_t kKeyLeftShift = 42;  // scan code 0x2A
constexpr WORD kScanA = 0x1E;
constexpr WORD kScanLeftShift = 0x2A;
constexpr WORD kScanCapsLock = 0x3A;

// Lets queued messages, and the DirectInput hooks that watch them, run. Input sent with SendInput
// passes through the low-level hooks before SendInput returns; pumping a few rounds lets the window
// handle activation changes that unacquire foreground devices.
void Settle(HWND window)
{
    for (int round = 0; round < 5; ++round) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
    (void)window;
}

void SendKey(WORD scanCode, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = scanCode;
    input.ki.dwFlags = KEYEVENTF_SCANCODE | (up ? KEYEVENTF_KEYUP : 0);
    SendInput(1, &input, sizeof(input));
}

void SendMouse(DWORD flags, DWORD data = 0)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.mouseData = data;
    SendInput(1, &input, sizeof(input));
}

// Set when the watched window loses the activation or the focus: the display is shared with other test
// processes, whose windows may take the foreground at any moment.
bool g_bLostFocus = false;
WNDPROC g_pfnPreviousProc = nullptr;

LRESULT CALLBACK FocusWatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE) || message == WM_KILLFOCUS) {
        g_bLostFocus = true;
    }
    return CallWindowProcW(g_pfnPreviousProc, window, message, wParam, lParam);
}

// A shown test window and an input system on the real DirectInput made with the application's
// parameters. Scenarios with events run with the window in the foreground and the cursor inside it (a
// click outside would move the foreground away and unacquire both devices).
class RealInput : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_window.IsValid());
        g_pfnPreviousProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(m_window.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FocusWatchProc)));
        BringToFront(m_window.Handle());
        NiDI8InputSystem::DI8CreateParams params = test::ApplicationParams(m_window.Handle());
        m_spSystem = NiInputSystem::Create(&params);
        ASSERT_TRUE(m_spSystem) << "DirectInput 8 could not be created";
    }

    // Runs `scenario` with both devices open and the window in front. When another window takes the
    // foreground during it, its results mean nothing: it runs again, and after repeated interruptions
    // the test is skipped. Otherwise its failures are reported as they happened.
    void RunInFront(const std::function<void()>& scenario)
    {
        ASSERT_EQ(m_spSystem->CheckEnumerationStatus(), NiInputStatus::OK);
        m_pkKeyboard = m_spSystem->OpenKeyboard();
        m_pkMouse = m_spSystem->OpenMouse();
        ASSERT_TRUE(m_pkKeyboard && m_pkMouse);
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!BringToFront(m_window.Handle())) {
                continue;
            }
            m_spSystem->ReacquireDevices();
            if (Update() != NiInputStatus::OK) {  // drains anything from before
                continue;
            }
            g_bLostFocus = false;
            testing::TestPartResultArray results;
            {
                testing::ScopedFakeTestPartResultReporter reporter(
                    testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
                scenario();
                Settle(m_window.Handle());
            }
            if (g_bLostFocus || GetForegroundWindow() != m_window.Handle()) {
                continue;
            }
            for (int i = 0; i < results.size(); ++i) {
                const testing::TestPartResult& result = results.GetTestPartResult(i);
                if (result.failed()) {
                    ADD_FAILURE_AT(result.file_name() ? result.file_name() : "?", result.line_number())
                        << result.message();
                }
            }
            return;
        }
        GTEST_SKIP() << "other windows on the shared display kept taking the foreground from the test window";
    }

    static bool BringToFront(HWND window)
    {
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        SetActiveWindow(window);
        SetFocus(window);
        Settle(window);
        RECT client{};
        GetClientRect(window, &client);
        POINT centre{(client.right - client.left) / 2, (client.bottom - client.top) / 2};
        ClientToScreen(window, &centre);
        SetCursorPos(centre.x, centre.y);
        Settle(window);
        return GetForegroundWindow() == window;
    }

    uint32_t Update()
    {
        Settle(m_window.Handle());
        return m_spSystem->UpdateAllDevices();
    }

    test::TestWindow m_window;
    NiInputSystemPtr m_spSystem;
    NiInputKeyboard* m_pkKeyboard = nullptr;
    NiInputMouse* m_pkMouse = nullptr;
};

}  // namespace

TEST_F(RealInput, EnumerationDescribesKeyboardAndMouseOnly)
{
    EXPECT_EQ(m_spSystem->CheckEnumerationStatus(), NiInputStatus::OK);
    EXPECT_EQ(m_spSystem->CheckEnumerationStatus(), NiInputStatus::ENUMERATION_PENDING);

    const NiInputDeviceInfo* mouse = nullptr;
    const NiInputDeviceInfo* keyboard = nullptr;
    uint32_t port = 0;
    for (NiInputDeviceInfo* info = m_spSystem->GetFirstDeviceInfo(); info; info = m_spSystem->GetNextDeviceInfo()) {
        EXPECT_EQ(info->GetPort(), port++) << "ports number the descriptions in order";
        EXPECT_NE(info->GetType(), NiInputDeviceInfo::GAMEPAD) << info->GetProductName();
        if (info->GetType() == NiInputDeviceInfo::MOUSE && !mouse) {
            mouse = info;
        }
        if (info->GetType() == NiInputDeviceInfo::KEYBOARD && !keyboard) {
            keyboard = info;
        }
    }
    for (uint32_t slot = 0; slot < NiInputSystem::MAX_GAMEPADS; ++slot) {
        EXPECT_EQ(m_spSystem->GetGamePad(slot), nullptr) << "no game pad is attached";
    }
    ASSERT_NE(mouse, nullptr);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_FALSE(mouse->GetProductName().empty());
    EXPECT_GE(mouse->GetAxisCount(), 2u);
    EXPECT_GE(mouse->GetButtonCount(), 2u);
    ASSERT_GT(mouse->GetControlCount(), 0u);
    for (uint32_t i = 0; i < mouse->GetControlCount(); ++i) {
        const NiInputControlInfo* control = mouse->GetControl(i);
        EXPECT_EQ(control->GetIndex(), i);
        EXPECT_EQ(control->GetFlags(), control->GetKind() == NiInputControlInfo::AXIS ? 0x12u : 0x11u)
            << control->GetName();
    }
    EXPECT_GE(keyboard->GetButtonCount(), 100u) << "keys are counted among the buttons";

    NiInputMouse* opened = m_spSystem->OpenMouse();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(m_spSystem->OpenMouse(), opened) << "a second open returns the same device";
    EXPECT_EQ(opened->GetInfo(), mouse);
}

TEST_F(RealInput, KeyPressAndReleaseReachTheKeyboard)
{
    RunInFront([&] {
        SendKey(kScanA, false);
        EXPECT_EQ(Update(), NiInputStatus::OK);
        EXPECT_TRUE(m_pkKeyboard->KeyWentDown(kKeyA));
        EXPECT_TRUE(m_pkKeyboard->KeyIsDown(kKeyA));
        SendKey(kScanA, true);
        EXPECT_EQ(Update(), NiInputStatus::OK);
        EXPECT_TRUE(m_pkKeyboard->KeyWentUp(kKeyA));
        EXPECT_FALSE(m_pkKeyboard->KeyIsDown(kKeyA));
    });
}

TEST_F(RealInput, ShiftReachesTheMouseAndCapsLockToggles)
{
    RunInFront([&] {
        SendKey(kScanLeftShift, false);
        EXPECT_EQ(Update(), NiInputStatus::OK);
        EXPECT_TRUE(m_pkKeyboard->KeyIsDown(kKeyLeftShift));
        EXPECT_EQ(m_pkKeyboard->GetModifiers() & NiInputKeyboard::MOD_LSHIFT, NiInputKeyboard::MOD_LSHIFT);
        EXPECT_EQ(m_pkMouse->GetModifiers() & (1u << 14), 1u << 14) << "keyboard bit 6 into mouse bit 14";
        SendKey(kScanLeftShift, true);
        EXPECT_EQ(Update(), NiInputStatus::OK);
        EXPECT_EQ(m_pkKeyboard->GetModifiers() & NiInputKeyboard::MOD_LSHIFT, 0u);
        EXPECT_EQ(m_pkMouse->GetModifiers() & (1u << 14), 0u);

        const bool before = m_pkKeyboard->GetCapsLock();
        for (int press = 1; press <= 2; ++press) {
            SendKey(kScanCapsLock, false);
            SendKey(kScanCapsLock, true);
            EXPECT_EQ(Update(), NiInputStatus::OK);
            EXPECT_EQ(m_pkKeyboard->GetCapsLock(), press == 1 ? !before : before) << "press " << press;
        }
    });
}

TEST_F(RealInput, ClickWithinOneUpdateAndWheel)
{
    RunInFront([&] {
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        SendMouse(MOUSEEVENTF_LEFTUP);
        EXPECT_EQ(Update(), NiInputStatus::OK);
        EXPECT_FALSE(m_pkMouse->ButtonIsDown(0));
        EXPECT_TRUE(m_pkMouse->ButtonWentUp(0));
        EXPECT_FALSE(m_pkMouse->ButtonWentDown(0));

        SendMouse(MOUSEEVENTF_WHEEL, WHEEL_DELTA);
        EXPECT_EQ(Update(), NiInputStatus::OK);
        EXPECT_EQ(m_pkMouse->GetPositionDelta(NiInputMouse::AXIS_WHEEL), 120);
        EXPECT_EQ(Update(), NiInputStatus::OK);
        EXPECT_EQ(m_pkMouse->GetPositionDelta(NiInputMouse::AXIS_WHEEL), 0);
    });
}

TEST_F(RealInput, LosingTheForegroundLosesDevicesUntilReacquired)
{
    RunInFront([&] {
        {
            test::TestWindow other;
            ASSERT_TRUE(BringToFront(other.Handle()));
            Settle(m_window.Handle());
            EXPECT_EQ(m_spSystem->UpdateAllDevices(), NiInputStatus::DEVICE_LOST);
            EXPECT_EQ(m_spSystem->ReacquireDevices(), NiInputStatus::DEVICE_LOST) << "no acquire in the background";
        }
        ASSERT_TRUE(BringToFront(m_window.Handle()));
        g_bLostFocus = false;  // that loss was the point
        EXPECT_EQ(m_spSystem->ReacquireDevices(), NiInputStatus::OK);
        EXPECT_EQ(Update(), NiInputStatus::OK);
        SendKey(kScanA, false);
        EXPECT_EQ(Update(), NiInputStatus::OK);
        EXPECT_TRUE(m_pkKeyboard->KeyWentDown(kKeyA)) << "events arrive again after reacquiring";
        SendKey(kScanA, true);
        EXPECT_EQ(Update(), NiInputStatus::OK);
        EXPECT_FALSE(m_pkKeyboard->KeyIsDown(kKeyA));
    });
}

TEST_F(RealInput, KeyActionsOnRealEvents)
{
    RunInFront([&] {
        NiInputActionMapPtr map = new NiInputActionMap;
        map->AddAction(new NiInputAction(1, 0x20000000 + kKeyA));
        NiInputAction* duplicate = new NiInputAction(2, 0x20000000 + kKeyA);
        map->AddAction(duplicate);
        map->AddAction(new NiInputAction(3, 0x20000000 + kKeyLeftShift, NiInputAction::CONTINUOUS));
        EXPECT_EQ(m_spSystem->SetActionMap(map), NiInputStatus::MAP_KEYBOARD_FAILED);
        EXPECT_NE(duplicate->GetMapResult(), NiInputAction::MAPPED);
        EXPECT_EQ(m_spSystem->SetActionMap(map), NiInputStatus::OK) << "the same map again maps nothing";

        // Each update: the key action reports on press (255) and release (0) only; the continuous action
        // on the untouched shift key reports 0 every time.
        struct Step {
            int send;  // 0 nothing, 1 press A, 2 release A
            std::string reports;
        };
        const Step steps[] = {{1, "1:255 3:0"}, {0, "3:0"}, {2, "1:0 3:0"}, {0, "3:0"}};
        for (const Step& step : steps) {
            if (step.send) {
                SendKey(kScanA, step.send == 2);
            }
            Settle(m_window.Handle());
            EXPECT_EQ(m_spSystem->UpdateActionMap(), NiInputStatus::OK);
            std::string reports;
            for (NiActionData* data = m_spSystem->GetFirstActionData(); data; data = m_spSystem->GetNextActionData()) {
                reports += (reports.empty() ? "" : " ") + std::to_string(data->m_uiAppData) + ":" +
                           std::to_string(data->m_iValue);
            }
            EXPECT_EQ(reports, step.reports) << "step sending " << step.send;
            m_spSystem->ReleaseActionData();
        }
        EXPECT_EQ(m_spSystem->SetActionMap(nullptr), NiInputStatus::OK);
    });
}
