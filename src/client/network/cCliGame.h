#pragma once
// The protocol client of a game server: sends the game access code (1706) when the handshake is
// confirmed, then receives the player's state and the world. Every game sender ends with SendGuarded,
// which sends nothing while the close flag holds sends back (a portal request in flight).
//
// Dispatch (cCliGame_dispatch.cpp): OnExecute routes every received type through one table of the
// game protocol's received types, behind two gates. While the dispatch gate (net::g_bDispatchGate) is
// closed, after a portal success, only 1703 is taken. Until the client is ready (the entry position
// was sent, SendMove_1001) only the early types pass (the player's data, the world around the player
// and a few item and partner messages); the rest is dropped. A type the table does not hold is
// reported in the network log and dropped; the connection stays.
//
// Handlers read the frame's fixed fields before acting and drop a short frame (IsShortFrame); they
// reach the world, the player's data and the windows only through the ports in port/.
//
// Files: cCliGame.cpp (connection, access code, lost connection), cCliGame_dispatch.cpp (the routing
// table), cCliGame_initdata.cpp (the initial game data, 1003), cCliGame_enter.cpp (loading, portals,
// channels, PC room, title, HP, mail and error text), cCliGame_tamer.cpp (movement reports and object
// state), cCliGame_stats.cpp (experience, stats, fatigue and enchants), cCliGame_partner.cpp (partner
// change and deletion, evolution, marks, quest end, tamer skills, raid ranks), cCliGame_hatch.cpp
// (hatching and riding, and the partner record's reader), cCliGame_care.cpp, _seal.cpp, _datatrade.cpp,
// _cashshop.cpp, _incubator.cpp (partner care, seals, encyclopedia, evolution store, data trade, new cash
// shop, card event, hatch mini-game), cCliGame_achieve.cpp (quests, warehouse use, item reward storage),
// cCliGame_mainframe.cpp (announcements, doors, rank board, main frame, neon display, relocation),
// cCliGame_npcevent.cpp (team-match and card-vote requests, vote counts, NPC event items), cCliGame_guild.cpp, _party.cpp, _friend.cpp, _tamerstate.cpp (guild,
// party, friends and tamer state), cCliGame_trade.cpp, _shop.cpp (player trade, personal and consignment
// shops).

#include "client/network/cProtocolClient.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class cPacket;
struct cItemData;
namespace net {
class IGameCharacter;
struct sATTACK_INFO;
struct sTARGET_INFO;
} // namespace net
struct sENCHANT_STAT;
struct sSHOP_ITEM;
struct sINFINITE_WAR_TAKEN;
struct sStartCharacterEntry;

class cCliGame : public cProtocolClient
{
public:
    static constexpr int ServerNameSize = 32; // the name and its zero, code page 949

    cCliGame();
    ~cCliGame() override;

    // Takes the game server's name from net::, then connects like the gate client (five tries, quit codes
    // 199 to 201) and records the connect time.
    bool start() override;

    // Sends the client's own packet unless the close flag is set.
    void SendGuarded();
    // One frame of the type filled by fill(cPacket&) in a packet of its own, sent at once even while the
    // close flag holds sends back (the direct senders).
    template <typename F> void SendDirect(uint16_t nType, F&& fill)
    {
        auto pPacket = std::make_unique<cPacket>();
        pPacket->Begin(nType);
        fill(*pPacket);
        pPacket->Finish();
        Send(pPacket.get());
    }
    // One frame of the type holding the values in order, sent through SendGuarded.
    template <typename... T> void SendValues(uint16_t nType, const T&... values)
    {
        m_Packet.Begin(nType);
        (PushField(m_Packet, values), ...);
        m_Packet.Finish();
        SendGuarded();
    }
    // A field of SendValues: a UTF-16 text leaves as `str` (code page 949), any other value as it lies.
    static void PushField(cPacket& kPacket, const wchar_t* szText);
    template <typename T> static void PushField(cPacket& kPacket, const T& value) { kPacket.push(value); }

    // One row of the routing table: a received type and its handler (none for the NO_HANDLER rows).
    struct sROUTE
    {
        enum eFlag : uint8_t {
            EARLY = 1,       // handled before the client is ready
            NO_HANDLER = 2,  // returns at once, reading nothing (1087, 16004)
        };
        uint16_t nType;
        uint8_t nFlags;
        void (cCliGame::*pfnHandler)();
    };
    static constexpr int RouteCount = 372;
    // The routing table, ordered by type.
    static std::span<const sROUTE> GetRoutes();
    // The row of a type, or null.
    static const sROUTE* FindRoute(uint16_t nType);
    // Frames OnExecute has taken since the program started, on any game client (tests wait on it).
    static uint32_t GetDispatchCount();

    // ---- senders ----
    // 1706: the gate's three access fields (for this server's port) and the fixed client word.
    void SendAccessCode();
    // 1703: ready to enter after a portal success. Goes out even while the close flag holds sends back:
    // the flag is cleared for this send and restored afterwards.
    void SendLoading_1703();
    // 1709: the portal to take. Sends nothing for portal 0, while the settings' portal gate is closed or
    // while a portal request is pending. Opens the settings' portal state, closes its portal gate (not in
    // play mode 3), then after sending marks the request pending, holds further sends back and clears
    // the focus character's portal byte.
    void SendPortal_1709(uint32_t nPortalID);
    void SendChannel_1713(); // asks for the channel states
    // 3942: a PC-room item slot (0 to 7) with two values; nothing is sent for a higher slot or a 0 value.
    void SendPcbang_3942(uint32_t nSlot, uint32_t nFirst, uint32_t nSecond);
    void SendAchieve_15(uint16_t nTitleID); // the displayed title; sent even while sends are held back
    void SendMail_76();                     // asks for the mail

    // -- movement (cCliGame_tamer.cpp); none leaves while the map-move flag is set, 1001 aside --
    // 1001: the entry position and the move stamp; then the client is ready.
    void SendMove_1001(int32_t nX, int32_t nY);
    // The movement control's report of a controlled character.
    void SendMoveSyncArgs(uint16_t nUID, int32_t nX, int32_t nY, float fDirection);
    // 1004: the time since the connection started, the id, the position and the direction. Nothing
    // leaves in the talk scene (scene mode 1), while the map-move flag is set, or when id and position
    // are the last sent.
    void SendMoveSync_1004(uint16_t nUID, int32_t nX, int32_t nY, float fDirection);
    // 1085: as 1004 without the direction; it becomes the last sent position.
    void SendMoveStop_1085(uint16_t nUID, int32_t nX, int32_t nY);
    void SendChannelChange(uint32_t nChannel);  // 1050
    void SendOpenRegion(uint8_t nRegionIndex);  // 1051 (a caller error above 6 is reported)
    void SendMisc_1069();
    void SendMisc_1088();
    void SendMisc_1317();
    void SendRideOn_1325();
    void SendRideOff_1326();

    // -- object state senders (cCliGame_tamer.cpp) --
    void SendOption_1313(uint32_t nCondition);
    void SendChatMsg_1058(uint32_t nEmotion, uint32_t nOption);
    void SendCard_1334(uint16_t nValue, uint8_t nValue2);
    void SendTamerAction_1327(int32_t nValue, uint16_t nValue2);
    void SendTamerAction_1327b(uint32_t nValue);
    void SendJump_1329(uint32_t nValue);
    void SendCharacter_1033(uint16_t nValue);
    // 1057: only while the map is ready (the settings' world-ready byte); then one item fewer in the
    // inventory slot and the quick slots re-count.
    void SendItemUse_1057(uint16_t nValue, uint16_t nInvenIndex);
    void SendItem_1063(uint32_t nValue, uint32_t nValue2);
    void SendTutorial_1076(uint32_t nValue);
    // 1316: the text split at blanks into the first word, the second word and the rest.
    void SendCommand_1316(const wchar_t* szText);

