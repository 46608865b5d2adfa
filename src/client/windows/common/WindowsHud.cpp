/*
 * Routes window requests by type number to the code that can answer them: free functions for the
 * egg trade and status windows, an event for the partner storage, a direct call for the main bar.
 * It keeps no state of its own, and a type without a branch is ignored.
 */
#include "client/windows/common/WindowsHud.h"

#include "client/network/port/WindowTypes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/CPelkoArchiveContents.h"
#include "client/windows/character/CharacterWindows.h"
#include "client/windows/character/OvrelWindows.h"
#include "client/windows/hud/cMainBar.h"

void WindowsHud::OpenWindowAt(int32_t nType, float fX, float fY)
{
    if (nType == WT_OVREL_SCAN) {
        OpenOvrelScanAt(fX, fY);
        return;
    }
    if (nType != WT_PELKO_ARCHIVE)
        return;
    // The event carries a pointer to this local array, x before y, so it is good only during the
    // call.
    float afPlace[2] = { fX, fY };
    FireGameEvent(CPelkoArchiveContents::EVENT_OPEN_BY_ITEM, afPlace);
}

void WindowsHud::RefreshWindow(int32_t nType, int32_t nArg1, int32_t nArg2)
{
    switch (nType) {
    case WT_MAINBAR:
        if (cMainBar* pBar = cGameInterface::GetWindowSafe<cMainBar>())
            pBar->SetButtonEnable(nArg1, nArg2 != 0);
        return;
    case WT_TAMER_STATUS:
        RefreshTamerNameAndGuild();
        return;
    case WT_PARTNER_STATUS:
        RefreshPartnerStatusHeight();
        return;
    case WT_OVREL_SCAN:
        ContinueOvrelScan();
        return;
    case WT_OVREL_SELL:
        FinishOvrelSale();
        return;
    default:
        return;
    }
}

void WindowsHud::ClearWindow(int32_t nType)
{
    if (nType == WT_OVREL_SCAN)
        ClearOvrelScanNpc();
}

void WindowsHud::EndWindowWait(int32_t nType)
{
    if (nType == WT_OVREL_SCAN)
        EndOvrelScanWait();
}

WindowsHud& GetWindowsHud()
{
    // Built on the first call and kept until the program ends.
    static WindowsHud s_kWindows;
    return s_kWindows;
}
