/*
 * Registers the windows and swaps the host before creating the manager, and undoes the swap only
 * after the manager is destroyed.
 */
#include "support/windows/DialogManager.h"

#include "client/ui/IInterfaceHost.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/system/SystemWindows.h"

namespace test {

DialogManager::DialogManager()
{
    RegisterSystemWindows();
    m_pReplaced = UI::SetInterfaceHost(&m_kHooks);
    cGameInterface::Create();
}

DialogManager::~DialogManager()
{
    cGameInterface::DestroyGameIF();
    UI::SetInterfaceHost(m_pReplaced);
}

} // namespace test
