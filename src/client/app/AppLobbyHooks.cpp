#include "client/app/AppLobbyHooks.h"

#include "client/lobby/LobbyHooks.h"
#include "client/windows/hud/cTooltip.h"
#include "client/windows/hud/cTooltipMng.h"
#include "client/world/CCharMng.h"
#include "client/world/CTamerUser.h"

namespace {

cTooltip* MainTooltip()
{
    return g_pTooltipMng != nullptr ? g_pTooltipMng->GetTooltip() : nullptr;
}

// The application's answers to the lobby screens.
class CAppLobbyHooks : public sLOBBY_HOOKS
{
public:
    // The lobby screens' tooltips are the main tooltip's requests.
    void SetTextTooltip(int x, int y, int nWidth, int nHeight, const wchar_t* szText, int nFontSize) override
    {
        if (cTooltip* pTooltip = MainTooltip())
            pTooltip->SetTextTooltip(x, y, nWidth, nHeight, szText, nFontSize);
    }
    void SetTooltip(int x, int y, int nWidth, int nHeight, int nTooltipWidth, int nKind, int nMainID, int nSubID,
                    int nData) override
    {
        if (cTooltip* pTooltip = MainTooltip())
            pTooltip->SetTooltip(x, y, nWidth, nHeight, nTooltipWidth, nKind, nMainID, nSubID, nData);
    }

    // The player's tamer keeps the stamp; without one there is none.
    uint32_t GetRelocateTimeStamp() const override
    {
        const CTamerUser* pTamer = g_pCharMng != nullptr ? AsTamerUser(g_pCharMng->GetMyTamer()) : nullptr;
        return pTamer != nullptr ? pTamer->GetRelocateTimeStamp() : 0;
    }
};

CAppLobbyHooks s_kHooks;

} // namespace

sLOBBY_HOOKS& GetAppLobbyHooks()
{
    return s_kHooks;
}
