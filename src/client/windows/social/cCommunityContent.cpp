// The guild model's state: its subscriptions, the queries, the recount, the notice, clearing the guild
// data, the frame's log-out debounce and invitation countdown, and the player's overhead label.
#include "client/windows/social/cCommunityContent.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/contents/UIContentsEventRounter.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/table/CsBaseMng.h"
#include "client/ui/cGameInterface.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/FindCharacterByName.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/playerdata/CDataMng.h"

#include <algorithm>
#include <iterator>

// Registers the model with the contents router and the game event bus. Both are handed this
// object's address, so the destructor has to withdraw it. The two are independent: without a bus
// the router subscription still stands, and the lookups work, but no guild event arrives.
cCommunityContent::cCommunityContent()
{
    if (g_pContentsRouter != nullptr)
        g_pContentsRouter->AddObserver(kRouterChannel, this);
    if (g_pGameEventMng == nullptr)
        return;
    GameEventMng& kBus = *g_pGameEventMng;
    // The server's guild messages.
    kBus.AddEvent(EVENT_LOGIN_DATA, this, &cCommunityContent::OnLoginData);
    kBus.AddEvent(EVENT_EXPELLED, this, &cCommunityContent::OnExpelled);
    kBus.AddEvent(EVENT_EXTRA_SLOTS, this, &cCommunityContent::OnExtraSlots);
    kBus.AddEvent(EVENT_MAP_CHANGED, this, &cCommunityContent::OnMapChanged);
    kBus.AddEvent(EVENT_LEFT, this, &cCommunityContent::OnLeft);
    kBus.AddEvent(EVENT_CREATED, this, &cCommunityContent::OnCreated);
    kBus.AddEvent(EVENT_NOTICE, this, &cCommunityContent::OnNotice);
    kBus.AddEvent(EVENT_HISTORY, this, &cCommunityContent::OnHistory);
    kBus.AddEvent(EVENT_MEMBER_LEVEL, this, &cCommunityContent::OnMemberLevel);
    kBus.AddEvent(EVENT_DISBANDED, this, &cCommunityContent::OnDisbanded);
    kBus.AddEvent(EVENT_JOINED, this, &cCommunityContent::OnJoined);
    kBus.AddEvent(EVENT_INVITE_FAILED, this, &cCommunityContent::OnInviteFailed);
    kBus.AddEvent(EVENT_INVITE_DECLINED, this, &cCommunityContent::OnInviteDeclined);
    kBus.AddEvent(EVENT_MEMBER_LEFT, this, &cCommunityContent::OnMemberLeft);
    kBus.AddEvent(EVENT_RENAMED, this, &cCommunityContent::OnRenamed);
    kBus.AddEvent(EVENT_RANK_CHANGED, this, &cCommunityContent::OnRankChanged);
    kBus.AddEvent(EVENT_ONLINE, this, &cCommunityContent::OnOnline);
    kBus.AddEvent(EVENT_OFFLINE, this, &cCommunityContent::OnOffline);
    kBus.AddEvent(EVENT_RANK_TEXTS, this, &cCommunityContent::OnRankTexts);
    kBus.AddEvent(EVENT_MEMBER_COUNT, this, &cCommunityContent::OnMemberCount);
    kBus.AddEvent(EVENT_LEVEL_UP, this, &cCommunityContent::OnLevelUp);
    // The queries.
    kBus.AddEvent(EVENT_INFO_QUERY, this, &cCommunityContent::OnInfoQuery);
    kBus.AddEvent(EVENT_OWN_QUERY, this, &cCommunityContent::OnOwnQuery);
    kBus.AddEvent(EVENT_MEMBER_QUERY, this, &cCommunityContent::OnMemberQuery);
    kBus.AddEvent(EVENT_TITLE_QUERY, this, &cCommunityContent::OnTitleQuery);
    kBus.AddEvent(EVENT_DESC_QUERY, this, &cCommunityContent::OnDescQuery);
    // The player's requests.
    kBus.AddEvent(EVENT_LEAVE, this, &cCommunityContent::OnLeave);
    kBus.AddEvent(EVENT_INVITE, this, &cCommunityContent::OnInvite);
    kBus.AddEvent(EVENT_DISBAND, this, &cCommunityContent::OnDisband);
    kBus.AddEvent(EVENT_EXPEL, this, &cCommunityContent::OnExpel);
    kBus.AddEvent(EVENT_RANK_TEXT, this, &cCommunityContent::OnRankText);
    kBus.AddEvent(EVENT_RANK_CHANGE, this, &cCommunityContent::OnRankChange);
    kBus.AddEvent(EVENT_SLOT_CHECK, this, &cCommunityContent::OnSlotCheck);
}

