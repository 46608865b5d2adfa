// The game client's dispatch: the two gates and the routing table of every type the game server sends.
#include "client/network/cCliGame.h"

#include "client/network/GameProtocol.h"
#include "client/network/cCliGate.h"

#include "net/NetAssert.h"
#include "net/NetLog.h"
#include "net/packet/cPacket.h"

#include <algorithm>
#include <array>

namespace {

using sROUTE = cCliGame::sROUTE;
// A short name for the table rows. A row with this flag may run while m_bClientReady is still
// false; OnExecute drops the frames of the other rows until then.
constexpr uint8_t EARLY = sROUTE::EARLY;
// Marks a type that is known but has nothing to call. Its row holds a null handler, and OnExecute
// tests this flag before it would use the pointer.
constexpr uint8_t NO_HANDLER = sROUTE::NO_HANDLER;
// One handler shared by many rows. The row is what makes the type known, so its frames pass
// through without the unknown-protocol report, which a type with no row gets once the client is
// ready.
constexpr auto kIgnore = &cCliGame::RecvIgnored;
// Shared by the types whose frames are read past by one word: 1071, 2207, 3228 and 9715.
constexpr auto kSkipWord = &cCliGame::RecvSkipWordFrame;

// Builds one row. Being constexpr, it lets the table be filled, sorted and checked during
// compilation. The parameter type holds every handler to a cCliGame member without arguments or
// return value, so handlers fetch the frame themselves through GetPacket. Pass nullptr only
// together with NO_HANDLER, because OnExecute does not test the pointer itself. The type is
// unsigned 16-bit, which the largest row, 50001, needs, as a signed one would end at 32767.
constexpr sROUTE Route(uint16_t nType, uint8_t nFlags, void (cCliGame::*pfnHandler)())
{
    return sROUTE{nType, nFlags, pfnHandler};
}

// Every received type once, grouped by family. The early types are 1003, 1006, 1047, 1052, 1058 to 1061,
// 1713, 1904, 3911, 3915, 3916, 3923, 3939, 3982 and 16009.
constexpr sROUTE kRows[] = {
    // the switch to the next game server, shared with the gate client
    Route(1703, 0, &cCliGame::RecvEnterGame),
    // read past: one word
    Route(1071, 0, kSkipWord), Route(2207, 0, kSkipWord), Route(3228, 0, kSkipWord), Route(9715, 0, kSkipWord),
    // ignored: nothing is read
    Route(1036, 0, kIgnore), Route(1079, 0, kIgnore), Route(1112, 0, kIgnore),
    Route(1320, 0, kIgnore), Route(1321, 0, kIgnore), Route(1322, 0, kIgnore),
    Route(1323, 0, kIgnore), Route(1324, 0, kIgnore), Route(1519, 0, kIgnore),
    Route(2121, 0, kIgnore), Route(2205, 0, kIgnore), Route(3003, 0, kIgnore),
    Route(3101, 0, kIgnore), Route(3906, 0, kIgnore), Route(3908, 0, kIgnore),
    Route(3919, 0, kIgnore), Route(3920, 0, kIgnore), Route(3921, 0, kIgnore),
    Route(3946, 0, kIgnore), Route(3947, 0, kIgnore), Route(9904, 0, kIgnore),
    Route(9974, 0, kIgnore), Route(16009, EARLY, kIgnore), Route(30012, 0, kIgnore),
    Route(30013, 0, kIgnore),
    Route(1087, NO_HANDLER, nullptr), Route(16004, NO_HANDLER, nullptr),
    // entering the game
    Route(15, 0, &cCliGame::RecvAchieve_15),
    Route(75, 0, &cCliGame::RecvMail_75),
    Route(1003, EARLY, &cCliGame::RecvInitGameData),
    Route(1007, 0, &cCliGame::RecvHp_1007),
    Route(1709, 0, &cCliGame::RecvSelectPortalSuccess),
    Route(1710, 0, &cCliGame::RecvPortal_1710),
    Route(1711, 0, &cCliGame::RecvPortal_1711),
    Route(1713, EARLY, &cCliGame::RecvChannel_1713),
    Route(1716, 0, &cCliGame::RecvPcbang_1716),
    Route(1718, 0, &cCliGame::RecvPcbang_1718),
    Route(1904, EARLY, &cCliGame::RecvErrorMessage_1904),
    // world synchronisation
    Route(1006, EARLY, &cCliGame::RecvSyncData),
    // guild, tamer state, party and friends
    Route(2101, 0, &cCliGame::RecvGuild_2101),
    Route(2102, 0, &cCliGame::RecvGuild_2102),
    Route(2104, 0, &cCliGame::RecvGuild_2104),
    Route(2105, 0, &cCliGame::RecvGuild_2105),
    Route(2106, 0, &cCliGame::RecvGuild_2106),
    Route(2107, 0, &cCliGame::RecvGuild_2107),
    Route(2108, 0, &cCliGame::RecvGuild_2108),
    Route(2109, 0, &cCliGame::RecvGuild_2109),
    Route(2110, 0, &cCliGame::RecvGuild_2110),
    Route(2111, 0, &cCliGame::RecvGuild_2111),
    Route(2112, 0, &cCliGame::RecvGuild_2112),
    Route(2113, 0, &cCliGame::RecvGuild_2113),
    Route(2114, 0, &cCliGame::RecvGuild_2114),
    Route(2115, 0, &cCliGame::RecvGuild_2115),
    Route(2116, 0, &cCliGame::RecvGuild_2116),
    Route(2117, 0, &cCliGame::RecvGuild_2117),
    Route(2118, 0, &cCliGame::RecvGuild_2118),
    Route(2119, 0, &cCliGame::RecvGuild_2119),
    Route(2122, 0, &cCliGame::RecvGuild_2122),
    Route(2123, 0, &cCliGame::RecvGuild_2123),
    Route(2124, 0, &cCliGame::RecvGuild_2124),
    Route(2126, 0, &cCliGame::RecvGuild_2126),
    Route(2127, 0, &cCliGame::RecvGuild_2127),
    Route(2128, 0, &cCliGame::RecvGuild_2128),
    Route(2129, 0, &cCliGame::RecvGuild_2129),
    Route(2130, 0, &cCliGame::RecvGuild_2130),
    Route(2201, 0, &cCliGame::RecvTamerState_2201),
    Route(2202, 0, &cCliGame::RecvTamerState_2202),
    Route(2203, 0, &cCliGame::RecvTamerState_2203),
    Route(2204, 0, &cCliGame::RecvTamerState_2204),
    Route(2206, 0, &cCliGame::RecvTamerState_2206),
    Route(2301, 0, &cCliGame::RecvParty_2301),
    Route(2302, 0, &cCliGame::RecvParty_2302),
    Route(2304, 0, &cCliGame::RecvParty_2304),
    Route(2305, 0, &cCliGame::RecvParty_2305),
    Route(2306, 0, &cCliGame::RecvParty_2306),
    Route(2307, 0, &cCliGame::RecvParty_2307),
    Route(2308, 0, &cCliGame::RecvParty_2308),
    Route(2309, 0, &cCliGame::RecvParty_2309),
    Route(2310, 0, &cCliGame::RecvParty_2310),
    Route(2311, 0, &cCliGame::RecvParty_2311),
    Route(2312, 0, &cCliGame::RecvParty_2312),
    Route(2313, 0, &cCliGame::RecvParty_2313),
    Route(2315, 0, &cCliGame::RecvParty_2315),
    Route(2316, 0, &cCliGame::RecvParty_2316),
    Route(2318, 0, &cCliGame::RecvParty_2318),
    Route(2319, 0, &cCliGame::RecvParty_2319),
    Route(2320, 0, &cCliGame::RecvParty_2320),
    Route(2322, 0, &cCliGame::RecvParty_2322),
    Route(2323, 0, &cCliGame::RecvParty_2323),
    Route(16003, 0, &cCliGame::RecvParty_2318),
    Route(2401, 0, &cCliGame::RecvFriend_2401),
    Route(2403, 0, &cCliGame::RecvFriend_2403),
    Route(2404, 0, &cCliGame::RecvFriend_2404),
    Route(2407, 0, &cCliGame::RecvFriend_2407),
    Route(2408, 0, &cCliGame::RecvFriend_2408),
    Route(2409, 0, &cCliGame::RecvFriend_2409),
    Route(2410, 0, &cCliGame::RecvFriend_2410),
    // chat, shout, the partner gauge, the second portal request and the infinite war
    Route(1056, 0, &cCliGame::RecvMsgShoutFailure),
    Route(1086, 0, &cCliGame::RecvPartnerGauge_1086),
    Route(4121, 0, &cCliGame::RecvPortal_4121),
    Route(4125, 0, &cCliGame::RecvInfiniteWar_4125),
    Route(4126, 0, &cCliGame::RecvInfiniteWar_4126),
    Route(4127, 0, &cCliGame::RecvInfiniteWar_4127),
    Route(4128, 0, &cCliGame::RecvInfiniteWar_4128),
    Route(4130, 0, &cCliGame::RecvInfiniteWar_4130),
    Route(4131, 0, &cCliGame::RecvInfiniteWarRank_4131),
    Route(4132, 0, &cCliGame::RecvInfiniteWar_4132),
    // tamer and partner: movement and object state
    Route(1017, 0, &cCliGame::RecvObjectHp_1017),
    Route(1019, 0, &cCliGame::RecvObjectHit_1019),
    Route(1023, 0, &cCliGame::RecvHpDs_1023),
    Route(1031, 0, &cCliGame::RecvObjectLookup_1031),
    Route(1034, 0, &cCliGame::RecvEnterBattle_1034),
    Route(1035, 0, &cCliGame::RecvLeaveTarget_1035),
    Route(1053, 0, &cCliGame::RecvSurprise_1053),
    Route(1054, 0, &cCliGame::RecvFlagInfo_1054),
    Route(1058, EARLY, &cCliGame::RecvEmotion_1058),
    Route(1062, 0, kIgnore), Route(1080, 0, kIgnore),
    Route(1070, 0, &cCliGame::RecvCondition_1070),
    Route(1310, 0, &cCliGame::RecvTamerState_1310),
    Route(1313, 0, &cCliGame::RecvTamerCondition_1313),
    Route(1316, 0, &cCliGame::RecvCommandText_1316),
    Route(1334, 0, &cCliGame::RecvCard_1334),
    // tamer and partner: experience, stats and enchants
    Route(1018, 0, &cCliGame::RecvExp_1018),
    Route(1043, 0, &cCliGame::RecvStats_1043),
    Route(1075, 0, &cCliGame::RecvEnchantResult_1075),
    Route(1083, 0, &cCliGame::RecvEnchantStats_1083),
    Route(1084, 0, &cCliGame::RecvStatList_1084),
    Route(1602, 0, &cCliGame::RecvFatigue_1602),
    // tamer and partner: partners, marks, texts, quest end, skills, ranks
    Route(1028, 0, &cCliGame::RecvEvolution_1028),
    Route(1029, 0, &cCliGame::RecvServerSync_1029),
    Route(1041, 0, &cCliGame::RecvChangePartner),
    Route(1042, 0, &cCliGame::RecvDeletePartner),
    Route(1047, EARLY, &cCliGame::RecvServerTexts_1047),
    Route(1052, EARLY, &cCliGame::RecvServerNotice_1052),
    Route(1059, EARLY, &cCliGame::RecvGuildMark_1059),
    Route(1060, EARLY, &cCliGame::RecvKillNotice_1060),
    Route(1061, EARLY, &cCliGame::RecvMarkRemove_1061),
    Route(1064, 0, &cCliGame::RecvValue_1064),
    Route(1066, 0, &cCliGame::RecvValue_1066),
    Route(1067, 0, &cCliGame::RecvValue_1067),
    Route(1068, 0, &cCliGame::RecvValue_1068),
    Route(1311, 0, &cCliGame::RecvQuestEnd_1311),
    Route(1314, 0, &cCliGame::RecvQuickSlot_1314),
    Route(1317, 0, &cCliGame::RecvCashStorageClose_1317),
    Route(1330, 0, &cCliGame::RecvSkillAdd_1330),
    Route(1331, 0, &cCliGame::RecvSkillRemove_1331),
    Route(1332, 0, &cCliGame::RecvSkillExpire_1332),
    Route(1333, 0, &cCliGame::RecvRideList_1333),
    Route(1604, 0, &cCliGame::RecvRaidRank_1604),
    Route(1328, 0, &cCliGame::RecvSkillUse_1328),
    // tamer and partner: hatching and riding (1036 received is in the ignored rows)
    Route(1037, 0, &cCliGame::RecvTacticsSuccess_1037),
    Route(1038, 0, &cCliGame::RecvHatchOut),
    Route(1040, 0, &cCliGame::RecvTacticsFail_1040),
    Route(1325, 0, &cCliGame::RecvRideOn_1325),
    Route(1326, 0, &cCliGame::RecvRideOff_1326),
    // items, money, the NPC store, cash storage and buff notices
    Route(3901, 0, &cCliGame::RecvItemUse_3901),
    Route(3902, 0, &cCliGame::RecvItemUseFail_3902),
    Route(3904, 0, &cCliGame::RecvItemMove),
    Route(3905, 0, &cCliGame::RecvItemMoveFail_3905),
    Route(3907, 0, &cCliGame::RecvItemMove),
    Route(3910, 0, &cCliGame::RecvTamerEquip_3910),
    Route(3913, 0, &cCliGame::RecvPickupFail_3913),
    Route(3915, EARLY, &cCliGame::RecvStoreBuy_3915),
    Route(3916, EARLY, &cCliGame::RecvStoreSell_3916),
    Route(3922, 0, &cCliGame::RecvEggScan_3922),
    Route(3923, EARLY, &cCliGame::RecvEggSell_3923),
    Route(3924, 0, &cCliGame::RecvInvenSize_3924),
    Route(3925, 0, &cCliGame::RecvWarehouseSize_3925),
    Route(3926, 0, &cCliGame::RecvElementItem_3926),
    Route(3927, 0, &cCliGame::RecvElementItem_3927),
    Route(3928, 0, &cCliGame::RecvElementItem_3928),
    Route(3929, 0, &cCliGame::RecvCashResult_3929),
    Route(3930, 0, &cCliGame::RecvCashStorage_3930),
    Route(3931, 0, &cCliGame::RecvCashShop_3931),
    Route(3934, 0, &cCliGame::RecvSlotLock_3934),
    Route(3935, 0, &cCliGame::RecvCashItems_3935),
    Route(3936, 0, &cCliGame::RecvCashTake_3936),
    Route(3937, 0, &cCliGame::RecvItemGain_3937),
    Route(3939, EARLY, &cCliGame::RecvItemLetter_3939),
    Route(3941, 0, &cCliGame::RecvPcbangItems_3941),
    Route(3942, 0, &cCliGame::RecvItemAdd_3942),
    Route(3943, 0, &cCliGame::RecvWindowClose_3943),
    Route(3944, 0, &cCliGame::RecvCloseFlag_3944),
    Route(3948, 0, &cCliGame::RecvItemUseGain_3948),
    Route(3955, 0, &cCliGame::RecvRClickPelkoHatch),
    Route(3959, 0, &cCliGame::RecvGotchaFail_3959),
    Route(3968, 0, &cCliGame::RecvAccessory_3968),
    Route(3969, 0, &cCliGame::RecvAccessoryView_3969),
    Route(3978, 0, &cCliGame::RecvStoreResult_3978),
    Route(3979, 0, &cCliGame::RecvStoreItems_3979),
    Route(3982, EARLY, &cCliGame::RecvStoreInfo_3982),
    Route(3983, 0, &cCliGame::RecvSlotTimeOut_3983),
    Route(3984, 0, &cCliGame::RecvItemUseConfirm_3984),
    Route(3985, 0, &cCliGame::RecvRelocate_3985),
    Route(4000, 0, &cCliGame::RecvBuffAdd_4000),
    Route(4001, 0, &cCliGame::RecvBuffChange_4001),
    Route(4002, 0, &cCliGame::RecvBuffRemove_4002),
    Route(4009, 0, &cCliGame::RecvItemResult_4009),
    Route(4012, 0, &cCliGame::RecvPartnerBuff_4012),
    // items, the capsule machine and event items
    Route(3911, EARLY, &cCliGame::RecvCoinGain_3911), Route(3933, 0, &cCliGame::RecvItemNotice_3933),
    Route(3953, 0, &cCliGame::RecvItemShow_3953), Route(3956, 0, &cCliGame::RecvGotcha_3956),
    Route(3957, 0, &cCliGame::RecvGotchaResult_3957), Route(3962, 0, &cCliGame::RecvEventModel_3962),
    // combat, skills and buffs
    Route(1013, 0, &cCliGame::RecvAttack_1013),
    Route(1014, 0, &cCliGame::RecvAttackMiss_1014),
    Route(1015, 0, &cCliGame::RecvSkill_1015),
    Route(1020, 0, &cCliGame::RecvAttack_1020),
    Route(1021, 0, &cCliGame::RecvSkillDie),
    Route(1089, 0, &cCliGame::RecvDotDie),
    Route(1101, 0, &cCliGame::RecvSkillResult_1101),
    Route(1102, 0, &cCliGame::RecvSkillEffect_1102),
    Route(1103, 0, &cCliGame::RecvSkillSkip_1103),
    Route(1105, 0, &cCliGame::RecvSkillEvent_1105),
    Route(1106, 0, &cCliGame::RecvSkillAnswer_1106),
    Route(1114, 0, &cCliGame::RecvFriendSummon_1114),
    Route(1116, 0, &cCliGame::RecvAreaSkill_1116),
    Route(1117, 0, &cCliGame::RecvAbsorbEffect_1117),
    Route(1118, 0, &cCliGame::RecvPartnerSkillRegister_1118),
    Route(1119, 0, &cCliGame::RecvPartnerSkillDelete_1119),
    Route(1121, 0, &cCliGame::RecvPartnerSkillUse_1121),
    Route(1122, 0, &cCliGame::RecvAbsorbEffect_1122),
    // monster skills and raid casts
    Route(1110, 0, &cCliGame::RecvEnemySkillResult_1110),
    Route(1111, 0, &cCliGame::RecvEnemySkillNotice_1111),
    Route(1115, 0, &cCliGame::RecvEnemySkillStack_1115),
    Route(1123, 0, &cCliGame::RecvMonsterSkill_Use),
    Route(1124, 0, &cCliGame::RecvEnemyDummyClear_1124),
    Route(16010, 0, &cCliGame::RecvRaidSkill_16010),
    Route(16027, 0, &cCliGame::RecvRaidChain_16027),
    Route(4011, 0, &cCliGame::RecvBuffDamage_4011),
    Route(4013, 0, &cCliGame::RecvStun_4013),
    // player trade
    Route(1501, 0, &cCliGame::RecvTradeRequest_1501),
    Route(1502, 0, &cCliGame::RecvTradeStart_1502),
    Route(1503, 0, &cCliGame::RecvTradeAccept_1503),
    Route(1504, 0, &cCliGame::RecvTradeDone_1504),
    Route(1505, 0, &cCliGame::RecvTradeUnlock_1505),
    Route(1506, 0, &cCliGame::RecvTradeRefused_1506),
    Route(1507, 0, &cCliGame::RecvTradeFail_1507),
    Route(1508, 0, &cCliGame::RecvTradeItem_1508),
    Route(1509, 0, &cCliGame::RecvTradeMoney_1509),
    Route(1531, 0, &cCliGame::RecvTradeItemRemoved_1531),
    Route(1532, 0, &cCliGame::RecvTradeLock_1532),
    // personal and consignment shops
    Route(1510, 0, &cCliGame::RecvPersonStore_1510),
    Route(1511, 0, &cCliGame::RecvPersonStoreOpened_1511),
    Route(1512, 0, &cCliGame::RecvPersonStoreClosed_1512),
    Route(1513, 0, &cCliGame::RecvPersonStoreTake_1513),
    Route(1514, 0, &cCliGame::RecvPersonStoreSlot_1514),
    Route(1515, 0, &cCliGame::RecvPersonStoreList_1515),
    Route(1516, 0, &cCliGame::RecvUnionStoreOpened_1516),
    Route(1517, 0, &cCliGame::RecvUnionStoreEnded_1517),
    Route(1518, 0, &cCliGame::RecvUnionStoreTake_1518),
    Route(1520, 0, &cCliGame::RecvUnionStoreInfo_1520),
    Route(1521, 0, &cCliGame::RecvUnionStoreRefresh_1521),
    Route(1523, 0, &cCliGame::RecvUnionStoreList_1523),
    // diagnostics, attendance, daily and reward events, friend invitation
    Route(3001, 0, &cCliGame::RecvDebug_3001),
    Route(3002, 0, &cCliGame::RecvDebugRange_3002),
    Route(3106, 0, &cCliGame::RecvDailyEvent_3106),
    Route(3107, 0, &cCliGame::RecvAttendance),
    Route(3108, 0, &cCliGame::RecvRecommendEvent_3108),
    Route(3109, 0, &cCliGame::RecvRecommendEvent_3109),
    Route(3110, 0, &cCliGame::RecvRecommendEvent_3110),
    Route(3111, 0, &cCliGame::RecvRecommendEvent_3111),
    Route(3112, 0, &cCliGame::RecvRecommendEvent_3112),
    Route(3129, 0, &cCliGame::RecvRecommendEvent_3129),
    Route(3130, 0, &cCliGame::RecvRecommendEvent_3130),
    Route(3133, 0, &cCliGame::RecvRewardEvent_3133),
    // the quiz event
    Route(3116, 0, &cCliGame::RecvQuizEvent_3116),
    Route(3118, 0, &cCliGame::RecvQuizEvent_3118),
    Route(3119, 0, &cCliGame::RecvQuizEvent_3119),
    Route(3120, 0, &cCliGame::RecvQuizEvent_3120),
    Route(3121, 0, &cCliGame::RecvQuizEvent_3121),
    Route(3122, 0, &cCliGame::RecvQuizEvent_3122),
    // the battle arena
    Route(30001, 0, &cCliGame::RecvBattle_30001),
    Route(30002, 0, &cCliGame::RecvBattle_30002),
    Route(30003, 0, &cCliGame::RecvBattle_30003),
    Route(30004, 0, &cCliGame::RecvBattle_30004),
    Route(30005, 0, &cCliGame::RecvBattle_30005),
    Route(30006, 0, &cCliGame::RecvBattle_30006),
    Route(30007, 0, &cCliGame::RecvBattle_30007),
    Route(30008, 0, &cCliGame::RecvBattle_30008),
    Route(30009, 0, &cCliGame::RecvBattle_30009),
    Route(30010, 0, &cCliGame::RecvBattle_30010),
    Route(30011, 0, &cCliGame::RecvBattle_30011),
    // team match, card vote and NPC event items
    Route(3124, 0, &cCliGame::RecvVantorMatch_3124),
    Route(3125, 0, &cCliGame::RecvVantorMatch_3125),
    Route(3126, 0, &cCliGame::RecvCardVote_3126),
    Route(3127, 0, &cCliGame::RecvCardVote_3127),
    Route(3128, 0, &cCliGame::RecvNpcEventItem_3128),
    // partner care, seals, encyclopedia, evolution store, data trade, new cash shop, card event, mini-game
    Route(3201, 0, &cCliGame::RecvPartnerStorage_3201),
    Route(3204, 0, &cCliGame::RecvPelkoCareSlotList),
    Route(3205, 0, &cCliGame::RecvCareSlotCount_3205),
    Route(3209, 0, &cCliGame::RecvBattleTag_3209),
    Route(3210, 0, &cCliGame::RecvBattleTag_3210),
    Route(3213, 0, &cCliGame::RecvEvolutionSlots_3213),
    Route(3214, 0, &cCliGame::RecvEnchantValues_3214),
    Route(3226, 0, &cCliGame::RecvPartnerStorage_3226),
    Route(3227, 0, &cCliGame::RecvTactics_3227),
    Route(3229, 0, &cCliGame::RecvTactics_3229),
    Route(3231, 0, &cCliGame::RecvTactics_3231),
    Route(3232, 0, &cCliGame::RecvZavoViruzi_3232),
    Route(3233, 0, &cCliGame::RecvZavoViruzi_3233),
    Route(3234, 0, &cCliGame::RecvEncyclopedia_3234),
    Route(3235, 0, &cCliGame::RecvEncyclopediaReward_3235),
    Route(3236, 0, &cCliGame::RecvPartnerStats_3236),
    Route(3237, 0, &cCliGame::RecvEncyclopediaOption_3237),
    Route(3238, 0, &cCliGame::RecvCapsuleEvolution_3238),
    Route(3239, 0, &cCliGame::RecvEvolutionStore_3239),
    Route(3240, 0, &cCliGame::RecvSpirit_3240),
    Route(3241, 0, &cCliGame::RecvFusion_3241),
    Route(3242, 0, &cCliGame::RecvDataTrade_3242),
    Route(3243, 0, &cCliGame::RecvPartnerStorage_3243),
    Route(3401, 0, &cCliGame::RecvCashshop_3401),
    Route(3403, 0, &cCliGame::RecvCashshop_3403),
    Route(3404, 0, &cCliGame::RecvCashshop_3404),
    Route(3405, 0, &cCliGame::RecvCashshop_3405),
    Route(3412, 0, &cCliGame::RecvCashshop_3412),
    Route(3413, 0, &cCliGame::RecvCashshop_3413),
    Route(5001, 0, &cCliGame::RecvCardEvent_5001),
    Route(5002, 0, &cCliGame::RecvCardEvent_5002),
    Route(5005, 0, &cCliGame::RecvIncubator_5005),
    Route(5006, 0, &cCliGame::RecvIncubator_5006),
    Route(5007, 0, &cCliGame::RecvIncubator_5007),
    Route(5008, 0, &cCliGame::RecvIncubator_5008),
    Route(5009, 0, &cCliGame::RecvIncubator_5009),
    // quests, warehouse use, the reward storage, announcements, the rank board, the main frame, relocation
    Route(11001, 0, &cCliGame::RecvQuestProgress_11001),
    Route(11006, 0, &cCliGame::RecvQuestReset_11006),
    Route(11008, 0, &cCliGame::RecvWarehouseUse_11008),
    Route(16001, 0, &cCliGame::RecvItemReward_16001),
    Route(16002, 0, &cCliGame::RecvItemReward_16002),
    Route(16006, 0, &cCliGame::RecvGlobalMessage_16006),
    Route(16007, 0, &cCliGame::RecvActorObject_16007),
    Route(16011, 0, &cCliGame::RecvMultiHit_16011),
    Route(16012, 0, &cCliGame::RecvResult_16012),
    Route(16023, 0, &cCliGame::RecvInfiniteWarBoard_16023),
    Route(16024, 0, &cCliGame::RecvInfiniteWarBoard_16024),
    Route(16025, 0, &cCliGame::RecvInfiniteWarBoard_16025),
    Route(16026, 0, &cCliGame::RecvInfiniteWarBoard_16026),
    Route(16030, 0, &cCliGame::RecvMainFrame_16030),
    Route(16031, 0, &cCliGame::RecvMainFrame_16031),
    Route(16032, 0, &cCliGame::RecvMainFrame_16032),
    Route(16033, 0, &cCliGame::RecvMainFrame_16033),
    Route(16034, 0, &cCliGame::RecvNeonDisplay_16034),
    Route(50001, 0, &cCliGame::RecvServerRelocate_50001),
    // game-master answers and the closing notices
    Route(9905, 0, &cCliGame::RecvGmSpeed_9905),
    Route(9907, 0, &cCliGame::RecvGmMoney_9907),
    Route(9920, 0, &cCliGame::RecvGmUserInfo_9920),
    Route(9921, 0, &cCliGame::RecvGmUserNotFound_9921),
    Route(9922, 0, &cCliGame::RecvGmUserList_9922),
    Route(9923, 0, &cCliGame::RecvCloseNotice_9923),
    Route(9932, 0, &cCliGame::RecvGmCheatLevel_9932),
    Route(9938, 0, &cCliGame::RecvGmConnectInfo_9938),
    Route(9939, 0, &cCliGame::RecvAccessLimit_9939),
    Route(9941, 0, &cCliGame::RecvGmSkillReset_9941),
    Route(9942, 0, &cCliGame::RecvScale_9942),
    Route(9944, 0, &cCliGame::RecvGmCashShopItem_9944),
    Route(9945, 0, &cCliGame::RecvGm2ndPassReset_9945),
    Route(9958, 0, &cCliGame::RecvGmKill_9958),
    Route(9963, 0, &cCliGame::RecvGm_9963),
    Route(9964, 0, &cCliGame::RecvGm_9964),
    Route(9966, 0, &cCliGame::RecvGmHatchTry_9966),
    Route(9972, 0, &cCliGame::RecvGmQuest_9972),
    Route(9975, 0, &cCliGame::RecvGmCoolReset_9975),
    Route(9981, 0, &cCliGame::RecvGmRareMachine_9981),
    Route(9982, 0, &cCliGame::RecvGmItemRank_9982),
    Route(9990, 0, &cCliGame::RecvGmGuildCoolReset_9990),
};
// kRows takes its length from the rows written above, while RouteCount is a constant of the class.
// Adding or removing a row therefore means changing RouteCount too, or the build stops here. The
// check also guarantees that the copy below fills the sorted array exactly, with no empty row of
// type 0 left at its end.
static_assert(std::size(kRows) == cCliGame::RouteCount);

// The table that lookups use. The rows above stay grouped by family for the reader, and this
// lambda, called on the spot, makes a copy ordered by type. It all happens at compile time, so no
// start-up code runs and no lookup can come before the table is ready. A new row may thus be
// placed in whichever family suits it.
constexpr std::array<sROUTE, cCliGame::RouteCount> kRoutes = [] {
    // The braces give every element a defined value first, since a constant expression may not
    // read an uninitialised one.
    std::array<sROUTE, cCliGame::RouteCount> aRoutes{};
    std::copy(std::begin(kRows), std::end(kRows), aRoutes.begin());
    // Ascending order by type is what the binary search in FindRoute and the neighbour check in
    // IsEachTypeOnce both rest on. The sort does not promise an order among equal types, which
    // does not matter because duplicates are refused below.
    std::sort(aRoutes.begin(), aRoutes.end(), [](const sROUTE& kA, const sROUTE& kB) { return kA.nType < kB.nType; });
    return aRoutes;
}();

// Tells whether no type has two rows. It compares neighbours only, which is enough because kRoutes
// is sorted and equal types would stand side by side. The same handler in several rows is fine:
// 3904 and 3907 both go to RecvItemMove, and 2318 and 16003 both go to RecvParty_2318.
constexpr bool IsEachTypeOnce()
{
    // Starts at 1 so that the element before it exists. The first pair compared is 15 and 75, the
    // two lowest types in the table.
    for (size_t i = 1; i < kRoutes.size(); ++i)
        if (kRoutes[i - 1].nType == kRoutes[i].nType)
            return false;
    return true;
}
// A repeated type stops the build. Without this check FindRoute would return just one of the two
// rows, and the other handler would never be reached.
static_assert(IsEachTypeOnce());

// "(protocol:%d)아직 준비되지 않았음" ((protocol: type) not ready yet) in code page 949.
constexpr char kNotReady[] = "(protocol:%d)\xBE\xC6\xC1\xF7 \xC1\xD8\xBA\xF1\xB5\xC7\xC1\xF6 \xBE\xCA\xBE\xD2\xC0\xBD";

// One count for the whole process, shared by all cCliGame objects and raised only in OnExecute. It
// is unsigned and wraps from 4294967295 to 0, so compare two readings for being different rather
// than for being greater.
uint32_t g_nDispatchCount = 0;

} // namespace

