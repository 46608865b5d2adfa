/*
 * Connects the window library to the rest of the client and takes the connection down again.
 * InstallWindows first puts this library's implementations into four seams, then has the
 * registration tables kept, and only then lets the window groups fill those tables. RemoveWindows
 * undoes the recorded steps through the shared s_kInstalled. RegisterWindowsContents stands apart:
 * it pairs contents classes with their ids and records nothing for the undo.
 */
#include "client/windows/WindowsInstall.h"

#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/option/IOptionHost.h"
#include "client/ui/WindowFactory.h"
#include "client/windows/InterfaceParts.h"
#include "client/windows/character/AchieveContents.h"
#include "client/windows/character/CPelkoArchiveContents.h"
#include "client/windows/character/CharacterWindows.h"
#include "client/windows/character/EncyclopediaContents.h"
#include "client/windows/character/MakeTacticsContents.h"
#include "client/windows/character/OvrelContents.h"
#include "client/windows/character/cEvolutionStoreContents.h"
#include "client/windows/character/cZavoViruziContents.h"
#include "client/windows/commerce/CItemProductionContents.h"
#include "client/windows/commerce/CStoreContents.h"
#include "client/windows/commerce/CTradeContents.h"
#include "client/windows/commerce/CommerceWindows.h"
#include "client/windows/commerce/InventoryItemRoute.h"
#include "client/windows/commerce/ItemRewardContents.h"
#include "client/windows/commerce/NewCashshopContents.h"
#include "client/windows/commerce/PersonStoreContents.h"
#include "client/windows/commerce/UnionStoreContents.h"
#include "client/windows/commerce/WareHouseContents.h"
#include "client/windows/commerce/WebWindows.h"
#include "client/windows/event/EventContents.h"
#include "client/windows/event/EventWindows.h"
#include "client/windows/event/battle/CBattleSystemContents.h"
#include "client/windows/event/datatrade/DataTradeContents.h"
#include "client/windows/event/infinitewar/CInfiniteWarContents.h"
#include "client/windows/event/infinitewar/CInfiniteWarRankRewardContents.h"
#include "client/windows/event/recommend/CRecommendEvent_Contents.h"
#include "client/windows/hud/CNeonDisplayContents.h"
#include "client/windows/system/CMainFrameContents.h"
#include "client/windows/hud/ChannelContents.h"
#include "client/windows/hud/DamageMeterContents.h"
#include "client/windows/hud/HudWindows.h"
#include "client/windows/common/MessageBoxesHud.h"
#include "client/windows/common/WindowsHud.h"
#include "client/windows/quest/QuestWindows.h"
#include "client/windows/quest/map/CMapContents.h"
#include "client/windows/quest/tutorial/CTutorialContents.h"
#include "client/windows/social/CPartyContents.h"
#include "client/windows/social/ChatContents.h"
#include "client/windows/social/MailContents.h"
#include "client/windows/social/OptionHostChat.h"
#include "client/windows/social/SocialWindows.h"
#include "client/windows/social/cCommunityContent.h"
#include "client/windows/social/cFriendListContents.h"
#include "client/windows/system/InterfaceDialogs.h"
#include "client/windows/system/SystemWindows.h"
#include "client/windows/system/cSeparate.h"
#include "platform/browser/BrowserPageOpener.h"

#include "base/InstallSteps.h"

namespace {

// The link between InstallWindows and RemoveWindows: a step that is not recorded here is not
// undone by RemoveWindows.
InstallSteps s_kInstalled;

} // namespace

