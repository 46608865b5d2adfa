/*
 * Answers name lookups from the bound friend model, where an index of zero or more means found,
 * and copies out the friends' names, testing the binding before each read.
 */
#include "client/windows/social/AdaptFriendShoutOut.h"

bool AdaptFriendShoutOut::IsBlocked(const std::wstring& strName) const
{
    return GetContents() == nullptr || GetContents()->FindBlocked(strName) >= 0;
}

bool AdaptFriendShoutOut::IsFriend(const std::wstring& strName) const
{
    return GetContents() != nullptr && GetContents()->FindFriend(strName) >= 0;
}

void AdaptFriendShoutOut::GetFriendNames(std::list<std::wstring>& kNames) const
{
    if (GetContents() == nullptr)
        return;
    for (const sFRIEND_INFO& kFriend : GetContents()->GetFriendList())
        kNames.push_back(kFriend.strName);
}
