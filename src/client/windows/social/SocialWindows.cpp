/*
 * Registers each window class of the social group through one RegisterWindow call per class. The
 * class is the template argument, so adding a window takes both its header among the includes and
 * a call of its own in the function below.
 */
#include "client/windows/social/SocialWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/windows/social/cFriendList.h"

// The party's windows.
#include "client/windows/social/cDivision.h"
#include "client/windows/social/cMyItemLoot.h"
#include "client/windows/social/cPartyItemLoot.h"
#include "client/windows/social/cPartyWindow.h"

// Mail, the event letter and the megaphone.
#include "client/windows/social/cLetter.h"
#include "client/windows/social/cMail.h"
#include "client/windows/social/cMailButton.h"
#include "client/windows/social/cShout.h"

// The guild's windows.
#include "client/windows/social/GuildRankWindows.h"
#include "client/windows/social/cCommunity.h"

void RegisterSocialWindows()
{
    RegisterWindow<cFriendList>();

    RegisterWindow<cPartyWindow>();
    RegisterWindow<cPartyItemLoot>();
    RegisterWindow<cMyItemLoot>();
    RegisterWindow<cDivision>();

    RegisterWindow<cMail>();
    RegisterWindow<cMailButton>();
    RegisterWindow<cLetter>();
    RegisterWindow<cShout>();

    // cGuildSet and cRankView have no header named after them among the includes above.
    RegisterWindow<cCommunity>();
    RegisterWindow<cGuildSet>();
    RegisterWindow<cRankView>();
}
