/*
 * Passes the game window's timer call to the event model, or drops it when none is registered.
 */
#include "client/windows/event/EventTick.h"

#include "client/shell/contents/ContentsSystem.h"
#include "client/windows/event/EventContents.h"

VOID CALLBACK EventTickProc(HWND, UINT, UINT_PTR nTimerID, DWORD)
{
    if (nTimerID != EventContents::kTickTimerID)
        return;
    if (auto* pEvents = FindContents<EventContents>())
        pEvents->OnTick();
}