    // -- enchants (cCliGame_stats.cpp) --
    void SendEnchant_1083(const uint32_t* pFirst, const uint32_t* pSecond);
    // 1075: a third value of INT32_MAX ("none") leaves as -1.
    void SendEnchant_1075(int32_t nFirst, int32_t nSecond, uint32_t nThird);

    // -- partners (cCliGame_partner.cpp) --
    // 1041: the partner slot to use (0 to 3); a higher slot is a caller error: reported, nothing sent.
    void SendChangePartner(uint8_t nSlot);
    // 1042: a mercenary slot (1 to 3) and the account password (text or digest, as the edition asks).
    // Slot 0 (the partner in use) and slots above 3 are caller errors: reported, nothing sent. A null
    // password sends nothing.
    void SendDeletePartner(uint8_t nSlot, const wchar_t* szPassword);
    void SendItem_1028(uint16_t nValue, uint8_t nValue2);
    // 1055: the second value only when it is not -1.
    void SendCapsuleEvolution_1055(uint32_t nValue, int32_t nValue2);
    // 1311: a value and a text (a new title). The text is kept in the quest-end text until the server
    // answers with result 100 or 1, which clears it.
    void SendMisc_1311(uint32_t nValue, const wchar_t* szText);
    static const std::wstring& GetQuestEndText() { return s_strQuestEndText; }
    void SendMsgBoxAnswer_1314(uint32_t nA, uint32_t nB);
    void SendMsgBoxAnswer_1332(uint32_t nValue);
    void SendMsgBoxAnswer_1603(uint8_t nA, uint8_t nB);

    // -- hatching (cCliGame_hatch.cpp) --
    void SendHatch_1036(uint32_t nValue);
    void SendHatch_1037(uint8_t nValue);
    void SendHatch_1038(int32_t nSlot, const wchar_t* szName, uint32_t nValue); // nothing for a null name
    void SendHatch_1039(uint32_t nValue);

    // The partner record of 1038 (and of the item messages' 3955) into a character payload record.
    // False, with the read position where it stopped, when a fixed field ran past the frame.
    // The evolution slots go from slot nFirstEvoSlot on; those past the record's 17 are read and dropped.
    static bool ReadPartnerRecord(cPacket& kPacket, sStartCharacterEntry& kEntry, int nFirstEvoSlot = 0);
    // nCount 14-byte evolution slots into slots 1 to 16 of a 17-slot array, as one block that is taken only
    // when it lies inside the frame (else nothing is read); the count kept (at most 16), or 0.
    static uint8_t ReadEvoSlotsFromOne(cPacket& kPacket, uint8_t nCount, uint8_t (*pSlots)[14]);
    // The enchant block: 13 uint16, positions 11 and 13 dropped.
    static void ReadEnchantBlock(cPacket& kPacket, sENCHANT_STAT& kStat);
    // A partner hatched into the mercenary records: the achievement check (event 311 {202, model, 0}) and
    // its evolution data (event 157).
    static void AnnounceHatchedPartner(const sStartCharacterEntry& kEntry);

    // -- partner care, seals, encyclopedia, evolution store (cCliGame_care.cpp, cCliGame_seal.cpp) --
    void SendItem_3204(uint32_t nNpc);                 // asks for the care slot list (request 3)
    void SendPartnerStorage_3201(uint32_t nFirst, uint32_t nSecond, uint32_t nNpcID);
    // 3243: two care positions (1000 + slot); nothing is sent unless both are at least 1000.
    void SendPartnerStorage_3243(uint32_t nPosition1, uint32_t nPosition2, uint32_t nNpcID);
    void SendPartnerStorage_3226();
    void SendTactics_3227(uint8_t nSlot, uint32_t nFirst, uint32_t nSecond);
    void SendTactics_3229(uint8_t nSlot);
    void SendTactics_3231(uint32_t nFirst, uint32_t nPosition);
    void SendZavoViruzi_3232(uint16_t nSeal);
    void SendZavoViruzi_3233(uint16_t nSeal);
    void SendEncyclopedia_3234();
    void SendMsgBoxAnswer_3235(uint32_t nEntryID);
    void SendMsgBoxAnswer_3236(uint32_t nValue);
    void SendEvolutionStore_3239(uint32_t nKind, const wchar_t* szText, uint32_t nValue);
    // 3240: a mercenary slot (1 to 3) and the account password (text or digest, as the edition asks).
    // Slot 0 and slots above 3 are caller errors: reported, nothing sent. A null password sends nothing.
    void SendSpirit_PelkoToSpirit(uint8_t nSlot, const wchar_t* szPassword, uint32_t nValue);
    // -- data trade, new cash shop, card event, hatch mini-game (cCliGame_datatrade.cpp,
    //    cCliGame_cashshop.cpp, cCliGame_incubator.cpp) --
    void SendDataTrade_3242(uint32_t nKind, uint32_t nValue, uint8_t nFirstSlot, uint8_t nSecondSlot);
    void SendCashshop_3404(); // in a packet of its own, sent directly
    void SendCashshop_3412(); // in a packet of its own, sent directly
    void SendMisc_3206(uint32_t nTarget, const wchar_t* szName);
    void NotifyItemReward(uint32_t nFirst, uint32_t nSecond); // game event 145 only
    void NotifyItemRewardEnd();                               // game event 145 only
    void SendCardEvent_5001();
    void SendCardEvent_5002();
    void SendMsgBoxAnswer_5005(uint8_t nValue);
    void SendIncubator_5006(uint16_t nStep);
    void SendIncubator_5007();
    void SendIncubator_5008(uint8_t nFinished);

    // ---- handlers (the current frame) ----
    // The shared handler of messages whose one word the client reads past (game types 1071, 2207, 3228,
    // 9715 and the gate's 1315): reads one uint32 of the frame and changes nothing.
    static void RecvSkipWord(cPacket& kPacket);
    void RecvSkipWordFrame(); // RecvSkipWord on the current frame
    void RecvIgnored();       // the ignored types: reads nothing
    void RecvEnterGame();     // 1703: cCliGate::RecvEnterGame, the switch to the next game server

    // 1003: the player's whole state (cCliGame_initdata.cpp), ending with GE_INIT_GAME_DATA. A frame that
    // ends early stops the reading there, with a log line, and fires no GE_INIT_GAME_DATA.
    void RecvInitGameData();
    // 1709: the next game server (address, port, map, position, name). Closes the dispatch gate, moves
    // the map ids, stores the endpoint and fires events 248 and 23. An endpoint that is not a dotted IPv4
    // address with a port switches nowhere: nothing is stored and the connection is dropped.
    void RecvSelectPortalSuccess();
    void RecvPortal_1710(); // the portal was refused (or a channel change ended): the portal state ends
    void RecvPortal_1711(); // a move on this server: the portal state ends, both characters are placed
    void RecvChannel_1713(); // the channel states, GE 114; indexes 32 to 254 are ignored
    void RecvPcbang_1716(); // the PC-room status begins
    void RecvPcbang_1718(); // the PC-room status ends: its items are taken away
    void RecvAchieve_15();  // a tamer's title
    void RecvHp_1007();     // an object's HP value
    void RecvMail_75();     // a mail arrived
    void RecvErrorMessage_1904(); // the server's error text in an in-game box (at most 127 characters)

