/*
 * Fills the callback tables through which the window manager drives two screen-wide parts and two
 * dialogs, and registers the group's windows. The dialog tables come from one template working on
 * each class's static instance, while the alarm part works on g_pAlime. Callbacks look the
 * instance up when they run, so a table stays usable while instances come and go.
 */
#include "client/windows/system/SystemWindows.h"

#include "client/ui/IInterfaceHost.h"
#include "client/windows/InterfaceParts.h"
#include "client/windows/RegisterWindow.h"
#include "client/windows/system/InterfaceDialogs.h"
#include "client/windows/system/NamingWindows.h"
#include "client/windows/system/cAlime.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/windows/system/cMoneySeparate.h"
#include "client/windows/system/cQuickEvol.h"
#include "client/windows/system/cSeparate.h"
#include "client/windows/system/cSimplification.h"
#include "client/windows/system/cXaiGuageUI.h"
#include "client/windows/system/option/OptionWindows.h"

namespace {

// The window manager's dialog operations on an owner-bound dialog class: open means made and shown;
// Esc closes, Enter confirms, teardown deletes.
template <class T> sINTERFACE_DIALOG_HANDLERS OwnerBoundDialogHandlers()
{
    // An instance that exists but is hidden counts as closed, so Close and Confirm leave it alone.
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
    // Tests for the instance only, not for visibility, so a hidden dialog has its device state
    // reset too.
    kDialog.ResetDevice = [] {
        if (T::Global() != nullptr)
            T::Global()->ResetDevice();
    };
    kDialog.Delete = [] { T::DeleteInstance(); };
    return kDialog;
}

} // namespace

sINTERFACE_PART_HANDLERS cMoneyIF::PartHandlers()
{
    sINTERFACE_PART_HANDLERS kPart;
    kPart.Create = [] { cMoneyIF::CreateSharedSprites(); };
    kPart.Destroy = [] { cMoneyIF::DeleteSharedSprites(); };
    return kPart;
}

sINTERFACE_PART_HANDLERS cAlime::PartHandlers()
{
    sINTERFACE_PART_HANDLERS kPart;
    kPart.Create = [] {
        // Deleting first keeps a repeated Create from leaking the earlier instance; deleting null
        // does nothing.
        delete g_pAlime;
        g_pAlime = new cAlime;
        g_pAlime->Init();
    };
    kPart.Destroy = [] {
        delete g_pAlime;
        // Cleared because Render and ResetDevice test this pointer and would otherwise reach the
        // freed object.
        g_pAlime = nullptr;
    };
    kPart.Render = [](int) {
        // The result says whether an alarm was drawn, so an empty queue reports false.
        if (g_pAlime == nullptr || g_pAlime->GetCount() == 0)
            return false;
        g_pAlime->Render();
        return true;
    };
    kPart.ResetDevice = [] {
        if (g_pAlime != nullptr)
            g_pAlime->ResetDevice();
    };
    return kPart;
}

sINTERFACE_DIALOG_HANDLERS cMoneySeparate::DialogHandlers()
{
    return OwnerBoundDialogHandlers<cMoneySeparate>();
}

sINTERFACE_DIALOG_HANDLERS cSeparate::DialogHandlers()
{
    return OwnerBoundDialogHandlers<cSeparate>();
}

void RegisterSystemWindows()
{
    RegisterWindow<cMoneyIF>();
    RegisterWindow<cAlime>();
    RegisterWindow<cMoneySeparate>();
    RegisterWindow<cSeparate>();
    RegisterNamingWindows();
    RegisterOptionWindows();
    RegisterWindow<cSimplification>();
    RegisterWindow<cQuickEvol>();
    RegisterWindow<cXaiGuageUI>();
}
