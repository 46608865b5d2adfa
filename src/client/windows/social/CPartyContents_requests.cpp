// The player's party requests: invitations sent and received with their answers, the member actions of
// the party menu (leave, expel, hand over) and the leader's loot rule changes. Every request is checked
// here first; a refusal shows its message and sends nothing, and nothing is sent without a game client.
// The party itself changes only when the server answers.
#include "client/windows/social/CPartyContents.h"

#include "client/network/CommunityPayloads.h"
#include "client/network/TextRules.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/ui/cGameInterface.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/FindObjectByUID16.h"

#include "base/StringFormat.h"

namespace {

// Play modes in which nobody is invited (2 is also the battle mode, which blocks leaving).
constexpr int32_t kNoInvitePlayModeA = 0;
constexpr int32_t kBattlePlayMode = 2;
// The in-game controller's modes in which an invitation is not shown.
constexpr int32_t kBusySceneModeA = 1;
constexpr int32_t kBusySceneModeB = 3;

wchar_t* Arg(const std::wstring& strText)
{
    return const_cast<wchar_t*>(strText.c_str());
}

bool IsTradeShown()
{
    return cGameInterface::IsShowWindowSafe(CPartyContents::kTradeWindow);
}

// The user accepts party invitations (the interface option); so it is without the settings.
bool AcceptsInvitations()
{
    return g_pResist == nullptr || g_pResist->m_Global.nPartyRequests != 0;
}

} // namespace

// --- loot rule ---

void CPartyContents::RequestLootRule(int32_t nRule, int32_t nRandom, int32_t nGrade)
{
    if (!IsInParty()) {
        PrintMessageByCode(kMsgNoParty);
        return;
    }
    if (!IsLeader()) {
        PrintMessageByCode(kMsgNotLeader);
        return;
    }
    if (IsTradeShown()) {
        PrintMessageByCode(kMsgBusy);
        return;
    }
    if (nRule == m_kInfo.nLootRule && nRandom == m_kInfo.nRandom && nGrade == m_kInfo.nGradeRule)
        return;
    if (net::g_pGame != nullptr)
        net::g_pGame->SendParty_2309(static_cast<uint32_t>(nRule), static_cast<uint8_t>(nRandom),
                                     static_cast<uint8_t>(nGrade));
}

void CPartyContents::RequestGradeRule(int32_t nGrade)
{
    RequestLootRule(m_kInfo.nLootRule, m_kInfo.nRandom, nGrade);
}

// --- invitations sent ---

void CPartyContents::InviteByName(const std::wstring& strName)
{
    if (net::g_pGame == nullptr)
        return;
    if (HasMessageBox()) {
        PrintMessageByCode(kMsgBusy);
        return;
    }
    if (m_kBattle.IsRegistered()) {
        PrintMessageByCode(kMsgBattleRegistered);
        return;
    }
    if (m_kBattle.IsBattleMode())
        return;
    if (m_kTutorial.IsTutorialRunning()) {
        PrintMessageByCode(kMsgTutorial);
        return;
    }
    if (g_nPlayMode == kNoInvitePlayModeA || g_nPlayMode == kBattlePlayMode) {
        PrintMessageByCode(kMsgPlayMode);
        return;
    }
    if (IsTradeShown()) {
        PrintMessageByCode(kMsgBusy);
        return;
    }
    if (IsInParty()) {
        if (!IsLeader()) {
            PrintMessageByCode(kMsgNotLeader);
            return;
        }
        if (static_cast<int>(m_kInfo.kMembers.size()) >= kMaxOtherMembers) {
            PrintMessageByCode(kMsgPartyFull);
            return;
        }
    }
    if (CheckNameRule(strName.c_str()) != 0) {
        PrintMessageByCode(kMsgBadName);
        return;
    }
    if (strName == OwnTamerName()) {
        PrintMessageByCode(kMsgNotTamer);
        return;
    }
    if (m_kSentInvitations.count(strName) != 0)
        return;
    PrintMessageByCode(kMsgInviteSent, Arg(strName));
    net::g_pGame->SendParty_2301(strName.c_str());
    m_kSentInvitations[strName] = kInviteBlockSeconds;
}

void CPartyContents::OnInviteName(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& strName = *static_cast<const std::wstring*>(pPayload);
    if (strName.empty())
        PrintMessageByCode(kMsgNoTarget);
    else
        InviteByName(strName);
}

void CPartyContents::OnInviteTarget(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    // Only a 16-bit object id names a world object; a wider value is no target rather than another one.
    // Another player's tamer is invited; the player's own tamer, partners and the rest are not tamers to invite.
    const int32_t nObjectID = *static_cast<const int32_t*>(pPayload);
    CsC_AvObject* pObject =
        nObjectID > 0 && nObjectID <= 0xFFFF ? FindObjectByUID16(static_cast<uint16_t>(nObjectID)) : nullptr;
    if (pObject == nullptr) {
        PrintMessageByCode(kMsgNoTarget);
        return;
    }
    const wchar_t* szName = pObject->GetClassID() == CHAR_CLASS_TAMER ? pObject->GetName() : nullptr;
    if (szName == nullptr) {
        PrintMessageByCode(kMsgNotTamer);
        return;
    }
    InviteByName(szName);
}

