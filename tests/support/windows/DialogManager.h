#pragma once
// The window manager over the system group's dialog table for the holder's lifetime: the group
// registered (RegisterSystemWindows), the table's answers installed as the manager's seam and the
// manager created; the manager destroyed (its teardown deletes the dialogs) and the seam put back when it
// goes.

#include "client/windows/system/InterfaceDialogs.h"

namespace UI {
class IInterfaceHost;
}

namespace test {

class DialogManager
{
public:
    DialogManager();
    ~DialogManager();
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

private:
    cInterfaceDialogHooks m_kHooks;
    UI::IInterfaceHost* m_pReplaced = nullptr;
};

} // namespace test
