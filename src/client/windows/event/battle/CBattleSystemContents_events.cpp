// The battle model's sixteen game events: the registrant NPC, the server's arena steps (319-329) and the
// questions and ticket additions of other code (330-333). A handler does nothing without its payload.
#include "client/windows/event/battle/CBattleSystemContents.h"

#include "client/object/CsC_ModelTable.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/contents/AdaptPartySystem.h"
#include "client/shell/contents/UIContentsEventRounter.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsPelkoMng.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/PlayerChecks.h"
#include "client/world/ICharacters.h"
#include "client/lobby/ItemNameText.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CPelko.h"

namespace {

constexpr int32_t kNpcClass = 16;
constexpr int32_t kNpcTypeBattle = 21;
constexpr int kRouterBattleStart = 6;
constexpr int kEvolGaugeOpenValue = 2;
// The one result code that OnRegistResult treats as success; it prints any other value as a
// message code.
constexpr uint32_t kRegistTaken = net::kBattleRegistered;

// Without a pelko table the icon of model 0 is asked for; without a model table the path is empty.
std::string PelkoPortrait(uint32_t nPelkoType)
{
    if (g_pModelTable == nullptr)
        return {};
    const uint32_t nModelID = g_pPelkoMng != nullptr ? g_pPelkoMng->GetModelId(nPelkoType) : 0;
    return g_pModelTable->GetXLIconPath(nModelID);
}

// The player's own tamer's object id; false without a tamer.
bool GetOwnTamerID(uint32_t& nObjectID)
{
    CsC_AvObject* pTamer = GetCharacters().GetPlayerTamer();
    // nObjectID is left untouched here, so a caller has to test the return value before it uses
    // the id.
    if (pTamer == nullptr)
        return false;
    nObjectID = static_cast<uint32_t>(pTamer->GetID());
    return true;
}

// Creates the waiting window when there is none, shows it again when it exists but is hidden, and
// leaves a visible one alone, so a second offer opens no second window.
void ShowWaitWindow()
{
    if (g_pGameIF == nullptr)
        return;
    cBaseWindow* pWait = g_pGameIF->GetWindow(WT_BATTLE_WAIT);
    if (pWait == nullptr)
        g_pGameIF->OpenWindow(WT_BATTLE_WAIT);
    else if (!pWait->IsShowWindow())
        pWait->SetShowWindow(true);
}

} // namespace

// Gives the preview code access to the file-local lookup, so previews and team lists get the same
// icon for the same type.
std::string CBattleSystemContents::GetPelkoPortrait(uint32_t nPelkoType)
{
    return PelkoPortrait(nPelkoType);
}

// Rebuilds the team lists from the offer and finds the player's team on the way by comparing each
// member's object id with that of the own tamer. With own id 500 and an offer of team 1 {400} and
// team 2 {500}, nOwnTeam ends as 2; without a match it stays 0.
void CBattleSystemContents::sMatchInfo::SetTeams(const std::map<uint8_t, std::vector<net::sBATTLE_MEMBER>>& kOffer)
{
    // An offer that does not hold the player must not keep the team of an earlier offer: the partners'
    // team question would answer for the wrong team.
    nOwnTeam = 0;
    kTeams.clear();
    uint32_t nOwnID = 0;
    const bool bHasTamer = GetOwnTamerID(nOwnID);
    for (const auto& [nTeam, kMembers] : kOffer) {
        // The index creates the team's list even when it has no members, so an empty team is still
        // present in kTeams.
        std::list<sMemberInfo>& kList = kTeams[nTeam];
        for (const net::sBATTLE_MEMBER& kEntry : kMembers) {
            sMemberInfo kMember;
            kMember.strTamerName = kEntry.strName;
            kMember.nObjectID = kEntry.nFirstValue;
            kMember.nPelkoType = kEntry.nSecondValue;
            kMember.strPortrait = PelkoPortrait(kEntry.nSecondValue);
            // nOwnID is 0 without a tamer, so bHasTamer keeps an entry with id 0 from passing as
            // the player.
            kMember.bIsMe = bHasTamer && kEntry.nFirstValue == nOwnID;
            if (kMember.bIsMe)
                nOwnTeam = nTeam;
            kList.push_back(std::move(kMember));
        }
    }
}

