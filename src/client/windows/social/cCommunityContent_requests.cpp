// The player's guild requests: leave, invite, disband, expel, rank changes and rank texts, and the check
// of an item that adds member slots. Each is checked against the guild data and the player's rank; a
// refusal shows its message and sends nothing, and nothing is sent without a game client. The model
// does not check the player's rank against the target's for an expulsion or a rank change: the server
// owns the guild's authority and refuses what the rank does not allow.
#include "client/windows/social/cCommunityContent.h"

#include "client/network/TextRules.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/ValidateInputText.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/system/cCreateName.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelko.h"
#include "client/world/playerdata/CDataMng.h"

#include <algorithm>

namespace {

// A rank title: 3 to 12 of ASCII letters and numerals, CJK, Hangul, underscore, "*+.@~" and space.
constexpr int kTitleClasses[] = {10, 12, 11, 1, 2, 4, 0};
constexpr int kTitleMin = 3;
constexpr int kTitleMax = 12;
// A rank description: 3 to 21 characters of any class.
constexpr int kAnyClass[] = {0};
constexpr int kDescMin = 3;
constexpr int kDescMax = 21;

// Drops the const so that a text can go to PrintMessageByCode as its argument. The pointer belongs
// to strText, so the callers keep the title in a local variable that lives through the call.
wchar_t* Arg(const std::wstring& strText)
{
    return const_cast<wchar_t*>(strText.c_str());
}

// With no character manager, or when the player has no such partner, this answers false and the
// battle check blocks nothing.
bool IsPartnerInBattle()
{
    const CPelko* pPartner = g_pCharMng != nullptr ? AsPelko(g_pCharMng->GetMyPelko(0)) : nullptr;
    return pPartner != nullptr && pPartner->IsBattle();
}

bool IsSkillPending()
{
    return g_pDataMng != nullptr && g_pDataMng->GetServerSync().IsSkillPending();
}

bool PassesTitleRule(const std::wstring& strText)
{
    return ValidateInputText(strText.c_str(), kTitleMin, kTitleMax, kTitleClasses, true) == INPUT_TEXT_OK;
}

bool PassesDescRule(const std::wstring& strText)
{
    return ValidateInputText(strText.c_str(), kDescMin, kDescMax, kAnyClass, false) == INPUT_TEXT_OK;
}

} // namespace

// --- leave, disband, expel ---

void cCommunityContent::RequestLeave()
{
    const sGUILD_MEMBER* pSelf = GetMyInfo();
    // Without an own entry there is no rank to judge by, so this refusal comes first. The master
    // check below is silent, unlike this one.
    if (pSelf == nullptr) {
        PrintMessageByCode(kMsgNotFound);
        return;
    }
    // A master hands the guild over or disbands it; leaving sends nothing.
    if (pSelf->nRank == RANK_MASTER || net::g_pGame == nullptr)
        return;
    // The packet goes out first and the local guild data is cleared at once, without waiting for
    // an answer. pSelf was read from that data and is not used after the clearing.
    net::g_pGame->SendGuild_2107();
    ClearGuildData();
}

void cCommunityContent::RequestDisband()
{
    const sGUILD_MEMBER* pSelf = GetMyInfo();
    // The only rank test here is against a known own entry that is not the master's. When
    // GetMyInfo finds nothing, the request still goes out and the decision is left to the server.
    if (pSelf != nullptr && pSelf->nRank != RANK_MASTER)
        return;
    if (net::g_pGame != nullptr)
        net::g_pGame->SendGuild_2102();
}

void cCommunityContent::RequestExpel(const std::wstring& strName)
{
    const sGUILD_MEMBER* pMember = FindMember(strName);
    // An entry whose rank is RANK_NONE is treated like a name that is not on the list. The pending
    // request is finished on this path because no packet goes out that could bring an answer.
    if (pMember == nullptr || pMember->nRank == RANK_NONE) {
        FinishRequest(kRequestExpel);
        PrintMessageByCode(kMsgNotFound);
        return;
    }
    if (net::g_pGame != nullptr)
        net::g_pGame->SendGuild_2106(strName.c_str());
}

