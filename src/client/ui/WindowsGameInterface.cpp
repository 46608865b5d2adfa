/*
 * Passes window requests on to the window manager. Opening, closing and the shown test go through
 * static functions of cGameInterface, while HasWindow and SetEnableWindow use g_pGameIF directly
 * and so must test it for null themselves.
 */
#include "client/ui/WindowsGameInterface.h"

#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"

bool WindowsGameInterface::IsWindowManagerCreated()
{
    return g_pGameIF != nullptr;
}

bool WindowsGameInterface::IsShowWindow(int32_t nType)
{
    return cGameInterface::IsShowWindowSafe(nType);
}

bool WindowsGameInterface::HasWindow(int32_t nType)
{
    return g_pGameIF != nullptr && g_pGameIF->GetWindow(nType) != nullptr;
}

void WindowsGameInterface::OpenWindow(int32_t nType)
{
    cGameInterface::OpenWindowSafe(nType);
}

void WindowsGameInterface::OpenWindowValue(int32_t nType, int32_t nValue)
{
    cGameInterface::OpenWindowSafe(nType, 0, nValue, true);
}

void WindowsGameInterface::OpenWindowSub(int32_t nType, int32_t nSubID, int32_t nValue)
{
    cGameInterface::OpenWindowSafe(nType, nSubID, nValue, true);
}

// Types other than WT_INVENTORY are ignored; bag 2 opens with sub id 2 and value 2.
void WindowsGameInterface::ReopenWindow(int32_t nType, int32_t nSubID)
{
    // A bag's open value is its index too.
    if (nType == WT_INVENTORY)
        cGameInterface::OpenWindowSafe(nType, nSubID, nSubID, true);
}

void WindowsGameInterface::CloseWindow(int32_t nType)
{
    cGameInterface::CloseWindowSafe(nType);
}

void WindowsGameInterface::SetEnableWindow(int32_t nType, bool bEnable)
{
    // The window is looked up afresh on each call and no pointer is kept, so a missing manager or
    // window simply ends the call.
    if (cBaseWindow* pWindow = g_pGameIF != nullptr ? g_pGameIF->GetWindow(nType) : nullptr)
        pWindow->SetEnableWindow(bEnable);
}

WindowsGameInterface& GetWindowsGameInterface()
{
    static WindowsGameInterface s_kWindows;
    return s_kWindows;
}