    // 1006 (cCliGame_sync.cpp): the world around the player, sub-record by sub-record up to sub-type 0.
    // Dropped whole while the moving flag is set.
    void RecvSyncData();
    static uint32_t s_nLargestSyncFrame; // the largest 1006 frame seen (traced when it grows)
    // The records of characters coming into view (cCliGame_syncin.cpp), the entering flag set for
    // sub-type 1. Each answers false when the rest of the frame cannot be read in step.
    bool SyncInView(bool bEntering);
    bool SyncInTamer(uint32_t nType, int32_t nX, int32_t nY, bool bEntering);
    bool SyncInPelko(uint32_t nType, int32_t nX, int32_t nY, bool bEntering);
    bool SyncInMonster(uint32_t nType, int32_t nX, int32_t nY, bool bEntering);

    // tamer and partner messages: movement and object state (cCliGame_tamer.cpp)
    void RecvSurprise_1053();
    void RecvObjectHp_1017();
    void RecvEnterBattle_1034();
    void RecvLeaveTarget_1035();
    void RecvObjectHit_1019();
    void RecvHpDs_1023();
    void RecvObjectLookup_1031(); // the lookup only
    void RecvFlagInfo_1054();
    void RecvCondition_1070();
    void RecvTamerCondition_1313();
    void RecvTamerState_1310();
    void RecvEmotion_1058();
    void RecvCard_1334();
    void RecvCommandText_1316();
    // experience, stats and enchants (cCliGame_stats.cpp)
    void RecvExp_1018();
    void RecvStats_1043();
    void RecvStatList_1084(); // the count is checked against the bytes left
    void RecvFatigue_1602();  // an index above 2 is dropped
    void RecvEnchantStats_1083();
    void RecvEnchantResult_1075(); // reads nothing while the enchant window (66) is closed
    // partners (cCliGame_partner.cpp)
    void RecvChangePartner();
    void RecvDeletePartner(); // a slot outside the mercenary records only completes request 35
    void RecvEvolution_1028();
    void RecvServerSync_1029();
    void RecvGuildMark_1059();
    void RecvKillNotice_1060();
    void RecvMarkRemove_1061();
    void RecvValue_1064();
    void RecvValue_1066();
    void RecvValue_1067();
    void RecvValue_1068();
    void RecvServerTexts_1047();
    void RecvServerNotice_1052();
    void RecvQuestEnd_1311();
    void RecvQuickSlot_1314();
    void RecvCashStorageClose_1317();
    void RecvSkillAdd_1330();
    void RecvSkillRemove_1331();
    void RecvSkillExpire_1332();
    // A tamer skill was used (cCliGame_skill.cpp): its cooldown and effects, by the skill record's first
    // effect (type 2, or type 3 with sub-types 1 to 3).
    void RecvSkillUse_1328();
    void RecvRideList_1333();
    void RecvRaidRank_1604(); // names cut on a whole character into their 32-byte areas
    // chat, gauge, portal and infinite war (cCliGame_chat.cpp, cCliGame_war.cpp)
    void RecvMsgShoutFailure(); // 1056: code 1 prints 20027 and ends the shout wait; others are logged
    void RecvPartnerGauge_1086();
    void RecvPortal_4121();
    void RecvInfiniteWar_4125();
    void RecvInfiniteWar_4126();
    void RecvInfiniteWar_4127();
    void RecvInfiniteWar_4128();
    void RecvInfiniteWar_4130();
    void RecvInfiniteWarRank_4131(); // a count that cannot fit in the frame ends the message
    void RecvInfiniteWar_4132();
    // hatching and riding (cCliGame_hatch.cpp)
    void RecvTacticsSuccess_1037();
    void RecvHatchOut(); // a slot outside the mercenary records is dropped
    void RecvTacticsFail_1040();
    void RecvRideOn_1325();
    void RecvRideOff_1326();

    // partner care and storage, evolution slots, battle tag (cCliGame_care.cpp)
    void RecvPelkoCareSlotList(); // entries bounded by the base table's care slot count and the frame
    void RecvCareSlotCount_3205();
    void RecvPartnerStorage_3201();
    void RecvPartnerStorage_3243();
    void RecvPartnerStorage_3226();
    void RecvTactics_3227();
    void RecvTactics_3229();
    void RecvTactics_3231();
    void RecvEvolutionSlots_3213(); // at most 16 slots kept
    void RecvEnchantValues_3214();
    void RecvBattleTag_3209();
    void RecvBattleTag_3210();
    // seals, encyclopedia, evolution store (cCliGame_seal.cpp)
    void RecvZavoViruzi_3232();
    void RecvZavoViruzi_3233();
    void RecvEncyclopedia_3234();
    void RecvEncyclopediaReward_3235();
    void RecvPartnerStats_3236();
    void RecvEncyclopediaOption_3237();
    void RecvCapsuleEvolution_3238();
    void RecvEvolutionStore_3239();
    void RecvSpirit_3240(); // a slot outside the mercenary records clears nothing
    void RecvFusion_3241();
    // data trade, new cash shop, card event, hatch mini-game
    void RecvDataTrade_3242();
    void RecvCashshop_3401();
    void RecvCashshop_3403();
    void RecvCashshop_3404();
    void RecvCashshop_3405();
    void RecvCashshop_3412();
    void RecvCashshop_3413();
    void RecvCardEvent_5001();
    void RecvCardEvent_5002();
    void RecvIncubator_5005();
    void RecvIncubator_5006();
    void RecvIncubator_5007();
    void RecvIncubator_5008();
    void RecvIncubator_5009();

    // ---- player trade (cCliGame_trade.cpp): events 106 to 113 for the trade content ----
    void SendTrade_1501(uint16_t nTamerID); // deletes an open name-input window first
    void SendTrade_1502(uint16_t nTamerID);
    void SendTrade_1506(uint16_t nTamerID);
    void SendTrade_1507(uint16_t nTamerID);
    void SendTrade_1508(uint16_t nPosition, uint16_t nCount); // container x 1000 + index
    void SendTrade_1509(uint32_t nMoney);
    void SendTrade_1531(uint8_t nSlot);
    void SendTradeLock(bool bLock); // 1532 to lock, 1505 to unlock
    void SendTradeAccept_1503();
    void RecvTradeRequest_1501();
    void RecvTradeStart_1502();
    void RecvTradeAccept_1503();
    void RecvTradeDone_1504();
    void RecvTradeUnlock_1505();
    void RecvTradeRefused_1506();
    void RecvTradeFail_1507(); // reasons 0 to 2 become message codes, others pass as they are
    void RecvTradeItem_1508();
    void RecvTradeMoney_1509();
    void RecvTradeItemRemoved_1531();
    void RecvTradeLock_1532();

    // ---- personal shop (56) and consignment shop (76) (cCliGame_shop.cpp): events 288 to 304 ----
    // 1510: actions 1 and 4 (started from an item) carry the item's position.
    void SendPersonStore_1510(int32_t nAction, int32_t nItemPosition = 0);
    // 1511: the title and the offer as one block of 80-byte entries; nothing for a null title.
    void SendPersonStore_1511(const wchar_t* szTitle, std::span<const sSHOP_ITEM> kItems);
    void SendPersonStore_1512();
    // 1513 and 1518: the zero-based slot leaves one-based.
    void SendPersonStore_1513(uint16_t nOwnerUID, int32_t nSlot, const cItemData& kItem, int64_t nPrice);
    void SendPersonStore_1515(uint32_t nValue, uint16_t nOwnerUID);
    // 1516: a consignment shop where the own tamer stands, then events 118 and 300. Nothing without a
    // title or an own tamer.
    void SendPersonStore_1516(const wchar_t* szTitle, std::span<const sSHOP_ITEM> kItems);
    void SendUnionStore_1517();
    void SendPersonStore_1518(uint16_t nOwnerUID, int32_t nSlot, const cItemData& kItem, int64_t nPrice);
    void SendUnionStore_1521();
    void SendUnionStore_1523();
    // Results 4 to 7 and every other failed start release the shop items' wait marks.
    void RecvPersonStore_1510();
    void RecvPersonStoreOpened_1511();
    void RecvPersonStoreClosed_1512();
    void RecvPersonStoreTake_1513();
    void RecvPersonStoreSlot_1514();
    void RecvPersonStoreList_1515();
    void RecvUnionStoreOpened_1516();
    void RecvUnionStoreEnded_1517(); // 99 and 100 end the windows; every result fires 302
    void RecvUnionStoreTake_1518();
    void RecvUnionStoreInfo_1520(); // the first list is passed over
    void RecvUnionStoreRefresh_1521(); // read only while window 76 is shown
    void RecvUnionStoreList_1523();    // read whole whether window 76 is shown or not