// --- the registration ---

void CBattleSystemContents::OnRegistNpc(void* pPayload)
{
    if (pPayload == nullptr || IsPlayerDataBusy())
        return;
    StopPlayerCharacters();
    auto* pObject = static_cast<CsC_AvObject*>(pPayload);
    // An object of another class leaves pNpc null, which ends the handler before the room is
    // built.
    const CNpc* pNpc = pObject->GetClassID() == kNpcClass ? AsNpc(pObject) : nullptr;
    if (pNpc == nullptr || pNpc->GetNpcType() != kNpcTypeBattle || m_pParty == nullptr)
        return;
    // CheckRegister tests the same three conditions again at the request, since the party may have
    // changed while the screen was open.
    if (m_pParty->IsInParty()) {
        PrintMessageByCode(MSG_IN_PARTY);
        return;
    }
    if (m_pParty->HasSentInvitations()) {
        PrintMessageByCode(MSG_INVITING);
        return;
    }
    if (m_kMatch.bRegistered) {
        PrintMessageByCode(MSG_REGISTERED);
        return;
    }
    // SendRegister sends this id with the request; Reset sets it back to 0.
    m_kRegist.nNpcID = pNpc->GetNpcID();
    // Without a room the screen still opens; it then shows no types.
    m_kRegist.EnterRoom();
    // Has to follow EnterRoom: the counts are written into the mode rows, and EnterRoom builds
    // those.
    m_kRegist.ApplyTypeCounts(m_kTypeRecords);
    if (g_pFlowMgr != nullptr)
        g_pFlowMgr->PushFlow(FLOW_BATTLE_REGISTER);
}

// Only the battle types named in the message are overwritten; a type it leaves out keeps its
// earlier record.
void CBattleSystemContents::OnBattleInfo(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kInfo = *static_cast<const net::sBATTLE_SCORE*>(pPayload);
    m_bInfoReceived = true;
    m_nTickets = kInfo.nValue;
    for (const auto& [nType, kScore] : kInfo.kTeams) {
        sTypeRecord& kRecord = m_kTypeRecords[nType];
        kRecord.nEntriesUsed = kScore.nTeamValue;
        kRecord.nPoints = kScore.nPoints;
    }
}

// A registration counts from this reply, not from the moment SendRegister returns. A refusal
// resets the match block and tells the listeners; an acceptance stores the server's values, opens
// the waiting button and leaves the registration screen.
void CBattleSystemContents::OnRegistResult(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kResult = *static_cast<const net::sBATTLE_REGISTER*>(pPayload);
    if (kResult.nResult != kRegistTaken) {
        m_kMatch.Reset();
        PrintMessageByCode(static_cast<int>(kResult.nResult));
        NotifyEmpty(BN_REGIST_FAILED);
        return;
    }
    PrintMessageByCode(MSG_REGIST_TAKEN);
    m_kMatch.bRegistered = true;
    m_kMatch.nType = kResult.nFirst;
    m_kMatch.nMode = kResult.nSecond;
    m_kMatch.nServerValue = kResult.nThird;
    cGameInterface::OpenWindowSafe(WT_BATTLE_WAIT_BUTTON);
    LeaveRegister();
}

// Closes both windows a registration can have opened: the button from OnRegistResult and the
// waiting window from ShowWaitWindow.
void CBattleSystemContents::OnRegistCancelResult(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    PrintMessageByCode(MSG_REGIST_CANCELLED);
    m_kMatch.Reset();
    cGameInterface::CloseWindowSafe(WT_BATTLE_WAIT_BUTTON);
    cGameInterface::CloseWindowSafe(WT_BATTLE_WAIT);
}

// --- the match offer ---

