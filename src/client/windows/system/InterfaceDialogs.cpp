#include "client/windows/system/InterfaceDialogs.h"

#include "client/ui/GameInterfaceHooks.h"

#include <array>

namespace {

constexpr int kDialogCount = UI::DIALOG_NAMING + 1;
std::array<sINTERFACE_DIALOG_HANDLERS, kDialogCount> s_akDialogs;

const sINTERFACE_DIALOG_HANDLERS* FindDialog(int nDialog)
{
    if (nDialog < 0 || nDialog >= kDialogCount)
        return nullptr;
    return &s_akDialogs[static_cast<size_t>(nDialog)];
}

template <class F> void Run(int nDialog, F sINTERFACE_DIALOG_HANDLERS::*pHandler)
{
    const sINTERFACE_DIALOG_HANDLERS* pDialog = FindDialog(nDialog);
    if (pDialog != nullptr && pDialog->*pHandler)
        (pDialog->*pHandler)();
}

} // namespace

void RegisterInterfaceDialog(int nDialog, sINTERFACE_DIALOG_HANDLERS kHandlers)
{
    if (nDialog >= 0 && nDialog < kDialogCount)
        s_akDialogs[static_cast<size_t>(nDialog)] = std::move(kHandlers);
}

void UnregisterInterfaceDialog(int nDialog)
{
    RegisterInterfaceDialog(nDialog, {});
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