    // ---- guild (cCliGame_guild.cpp): events 245 to 264 for the community content ----
    // Senders with a null text send nothing.
    // 2101: the guild name, the founding item's inventory slot and the model id of window 54's NPC.
    void SendGuild_2101(const wchar_t* szGuildName, uint16_t nInvenSlot, uint32_t nNpcModelID);
    void SendGuild_2102();
    void SendGuild_2103(uint32_t nGuildID, const wchar_t* szInviter); // the invitation accepted
    void SendGuild_2105(uint32_t nGuildID, const wchar_t* szInviter); // the invitation refused
    void SendGuild_2106(const wchar_t* szText);
    void SendGuild_2107();
    void SendGuild_2109(const wchar_t* szName);    // direct
    void SendGuild_2110(const wchar_t* szInviter); // direct: the player cannot answer now
    void SendGuild_2114(wchar_t* szText);          // direct; trailing spaces are removed in place first
    // Event 243's member kinds 26 to 22.
    void SendGuild_2115(const wchar_t* szName);
    void SendGuild_2116(const wchar_t* szName);
    void SendGuild_2117(const wchar_t* szName);
    void SendGuild_2118(const wchar_t* szName);
    void SendGuild_2119(const wchar_t* szName);
    void SendGuild_2126(const wchar_t* szNotice);
    void SendGuild_2128();
    void SendGuild_2129(uint32_t nValue, const wchar_t* szFirst, const wchar_t* szSecond);
    // The founder's result only for the own name (request 18); the founder's label shows the guild name.
    void RecvGuild_2101();
    void RecvGuild_2102();
    void RecvGuild_2104();
    void RecvGuild_2105();
    void RecvGuild_2106();
    void RecvGuild_2107();
    void RecvGuild_2108();
    // An invitation: refused with 2110 while the player cannot answer or a content refuses (event 347),
    // with 2105 while the option is off, else box 30126 keeps the guild id and the inviter.
    void RecvGuild_2109();
    void RecvGuild_2110();
    void RecvGuild_2111();
    void RecvGuild_2112();
    void RecvGuild_2113(); // the guild information: five grades, members until key 0
    void RecvGuild_2114(); // guild chat
    void RecvGuild_2115();
    void RecvGuild_2116();
    void RecvGuild_2117();
    void RecvGuild_2118();
    void RecvGuild_2119();
    void RecvGuild_2122();
    void RecvGuild_2123();
    void RecvGuild_2124();
    void RecvGuild_2126();
    void RecvGuild_2127(); // the ranking line (3336)
    void RecvGuild_2128(); // the history until kind 0, with the time elapsed on the server's clock
    void RecvGuild_2129();
    void RecvGuild_2130();

    // ---- tamer state (cCliGame_tamerstate.cpp) ----
    void RecvTamerState_2201();
    void RecvTamerState_2202();
    void RecvTamerState_2203();
    void RecvTamerState_2204(); // results 0, -1 and others; an unknown tamer ends it
    void RecvTamerState_2206();

    // ---- party (cCliGame_party.cpp): events 171 to 195 for the party content ----
    void SendParty_2301(const wchar_t* szName);
    void SendPartyAnswer_2302(int32_t nAnswer, const wchar_t* szInviter); // 1, -1 or -3
    void SendParty_2304(const wchar_t* szText);
    void SendParty_2306(const wchar_t* szName);
    // Leaving: message 30078 without a party, 30024 while window 77 is shown, 30455 in entry mode 2.
    void SendParty_2307();
    void SendParty_2308(uint32_t nValue);
    void SendParty_2309(uint32_t nRule, uint8_t nValue1, uint8_t nValue2);
    void RecvParty_2301();
    void RecvParty_2302();
    void RecvParty_2304(); // party chat, in a balloon over the own tamer when the option asks
    void RecvParty_2305();
    void RecvParty_2306();
    void RecvParty_2307();
    void RecvParty_2308();
    void RecvParty_2309();
    void RecvParty_2310(); // the whole party, members until key 0xFFFFFFFF
    void RecvParty_2311();
    void RecvParty_2312();
    void RecvParty_2313();
    void RecvParty_2315();
    void RecvParty_2316();
    void RecvParty_2318(); // read and dropped (also 16003)
    void RecvParty_2319();
    void RecvParty_2320();
    void RecvParty_2322(); // read and dropped
    void RecvParty_2323(); // a count of 0 or below reads no entries

