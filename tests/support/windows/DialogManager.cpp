#include "support/windows/DialogManager.h"

#include "client/ui/GameInterfaceHooks.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/system/SystemWindows.h"

namespace test {

DialogManager::DialogManager()
{
    RegisterSystemWindows();
    m_pReplaced = UI::SetGameInterfaceHooks(&m_kHooks);
    cGameInterface::Create();
}

DialogManager::~DialogManager()
{
    cGameInterface::DestroyGameIF();
    UI::SetGameInterfaceHooks(m_pReplaced);
}

} // namespace test