cCommunityContent::~cCommunityContent()
{
    // Every handler above was registered with this object as its owner, so one call removes them
    // all and a newly added event needs no line of its own here.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
    if (g_pContentsRouter != nullptr)
        g_pContentsRouter->RemoveObserver(this);
}

void cCommunityContent::OnRouterStreamEvent(const int& nRouterID, ContentsStream& kStream)
{
    // The stream is read only for the model's own channel, where it holds one integer.
    if (nRouterID != kRouterChannel)
        return;
    int32_t nChannel = 0;
    kStream.ReadInt(nChannel);
    // The channel is stored in the player's own member entry. A player without an entry has
    // nowhere to keep it, and the value is dropped.
    if (sGUILD_MEMBER* pSelf = GetMyInfoMutable())
        pSelf->nChannel = static_cast<uint32_t>(nChannel);
}

// Empties the data only. Unlike ClearGuildData, it leaves the overhead label and the guild window
// alone.
void cCommunityContent::OnGameLeave()
{
    m_nNoticePosted = 0;
    ClearLists();
}

// --- the frame ---

void cCommunityContent::Update(float fFrameTime)
{
    // Counts along with the loop, skipped members included, because observers identify a member by
    // its position in the list.
    int nIndex = 0;
    for (sGUILD_MEMBER& kMember : m_kMembers) {
        // nOnline is the member's present state and nLoginNoticed the state last announced. Only a
        // member announced as online but now offline collects time; one who is back before the
        // delay has passed fails this test, and no log-out is reported.
        if (kMember.nLoginNoticed == 1 && kMember.nOnline == 0) {
            kMember.fOfflineTime += fFrameTime;
            if (kMember.fOfflineTime > kLogoutDelay) {
                // Clearing the flag makes this happen once. Left set, the member would be counted
                // down and announced again each time the delay ran out.
                kMember.nLoginNoticed = 0;
                kMember.fOfflineTime = 0.0f;
                // Adjusted by hand, without a Recount, so only this member's row is notified and
                // not the header. With three members online and one waiting out the delay, Recount
                // gives 4, and this step brings it to 3.
                --m_kInfo.nOnlineCount;
                // The loop is still walking m_kMembers, so an observer must not add or remove
                // members in response.
                NotifyIndex(NOTIFY_MEMBER, nIndex);
                PrintMessageByCode(kMsgOffline, kMember.strName.data());
            }
        }
        ++nIndex;
    }
    // Each entry pairs the time left with a name. With 0.010 left, a frame of 0.016 gives -0.006
    // and the entry goes; one that lands exactly on zero stays until the next frame.
    for (auto& kEntry : m_kRecent)
        kEntry.first -= fFrameTime;
    std::erase_if(m_kRecent, [](const auto& kEntry) { return kEntry.first < 0.0f; });
}

// --- lookups ---

const sGUILD_MEMBER* cCommunityContent::GetMyInfo() const
{
    // Searched by name at every call and not cached, so the result follows changes to the list.
    // The pointer refers to the list's own entry and must not be kept across a change that removes
    // it.
    return FindMember(OwnName());
}