void CBattleSystemContents::OnMatchFound(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kOffer = *static_cast<const net::sBATTLE_OFFER*>(pPayload);
    // The offer sets the flag, type and mode itself, so the block is complete from this message
    // alone.
    m_kMatch.bRegistered = true;
    m_kMatch.nMatchID = kOffer.nMatchID;
    m_kMatch.nServerValue = kOffer.nSecond;
    m_kMatch.nType = kOffer.nThird;
    m_kMatch.nMode = kOffer.nFourth;
    // The teams go in before the window and the notice, so whoever reads the match block on either
    // finds the new members.
    m_kMatch.SetTeams(kOffer.kTeams);
    ShowWaitWindow();
    NotifyEmpty(BN_MATCH_FOUND);
}

// Finds the player's entry through the own tamer's id. A result other than 0 is a message code and
// leaves the ready mark as it was.
void CBattleSystemContents::OnMatchAnswerResult(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kAnswer = *static_cast<const net::sBATTLE_READY_RESULT*>(pPayload);
    if (kAnswer.nResult != 0) {
        PrintMessageByCode(static_cast<int>(kAnswer.nResult));
        return;
    }
    uint32_t nObjectID = 0;
    if (!GetOwnTamerID(nObjectID))
        return;
    sMemberInfo* pMember = m_kMatch.FindMember(nObjectID);
    if (pMember == nullptr)
        return;
    pMember->bReady = kAnswer.nReady != 0;
    ContentsStream kStream;
    // Listeners have to read in this order: the object id as an int, then the answer as a byte.
    // OnMemberAnswer writes the same layout.
    kStream.WriteInt(static_cast<int32_t>(nObjectID));
    kStream.WriteByte(kAnswer.nReady);
    NotifyWith(BN_MY_ANSWER, kStream);
}

// An id that FindMember does not know is ignored without a notice to the listeners.
void CBattleSystemContents::OnMemberAnswer(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kAnswer = *static_cast<const net::sBATTLE_READY*>(pPayload);
    sMemberInfo* pMember = m_kMatch.FindMember(kAnswer.nTamerID);
    if (pMember == nullptr)
        return;
    pMember->bReady = kAnswer.nReady != 0;
    ContentsStream kStream;
    kStream.WriteInt(static_cast<int32_t>(kAnswer.nTamerID));
    kStream.WriteByte(kAnswer.nReady);
    NotifyWith(BN_MEMBER_ANSWER, kStream);
}

// The reset comes before the notice, so listeners that look at the match block on BN_MATCH_CLOSED
// see it in its reset state.
void CBattleSystemContents::OnMatchCancelled(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    m_kMatch.Reset();
    NotifyEmpty(BN_MATCH_CLOSED);
    cGameInterface::CloseWindowSafe(WT_BATTLE_WAIT_BUTTON);
}

// --- the battle ---

void CBattleSystemContents::OnBattleStart(void*)
{
    // The server sends no fields; the start itself is the message.
    m_nSavedMatchID = m_kMatch.nMatchID;
    // This copy outlives the reset below; OnIsMyTeam and OnBattleEnd work from it during the
    // battle.
    m_nSavedOwnTeam = m_kMatch.nOwnTeam;
    // The loading screen takes the teams now, while the match block still holds them.
    if (g_pContentsRouter != nullptr)
        g_pContentsRouter->NotifyId(kRouterBattleStart);
    // Must stay behind the two copies and the router call, which need the block filled.
    m_kMatch.Reset();
    cGameInterface::CloseWindowSafe(WT_BATTLE_WAIT_BUTTON);
    cGameInterface::CloseWindowSafe(WT_BATTLE_WAIT);
}

