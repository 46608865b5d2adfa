#pragma once
// A visible top-level window installed as the game window (g_hAppWindow) for the holder's lifetime: the
// parent of the dialogs' native fields. The previous game window is put back when it goes.

#include <windows.h>

namespace test {

class TestGameWindow
{
public:
    TestGameWindow();
    ~TestGameWindow();
    TestGameWindow(const TestGameWindow&) = delete;
    TestGameWindow& operator=(const TestGameWindow&) = delete;
    HWND Get() const { return m_hWindow; }

private:
    HWND m_hWindow = nullptr;
    void* m_pSaved = nullptr;
};

} // namespace test