sGUILD_MEMBER* cCommunityContent::GetMyInfoMutable()
{
    return FindMemberMutable(OwnName());
}

// Lets a caller cover two cases with one null test: the player is not in the list, or is in it
// without a rank.
sGUILD_MEMBER* cCommunityContent::GetRankedSelf()
{
    sGUILD_MEMBER* pSelf = GetMyInfoMutable();
    return pSelf != nullptr && pSelf->nRank != RANK_NONE ? pSelf : nullptr;
}

// The index is a position in the list's present order, so sorting or a departure can make the same
// number mean another member. Negative or too large values give null.
const sGUILD_MEMBER* cCommunityContent::GetMember(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_kMembers.size()))
        return nullptr;
    return &*std::next(m_kMembers.begin(), nIndex);
}

const sGUILD_MEMBER* cCommunityContent::FindMember(const std::wstring& strName, int* pIndex) const
{
    // The cast lets both versions share one search. It is harmless because the search changes no
    // member and the result is handed out as const again.
    return const_cast<cCommunityContent*>(this)->FindMemberMutable(strName, pIndex);
}

// Compares whole names exactly, and the first match wins. pIndex is optional; when given, it is
// always written, with -1 if nobody matches.
sGUILD_MEMBER* cCommunityContent::FindMemberMutable(const std::wstring& strName, int* pIndex)
{
    int nIndex = 0;
    for (sGUILD_MEMBER& kMember : m_kMembers) {
        if (kMember.strName == strName) {
            if (pIndex != nullptr)
                *pIndex = nIndex;
            return &kMember;
        }
        ++nIndex;
    }
    if (pIndex != nullptr)
        *pIndex = -1;
    return nullptr;
}

// Copies the entry out. On a bad index kOut keeps its former content, so the result must be
// checked before using it.
bool cCommunityContent::GetHistory(sGUILD_HISTORY& kOut, int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetHistoryCount())
        return false;
    kOut = m_kHistory[static_cast<size_t>(nIndex)];
    return true;
}

const std::wstring* cCommunityContent::GetRankTitle(int32_t nRank) const
{
    const auto it = m_kRankTitles.find(nRank);
    // A rank above kRankCount gives null even if a text is stored for it. There is no lower limit:
    // zero or a negative rank is simply a key that may not be found. The result points into the
    // map and is not a copy.
    return nRank <= kRankCount && it != m_kRankTitles.end() ? &it->second : nullptr;
}

const std::wstring* cCommunityContent::GetRankDesc(int32_t nRank) const
{
    const auto it = m_kRankDescs.find(nRank);
    return nRank <= kRankCount && it != m_kRankDescs.end() ? &it->second : nullptr;
}

// --- queries ---

void cCommunityContent::OnInfoQuery(void* pPayload)
{
    // A query is answered through its payload: the caller passes a pointer to its own structure
    // and finds the answer there. A null payload is ignored.
    if (pPayload != nullptr)
        *static_cast<sGUILD_INFO*>(pPayload) = m_kInfo;
}

void cCommunityContent::OnOwnQuery(void* pPayload)
{
    const sGUILD_MEMBER* pSelf = GetMyInfo();
    // Without an entry for the player the payload stays untouched, so the asker has to initialise
    // it to recognise that case.
    if (pPayload != nullptr && pSelf != nullptr)
        *static_cast<sGUILD_MEMBER*>(pPayload) = *pSelf;
}

void cCommunityContent::OnMemberQuery(void* pPayload)
{
    // The answer is a pointer to the model's own entry, or null for a position out of range. It is
    // meant for immediate use, since a cleared list leaves it dangling.
    if (auto* pQuery = static_cast<sGUILD_MEMBER_QUERY*>(pPayload))
        pQuery->pMember = GetMember(pQuery->nIndex);
}

void cCommunityContent::OnTitleQuery(void* pPayload)
{
    if (auto* pQuery = static_cast<sGUILD_RANK_QUERY*>(pPayload))
        pQuery->pTitle = GetRankTitle(pQuery->nRank);
}

