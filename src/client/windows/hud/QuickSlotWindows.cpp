/*
 * Names the two quick-slot window classes to the factory template; it creates neither of them.
 */
#include "client/windows/hud/QuickSlotWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/windows/hud/cCenterbar.h"
#include "client/windows/hud/cQuickSlot.h"

void RegisterQuickSlotWindows()
{
    RegisterWindow<cQuickSlot>();
    RegisterWindow<cCenterbar>();
}
