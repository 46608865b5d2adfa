// The guild model's server events: the log-in data, the header values, the notice, the history, the
// creation and disband answers, members coming online and going offline, rank texts and the player's
// own map and level. Joins, removals and rank changes are in cCommunityContent_members.cpp.
#include "client/windows/social/cCommunityContent.h"

#include "client/network/CommunityPayloads.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/cData_ServerSync.h"

// Applies the server's guild messages to the header values, the member list and the history, then
// tells the windows through notifications. The log-in data fills the state as a whole; later
// messages patch parts of it, and those about one member look the name up and are dropped when
// nobody matches. A payload is cast to the type its event id stands for, so sender and handler
// must agree on it. Recount derives the counts and the limit after larger changes, while a member
// coming online raises the online count directly.
void cCommunityContent::OnLoginData(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kData = *static_cast<const net::sGUILD_INFO*>(pPayload);
    // The rank list: entry i is rank i + 1.
    for (int32_t i = 0; i < net::sGUILD_INFO::kGradeCount; ++i) {
        m_kRankTitles[i + 1] = kData.aGrade[i].strName;
        m_kRankDescs[i + 1] = kData.aGrade[i].strText;
    }
    // The member loop below appends without looking for existing names, so the lists have to be
    // emptied first.
    ClearLists();
    m_kInfo.strName = kData.strGuildName;
    ShowOwnGuild(kData.strGuildName);
    // The payload's numbered values are the level (nValue), the guild id (nValue1), the fame
    // (nValue2) and the extra slots (nValue3).
    m_kInfo.nExtraSlots = kData.nValue3;
    m_kInfo.nFame = static_cast<int32_t>(kData.nValue2);
    m_kInfo.nLevel = kData.nValue;
    // The notice goes to the chat once per entry into the game; the observers get the stored text.
    const bool bPost = m_nNoticePosted == 0 && !kData.strText.empty();
    // An empty notice leaves the flag at 0, so later log-in data with a text can still post it.
    if (bPost)
        m_nNoticePosted = 1;
    const std::wstring strStored = kData.strText.empty() ? std::wstring(TranslateKorToEng(kNoticePrompt)) : kData.strText;
    // SetNotice gets the raw text, so it can still tell that the notice is empty; the prompt goes
    // separately to the observers.
    SetNotice(kData.strText, bPost, strStored);
    SetOwnGuildID(kData.nValue1);
    for (const net::sGUILD_MEMBER& kReceived : kData.listMember) {
        sGUILD_MEMBER kMember;
        kMember.nRank = kReceived.nKey;
        kMember.nLevel = kReceived.nValueB;
        kMember.nContribution = kReceived.nValueA;
        // Map id 0 stands for offline: map 0 gives nOnline 0, map 12 gives 1.
        kMember.nOnline = kReceived.nMapID != 0 ? 1 : 0;
        kMember.nMap = kReceived.nMapID;
        kMember.nChannel = kReceived.nChannel;
        kMember.nModel = kReceived.nTamerType;
        kMember.strName = kReceived.strName;
        // Members already online count as greeted, so OnOnline prints no message for them; the
        // offline ones start at 0.
        kMember.nLoginNoticed = kMember.nOnline;
        if (kMember.nRank == RANK_MASTER)
            m_kInfo.strMaster = kMember.strName;
        m_kMembers.push_back(std::move(kMember));
    }
    Recount();
}

void cCommunityContent::OnExtraSlots(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    m_kInfo.nExtraSlots = *static_cast<const uint32_t*>(pPayload);
    Recount();
    // Read after Recount, which works the limit out from the new extra slots; before it, the
    // message would show the old limit.
    int32_t nLimit = static_cast<int32_t>(m_kInfo.nMemberLimit);
    PrintMessageByCode(kMsgLimitChanged, &nLimit);
}

// Touches the player's own record only and sends no notification. Rank 0 is accepted here, unlike
// in OnLevelUp.
void cCommunityContent::OnMapChanged(void* pPayload)
{
    sGUILD_MEMBER* pSelf = GetMyInfoMutable();
    if (pPayload != nullptr && pSelf != nullptr)
        pSelf->nMap = *static_cast<const uint32_t*>(pPayload);
}

void cCommunityContent::OnLevelUp(void* pPayload)
{
    sGUILD_MEMBER* pSelf = GetRankedSelf();
    if (pPayload != nullptr && pSelf != nullptr)
        pSelf->nLevel = static_cast<uint32_t>(*static_cast<const int32_t*>(pPayload));
}

void cCommunityContent::OnNotice(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& strNotice = *static_cast<const std::wstring*>(pPayload);
    // Unlike the log-in data, this asks for the chat line each time and leaves the notice-posted
    // flag alone.
    SetNotice(strNotice, true, strNotice);
}