// Stores the server's time values and works out the countdown from them. The round starts at its
// end minus its length: an end of 1000 and a length of 300 give 700, so at server time 690 the
// counter gets 10 seconds.
void CBattleSystemContents::OnRoundStart(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kRound = *static_cast<const net::sBATTLE_START*>(pPayload);
    m_nServerTime = kRound.nFirst;
    m_nRoundEndTime = kRound.nSecond;
    m_nRoundLength = kRound.nThird;
    // Opened before BN_START_COUNTDOWN goes out at the end, so the counter can already be
    // listening when the seconds are sent.
    cGameInterface::OpenWindowSafe(WT_BATTLE_START_COUNTER, 0, 0);
    cGameInterface::OpenWindowSafe(WT_BATTLE_EVOL, 0, kEvolGaugeOpenValue);
    m_nTickets = kRound.nValue;
    m_kTypeRecords[kRound.nTeam].nEntriesUsed = kRound.nTeamValue;
    // A start already past counts as 0 s: the counter ends at once instead of counting from near 2^32 s.
    const uint32_t nStart = m_nRoundEndTime - m_nRoundLength;
    const uint32_t nWait = nStart < m_nServerTime ? 0u : nStart - m_nServerTime;
    NotifyFloat(BN_START_COUNTDOWN, static_cast<float>(nWait));
}

// The payload is a single byte, the winning team. Both teams have to be in m_kResult before the
// result room is built, because Build compares them to choose the tamer's pose.
void CBattleSystemContents::OnBattleEnd(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    m_kResult.nOwnTeam = m_nSavedOwnTeam;
    m_kResult.nWinTeam = *static_cast<const uint8_t*>(pPayload);
    cGameInterface::CloseWindowSafe(WT_BATTLE_START_COUNTER);
    cGameInterface::CloseWindowSafe(WT_BATTLE_ROUND_TIMER);
    cGameInterface::CloseWindowSafe(WT_BATTLE_EVOL);
    cGameInterface::OpenWindowSafe(WT_BATTLE_END);
    NotifyEmpty(BN_BATTLE_END);
}

void CBattleSystemContents::OnBattleResult(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kPoints = *static_cast<const net::sBATTLE_POINTS*>(pPayload);
    // Read as signed, so the change can also be a deduction: 0xFFFFFFF6 becomes -10.
    const auto nChange = static_cast<int32_t>(kPoints.nPoints);
    sTypeRecord& kRecord = m_kTypeRecords[kPoints.nTeam];
    // Widening through int64_t keeps the sign, so the unsigned addition wraps into a subtraction:
    // 100 and -10 give 90. Widening the 32-bit value straight to uint64_t would add 4294967286
    // instead.
    kRecord.nPoints += static_cast<uint64_t>(static_cast<int64_t>(nChange));
    m_kResult.bHasResult = true;
    m_kResult.nPointsChange = nChange;
    // Cleared first so that a second result message replaces the rewards instead of adding to
    // them.
    m_kResult.kRewards.clear();
    for (const auto& [nItemID, nCount] : kPoints.kPairs) {
        // An item the table does not know is left out; without an item table the list stays empty.
        if (g_pItemMng == nullptr || FindRecord(g_pItemMng->GetItemMap(), nItemID) == nullptr)
            continue;
        m_kResult.kRewards.push_back({nItemID, nCount, GetItemNameText(nItemID)});
    }
}

// --- the questions of other code ---

void CBattleSystemContents::OnIsRegistered(void* pPayload)
{
    // The answer is written back into the asker's own byte, so the payload here is output, not
    // input.
    if (pPayload != nullptr)
        *static_cast<uint8_t*>(pPayload) = m_kMatch.bRegistered ? 1 : 0;
}

void CBattleSystemContents::OnIsMyTeam(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    auto& kQuery = *static_cast<CPelko::sTEAM_QUERY*>(pPayload);
    // Uses the copy made by OnBattleStart, since the match block has been reset by the time the
    // battle runs.
    kQuery.nResult = kQuery.nTeam == static_cast<int8_t>(m_nSavedOwnTeam) ? 1 : 0;
}

void CBattleSystemContents::OnIsPlaying(void* pPayload)
{
    if (pPayload != nullptr)
        *static_cast<uint8_t*>(pPayload) = IsBattlePlaying() ? 1 : 0;
}

void CBattleSystemContents::OnTicketAdd(void* pPayload)
{
    // The amount is signed, and the cast lets a negative one subtract by wrapping: 5 tickets and
    // -2 give 3.
    if (pPayload != nullptr)
        m_nTickets += static_cast<uint32_t>(*static_cast<const int32_t*>(pPayload));
}
