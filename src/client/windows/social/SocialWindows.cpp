#include "client/windows/social/SocialWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/windows/social/cFriendList.h"

void RegisterSocialWindows()
{
    UI::RegisterWindowCreator(cFriendList::kWindowType, []() -> cBaseWindow* { return new cFriendList; });
}