void cCommunityContent::OnDescQuery(void* pPayload)
{
    // The description query uses the same structure as the title query, so the description comes
    // back in pTitle.
    if (auto* pQuery = static_cast<sGUILD_RANK_QUERY*>(pPayload))
        pQuery->pTitle = GetRankDesc(pQuery->nRank);
}

// --- the header ---

int32_t cCommunityContent::BaseMemberLimit(uint32_t nLevel)
{
    // The limit is read from the table row of the guild's level. Without a table or a row for that
    // level it is 0.
    const CsBaseMng::sGUILD* pSetting = g_pBaseMng != nullptr ? g_pBaseMng->FindSetting(static_cast<int32_t>(nLevel)) : nullptr;
    return pSetting != nullptr ? pSetting->nCol10 : 0;
}

// Uses the same row as BaseMemberLimit and the same fallback of 0, but gives the ceiling for extra
// slots, not the number a guild has.
int32_t cCommunityContent::MaxExtraSlots(uint32_t nLevel)
{
    const CsBaseMng::sGUILD* pSetting = g_pBaseMng != nullptr ? g_pBaseMng->FindSetting(static_cast<int32_t>(nLevel)) : nullptr;
    return pSetting != nullptr ? pSetting->nCol11 : 0;
}

// Derives the counts from the member list instead of adjusting them, so it belongs after a change
// to the members, their ranks, the guild level or the extra slots. It ends by telling observers to
// redraw the header.
void cCommunityContent::Recount()
{
    // A member counts as online while it is online or its log-out waits out the debounce, so that the
    // debounce's decrement always matches an earlier count.
    m_kInfo.nOnlineCount = static_cast<int32_t>(std::count_if(m_kMembers.begin(), m_kMembers.end(),
        [](const sGUILD_MEMBER& kMember) { return kMember.nOnline == 1 || kMember.nLoginNoticed == 1; }));
    m_kInfo.nSubMasterCount = static_cast<int32_t>(std::count_if(m_kMembers.begin(), m_kMembers.end(),
        [](const sGUILD_MEMBER& kMember) { return kMember.nRank == RANK_SUB_MASTER; }));
    m_kInfo.nMemberCount = static_cast<uint32_t>(m_kMembers.size());
    // A base of 30 with 5 extra slots gives a limit of 35. If the level has no table row, the base
    // is 0 and only the extra slots remain.
    m_kInfo.nMemberLimit = static_cast<uint32_t>(BaseMemberLimit(m_kInfo.nLevel)) + m_kInfo.nExtraSlots;
    NotifyEmpty(NOTIFY_HEADER);
}

// An empty notice is stored as the translated prompt, a new one is stored as it is, and an
// unchanged one alters nothing and posts no chat line.
void cCommunityContent::SetNotice(const std::wstring& strNotice, bool bPostToChat, const std::wstring& strNotified)
{
    if (strNotice.empty()) {
        m_kInfo.strNotice = TranslateKorToEng(kNoticePrompt);
    } else if (strNotice != m_kInfo.strNotice) {
        m_kInfo.strNotice = strNotice;
        if (bPostToChat)
            FireChatLine(0, kNoticeLineCode, std::wstring(TranslateKorToEng(kNoticePrefix)) + strNotice);
    }
    // Sent in all three cases, and with the caller's strNotified, which need not equal the text
    // just stored.
    NotifyText(NOTIFY_NOTICE, strNotified);
}

// --- clearing ---

void cCommunityContent::ClearLists()
{
    // Assigning a fresh structure also empties the guild name, which the guild window reads as
    // having no guild. The rank texts are kept, and no observer is notified from here.
    m_kInfo = sGUILD_INFO{};
    m_kHistory.clear();
    m_kRecent.clear();
    m_kMembers.clear();
}

