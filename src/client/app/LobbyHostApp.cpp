#include "client/app/LobbyHostApp.h"

#include "client/lobby/ILobbyHost.h"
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
class LobbyHostApp : public ILobbyHost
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

LobbyHostApp s_kHooks;

} // namespace

ILobbyHost& GetLobbyHostApp()
{
    return s_kHooks;
}
