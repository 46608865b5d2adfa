#pragma once
// The window service as the window manager answers it: every window of a type through the live manager
// (g_pGameIF), and "no window, nothing happens" while there is none. The operations it does not answer
// keep the service's absent answers. Installed at start-up by the ui
// library's install file. Main thread only.

#include "client/shell/IWindows.h"

class WindowsGameInterface : public IWindows
{
public:
    bool IsWindowManagerCreated() override;
    bool IsShowWindow(int32_t nType) override;
    bool HasWindow(int32_t nType) override;  // made by the manager, shown or not
    void OpenWindow(int32_t nType) override;
    void OpenWindowValue(int32_t nType, int32_t nValue) override;
    void OpenWindowSub(int32_t nType, int32_t nSubID, int32_t nValue) override;
    // Only the bag windows are reopened: a new bag page opens as the bag hot key opens it.
    void ReopenWindow(int32_t nType, int32_t nSubID) override;
    void CloseWindow(int32_t nType) override;
    void SetEnableWindow(int32_t nType, bool bEnable) override;
};

// The one instance the ui library installs (UiInstall.cpp); the windows library installs its own answer,
// which builds on this one, over it (WindowsHud).
WindowsGameInterface& GetWindowsGameInterface();