// The full reset when the player no longer has a guild: the data first, then the name over the
// player's head, then the window if it is open.
void cCommunityContent::ClearGuildData()
{
    ClearLists();
    HideOwnGuild();
    CloseWindowIfOpen(kGuildWindow);
}

void cCommunityContent::RemoveRecentInvitation(const std::wstring& strName)
{
    // Removes every entry with this name, whatever time it has left.
    std::erase_if(m_kRecent, [&strName](const auto& kEntry) { return kEntry.second == strName; });
}

// --- notifications ---

void cCommunityContent::NotifyEmpty(int nNotifyID)
{
    // Observers take a stream with every notification, so an empty one is passed when there is
    // nothing to tell.
    ContentsStream kStream;
    Notify(nNotifyID, kStream, &IUIContentObserver<cCommunityContent>::Notify);
}

// For notifications that concern one number, such as a member's position or a tab. The receiver
// must read exactly one integer.
void cCommunityContent::NotifyIndex(int nNotifyID, int nIndex)
{
    ContentsStream kStream;
    kStream.WriteInt(nIndex);
    Notify(nNotifyID, kStream, &IUIContentObserver<cCommunityContent>::Notify);
}

void cCommunityContent::NotifyText(int nNotifyID, const std::wstring& strText)
{
    ContentsStream kStream;
    kStream.WriteWString(strText);
    Notify(nNotifyID, kStream, &IUIContentObserver<cCommunityContent>::Notify);
}

// --- the world and the windows ---

std::wstring cCommunityContent::OwnName()
{
    // Empty when there is no player character yet or it has no name. Lookups of the player's own
    // entry then normally find nobody and return null.
    CsC_AvObject* pTamer = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
    const wchar_t* szName = pTamer != nullptr ? pTamer->GetName() : nullptr;
    return szName != nullptr ? std::wstring(szName) : std::wstring();
}

namespace {

// Gathers the null tests for the functions below, which quietly do nothing while the player has no
// character or label.
cCharLabel* OwnLabel()
{
    CTamer* pTamer = g_pCharMng != nullptr ? AsTamer(g_pCharMng->GetMyTamer()) : nullptr;
    return pTamer != nullptr ? pTamer->GetLabel() : nullptr;
}

} // namespace

void cCommunityContent::ShowOwnGuild(const std::wstring& strGuildName)
{
    if (cCharLabel* pLabel = OwnLabel())
        pLabel->SetGuildName(strGuildName.c_str());
}

// The guild window builds the file name of the guild mark from this ID, so it has to be set before
// that window is created.
void cCommunityContent::SetOwnGuildID(uint32_t nGuildID)
{
    if (cCharLabel* pLabel = OwnLabel())
        pLabel->SetGuildID(static_cast<int32_t>(nGuildID));
}

void cCommunityContent::HideOwnGuild()
{
    if (cCharLabel* pLabel = OwnLabel())
        pLabel->ClearGuildName();
}

void cCommunityContent::ShowGuildOf(const std::wstring& strName, const std::wstring& strGuildName)
{
    CTamer* pTamer = AsTamer(FindCharacterByName(CHAR_CLASS_TAMER, strName.c_str()));
    // A player who has no character in the world at present has no label to change. For one who
    // has, an empty guild name removes the name from the label.
    if (pTamer == nullptr)
        return;
    if (strGuildName.empty())
        pTamer->GetLabel()->ClearGuildName();
    else
        pTamer->GetLabel()->SetGuildName(strGuildName.c_str());
}

void cCommunityContent::CloseWindowIfOpen(int nWindowType)
{
    if (cGameInterface::IsShowWindowSafe(nWindowType))
        g_pGameIF->CloseWindow(nWindowType);
}

void cCommunityContent::FinishRequest(int32_t nKind)
{
    // The server sync is told by kind which request is finished; without a data manager there is
    // nothing to tell.
    if (g_pDataMng != nullptr)
        g_pDataMng->GetServerSync().RecvServer(nKind, 0);
}
