/*
 * Swaps a newly created window into g_hAppWindow and puts the old value back before destroying it,
 * so the global does not name a destroyed handle.
 */
#include "support/windows/TestGameWindow.h"

#include "client/shell/ShellGlobals.h"

namespace test {

TestGameWindow::TestGameWindow()
{
    m_hWindow = CreateWindowExW(0, L"STATIC", L"game", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    m_pSaved = g_hAppWindow;
    g_hAppWindow = m_hWindow;
}

TestGameWindow::~TestGameWindow()
{
    g_hAppWindow = m_pSaved;
    DestroyWindow(m_hWindow);
}

} // namespace test
