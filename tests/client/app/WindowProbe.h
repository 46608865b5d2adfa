#pragma once
// The window part of the application alone, with an application that handles nothing: for the tests of
// the window's creation and messages. Its destructor destroys the window, unregisters its class and
// takes away the quit message the destruction posted.

#include "client/app/startup/CWin32App.h"

#include <windows.h>

namespace test {

class WindowProbe : public App::CWin32App
{
public:
    bool Init() override { return true; }
    void OnIdle() override {}
    void Shutdown() override {}
    LRESULT MsgProc(const App::sAPP_MESSAGE& message) override
    {
        ++messages;
        return message.uMessage == handledMessage ? 1 : 0;
    }

    ~WindowProbe() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow(m_hWnd);
        UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
        MSG quit;
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }

    static constexpr wchar_t kClassName[] = L"OrvantaWindowTest";
    UINT handledMessage = 0;
    int messages = 0;
};

} // namespace test
