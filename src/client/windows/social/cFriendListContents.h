#pragma once
// The friend and block lists (content 23): the player's friends with their online status and memo, and
// the names whose chat is hidden, in the order the server sent and the player added them. The protocol
// hands the server's lists and answers over as game events 124-131; the menus, the memo dialogs, the
// message boxes and the chat ask for adds, memos, deletes and the window through events 132-140, and the
// pop-up menus read the lists through the query events 135-137. The friend window (cFriendList, type
// 144) observes it; AdaptFriendShoutOut is its read view for the chat and the cash shop. Each entry into
// the in-game flow (and each leave, cover and uncover) empties both lists, so the next event 132 asks
// the server again. One instance, made by the contents registry; main thread only.
//
// Files: cFriendListContents.cpp (the lists, the server's events, the queries, the window),
// cFriendListContents_requests.cpp (the player's requests: lists, add, memo, delete).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/windows/common/PopUpEvents.h"

#include <cstdint>
#include <string>
#include <vector>

class cFriendListContents : public IUIContentSubject<cFriendListContents>
{
public:
    static constexpr int kContentsID = CONTENTS_FRIEND_LIST;
    static constexpr int kListLimit = 100;  // checked before a request; the server's lists are taken whole
    static constexpr int kWindowType = WT_FRIEND_LIST;

    // A friend's status: drawn grey, normal and red.
    enum eSTATUS : uint8_t { STATUS_OFFLINE = 0, STATUS_ONLINE = 1, STATUS_THIRD = 2 };

    // The game events it answers (payloads as the firers declare them).
    enum eEVENT : int {
        EVENT_FRIEND_LIST = 124,    // std::vector<net::sFRIEND_ENTRY>: appended
        EVENT_BLOCK_LIST = 125,     // std::vector<net::sBLOCKED_ENTRY>: appended
        EVENT_STATUS = 126,         // net::sFRIEND_ONLINE
        EVENT_LABEL_RENAME = 127,   // sTEXT_PAIR {old name, new name}: a tamer's overhead label
        EVENT_LIST_RENAME = 128,    // net::sGUILD_VALUE_PAIR {unused, old name, new name}
        EVENT_FRIEND_ADDED = 129,   // net::sGUILD_VALUE_NAME {status, name}
        EVENT_BLOCK_ADDED = 130,    // std::wstring: the name
        EVENT_ADD_REFUSED = 131,    // std::wstring: the refused name (every 131 is a refusal)
        EVENT_REQUEST_LISTS = 132,  // none
        EVENT_MEMO = 133,           // cCreateName::sMEMO
        EVENT_ADD = 134,            // cData_ServerSync::sFRIEND_ADD
        EVENT_FRIEND_QUERY = 135,   // std::list<sFRIEND_INFO> to fill
        EVENT_BLOCK_QUERY = 136,    // std::list<sBLOCK_INFO> to fill
        EVENT_SELECTED_QUERY = 137, // int32_t to fill
        EVENT_ACHIEVE_COUNT = 138,  // none
        EVENT_DELETE = 139,         // MessageBoxActions::sFLAG_VALUE {1 friend / 0 blocked, position}
        EVENT_WINDOW = 140,         // int32_t mode (a null payload reads as 0)
    };
    // The notifications its windows observe.
    enum eNOTIFY : int {
        NOTIFY_FRIENDS = 0,       // none: the friend list changed as a whole (or the window was opened)
        NOTIFY_BLOCKED = 1,       // none: the block list changed as a whole
        NOTIFY_FRIEND_MEMO = 2,   // int32 position
        NOTIFY_BLOCKED_MEMO = 3,  // int32 position
        NOTIFY_FRIEND_STATUS = 4, // int32 position
    };

    // Requests waiting for the server (cData_ServerSync kinds).
    static constexpr int kRequestAddFriend = 27;
    static constexpr int kRequestAddBlock = 28;
    static constexpr int kRequestRecommend = 38;

    // Events it fires.
    static constexpr int kEventAchieveCheck = 311;  // uint32_t[3] {101, friend count, 0}
    static constexpr uint32_t kAchieveFriends = 101;
    static constexpr int kEventPersonStoreMode = 297; // int32_t: the own shop's mode, -1 unanswered