// Gives a view of the sorted table, so rows come in order of type and not in the family order of
// kRows. Nothing is copied, and the table has static storage, so the span stays valid for the
// whole run. The view includes the NO_HANDLER rows, whose handler is null, so a caller that wants
// to call through it must test the flag first.
std::span<const cCliGame::sROUTE> cCliGame::GetRoutes()
{
    return kRoutes;
}

// Finds a type's row by binary search, or gives nullptr if the type has none. The result points
// into the static table, so it may be kept and must not be freed. A row being found does not mean
// it can be called: the flags still decide that in OnExecute.
const cCliGame::sROUTE* cCliGame::FindRoute(uint16_t nType)
{
    // Lands on the first row whose type is not below nType. For 1003 that is its own row. For
    // 1004, which has none, it is the row of 1006, the next higher type.
    const auto it = std::lower_bound(kRoutes.begin(), kRoutes.end(), nType,
                                     [](const sROUTE& kRoute, uint16_t nValue) { return kRoute.nType < nValue; });
    // The end test must come first, because a type above 50001 gives the end iterator, which may
    // not be dereferenced. The second test turns away a neighbour: 1004 found the row of 1006, the
    // types differ, and the result is nullptr. The &* turns the iterator into a plain pointer.
    return it != kRoutes.end() && it->nType == nType ? &*it : nullptr;
}

