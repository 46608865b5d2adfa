#pragma once
// The game-event ids of the whole client (GameEventMng). An id is a plain 32-bit number; the ids with
// a name here are those whose meaning the shell knows. The code that fires an event and its
// subscribers agree on its payload; the others are used by their number until their owners name them.
//
// Ids in use, by subscriber (an id with two subscribers is listed under both):
//   LoginContents 0, 2, 3, 5                   cResourectIntegrityChecker 1
//   ServerSelectContents 6, 14                 SecondPasswordContents 10-12
//   CharacterCreateContents 13, 18             CharacterSelectContents 15-17, 19-21
//   LoadingContents 7, 22-24, 362              DamageMeterContents 23, 284-287
//   CItemProductionContents 26-31              CStoreContents 30, 31, 83-88, 90, 92-94
//   cEvolutionStoreContents 30, 409-415        ChatContents 35-38
//   CTradeContents 35, 100-113                 NewCashshopContents 39, 40, 395-408
//   WareHouseContents 49-56, 58-62             CardEventContents 67-69
//   DataTradeContents 70-74                    CRecommendEvent_Contents 75-82
//   EventContents 95-99, 122, 123, 142         ChannelContents 114-121
//   cFriendListContents 124-140                ItemRewardContents 141, 143-145
//   OvrelContents 146-148                      EncyclopediaContents 149-169
//   CPartyContents 170-179, 181-186, 188-203, 224, 225
//   MakeTacticsContents 209-220                cZavoViruziContents 226-236
//   cCommunityContent 237, 238, 240-243, 245-252, 254-265, 268, 270-275, 277, 279-281
//   MailContents 283                           PersonStoreContents 288-297
//   UnionStoreContents 298-307                 AchieveContents 308-311
//   CBattleSystemContents 318-333              CServerRelocateContents 334-337
//   CTutorialContents 339-347                  CInfiniteWarContents 348, 349, 351-354
//   CInfiniteWarRankRewardContents 350, 355-361
//   CPelkoArchiveContents 364-369, 371-377, 379-387
//   CMainFrameContents 389-393                 CNeonDisplayContents 394
//   CTC_PelkoHatch 33, CTC_PelkoEnchant 34, CTC_PelkoScanAndRetrieve 147, 148, CPelkoArchiveViewer 370
// Fired but subscribed by nobody: 8, 9, 32, 206, 269, 338, 363.
// Subscribed but fired by no code: 27, 38, 49, 71, 73, 86, 92, 101, 102, 104, 181, 184, 186, 197, 234,
// 265, 268, 277, 281, 334, 337, 375, 395, 403. Ids in none of these lists are not used.

