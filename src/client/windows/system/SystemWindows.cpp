#include "client/windows/system/SystemWindows.h"

#include "client/ui/IInterfaceHost.h"
#include "client/windows/InterfaceParts.h"
#include "client/windows/system/InterfaceDialogs.h"
#include "client/windows/system/NamingWindows.h"
#include "client/windows/system/cAlime.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/windows/system/cMoneySeparate.h"
#include "client/windows/system/cSeparate.h"

namespace {

void RegisterMoneySprites()
{
    sINTERFACE_PART_HANDLERS kPart;
    kPart.Create = [] { cMoneyIF::CreateSharedSprites(); };
    kPart.Destroy = [] { cMoneyIF::DeleteSharedSprites(); };
    RegisterInterfacePart(UI::PART_MONEY_SPRITES, std::move(kPart));
}

void RegisterAlarms()
{
    sINTERFACE_PART_HANDLERS kPart;
    kPart.Create = [] {
        delete g_pAlime;
        g_pAlime = new cAlime;
        g_pAlime->Init();
    };
    kPart.Destroy = [] {
        delete g_pAlime;
        g_pAlime = nullptr;
    };
    kPart.Render = [](int) {
        if (g_pAlime == nullptr || g_pAlime->GetCount() == 0)
            return false;
        g_pAlime->Render();
        return true;
    };
    kPart.ResetDevice = [] {
        if (g_pAlime != nullptr)
            g_pAlime->ResetDevice();
    };
    RegisterInterfacePart(UI::PART_ALARM, std::move(kPart));
}

// The window manager's dialog operations on an owner-bound dialog class: open means made and shown;
// Esc closes, Enter confirms, teardown deletes.
template <class T> void RegisterOwnerBoundDialog(int nDialog)
{
    const auto IsOpen = [] { return T::Global() != nullptr && T::Global()->IsShowWindow(); };
    sINTERFACE_DIALOG_HANDLERS kDialog;
    kDialog.Exists = IsOpen;
    kDialog.Close = [IsOpen] {
        if (IsOpen())
            T::Global()->Close(true);
    };
    kDialog.Confirm = [IsOpen] {
        if (IsOpen())
            T::Global()->Confirm();
    };
    kDialog.ResetDevice = [] {
        if (T::Global() != nullptr)
            T::Global()->ResetDevice();
    };
    kDialog.Delete = [] { T::DeleteInstance(); };
    RegisterInterfaceDialog(nDialog, std::move(kDialog));
}

} // namespace

void RegisterSystemWindows()
{
    RegisterMoneySprites();
    RegisterAlarms();
    RegisterOwnerBoundDialog<cMoneySeparate>(UI::DIALOG_MONEY);
    RegisterOwnerBoundDialog<cSeparate>(UI::DIALOG_QUANTITY);
    RegisterNamingWindows();
}
