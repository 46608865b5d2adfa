#pragma once
// The game events and payload records of the guild, tamer state, party and friend messages. The guild
// messages go to the community content, the party messages to the party content and the friend
// messages to the friend-list content, which give the values their meaning. Payloads live on the firing
// handler's stack and are valid only while GameEventMng::FireEvent runs.

#include "client/network/GamePayloads.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace net {

enum eCommunityEvent : int {
    // friends and blocked tamers
    GE_FRIEND_LIST = 124,       // std::vector<sFRIEND_ENTRY>
    GE_BLOCKED_LIST = 125,      // std::vector<sBLOCKED_ENTRY>
    GE_FRIEND_ONLINE = 126,     // sFRIEND_ONLINE
    GE_FRIEND_VALUE = 128,      // sGUILD_VALUE_PAIR {value, first, second}
    GE_FRIEND_ADDED = 129,      // sGUILD_VALUE_NAME {value, name}
    GE_FRIEND_BLOCKED = 130,    // std::wstring
    GE_FRIEND_REMOVED = 131,    // std::wstring
    // party
    GE_PARTY_WHOLE = 171,       // sPARTY_WHOLE
    GE_PARTY_VALUE_NAME = 172,  // sGUILD_VALUE_NAME
    GE_PARTY_INVITED = 175,     // std::wstring, the inviter
    GE_PARTY_PAIR = 178,        // uint32_t[2]
    GE_PARTY_JOINED = 179,      // sPARTY_MEMBER
    GE_PARTY_LEFT = 182,        // uint8_t key
    GE_PARTY_REMOVED = 183,     // uint8_t key
    GE_PARTY_VALUE = 185,       // uint32_t
    GE_PARTY_RULE = 188,        // sPARTY_RULE
    GE_PARTY_MEMBER_STATS = 189, // sPARTY_MEMBER_STATS
    GE_PARTY_MEMBER_VALUES = 190, // sPARTY_MEMBER_VALUES
    GE_PARTY_MEMBER_NAME = 191, // sPARTY_MEMBER_NAME
    GE_PARTY_VALUE_ZERO = 192,  // uint32_t[2]: the value, 0
    GE_PARTY_LIST = 193,        // sPARTY_LIST
    GE_PARTY_MEMBER_WORDS = 194, // sPARTY_MEMBER_WORDS
    GE_PARTY_WORDS = 195,       // sPARTY_WORDS
    // guild
    GE_GUILD_INFO = 245,        // sGUILD_INFO
    GE_GUILD_TEXT_246 = 246,    // std::wstring
    GE_GUILD_VALUE = 247,       // uint32_t
    GE_GUILD_TEXT_249 = 249,    // std::wstring
    GE_GUILD_NOTICE = 251,      // std::wstring
    GE_GUILD_HISTORY = 252,     // std::vector<sGUILD_HISTORY>
    GE_GUILD_NAME_VALUE = 254,  // sGUILD_NAME_VALUE
    GE_GUILD_TEXT_255 = 255,    // std::wstring
    GE_GUILD_MEMBER_NOTE = 256, // sGUILD_MEMBER_NOTE
    GE_GUILD_VALUE_NAME = 257,  // sGUILD_VALUE_NAME
    GE_GUILD_REFUSED = 258,     // std::wstring
    GE_GUILD_TEXT_259 = 259,    // std::wstring
    GE_GUILD_PAIR = 260,        // sGUILD_PAIR
    GE_GUILD_MEMBER_KIND = 261, // sGUILD_MEMBER_KIND
    GE_GUILD_MEMBER_VALUES = 262, // sGUILD_MEMBER_VALUES
    GE_GUILD_NAME = 263,        // std::wstring
    GE_GUILD_VALUE_PAIR = 264,  // sGUILD_VALUE_PAIR
    GE_GUILD_INVITE_CHECK = 347, // uint8_t: 0 when fired; a content that sets it refuses the invitation
};

// ---------------------------------------------------------------- guild

struct sGUILD_VALUE_NAME
{
    uint32_t nValue = 0;
    std::wstring strName;
};

struct sGUILD_VALUE_PAIR
{
    uint32_t nValue = 0;
    std::wstring strFirst;
    std::wstring strSecond;
};

struct sGUILD_NAME_VALUE
{
    std::wstring strName;
    uint8_t nValue = 0;
};

struct sGUILD_PAIR
{
    std::wstring strFirst;
    std::wstring strSecond;
};

// Event 261: kind 22 to 26 and the member's name.
struct sGUILD_MEMBER_KIND
{
    uint32_t nKind = 0;
    std::wstring strName;
};

