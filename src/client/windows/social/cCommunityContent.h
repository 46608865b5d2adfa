#pragma once
// The player's guild (content 33): the guild's header data, its members with their state, the five rank
// titles and descriptions, the notice, the last history answer and the names the player invited in the
// last ten seconds. The protocol hands the server's guild messages over as game events (245-264, 271,
// 272), the guild windows, menus, naming dialogs and the pending-request queue fire the player's requests
// (237, 238, 240-243) and the item check 270, and other windows read it through the query events 273-280
// or its read view AdaptCommunityContesnt (ICommunityQuery). It tells the guild window (79) by
// notification. One instance, made by the contents registry; main thread only.
//
// Files: cCommunityContent.cpp (state, queries, recount, notice, clearing, the frame's countdowns),
// cCommunityContent_events.cpp (the server's guild events and the router's channel change),
// cCommunityContent_members.cpp (lookups, joins, removals, rank changes, sorting),
// cCommunityContent_requests.cpp (the player's requests and the slot item check).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/AdaptCommunityContesnt.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/windows/common/PopUpEvents.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class cCommunityContent : public IUIContentSubject<cCommunityContent>, public ICommunityQuery
{
public:
    static constexpr int kContentsID = CONTENTS_COMMUNITY;
    static constexpr float kLogoutDelay = 13.0f;        // seconds offline before the log-out message
    static constexpr float kInviteBlockSeconds = 10.0f; // a name invited is not invited again for so long
    static constexpr int32_t kRankCount = 5;
    static constexpr size_t kRankNameLimit = 32;        // longer names of a rank change are ignored

    enum eRANK : uint32_t { RANK_NONE = 0, RANK_MASTER = 1, RANK_SUB_MASTER = 2, RANK_4 = 4 };

    // One entry of the guild history (kinds: 1 new master, 2-5 rank changed to it, 100 founded,
    // 101 joined, 102 left, 103 expelled, 104 disbanded).
    struct sGUILD_HISTORY
    {
        uint32_t nKind = 0;
        uint8_t nValue1 = 0; // carried from the packet, not shown
        uint8_t nValue2 = 0;
        std::wstring strTarget;
        std::wstring strActor;
        uint32_t nElapsed = 0; // seconds since the event
    };
    // Event 270's payload: the slots an item would add, and the answer (1 refuses the item).
    struct sSLOT_CHECK
    {
        int32_t nSlots = 0;
        uint8_t nRefused = 0;
    };
    // Event 243's payload as the request queue fires it: the kind (22-26) and the member's name.
    struct sRANK_REQUEST
    {
        int32_t nKind = 0;
        const wchar_t* szName = nullptr;
    };

    // The game events it answers.
    enum eEVENT : int {
        EVENT_LEAVE = 237,          // none
        EVENT_INVITE = 238,         // std::wstring: the name
        EVENT_DISBAND = 240,        // none
        EVENT_EXPEL = 241,          // const wchar_t*: the name
        EVENT_RANK_TEXT = 242,      // cCreateName::sRANK_TEXT {rank, text, purpose 121 / 122}
        EVENT_RANK_CHANGE = 243,    // sRANK_REQUEST
        EVENT_LOGIN_DATA = 245,     // net::sGUILD_INFO
        EVENT_EXPELLED = 246,       // std::wstring: the name
        EVENT_EXTRA_SLOTS = 247,    // uint32_t
        EVENT_MAP_CHANGED = 248,    // uint32_t: the player's map id
        EVENT_LEFT = 249,           // std::wstring: the name
        EVENT_CREATED = 250,        // cData_ServerSync::sGUILD_FOUNDED {result, inventory position}
        EVENT_NOTICE = 251,         // std::wstring
        EVENT_HISTORY = 252,        // std::vector<net::sGUILD_HISTORY>
        EVENT_MEMBER_LEVEL = 254,   // net::sGUILD_NAME_VALUE {name, level}
        EVENT_DISBANDED = 255,      // std::wstring: the guild name
        EVENT_JOINED = 256,         // net::sGUILD_MEMBER_NOTE {rank, model, name, level, map, channel, guild}
        EVENT_INVITE_FAILED = 257,  // net::sGUILD_VALUE_NAME {kind 1-4, name}
        EVENT_INVITE_DECLINED = 258, // std::wstring: the name
        EVENT_MEMBER_LEFT = 259,    // std::wstring: the name
        EVENT_RENAMED = 260,        // net::sGUILD_PAIR {old name, new name}
        EVENT_RANK_CHANGED = 261,   // net::sGUILD_MEMBER_KIND {kind 22-26, name}
        EVENT_ONLINE = 262,         // net::sGUILD_MEMBER_VALUES {name, level, map id, channel}
        EVENT_OFFLINE = 263,        // std::wstring: the name
        EVENT_RANK_TEXTS = 264,     // net::sGUILD_VALUE_PAIR {rank, title, description}
        EVENT_SLOT_CHECK = 270,     // sSLOT_CHECK
        EVENT_MEMBER_COUNT = 271,   // none
        EVENT_LEVEL_UP = 272,       // int32_t: the player's level
        EVENT_INFO_QUERY = 273,     // sGUILD_INFO
        EVENT_OWN_QUERY = 274,      // sGUILD_MEMBER
        EVENT_MEMBER_QUERY = 275,   // sGUILD_MEMBER_QUERY
        EVENT_TITLE_QUERY = 279,    // sGUILD_RANK_QUERY
        EVENT_DESC_QUERY = 280,     // sGUILD_RANK_QUERY (pTitle points to the description)
    };
    // The notifications its windows observe.
    enum eNOTIFY : int {
        NOTIFY_NOTICE = 0,   // wide string: the notice
        NOTIFY_HEADER = 1,   // none: the header or the member list as a whole changed
        NOTIFY_TAB = 2,      // int32 tab: the window shows that tab again
        NOTIFY_HISTORY = 4,  // none
        NOTIFY_MEMBER = 5,   // int32 member index: one row changed
        NOTIFY_REMOVING = 6, // int32 member index: about to be removed
    };
    // The router id the channel list sends with the new channel.
    static constexpr int kRouterChannel = 8;

    // Pending-request kinds (cData_ServerSync).
    static constexpr int32_t kRequestInvite = 17;
    static constexpr int32_t kRequestDisband = 19;
    static constexpr int32_t kRequestLeave = 20;
    static constexpr int32_t kRequestExpel = 21;
    static constexpr int32_t kRequestMaster = 22; // 22-26: the rank changes to rank 1-5
    static constexpr int32_t kRequestRank5 = 26;

    // Windows.
    static constexpr int kGuildWindow = WT_GUILD;
    static constexpr int kShoutWindow = WT_SHOUT;
    static constexpr int kTalkWindow = WT_TALK;

    // The chat line of the notice (event 35), the achievement check (event 311 with kind 102).
    static constexpr int kChatEvent = 35;
    static constexpr int32_t kNoticeLineCode = 3337;
    static constexpr int kEventAchieveCheck = 311;
    static constexpr uint32_t kAchieveGuild = 102;
    // The naming dialog's purposes of event 242.
    static constexpr int32_t kPurposeTitle = 121;
    static constexpr int32_t kPurposeDescription = 122;
    // Play mode in which nobody is invited.
    static constexpr int32_t kNoInvitePlayMode = 2;

    // Texts (through the dictionary).
    static constexpr const wchar_t* kNoticePrompt = L"길드 공지를 작성해 주세요.";
    static constexpr const wchar_t* kNoticePrefix = L"길드 공지 :";

    // Messages.
    static constexpr int kMsgRankTextRule = 10024;
    static constexpr int kMsgBadName = 11101;
    static constexpr int kMsgBusy = 30024;
    static constexpr int kMsgInvitedRecently = 30062;
    static constexpr int kMsgCreateFailed = 30120;
    static constexpr int kMsgCreated = 30122;
    static constexpr int kMsgDisbanded = 30123;
    static constexpr int kMsgOnline = 30124;
    static constexpr int kMsgOffline = 30125;
    static constexpr int kMsgJoined = 30127;
    static constexpr int kMsgDeclined = 30128;
    static constexpr int kMsgInviteFailed[4] = {30129, 30137, 30143, 30130};
    static constexpr int kMsgExpelled = 30131;
    static constexpr int kMsgLeft = 30132;
    static constexpr int kMsgRankChanged = 30133;
    static constexpr int kMsgOwnJoined = 30140;
    static constexpr int kMsgOwnLeft = 30141;
    static constexpr int kMsgFewMembers = 30152;
    static constexpr int kMsgOwnExpelled = 30153;
    static constexpr int kMsgNotFound = 30155;
    static constexpr int kMsgSameTitle = 30157;
    static constexpr int kMsgRankTooLow = 30158;
    static constexpr int kMsgMembers = 30159;
    static constexpr int kMsgSlotsTooMany = 30200;
    static constexpr int kMsgLimitChanged = 30201;
    static constexpr int kMsgPlayMode = 30455;

    cCommunityContent();           // subscribes to its events and to the router's channel change (id 8)
    ~cCommunityContent() override; // removes its subscriptions and its router registration

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    // Nothing to bind: the tutorial's read view, which the tutorial lends this content, is left out
    // because no rule of the guild reads it.
    bool ConnectContents(ContentsSystem*) override { return true; }
    // The log-out debounce and the recent invitations' countdown.
    void Update(float fFrameTime) override;
    void OnRouterEvent(const int&) override {}
    void OnRouterStreamEvent(const int& nRouterID, ContentsStream& kStream) override;
    void OnGameShow() override {}
    void OnGameHide() override {}
    // Leaving the in-game flow (and shutdown): the guild data and the notice-posted flag go; the rank
    // texts and the show-offline flag stay.
    void OnGameLeave() override;

    // --- ICommunityQuery ---
    bool IsGuildMember() const override { return IsMember(); }

    // --- what the guild windows read ---
    bool IsMember() const { return GetMyInfo() != nullptr; }
    // The player's own member record; null when not a member.
    const sGUILD_MEMBER* GetMyInfo() const;
    // The member at a list position; null outside the list.
    const sGUILD_MEMBER* GetMember(int nIndex) const;
    // The member of the name (exact match) and its position; null (nIndex -1) when none.
    const sGUILD_MEMBER* FindMember(const std::wstring& strName, int* pIndex = nullptr) const;
    // Copies the history entry at a position; false outside the list.
    bool GetHistory(sGUILD_HISTORY& kOut, int nIndex) const;
    int GetHistoryCount() const { return static_cast<int>(m_kHistory.size()); }
    // Title and description of rank 1-5; null for another rank or one not received.
    const std::wstring* GetRankTitle(int32_t nRank) const;
    const std::wstring* GetRankDesc(int32_t nRank) const;
    const sGUILD_INFO& GetInfo() const { return m_kInfo; }
    void SetShowOffline(bool bShow) { m_nShowOffline = bShow ? 1 : 0; }
    bool GetShowOffline() const { return m_nShowOffline != 0; }
    bool IsNoticePosted() const { return m_nNoticePosted != 0; }
    // Re-orders the members: a stable sort by the view's and column's key.
    void SortMembers(int nView, int nColumn, bool bAscending);
    // The names invited in the last ten seconds with their seconds left.
    const std::vector<std::pair<float, std::wstring>>& GetRecentInvitations() const { return m_kRecent; }

    // --- the player's requests (events 237-243, cCommunityContent_requests.cpp) ---
    void RequestLeave();
    void RequestInvite(const std::wstring& strName);
    void RequestDisband();
    void RequestExpel(const std::wstring& strName);
    void RequestRankText(int32_t nRank, const std::wstring& strText, int32_t nPurpose);
    void RequestRankChange(int32_t nKind, const std::wstring& strName);
    // Event 270: true (and its messages) when the item must not be used.
    bool RefuseSlotItem(int32_t nSlots) const;

private:
    // --- the server's events (cCommunityContent_events.cpp) ---
    void OnLoginData(void* pPayload);
    void OnExpelled(void* pPayload);
    void OnExtraSlots(void* pPayload);
    void OnMapChanged(void* pPayload);
    void OnLeft(void* pPayload);
    void OnCreated(void* pPayload);
    void OnNotice(void* pPayload);
    void OnHistory(void* pPayload);
    void OnMemberLevel(void* pPayload);
    void OnDisbanded(void* pPayload);
    void OnJoined(void* pPayload);
    void OnInviteFailed(void* pPayload);
    void OnInviteDeclined(void* pPayload);
    void OnMemberLeft(void* pPayload);
    void OnRenamed(void* pPayload);
    void OnRankChanged(void* pPayload);
    void OnOnline(void* pPayload);
    void OnOffline(void* pPayload);
    void OnRankTexts(void* pPayload);
    void OnMemberCount(void* pPayload);
    void OnLevelUp(void* pPayload);
    // --- queries (cCommunityContent.cpp) ---
    void OnInfoQuery(void* pPayload);
    void OnOwnQuery(void* pPayload);
    void OnMemberQuery(void* pPayload);
    void OnTitleQuery(void* pPayload);
    void OnDescQuery(void* pPayload);
    // --- requests (cCommunityContent_requests.cpp) ---
    void OnLeave(void* pPayload);
    void OnInvite(void* pPayload);
    void OnDisband(void* pPayload);
    void OnExpel(void* pPayload);
    void OnRankText(void* pPayload);
    void OnRankChange(void* pPayload);
    void OnSlotCheck(void* pPayload);

    // --- state (cCommunityContent.cpp) ---
    sGUILD_MEMBER* FindMemberMutable(const std::wstring& strName, int* pIndex = nullptr);
    sGUILD_MEMBER* GetMyInfoMutable();
    // The own member record when its rank is not 0.
    sGUILD_MEMBER* GetRankedSelf();
    // Counts online members and sub-masters, the member count and limit; notify 1.
    void Recount();
    // Stores the notice (the prompt for an empty one); a changed non-empty one goes to the chat when
    // bPostToChat; notify 0 with the text.
    void SetNotice(const std::wstring& strNotice, bool bPostToChat, const std::wstring& strNotified);
    // The guild data emptied, the player's label without the guild, the guild window closed.
    void ClearGuildData();
    void ClearLists();
    void RemoveRecentInvitation(const std::wstring& strName);
    void NotifyEmpty(int nNotifyID);
    void NotifyIndex(int nNotifyID, int nIndex);
    void NotifyText(int nNotifyID, const std::wstring& strText);
    static std::wstring OwnName();
    // The guild settings record of a level: its base member limit and maximum of extra slots (0 without
    // a record).
    static int32_t BaseMemberLimit(uint32_t nLevel);
    static int32_t MaxExtraSlots(uint32_t nLevel);
    // The player's overhead label: the guild name shown (and the guild id for the mark), or none.
    static void ShowOwnGuild(const std::wstring& strGuildName);
    static void SetOwnGuildID(uint32_t nGuildID);
    static void HideOwnGuild();
    // The label of another tamer in view with that name: the guild name shown, or none (empty).
    static void ShowGuildOf(const std::wstring& strName, const std::wstring& strGuildName);
    static void CloseWindowIfOpen(int nWindowType);
    // Ends the pending request of the kind (cData_ServerSync::RecvServer).
    static void FinishRequest(int32_t nKind);

    // --- members (cCommunityContent_members.cpp) ---
    // Events 246, 249 and 259 for another member: the message, the removal, the recount.
    void RemoveMember(const std::wstring& strName, int nMessage, bool bClearLabel, bool bFinishExpel);
    void OwnLeft();
    void OwnExpelled();
    void AppointMaster(const std::wstring& strName);
    void ChangeRank(uint32_t nRank, const std::wstring& strName);

    sGUILD_INFO m_kInfo;
    std::list<sGUILD_MEMBER> m_kMembers; // server order until sorted; element addresses stay valid
    std::vector<sGUILD_HISTORY> m_kHistory;
    std::map<int32_t, std::wstring> m_kRankTitles;
    std::map<int32_t, std::wstring> m_kRankDescs;
    std::vector<std::pair<float, std::wstring>> m_kRecent; // seconds left, name
    uint8_t m_nNoticePosted = 0;
    uint8_t m_nShowOffline = 1;
};
