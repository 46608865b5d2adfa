/*
 * Keeps one creator function per window type and builds windows through it. A type's creator has
 * to be registered before CreateWindowByType is called for it, and both registering and creating
 * look the type up in the type table first.
 */
#include "client/ui/WindowFactory.h"

#include "client/ui/cBaseWindow.h"

#include <new>

namespace UI {

WindowCreator RegisterWindowCreator(int nType, WindowCreator pfnCreator)
{
    if (FindWindowType(nType) == nullptr)
        return nullptr;
    if (pfnCreator == nullptr)
        return WindowCreators().Unregister(nType);
    return WindowCreators().Register(nType, pfnCreator);
}

WindowCreator GetWindowCreator(int nType)
{
    const WindowCreator* ppfnCreator = WindowCreators().Find(nType);
    return ppfnCreator != nullptr ? *ppfnCreator : nullptr;
}

Registry<WindowCreator>& WindowCreators()
{
    // Built on first use, so a creator registered during another file's static initialisation
    // still finds the registry ready.
    static Registry<WindowCreator> s_kCreators;
    return s_kCreators;
}

} // namespace UI

cBaseWindow* CreateWindowByType(int nType, int nSubID)
{
    const sWINDOW_TYPE_INFO* pInfo = FindWindowType(nType);
    if (pInfo == nullptr)
        return nullptr;
    const UI::WindowCreator pfnCreate = UI::GetWindowCreator(nType);
    if (pfnCreate == nullptr)
        return nullptr;
    cBaseWindow* pWindow = nullptr;
    try {
        pWindow = pfnCreate();
    } catch (const std::bad_alloc&) {
        // Only a failed allocation becomes null; other exceptions reach the caller.
        return nullptr;
    }
    if (pWindow == nullptr)
        return nullptr;
    pWindow->SetWindowName(pInfo->pcName);
    // Runs after the name is set but before the sub id, so content code cannot rely on the new sub
    // id here.
    pWindow->BindContents();
    pWindow->SetSubID(nSubID);
    return pWindow;
}