    // Messages.
    static constexpr int kMsgBadName = 10021;
    static constexpr int kMsgOwnName = 11101;
    static constexpr int kMsgFriendsFull = 30035;
    static constexpr int kMsgAlreadyListed = 30036;
    static constexpr int kMsgFriendAdded = 30037;
    static constexpr int kMsgBlockedFull = 30038;
    static constexpr int kMsgBlockAdded = 30039;
    static constexpr int kMsgFriendOnline = 30124;
    static constexpr int kMsgOwnShopOpen = 30357;

    // The memo's length, any characters.
    static constexpr int kMemoMin = 2;
    static constexpr int kMemoMax = 23;

    cFriendListContents();           // subscribes to events 124-140
    ~cFriendListContents() override; // removes its subscriptions

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    // The four in-game flow hooks: both lists emptied and the lists asked for again at the next 132.
    void OnGameEnter() override { ResetLists(); }
    void OnGameLeave() override { ResetLists(); }
    void OnGameCovered(const int&) override { ResetLists(); }
    void OnGameUncovered(const int&) override { ResetLists(); }

    // --- what the friend window reads ---
    // The entry at a list position; null outside the list.
    const sFRIEND_INFO* GetFriend(int nIndex) const;
    const sBLOCK_INFO* GetBlocked(int nIndex) const;
    const std::vector<sFRIEND_INFO>& GetFriendList() const { return m_kFriends; }
    const std::vector<sBLOCK_INFO>& GetBlockList() const { return m_kBlocked; }
    void SetShowOffline(bool bShow) { m_bShowOffline = bShow; }
    bool GetShowOffline() const { return m_bShowOffline; }
    // The list position the window chose for the pop-up menu.
    void SetSelected(int nIndex) { m_nSelected = nIndex; }
    int GetSelected() const { return m_nSelected; }
    bool IsRequested() const { return m_bRequested; }

    // --- the player's requests (events 132, 133, 134 and 139 call them) ---
    // The lists once per in-game entry: 2404, or 30357 while the own shop is being set up or run.
    void RequestLists();
    // Adds a friend (bFriend) or a blocked name after the limit, own-name, duplicate and name checks.
    void RequestAdd(bool bFriend, const std::wstring& strName);
    // The memo of the selected entry of the friend (bFriend) or block list.
    void RequestMemo(bool bFriend, const std::wstring& strMemo);
    // Deletes the entry at the position of the friend (bFriend) or block list.
    void RequestDelete(bool bFriend, int nIndex);
    // Opens or closes the friend window (event 140's modes).
    void ToggleWindow(int nMode);

    // The position of the first friend or blocked entry of the name; -1 when none.
    int FindFriend(const std::wstring& strName) const;
    int FindBlocked(const std::wstring& strName) const;

private:
    void OnFriendList(void* pPayload);
    void OnBlockList(void* pPayload);
    void OnStatus(void* pPayload);
    void OnLabelRename(void* pPayload);
    void OnListRename(void* pPayload);
    void OnFriendAdded(void* pPayload);
    void OnBlockAdded(void* pPayload);
    void OnAddRefused(void* pPayload);
    void OnRequestLists(void* pPayload);
    void OnMemo(void* pPayload);
    void OnAdd(void* pPayload);
    void OnFriendQuery(void* pPayload);
    void OnBlockQuery(void* pPayload);
    void OnSelectedQuery(void* pPayload);
    void OnAchieveCount(void* pPayload);
    void OnDelete(void* pPayload);
    void OnWindow(void* pPayload);

    void ResetLists();
    void NotifyWhole(int nNotifyID);
    void NotifyPosition(int nNotifyID, int nIndex);
    // Event 311 with the friend count.
    void FireAchieveCheck() const;
    // The answer of an add: 30037/30039 with the name unless a recommendation (kind 38) waits, which the
    // answer finishes instead.
    static void AnswerAdded(int nMessage, const std::wstring& strName);

    std::vector<sFRIEND_INFO> m_kFriends;
    std::vector<sBLOCK_INFO> m_kBlocked;
    bool m_bRequested = false;
    bool m_bShowOffline = false;
    int m_nSelected = 0;
};
