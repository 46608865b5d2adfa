// The guild model's member list: joins, departures and expulsions (the player's own among them),
// invitation answers, renames, rank changes with the new master, and the guild window's sort.
#include "client/windows/social/cCommunityContent.h"

#include "client/network/CommunityPayloads.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/ui/cGameInterface.h"

#include <iterator>

namespace {

// Keeps the member list in step with joins, departures, renames and rank changes, and sorts it for
// the guild window. In OnLeft and OnExpelled the player's own name drops the whole guild, while
// another name goes to RemoveMember, which takes out one entry. Windows are told of rows by list
// position, so an index holds only until the list is changed or sorted. Arg strips the const for
// the message call and returns a pointer into the string, which must outlive that call.
wchar_t* Arg(const std::wstring& strText)
{
    return const_cast<wchar_t*>(strText.c_str());
}

} // namespace

// --- departures ---

void cCommunityContent::RemoveMember(const std::wstring& strName, int nMessage, bool bClearLabel, bool bFinishExpel)
{
    // An own record of rank 0 stops the removal; with no own record at all, the lookup below
    // decides.
    const sGUILD_MEMBER* pSelf = GetMyInfo();
    if (pSelf != nullptr && pSelf->nRank == RANK_NONE)
        return;
    int nIndex = -1;
    // An unknown name ends here, before the message and the request, so a repeated departure does
    // nothing.
    if (FindMemberMutable(strName, &nIndex) == nullptr)
        return;
    // The callers choose the side effects: an expulsion clears the label and ends the pending
    // expel request, event 249 only clears the label, and event 259 does neither.
    if (bClearLabel)
        ShowGuildOf(strName, std::wstring());
    if (bFinishExpel)
        FinishRequest(kRequestExpel);
    PrintMessageByCode(nMessage, Arg(strName));
    // A list has no random access, so the iterator is walked from the front; the lookup above
    // guarantees that the index is in range.
    m_kMembers.erase(std::next(m_kMembers.begin(), nIndex));
    Recount();
    if (cGameInterface::IsShowWindowSafe(kGuildWindow)) {
        NotifyIndex(NOTIFY_REMOVING, nIndex);
        NotifyIndex(NOTIFY_TAB, 0);
    }
    if (bClearLabel)
        NotifyEmpty(NOTIFY_HEADER);
}

void cCommunityContent::OnExpelled(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& strName = *static_cast<const std::wstring*>(pPayload);
    if (strName == OwnName())
        OwnExpelled();
    else
        RemoveMember(strName, kMsgExpelled, true, true);
}

void cCommunityContent::OnLeft(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& strName = *static_cast<const std::wstring*>(pPayload);
    if (strName == OwnName())
        OwnLeft();
    else
        RemoveMember(strName, kMsgLeft, true, false);
}

void cCommunityContent::OnMemberLeft(void* pPayload)
{
    if (pPayload != nullptr)
        RemoveMember(*static_cast<const std::wstring*>(pPayload), kMsgLeft, false, false);
}

// This message carries no guild name, so the data can be cleared before it is printed; OwnExpelled
// needs the other order.
void cCommunityContent::OwnLeft()
{
    CloseWindowIfOpen(kShoutWindow);
    ClearGuildData();
    FinishRequest(kRequestLeave);
    PrintMessageByCode(kMsgOwnLeft);
}

void cCommunityContent::OwnExpelled()
{
    const std::wstring strName = OwnName();
    CloseWindowIfOpen(kShoutWindow);
    // Prints the guild name out of m_kInfo, so it must precede ClearGuildData. The test keeps a
    // second box from opening over the first.
    if (!IsMessageBoxOpen(kMsgOwnExpelled))
        PrintMessageByCode(kMsgOwnExpelled, Arg(m_kInfo.strName));
    ClearGuildData();
    PrintMessageByCode(kMsgExpelled, Arg(strName));
}

// --- joins and invitations ---

