#pragma once
// The window manager's single-instance dialogs (UI::eINTERFACE_DIALOG: the money amount dialog, the store
// quantity dialog, the naming dialog) are built by this library; each owner registers its handlers here
// from the library's install file, and the manager's dialog operations (exists, close, confirm, device reset, delete) reach them
// through cInterfaceDialogHooks, which answers them from this table (and the screen-wide parts from
// theirs). The application's seam implementation derives from it. Main thread only.

#include "client/windows/InterfaceParts.h"

#include <functional>

struct sINTERFACE_DIALOG_HANDLERS
{
    std::function<bool()> Exists;  // open (made and shown)
    std::function<void()> Close;   // Esc
    std::function<void()> Confirm; // Enter
    std::function<void()> ResetDevice;
    std::function<void()> Delete;  // the manager's teardown
};

// Registers (or replaces) the handlers of one dialog; a handler left empty answers "absent". A number
// outside UI::eINTERFACE_DIALOG is ignored.
void RegisterInterfaceDialog(int nDialog, sINTERFACE_DIALOG_HANDLERS kHandlers);
void UnregisterInterfaceDialog(int nDialog);
// The registered handlers by dialog (what an installation keeps to put back).
Registry<sINTERFACE_DIALOG_HANDLERS>& InterfaceDialogs();

// The manager's dialog operations, answered from the registered handlers.
class cInterfaceDialogHooks : public cInterfacePartHooks
{
public:
    bool DialogExists(int nDialog) override;
    void CloseDialog(int nDialog) override;
    void ConfirmDialog(int nDialog) override;
    void ResetDeviceDialog(int nDialog) override;
    void DeleteDialog(int nDialog) override;
};
