/*
 * Handles two kinds of world change: a battle announced over the router and a portal move. The
 * battle set-up is copied into m_kBattle, which the window reads and OnInitGameData uses to choose
 * the next flow. A portal index is looked up for the current map and either sent to the game
 * server or, without a game connection, carried out locally.
 */
#include "client/lobby/LoadingContents.h"

#include "client/lobby/ILobbyHost.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/contents/AdaptBattleSystem.h"
#include "client/table/CsMapPortalMng.h"
#include "client/ui/InterfaceResources.h"

void LoadingContents::OnRouterEvent(const int& nRouterID)
{
    if (nRouterID == kRouterBattle)
        TakeBattleSetup();
}

void LoadingContents::TakeBattleSetup()
{
    const sBATTLE_SETUP kSetup = m_pBattle != nullptr ? m_pBattle->GetBattleSetup() : sBATTLE_SETUP{};
    m_kBattle.nOwnTeam = kSetup.nOwnTeam;
    m_kBattle.nValue = kSetup.nValue;
    m_kBattle.nType = kSetup.nType;
    m_kBattle.bBattle = 1;
    // One announcement may follow another with no loading between them, so the old members go
    // first or the teams would pile up.
    m_kBattle.kOwnTeam.clear();
    m_kBattle.kOtherTeam.clear();
    for (const sBATTLE_MEMBER& kMember : kSetup.kMembers) {
        // With own team 1, a member of team 1 joins the own list and one of team 2 the other; the
        // order within a team is kept.
        auto& kTeam = kMember.nTeam == kSetup.nOwnTeam ? m_kBattle.kOwnTeam : m_kBattle.kOtherTeam;
        kTeam.push_back({kMember.bHighlight, kMember.strPicture});
    }
}

void LoadingContents::OnPortalMove(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    if (m_pBattle != nullptr && m_pBattle->IsBattlePlaying()) {
        PrintMessageByCode(kMsgPortalInBattle);
        return;
    }
    MoveThroughPortal(*static_cast<const int*>(pPayload));
}

void LoadingContents::MoveThroughPortal(int nPortalIndex)
{
    const CsMapPortalMng::sPORTAL_ENTRY* pPortal =
        g_pMapPortalMng != nullptr ? g_pMapPortalMng->FindPortal(static_cast<int32_t>(net::g_nMapID), nPortalIndex)
                                   : nullptr;
    // A trigger key of 0 counts as no target: the portal then does nothing, not even play its
    // sound.
    if (pPortal == nullptr || pPortal->kInfo.nTriggerKey == 0)
        return;
    const CsMapPortalMng::sPORTAL& kPortal = pPortal->kInfo;
    if (net::g_pGame != nullptr) {
        // A request leaves only from a live world, and the world stops being one until the move ends.
        if (g_pResist != nullptr && g_pResist->m_bWorldReady != 0) {
            g_nPortalValue = nPortalIndex;
            if (kPortal.nKind == CsMapPortalMng::kNpcPortalKind) {
                // OnInitGameData sets this again; until then further portal moves send no request.
                g_pResist->m_bWorldReady = 0;
                net::g_pGame->SendPortal_4119(static_cast<uint32_t>(nPortalIndex));
            } else {
                // In play mode 3 the world stays ready, so another request may follow at once.
                if (g_nPlayMode != kPlayModeOther)
                    g_pResist->m_bWorldReady = 0;
                net::g_pGame->SendPortal_1709(static_cast<uint32_t>(nPortalIndex));
            }
        }
    } else {
        // Without a game server the move is made at once (a test run of the client alone).
        g_nPrevMapID = net::g_nMapID;
        net::g_nMapID = static_cast<uint32_t>(kPortal.nTriggerKey);
        GetLobbyHost().MovePlayerTo(kPortal.nPosX, kPortal.nPosY);
    }
    PlayInterfaceSoundFile(kPortalSound);
}
