#include "client/windows/system/SystemWindows.h"

#include "client/ui/GameInterfaceHooks.h"
#include "client/windows/InterfaceParts.h"
#include "client/windows/system/InterfaceDialogs.h"
#include "client/windows/system/cAlime.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/windows/system/cMoneySeparate.h"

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

bool IsMoneyDialogOpen()
{
    return g_pMoneySeparate != nullptr && g_pMoneySeparate->IsShowWindow();
}

void RegisterMoneyDialog()
{
    sINTERFACE_DIALOG_HANDLERS kDialog;
    kDialog.Exists = [] { return IsMoneyDialogOpen(); };
    kDialog.Close = [] {
        if (IsMoneyDialogOpen())
            g_pMoneySeparate->Close(true);
    };
    kDialog.Confirm = [] {
        if (IsMoneyDialogOpen())
            g_pMoneySeparate->Confirm();
    };
    kDialog.ResetDevice = [] {
        if (g_pMoneySeparate != nullptr)
            g_pMoneySeparate->ResetDevice();
    };
    kDialog.Delete = [] { cMoneySeparate::DeleteInstance(); };
    RegisterInterfaceDialog(UI::DIALOG_MONEY, std::move(kDialog));
}

} // namespace

void RegisterSystemWindows()
{
    RegisterMoneySprites();
    RegisterAlarms();
    RegisterMoneyDialog();
}
