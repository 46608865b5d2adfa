// The game client's frames by message family, as the protocol tests of each family build them (the
// payload writer of the game-connection fixture): long, counted and nested layouts whole, for the
// game-dispatch seeds. Kept by hand beside the tests: a family whose layout changes changes here too.
#include "GameFamilyFrames.h"

#include "client/network/BattlePayloads.h"
#include "client/network/GameProtocol.h"
#include "support/net/game/GameConnection.h"

namespace network_fuzz {

namespace {

using test::PayloadBuilder;

// Joins a message type to the bytes its builder has gathered, so that each row of the table reads
// as one frame. The type isn't appended to the payload here; the two stay separate members of the
// frame. A builder with no calls, as for protocol::TypeQuestReset, stands for a message without
// fields. The type may also be a plain number, as 1060 in the "kill notice" family, but it must
// fit 16 bits: an implicit conversion to the parameter keeps only the low 16 bits, so 65537 would
// arrive as 1.
FamilyFrame F(uint16_t type, const PayloadBuilder& payload)
{
    // The braces fill the frame by position, type first and payload second, so a change to the
    // order of FamilyFrame's members has to be matched here. Data() is read after the whole chain
    // of builder calls has run, because the chain is the argument of the call. The builder is a
    // temporary that lives until the end of the full expression holding the row, which here is the
    // entire return statement of GameFamilies, so it is still alive while this line reads it.
    return {type, payload.Data()};
}

} // namespace

// Builds the whole table anew on each call, from constants alone, so the result depends on no
// earlier call. Each family is a name and an ordered list of frames, and both levels keep the
// order written here. Rows with equal contents, such as the two protocol::TypePartnerGauge rows
// with 40 and 1, remain separate entries, so dropping one shortens its family. To add a message,
// append a row to its family; the order and the widths of the builder calls must follow the layout
// of that message, since nothing here checks a payload against its type.
std::vector<Family> GameFamilies()
{
    // Not every row is complete, so a count that disagrees with its entries is no reason to even
    // it out. In "item show" the first row states 2 and carries two pairs, 5001 with 3 and 5002
    // with 1, while the third states 3 and carries one pair. In "battle" one
    // protocol::TypeBattleScore row states 3 and holds three entries, and a later one states 1000
    // and holds one. Other rows stop in the middle: the second protocol::TypeItemGain row repeats
    // the first but ends before its last three fields.
    return {
        {"absorb and skill delete",
         {
             F(protocol::TypePartnerSkillDelete, PayloadBuilder().U32(900)),
             F(protocol::TypePartnerSkillDelete, PayloadBuilder().U32(0)),
             F(protocol::TypeAbsorbEffect, PayloadBuilder().U16(0x5001).U32(902)),
             F(protocol::TypeAbsorbEffect, PayloadBuilder().U16(0x5001).U32(777)),
             F(protocol::TypeAbsorbEffect, PayloadBuilder().U16(0x5001).U32(901)),
             F(protocol::TypeAbsorbOnPartner, PayloadBuilder().U16(0x1001).U32(900).U16(0)),
             F(protocol::TypeAbsorbOnPartner, PayloadBuilder().U16(0x1002).U32(900).U16(1)),
             F(protocol::TypeAbsorbOnPartner, PayloadBuilder().U16(0x1001).U32(900).U16(2)),
             F(protocol::TypeAbsorbOnPartner, PayloadBuilder().U16(0x1001).U32(900).U16(3)),
             F(protocol::TypeAbsorbOnPartner, PayloadBuilder().U16(0x1001).U32(555).U16(0)),
             F(protocol::TypeAbsorbOnPartner, PayloadBuilder().U16(0x5001).U32(900).U16(0)),
             F(protocol::TypeAbsorbOnPartner, PayloadBuilder().U16(0x1003).U32(900).U16(0)),
         }},
        {"achieve",
         {
             F(protocol::TypeQuestProgress, PayloadBuilder().U16(1200).U8(2).U8(7)),
             F(protocol::TypeQuestProgress, PayloadBuilder().U16(1200).U8(2).U8(7)),
             F(protocol::TypeQuestReset, PayloadBuilder()),
             F(protocol::TypeWarehouseUse, PayloadBuilder().U16(3).U32(2).U16(1).U32(1).U32(1)),
             F(protocol::TypeItemRewardList, PayloadBuilder().U32(0)),
             F(protocol::TypeItemRewardList, PayloadBuilder().U32(3).U8(4).U8(0).U8(9)),
             F(protocol::TypeItemRewardTake, PayloadBuilder().U8(2).U8(0).U8(7)),
             F(protocol::TypeItemRewardTake, PayloadBuilder().U8(1).U8(0)),
             F(protocol::TypeItemRewardResult, PayloadBuilder().I32(3)),
             F(protocol::TypeItemRewardResult, PayloadBuilder().I32(4)),
         }},
        {"battle",
         {
             F(protocol::TypeBattleRegister, PayloadBuilder().U32(net::kBattleRegistered).U8(2).U8(3).U32(44)),
             F(protocol::TypeBattleReady, PayloadBuilder().U8(1).U32(0)),
             F(protocol::TypeBattleMemberReady, PayloadBuilder().U8(1).U32(4321)),
             F(protocol::TypeBattleScore, PayloadBuilder()
                                              .U64(0x100000002ull)
                                              .I32(3)
                                              .U8(1)
                                              .U32(10)
                                              .U64(100)
                                              .U8(2)
                                              .U32(20)
                                              .U64(200)
                                              .U8(1)
                                              .U32(30)
                                              .U64(300)),
             F(protocol::TypeBattleStart, PayloadBuilder().U32(1).U32(90).U32(30).U64(77).U8(2).U32(55)),
             F(protocol::TypeBattlePoints, PayloadBuilder().U8(2).U32(15).I32(2).U32(1).U32(2).U32(3).U32(4)),
             F(protocol::TypeBattleEnd, PayloadBuilder().U8(0)),
             F(protocol::TypeBattleScore, PayloadBuilder().U64(1).I32(1000).U8(1).U32(2).U64(3)),
             F(protocol::TypeBattlePoints, PayloadBuilder().U8(1).U32(2).I32(0x7FFFFFFF).U32(1).U32(2)),
             F(protocol::TypeBattleOffer, PayloadBuilder().U32(1).U32(2).U8(3).U8(4).I32(1).U8(1).I32(50)),
             F(protocol::TypeBattleCancel, PayloadBuilder().U32(31)),
             F(protocol::TypeBattleWithdrawn, PayloadBuilder().U32(32)),
         }},
        {"buff notice",
         {
             F(protocol::TypeBuffAdd, PayloadBuilder().U16(0x2005).U16(40).U16(3).U32(5001).U32(77)),
             F(protocol::TypeBuffAdd, PayloadBuilder().U16(0x2005).U16(40).U16(3).U32(5000).U32(0)),
             F(protocol::TypeBuffAdd, PayloadBuilder().U16(0x2006).U16(40).U16(3).U32(9000).U32(0)),
             F(protocol::TypeBuffChange, PayloadBuilder().U16(0x4001).U16(40).U16(41).U16(2).U32(100).U32(5)),
             F(protocol::TypeBuffRemove, PayloadBuilder().U16(0x4001).U16(2).U16(40).U16(41)),
             F(protocol::TypeBuffRemove, PayloadBuilder().U16(0x2005).U16(1).U16(41)),
             F(protocol::TypeBuffRemove, PayloadBuilder().U16(0x2005).U16(0)),
             F(protocol::TypeBuffRemove, PayloadBuilder().U16(0x2005).U16(3).U16(40)),
             F(protocol::TypePartnerBuff, PayloadBuilder().U16(0x2005).U16(40).U8(2).U32(100).U32(7)),
             F(protocol::TypePartnerBuff, PayloadBuilder().U16(0x2005).U16(40).U8(2).U32(100).U32(7)),
             F(protocol::TypePartnerBuff, PayloadBuilder().U16(0x4001).U16(40).U8(2).U32(100).U32(7)),
             F(protocol::TypePartnerBuff, PayloadBuilder().U16(0x2006).U16(40).U8(2).U32(100).U32(7)),
         }},
        {"care",
         {
             F(protocol::TypeCareSlotList, PayloadBuilder().U32(0).U32(6).U32(1003).U32(1001).U32(1003).U32(1999)),
             F(protocol::TypeCareSlotCount, PayloadBuilder().U32(6)),
             F(protocol::TypeEnchantValues, PayloadBuilder().U16(8).U16(5).U16(1).U16(2).U16(3).U16(4)),
             F(protocol::TypeEnchantValues, PayloadBuilder().U16(7).U16(5).U16(1).U16(2).U16(3).U16(4)),
             F(protocol::TypeBattleTag, PayloadBuilder()),
             F(protocol::TypeBattleTag, PayloadBuilder()),
             F(protocol::TypeSealShow, PayloadBuilder().U16(0x3001).U16(70)),
             F(protocol::TypeSealShow, PayloadBuilder().U16(0x3002).U16(71)),
             F(protocol::TypeSealShow, PayloadBuilder().U16(0x3001).U16(99)),
             F(protocol::TypeDataTrade, PayloadBuilder().I32(0).U8(2).U8(3).I32(1).U8(4).U16(1200).U8(5).U16(1300)),
             F(protocol::TypeDataTrade, PayloadBuilder().I32(0).U8(2).U8(3).I32(0).U8(4).U16(1200).U8(5).U16(1300)),
             F(protocol::TypeDataTrade, PayloadBuilder().I32(3).U8(2).U8(3).I32(1).U8(4).U16(1200).U8(5).U16(1300)),
         }},
        {"cash storage",
         {
             F(protocol::TypeCashResult, PayloadBuilder().U8(1).U64(0x100000002ull)),
             F(protocol::TypeCashShop3931,
               PayloadBuilder().U32(1).U32(2).U16(3).U8(4).U8(5).U32(6).U32(7).U8(8).U32(9).U32(10)),
         }},
        {"chat",
         {
             F(protocol::TypeShoutChat, PayloadBuilder().I32(1)),
             F(protocol::TypeShoutChat, PayloadBuilder().I32(2)),
             F(protocol::TypePartnerGauge, PayloadBuilder().U16(40).U8(1)),
             F(protocol::TypePartnerGauge, PayloadBuilder().U16(40).U8(1)),
             F(protocol::TypePartnerGauge, PayloadBuilder().U16(35).U8(0)),
             F(protocol::TypeInfiniteWarRank,
               PayloadBuilder().U8(1).U32(70).I16(2).U16(3).U16(2).U32(5001).U16(7).U16(1).U32(5002).I16(0)),
             F(protocol::TypeInfiniteWarRank, PayloadBuilder().U8(0).U32(0).I16(-1).I16(1).U16(4).U32(6001)),
             F(protocol::TypeInfiniteWarRank, PayloadBuilder().U8(0).U32(0).I16(300).U16(4).U32(6001)),
             F(protocol::TypeInfiniteWar4125, PayloadBuilder().U32(1).U8(2).U32(3).U16(4).U16(5).U32(6)),
             F(protocol::TypeInfiniteWar4126, PayloadBuilder().U8(1).U32(6).U32(9000)),
             F(protocol::TypeInfiniteWar4127, PayloadBuilder().U8(1).U32(2)),
             F(protocol::TypeInfiniteWar4130, PayloadBuilder().U8(1).U64(123456789012ull).U32(3)),
             F(protocol::TypeInfiniteWar4132, PayloadBuilder().U8(2).U64(987654321098ull).U32(4)),
             F(protocol::TypeInfiniteWar4132, PayloadBuilder().U8(2)),
         }},
        {"combat",
         {
             F(protocol::TypeStun, PayloadBuilder().U16(0x1003).U32(600).U16(31).U32(9000)),
             F(protocol::TypeStun, PayloadBuilder().U16(0x5004).U32(601).U16(31).U32(9000)),
             F(protocol::TypeStun, PayloadBuilder().U16(0x5004).U32(600).U16(31).U32(9000)),
         }},
        {"community",
         {
             F(protocol::TypeGuild2101, PayloadBuilder().Str(L"other").Str(L"Wolves")),
             F(protocol::TypeGuild2101, PayloadBuilder().Str(L"me").I32(-1).Str(L"never read")),
             F(protocol::TypeGuild2101, PayloadBuilder().Str(L"me").I32(0).Str(L"Wolves")),
             F(protocol::TypeGuild2108, PayloadBuilder().U8(0).Str(L"first").Str(L"second")),
             F(protocol::TypeGuild2108, PayloadBuilder().U8(1).U8(3).Str(L"a").U8(7).U16(900).U8(9).Str(L"b")),
             F(protocol::TypeGuild2128, PayloadBuilder().U8(0)),
             F(protocol::TypeGuild2128, PayloadBuilder()
                                            .U8(3)
                                            .U32(9000)
                                            .U8(1)
                                            .Str(L"a")
                                            .U8(2)
                                            .Str(L"b")
                                            .U8(4)
                                            .U32(9990)
                                            .U8(5)
                                            .Str(L"c")
                                            .U8(6)
                                            .Str(L"d")
                                            .U8(0)),
             F(protocol::TypeGuild2127, PayloadBuilder().U16(7)),
             F(protocol::TypeGuild2114, PayloadBuilder().Str(L"ann").Str(L"hello")),
             F(protocol::TypeGuild2109, PayloadBuilder().Str(L"boss").U32(77).Str(L"Wolves")),
             F(protocol::TypeTamerState2204, PayloadBuilder().U16(2).I32(30001).U32(1).U32(5)),
             F(protocol::TypeParty2310, PayloadBuilder().U32(1).U32(2).U32(3).U8(4).U8(5).U8(6).U32(0xFFFFFFFF)),
             F(protocol::TypeParty2323, PayloadBuilder().U8(9).I16(-1)),
             F(protocol::TypeParty2323, PayloadBuilder().U8(1).I16(2).U8(3).U16(4).U8(5).U16(6)),
             F(protocol::TypeParty2304, PayloadBuilder().Str(L"me").Str(L"go")),
             F(protocol::TypeParty2304, PayloadBuilder().Str(L"me").Str(L"go")),
             F(protocol::TypeFriend2404, PayloadBuilder()
                                             .U16(2)
                                             .U8(1)
                                             .Str(L"ann")
                                             .Str(L"memo a")
                                             .U8(0)
                                             .Str(L"bob")
                                             .Str(L"")
                                             .U16(1)
                                             .Str(L"eve")
                                             .Str(L"no")),
             F(protocol::TypeFriend2408, PayloadBuilder().Str(L"ann")),
             F(protocol::TypeFriend2409, PayloadBuilder().Str(L"bob")),
             F(protocol::TypeFriend2404, PayloadBuilder().U16(500).U8(1).Str(L"ann").Str(L"").U16(0)),
         }},
        {"egg",
         {
             F(protocol::TypeEggSell, PayloadBuilder().U32(7).U64(123456789012ull)),
             F(protocol::TypeEggSell, PayloadBuilder().U32(8).U64(5)),
             F(protocol::TypeItemGain,
               PayloadBuilder().U32(6100).U8(1).U16(2).U32(50).U32(6200).U8(1).U16(1).U32(0).U32(0)),
             F(protocol::TypeItemGain, PayloadBuilder().U32(6100).U8(1).U16(2).U32(50).U32(6200).U8(1)),
             F(protocol::TypeItemHatch, PayloadBuilder().U8(0)),
         }},
        {"element",
         {
             F(protocol::TypeElementAttach, PayloadBuilder().U32(100)),
             F(protocol::TypeElementSecond, PayloadBuilder().U32(200)),
             F(protocol::TypeElementThird, PayloadBuilder().U32(300)),
             F(protocol::TypeItem3968, PayloadBuilder().U16(9).U8(80).U8(3).U16(1)),
         }},
        {"event",
         {
             F(protocol::TypeDebugRange, PayloadBuilder().U32(7).U32(5)),
             F(protocol::TypeDebug, PayloadBuilder().U16(9)),
             F(protocol::TypeRewardEvent, PayloadBuilder().U8(4).U8(5).U8(6)),
             F(protocol::TypeRewardEvent, PayloadBuilder().U8(4).U8(5)),
             F(protocol::TypeRecommend3108, PayloadBuilder().Str(L"longer")),
             F(protocol::TypeRecommend3108, PayloadBuilder().Str(L"inviter")),
             F(protocol::TypeRecommend3109, PayloadBuilder().U16(1).U8(2).Str(L"friend")),
             F(protocol::TypeRecommend3110, PayloadBuilder().U8(3).U16(4).Str(L"other")),
             F(protocol::TypeRecommend3111, PayloadBuilder().U8(2).U16(7).U8(1).Str(L"slot")),
             F(protocol::TypeRecommend3130, PayloadBuilder().U8(9).Str(L"one").Str(L"two")),
             F(protocol::TypeRecommend3112, PayloadBuilder().U8(0)),
         }},
        {"gm answers",
         {
             F(protocol::TypeGmRareMachine, PayloadBuilder().U32(3).U32(5).U32(7).U32(5)),
             F(protocol::TypeGmRareMachine, PayloadBuilder().U32(2).U32(5).U32(9)),
             F(protocol::TypeGmRareMachine, PayloadBuilder().U32(0)),
             F(protocol::TypeGmRareMachine, PayloadBuilder().U32(3).U32(5)),
             F(protocol::TypeGmItemRank, PayloadBuilder().U16(0).U32(1).U32(5)),
             F(protocol::TypeGmItemRank, PayloadBuilder().U16(40).U32(2).U32(5).U32(5)),
             F(protocol::TypeGmItemRank, PayloadBuilder().U16(40).U32(0)),
             F(protocol::TypeGmKill, PayloadBuilder().U32(3).U32(10).U32(0xFFFFFFFFu).U32(11).U32(2).U32(10).U32(2)),
             F(protocol::TypeGmSpeed, PayloadBuilder().U16(0x6001).U16(0x5002).U16(300).U16(400).U32(7).U32(8)),
             F(protocol::TypeGmScale, PayloadBuilder().U16(0x5002).U16(15000).U32(0)),
             F(protocol::TypeGmScale, PayloadBuilder().U16(0x5003).U16(5000).U32(5000)),
             F(protocol::TypeGmScale, PayloadBuilder().U16(0x5009).U16(5000).U32(0)),
             F(protocol::TypeGmConnectInfo, PayloadBuilder().U16(0).U16(5)),
             F(protocol::TypeGmConnectInfo,
               PayloadBuilder().U16(12).U8(1).U16(30).U8(2).U16(4).U8(255).U16(7).U8(255).U16(0)),
             F(protocol::TypeGmCashShopItem, PayloadBuilder().U16(4)),
             F(protocol::TypeGm2ndPassReset, PayloadBuilder().U16(0)),
             F(protocol::TypeGmMoney, PayloadBuilder().U64(123456789012ull)),
             F(protocol::TypeGm9963, PayloadBuilder().U32(5)),
             F(protocol::TypeGm9963, PayloadBuilder().U32(5)),
             F(protocol::TypeGm9964, PayloadBuilder().U32(1).U32(2)),
         }},
        {"gotcha",
         {
             F(protocol::TypeGotcha,
               PayloadBuilder().U32(3).U32(11).U32(7).U32(12).U32(5).U32(99).U32(4).U32(42).U32(9)),
             F(protocol::TypeGotcha, PayloadBuilder().U32(1000).U32(11).U32(7).U32(42).U32(9)),
             F(protocol::TypeGotchaResult, PayloadBuilder().U32(0).U32(12).F32(0.5f).U32(3).U32(1).U32(11).U32(20)),
         }},
        {"inventory",
         {
             F(protocol::TypeWarehouseSize, PayloadBuilder().U16(56)),
             F(protocol::TypeRelocate, PayloadBuilder().U32(17)),
             F(protocol::TypeCloseFlagClear, PayloadBuilder().U8(0)),
             F(protocol::TypeCloseFlagClear, PayloadBuilder().U8(0)),
             F(protocol::TypeItemLetter,
               PayloadBuilder().U16(4).U32(5100).I16(2).U8(60).Str(L"hello").U8(2).U8(1).Str(L"one").U8(2).Str(L"two")),
             F(protocol::TypeItemLetter, PayloadBuilder().U16(4).U32(5100).I16(2).U8(60).Str(L"hello").U8(3).U8(1)),
         }},
        {"item",
         {
             F(protocol::TypeItemUse3901, PayloadBuilder().U16(6).I16(-1)),
             F(protocol::TypeItemMove, PayloadBuilder().U16(3).U16(2010)),
             F(protocol::TypeItemSplit, PayloadBuilder().U16(2010).U16(9001)),
             F(protocol::TypeItemMoveFail, PayloadBuilder().U16(4).U16(1002)),
             F(protocol::TypeItemMove, PayloadBuilder().U16(3)),
             F(protocol::TypeItemUseFail, PayloadBuilder().U16(3).U32(5100).U32(1)),
             F(protocol::TypeItemAdd, PayloadBuilder().U8(9).U32(5100).U32(4).U8(70).U32(123456)),
             F(protocol::TypeItemUseGain,
               PayloadBuilder().U16(12).U16(0xFFFF).U32(2).U32(5100).U32(1).U32(900).U32(5200).U32(3).U32(0)),
             F(protocol::TypeItemUseGain, PayloadBuilder().U16(12).U16(0).U32(3).U32(5100).U32(1).U32(900)),
             F(protocol::TypeSlotLock, PayloadBuilder().I16(4003).U8(1)),
             F(protocol::TypeSlotLock, PayloadBuilder().I16(5000).U8(2)),
             F(protocol::TypeSlotLock, PayloadBuilder().I16(3).U8(3)),
             F(protocol::TypeSlotLock, PayloadBuilder().I16(-4003).U8(4)),
             F(protocol::TypeItemUseConfirm, PayloadBuilder().U16(7).U32(22).U32(55)),
             F(protocol::TypeItemNotice, PayloadBuilder().U8(1).U8(2).U32(31).U8(3)),
             F(protocol::TypeItemNotice, PayloadBuilder().U8(1).U8(2).U32(31).U8(3)),
             F(protocol::TypeItemNotice, PayloadBuilder().U8(1).U8(2).U32(99).U8(3)),
             F(protocol::TypeItem3910, PayloadBuilder().U16(3).U32(5100).U16(1).U8(90).U16(4)),
             F(protocol::TypeItem3910, PayloadBuilder().U16(3).U32(5200).U16(2).U8(10).U16(0)),
             F(protocol::TypeItem3910, PayloadBuilder().U16(9).U32(5200).U16(2).U8(10).U16(4)),
         }},
        {"item show",
         {
             F(protocol::TypeItemShow, PayloadBuilder().U8(2).U32(5001).U32(3).U32(5002).U32(1)),
             F(protocol::TypeItemShow, PayloadBuilder().U8(1).U32(5001).U32(3)),
             F(protocol::TypeItemShow, PayloadBuilder().U8(3).U32(5001).U32(3)),
             F(protocol::TypeEventModel, PayloadBuilder().U16(0x5123).U32(7700)),
             F(protocol::TypeEventModel, PayloadBuilder().U16(0x0124).U32(7700)),
         }},
        {"item skill",
         {
             F(protocol::TypePartnerSkillUse, PayloadBuilder().I32(900).U32(0)),
             F(protocol::TypePartnerSkillUse, PayloadBuilder().I32(901).U32(0).U16(0x5003)),
             F(protocol::TypePartnerSkillUse, PayloadBuilder().I32(901).U32(0).U16(0x5999)),
             F(protocol::TypePartnerSkillUse, PayloadBuilder().I32(777).U32(0)),
         }},
        {"kill notice",
         {
             F(1060, PayloadBuilder().U32(7).U32(3).U32(40001).U32(9)),
             F(1060, PayloadBuilder().U32(7).U32(3).U32(40001).U32(9)),
         }},
        {"main frame",
         {
             F(protocol::TypeGlobalMessage, PayloadBuilder().I16(1606).U32(701).U32(0)),
             F(protocol::TypeGlobalMessage, PayloadBuilder().I16(1606).U32(700).U32(0)),
             F(protocol::TypeGlobalMessage, PayloadBuilder().I16(1609).U32(700).U32(0)),
             F(protocol::TypeGlobalMessage, PayloadBuilder().I16(1).Str(L"Tamer").U32(9100).U32(77)),
             F(protocol::TypeGlobalMessage, PayloadBuilder().I16(2).U32(9100)),
             F(protocol::TypeActorObject, PayloadBuilder().U32(42)),
             F(protocol::TypeRankBoardKey, PayloadBuilder().U16(1234).U8(0).U8(0)),
             F(protocol::TypeRankBoardValues, PayloadBuilder().U16(3).U16(1).U16(2).U16(3)),
             F(protocol::TypeRankBoardValues, PayloadBuilder().U16(4).U16(1)),
             F(protocol::TypeMainFrame16030, PayloadBuilder().U32(5)),
             F(protocol::TypeMainFrame16031, PayloadBuilder().U32(6)),
             F(protocol::TypeMainFrame16032, PayloadBuilder().U32(7).U16(8)),
             F(protocol::TypeMainFrame16033, PayloadBuilder().U32(9).U16(10)),
             F(protocol::TypeServerRelocate, PayloadBuilder().U32(10100)),
         }},
        {"monster skills",
         {
             F(protocol::TypeEnemySkillNotice, PayloadBuilder().U8(1).U32(2500)),
         }},
        {"npc event",
         {
             F(protocol::TypeCardVote3127, PayloadBuilder().U16(2).U16(84).U32(1).U16(83).U32(1)),
             F(protocol::TypeNpcEventItem3128, PayloadBuilder()
                                                   .U32(77)
                                                   .U16(2)
                                                   .U16(84)
                                                   .U32(1)
                                                   .U16(2)
                                                   .U32(2)
                                                   .U16(2)
                                                   .U16(9)
                                                   .U32(3)
                                                   .U16(10)
                                                   .U32(4)
                                                   .U16(2)
                                                   .U16(4)
                                                   .U32(5)
                                                   .U16(5)
                                                   .U32(6)),
             F(protocol::TypeNpcEventItem3128, PayloadBuilder().U32(78).U16(1).U16(2).U32(5).U16(0).U16(0)),
         }},
        {"npc store",
         {
             F(protocol::TypeStoreBuy, PayloadBuilder()
                                           .U64(1234567890123ull)
                                           .U8(2)
                                           .U8(3)
                                           .U32(5100)
                                           .I16(10)
                                           .U8(1)
                                           .U8(2)
                                           .U8(4)
                                           .U32(5200)
                                           .I16(-1)
                                           .U8(3)
                                           .U8(4)),
             F(protocol::TypeStoreSell, PayloadBuilder().U64(50).U8(1).U8(7).U32(5300).I16(0)),
             F(protocol::TypeStoreBuy, PayloadBuilder().U64(1).U8(2).U8(3).U32(5100).I16(10).U8(1).U8(2)),
             F(protocol::TypeStoreSell, PayloadBuilder().U64(1).U8(200).U8(7).U32(5300).I16(0)),
             F(protocol::TypeStore3978, PayloadBuilder().U8(0).U32(31)),
             F(protocol::TypeStore3978, PayloadBuilder().U8(2).U32(31)),
             F(protocol::TypeStoreInfo,
               PayloadBuilder().U32(1).U32(2).U32(3).U64(4).U32(5).U32(6).U32(2).U32(7).U32(8).U32(9).U32(10)),
         }},
        {"quiz",
         {
             F(protocol::TypeQuiz3116, PayloadBuilder().U8(3).U32(900).U8(1)),
             F(protocol::TypeQuiz3118, PayloadBuilder().U16(42).U32(0).U8(2)),
             F(protocol::TypeQuiz3119, PayloadBuilder().U8(1)),
             F(protocol::TypeQuiz3121, PayloadBuilder().U8(1)),
             F(protocol::TypeQuiz3116, PayloadBuilder().U8(3).U32(900).U8(1)),
             F(protocol::TypeQuiz3121, PayloadBuilder().U8(6)),
             F(protocol::TypeQuiz3119, PayloadBuilder().U8(2)),
             F(protocol::TypeQuiz3119, PayloadBuilder().U8(2)),
             F(protocol::TypeQuiz3120, PayloadBuilder().U8(200).U32(1)),
             F(protocol::TypeQuiz3122, PayloadBuilder().U8(5).U16(66)),
         }},
        {"skill results",
         {
             F(protocol::TypeAreaSkill, PayloadBuilder().U16(0x2999).U16(0).U8(0).U32(1).U8(0).U16(0)),
         }},
        {"store",
         {
             F(protocol::TypeEncyclopediaOption, PayloadBuilder().U16(100)),
             F(protocol::TypeEncyclopediaOption, PayloadBuilder().U16(5).U32(9000)),
             F(protocol::TypeEvolutionStore, PayloadBuilder().U32(31001).U64(700).U8(0).U8(4).U32(1001)),
             F(protocol::TypeFusion, PayloadBuilder().U32(31002).U8(1).U8(3).U64(50).U8(2).U32(1001)),
             F(protocol::TypeEncyclopediaReward, PayloadBuilder().U32(2001).U16(1)),
             F(protocol::TypeEncyclopediaReward, PayloadBuilder().U32(2001).U16(3)),
             F(protocol::TypeCashshop3413, PayloadBuilder().U16(0).U32(1).U32(2).I8(2).U32(10).U32(11).I8(-1).U32(99)),
             F(protocol::TypeCardEvent, PayloadBuilder().U64(100).U32(2001).U32(2)),
             F(protocol::TypeTactics3231, PayloadBuilder().I32(-1).U32(9)),
             F(protocol::TypeCapsuleResult, PayloadBuilder().U16(1)),
             F(protocol::TypeCapsuleResult, PayloadBuilder().U16(2)),
             F(protocol::TypeCapsuleResult, PayloadBuilder().U16(5)),
         }},
        {"tamer",
         {
             F(protocol::TypeChangePartner, PayloadBuilder().U16(0).U32(1).U8(2)),
             F(protocol::TypeFatigue, PayloadBuilder().U8(0).U8(1).U16(55536)),
             F(protocol::TypeFatigue, PayloadBuilder().U8(1).U8(2).U16(1000)),
             F(protocol::TypeFatigue, PayloadBuilder().U8(0).U8(3).U16(1000)),
             F(protocol::TypeFatigue, PayloadBuilder().U8(255).U8(0).U16(0)),
             F(protocol::TypeRaidRank, PayloadBuilder().U32(1000).U32(1).Str(L"A").Str(L"").U32(1)),
             F(protocol::TypeQuestEnd, PayloadBuilder().I32(3).Str(L"one").Str(L"two")),
             F(protocol::TypeQuestEnd, PayloadBuilder().I32(5).U32(0).Str(L"Hero")),
             F(protocol::TypeRideOn, PayloadBuilder().I16(0x2003).I16(0x1005)),
             F(protocol::TypeRideOn, PayloadBuilder().I16(0x2004).I16(0x1006)),
             F(protocol::TypeRideOff, PayloadBuilder().I16(0x2003).I16(0x1005)),
             F(protocol::TypeRideOff, PayloadBuilder().I16(0x2004).I16(0x1006)),
             F(protocol::TypeHatchSuccess, PayloadBuilder().U16(0x2004).U8(4)),
             F(protocol::TypeHatchSuccess, PayloadBuilder().U16(0x2003).U8(4)),
             F(protocol::TypeHatchSuccess, PayloadBuilder().U16(0x2003).U8(1)),
             F(protocol::TypeHatchFail, PayloadBuilder().U16(0x2004).U8(0)),
         }},
        {"team match",
         {
             F(protocol::TypeVantorMatch3125, PayloadBuilder()),
             F(protocol::TypeVantorMatch3125, PayloadBuilder()),
         }},
        {"trade shop",
         {
             F(protocol::TypeTradeStart, PayloadBuilder().U16(0x1003)),
             F(protocol::TypeTradeLock, PayloadBuilder().U16(1)),
             F(protocol::TypeTradeUnlock, PayloadBuilder().U16(1)),
             F(protocol::TypePersonStore, PayloadBuilder().U32(5)),
             F(protocol::TypePersonStore, PayloadBuilder().U32(100)),
             F(protocol::TypePersonStore, PayloadBuilder().U32(200).I32(0x100A)),
             F(protocol::TypePersonStoreTake, PayloadBuilder().I32(100).I32(3).I32(7)),
             F(protocol::TypePersonStoreTake, PayloadBuilder().I32(0)),
             F(protocol::TypeUnionStoreEnd, PayloadBuilder().U32(50)),
             F(protocol::TypeUnionStoreEnd, PayloadBuilder().U32(100)),
             F(protocol::TypeUnionStoreRefresh, PayloadBuilder().U32(100)),
             F(protocol::TypePersonStoreSlot, PayloadBuilder().I32(1).I32(9)),
             F(protocol::TypeUnionStoreRefresh, PayloadBuilder().U32(100)),
             F(protocol::TypeUnionStoreList, PayloadBuilder().U32(0)),
         }},
    };
}

} // namespace network_fuzz