void cCommunityContent::OnJoined(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kNote = *static_cast<const net::sGUILD_MEMBER_NOTE*>(pPayload);
    // nFlag is the rank. With 0 only the label of that tamer changes; the list, the messages and
    // the pending invitation are left alone.
    if (kNote.nFlag == 0) {
        ShowGuildOf(kNote.strFirst, kNote.strSecond);
        return;
    }
    const std::wstring strOwn = OwnName();
    const sGUILD_MEMBER* pSelf = GetMyInfo();
    const bool bInviter = pSelf != nullptr && (pSelf->nRank == RANK_MASTER || pSelf->nRank == RANK_SUB_MASTER);
    if (kNote.strFirst != strOwn) {
        // Without a ranked own record nobody is added to the list, but the join message below is
        // still printed.
        if (GetRankedSelf() != nullptr) {
            sGUILD_MEMBER kMember;
            kMember.nOnline = 1;
            kMember.nRank = kNote.nFlag;
            kMember.nModel = kNote.nTamerType;
            kMember.nChannel = kNote.nValue3;
            kMember.nMap = kNote.nValue2;
            kMember.nLevel = kNote.nValue1;
            kMember.strName = kNote.strFirst;
            m_kMembers.push_back(std::move(kMember));
            Recount();
            // The new member is last and Recount has refreshed the count: 12 members become 13,
            // and the row is index 12.
            NotifyIndex(NOTIFY_MEMBER, static_cast<int>(m_kInfo.nMemberCount) - 1);
        }
        PrintMessageByCode(kMsgJoined, Arg(kNote.strFirst));
        if (bInviter)
            RemoveRecentInvitation(kNote.strFirst);
    } else {
        // The player's own join appends no record; OnLoginData fills the list.
        if (!m_kInfo.strName.empty())
            ShowOwnGuild(kNote.strSecond);
        PrintMessageByCode(kMsgOwnJoined);
        uint32_t aAchieve[3] = {kAchieveGuild, 0, 0};
        FireGameEvent(GE_ACHIEVE_CHECK, aAchieve);
    }
    FinishRequest(kRequestInvite);
}

void cCommunityContent::OnInviteFailed(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kFailure = *static_cast<const net::sGUILD_VALUE_NAME*>(pPayload);
    // Kinds 1 to 4 pick entries 0 to 3, so kind 2 prints 30137. Another kind prints nothing, yet
    // the name and the request are still released.
    if (kFailure.nValue >= 1 && kFailure.nValue <= std::size(kMsgInviteFailed))
        PrintMessageByCode(kMsgInviteFailed[kFailure.nValue - 1]);
    // Taking the name out lets the player invite it again at once, without waiting out the ten
    // seconds.
    RemoveRecentInvitation(kFailure.strName);
    FinishRequest(kRequestInvite);
}

void cCommunityContent::OnInviteDeclined(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& strName = *static_cast<const std::wstring*>(pPayload);
    RemoveRecentInvitation(strName);
    FinishRequest(kRequestInvite);
    PrintMessageByCode(kMsgDeclined, Arg(strName));
}

void cCommunityContent::OnRenamed(void* pPayload)
{
    if (pPayload == nullptr || GetRankedSelf() == nullptr)
        return;
    const auto& kPair = *static_cast<const net::sGUILD_PAIR*>(pPayload);
    int nIndex = -1;
    sGUILD_MEMBER* pMember = FindMemberMutable(kPair.strFirst, &nIndex);
    if (pMember == nullptr)
        return;
    // Renamed in place, so the index stays right even if the list was sorted by name.
    pMember->strName = kPair.strSecond;
    if (pMember->nRank == RANK_MASTER) {
        // The header holds its own copy of the master's name, which has to follow the rename.
        m_kInfo.strMaster = kPair.strSecond;
        Recount();
    }
    NotifyIndex(NOTIFY_REMOVING, nIndex);
    NotifyIndex(NOTIFY_MEMBER, nIndex);
}

// --- rank changes ---

void cCommunityContent::OnRankChanged(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kChange = *static_cast<const net::sGUILD_MEMBER_KIND*>(pPayload);
    const auto nKind = static_cast<int32_t>(kChange.nKind);
    // Answer and request share the kind numbers. This runs before the range test, so a kind
    // outside 22-26 is finished too.
    FinishRequest(nKind);
    if (nKind < kRequestMaster || nKind > kRequestRank5)
        return;
    // Kind 22 gives rank 1, 24 gives rank 3 and 26 gives rank 5.
    const auto nRank = static_cast<uint32_t>(nKind - kRequestMaster + 1);
    if (GetRankedSelf() != nullptr) {
        if (FindMember(kChange.strName) == nullptr)
            return;
        if (nRank == RANK_MASTER)
            AppointMaster(kChange.strName);
        else
            ChangeRank(nRank, kChange.strName);
    }
    const std::wstring* pTitle = GetRankTitle(static_cast<int32_t>(nRank));
    // A rank whose title has not been received prints as an empty text. The copy stays alive for
    // the pointer that Arg returns.
    const std::wstring strTitle = pTitle != nullptr ? *pTitle : std::wstring();
    PrintMessageByCode(kMsgRankChanged, Arg(kChange.strName), Arg(strTitle));
}