// Counts frames that reached OnExecute, not handlers that ran: frames dropped by the closed gate,
// by the ready check or for an unknown type are included. Code that pumps inside a handler can
// compare readings. If the count was 41, the handler already sees 42, and a further frame taken by
// the inner pump makes it 43.
uint32_t cCliGame::GetDispatchCount()
{
    return g_nDispatchCount;
}

// Takes one frame through a fixed series of tests: is there a packet, is the gate open, may the
// type run yet, is it known, has it a handler. The first test that fails ends the work on that
// frame, and nothing here stores it for a later try. The order matters, since each test relies on
// the ones before it.
void cCliGame::OnExecute()
{
    cPacket* pPacket = GetPacket();
    // With no packet nothing is counted. Handlers rely on this test too: RecvSkipWordFrame, for
    // one, dereferences GetPacket without looking.
    if (pPacket == nullptr)
        return;
    // Counted first: a handler may pump again (a modal wait) and must find this frame counted.
    ++g_nDispatchCount;
    // Read once, so that the gate, the lookup and the log lines all work with the same value.
    const uint16_t nType = pPacket->GetType();
    // While the gate is closed (a portal succeeded) this client only waits to be replaced.
    if (net::g_bDispatchGate == 0) {
        // Calls the handler directly, without the table and without asking m_bClientReady, so the
        // switch to the next server goes through even on a client that never became ready.
        if (nType == protocol::TypeEnterGame)
            RecvEnterGame();
        // Every other type ends here with no log line while the gate is closed. Such a frame has
        // been counted all the same.
        return;
    }
    // May be nullptr. The ready check below has to allow for that before it looks at the flags.
    const sROUTE* pRoute = FindRoute(nType);
    // Before the client is ready only EARLY rows go on. The null test stands first so that the
    // flags of a missing row are not read. Type 1003 passes because its row has EARLY, while 1007,
    // with flags of 0, is dropped. An unknown type is caught here as well, so during this phase it
    // gets the "not ready" trace and not the unknown-protocol report further down.
    if (!m_bClientReady && (pRoute == nullptr || (pRoute->nFlags & sROUTE::EARLY) == 0)) {
        LogTraceBegin(__FILE__, "cCliGame::OnExecute");
        // The type is passed as an int to match the %d in kNotReady.
        LogTraceEnd(kNotReady, static_cast<int>(nType));
        // The frame is given up, not postponed: when the client becomes ready, nothing here
        // replays it.
        return;
    }
    // Reached only by a ready client, because an unready one has already left above with an
    // unknown type.
    if (pRoute == nullptr) {
        // The server sent what no row knows: reported in the log only, since the server's data must not
        // stop the program with a box.
        LogAssertReport("cCliGame::OnExecute", "false", "unknown protocol(%d)", static_cast<int>(nType));
        // Leaving here is required, since the lines below read through pRoute.
        return;
    }
    // Must stay ahead of the call below. The rows of 1087 and 16004 hold a null member pointer,
    // and calling through one is undefined behaviour. These types end without a log line, much
    // like the kIgnore rows, which do make a call but to an empty function.
    if ((pRoute->nFlags & sROUTE::NO_HANDLER) != 0)
        return;
    (this->*pRoute->pfnHandler)();
}

// Fits RecvSkipWord, which wants the packet as an argument, to the argument-free form that the
// table's handlers must have.
void cCliGame::RecvSkipWordFrame()
{
    RecvSkipWord(*GetPacket());
}

// Empty on purpose: its rows turn these types into known ones. For 16009, which is also EARLY, it
// keeps the "not ready" trace away before the client is ready.
void cCliGame::RecvIgnored() {}

// Reached in two ways: through the row of 1703 when the gate is open, and straight from OnExecute
// when it is closed.
void cCliGame::RecvEnterGame()
{
    // The class name in front is essential. Without it the call would name this same function and
    // recurse without end.
    cCliGate::RecvEnterGame();
}
