#pragma once
// Values that the game client and its account, gate and game servers share on the wire, beyond the
// network library's own (net/WireProtocol.h). A server, or a test peer playing one, includes this header
// too, which is why it depends on nothing but the standard library.

#include <cstdint>

namespace protocol {

// The build identifier every login carries: the first field of account type 3301 and the last of game
// types 1706 and 1001. It names the client build to the servers; it is no secret.
constexpr uint32_t FixedClientWord = 0x0B5E2019;
// The last field of the entry position (game type 1001): a fixed word both sides check.
constexpr uint32_t MoveStamp = 0x4D4F5645;
// The death confirmation (game type 1022) proves the account's hand-over: its check word is the key
// combined with the two account values.
constexpr uint32_t DieConfirmKey = 0x44494531;
constexpr uint32_t DieConfirmCheck(uint32_t nAccountValue1, uint32_t nAccountValue2)
{
    return (DieConfirmKey ^ nAccountValue1) + nAccountValue2;
}

// ---- message types (a request and its answer share one number) ----
// account server
constexpr uint16_t TypeLogin = 3301;                  // client: the login; server: its result
constexpr uint16_t TypeLoginValue = 3305;             // server: a value for the login screen
constexpr uint16_t TypeAccessLimit = 3308;            // server: access is limited for a time; the client quits
constexpr uint16_t TypeAccountText = 3309;            // server: a text for the account screens
constexpr uint16_t TypeVersionError = 1904;           // server: the client must be patched again
constexpr uint16_t TypeRegister2ndPass = 9801;        // client: a new second password; server: the result
constexpr uint16_t TypeCheck2ndPass = 9804;           // client: the second password (or none); server: the result
constexpr uint16_t TypeChange2ndPass = 9806;          // client: the old and the new second password; server: the result
constexpr uint16_t TypeAccountData = 9851;            // server: 32 bytes for the account screens
constexpr uint16_t TypeAccountIgnored = 9852;         // server: nothing the client uses
constexpr uint16_t TypeServerList = 1701;             // client: asks for the list; server: the list
constexpr uint16_t TypeSelectServer = 1702;           // client: the chosen server; server: the result
constexpr uint16_t TypeGateServerInfo = 901;          // server: the hand-over to a gate server
constexpr uint16_t TypeResourceCheckSettings = 10003; // server: the resource check's settings
// gate and game servers
constexpr uint16_t TypeAccessCode = 1706; // client: proves the hand-over after connecting
constexpr uint16_t TypeEnterGame = 1703;  // client: ready to enter; server: switch to the game server
// gate server
constexpr uint16_t TypeCharacterList = 1301;      // server: the account's characters on this server
constexpr uint16_t TypeNameCheck = 1302;          // client: a name to check; server: the result
constexpr uint16_t TypeCreate = 1303;             // client: the character to create
constexpr uint16_t TypeDeleteCharacter = 1304;    // client: a slot to delete with the password; server: the result
constexpr uint16_t TypeTamerSelect = 1305;        // client: the slot to play
constexpr uint16_t TypeCreateSuccess = 1306;      // server: the created character
constexpr uint16_t TypeCreateFailure = 1307;      // server: why it was not created
constexpr uint16_t TypeTamerSelectSuccess = 1308; // server: the game server to go to
constexpr uint16_t TypeTamerSelectFailure = 1309; // server: why the slot cannot be played
constexpr uint16_t TypeGateSkipWord = 1315;       // server: one word the client reads past
constexpr uint16_t TypeCloseNotice = 9923;        // server: the connection is closed for a time; the client quits
constexpr uint16_t TypeGateAccessLimit = 9939;    // server: access is limited for a time; the client quits

// game server: entering the game
constexpr uint16_t TypeTitle = 15;             // client: the displayed title; server: a tamer's title
constexpr uint16_t TypeMailNotice = 75;        // server: a mail arrived
constexpr uint16_t TypeMailRequest = 76;       // client: asks for the mail
constexpr uint16_t TypeInitGameData = 1003;    // server: the player's whole state
constexpr uint16_t TypeHp = 1007;              // server: an object's HP value
constexpr uint16_t TypePortal = 1709;          // client: the portal to take; server: the next game server
constexpr uint16_t TypePortalFailure = 1710;   // server: the portal request was refused
constexpr uint16_t TypePortalMove = 1711;      // server: a move on the same server
constexpr uint16_t TypeChannel = 1713;         // client: asks for the channel states; server: the states
constexpr uint16_t TypePcbangStart = 1716;     // server: the PC-room status begins
constexpr uint16_t TypePcbangEnd = 1718;       // server: the PC-room status ends
constexpr uint16_t TypePcbangItem = 3942;      // client: a PC-room item slot with two values
constexpr uint16_t TypeErrorMessage = 1904;    // server (game): an error text (the account's 1904 is TypeVersionError)

// game server: tamer and partner messages (a type named once serves both directions where both exist)
constexpr uint16_t TypeMove = 1001;             // client: the entry position
constexpr uint16_t TypeMoveSync = 1004;         // client: a controlled character's position
constexpr uint16_t TypeObjectHp = 1017;         // server: an object's HP rate and monster values
constexpr uint16_t TypeExp = 1018;              // server: experience of the tamer and a partner
constexpr uint16_t TypeObjectHit = 1019;        // server: an object shows a hit
constexpr uint16_t TypeHpDs = 1023;             // server: an object's HP, DS and third stat
constexpr uint16_t TypeEvolution = 1028;        // client: an item on a partner; server: a model change
constexpr uint16_t TypeServerSync = 1029;       // server: request 29 answered
constexpr uint16_t TypeObjectLookup = 1031;     // server: ignored after the lookup
constexpr uint16_t TypeCharacter = 1033;        // client: one value
constexpr uint16_t TypeEnterBattle = 1034;      // server: an object enters battle
constexpr uint16_t TypeLeaveTarget = 1035;      // server: an object's hit display resets
constexpr uint16_t TypeHatchValue = 1036;       // client: a hatching value; server: ignored
constexpr uint16_t TypeHatchSuccess = 1037;     // client: a hatching byte; server: a capture succeeded
constexpr uint16_t TypeHatchOut = 1038;         // client: the hatched partner's name; server: its record
constexpr uint16_t TypeHatchEnd = 1039;         // client: a hatching value
constexpr uint16_t TypeHatchFail = 1040;        // server: a capture failed
constexpr uint16_t TypeChangePartner = 1041;    // client: the slot to use; server: the change
constexpr uint16_t TypeDeletePartner = 1042;    // client: the slot and the password; server: the result
constexpr uint16_t TypeStats = 1043;            // server: the tamer's and the partner's stats
constexpr uint16_t TypeServerTexts = 1047;      // server: chat lines
constexpr uint16_t TypeChannelChange = 1050;    // client: the channel to go to
constexpr uint16_t TypeOpenRegion = 1051;       // client: a map region opened
constexpr uint16_t TypeServerNotice = 1052;     // server: the reset and refresh steps
constexpr uint16_t TypeSurprise = 1053;         // server: an object is surprised
constexpr uint16_t TypeFlagInfo = 1054;         // server: four values behind a flag
constexpr uint16_t TypeCapsuleEvolution = 1055; // client: a capsule evolution
constexpr uint16_t TypeItemUse = 1057;          // client: an item of the inventory is used
constexpr uint16_t TypeEmotion = 1058;          // client: an emotion; server: an object shows one
constexpr uint16_t TypeGuildMark = 1059;        // server: a guild mark
constexpr uint16_t TypeKillNotice = 1060;       // server: a monster was defeated
constexpr uint16_t TypeMarkRemove = 1061;       // server: a mark goes
constexpr uint16_t TypeIgnored1062 = 1062;      // server: two words, ignored
constexpr uint16_t TypeItem1063 = 1063;         // client: two values
constexpr uint16_t TypeValue1064 = 1064;        // server: two values for event 315
constexpr uint16_t TypeValue1066 = 1066;        // server: a value for event 316
constexpr uint16_t TypeValue1067 = 1067;        // server: event 316 with 0
constexpr uint16_t TypeValue1068 = 1068;        // server: a value for event 317
constexpr uint16_t TypeMisc1069 = 1069;         // client: empty
constexpr uint16_t TypeCondition = 1070;        // server: an object's condition flags
constexpr uint16_t TypeShout = 1074;            // client: a shout
constexpr uint16_t TypeEnchant = 1075;          // client: an enchant; server: its result
constexpr uint16_t TypeTutorial = 1076;         // client: a tutorial value
constexpr uint16_t TypeIgnored1080 = 1080;      // server: ignored
constexpr uint16_t TypeEnchantStats = 1083;     // client: two enchant values; server: the enchant block
constexpr uint16_t TypeStatList = 1084;         // server: stats by kind
constexpr uint16_t TypeMoveStop = 1085;         // client: a controlled character stopped
constexpr uint16_t TypeMisc1088 = 1088;         // client: empty
constexpr uint16_t TypeTamerState = 1310;       // server: a tamer's state change
constexpr uint16_t TypeQuestEnd = 1311;         // client: a value and a text; server: the result
constexpr uint16_t TypeTamerCondition = 1313;   // client: the option flags; server: a tamer's condition
constexpr uint16_t TypeQuickSlot = 1314;        // client: a box answer; server: the quick slots changed
constexpr uint16_t TypeCommand = 1316;          // client: a command; server: a command text
constexpr uint16_t TypeCashStorage = 1317;      // client: empty; server: the cash storage closes
constexpr uint16_t TypeRideOn = 1325;           // client: empty; server: a tamer rides
constexpr uint16_t TypeRideOff = 1326;          // client: empty; server: a ride ends
constexpr uint16_t TypeTamerAction = 1327;      // client: a tamer action
constexpr uint16_t TypeSkillUse = 1328;         // server: a tamer skill was used
constexpr uint16_t TypeJump = 1329;             // client: a jump value
constexpr uint16_t TypeSkillAdd = 1330;         // server: a tamer skill was learnt
constexpr uint16_t TypeSkillRemove = 1331;      // server: tamer skills were removed
constexpr uint16_t TypeSkillExpire = 1332;      // client: a box answer; server: tamer skills ended
constexpr uint16_t TypeRideList = 1333;         // server: the ride lists
constexpr uint16_t TypeCard = 1334;             // both: a card value
constexpr uint16_t TypeFatigue = 1602;          // server: a fatigue counter changed
constexpr uint16_t TypeMsgBox1603 = 1603;       // client: a box answer
constexpr uint16_t TypeRaidRank = 1604;         // server: the raid ranks

// game server: partner care, seals, encyclopedia, evolution store, data trade, new cash shop, card event
// and the hatch-chance mini-game
constexpr uint16_t TypePartnerStorage = 3201;   // client: a storage move; server: its cost
constexpr uint16_t TypeCareSlotList = 3204;     // client: asks for the care slots; server: the list
constexpr uint16_t TypeCareSlotCount = 3205;    // server: the open care slot count
constexpr uint16_t TypeRename3206 = 3206;       // client: a rename target and name
constexpr uint16_t TypeBattleTag = 3209;        // server: a battle tag was used
constexpr uint16_t TypeBattleTagDone = 3210;    // server: request 31 answered
constexpr uint16_t TypeEvolutionSlots = 3213;   // server: the own partner's evolution slots
constexpr uint16_t TypeEnchantValues = 3214;    // server: a partner's five enchant values
constexpr uint16_t TypeStorageOrders = 3226;    // both: the three storage orders
constexpr uint16_t TypeTactics3227 = 3227;      // both: a care-slot action
constexpr uint16_t TypeTactics3229 = 3229;      // both: a care-slot action
constexpr uint16_t TypeTactics3231 = 3231;      // both: a care-slot action
constexpr uint16_t TypeSealShow = 3232;         // both: a seal shown beside a tamer
constexpr uint16_t TypeSealHide = 3233;         // both: the seal taken away
constexpr uint16_t TypeEncyclopedia = 3234;     // both: the encyclopedia entries
constexpr uint16_t TypeEncyclopediaReward = 3235; // both: an entry's reward
constexpr uint16_t TypePartnerValues = 3236;    // both: the own partner's values
constexpr uint16_t TypeEncyclopediaOption = 3237; // server: an option began
constexpr uint16_t TypeCapsuleResult = 3238;    // server: the capsule evolution's outcome
constexpr uint16_t TypeEvolutionStore = 3239;   // both: an evolution store purchase
constexpr uint16_t TypeSpirit = 3240;           // both: a partner turned into a spirit
constexpr uint16_t TypeFusion = 3241;           // server: two partners fused
constexpr uint16_t TypeDataTrade = 3242;        // both: a data trade
constexpr uint16_t TypeStorageSwap = 3243;      // both: two care slots exchanged
constexpr uint16_t TypeCashshop3401 = 3401;     // server: a new cash shop result
constexpr uint16_t TypeCashshop3403 = 3403;     // client: a cash-shop relay request; server: its answer
constexpr uint16_t TypeCashshop3404 = 3404;     // both: a new cash shop request and its answer
constexpr uint16_t TypeCashshop3405 = 3405;     // server: read past
constexpr uint16_t TypeCashshop3412 = 3412;     // both: a new cash shop list
constexpr uint16_t TypeCashshop3413 = 3413;     // server: two new cash shop lists
constexpr uint16_t TypeCardEvent = 5001;        // both: a card event draw
constexpr uint16_t TypeCardEventResult = 5002;  // both: the card event's result
constexpr uint16_t TypeIncubatorStart = 5005;   // both: the mini-game begins
constexpr uint16_t TypeIncubatorStep = 5006;    // both: a step stopped
constexpr uint16_t TypeIncubatorTimeout = 5007; // both: a step ran out
constexpr uint16_t TypeIncubatorEnd = 5008;     // both: the mini-game ended
constexpr uint16_t TypeIncubatorResult = 5009;  // server: the hatch result

// game server: chat, slash commands, the second portal request and the infinite war
constexpr uint16_t TypeChat = 1008;              // client: a normal chat text
constexpr uint16_t TypeWhisper = 1009;           // client: a whisper (name, text)
constexpr uint16_t TypeShoutChat = 1056;         // client: a shout; server: the shout was refused
constexpr uint16_t TypePartnerGauge = 1086;      // server: the own partner's gauge
constexpr uint16_t TypeChatCommand4101 = 4101;   // client: a slash command with a name
constexpr uint16_t TypeChatCommand4106 = 4106;   // client: a slash command without fields
constexpr uint16_t TypePortal4119 = 4119;        // client: a portal of the second kind
constexpr uint16_t TypePortal4121 = 4121;        // server: the second-kind portal ended without a move
constexpr uint16_t TypeInfiniteWar4125 = 4125;   // server: the war's state
constexpr uint16_t TypeInfiniteWar4126 = 4126;   // both: a war id; the war's time
constexpr uint16_t TypeInfiniteWar4127 = 4127;   // both: a war id; two values
constexpr uint16_t TypeInfiniteWar4128 = 4128;   // server: no fields
constexpr uint16_t TypeInfiniteWar4130 = 4130;   // client: no fields; server: a rank result
constexpr uint16_t TypeInfiniteWarRank = 4131;   // both: the reward items taken and given
constexpr uint16_t TypeInfiniteWar4132 = 4132;   // server: a rank result

// game server: player trade (a type named once serves both directions where both exist)
constexpr uint16_t TypeTradeRequest = 1501;  // client: asks a tamer to trade; server: a tamer asks
constexpr uint16_t TypeTradeStart = 1502;    // client: accepts a request; server: the trade starts
constexpr uint16_t TypeTradeAccept = 1503;   // client: confirms a locked trade; server: a side confirmed
constexpr uint16_t TypeTradeDone = 1504;     // server: the trade is complete
constexpr uint16_t TypeTradeUnlock = 1505;   // both: a side unlocked
constexpr uint16_t TypeTradeRefuse = 1506;   // client: refuses or cancels; server: refused
constexpr uint16_t TypeTradeFail = 1507;     // client: a request that cannot be shown; server: the reason
constexpr uint16_t TypeTradeItem = 1508;     // both: an item put into the trade
constexpr uint16_t TypeTradeMoney = 1509;    // both: the money offered
constexpr uint16_t TypeTradeTakeBack = 1531; // both: an item taken back
constexpr uint16_t TypeTradeLock = 1532;     // both: a side locked
// game server: the personal shop and the consignment shop
constexpr uint16_t TypePersonStore = 1510;        // client: a shop action; server: its result
constexpr uint16_t TypePersonStoreOpen = 1511;    // both: the shop opened for sale
constexpr uint16_t TypePersonStoreClose = 1512;   // both: the shop closed
constexpr uint16_t TypePersonStoreTake = 1513;    // both: an item taken from a shop being viewed
constexpr uint16_t TypePersonStoreSlot = 1514;    // server: a shop slot changed
constexpr uint16_t TypePersonStoreList = 1515;    // both: another tamer's shop
constexpr uint16_t TypeUnionStoreOpen = 1516;     // both: a consignment shop placed
constexpr uint16_t TypeUnionStoreEnd = 1517;      // both: the consignment shop ended
constexpr uint16_t TypeUnionStoreTake = 1518;     // both: an item taken from a consignment shop
constexpr uint16_t TypeUnionStoreInfo = 1520;     // server: a consignment shop's list
constexpr uint16_t TypeUnionStoreRefresh = 1521;  // both: the consignment window's refresh
constexpr uint16_t TypeUnionStoreList = 1523;     // both: the own consignment shop's list

// game server: guild, tamer state, party, friends and blocked tamers
constexpr uint16_t TypeGuild2101 = 2101; // client: found a guild; server: a guild was founded
constexpr uint16_t TypeGuild2102 = 2102;
constexpr uint16_t TypeGuild2103 = 2103; // client: an invitation accepted
constexpr uint16_t TypeGuild2104 = 2104; // server: message 30139
constexpr uint16_t TypeGuild2105 = 2105; // client: an invitation refused; server: a tamer refused
constexpr uint16_t TypeGuild2106 = 2106;
constexpr uint16_t TypeGuild2107 = 2107;
constexpr uint16_t TypeGuild2108 = 2108; // server: a member note
constexpr uint16_t TypeGuild2109 = 2109; // client: invites a tamer; server: an invitation
constexpr uint16_t TypeGuild2110 = 2110; // client: cannot answer an invitation now
constexpr uint16_t TypeGuild2111 = 2111;
constexpr uint16_t TypeGuild2112 = 2112;
constexpr uint16_t TypeGuild2113 = 2113; // server: the guild information
constexpr uint16_t TypeGuild2114 = 2114; // both: guild chat
constexpr uint16_t TypeGuild2115 = 2115; // 2115 to 2119: member kinds 26 to 22
constexpr uint16_t TypeGuild2119 = 2119;
constexpr uint16_t TypeGuild2122 = 2122;
constexpr uint16_t TypeGuild2123 = 2123;
constexpr uint16_t TypeGuild2124 = 2124;
constexpr uint16_t TypeGuild2126 = 2126; // both: the guild notice
constexpr uint16_t TypeGuild2127 = 2127; // server: the guild ranking
constexpr uint16_t TypeGuild2128 = 2128; // client: asks for the history; server: the history
constexpr uint16_t TypeGuild2129 = 2129;
constexpr uint16_t TypeGuild2130 = 2130;
constexpr uint16_t TypeTamerState2201 = 2201; // server: a tamer plays state animation 1
constexpr uint16_t TypeTamerState2202 = 2202; // server: the own tamer's condition
constexpr uint16_t TypeTamerState2203 = 2203; // server: a tamer's condition
constexpr uint16_t TypeTamerState2204 = 2204; // server: a tamer's state result
constexpr uint16_t TypeTamerState2206 = 2206; // server: a condition with message 20041
constexpr uint16_t TypeParty2301 = 2301;  // client: invites a tamer; server: an invitation
constexpr uint16_t TypeParty2302 = 2302;  // client: the answer to an invitation
constexpr uint16_t TypeParty2304 = 2304;  // both: party chat
constexpr uint16_t TypeParty2305 = 2305;  // server: a member joined
constexpr uint16_t TypeParty2306 = 2306;  // client: removes a member
constexpr uint16_t TypeParty2307 = 2307;  // client: leaves the party
constexpr uint16_t TypeParty2308 = 2308;
constexpr uint16_t TypeParty2309 = 2309;  // both: the loot rule
constexpr uint16_t TypeParty2310 = 2310;  // server: the whole party
constexpr uint16_t TypeParty2311 = 2311;
constexpr uint16_t TypeParty2312 = 2312;
constexpr uint16_t TypeParty2313 = 2313;
constexpr uint16_t TypeParty2315 = 2315;
constexpr uint16_t TypeParty2316 = 2316;
constexpr uint16_t TypeParty2318 = 2318;  // server: read and dropped (as 16003)
constexpr uint16_t TypeParty2319 = 2319;
constexpr uint16_t TypeParty2320 = 2320;
constexpr uint16_t TypeParty2322 = 2322;  // server: read and dropped
constexpr uint16_t TypeParty2323 = 2323;  // server: a list
constexpr uint16_t TypeParty16003 = 16003;
constexpr uint16_t TypeFriend2401 = 2401; // client: adds a friend; server: a friend added
constexpr uint16_t TypeFriend2402 = 2402; // client: removes a friend
constexpr uint16_t TypeFriend2403 = 2403; // client: blocks a tamer; server: a tamer blocked
constexpr uint16_t TypeFriend2404 = 2404; // client: asks for the lists; server: the lists
constexpr uint16_t TypeFriend2405 = 2405; // client: a memo
constexpr uint16_t TypeFriend2407 = 2407;
constexpr uint16_t TypeFriend2408 = 2408; // server: a friend came online
constexpr uint16_t TypeFriend2409 = 2409; // server: a friend went offline
constexpr uint16_t TypeFriend2410 = 2410;
// game server: combat, skills and buffs
constexpr uint16_t TypeAttack = 1013;             // client: the partner's normal attack; server: a blow
constexpr uint16_t TypeAttackMiss = 1014;         // server: a blow that missed
constexpr uint16_t TypeSkill = 1015;              // client: a skill from the partner's bar; server: read past
constexpr uint16_t TypeTarget = 1016;             // client: the player's target changed
constexpr uint16_t TypeAttackDie = 1020;          // server: a blow that kills
constexpr uint16_t TypeDieConfirm = 1022;         // client: the player confirmed the death box
constexpr uint16_t TypeSkillDie = 1021;           // server: a skill result that kills
constexpr uint16_t TypeDotDie = 1089;             // server: damage over time that kills
constexpr uint16_t TypeSkillResult = 1101;        // server: a skill's stat changes
constexpr uint16_t TypeSkillEffect = 1102;        // server: a skill effect by sub-kind
constexpr uint16_t TypeSkillSkip = 1103;          // server: read past
constexpr uint16_t TypeSkillStatUp = 1104;        // client: skill points spent on a skill slot
constexpr uint16_t TypeSkillEvent = 1105;         // server: an event for an object's attack property
constexpr uint16_t TypeSkillAnswer = 1106;        // server: the answer to 1015
constexpr uint16_t TypeSummonAnswer = 1113;       // client: the answer to a summon box
constexpr uint16_t TypeFriendSummon = 1114;       // both: a friend summon step
constexpr uint16_t TypeAreaSkill = 1116;          // server: an area skill's hits and deaths
constexpr uint16_t TypeAbsorbOnPartner = 1117;    // server: an absorb effect on a tamer's partner
constexpr uint16_t TypePartnerSkillRegister = 1118; // server: an item skill registered on a partner
constexpr uint16_t TypePartnerSkillDelete = 1119; // client: a registered item skill to delete; server: deleted
constexpr uint16_t TypePartnerSkillUse = 1121;    // server: a registered item skill was used
constexpr uint16_t TypePartnerSkillAction = 1120; // client: the partner uses a registered item skill
constexpr uint16_t TypeAbsorbEffect = 1122;       // server: an absorb effect on an object
constexpr uint16_t TypeEnemySkillResult = 1110;   // server: a monster skill's results
constexpr uint16_t TypeEnemySkillNotice = 1111;   // server: a monster skill announced, or the boss warning
constexpr uint16_t TypeEnemySkillStack = 1115;    // server: a monster's skill stack
constexpr uint16_t TypeMonsterSkillUse = 1123;    // server: a monster's ground skill
constexpr uint16_t TypeEnemyDummyClear = 1124;    // server: a monster's timed dummies go
constexpr uint16_t TypeRaidSkill = 16010;         // server: a raid boss cast
constexpr uint16_t TypeRaidChain = 16027;         // server: the raid boss's chain lightning
constexpr uint16_t TypeBuffDamage = 4011;         // server: a buff's damage
constexpr uint16_t TypeStun = 4013;               // server: a monster is stunned
// game server: items, money, the NPC store, cash storage and buff notices
constexpr uint16_t TypeItemUse3901 = 3901;      // client: an item used on a target; server: the use applied
constexpr uint16_t TypeItemUseFail = 3902;      // server: the use was refused, with a reason
constexpr uint16_t TypeItemMove = 3904;         // client: a move request; server: the move applied
constexpr uint16_t TypeItemMoveFail = 3905;     // server: the move was refused
constexpr uint16_t TypeItemSplit = 3907;        // client: a split request; server: applied like a move
constexpr uint16_t TypeItemTo = 3909;           // client: an item with a 64-bit value
constexpr uint16_t TypeItem3910 = 3910;         // client: a position; server: a tamer's equipment changed
constexpr uint16_t TypeStoreBuy = 3915;         // client: an NPC store purchase; server: its result
constexpr uint16_t TypeStoreSell = 3916;        // client: an NPC store sale; server: its result
constexpr uint16_t TypeEggScan = 3922;          // client: a scan request; server: the eggs found
constexpr uint16_t TypeEggSell = 3923;          // client: a sale request; server: its value and the money
constexpr uint16_t TypePickupFail = 3913;       // server: a pick-up failed
constexpr uint16_t TypeInvenSize = 3924;        // server: the inventory's open slot count
constexpr uint16_t TypeWarehouseSize = 3925;    // server: the warehouse's size
constexpr uint16_t TypeElementAttach = 3926;    // both: an element attached
constexpr uint16_t TypeElementSecond = 3927;    // both: the element window's second request
constexpr uint16_t TypeElementThird = 3928;     // both: the element window's third request
constexpr uint16_t TypeCashResult = 3929;       // client: a cash request; server: request 2 answered
constexpr uint16_t TypeCashStorageOpen = 3930;  // client: empty; server: the cash storage's records
constexpr uint16_t TypeCashShop3931 = 3931;     // client: a value; server: event 399's record
constexpr uint16_t TypeCashList = 3935;         // client: empty; server: request 16's records
constexpr uint16_t TypeCashTake = 3936;         // client: a record to take; server: the record taken
constexpr uint16_t TypeSlotLock = 3934;         // server: a slot's lock byte
constexpr uint16_t TypeItemNotice = 3933;       // server: an item notice (a quest item, or a box about an item)
constexpr uint16_t TypeItemGain = 3937;         // client: a box answer; server: the items gained
constexpr uint16_t TypeItemAdd = 3942;          // server: an item added to the inventory (client: TypePcbangItem)
constexpr uint16_t TypeItemLetter = 3939;       // server: an item letter
constexpr uint16_t TypePcbangItems = 3941;      // server: the bonus inventory's seven slots
constexpr uint16_t TypeWindowClose = 3943;      // server: a window closes
constexpr uint16_t TypeCloseFlagClear = 3944;   // server: the close flag is cleared
constexpr uint16_t TypeHatch3946 = 3946;        // client: a hatch value; server: ignored
constexpr uint16_t TypeHatch3947 = 3947;        // client: a hatch value; server: ignored
constexpr uint16_t TypeItemUseGain = 3948;      // server: a use applied with the items it gave
constexpr uint16_t TypeItemShow = 3953;         // server: items the item display window lists
constexpr uint16_t TypeItemHatch = 3955;        // client: a partner name for an egg; server: the partner
constexpr uint16_t TypeGotcha = 3956;           // client: a capsule machine talk; server: its prizes
constexpr uint16_t TypeGotchaResult = 3957;     // client: a box answer; server: the draw's result
constexpr uint16_t TypeGotchaFail = 3959;       // server: the draw was refused
constexpr uint16_t TypeEventModel = 3962;       // server: a tamer plays an event item
constexpr uint16_t TypeItem3968 = 3968;         // client: a position and a value
constexpr uint16_t TypeItem3971 = 3971;         // client: a value
constexpr uint16_t TypeItem3972 = 3972;         // client: two values
constexpr uint16_t TypeAccessory = 3969;        // client: an accessory request
constexpr uint16_t TypeStore3978 = 3978;        // both: a consigned store request and its result
constexpr uint16_t TypeStoreItems = 3979;       // both: a store's item records
constexpr uint16_t TypeStoreInfo = 3982;        // server: a store's values and pairs
constexpr uint16_t TypeSlotTimeOut = 3983;      // server: a slot's time ran out
constexpr uint16_t TypeItemUseConfirm = 3984;   // client: a box answer; server: a use to confirm
constexpr uint16_t TypeRelocate = 3985;         // client: a relocation request; server: event 336
constexpr uint16_t TypeBuffAdd = 4000;          // server: a buff began
constexpr uint16_t TypeBuffChange = 4001;       // server: a buff replaced another
constexpr uint16_t TypeBuffRemove = 4002;       // server: buffs ended
constexpr uint16_t TypeMsgBox4005 = 4005;       // client: a box answer
constexpr uint16_t TypeItemResult = 4009;       // server: an item request's result
constexpr uint16_t TypePartnerBuff = 4012;      // server: a buff renewed on a tamer's partner
// event messages
constexpr uint16_t TypeDebug = 3001;            // server: a diagnostic word
constexpr uint16_t TypeDebugRange = 3002;       // server: a skill's distance and range
constexpr uint16_t TypeDailyEvent = 3106;       // server: the daily event's state
constexpr uint16_t TypeAttendance = 3107;       // client: attendance; server: its result
constexpr uint16_t TypeRecommend3108 = 3108;    // client: a tamer to invite; server: an invitation
constexpr uint16_t TypeRecommend3109 = 3109;    // client: the answer to an invitation; server: its result
constexpr uint16_t TypeRecommend3110 = 3110;    // server: an invitation answered
constexpr uint16_t TypeRecommend3111 = 3111;    // client: a slot request; server: its result
constexpr uint16_t TypeRecommend3112 = 3112;    // server: the invitation event's state
constexpr uint16_t TypeQuiz3116 = 3116;         // server: the quiz invitation
constexpr uint16_t TypeQuiz3117 = 3117;         // client: joins the quiz
constexpr uint16_t TypeQuiz3118 = 3118;         // server: a question
constexpr uint16_t TypeQuiz3119 = 3119;         // client: an answer; server: its result
constexpr uint16_t TypeQuiz3120 = 3120;         // server: the ranking
constexpr uint16_t TypeQuiz3121 = 3121;         // server: the quiz's end or a report
constexpr uint16_t TypeQuiz3122 = 3122;         // server: the quiz and question keys
constexpr uint16_t TypeNpcEvent3124 = 3124;      // client: asks for the team-match board; server: the board
constexpr uint16_t TypeVantorMatch3125 = 3125;  // client: event items handed in; server: accepted
constexpr uint16_t TypeCardVote3126 = 3126;     // client: asks for the vote counts; server: the counts
constexpr uint16_t TypeCardVote3127 = 3127;     // client: a vote; server: the inventory slots it used
constexpr uint16_t TypeNpcEventItem3128 = 3128; // server: event items taken from the containers
constexpr uint16_t TypeRecommend3129 = 3129;    // client: asks for the invitations; server: the list
constexpr uint16_t TypeRecommend3130 = 3130;    // server: two texts of the invitation event
constexpr uint16_t TypeEventTimer = 3132;       // client: the five-minute event tick
constexpr uint16_t TypeRewardEvent = 3133;      // server: the reward event's state
// the battle arena
constexpr uint16_t TypeBattleScore = 30001;     // server: the teams' values and points
constexpr uint16_t TypeBattleRegister = 30002;  // client: a registration; server: its result
constexpr uint16_t TypeBattleCancel = 30003;    // client: cancels the registration; server: cancelled
constexpr uint16_t TypeBattleOffer = 30004;     // server: a match offered with its teams
constexpr uint16_t TypeBattleReady = 30005;     // client: accepts or declines the offer; server: its result
constexpr uint16_t TypeBattleMemberReady = 30006; // server: a tamer of the offer is ready
constexpr uint16_t TypeBattleWithdrawn = 30007; // server: the registration ended
constexpr uint16_t TypeBattleBegin = 30008;     // server: the match begins
constexpr uint16_t TypeBattleStart = 30009;     // server: the match's values and the player's team
constexpr uint16_t TypeBattleEnd = 30010;       // server: the winning team
constexpr uint16_t TypeBattlePoints = 30011;    // server: points added to a team
// quests, achievements, the item reward storage, announcements, the rank board and the main frame
constexpr uint16_t TypeQuestProgress = 11001;   // client: a condition advanced; server: its progress
constexpr uint16_t TypeQuestTaken = 11002;      // client: a quest taken
constexpr uint16_t TypeQuestDropped = 11003;    // client: a quest given up
constexpr uint16_t TypeQuestDone = 11004;       // client: a quest completed
constexpr uint16_t TypeQuestReset = 11006;      // server: the repeatable quests start over
constexpr uint16_t TypeAchieveChosen = 11007;   // client: the chosen achievement
constexpr uint16_t TypeWarehouseUse = 11008;    // server: warehouse slots lowered
constexpr uint16_t TypeItemRewardList = 16001;  // client: asks for the stored rewards; server: their indices
constexpr uint16_t TypeItemRewardTake = 16002;  // client (the content's own packet): rewards to take; server: taken
constexpr uint16_t TypeGlobalMessage = 16006;   // server: a server-wide announcement
constexpr uint16_t TypeActorObject = 16007;     // server: a door actor opens
constexpr uint16_t TypeMultiHit = 16011;        // server: a monster skill's hits on several targets
constexpr uint16_t TypeItemRewardResult = 16012; // server: a result of the reward storage
constexpr uint16_t TypeRankBoard = 16023;       // both: a rank board of a kind
constexpr uint16_t TypeRankBoardDetail = 16024; // both: a board's detail
constexpr uint16_t TypeRankBoardKey = 16025;    // both: the board of a key
constexpr uint16_t TypeRankBoardValues = 16026; // both: the board values
constexpr uint16_t TypeMainFrame16030 = 16030;  // both: a main-frame value
constexpr uint16_t TypeMainFrame16031 = 16031;  // both: a main-frame value
constexpr uint16_t TypeMainFrame16032 = 16032;  // server: two main-frame values
constexpr uint16_t TypeMainFrame16033 = 16033;  // server: two main-frame values
constexpr uint16_t TypeNeonDisplay = 16034;     // server: a neon display text
constexpr uint16_t TypeServerRelocate = 50001;  // client: the relocation's name check; server: its result

// Values inside the messages.
constexpr uint8_t CharacterListEnd = 99;      // the slot byte that ends a character list (1301)
constexpr uint32_t DeleteRefusedWithText = 3; // the deletion result (1304) that carries the server's text
constexpr int16_t SecondPassModeCheck = 2;    // 9804 with the digest of the second password
constexpr int16_t SecondPassModeEmpty = 3;    // 9804 without one (33 zero bytes)

// The largest port number of an endpoint a server hands over.
constexpr uint32_t MaxPort = 65535;

} // namespace protocol