    // ---- friends and blocked tamers (cCliGame_friend.cpp): events 124 to 131 ----
    void SendFriend_2401(const wchar_t* szName);
    void SendFriend_2402(const wchar_t* szName);
    void SendFriend_2403(const wchar_t* szName);
    void SendFriend_2404();
    void SendFriend_2405(const wchar_t* szName, const wchar_t* szMemo);
    void RecvFriend_2401();
    void RecvFriend_2403();
    void RecvFriend_2404(); // the friend list, then the blocked list; counts that cannot fit end it
    void RecvFriend_2407();
    void RecvFriend_2408();
    void RecvFriend_2409();
    void RecvFriend_2410();
    // ---- combat, skills and buffs (cCliGame_combat.cpp; the hit results in cCliGame_hitresult.cpp) ----
    // 1013: the own partner's normal attack; nothing leaves while a portal request is pending.
    void SendAttack_1013(uint16_t nPartnerUID, uint16_t nTargetUID);
    // 1015: a skill from the partner's bar. A slot above 4 is reported as a caller error and still sent
    // (the server decides); nothing leaves while a portal request is pending.
    void SendSkill(uint8_t nSlot, uint16_t nPartnerUID, uint16_t nTargetUID);
    // 1016: the player's target changed; nothing leaves while a portal request is pending.
    void SendTarget_1016(uint16_t nFocusUID, uint16_t nTargetUID);
    void SendStatUp_1104(uint16_t nPartnerUID, uint8_t nEvoSlot, uint8_t nSkillSlot);
    void SendPartnerAction_1120(uint16_t nPartnerUID, uint8_t nEvoSlot, int32_t nSkillCode, uint16_t nTargetUID);
    void SendMsgBoxAnswer_1119(uint32_t nSkillCode);
    // -- the death confirmation and the friend summon (cCliGame_summon.cpp) --
    // 1022: only while the world is ready; it leaves even after a death closed the connection for sends
    // (the close flag is cleared for it) and closes it again afterwards.
    void SendDieConfirm();
    void SendSummonAnswer_1113(uint16_t nCode, uint16_t nValue); // only while the world is ready
    void SendMsgBoxAnswer_1114(uint8_t nSubKind, uint8_t nAnswer);
    void SendSummon_1114c(uint8_t nA, uint8_t nB, uint8_t nC);
    void SendMsgBoxAnswer_1114b(uint8_t nA, uint8_t nB, int32_t nValue);
    void SendSummonRequest_1114(uint8_t nSubKind, const wchar_t* szName, uint32_t nValue); // nothing for a null name
    // 1013 and 1020 (with the die flag: the blow kills the target).
    void ReadAttack(bool bDie);
    void RecvAttack_1013() { ReadAttack(false); }
    void RecvAttack_1020() { ReadAttack(true); }
    void RecvAttack(uint16_t nAttacker, uint16_t nTarget, int32_t nDamage, int32_t nFlags, int32_t nHP, int32_t nMaxHP,
                    bool bDie);
    void RecvAttackMiss_1014();
    void RecvSkill_1015();      // read past
    void RecvSkillSkip_1103();  // read past (the kinds list ends at its marker or the frame's end)
    void RecvSkillEvent_1105(); // an event record on the object's attack property
    void RecvDotDie();          // 1089
    void RecvSkillDie();        // 1021: a skill result that kills
    void RecvSkillResult_1101(); // a caster of 0 changes the target's stats without a hit
    void RecvSkillEffect_1102(); // by sub-kind: 0 a skill hit, 1 a stat change, 2 damage over time, 3 a
                                 // cast without target
    void RecvSkillHit_1102_0();
    // The stat changes of a skill on one target: the own characters' gauges with a floating number, a
    // monster's number, item look and HP rate (cCliGame_statchange.cpp).
    void RecvStatChange_1102_1();
    void RecvDotList_1102_2();
    void RecvSkillCast_1102_3();
    void RecvAreaSkill_1116();   // hits on several targets, then the deaths; the cast plays once
    void RecvFriendSummon_1114(); // a friend summon step; sub-kind 4 answers whether the player is free
    void RecvStun_4013();
    // 4011 (cCliGame_buffdamage.cpp): a buff's damage; a damage of 0 shows no number but is logged and
    // tallied.
    void RecvBuffDamage_4011();
    // item skills and absorb effects (cCliGame_partnerskill.cpp)
    void RecvPartnerSkillRegister_1118(); // the own partner's list and item-skill table keep it
    void RecvPartnerSkillDelete_1119(); // completes request 45; a code of 0 removes nothing
    void RecvPartnerSkillUse_1121();      // the cooldowns start; effect 46 runs the tamer's skill
    void RecvAbsorbEffect_1122();       // the target window's object is sent again as the target (1016)
    void RecvAbsorbEffect_1117();       // an apply index of 3 or more is refused with a line
    // 1106 (cCliGame_skillcast.cpp): the answer to 1015. Accepted (255): the partner's skill starts on its
    // attack target and pending request 34 completes; refused (100) with detail 1: the cast is cancelled;
    // otherwise the partner's skill ends with failure.
    void RecvSkillAnswer_1106();
    // The focus character's control locks are released, request 34 completes and its cast state clears.
    void CancelSkillCast();
    // ---- monster skills and raid casts (cCliGame_monster.cpp, cCliGame_raid.cpp) ----
    // 1111: flag 0 announces a skill (RecvMonsterSkill; when that fails one word is read and dropped),
    // any other flag starts the boss warning with its time.
    void RecvEnemySkillNotice_1111();
    // The announcement: the warning animation and state, the targets' damage marks and warning circles,
    // the skill's message. False when the monster, the skill or a target is absent.
    bool RecvMonsterSkill();
    void RecvMonsterSkill_Use();      // 1123: a ground skill leaves circles on timed dummies (type 18)
    void RecvEnemyDummyClear_1124();  // the timed dummies of a monster go
    void RecvEnemySkillStack_1115();  // a stacking monster grows; the monster stops and plays the skill
    void RecvEnemySkillResult_1110(); // a monster skill's results through SetSkillInfo2
    // 16010: a raid cast by the skill's cast type: 0 on the monster, 1 at targets, 2 and 4 at ground
    // points on timed dummies whose lifetimes add up the projectile times (4 as a multi-target list).
    void RecvRaidSkill_16010();
    void RecvRaidChain_16027(); // chain lightning: links from target to target
    // A monster skill's hits on several targets, one part each; a change of 0 is a miss.
    void RecvMultiHit_16011();
    // The hit results. SetAttackInfo: a normal attack split over the attacker's attack events;
    // SetDotInfo: one part at once (damage over time) with the buff code in the tick field.
    void SetAttackInfo(net::sATTACK_INFO& kAttack, net::sTARGET_INFO& kTarget, bool bLast);
    void SetDotInfo(net::sATTACK_INFO& kAttack, net::sTARGET_INFO& kTarget, uint32_t nBuffCode, bool bLast);
    // SetSkillInfo_1: a partner's or tamer's single-target skill split over its skill animation's attack
    // events.
    void SetSkillInfo_1(net::sATTACK_INFO& kAttack, net::sTARGET_INFO& kTarget, bool bLast);
    // SetSkillInfo2: a monster skill's result on one target with the projectile's table speeds; the
    // monster's hit is queued only at the main target.
    void SetSkillInfo2(net::sATTACK_INFO& kAttack, net::sTARGET_INFO& kTarget, bool bLast, uint16_t nMainTarget,
                       float fStartSpeed, float fAccel);
    // SetSkillInfo_3: one target of an area skill; the cast plays once (bCastPlayed), at the main target
    // or, with bPlayCast, aimed at it from this entry.
    void SetSkillInfo_3(net::sATTACK_INFO& kAttack, net::sTARGET_INFO& kTarget, uint16_t nMainTarget, bool bLast,
                        bool bPlayCast, bool& bCastPlayed);
    // SetHitInfoSingle: one part at once without animation, facing straight, with no tick.
    void SetHitInfoSingle(net::sATTACK_INFO& kAttack, net::sTARGET_INFO& kTarget);
    static void SetDieInfo(net::IGameCharacter& kObject); // the die event is queued and the object marked dead
    // ---- items, money, the NPC store, cash storage and buff notices ----
    // Item positions are container x 1000 + index (0 inventory, 1000 equipment, 2000 warehouse, 4000
    // the fourth container, 5000 the special slot, 9000 the shared warehouse). A position stays locked
    // from its request until the server's answer; a request the client refuses unlocks it at once.
    // (cCliGame_item.cpp)
    // 3901: nothing while the map-move flag is set; with the trade window (77) or the personal store
    // (56) shown, their code instead. Whenever nothing is sent the position is unlocked.
    void SendItemUse_3901(int16_t nTarget, uint16_t nPosition);
    void SendItemTo_3909(uint16_t nPosition, uint64_t nValue, int16_t nValue2); // not while map-moving
    // Drops units of an inventory slot at a point of the map (whole units): 3909 with x and y as its two words.
    void SendDropItem(uint16_t nIndex, int32_t nX, int32_t nY, int16_t nCount);
    void SendItem_3910(uint16_t nPosition);                                     // not while map-moving
    void SendItemUse_3968(uint16_t nPosition, int16_t nValue);
    void SendItem_3971(uint16_t nValue);
    void SendItem_3972(uint16_t nValue, uint32_t nValue2);
    void SendMsgBoxAnswer_3984(uint16_t nPosition);
    void SendMsgBoxAnswer_4005(uint8_t nA, int16_t nB);
    void RecvItemUse_3901();
    void RecvItemUseFail_3902(); // the reason's code; the position unlocked in every case
    void RecvItemMove();         // 3904 and 3907
    void RecvItemMoveFail_3905();
    void RecvItemResult_4009();
    void SendAccessory_3969(uint32_t nA, uint16_t nB, uint16_t nC, int32_t nD); // d only when it is not -1
    void RecvItemAdd_3942();
    void RecvItemUseGain_3948(); // the gained items bounded by the frame
    void RecvSlotLock_3934();    // only slots of the fourth container and the special slot
    // 3933: a quest item gives its quest up; any other item of the table is named and the last box keeps
    // the values c, a, b for its answer.
    void RecvItemNotice_3933();
    // Moves and splits (cCliGame_itemmove.cpp): none during a map move or with the trade or personal
    // store window shown. With bCheck the binding rules may refuse the move (cancelled, with its code) or
    // ask first (the last message box keeps both positions); only a move they let pass is sent.
    void SendItemMove_3904(int16_t nFrom, int16_t nTo, bool bCheck);
    // A split into the shared warehouse of a locked or bound slot is refused (30501).
    void SendItemSplit_3907(int16_t nFrom, int16_t nTo, int16_t nCount);
    // 3984 (cCliGame_confirm.cpp): the slot keeps the confirmation value; the item's kind decides what follows
    void RecvItemUseConfirm_3984();
    // the NPC store (cCliGame_store.cpp): the count byte is reserved after the NPC key and written as 1
    void SendStore_3915(uint32_t nNpcKey, uint32_t nItemIndex, uint16_t nItemCount);
    void SendStore_3915b(uint32_t nNpcKey, uint32_t nItemIndex, uint16_t nItemCount, uint16_t nValue);
    void SendStore_3916(uint32_t nNpcKey, uint8_t nInvenIndex, uint16_t nItemCount);
    void SendStore_3978(uint32_t nA, uint16_t nB);
    void SendStore_3979(uint32_t nA);
    void RecvStoreBuy_3915();  // entries bounded by the frame
    void RecvStoreSell_3916(); // entries bounded by the frame
    void RecvStoreItems_3979(); // records bounded by the frame
    void RecvStoreResult_3978(); // entries bounded by the frame
    void RecvStoreInfo_3982();   // pairs bounded by the frame
    // bags, warehouses and slot time-outs (cCliGame_inven.cpp)
    // The relocation's name check (server id, name) and request (item position, server id, name).
    void SendRelocateRequestA(uint32_t nServerID, const wchar_t* szName);                   // 50001
    void SendRelocateRequestB(uint16_t nA, uint32_t nB, const wchar_t* szText); // 3985
    void RecvInvenSize_3924();
    void RecvWarehouseSize_3925();
    void RecvSlotTimeOut_3983(); // an index outside its container drops the message
    void RecvRelocate_3985();
    void RecvWindowClose_3943();
    void RecvCloseFlag_3944();
    // cash storage (cCliGame_cash.cpp)
    void SendCashStorageOpen_3930();
    void SendCashList_3935();
    // The receipt frame: a 16-bit count of keys, then each 16-bit key. SendCash_3936 sends one key (count
    // 1) and registers request 40 first; a caller sending several registers its own requests.
    void SendCash_3936(uint16_t nKey);
    void SendCashKeys_3936(const uint16_t* pKeys, size_t nKeys);
    void SendCashShop_3931(uint16_t nValue);
    void SendItem_3929(uint32_t nA, uint32_t nB, int16_t nC);
    void RecvCashStorage_3930(); // at most 49 records kept
    void RecvCashItems_3935();   // at most 49 records kept
    // An equipment index outside the slots after its reduction drops the record (request 40 still
    // completes).
    void RecvCashTake_3936();
    void RecvCashResult_3929();
    void RecvCashShop_3931();
    // eggs: scan, sale, item gains and hatch values (cCliGame_egg.cpp)
    // The egg scan and the egg sale: the portable item's inventory index (0 from an NPC), the NPC's table
    // id (0 from an item) and the locked inventory index of the stack.
    void SendPartner_3922(uint32_t nOpenValue, uint32_t nNpcID, uint32_t nIndex);
    void SendPartner_3923(uint32_t nOpenValue, uint32_t nNpcID, uint32_t nIndex); // then game event 32
    void SendMsgBoxAnswer_3937(uint32_t nValue);
    void SendHatch_3946(uint32_t nValue);
    void SendHatch_3947(uint32_t nValue);
    void SendMisc_3955(uint32_t nPosition, uint32_t nSlot, const wchar_t* szName);
    void RecvEggScan_3922();  // entries until an item id of 0 or the frame's end
    void RecvEggSell_3923();
    void RecvItemGain_3937(); // entries until an item id of 0 or the frame's end
    // 3955: a partner hatched from an egg item; a slot outside the mercenary records is dropped
    void RecvRClickPelkoHatch();
    // buff notices (cCliGame_buff.cpp): an object out of view or an end time already past changes nothing
    void RecvBuffAdd_4000();
    void RecvBuffChange_4001();
    void RecvBuffRemove_4002(); // ids bounded by the frame
    void RecvPartnerBuff_4012(); // the buff renewed quietly on a tamer's partner
    // tamers' equipment and pick-ups (cCliGame_pickup.cpp)
    // The player's tamer reached a dropped item: the object id of the item; not while map-moving.
    void SendPickUp_3912(uint16_t nItemUID);
    void RecvTamerEquip_3910();
    void RecvPickupFail_3913();
    // 3911: money picked up; the own tamer's pick-up ends when it was the picker; the gain is printed
    // in money parts, with its bonus apart when there is one.
    void RecvCoinGain_3911();
    // element items and accessories (cCliGame_element.cpp)
    void SendElementItem_3926(uint32_t nA, uint32_t nB, int16_t nC, int16_t nD, uint8_t nE);
    void SendElementItem_3927(uint32_t nA, uint32_t nB, int16_t nC, int16_t nD, uint8_t nE);
    // The removal of the element in a socket of an equipment item, at the NPC.
    void SendElementItem_3928(uint32_t nNpcID, uint16_t nEquipIndex, uint8_t nSocket);
    void RecvElementItem_3926(); // the element-attach window reads the rest of the frame
    void RecvElementItem_3927();
    void RecvElementItem_3928();
    void RecvAccessory_3968();     // the window and the inventory slot take the values
    void RecvAccessoryView_3969(); // the window only
    // the capsule machine (cCliGame_gotcha.cpp)
    void SendNpcTalk_3956(uint32_t nValue);
    void SendMsgBoxAnswer_3957(uint32_t nA, uint32_t nB, uint32_t nC, uint32_t nD);
    // 3956 and 3957 write the prize counters into the capsule table for the NPC in talk and hand the
    // rest to the capsule window; both close the waiting box.
    void RecvGotcha_3956();
    void RecvGotchaResult_3957();
    void RecvGotchaFail_3959(); // closes the waiting box; reasons 0 to 4 say why with the NPC's name
    // items shown to the player (cCliGame_itemshow.cpp)
    void RecvItemShow_3953();   // the item display window (84) lists the items; the own tamer notices each
    void RecvEventModel_3962(); // the tamer of the key's low 12 bits plays the event item
    // bonus inventory and item letters (cCliGame_inven.cpp)
    void RecvPcbangItems_3941();
    void RecvItemLetter_3939();

