/*
 * Keeps one table of callbacks per dialog number and runs the callback that a dialog operation
 * asks for. Owners fill the table through the register function, and the hook methods look their
 * dialog up in it on each call. An unknown dialog or an empty callback makes the operation do
 * nothing.
 */
#include "client/windows/system/InterfaceDialogs.h"

#include "client/ui/IInterfaceHost.h"

namespace {

// One past the last accepted number; a dialog added after DIALOG_NAMING is ignored until this
// bound moves with it.
constexpr int kDialogCount = UI::DIALOG_NAMING + 1;

const sINTERFACE_DIALOG_HANDLERS* FindDialog(int nDialog)
{
    return InterfaceDialogs().Find(nDialog);
}

template <class F> void Run(int nDialog, F sINTERFACE_DIALOG_HANDLERS::*pHandler)
{
    const sINTERFACE_DIALOG_HANDLERS* pDialog = FindDialog(nDialog);
    // The emptiness test is needed because calling an empty std::function throws.
    if (pDialog != nullptr && pDialog->*pHandler)
        (pDialog->*pHandler)();
}

} // namespace

void RegisterInterfaceDialog(int nDialog, sINTERFACE_DIALOG_HANDLERS kHandlers)
{
    if (nDialog >= 0 && nDialog < kDialogCount)
        InterfaceDialogs().Register(nDialog, std::move(kHandlers));
}

void UnregisterInterfaceDialog(int nDialog)
{
    InterfaceDialogs().Unregister(nDialog);
}

Registry<sINTERFACE_DIALOG_HANDLERS>& InterfaceDialogs()
{
    // Built on first use, so registration does not depend on the order in which static objects are
    // initialised.
    static Registry<sINTERFACE_DIALOG_HANDLERS> s_kDialogs;
    return s_kDialogs;
}

bool cInterfaceDialogHooks::DialogExists(int nDialog)
{
    const sINTERFACE_DIALOG_HANDLERS* pDialog = FindDialog(nDialog);
    return pDialog != nullptr && pDialog->Exists && pDialog->Exists();
}

void cInterfaceDialogHooks::CloseDialog(int nDialog)
{
    Run(nDialog, &sINTERFACE_DIALOG_HANDLERS::Close);
}

void cInterfaceDialogHooks::ConfirmDialog(int nDialog)
{
    Run(nDialog, &sINTERFACE_DIALOG_HANDLERS::Confirm);
}

void cInterfaceDialogHooks::ResetDeviceDialog(int nDialog)
{
    Run(nDialog, &sINTERFACE_DIALOG_HANDLERS::ResetDevice);
}

void cInterfaceDialogHooks::DeleteDialog(int nDialog)
{
    Run(nDialog, &sINTERFACE_DIALOG_HANDLERS::Delete);
}