struct sGUILD_MEMBER_VALUES
{
    std::wstring strName;
    uint8_t nValue1 = 0;
    uint16_t nValue2 = 0;
    uint8_t nValue3 = 0;
};

// Event 256. The tamer type id is 80000 plus the class, or 0 when the flag is 0.
struct sGUILD_MEMBER_NOTE
{
    uint8_t nFlag = 0;
    uint32_t nTamerType = 0;
    std::wstring strFirst;
    uint8_t nValue1 = 0;
    uint16_t nValue2 = 0;
    uint8_t nValue3 = 0;
    std::wstring strSecond;
};

struct sGUILD_MEMBER
{
    uint8_t nKey = 0;
    uint32_t nTamerType = 0; // 80000 plus the received class
    std::wstring strName;
    uint32_t nValueA = 0;
    uint8_t nValueB = 0;
    uint16_t nMapID = 0;
    uint8_t nChannel = 0; // only filled when the map id is not 0
    uint8_t nOnline = 1;
    uint16_t nWord = 0;
    std::wstring strExtra;
};

struct sGUILD_GRADE
{
    std::wstring strName;
    std::wstring strText;
};

struct sGUILD_INFO
{
    static constexpr int kGradeCount = 5;

    uint32_t nValue1 = 0;
    uint32_t nValue2 = 0;
    uint32_t nValue3 = 0;
    std::wstring strGuildName;
    std::wstring strText;
    uint8_t nValue = 0;
    sGUILD_GRADE aGrade[kGradeCount];
    std::vector<sGUILD_MEMBER> listMember; // in received order
};

struct sGUILD_HISTORY
{
    uint8_t nKind = 0;
    uint32_t nElapsed = 0; // the server time minus the received time, seconds
    uint32_t nTime = 0;    // server seconds
    uint8_t nValue1 = 0;
    uint8_t nValue2 = 0;
    std::wstring strFirst;
    std::wstring strSecond;
};

// ---------------------------------------------------------------- party

struct sPARTY_WHOLE
{
    uint32_t nValue1 = 0;
    uint32_t nValue2 = 0;
    uint32_t nValue3 = 0;
    uint8_t nValue4 = 0;
    uint8_t nValue5 = 0;
    uint8_t nValue6 = 0;
    std::vector<sPARTY_MEMBER> listMember; // in received order
};

struct sPARTY_RULE
{
    uint32_t nRule = 0;
    uint8_t nValue1 = 0;
    uint8_t nValue2 = 0;
};

struct sPARTY_WORDS
{
    uint64_t nFirst = 0;
    uint64_t nSecond = 0;
    uint64_t nThird = 0;
    uint16_t nValue = 0;
    uint64_t nFourth = 0;
    uint64_t nFifth = 0;
    uint64_t nSixth = 0;
    uint32_t nValue2 = 0;
    std::wstring strName; // the text that ends the message
};

struct sPARTY_MEMBER_VALUES
{
    uint8_t nKey = 0;
    uint32_t nValue = 0;
    uint16_t nValue9 = 0;
    uint16_t nValue10 = 0;
    std::array<uint16_t, 8> aValue{};
};

struct sPARTY_MEMBER_STATS
{
    uint8_t nKey = 0;
    uint32_t nValue1 = 0;
    uint32_t nValue2 = 0;
    uint16_t nValue3 = 0;
    uint16_t nValue4 = 0;
};

struct sPARTY_MEMBER_NAME
{
    uint8_t nKey = 0;
    uint32_t nValue = 0;
    std::wstring strName;
    std::array<uint16_t, 4> aValue{};
};

struct sPARTY_MEMBER_WORDS
{
    uint8_t nKey = 0;
    uint64_t nFirst = 0;
    uint64_t nSecond = 0;
};

struct sPARTY_LIST_ENTRY
{
    uint8_t nByte = 0;
    uint16_t nWord = 0;
};

struct sPARTY_LIST
{
    uint8_t nValue = 0;
    std::vector<sPARTY_LIST_ENTRY> listEntry;
};

// ---------------------------------------------------------------- friends

struct sFRIEND_ENTRY
{
    uint8_t nState = 0;
    std::wstring strName;
    std::wstring strMemo;
};

struct sBLOCKED_ENTRY
{
    std::wstring strName;
    std::wstring strMemo;
};

// Event 126: 1 the friend came online, 0 it went offline.
struct sFRIEND_ONLINE
{
    uint32_t nOnline = 0;
    std::wstring strName;
};

} // namespace net
