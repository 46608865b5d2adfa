#include "client/app/AppLobbyHooks.h"

#include "client/lobby/LobbyHooks.h"
#include "client/world/CCharMng.h"
#include "client/world/CTamerUser.h"

namespace {

// The application's answers to the lobby screens.
class CAppLobbyHooks : public sLOBBY_HOOKS
{
public:
    // The player's tamer keeps the stamp; without one there is none.
    uint32_t GetRelocateTimeStamp() const override
    {
        const CTamerUser* pTamer = g_pCharMng != nullptr ? AsTamerUser(g_pCharMng->GetMyTamer()) : nullptr;
        return pTamer != nullptr ? pTamer->GetRelocateTimeStamp() : 0;
    }
};

CAppLobbyHooks s_kHooks;
sLOBBY_HOOKS* s_pReplaced = nullptr;

} // namespace

void InstallLobbyHooks()
{
    s_pReplaced = SetLobbyHooks(&s_kHooks);
}

void RemoveLobbyHooks()
{
    SetLobbyHooks(s_pReplaced);
    s_pReplaced = nullptr;
}