void CPartyContents::OnInviteAnswer(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kAnswer = *static_cast<const net::sGUILD_VALUE_NAME*>(pPayload);
    // The server's answer does not say which invitation it answers: the first by name goes.
    if (!m_kSentInvitations.empty())
        m_kSentInvitations.erase(m_kSentInvitations.begin());
    int nMessage = 0;
    switch (static_cast<int32_t>(kAnswer.nValue)) {
    case 0: nMessage = kMsgAnswerZero; break;
    case -3: nMessage = kMsgAnswerCannot; break;
    case -2: nMessage = kMsgAnswerMinus2; break;
    case -1: nMessage = kMsgAnswerRefused; break;
    default: return;
    }
    PrintMessageByCode(nMessage, Arg(kAnswer.strName));
}

// --- invitations received ---

bool CPartyContents::CanReceiveInvitation() const
{
    CsC_AvObject* pTamer = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
    if (pTamer != nullptr && pTamer->m_bDie != 0)
        return false;
    if (m_kTutorial.IsTutorialRunning() || HasMessageBox())
        return false;
    if (g_nSceneMode == kBusySceneModeA || g_nSceneMode == kBusySceneModeB || g_nPlayMode == kBattlePlayMode)
        return false;
    if (m_kBattle.IsRegistered() || m_kBattle.IsBattleMode())
        return false;
    return g_pGameIF == nullptr || g_pGameIF->GetWindow(kGotchaWindow) == nullptr;
}

void CPartyContents::OnInvited(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& strInviter = *static_cast<const std::wstring*>(pPayload);
    if (!AcceptsInvitations()) {
        if (net::g_pGame != nullptr)
            net::g_pGame->SendPartyAnswer_2302(kAnswerRefuse, strInviter.c_str());
        return;
    }
    if (!CanReceiveInvitation()) {
        if (net::g_pGame != nullptr)
            net::g_pGame->SendPartyAnswer_2302(kAnswerCannot, strInviter.c_str());
        return;
    }
    m_strInviter = strInviter;
    PrintMessageByCode(kMsgInvited, Arg(m_strInviter));
    std::wstring strLine;
    FormatW(strLine, TranslateKorToEng(L"파티초대:%s"), m_strInviter.c_str());
    FireChatLine(0, kInviteLineCode, strLine);
}

void CPartyContents::OnInviteAccept(void*)
{
    AnswerInvitation(kAnswerAccept);
}

void CPartyContents::OnInviteRefuse(void*)
{
    AnswerInvitation(kAnswerRefuse);
}

void CPartyContents::AnswerInvitation(int32_t nAnswer)
{
    if (net::g_pGame != nullptr)
        net::g_pGame->SendPartyAnswer_2302(nAnswer, m_strInviter.c_str());
    m_strInviter.clear();
}

// --- the party menu's member actions ---

void CPartyContents::OnLeave(void*)
{
    // The sender holds the leave's checks (no party, the trade window, the battle mode).
    if (net::g_pGame != nullptr)
        net::g_pGame->SendParty_2307();
}

void CPartyContents::OnExpel(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const int32_t nSlot = *static_cast<const int32_t*>(pPayload);
    if (!IsInParty()) {
        PrintMessageByCode(kMsgNoParty);
        return;
    }
    if (!IsLeader()) {
        PrintMessageByCode(kMsgNotLeader);
        return;
    }
    const sPARTY_MEMBER* pMember = FindMemberBySlot(nSlot);
    if (pMember == nullptr) {
        PrintMessageByCode(kMsgNoParty);
        return;
    }
    if (IsTradeShown()) {
        PrintMessageByCode(kMsgBusy);
        return;
    }
    if (net::g_pGame != nullptr)
        net::g_pGame->SendParty_2306(pMember->kTamer.strName.c_str());
}

void CPartyContents::OnHandOver(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const int32_t nSlot = *static_cast<const int32_t*>(pPayload);
    if (!IsInParty()) {
        PrintMessageByCode(kMsgNoParty);
        return;
    }
    if (!IsLeader()) {
        PrintMessageByCode(kMsgNotLeader);
        return;
    }
    if (FindMemberBySlot(nSlot) == nullptr)
        return;
    if (IsTradeShown()) {
        PrintMessageByCode(kMsgBusy);
        return;
    }
    if (net::g_pGame != nullptr)
        net::g_pGame->SendParty_2308(static_cast<uint32_t>(nSlot));
}