    // ---- state ----
    const char* GetServerName() const { return m_szServerName; }
    uint32_t GetConnectTime() const { return m_nConnectTime; } // client clock, milliseconds
    bool IsMoving() const { return m_bMoving != 0; }
    void SetMoving(bool bMoving) { m_bMoving = bMoving ? 1 : 0; }
    bool IsPortalPending() const { return m_bPortalPending != 0; }
    void SetPortalPending(bool bPending) { m_bPortalPending = bPending ? 1 : 0; }
    bool IsClientReady() const { return m_bClientReady != 0; }
    void SetClientReady() { m_bClientReady = 1; }
    // Clears the portal-pending and moving flags and lets sends go again: a portal answer ended the move.
    void EndPortalWait();

    // ---- chat (cCliGame_chat.cpp) ----
    // 1008: a normal chat text, unless the program's repeat memory refuses it (the same text, or the
    // beginning of the last one, within 3000 ms of the last text sent): then a chat line says so.
    void SendChat_1008(const wchar_t* szText);
    // 1009: a whisper. Nothing for a missing name or text; a name outside the name rule prints 11101.
    void SendWhisper_1009(const wchar_t* szName, const wchar_t* szText);
    void SendShout_1056(const wchar_t* szText);
    // 4101 (direct): 0 and a name the caller gives in code page 949.
    void SendChatCommand_4101(const char* szName);
    void SendChatCommand_4106(); // direct, no fields
    // 3403 (direct): the value, the first entry of the list (0 for an empty list), the text and the
    // type number again.
    void SendCashShopRelayA(uint32_t nFirst, std::span<const uint32_t> kList, const wchar_t* szText);
    // 3413 (direct, cCliGame_cashshop.cpp): the purchase of a product list: 8-bit count, the total
    // price, the two extra values, then the product ids in order. Nothing for an empty list or one the
    // count cannot hold (more than 255, logged).
    void SendCashShopRelayB(uint32_t nTotal, uint32_t nExtra1, uint32_t nExtra2, std::span<const uint32_t> kIds);
    // 1074 (cCliGame_chat.cpp): a shout with the shout item's inventory slot. The text goes through the
    // forbidden-word table's chat mask first. Afterwards the slot's item of kinds 165 and 166 loses one;
    // kinds 167 to 169 restart their time group's cooldown from the frame time.
    void SendShout(const wchar_t* szText, uint32_t nInvenIndex);

