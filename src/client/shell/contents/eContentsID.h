#pragma once
// The content ids: the contents factory (CreateContentsObject) makes one content for each id from 0 to
// 43; 34 has none.

enum eContentsID : int {
    CONTENTS_INTEGRITY_CHECKER = 0,         // cResourectIntegrityChecker
    CONTENTS_LOGO = 1,                      // LogoContents
    CONTENTS_LOGIN = 2,                     // LoginContents
    CONTENTS_SECOND_PASSWORD = 3,           // SecondPasswordContents
    CONTENTS_SERVER_SELECT = 4,             // ServerSelectContents
    CONTENTS_CHARACTER_SELECT = 5,          // CharacterSelectContents
    CONTENTS_CHARACTER_CREATE = 6,          // CharacterCreateContents
    CONTENTS_LOADING = 7,                   // LoadingContents
    CONTENTS_WAREHOUSE = 8,                 // WareHouseContents
    CONTENTS_MAIL = 9,                      // MailContents
    CONTENTS_ITEM_PRODUCTION = 10,          // CItemProductionContents
    CONTENTS_CHAT = 11,                     // ChatContents
    CONTENTS_CARD_EVENT = 12,               // CardEventContents
    CONTENTS_MAP = 13,                      // CMapContents
    CONTENTS_DATA_TRADE = 14,               // DataTradeContents
    CONTENTS_ITEM_REWARD = 15,              // ItemRewardContents
    CONTENTS_RECOMMEND_EVENT = 16,          // CRecommendEvent_Contents
    CONTENTS_STORE = 17,                    // CStoreContents
    CONTENTS_CHANNEL = 18,                  // ChannelContents
    CONTENTS_KEST_CENTER = 19,              // CKestCenterContents
    CONTENTS_DAMAGE_METER = 20,             // DamageMeterContents
    CONTENTS_EVENT = 21,                    // EventContents
    CONTENTS_TRADE = 22,                    // CTradeContents
    CONTENTS_FRIEND_LIST = 23,              // cFriendListContents
    CONTENTS_OVREL = 24,                    // OvrelContents
    CONTENTS_MAKE_TACTICS = 25,             // MakeTacticsContents
    CONTENTS_PERSON_STORE = 26,             // PersonStoreContents
    CONTENTS_UNION_STORE = 27,              // UnionStoreContents
    CONTENTS_ENCYCLOPEDIA = 28,             // EncyclopediaContents
    CONTENTS_ACHIEVE = 29,                  // AchieveContents
    CONTENTS_BATTLE_SYSTEM = 30,            // CBattleSystemContents
    CONTENTS_PARTY = 31,                    // CPartyContents
    CONTENTS_ZAVO_VIRUZI = 32,              // cZavoViruziContents
    CONTENTS_COMMUNITY = 33,                // cCommunityContent
    CONTENTS_SERVER_RELOCATE = 35,          // CServerRelocateContents
    CONTENTS_TUTORIAL = 36,                 // CTutorialContents
    CONTENTS_INFINITE_WAR = 37,             // CInfiniteWarContents
    CONTENTS_INFINITE_WAR_RANK_REWARD = 38, // CInfiniteWarRankRewardContents
    CONTENTS_PELKO_ARCHIVE = 39,            // CPelkoArchiveContents
    CONTENTS_MAIN_FRAME = 40,               // CMainFrameContents
    CONTENTS_NEON_DISPLAY = 41,             // CNeonDisplayContents
    CONTENTS_NEW_CASHSHOP = 42,             // NewCashshopContents
    CONTENTS_EVOLUTION_STORE = 43,          // cEvolutionStoreContents
    CONTENTS_LAST = 43,
    CONTENTS_WITHOUT_CLASS = 34, // the one id in the range that has no content
};