void cCommunityContent::AppointMaster(const std::wstring& strName)
{
    int nIndex = 0;
    // The old master is demoted to rank 4 before the new one is set. In the other order this loop
    // could meet the new master first and demote that one.
    for (sGUILD_MEMBER& kMember : m_kMembers) {
        if (kMember.nRank == RANK_MASTER) {
            kMember.nRank = RANK_4;
            NotifyIndex(NOTIFY_MEMBER, nIndex);
            break;
        }
        ++nIndex;
    }
    if (sGUILD_MEMBER* pMember = FindMemberMutable(strName, &nIndex)) {
        pMember->nRank = RANK_MASTER;
        m_kInfo.strMaster = strName;
        NotifyIndex(NOTIFY_MEMBER, nIndex);
    }
}

void cCommunityContent::ChangeRank(uint32_t nRank, const std::wstring& strName)
{
    int nIndex = -1;
    sGUILD_MEMBER* pMember = FindMemberMutable(strName, &nIndex);
    if (pMember == nullptr)
        return;
    // Compares with the old rank, so it must come before the assignment below. With 3 sub-masters,
    // moving one to rank 5 leaves 2.
    if (nRank == RANK_SUB_MASTER)
        ++m_kInfo.nSubMasterCount;
    else if (pMember->nRank == RANK_SUB_MASTER)
        --m_kInfo.nSubMasterCount;
    pMember->nRank = nRank;
    NotifyIndex(NOTIFY_MEMBER, nIndex);
}

// --- sorting ---

void cCommunityContent::SortMembers(int nView, int nColumn, bool bAscending)
{
    using Key = uint32_t sGUILD_MEMBER::*;
    // The view decides only what column 2 sorts by; for an unknown view the key stays null and
    // that sort is skipped.
    Key pViewKey = nullptr;
    switch (nView) {
    case 0: pViewKey = &sGUILD_MEMBER::nMap; break;
    case 1: pViewKey = &sGUILD_MEMBER::nContribution; break;
    case 2: pViewKey = &sGUILD_MEMBER::nRank; break;
    default: break;
    }
    // Sorting a list relinks its nodes, so pointers to members stay valid while their indexes
    // change. The comparisons must stay strict, as sort requires.
    auto SortBy = [this, bAscending](Key pKey) {
        if (bAscending)
            m_kMembers.sort([pKey](const sGUILD_MEMBER& a, const sGUILD_MEMBER& b) { return a.*pKey < b.*pKey; });
        else
            m_kMembers.sort([pKey](const sGUILD_MEMBER& a, const sGUILD_MEMBER& b) { return a.*pKey > b.*pKey; });
    };
    switch (nColumn) {
    case 0: SortBy(&sGUILD_MEMBER::nLevel); break;
    case 1:
        // Names are compared by character code, not by the language's own order.
        if (bAscending)
            m_kMembers.sort([](const sGUILD_MEMBER& a, const sGUILD_MEMBER& b) { return a.strName < b.strName; });
        else
            m_kMembers.sort([](const sGUILD_MEMBER& a, const sGUILD_MEMBER& b) { return a.strName > b.strName; });
        break;
    case 2:
        // Contribution view, descending, with rank/contribution 4/50, 2/90 and 4/70: the first
        // sort gives 2/90, 4/70, 4/50, and the second, by rank, gives 4/70, 4/50, 2/90.
        if (pViewKey != nullptr)
            SortBy(pViewKey);
        // Descending, the rank decides and the view's key only breaks ties (the sort is stable).
        if (!bAscending)
            SortBy(&sGUILD_MEMBER::nRank);
        break;
    case 3: SortBy(&sGUILD_MEMBER::nContribution); break;
    default: break;
    }
}