void RegisterWindowsContents()
{
    // Each line ties one contents class to one id, so a new contents class of this library needs
    // its own line here, with an id that no other line uses. These registrations do not pass
    // through s_kInstalled, so RemoveWindows does not take them back.
    RegisterContents<ChannelContents>(CONTENTS_CHANNEL);
    RegisterContents<DamageMeterContents>(CONTENTS_DAMAGE_METER);
    RegisterContents<CNeonDisplayContents>(CONTENTS_NEON_DISPLAY);
    RegisterContents<EncyclopediaContents>(CONTENTS_ENCYCLOPEDIA);
    RegisterContents<EventContents>(CONTENTS_EVENT);
    RegisterContents<CRecommendEvent_Contents>(CONTENTS_RECOMMEND_EVENT);
    RegisterContents<CPelkoArchiveContents>(CONTENTS_PELKO_ARCHIVE);
    RegisterContents<DataTradeContents>(CONTENTS_DATA_TRADE);
    RegisterContents<CInfiniteWarContents>(CONTENTS_INFINITE_WAR);
    RegisterContents<CInfiniteWarRankRewardContents>(CONTENTS_INFINITE_WAR_RANK_REWARD);
    RegisterContents<CBattleSystemContents>(CONTENTS_BATTLE_SYSTEM);
    RegisterContents<CTutorialContents>(CONTENTS_TUTORIAL);
    RegisterContents<CMapContents>(CONTENTS_MAP);
    RegisterContents<cZavoViruziContents>(CONTENTS_ZAVO_VIRUZI);
    RegisterContents<CItemProductionContents>(CONTENTS_ITEM_PRODUCTION);
    RegisterContents<cEvolutionStoreContents>(CONTENTS_EVOLUTION_STORE);
    RegisterContents<cFriendListContents>(CONTENTS_FRIEND_LIST);
    RegisterContents<CPartyContents>(CONTENTS_PARTY);
    RegisterContents<cCommunityContent>(CONTENTS_COMMUNITY);
    RegisterContents<CStoreContents>(CONTENTS_STORE);
    RegisterContents<AchieveContents>(CONTENTS_ACHIEVE);
    RegisterContents<MakeTacticsContents>(CONTENTS_MAKE_TACTICS);
    RegisterContents<OvrelContents>(CONTENTS_OVREL);
    RegisterContents<WareHouseContents>(CONTENTS_WAREHOUSE);
    RegisterContents<CTradeContents>(CONTENTS_TRADE);
    RegisterContents<ItemRewardContents>(CONTENTS_ITEM_REWARD);
    RegisterContents<NewCashshopContents>(CONTENTS_NEW_CASHSHOP);
    RegisterContents<UnionStoreContents>(CONTENTS_UNION_STORE);
    RegisterContents<PersonStoreContents>(CONTENTS_PERSON_STORE);
    RegisterContents<ChatContents>(CONTENTS_CHAT);
    RegisterContents<MailContents>(CONTENTS_MAIL);
    RegisterContents<CMainFrameContents>(CONTENTS_MAIN_FRAME);
}

void InstallWindows()
{
    // Each Seam call names the setter and the object to install, so the change is made through
    // s_kInstalled and is recorded there. Calling the setter directly would install the object
    // too, but leave nothing for UndoAll to put back.
    s_kInstalled.Seam(&SetMessageBoxes, GetMessageBoxesHud());
    s_kInstalled.Seam(&SetWindows, GetWindowsHud());
    s_kInstalled.Seam(&SetBrowserPageOpener, GetLaunchPageOpener());
    s_kInstalled.Seam(&SetOptionHost, GetOptionHostChat());
    // The five tables are kept before any group registers, because what is kept has to be their
    // state without this library's entries. Moved below the Register calls, these lines would keep
    // the new entries as if they had been there before.
    s_kInstalled.Keep(UI::WindowCreators());
    s_kInstalled.Keep(InterfaceParts());
    s_kInstalled.Keep(InterfaceDialogs());
    s_kInstalled.Keep(InventoryItemRoute::Takers());
    // The five kept tables match the five roles RegisterWindow can fill: creator, part, dialog,
    // item taker and split owner. A new role with a table of its own needs a Keep line here as
    // well.
    s_kInstalled.Keep(cSeparate::Owners());
    // Each group registers its windows, the parts and dialogs they own, their item takers and owners.
    RegisterSystemWindows();
    // One group can write to several tables: a window class that declares both kWindowType and
    // kInterfacePart adds a creator and a part in a single RegisterWindow call.
    RegisterHudWindows();
    RegisterCharacterWindows();
    RegisterCommerceWindows();
    RegisterSocialWindows();
    RegisterEventWindows();
    RegisterQuestWindows();
}

void RemoveWindows()
{
    // Covers the seams and the kept tables together, so the groups need no unregister functions of
    // their own here.
    s_kInstalled.UndoAll();
}
