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
constexpr uint16_t TypeItemGain = 3937;         // client: a box answer; server: the items gained
constexpr uint16_t TypeItemAdd = 3942;          // server: an item added to the inventory (client: TypePcbangItem)
constexpr uint16_t TypeItemLetter = 3939;       // server: an item letter
constexpr uint16_t TypePcbangItems = 3941;      // server: the bonus inventory's seven slots
constexpr uint16_t TypeWindowClose = 3943;      // server: a window closes
constexpr uint16_t TypeCloseFlagClear = 3944;   // server: the close flag is cleared
constexpr uint16_t TypeHatch3946 = 3946;        // client: a hatch value; server: ignored
constexpr uint16_t TypeHatch3947 = 3947;        // client: a hatch value; server: ignored
constexpr uint16_t TypeItemUseGain = 3948;      // server: a use applied with the items it gave
constexpr uint16_t TypeItemHatch = 3955;        // client: a partner name for an egg; server: the partner
constexpr uint16_t TypeGotcha = 3956;           // client: a capsule machine talk; server: its prizes
constexpr uint16_t TypeGotchaResult = 3957;     // client: a box answer; server: the draw's result
constexpr uint16_t TypeGotchaFail = 3959;       // server: the draw was refused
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

// Values inside the messages.
constexpr uint8_t CharacterListEnd = 99;      // the slot byte that ends a character list (1301)
constexpr uint32_t DeleteRefusedWithText = 3; // the deletion result (1304) that carries the server's text
constexpr int16_t SecondPassModeCheck = 2;    // 9804 with the digest of the second password
constexpr int16_t SecondPassModeEmpty = 3;    // 9804 without one (33 zero bytes)

// The largest port number of an endpoint a server hands over.
constexpr uint32_t MaxPort = 65535;

} // namespace protocol
