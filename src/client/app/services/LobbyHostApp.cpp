#include "client/app/services/LobbyHostApp.h"

#include "client/app/game/CInGameMng.h"
#include "client/lobby/ILobbyHost.h"
#include "client/network/cNetwork.h"
#include "client/shell/cResist.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CTamerUser.h"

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

    // The loading screen's world build is the in-game controller's map steps; the NPCs are those of the
    // map the game protocol names (the map just entered).
    void ClearMap() override
    {
        if (g_pInGameMng != nullptr)
            g_pInGameMng->ClearMap();
    }
    void EnterMap(uint32_t nMapID) override
    {
        if (g_pInGameMng != nullptr)
            g_pInGameMng->EnterMap(nMapID);
    }
    void LoadMapNpcs() override
    {
        if (g_pInGameMng != nullptr)
            g_pInGameMng->LoadMapNpcs(net::g_nMapID);
    }
    void OnMapLoaded(uint32_t nMapID) override
    {
        if (g_pInGameMng != nullptr)
            g_pInGameMng->OnMapLoaded(nMapID);
    }

    // The player data's start position, from which the next character build places the tamer; the
    // position it replaces becomes the previous one.
    void MovePlayerTo(int32_t x, int32_t y) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->GetPostLoad().SetPosition(x, y);
    }

    // The camera distance level the player chose for this character; before any character's settings
    // are read the interface's own default stands.
    int GetViewRangeOption() const override
    {
        return g_pResist != nullptr ? static_cast<int>(g_pResist->m_AccountC.nCameraDistance)
                                    : ILobbyHost::GetViewRangeOption();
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
