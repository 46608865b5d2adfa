/*
 * Holds the friend and block lists and turns game events into changes of them. The constructor
 * registers one handler per event, and each handler casts its untyped payload to the one type that
 * event carries, so sender and handler must agree on it. A handler that alters an entry does so
 * first and notifies afterwards, because observers read the lists back during the notification.
 * Answers to an add also release the pending request in the server sync, where a waiting
 * recommendation decides whether the player sees a message. The query handlers copy data into
 * storage supplied by the sender, and ToggleWindow opens and closes the window that shows the
 * lists.
 */
#include "client/windows/social/cFriendListContents.h"

#include "client/network/CommunityPayloads.h"
#include "client/network/GamePayloads.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/MessageBoxActions.h"
#include "client/windows/social/cFriendList.h"
#include "client/windows/system/cCreateName.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/FindCharacterByName.h"
#include "client/world/characters/cCharLabel.h"

#include <cstring>
#include <list>

namespace {

constexpr int32_t kTamerKind = 14;  // a character that renames itself is a tamer

wchar_t* Arg(const std::wstring& strText)
{
    // The cast only fits the message call's parameter type. The pointer lasts no longer than
    // strText, so it is for use within the call.
    return const_cast<wchar_t*>(strText.c_str());
}

void Finish(int nKind)
{
    // Marks the request of this kind as answered, under the same sub-index 0 that IsRecommendClear
    // asks about. Without a data manager there is nothing to release.
    if (g_pDataMng != nullptr)
        g_pDataMng->GetServerSync().RecvServer(nKind, 0);
}

// No recommendation (kind 38) waits for the server: the add was the player's own.
bool IsRecommendClear()
{
    // A missing data manager counts as clear, so the answers then take the path that prints a
    // message.
    return g_pDataMng == nullptr ||
           g_pDataMng->GetServerSync().IsRequestFree(cFriendListContents::kRequestRecommend, 0);
}

} // namespace

cFriendListContents::cFriendListContents()
{
    // Without an event manager at this point nothing is registered, and the object hears no events
    // later either.
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(EVENT_FRIEND_LIST, this, &cFriendListContents::OnFriendList);
    g_pGameEventMng->AddEvent(EVENT_BLOCK_LIST, this, &cFriendListContents::OnBlockList);
    g_pGameEventMng->AddEvent(EVENT_STATUS, this, &cFriendListContents::OnStatus);
    g_pGameEventMng->AddEvent(EVENT_LABEL_RENAME, this, &cFriendListContents::OnLabelRename);
    g_pGameEventMng->AddEvent(EVENT_LIST_RENAME, this, &cFriendListContents::OnListRename);
    g_pGameEventMng->AddEvent(EVENT_FRIEND_ADDED, this, &cFriendListContents::OnFriendAdded);
    g_pGameEventMng->AddEvent(EVENT_BLOCK_ADDED, this, &cFriendListContents::OnBlockAdded);
    g_pGameEventMng->AddEvent(EVENT_ADD_REFUSED, this, &cFriendListContents::OnAddRefused);
    g_pGameEventMng->AddEvent(EVENT_REQUEST_LISTS, this, &cFriendListContents::OnRequestLists);
    g_pGameEventMng->AddEvent(EVENT_MEMO, this, &cFriendListContents::OnMemo);
    g_pGameEventMng->AddEvent(EVENT_ADD, this, &cFriendListContents::OnAdd);
    g_pGameEventMng->AddEvent(EVENT_FRIEND_QUERY, this, &cFriendListContents::OnFriendQuery);
    g_pGameEventMng->AddEvent(EVENT_BLOCK_QUERY, this, &cFriendListContents::OnBlockQuery);
    g_pGameEventMng->AddEvent(EVENT_SELECTED_QUERY, this, &cFriendListContents::OnSelectedQuery);
    g_pGameEventMng->AddEvent(EVENT_ACHIEVE_COUNT, this, &cFriendListContents::OnAchieveCount);
    g_pGameEventMng->AddEvent(EVENT_DELETE, this, &cFriendListContents::OnDelete);
    g_pGameEventMng->AddEvent(EVENT_WINDOW, this, &cFriendListContents::OnWindow);
}

