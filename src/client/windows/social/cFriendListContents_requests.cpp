// The player's requests of the friend and block lists: the lists once per in-game entry, adds with their
// checks, memos and deletes. A request the server must answer changes the lists only once it is sent.
#include "client/windows/social/cFriendListContents.h"

#include "client/network/TextRules.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ValidateInputText.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/PopUpMenuSupport.h"
#include "client/world/playerdata/CDataMng.h"

namespace {

void Finish(int nKind)
{
    if (g_pDataMng != nullptr)
        g_pDataMng->GetServerSync().RecvServer(nKind, 0);
}

// The personal store window is open while the player's own shop is being set up or run (the store
// model's modes 0 to 3). The query starts at -1, so an unanswered one means no own shop.
bool IsOwnShopOpen()
{
    if (g_pGameIF == nullptr || !g_pGameIF->IsShowWindow(WT_PERSON_STORE))
        return false;
    int32_t nMode = -1;
    FireGameEvent(cFriendListContents::kEventPersonStoreMode, &nMode);
    return nMode >= 0 && nMode <= 3;
}

// The own shop's refusal of friend requests; true when it refused.
bool RefuseWhileOwnShop()
{
    if (!IsOwnShopOpen())
        return false;
    PrintMessageByCode(cFriendListContents::kMsgOwnShopOpen);
    Finish(cFriendListContents::kRequestAddFriend);
    return true;
}

} // namespace

void cFriendListContents::RequestLists()
{
    if (m_bRequested)
        return;
    m_bRequested = true;
    if (net::g_pGame == nullptr || RefuseWhileOwnShop())
        return;
    net::g_pGame->SendFriend_2404();
}

void cFriendListContents::RequestAdd(bool bFriend, const std::wstring& strName)
{
    const int nKind = bFriend ? kRequestAddFriend : kRequestAddBlock;
    const size_t nCount = bFriend ? m_kFriends.size() : m_kBlocked.size();
    const bool bListed = bFriend ? FindFriend(strName) >= 0 : FindBlocked(strName) >= 0;
    int nRefusal = 0;
    if (nCount >= static_cast<size_t>(kListLimit))
        nRefusal = bFriend ? kMsgFriendsFull : kMsgBlockedFull;
    else if (strName == popup_menu::OwnName())
        nRefusal = kMsgOwnName;
    else if (bListed)
        nRefusal = kMsgAlreadyListed;
    if (nRefusal != 0) {
        PrintMessageByCode(nRefusal);
        Finish(nKind);
        return;
    }
    if (CheckNameRule(strName.c_str()) != INPUT_TEXT_OK) {
        PrintMessageByCode(kMsgBadName);
        Finish(nKind);
        return;
    }
    if (net::g_pGame == nullptr || (bFriend && RefuseWhileOwnShop()))
        return;
    // The name leaves the other list at once, before the answer; the other list's window is not told.
    if (bFriend) {
        if (const int nBlocked = FindBlocked(strName); nBlocked >= 0)
            m_kBlocked.erase(m_kBlocked.begin() + nBlocked);
        net::g_pGame->SendFriend_2401(strName.c_str());
    } else {
        if (const int nFriend = FindFriend(strName); nFriend >= 0)
            m_kFriends.erase(m_kFriends.begin() + nFriend);
        net::g_pGame->SendFriend_2403(strName.c_str());
    }
}

void cFriendListContents::RequestMemo(bool bFriend, const std::wstring& strMemo)
{
    const std::wstring* pName = nullptr;
    if (bFriend) {
        if (const sFRIEND_INFO* pEntry = GetFriend(m_nSelected))
            pName = &pEntry->strName;
    } else if (const sBLOCK_INFO* pEntry = GetBlocked(m_nSelected)) {
        pName = &pEntry->strName;
    }
    // Offline the memo is not stored anywhere: nothing changes.
    if (pName == nullptr || net::g_pGame == nullptr)
        return;
    constexpr int kAnyClass[1] = {0};
    if (ValidateInputText(strMemo.c_str(), kMemoMin, kMemoMax, kAnyClass, false) != INPUT_TEXT_OK)
        return;
    net::g_pGame->SendFriend_2405(pName->c_str(), strMemo.c_str());
    if (bFriend) {
        m_kFriends[static_cast<size_t>(m_nSelected)].strMemo = strMemo;
        NotifyPosition(NOTIFY_FRIEND_MEMO, m_nSelected);
    } else {
        m_kBlocked[static_cast<size_t>(m_nSelected)].strMemo = strMemo;
        NotifyPosition(NOTIFY_BLOCKED_MEMO, m_nSelected);
    }
}

void cFriendListContents::RequestDelete(bool bFriend, int nIndex)
{
    const std::wstring* pName = nullptr;
    if (bFriend) {
        if (const sFRIEND_INFO* pEntry = GetFriend(nIndex))
            pName = &pEntry->strName;
    } else if (const sBLOCK_INFO* pEntry = GetBlocked(nIndex)) {
        pName = &pEntry->strName;
    }
    // Offline the server keeps the entry: nothing changes.
    if (pName == nullptr || net::g_pGame == nullptr || RefuseWhileOwnShop())
        return;
    // Friends and blocked names leave through the same packet.
    net::g_pGame->SendFriend_2402(pName->c_str());
    if (bFriend) {
        m_kFriends.erase(m_kFriends.begin() + nIndex);
        NotifyWhole(NOTIFY_FRIENDS);
    } else {
        m_kBlocked.erase(m_kBlocked.begin() + nIndex);
        NotifyWhole(NOTIFY_BLOCKED);
    }
}
