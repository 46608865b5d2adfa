#include "client/windows/event/EventTick.h"

#include "client/shell/contents/ContentsSystem.h"
#include "client/windows/event/EventContents.h"

VOID CALLBACK EventTickProc(HWND, UINT, UINT_PTR nTimerID, DWORD)
{
    if (nTimerID != EventContents::kTickTimerID || g_pContentsSystem == nullptr)
        return;
    if (auto* pEvents = dynamic_cast<EventContents*>(g_pContentsSystem->GetContents(EventContents::kContentsID)))
        pEvents->OnTick();
}
