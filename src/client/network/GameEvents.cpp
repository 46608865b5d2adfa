#include "client/network/GameEvents.h"

#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/sCHAT_MSG.h"

namespace net {

void FireGameEvent(int nEventID, void* pPayload)
{
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->FireEvent(nEventID, pPayload);
}

void ShowChatLine(const std::wstring& kText, int32_t nLineKind)
{
    FireChatLine(0, nLineKind, kText);
}

} // namespace net