cFriendListContents::~cFriendListContents()
{
    // The handlers were registered with this object as owner, so one call drops them all;
    // otherwise an event could reach a deleted object.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

// --- the lists ---

const sFRIEND_INFO* cFriendListContents::GetFriend(int nIndex) const
{
    // The sign is tested before the cast, as -1 would turn into a huge size_t. The pointer goes
    // into the vector and holds only until an entry is added or the list is cleared.
    return nIndex >= 0 && nIndex < static_cast<int>(m_kFriends.size()) ? &m_kFriends[static_cast<size_t>(nIndex)]
                                                                       : nullptr;
}

const sBLOCK_INFO* cFriendListContents::GetBlocked(int nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<int>(m_kBlocked.size()) ? &m_kBlocked[static_cast<size_t>(nIndex)]
                                                                       : nullptr;
}

int cFriendListContents::FindFriend(const std::wstring& strName) const
{
    // The comparison is exact, including case, and the first match wins; -1 means that the name is
    // not listed.
    for (size_t i = 0; i < m_kFriends.size(); ++i) {
        if (m_kFriends[i].strName == strName)
            return static_cast<int>(i);
    }
    return -1;
}

int cFriendListContents::FindBlocked(const std::wstring& strName) const
{
    for (size_t i = 0; i < m_kBlocked.size(); ++i) {
        if (m_kBlocked[i].strName == strName)
            return static_cast<int>(i);
    }
    return -1;
}

void cFriendListContents::ResetLists()
{
    // No observer is told, so a window that is open keeps its rows until the next notification.
    m_kFriends.clear();
    m_kBlocked.clear();
    m_bRequested = false;
}

void cFriendListContents::NotifyWhole(int nNotifyID)
{
    // The stream stays empty: the ID alone tells the observer to read the whole list again.
    ContentsStream kStream;
    Notify(nNotifyID, kStream, &IUIContentObserver<cFriendListContents>::Notify);
}

void cFriendListContents::NotifyPosition(int nNotifyID, int nIndex)
{
    ContentsStream kStream;
    // The observer must read back exactly this one integer, the entry's position in its list.
    kStream.WriteInt(nIndex);
    Notify(nNotifyID, kStream, &IUIContentObserver<cFriendListContents>::Notify);
}

void cFriendListContents::FireAchieveCheck() const
{
    // The array lives on the stack, so its three values are valid only while the event is being
    // handled.
    uint32_t aCheck[3] = {kAchieveFriends, static_cast<uint32_t>(m_kFriends.size()), 0};
    FireGameEvent(kEventAchieveCheck, aCheck);
}

void cFriendListContents::AnswerAdded(int nMessage, const std::wstring& strName)
{
    // A waiting recommendation is finished silently. Only an add made by the player gets the
    // message with the name.
    if (IsRecommendClear())
        PrintMessageByCode(nMessage, Arg(strName));
    else
        Finish(kRequestRecommend);
}

// --- the server's events ---

void cFriendListContents::OnFriendList(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    // Entries are appended, so several payloads add up; ResetLists is what empties the list.
    // Nothing is notified here.
    for (const net::sFRIEND_ENTRY& kEntry : *static_cast<const std::vector<net::sFRIEND_ENTRY>*>(pPayload))
        m_kFriends.push_back({kEntry.nState, kEntry.strName, kEntry.strMemo});
}

void cFriendListContents::OnBlockList(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    for (const net::sBLOCKED_ENTRY& kEntry : *static_cast<const std::vector<net::sBLOCKED_ENTRY>*>(pPayload))
        m_kBlocked.push_back({kEntry.strName, kEntry.strMemo});
}

void cFriendListContents::OnStatus(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kStatus = *static_cast<const net::sFRIEND_ONLINE*>(pPayload);
    // A status for a name that is not in the list is dropped without a notification or a message.
    const int nIndex = FindFriend(kStatus.strName);
    if (nIndex < 0)
        return;
    // The status is stored before the notification, since the window takes the row's colour from
    // the model. For the friend at position 3, the stream carries 3 and the window redraws that
    // entry.
    m_kFriends[static_cast<size_t>(nIndex)].nOnline = static_cast<uint8_t>(kStatus.nOnline);
    NotifyPosition(NOTIFY_FRIEND_STATUS, nIndex);
    // Only coming online is announced; the other states change the row alone.
    if (kStatus.nOnline == STATUS_ONLINE)
        PrintMessageByCode(kMsgFriendOnline, Arg(kStatus.strName));
}

void cFriendListContents::OnLabelRename(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kPair = *static_cast<const sTEXT_PAIR*>(pPayload);
    // The character is looked up by its old name, the first of the pair, and its label gets the
    // second. The lists are left to OnListRename.
    cCharLabel* pLabel = cCharLabel::Of(FindCharacterByName(kTamerKind, kPair.strFirst.c_str()));
    if (pLabel == nullptr)
        return;
    pLabel->SetNameText(kPair.strSecond.c_str());
    pLabel->Refresh();
}

void cFriendListContents::OnListRename(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kPair = *static_cast<const net::sGUILD_VALUE_PAIR*>(pPayload);
    // The two lists are searched independently, as nothing here keeps a name from being in both.
    // In that case the window ends on the block tab, because that notification comes last.
    const int nFriend = FindFriend(kPair.strFirst);
    if (nFriend >= 0) {
        m_kFriends[static_cast<size_t>(nFriend)].strName = kPair.strSecond;
        NotifyWhole(NOTIFY_FRIENDS);
    }
    const int nBlocked = FindBlocked(kPair.strFirst);
    if (nBlocked >= 0) {
        m_kBlocked[static_cast<size_t>(nBlocked)].strName = kPair.strSecond;
        NotifyWhole(NOTIFY_BLOCKED);
    }
}

void cFriendListContents::OnFriendAdded(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kAdded = *static_cast<const net::sGUILD_VALUE_NAME*>(pPayload);
    // The pending add is released first, and the entry is stored before the rest: the window reads
    // it during the notification, and the achievement check counts it. With 4 friends before, the
    // check reports 5. A new friend starts with an empty memo.
    Finish(kRequestAddFriend);
    m_kFriends.push_back({static_cast<uint8_t>(kAdded.nValue), kAdded.strName, std::wstring()});
    NotifyWhole(NOTIFY_FRIENDS);
    FireAchieveCheck();
    AnswerAdded(kMsgFriendAdded, kAdded.strName);
}

void cFriendListContents::OnBlockAdded(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& strName = *static_cast<const std::wstring*>(pPayload);
    Finish(kRequestAddBlock);
    // This follows the path of a new friend, but without an achievement check, since that counts
    // friends only.
    m_kBlocked.push_back({strName, std::wstring()});
    NotifyWhole(NOTIFY_BLOCKED);
    AnswerAdded(kMsgBlockAdded, strName);
}

void cFriendListContents::OnAddRefused(void*)
{
    // The server's refusal (2407) carries the name only: each one is a refusal.
    if (!IsRecommendClear()) {
        // The refusal belongs to the waiting recommendation, so the player's own requests stay
        // untouched and no message appears.
        Finish(kRequestRecommend);
        return;
    }
    // The answer does not say which list was meant, so both kinds of add are released.
    Finish(kRequestAddFriend);
    Finish(kRequestAddBlock);
    PrintMessageByCode(kMsgOwnName);
}

// --- the requests and queries ---

void cFriendListContents::OnRequestLists(void*) { RequestLists(); }

void cFriendListContents::OnMemo(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kMemo = *static_cast<const cCreateName::sMEMO*>(pPayload);
    // Only the value 1 means the friend list; any other selects the block list. A null text
    // becomes an empty memo, because a std::wstring must not be built from a null pointer.
    RequestMemo(kMemo.bFriendList == 1, kMemo.szText != nullptr ? std::wstring(kMemo.szText) : std::wstring());
}

void cFriendListContents::OnAdd(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kAdd = *static_cast<const cData_ServerSync::sFRIEND_ADD*>(pPayload);
    // As with the memo, 1 selects the friend list and anything else the block list.
    RequestAdd(kAdd.nFriend == 1, kAdd.strName);
}

void cFriendListContents::OnFriendQuery(void* pPayload)
{
    // The sender's list is overwritten with copies, so later changes to the model do not show in
    // it.
    if (pPayload != nullptr)
        static_cast<std::list<sFRIEND_INFO>*>(pPayload)->assign(m_kFriends.begin(), m_kFriends.end());
}

void cFriendListContents::OnBlockQuery(void* pPayload)
{
    if (pPayload != nullptr)
        static_cast<std::list<sBLOCK_INFO>*>(pPayload)->assign(m_kBlocked.begin(), m_kBlocked.end());
}

void cFriendListContents::OnSelectedQuery(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    // Going through an int32_t fixes the size written at four bytes, and the payload must have
    // room for them. The value is the position stored when a row was chosen.
    const int32_t nSelected = m_nSelected;
    std::memcpy(pPayload, &nSelected, sizeof(nSelected));
}

void cFriendListContents::OnAchieveCount(void*) { FireAchieveCheck(); }

void cFriendListContents::OnDelete(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kDelete = *static_cast<const MessageBoxActions::sFLAG_VALUE*>(pPayload);
    RequestDelete(kDelete.bFlag == 1, kDelete.nValue);
}

void cFriendListContents::OnWindow(void* pPayload)
{
    // An event without a payload counts as mode 0, the toggle.
    int32_t nMode = 0;
    if (pPayload != nullptr)
        std::memcpy(&nMode, pPayload, sizeof(nMode));
    ToggleWindow(nMode);
}

void cFriendListContents::ToggleWindow(int nMode)
{
    if (g_pGameIF == nullptr)
        return;
    auto* pWindow = cGameInterface::GetShownWindowSafe<cFriendList>();
    if (pWindow == nullptr) {
        // A window that is not shown is opened whatever the mode is. The notification must follow
        // the opening, so that the new window is there to select its friend tab.
        g_pGameIF->OpenWindow(kWindowType, 0, 0, true);
        NotifyWhole(NOTIFY_FRIENDS);
        return;
    }
    if (nMode == 0) {
        // The tab is read before CloseWindow, after which pWindow may no longer be used. In mode 0
        // a window on the friend tab just closes, while one on the block tab closes and opens
        // again on the friends.
        const bool bBlockTab = pWindow->GetCurrentTab() == cFriendList::TAB_BLOCKED;
        g_pGameIF->CloseWindow(kWindowType);
        if (bBlockTab) {
            g_pGameIF->OpenWindow(kWindowType, 0, 0, true);
            NotifyWhole(NOTIFY_FRIENDS);
        }
    } else if (nMode == 1) {
        // Mode 1 closes a shown window from either tab; any mode other than 0 and 1 leaves it
        // open.
        g_pGameIF->CloseWindow(kWindowType);
    }
}
