/*
 * Connects the naming dialog and the tamer windows to the registries that open and drive them.
 * DialogHandlers packs the dialog's operations into callbacks, and RegisterNamingWindows registers
 * the window classes.
 */
#include "client/windows/system/NamingWindows.h"

#include "client/ui/IInterfaceHost.h"
#include "client/windows/RegisterWindow.h"
#include "client/windows/system/InterfaceDialogs.h"
#include "client/windows/system/cChangeTamer.h"
#include "client/windows/system/cCreateName.h"
#include "client/windows/system/cTamerSummon.h"

namespace {

bool IsNamingShown()
{
    return g_pCreateName != nullptr && g_pCreateName->IsShowWindow();
}

} // namespace

// Enter runs the purpose's OK, Esc closes with the close sound; the manager's teardown deletes it.
sINTERFACE_DIALOG_HANDLERS cCreateName::DialogHandlers()
{
    sINTERFACE_DIALOG_HANDLERS kDialog;
    // The callbacks capture nothing and read g_pCreateName when they run, so they can be
    // registered before the dialog exists and stay usable after it is deleted.
    kDialog.Exists = &IsNamingShown;
    kDialog.Close = [] {
        if (IsNamingShown())
            g_pCreateName->Close(true);
    };
    kDialog.Confirm = [] {
        if (IsNamingShown())
            g_pCreateName->OnOk();
    };
    kDialog.ResetDevice = [] {
        // Asks only for an instance, so a hidden dialog gets the device reset too, unlike Close
        // and Confirm.
        if (g_pCreateName != nullptr)
            g_pCreateName->ResetDevice();
    };
    kDialog.Delete = [] { cCreateName::DeleteInstance(); };
    return kDialog;
}

void RegisterNamingWindows()
{
    RegisterWindow<cTamerSummon>();
    RegisterWindow<cChangeTamer>();
    RegisterWindow<cChangeAdventureTamer>();
    RegisterWindow<cCreateName>();
}