void cCommunityContent::RequestRankChange(int32_t nKind, const std::wstring& strName)
{
    // A name over the limit or a kind outside the range is dropped without a message and without
    // FinishRequest. The switch below relies on this test: its default branch would otherwise send
    // 2115 for any unknown kind.
    if (strName.size() > kRankNameLimit || nKind < kRequestMaster || nKind > kRequestRank5)
        return;
    const sGUILD_MEMBER* pMember = FindMember(strName);
    if (pMember == nullptr || pMember->nRank == RANK_NONE) {
        PrintMessageByCode(kMsgNotFound);
        FinishRequest(nKind);
        return;
    }
    if (net::g_pGame == nullptr)
        return;
    // Kinds 22-26 make the member rank 1-5: packets 2119 down to 2115.
    switch (nKind) {
    // Each step up in kind is one step down in packet number, so kind 24 gives 2119 - 2 = 2117.
    // The last kind falls to the default branch.
    case 22: net::g_pGame->SendGuild_2119(strName.c_str()); break;
    case 23: net::g_pGame->SendGuild_2118(strName.c_str()); break;
    case 24: net::g_pGame->SendGuild_2117(strName.c_str()); break;
    case 25: net::g_pGame->SendGuild_2116(strName.c_str()); break;
    default: net::g_pGame->SendGuild_2115(strName.c_str()); break;
    }
}

// --- invitation ---

void cCommunityContent::RequestInvite(const std::wstring& strName)
{
    const bool bNpcWindow = g_pGameIF != nullptr && g_pGameIF->IsOpenNpcWindow(true);
    // The busy states are tested before anything about the name, so a refusal here does not put
    // the name on the block list.
    if (bNpcWindow || IsPartnerInBattle() || IsSkillPending() || HasMessageBox()) {
        PrintMessageByCode(kMsgBusy);
        return;
    }
    const sGUILD_MEMBER* pSelf = GetMyInfo();
    // Master and sub-master may invite. The refusal shows the guild's own title for the
    // sub-master, or an empty text when that rank has no title.
    if (pSelf != nullptr && pSelf->nRank != RANK_MASTER && pSelf->nRank != RANK_SUB_MASTER) {
        const std::wstring* pTitle = GetRankTitle(RANK_SUB_MASTER);
        const std::wstring strTitle = pTitle != nullptr ? *pTitle : std::wstring();
        PrintMessageByCode(kMsgRankTooLow, Arg(strTitle));
        return;
    }
    if (strName == OwnName()) {
        PrintMessageByCode(kMsgBadName);
        return;
    }
    if (g_nPlayMode == kNoInvitePlayMode) {
        PrintMessageByCode(kMsgPlayMode);
        return;
    }
    // An entry of m_kRecent is a pair of seconds and name. The comparison is exact, so the same
    // name in other letter case counts as another name.
    const bool bRecent = std::any_of(m_kRecent.begin(), m_kRecent.end(),
                                     [&strName](const auto& kEntry) { return kEntry.second == strName; });
    if (bRecent) {
        PrintMessageByCode(kMsgInvitedRecently);
        return;
    }
    // The name is blocked for ten seconds even when it fails the name rule.
    m_kRecent.emplace_back(kInviteBlockSeconds, strName);
    // This check stands after the entry was added, so a second try with the same bad name within
    // the block time shows kMsgInvitedRecently and not kMsgBadName.
    if (CheckNameRule(strName.c_str()) != 0) {
        PrintMessageByCode(kMsgBadName);
        return;
    }
    if (g_pDataMng != nullptr) {
        // AddWait is given a writable pointer, so the const name is copied first. The invitation
        // is handed to the server sync as a wait entry, where the other requests here call the
        // game client directly.
        std::wstring strSent = strName;
        g_pDataMng->GetServerSync().AddWait(kRequestInvite, 0, strSent.data());
    }
}

// --- rank texts ---