void cCommunityContent::OnHistory(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    // An answer replaces the whole history; an empty one leaves no entries, and the observers are
    // told all the same.
    m_kHistory.clear();
    for (const net::sGUILD_HISTORY& kReceived : *static_cast<const std::vector<net::sGUILD_HISTORY>*>(pPayload)) {
        sGUILD_HISTORY kEntry;
        kEntry.nKind = kReceived.nKind;
        kEntry.nValue1 = kReceived.nValue1;
        kEntry.nValue2 = kReceived.nValue2;
        kEntry.strActor = kReceived.strFirst;
        kEntry.strTarget = kReceived.strSecond;
        kEntry.nElapsed = kReceived.nElapsed;
        m_kHistory.push_back(std::move(kEntry));
    }
    NotifyEmpty(NOTIFY_HISTORY);
}

void cCommunityContent::OnCreated(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kAnswer = *static_cast<const cData_ServerSync::sGUILD_FOUNDED*>(pPayload);
    // Non-zero means founded: one piece is taken from the item at the answer's inventory position.
    // An empty slot or a count of 0 is passed over, so nothing is decreased below zero.
    if (kAnswer.nResult != 0) {
        cItemData* pItem = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(kAnswer.nInvenIndex) : nullptr;
        if (pItem != nullptr && pItem->GetCount() > 0)
            pItem->DecreaseCount(1);
        PrintMessageByCode(kMsgCreated);
    } else {
        ClearLists();
        PrintMessageByCode(kMsgCreateFailed);
    }
    CloseWindowIfOpen(kGuildWindow);
    CloseWindowIfOpen(kTalkWindow);
}

void cCommunityContent::OnDisbanded(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& strGuild = *static_cast<const std::wstring*>(pPayload);
    if (g_pCharMng != nullptr)
        g_pCharMng->ClearGuildNameOf(strGuild.c_str());
    // Labels in view are cleared for whichever guild was disbanded; the rest is for the player's
    // own guild. The test must run before ClearGuildData, which empties the stored name.
    if (strGuild != m_kInfo.strName)
        return;
    CloseWindowIfOpen(kShoutWindow);
    FinishRequest(kRequestDisband);
    PrintMessageByCode(kMsgDisbanded);
    ClearGuildData();
}

void cCommunityContent::OnMemberLevel(void* pPayload)
{
    if (pPayload == nullptr || m_kInfo.strName.empty() || GetRankedSelf() == nullptr)
        return;
    const auto& kValue = *static_cast<const net::sGUILD_NAME_VALUE*>(pPayload);
    int nIndex = -1;
    if (sGUILD_MEMBER* pMember = FindMemberMutable(kValue.strName, &nIndex)) {
        pMember->nLevel = kValue.nValue;
        NotifyIndex(NOTIFY_MEMBER, nIndex);
    }
}

void cCommunityContent::OnOnline(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kValues = *static_cast<const net::sGUILD_MEMBER_VALUES*>(pPayload);
    int nIndex = -1;
    sGUILD_MEMBER* pMember = FindMemberMutable(kValues.strName, &nIndex);
    if (pMember == nullptr)
        return;
    // Only a member counted offline is counted again: one who returns within the log-out debounce is
    // still counted, and is greeted no second time.
    if (pMember->nOnline == 0 && pMember->nLoginNoticed == 0)
        ++m_kInfo.nOnlineCount;
    pMember->nOnline = 1;
    pMember->nLevel = kValues.nValue1;
    pMember->nMap = kValues.nValue2;
    pMember->nChannel = kValues.nValue3;
    // A fresh log-in finds nOnline 0 and nLoginNoticed 0, so it is counted and greeted. A return
    // within the debounce finds 0 and 1, and a repeated message 1 and 1; both only refresh level,
    // map and channel.
    if (pMember->nLoginNoticed == 0) {
        PrintMessageByCode(kMsgOnline, pMember->strName.data());
        pMember->nLoginNoticed = 1;
    }
    NotifyIndex(NOTIFY_MEMBER, nIndex);
}

void cCommunityContent::OnOffline(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    // The online count and nLoginNoticed stay as they are, which is how OnOnline recognises a
    // quick return; the log-out itself is completed by the countdown in Update.
    if (sGUILD_MEMBER* pMember = FindMemberMutable(*static_cast<const std::wstring*>(pPayload)))
        pMember->nOnline = 0;
}

void cCommunityContent::OnRankTexts(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kTexts = *static_cast<const net::sGUILD_VALUE_PAIR*>(pPayload);
    if (kTexts.nValue > static_cast<uint32_t>(kRankCount))
        return;
    const auto nRank = static_cast<int32_t>(kTexts.nValue);
    m_kRankTitles[nRank] = kTexts.strFirst;
    m_kRankDescs[nRank] = kTexts.strSecond;
    // The number sent here is a tab, not a member index.
    NotifyIndex(NOTIFY_TAB, 0);
}

void cCommunityContent::OnMemberCount(void*)
{
    // An empty list or a single member gives the first message, two or more the second.
    PrintMessageByCode(m_kMembers.size() < 2 ? kMsgFewMembers : kMsgMembers);
}