    // ---- the second portal request and the infinite war (cCliGame_war.cpp) ----
    // 4119: only while the portal gate is open (it closes) and no request is pending (one becomes
    // pending); the own tamer and partner stop, are locked and play the portal animation.
    void SendPortal_4119(uint32_t nPortalID);
    void SendPortalRaw_4119(uint32_t nPortalID); // direct
    // The portal gate opens, the pending and moving flags clear and the first-move flag is set.
    void ReopenPortalGate();
    void SendInfiniteWar_4126(uint32_t nWarID);
    void SendInfiniteWar_4127(uint32_t nWarID);
    void SendInfiniteWar_4130();
    void SendInfiniteWarRank_4131(std::span<const sINFINITE_WAR_TAKEN> kEntries);

    // ---- diagnostics, attendance, daily and reward events, friend invitation (cCliGame_event.cpp) ----
    static constexpr int RecommendNameSize = 32; // the invitation name and its zero, UTF-16 units
    void SendAttendance_3107();
    void SendEventTimer_3132(); // direct
    void SendRecommendEvent_3129();
    void SendRecommendEvent_3108(const wchar_t* szName); // nothing for a null or empty name
    void SendRecommendEvent_3109(uint16_t nAnswer, const wchar_t* szName); // answers 0 and 1 only; a name
    void SendRecommendEvent_3111(uint8_t nKind, uint16_t nSlot, const wchar_t* szName); // name for kind 2
    const wchar_t* GetRecommendName() const { return m_szRecommendName; }
    void RecvDebug_3001();
    void RecvDebugRange_3002();
    void RecvAttendance(); // 3107: an unknown code is reported to the log only
    void RecvDailyEvent_3106();
    void RecvRewardEvent_3133();
    void RecvRecommendEvent_3129(); // mode 1: exactly four entries, each part read only when whole
    void RecvRecommendEvent_3130();
    void RecvRecommendEvent_3108(); // the name lands in the invitation name buffer
    void RecvRecommendEvent_3109();
    void RecvRecommendEvent_3110();
    void RecvRecommendEvent_3111();
    void RecvRecommendEvent_3112();

    // ---- the team match, the card vote and NPC event items (cCliGame_npcevent.cpp) ----
    void SendNpcEvent_3124(uint32_t nTamerID, uint32_t nNpcID);
    void SendVantorMatch_3125(uint32_t nTamerID, uint32_t nNpcID, uint32_t nInvenSlot, uint32_t nCount,
                              uint8_t nItemIndex);
    void SendCardVote_3126();
    void SendCardVote_3127(uint8_t nCard, uint32_t nCount, uint32_t nNpcID); // card 0 to 4
    void RecvCardVote_3126();
    void RecvCardVote_3127(); // inventory slots past the inventory are skipped
    // Inventory slots past the inventory and warehouse slots past the base table's counts are skipped.
    void RecvNpcEventItem_3128();
    // The team-match board and the hand-in answer (cCliGame_teammatch.cpp); each list ends at rank 0 or
    // after ten rows.
    void RecvVantorMatch_3124();
    void RecvVantorMatch_3125();

    // ---- the battle arena (cCliGame_battle.cpp): each step goes to the battle content as an event ----
    void SendBattle_30002(uint8_t nFirstChoice, uint8_t nSecondChoice, uint32_t nFirst, uint32_t nSecond);
    void SendBattle_30003();
    void SendBattle_30005(uint8_t nReady, uint32_t nMatchID); // 1 accepts, 0 declines
    void RecvBattle_30001(); // a team that repeats keeps its first entry
    void RecvBattle_30002();
    void RecvBattle_30003();
    void RecvBattle_30004(); // a team seen again adds its members to the same team
    void RecvBattle_30005();
    void RecvBattle_30006();
    void RecvBattle_30007();
    void RecvBattle_30008();
    void RecvBattle_30009();
    void RecvBattle_30010();
    void RecvBattle_30011();

    // ---- quests, achievements, warehouse use and the item reward storage (cCliGame_achieve.cpp) ----
    void SendAchieve_11001(uint16_t nQuestID, uint8_t nCondition, uint8_t nProgress);
    void SendAchieve_11002(uint16_t nQuestID); // a quest taken
    void SendAchieve_11003(uint16_t nQuestID); // a quest given up
    void SendAchieve_11004(uint16_t nQuestID); // a quest completed
    // The chosen achievement with the server time and the server time minus the id.
    void SendAchieve_11007(uint32_t nAchieveID);
    void SendItemReward_16001(); // direct; the pending-request table (request 39) sends it
    void RecvQuestProgress_11001(); // queued on the own partner's attack property
    void RecvQuestReset_11006();    // the repeatable quests start over
    void RecvWarehouseUse_11008();  // places 2 and 9 only
    void RecvItemReward_16001();
    void RecvItemReward_16002(); // indices the current server's reward list lacks are skipped
    void RecvResult_16012();

    // ---- announcements, doors, the rank board, the main frame, relocation (cCliGame_mainframe.cpp) ----
    void SendInfiniteWarBoard_16023(uint8_t nBoardKind);
    void SendInfiniteWarBoard_16024(uint8_t nBoardKind);
    void SendInfiniteWarBoard_16025(uint16_t nBoardKey);
    void SendInfiniteWarBoard_16026();
    void SendMainFrame_16030();
    void SendMainFrame_16031();
    void RecvGlobalMessage_16006(); // texts cut to the banner's areas; a monster the table lacks shows nothing
    void RecvActorObject_16007();
    void RecvInfiniteWarBoard_16023(); // board texts stay in code page 949
    void RecvInfiniteWarBoard_16024();
    void RecvInfiniteWarBoard_16025();
    void RecvInfiniteWarBoard_16026();
    void RecvMainFrame_16030();
    void RecvMainFrame_16031();
    void RecvMainFrame_16032();
    void RecvMainFrame_16033();
    void RecvNeonDisplay_16034();
    void RecvServerRelocate_50001();

    // ---- the quiz event (cCliGame_quiz.cpp): the state g_SuneungEventInfo and the quiz sprite ----
    void SendQuizEvent_3117();
    void SendQuizEvent_3119(uint8_t nAnswer); // the answer button's position, 1 to 5
    void RecvQuizEvent_3116(); // nothing while the quiz sprite is shown
    void RecvQuizEvent_3118();
    void RecvQuizEvent_3119();
    void RecvQuizEvent_3120(); // the first ten rows are stored, the rest read past
    void RecvQuizEvent_3121();
    void RecvQuizEvent_3122();

