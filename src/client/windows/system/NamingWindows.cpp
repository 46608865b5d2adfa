#include "client/windows/system/NamingWindows.h"

#include "client/ui/IInterfaceHost.h"
#include "client/ui/WindowFactory.h"
#include "client/windows/system/InterfaceDialogs.h"
#include "client/windows/system/cChangeTamer.h"
#include "client/windows/system/cCreateName.h"
#include "client/windows/system/cTamerSummon.h"

namespace {

template <class T> cBaseWindow* Make()
{
    return new T;
}

bool IsNamingShown()
{
    return g_pCreateName != nullptr && g_pCreateName->IsShowWindow();
}

// Enter runs the purpose's OK, Esc closes with the close sound; the manager's teardown deletes it.
void RegisterNamingDialog()
{
    sINTERFACE_DIALOG_HANDLERS kDialog;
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
        if (g_pCreateName != nullptr)
            g_pCreateName->ResetDevice();
    };
    kDialog.Delete = [] { cCreateName::DeleteInstance(); };
    RegisterInterfaceDialog(UI::DIALOG_NAMING, std::move(kDialog));
}

} // namespace

void RegisterNamingWindows()
{
    UI::RegisterWindowCreator(cTamerSummon::kWindowType, &Make<cTamerSummon>);
    UI::RegisterWindowCreator(cChangeTamer::kWindowType, &Make<cChangeTamer>);
    UI::RegisterWindowCreator(cChangeAdventureTamer::kWindowType, &Make<cChangeAdventureTamer>);
    RegisterNamingDialog();
}