void cCommunityContent::RequestRankText(int32_t nRank, const std::wstring& strText, int32_t nPurpose)
{
    // The same busy states as for an invitation, except that an open NPC window does not stop a
    // change of rank texts.
    if (IsPartnerInBattle() || IsSkillPending() || HasMessageBox()) {
        PrintMessageByCode(kMsgBusy);
        return;
    }
    const std::wstring* pTitle = GetRankTitle(nRank);
    if (pTitle != nullptr && *pTitle == strText) {
        PrintMessageByCode(kMsgSameTitle);
        return;
    }
    const sGUILD_MEMBER* pSelf = GetMyInfo();
    if ((pSelf != nullptr && pSelf->nRank != RANK_MASTER) || net::g_pGame == nullptr)
        return;
    const std::wstring* pDesc = GetRankDesc(nRank);
    // Packet 2129 carries title and description together, so the text that is not being edited is
    // filled in from the guild data. With kPurposeTitle and the text "Guard", for example, the
    // title becomes "Guard" and the stored description goes along unchanged.
    std::wstring strTitle;
    std::wstring strDesc;
    if (nPurpose == kPurposeTitle) {
        strTitle = strText;
        strDesc = pDesc != nullptr ? *pDesc : std::wstring();
    } else if (nPurpose == kPurposeDescription) {
        strTitle = pTitle != nullptr ? *pTitle : std::wstring();
        strDesc = strText;
    } else {
        // Any other purpose ends the request without a message, since there would be no telling
        // which text to replace.
        return;
    }
    // Both texts are checked, the stored one too, because both are sent.
    if (!PassesTitleRule(strTitle) || !PassesDescRule(strDesc)) {
        PrintMessageByCode(kMsgRankTextRule);
        return;
    }
    net::g_pGame->SendGuild_2129(static_cast<uint32_t>(nRank), strTitle.c_str(), strDesc.c_str());
}

// --- the slot item ---

bool cCommunityContent::RefuseSlotItem(int32_t nSlots) const
{
    // The checks do not stop at the first refusal: each reason that applies prints its own
    // message, and one of them is enough to refuse the item.
    bool bRefused = false;
    const sGUILD_MEMBER* pSelf = GetMyInfo();
    if (pSelf != nullptr && pSelf->nRank == RANK_NONE) {
        PrintMessageByCode(kMsgNotFound);
        bRefused = true;
    }
    if (pSelf != nullptr && pSelf->nRank != RANK_MASTER) {
        const std::wstring* pTitle = GetRankTitle(RANK_MASTER);
        const std::wstring strTitle = pTitle != nullptr ? *pTitle : std::wstring();
        PrintMessageByCode(kMsgRankTooLow, Arg(strTitle));
        bRefused = true;
    }
    // The sum is formed in 64 bits so that a large nSlots cannot wrap round and pass the limit.
    // With 10 extra slots and an item of 5 the wish is 15: a maximum of 15 accepts it, 14 refuses
    // it.
    const int64_t nWanted = static_cast<int64_t>(m_kInfo.nExtraSlots) + nSlots;
    if (MaxExtraSlots(m_kInfo.nLevel) < nWanted) {
        PrintMessageByCode(kMsgSlotsTooMany);
        bRefused = true;
    }
    return bRefused;
}

// --- the events ---

void cCommunityContent::OnLeave(void*)
{
    RequestLeave();
}

// The payload must point to a std::wstring here, while OnExpel takes a plain wide text. The cast
// cannot check this, so the sender has to match the handler.
void cCommunityContent::OnInvite(void* pPayload)
{
    if (pPayload != nullptr)
        RequestInvite(*static_cast<const std::wstring*>(pPayload));
}

void cCommunityContent::OnDisband(void*)
{
    RequestDisband();
}

void cCommunityContent::OnExpel(void* pPayload)
{
    if (pPayload != nullptr)
        RequestExpel(static_cast<const wchar_t*>(pPayload));
}

void cCommunityContent::OnRankText(void* pPayload)
{
    const auto* pRequest = static_cast<const cCreateName::sRANK_TEXT*>(pPayload);
    // The text pointer is tested as well as the request, because building a std::wstring from a
    // null pointer is undefined behaviour.
    if (pRequest != nullptr && pRequest->szText != nullptr)
        RequestRankText(pRequest->nRank, pRequest->szText, pRequest->nPurpose);
}

void cCommunityContent::OnRankChange(void* pPayload)
{
    const auto* pRequest = static_cast<const sRANK_REQUEST*>(pPayload);
    if (pRequest != nullptr && pRequest->szName != nullptr)
        RequestRankChange(pRequest->nKind, pRequest->szName);
}

void cCommunityContent::OnSlotCheck(void* pPayload)
{
    // The answer travels back in the payload. nRefused is set to 1 on a refusal and is otherwise
    // left as it was, so the sender must clear it beforehand.
    auto* pCheck = static_cast<sSLOT_CHECK*>(pPayload);
    if (pCheck != nullptr && RefuseSlotItem(pCheck->nSlots))
        pCheck->nRefused = 1;
}
