#pragma once
// The game events the pop-up menus fire, and the records of the query events among them: the menu fires
// the event with a record on its stack, preset as written here, and the subscribed content (guild,
// friend list, party, channel) fills it before GameEventMng::FireEvent returns; with no subscriber the
// preset values stand.

#include <cstdint>
#include <list>
#include <string>

namespace popup_event {

enum eEVENT : int {
    CHAT_LINE = 35,            // sCHAT_MSG: a whisper (kind 3338) or an action command (kind 3344)
    CASH_STORAGE = 40,         // no payload
    TRADE_REQUEST = 101,       // int32_t*: the tamer's object id
    CHANNEL_QUERY = 118,       // sSTATE_QUERY (shell/event)
    CHANNEL_CHANGE = 119,      // int32_t*: the channel number
    FRIEND_LIST_QUERY = 135,   // std::list<sFRIEND_INFO>
    BLOCK_LIST_QUERY = 136,    // std::list<sBLOCK_INFO>
    FRIEND_SELECTED = 137,     // int32_t*: the selected list position
    FRIEND_WINDOW = 140,       // int32_t*: 1
    GIFT_STORAGE = 141,        // no payload
    PARTY_INVITE_NAME = 173,   // std::wstring: the tamer's name
    PARTY_INVITE_ID = 174,     // int32_t*: the tamer's object id
    PARTY_LEAVE = 181,         // no payload
    PARTY_KICK = 184,          // int32_t*: the member
    PARTY_LEADER = 186,        // int32_t*: the member
    PARTY_LOOT_RULE = 197,     // no payload
    PARTY_LOOT_RARITY = 198,   // no payload
    PARTY_MEMBER_NAME = 200,   // sPARTY_NAME_QUERY
    PARTY_LOOT_QUERY = 201,    // sPARTY_LOOT_QUERY
    SEAL_LEADER = 232,         // no payload
    SEAL_SEAL = 234,           // no payload
    GUILD_INVITE = 238,        // std::wstring: the tamer's name
    GUILD_INFO_QUERY = 273,    // sGUILD_INFO
    GUILD_OWN_MEMBER = 274,    // sGUILD_MEMBER
    GUILD_MEMBER_QUERY = 275,  // sGUILD_MEMBER_QUERY
    GUILD_RANK_NAME = 279,     // sGUILD_RANK_QUERY
    BATTLE_STATISTICS = 284,   // no payload
    REPORT_TAMER = 313,        // int32_t*: a copy of the tamer's object id
};

} // namespace popup_event

// Event 201: the party's loot rule (0 base, 1 random or free by the flag, 2 in order) and item rarity.
struct sPARTY_LOOT_QUERY
{
    int32_t nRule = 0;
    int32_t nRandom = 0;
    int32_t nRarity = 0;
};

// Event 200: the tamer name of a party member (left empty when absent).
struct sPARTY_NAME_QUERY
{
    int32_t nMember = 0;
    std::wstring strName;
};

// Event 273: the player's guild (an empty name: no guild).
struct sGUILD_INFO
{
    uint32_t nLevel = 0;
    int32_t nFame = 0;
    uint32_t nMemberCount = 0;
    int32_t nOnlineCount = 0;
    uint32_t nMemberLimit = 0;
    uint32_t nExtraSlots = 0;
    int32_t nSubMasterCount = 0;  // members of rank 2
    std::wstring strName;
    std::wstring strMaster;
    std::wstring strNotice;
};

// A guild member (event 274 asks the player's own, the model preset to 80001).
struct sGUILD_MEMBER
{
    static constexpr uint32_t kOwnQueryModel = 80001;

    uint8_t nLoginNoticed = 0;
    float fOfflineTime = 0.0f;
    uint8_t nOnline = 0;
    uint32_t nModel = 0;
    uint32_t nChannel = 0;
    uint32_t nRank = 0;  // 1 master, 2 sub-master, 3-5 the member grades, 0 not set
    uint32_t nLevel = 0;
    uint32_t nContribution = 0;
    uint32_t nMap = 0;
    std::wstring strName;
};

// Event 275: the member at a position of the guild's member list (left null when none).
struct sGUILD_MEMBER_QUERY
{
    int32_t nIndex = 0;
    const sGUILD_MEMBER* pMember = nullptr;
};

// Event 279: the guild's title of a rank (left null when none).
struct sGUILD_RANK_QUERY
{
    int32_t nRank = 0;
    const std::wstring* pTitle = nullptr;
};

// Events 135 and 136: the friend and block lists, in list order.
struct sFRIEND_INFO
{
    uint8_t nOnline = 0;
    std::wstring strName;
    std::wstring strMemo;
};

struct sBLOCK_INFO
{
    std::wstring strName;
    std::wstring strMemo;
};
