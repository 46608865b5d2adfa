// The battle model's life, its reset, the windows' operations and the read view for the lower libraries.
#include "client/windows/event/battle/CBattleSystemContents.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_World.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/contents/AdaptPartySystem.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/world/ICharacters.h"

#include <bit>

namespace {

constexpr int32_t kBattlePlayMode = 2;

// Shared by the refusals of AcceptMatch and CancelMatch, which have just reset the match block and
// so left no registration to wait for.
void CloseWaitWindows()
{
    cGameInterface::CloseWindowSafe(WT_BATTLE_WAIT_BUTTON);
    cGameInterface::CloseWindowSafe(WT_BATTLE_WAIT);
}

} // namespace

CBattleSystemContents::CBattleSystemContents()
{
    // Without an event manager the model still exists but answers no game event.
    if (g_pGameEventMng == nullptr)
        return;
    using C = CBattleSystemContents;
    g_pGameEventMng->AddEvent(GE_BATTLE_REGIST_NPC, this, &C::OnRegistNpc);
    g_pGameEventMng->AddEvent(net::GE_BATTLE_SCORE, this, &C::OnBattleInfo);
    g_pGameEventMng->AddEvent(net::GE_BATTLE_REGISTER, this, &C::OnRegistResult);
    g_pGameEventMng->AddEvent(net::GE_BATTLE_CANCEL, this, &C::OnRegistCancelResult);
    g_pGameEventMng->AddEvent(net::GE_BATTLE_OFFER, this, &C::OnMatchFound);
    g_pGameEventMng->AddEvent(net::GE_BATTLE_READY_RESULT, this, &C::OnMatchAnswerResult);
    g_pGameEventMng->AddEvent(net::GE_BATTLE_READY, this, &C::OnMemberAnswer);
    g_pGameEventMng->AddEvent(net::GE_BATTLE_WITHDRAWN, this, &C::OnMatchCancelled);
    g_pGameEventMng->AddEvent(net::GE_BATTLE_BEGIN, this, &C::OnBattleStart);
    g_pGameEventMng->AddEvent(net::GE_BATTLE_START, this, &C::OnRoundStart);
    g_pGameEventMng->AddEvent(net::GE_BATTLE_END, this, &C::OnBattleEnd);
    g_pGameEventMng->AddEvent(net::GE_BATTLE_POINTS, this, &C::OnBattleResult);
    g_pGameEventMng->AddEvent(GE_BATTLE_IS_REGISTERED, this, &C::OnIsRegistered);
    g_pGameEventMng->AddEvent(GE_BATTLE_IS_MY_TEAM, this, &C::OnIsMyTeam);
    g_pGameEventMng->AddEvent(GE_BATTLE_IS_PLAYING, this, &C::OnIsPlaying);
    g_pGameEventMng->AddEvent(GE_BATTLE_TICKET_ADD, this, &C::OnTicketAdd);
}

