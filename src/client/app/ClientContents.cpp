/*
 * Turns a content id into a newly created content object. The switch is the whole mapping: each
 * known id names one concrete class, and the object is handed back as an IUIContentBase pointer.
 * Nothing is remembered between calls, so asking twice for one id gives two separate objects, and
 * keeping a single one is up to the caller. Every class header is included because creating an
 * object and converting it to its base both need the full class.
 */
#include "client/app/ClientContents.h"

#include "client/lobby/CServerRelocateContents.h"
#include "client/lobby/CharacterCreateContents.h"
#include "client/lobby/CharacterSelectContents.h"
#include "client/lobby/LoadingContents.h"
#include "client/lobby/LoginContents.h"
#include "client/lobby/LogoContents.h"
#include "client/lobby/SecondPasswordContents.h"
#include "client/lobby/ServerSelectContents.h"

#include "client/shell/contents/eContentsID.h"
#include "client/shell/integrity/cResourectIntegrityChecker.h"
#include "client/windows/character/AchieveContents.h"
#include "client/windows/character/CPelkoArchiveContents.h"
#include "client/windows/character/EncyclopediaContents.h"
#include "client/windows/character/MakeTacticsContents.h"
#include "client/windows/character/cEvolutionStoreContents.h"
#include "client/windows/character/cZavoViruziContents.h"
#include "client/windows/commerce/CItemProductionContents.h"
#include "client/windows/commerce/CStoreContents.h"
#include "client/windows/commerce/CTradeContents.h"
#include "client/windows/commerce/ItemRewardContents.h"
#include "client/windows/commerce/NewCashshopContents.h"
#include "client/windows/commerce/PersonStoreContents.h"
#include "client/windows/commerce/UnionStoreContents.h"
#include "client/windows/commerce/WareHouseContents.h"
#include "client/windows/event/EventContents.h"
#include "client/windows/event/datatrade/DataTradeContents.h"
#include "client/windows/hud/CNeonDisplayContents.h"
#include "client/windows/hud/ChannelContents.h"
#include "client/windows/hud/DamageMeterContents.h"
#include "client/windows/quest/tutorial/CTutorialContents.h"
#include "client/windows/social/cFriendListContents.h"
#include "client/world/CKestCenterContents.h"

IUIContentBase* CreateClientContents(int nContentsID)
{
    // The id is a plain int, so a value outside eContentsID is accepted and ends in the default
    // branch, and the compiler cannot warn about an id that has no case. Adding a content takes
    // its header and a case here. Two ids with the same value would not compile, and the order of
    // the cases has no effect.
    switch (nContentsID) {
    case CONTENTS_INTEGRITY_CHECKER:
        return new cResourectIntegrityChecker; // its settings from the program's own ini file
    case CONTENTS_LOGO:
        return new LogoContents;
    case CONTENTS_LOGIN:
        return new LoginContents;
    case CONTENTS_SECOND_PASSWORD:
        return new SecondPasswordContents;
    case CONTENTS_SERVER_SELECT:
        return new ServerSelectContents;
    case CONTENTS_CHARACTER_SELECT:
        return new CharacterSelectContents;
    case CONTENTS_CHARACTER_CREATE:
        return new CharacterCreateContents;
    case CONTENTS_LOADING:
        return new LoadingContents;
    case CONTENTS_SERVER_RELOCATE:
        return new CServerRelocateContents;
    case CONTENTS_KEST_CENTER:
        return new CKestCenterContents;
    case CONTENTS_CHANNEL:
        return new ChannelContents;
    case CONTENTS_DAMAGE_METER:
        return new DamageMeterContents;
    case CONTENTS_NEON_DISPLAY:
        return new CNeonDisplayContents;
    case CONTENTS_ENCYCLOPEDIA:
        return new EncyclopediaContents;
    case CONTENTS_EVENT:
        return new EventContents;
    case CONTENTS_PELKO_ARCHIVE:
        return new CPelkoArchiveContents;
    case CONTENTS_DATA_TRADE:
        return new DataTradeContents;
    case CONTENTS_TUTORIAL:
        return new CTutorialContents;
    // The class names do not follow one pattern (a C, a c or no prefix), so a class cannot be
    // derived from its id; look it up here.
    case CONTENTS_ZAVO_VIRUZI:
        return new cZavoViruziContents;
    case CONTENTS_ITEM_PRODUCTION:
        return new CItemProductionContents;
    case CONTENTS_EVOLUTION_STORE:
        return new cEvolutionStoreContents;
    case CONTENTS_FRIEND_LIST:
        return new cFriendListContents;
    // Four ids carry the word store (this one, evolution, union and person), each with its own
    // class; none falls back to another.
    case CONTENTS_STORE:
        return new CStoreContents;
    case CONTENTS_ACHIEVE:
        return new AchieveContents;
    case CONTENTS_MAKE_TACTICS:
        return new MakeTacticsContents;
    case CONTENTS_WAREHOUSE:
        return new WareHouseContents;
    case CONTENTS_TRADE:
        return new CTradeContents;
    case CONTENTS_ITEM_REWARD:
        return new ItemRewardContents;
    case CONTENTS_NEW_CASHSHOP:
        return new NewCashshopContents;
    case CONTENTS_UNION_STORE:
        return new UnionStoreContents;
    case CONTENTS_PERSON_STORE:
        return new PersonStoreContents;
    // No object is made for an unknown id, so callers have to test the result before using it.
    default:
        return nullptr;
    }
}