    // ---- game-master commands (cCliGame_gm.cpp: the parser; cCliGame_gmsend.cpp: the senders) ----
    // Commands are typed in the chat line after "/"; the server decides who may use them, the client
    // sends what is typed. Words of several-word commands are cut at blanks; a word longer than 31 bytes
    // (or a line longer than 255 bytes) is refused: nothing is sent.
    static constexpr int GmCommandCount = 105;
    static constexpr int GmWordSize = 32; // the area of one word of a command's arguments
    // The line after the "/", handled on the current game client (net::g_pGame).
    static void ParseGmCommand(const wchar_t* szLine);
    // The table index (0 to 104) of the first command word the text begins with (ASCII letters without
    // regard to case), or GmCommandCount.
    static int FindGmCommand(const char* szText);
    // Senders. Text arguments are the narrow argument text in the system code page; words are cut from
    // it. A failed check sends nothing (with its system line where it has one).
    void SendGmMove_9901(const char* szArgs);       // "x y"; not while a portal is pending
    void SendGmMoveTo_9901(int32_t nX, int32_t nY);  // only to a free point of the loaded map
    void SendGmCreateItem_9902(const char* szArgs); // type [count = 1]; not while a portal is pending
    void SendGmCreateMonster_9903(const char* szArgs); // type range number
    void SendGmSpeed_9905(const char* szArgs);      // tamer [partner = tamer + 30]
    void SendGmMoney_9907(int32_t nMoney);
    void SendGmLevel_9910(int32_t nLevel, int32_t nWhose); // whose 1 the own tamer, 0 the own partner
    void SendGmStartPoint_9911();
    void SendGmHp_9914(uint32_t nAmount);
    void SendGmDs_9915(uint32_t nAmount);
    void SendGmFp_9916(uint32_t nAmount);
    void SendGmFs_9917(uint32_t nAmount);
    void SendMoveMap(int32_t nMapIndex); // 9918: only a map of the map list
    void SendGmUserInfo_9920(const char* szArgs);
    void SendGmUserList_9922();
    void SendGmDisconnectUser_9923(const char* szArgs);
    void SendGmTamerInfo_9924(const char* szArgs); // a name of the name rule
    void SendGmKing_9925();
    void SendGmSkillPoint_9926(int32_t nPoints);
    void SendCheatQuestReset(int32_t nQuest);    // 9930: quests below 6144
    void SendCheatQuestComplete(int32_t nQuest); // 9931: quests below 6144
    void SendGmCheatLevel_9932(const char* szArgs); // direct
    void SendGmShout_9933(const wchar_t* szText);
    void SendGmNotice_9934(const wchar_t* szText); // at least 2 characters
    void SendJumpToTamer(const char* szArgs);      // 9936: a name of 2 to 31 bytes
    void SendGmConnectInfo_9938();
    void SendGmBan_9939(const char* szArgs);       // user seconds reason (at most 250 bytes)
    void SendGmSkillReset_9941(const char* szArgs);
    void SendGmScale_9942(uint32_t nScale);
    void SendInitPosition(const wchar_t* szName);  // 9943: the own packet, unguarded; at most 32 characters
    void SendGmCashShopItem_9944(const char* szArgs); // direct
    void SendGm2ndPassReset_9945(const char* szArgs); // direct
    void SendChargeEventCash(int32_t nAmount);     // 9947, direct; at most 100000
    void SendGmAllItemDelete_9948();
    void SendGmSetItem_9949(uint32_t nSet);
    void SendChannel_9951(int32_t nValue);
    void SendGmSlotIncrease_9952(uint32_t nKind);  // 1 inventory, 2 warehouse, 3 care slots
    void SendGmAttendanceReset_9953();
    void SendGmPcRoom_9954(const char* szArgs);
    void SendGmPcRoomEnd_9955(const char* szArgs);
    void SendGmCloseShop_9956(const char* szArgs);
    void SendGmInvisible_9957();
    void SendGmKill_9958(const char* szArgs);      // type count (0 to 10000)
    void SendGmMonsterHp_9959(const char* szArgs); // the targeted monster's HP percent
    void SendGmPlayTime_9960(const char* szArgs);  // minutes
    void SendGmCharInfo_9961(const char* szArgs);
    void SendGmCharReload_9962(const char* szArgs);
    void SendGm_9963();
    void SendGm_9964();
    void SendGmHatch_9965(const char* szArgs);
    void SendGmHatchTry_9966(const char* szArgs);
    void SendGmBuff_9967(const char* szArgs);
    void SendGmRemoveBuff_9969(const char* szArgs);
    void SendGmServiceStop_9971(const char* szArgs);
    void SendGmQuest_9972(const char* szArgs);
    void SendGmEnchant_9973(const char* szArgs);
    void SendGmSummon_9974(const char* szArgs);
    void SendGmCoolReset_9975();
    void SendGmCheckBuff_9976(const char* szArgs);
    void SendGmFriendlyEvent_9977();
    void SendGmInshop_9978(const char* szArgs);
    void SendGmMachineReset_9979(const char* szArgs);
    void SendGmRareMachine_9981(const char* szArgs); // an NPC of NPC kind 15 or 17
    void SendGmItemRank_9982(const char* szArgs);    // a scan-type item, a count up to 1000
    void SendGmShopClose_9989();                      // the targeted shop keeper
    void SendGmGuildCoolReset_9990();
    void SendGmLootRule(uint32_t nRule, const char* szText); // 2309 with the number after the first character
    void SendGmBattle(const char* szArgs);                   // 4101 with a name or the targeted tamer's

    // ---- game-master answers and the closing notices (cCliGame_gmanswer.cpp, cCliGame_gmreport.cpp) ----
    void RecvGmSpeed_9905();
    void RecvGmMoney_9907();
    void RecvGmUserInfo_9920();
    void RecvGmUserNotFound_9921();
    void RecvGmUserList_9922();
    void RecvCloseNotice_9923(); // the connection closes, the box shows why, the program quits
    void RecvGmCheatLevel_9932();
    void RecvGmConnectInfo_9938();
    void RecvAccessLimit_9939(); // as 9923 with the access-limit text
    void RecvGmSkillReset_9941();
    void RecvScale_9942();
    void RecvGmCashShopItem_9944();
    void RecvGm2ndPassReset_9945();
    void RecvGmKill_9958();      // the "_KillMon" report
    void RecvGm_9963();
    void RecvGm_9964();
    void RecvGmHatchTry_9966();  // the "_HatchTry" report
    void RecvGmQuest_9972();
    void RecvGmCoolReset_9975();
    void RecvGmRareMachine_9981(); // the "Cheat_RareMachine" report
    void RecvGmItemRank_9982();    // the "Cheat_ItemRank" report
    void RecvGmGuildCoolReset_9990();

    // The last position report (1004, 1085), shared by every game client: a repeat is not sent.
    static uint16_t s_nLastMoveUID;
    static int32_t s_nLastMoveX;
    static int32_t s_nLastMoveY;

protected:
    void OnConnected() override;
    void OnExecute() override;
    // "999": message 10013. "888": the stored login is forgotten and the flows return to the login.
    // Otherwise, unless closed on purpose: message 10003 and, while the game screens are up, a notice
    // line with the reason (game event 36).
    void OnDisconnected(const char* szReason) override;

private:
    void SendMemberName(uint16_t nType, const wchar_t* szName);

    static std::wstring s_strQuestEndText;
    char m_szServerName[ServerNameSize];
    uint32_t m_nConnectTime = 0;
    uint8_t m_bMoving = 0;
    uint8_t m_bPortalPending = 0;
    uint8_t m_bClientReady = 0;
    wchar_t m_szRecommendName[RecommendNameSize] = {};
};