CBattleSystemContents::~CBattleSystemContents()
{
    m_pParty.reset();
    // Every handler was added with this object as owner, so one call removes them all; one left
    // behind would be called on a destroyed model.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

// --- life ---

bool CBattleSystemContents::ConnectContents(ContentsSystem* pRegistry)
{
    // The adapter is made before the registry is checked, so m_pParty is set even when this
    // returns false. A second call replaces the earlier adapter.
    m_pParty = std::make_unique<AdaptPartySystem>();
    return pRegistry != nullptr && m_pParty->SetContents(pRegistry->GetContents(CONTENTS_PARTY));
}

void CBattleSystemContents::Uninitialize()
{
    RemoveAllObservers();
    Reset();
}

void CBattleSystemContents::OnGameEnter()
{
    Reset();
}

void CBattleSystemContents::OnGameLeave()
{
    RemoveAllObservers();
    Reset();
}

void CBattleSystemContents::OnGameCovered(const int&)
{
    // Unlike OnGameLeave this keeps the state: a registration, an offered match and the ticket
    // count survive, only the observers go.
    RemoveAllObservers();
}

void CBattleSystemContents::Reset()
{
    m_kRegist.Reset();
    m_kMatch.Reset();
    m_kResult.Reset();
    m_nTickets = 0;
    m_bInfoReceived = false;
    m_kTypeRecords.clear();
    ClearSavedBattle();
    m_fSavedMinDistance = 0.0f;
    m_fSavedMaxDistance = 0.0f;
}

// Clears the saved copy of the battle and its times only; the match block m_kMatch is not touched,
// which lets LeaveResult use this without a full Reset.
void CBattleSystemContents::ClearSavedBattle()
{
    m_nSavedMatchID = 0;
    m_nSavedOwnTeam = 0;
    m_nServerTime = 0;
    m_nRoundEndTime = 0;
    m_nRoundLength = 0;
}

// --- notifications ---

void CBattleSystemContents::NotifyEmpty(int nNotifyID)
{
    ContentsStream kEmpty;
    NotifyWith(nNotifyID, kEmpty);
}

void CBattleSystemContents::NotifyWith(int nNotifyID, ContentsStream& kStream)
{
    Notify(nNotifyID, kStream, &IUIContentObserver<CBattleSystemContents>::Notify);
}

void CBattleSystemContents::NotifyFloat(int nNotifyID, float fValue)
{
    ContentsStream kStream;
    // The stream carries the float's bits, not its rounded value: 60.0f goes out as 0x42700000. An
    // observer has to cast the bits back to float.
    kStream.WriteInt(std::bit_cast<int32_t>(fValue));
    NotifyWith(nNotifyID, kStream);
}

// --- the match ---

void CBattleSystemContents::sMatchInfo::Reset()
{
    *this = sMatchInfo{};
}

CBattleSystemContents::sMemberInfo* CBattleSystemContents::sMatchInfo::FindMember(uint32_t nObjectID)
{
    for (auto& [nTeam, kMembers] : kTeams) {
        for (sMemberInfo& kMember : kMembers) {
            // The pointer leads into a team list, so it must not be kept across a Reset or a
            // rebuild of the teams.
            if (kMember.nObjectID == nObjectID)
                return &kMember;
        }
    }
    return nullptr;
}

void CBattleSystemContents::GetMatchInfo(uint8_t& nOwnTeam, uint32_t& nType, uint32_t& nMode) const
{
    // A reset match block holds type 1 and mode 1, which would look like a real choice; the zeros
    // tell the caller that there is no registration.
    const bool bRegistered = m_kMatch.bRegistered;
    nOwnTeam = bRegistered ? m_kMatch.nOwnTeam : 0;
    nType = bRegistered ? m_kMatch.nType : 0;
    nMode = bRegistered ? m_kMatch.nMode : 0;
}

bool CBattleSystemContents::CopyMatchTeams(TeamMap& kOut) const
{
    if (!m_kMatch.bRegistered)
        return false;
    // A full copy, so the caller's lists stay valid when the match block is reset later.
    kOut = m_kMatch.kTeams;
    return true;
}

// --- the read view ---

bool CBattleSystemContents::IsBattlePlaying() const
{
    return g_nPlayMode == kBattlePlayMode;
}

sBATTLE_SETUP CBattleSystemContents::GetBattleSetup() const
{
    // The loading screen's value is the battle type and its type the mode (the team size it lays out).
    sBATTLE_SETUP kSetup;
    uint32_t nType = 0;
    uint32_t nMode = 0;
    GetMatchInfo(kSetup.nOwnTeam, nType, nMode);
    kSetup.nValue = static_cast<int>(nType);
    kSetup.nType = static_cast<int>(nMode);
    // Unregistered, the setup goes back with team, value and type 0 and no members.
    if (!m_kMatch.bRegistered)
        return kSetup;
    // The map is ordered by team number, so members are listed team by team, the lowest number
    // first.
    for (const auto& [nTeam, kMembers] : m_kMatch.kTeams) {
        for (const sMemberInfo& kMember : kMembers)
            kSetup.kMembers.push_back({nTeam, static_cast<uint8_t>(kMember.bIsMe ? 1 : 0), kMember.strPortrait});
    }
    return kSetup;
}

// --- the wait windows and the answers ---

void CBattleSystemContents::ToggleWaitWindow()
{
    if (!m_kMatch.bRegistered) {
        cGameInterface::CloseWindowSafe(WT_BATTLE_WAIT_BUTTON);
        return;
    }
    if (g_pGameIF == nullptr)
        return;
    // Hiding does not close the window, so GetWindow finds it again: the first call opens it, the
    // next hides it and the one after shows it.
    cBaseWindow* pWait = g_pGameIF->GetWindow(WT_BATTLE_WAIT);
    if (pWait == nullptr)
        g_pGameIF->OpenWindow(WT_BATTLE_WAIT);
    else
        pWait->SetShowWindow(!pWait->IsShowWindow());
}

bool CBattleSystemContents::AcceptMatch()
{
    // Being registered is not enough here: match id 0 means that no match was offered. That case
    // also drops the local registration, since Reset clears bRegistered too, and nothing is sent.
    if (!m_kMatch.bRegistered || m_kMatch.nMatchID == 0) {
        m_kMatch.Reset();
        CloseWaitWindows();
        return false;
    }
    // The match block is not changed by sending, and true is returned without a connection as
    // well, so true does not prove that the answer went out.
    if (net::g_pGame != nullptr)
        net::g_pGame->SendBattle_30005(1, m_kMatch.nMatchID);
    return true;
}

bool CBattleSystemContents::CancelMatch()
{
    if (!m_kMatch.bRegistered) {
        m_kMatch.Reset();
        CloseWaitWindows();
        return false;
    }
    if (net::g_pGame != nullptr) {
        // The match id tells the two stages apart: 0 withdraws a registration still waiting for a
        // match, any other id declines that offer. The local registration stays set after either
        // request.
        if (m_kMatch.nMatchID == 0)
            net::g_pGame->SendBattle_30003();
        else
            net::g_pGame->SendBattle_30005(0, m_kMatch.nMatchID);
    }
    return true;
}

// --- the battle ---

void CBattleSystemContents::StartRound()
{
    // The doors of the battle map open (nothing without a map).
    CsC_GetWorld().SetAllDoors(true);
    cGameInterface::OpenWindowSafe(WT_BATTLE_ROUND_TIMER);
    // The length is a whole number in the model and is converted by value here, because
    // NotifyFloat passes on the bits of a float.
    NotifyFloat(BN_ROUND_START, static_cast<float>(m_nRoundLength));
}

void CBattleSystemContents::EnterResult()
{
    if (!m_kResult.bHasResult)
        return;
    // Built before the flow changes, so that the room and its copies are in place for the result
    // screen.
    m_kResult.Build();
    if (g_pFlowMgr != nullptr) {
        // Pushing keeps the game's flow underneath, and the pop in LeaveResult uncovers it again.
        // Any other top flow is replaced instead.
        if (g_pFlowMgr->GetTopFlowID() == FLOW_INGAME)
            g_pFlowMgr->PushFlow(FLOW_BATTLE_RESULT);
        else
            g_pFlowMgr->ChangeFlow(FLOW_BATTLE_RESULT);
    }
    StopPlayerCharacters();
}

void CBattleSystemContents::LeaveResult()
{
    if (g_pFlowMgr != nullptr)
        g_pFlowMgr->PopFlow(FLOW_BATTLE_RESULT);
    // The outcome, rewards and room are left alone here; the result screen closes the room in its
    // destructor.
    ClearSavedBattle();
}

int CBattleSystemContents::GetBattleOutcome() const
{
    // The draw has to be tested first: with both teams at 0 the comparison below would report a
    // win. Winner 2 and own team 2 give 1, winner 1 and own team 2 give -1.
    if (m_kResult.nWinTeam == 0)
        return 0;
    return m_kResult.nWinTeam == m_kResult.nOwnTeam ? 1 : -1;
}

void CBattleSystemContents::LeaveRegister()
{
    // Leaving the screen does not touch m_kMatch, so a player who has registered stays registered.
    if (g_pFlowMgr != nullptr)
        g_pFlowMgr->PopFlow(FLOW_BATTLE_REGISTER);
    StopPlayerCharacters();
}