enum eGameEvent : int {
    GE_ACCOUNT_CONNECT_RESULT = 0,    // the account client's connection attempt ended; no payload
    GE_RESOURCE_CHECK_SETTINGS = 1,   // the resource check's (scrambled) settings arrived
    GE_LOGIN_VALUE = 2,               // the account server sent a value for the login screen
    GE_LOGIN_OPTION_RESET = 3,        // the player confirmed message 20038 (the login option is reset); no payload
    GE_LOGIN_RESULT = 5,              // the account server answered the login
    GE_SERVER_SELECT_RESULT = 6,      // the account server answered a server selection
    GE_INIT_GAME_DATA = 7,            // the game server sent the initial game data
    GE_ACCOUNT_TEXT = 8,              // the account server sent a text for the account screens
    GE_ACCOUNT_DATA = 9,              // the account server sent 32 bytes for the account screens
    GE_SECOND_PASS_CHECK_RESULT = 10, // second-password answers
    GE_SECOND_PASS_REGISTER_RESULT = 11,
    GE_SECOND_PASS_CHANGE_RESULT = 12,
    GE_NAME_CHECK_RESULT = 13, // the gate answered a character-name check
    GE_SERVER_LIST = 14,       // the server list arrived
    GE_CHARACTER_LIST = 15,    // the character list arrived
    GE_FIRST_EMPTY_SLOT = 16,  // asks the first slot a new character may take; payload: int* for the answer
    GE_CHARACTER_ADDED = 17,   // the gate created a character
    GE_CHARACTER_CREATE_RESULT = 18,
    GE_CHARACTER_DELETE_RESULT = 19, // the gate answered a character deletion
    GE_TAMER_SELECT_SUCCESS = 20, // the gate accepted the selected character; no payload
    GE_DELETE_CONFIRM = 21,       // the player confirmed the question before a character deletion; no payload
    GE_PORTAL_MOVE = 22,          // a map change begins
    GE_GAME_SERVER_ENTER = 23,    // the chosen character goes to the game server; no payload
    GE_MAP_LOAD = 24,             // map-load progress
    GE_SYSTEM_MESSAGE = 35,       // a system line for the chat
    GE_CHAT_NOTICE = 36,          // a notice line (payload with a ContentsStream)
    GE_BATTLE_LOG = 37,           // a battle-log line (payload with a ContentsStream)
    GE_CHAT_NOTICE_DATA = 38,     // a notice line with three integers after it (payload with a ContentsStream)
    GE_CARD_GAME_START = 67,      // the card flip event starts at an NPC; payload: int32_t*, the NPC id
    GE_STORE_BUY_ITEM = 84,       // the store dialog buys from the NPC store; payload: the cItemData copy
    GE_EXP_EVENT_QUERY = 99,      // asks the experience-event state
    GE_PARTY_ID_QUERY = 199,      // asks the player's party id; payload: uint32_t* (left 0 without a party)
    GE_HATCH_LEVEL_QUERY = 212,   // asks the incubator egg's data level; payload: int32_t*
    GE_HATCH_CONTENT_QUERY = 213, // asks whether the hatching holds content; payload: uint8_t*
    GE_HATCH_EGG_QUERY = 214,     // asks the incubator egg's item id; payload: int32_t*
    GE_PARTY_NAME_COLOR = 202,    // asks whether a label's owner is a party member; payload: cCharLabel::sPARTY_QUERY
    GE_PARTNER_NAME_COLOR = 203,  // asks whether a partner belongs to a party member; payload: CPelko::sNAME_COLOR_QUERY
    GE_TARGET_CHANGED = 224,      // the world marks' target changed
    GE_SEAL_MASTER_WINDOW = 226,  // the seal master window: mode 0 closes, 1 opens, others toggle; payload: int32_t*
    GE_SEAL_MASTER_DATA = 227,    // the seal collection at log-in; payload: the protocol's sRIDE_LISTS
    GE_SEAL_FAVORITE_RESULT = 228, // a seal favourite answered; payload: the protocol's sCARD_VALUE
    GE_SEAL_LEADER_CHANGED = 229, // the own seal leader; payload: the protocol's sSEAL_CHANGED (card id 0: none)
    GE_SEAL_UNSEALED = 230,       // seals registered; payload: {int32_t seal id, int32_t count}
    GE_SEAL_RESEALED = 231,       // seals taken back out as cards; the same payload
    GE_SEAL_SET_LEADER = 232,     // the seal menu's leader entry; no payload
    GE_SEAL_UNSEAL_CHECK = 233,   // may the cards be registered; payload: {int32_t seal id, int32_t count}
    GE_SEAL_RESEAL_MENU = 234,    // the seal menu's reseal entry; no payload
    GE_SEAL_GET_SELECTED = 235,   // asks the selected seal; payload: int32_t* for the answer
    GE_SEAL_GET_STAT_BONUS = 236, // asks a stat type's seal bonus; payload: {int32_t stat type, int32_t answer}
    GE_PARTNER_BATTLE_START = 286, // a partner entered battle; payload: the CPelko
    GE_PARTNER_BATTLE_END = 287,   // a partner left battle; payload: the CPelko
    GE_PERSON_STORE_ADD_ITEM = 288, // the store dialog registers an item; payload: sPERSON_STORE_ADD_ITEM
    GE_PERSON_STORE_BUY_ITEM = 291, // the store dialog buys from a personal store; payload: the cItemData copy
    GE_PERSON_STORE_TITLE = 296,  // asks the personal shop's title; payload: a std::wstring to fill
    GE_ACHIEVE_SET_DISP_TITLE = 308, // the title the player shows; payload: int32_t, the achievement id (0 none)
    GE_ACHIEVE_GET_DISP_TITLE = 309, // asks the title the player shows; payload: int32_t* for the answer
    GE_ACHIEVE_SET_FLAGS = 310,   // the server's achievement flag word; payload: uint32_t
    GE_ACHIEVE_CHECK = 311,       // something an achievement may count happened
    GE_TEAM_QUERY = 331,          // asks whether a team number is the player's; payload: CPelko::sTEAM_QUERY
    GE_RELOCATE_OPEN = 334,        // the relocation item was used; payload: int*, its inventory position
    GE_RELOCATE_NAME_RESULT = 335, // the relocation's name check answered; payload: int*, the code
    GE_RELOCATE_RESULT = 336,      // the relocation request answered; payload: int*, the code
    GE_RELOCATE_QUERY = 337,       // asks whether a relocation is open; payload: uint8_t* for the answer
    // Quests of type 7 (the tutorial's): payload the quest id (int32_t); 344 a ContentsStream {quest id,
    // index, value}.
    GE_BATTLE_REGISTER_START = 318, // the battle registration starts at an NPC; payload: the NPC object
    GE_QUEST_ACCEPTED = 340,
    GE_QUEST_DROPPED = 341,
    GE_QUEST_COMPLETED = 342,
    GE_QUEST_GOALS_DONE = 343,
    GE_QUEST_COUNTER = 344,
    GE_QUEST_AVAILABLE = 345,
    GE_INFINITE_WAR_TALK_START = 348,       // the infinite war's NPC menu entries; payload: the NPC object
    GE_INFINITE_WAR_TALK_GIVEUP = 349,
    GE_INFINITE_WAR_TALK_NOTICEBOARD = 350,
    GE_FADE_IN_DONE = 362,        // the screen fade finished revealing the screen; no payload
    GE_FADE_OUT_DONE = 363,       // the screen fade finished darkening the screen; no payload
    GE_EXTRA_QUICKSLOT_CHANGED = 393, // the extra quick-slot bar was shown or hidden (cResist); payload:
                                      // the stored flag byte, 0 or 1
    // The evolution exchange store (cEvolutionStoreContents).
    GE_EVOLUTION_STORE_OPEN = 409,             // talk to a store NPC; payload: the NPC character object
    GE_EVOLUTION_STORE_CLOSE = 410,            // no payload
    GE_EVOLUTION_STORE_PARTNER_CHOSEN = 411,   // payload: int32_t*, the stored partner's index
    GE_EVOLUTION_STORE_NAME_REQUEST = 412,     // payload: int32_t*, the creature to receive
    GE_EVOLUTION_STORE_NAME_ENTERED = 413,     // payload: cCreateName::sSTORE_NAME
    GE_EVOLUTION_STORE_PARTNER_RECEIVED = 414, // the answer to 3239 was applied; no payload
    GE_EVOLUTION_STORE_SPIRIT_RECEIVED = 415,  // the answer to 3240 was applied; no payload
};
