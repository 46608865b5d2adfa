#include "client/windows/social/SocialWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/windows/social/cFriendList.h"

void RegisterSocialWindows()
{
    RegisterWindow<cFriendList>();
}
