#pragma once
// The read view of the friend and block lists (content 23) for the chat, which hides the lines of blocked
// names, and the cash shop's gift recipients. It binds only the friend model; while unbound every name
// counts as blocked and none as a friend.

#include "client/shell/contents/TContentsAdapter.h"
#include "client/windows/social/cFriendListContents.h"

#include <list>
#include <string>

class AdaptFriendShoutOut : public TContentsAdapter<cFriendListContents, cFriendListContents::kContentsID>
{
public:
    bool IsBlocked(const std::wstring& strName) const; // true while unbound
    bool IsFriend(const std::wstring& strName) const;  // false while unbound
    // Appends every friend's name in list order.
    void GetFriendNames(std::list<std::wstring>& kNames) const;
};
