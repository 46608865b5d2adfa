#pragma once
// The game events and payload records of the battle-arena messages. Payloads live on the firing
// handler's stack and are valid only while GameEventMng::FireEvent runs.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace net {

enum eBattleEvent : int {
    GE_BATTLE_SCORE = 319,        // sBATTLE_SCORE (30001)
    GE_BATTLE_REGISTER = 320,     // sBATTLE_REGISTER (30002)
    GE_BATTLE_CANCEL = 321,       // uint32_t (30003)
    GE_BATTLE_OFFER = 322,        // sBATTLE_OFFER (30004)
    GE_BATTLE_READY_RESULT = 323, // sBATTLE_READY_RESULT (30005)
    GE_BATTLE_READY = 324,        // sBATTLE_READY (30006)
    GE_BATTLE_WITHDRAWN = 325,    // uint32_t (30007)
    GE_BATTLE_BEGIN = 326,        // no payload (30008)
    GE_BATTLE_START = 327,        // sBATTLE_START (30009)
    GE_BATTLE_END = 328,          // uint8_t, the winning team (30010)
    GE_BATTLE_POINTS = 329,       // sBATTLE_POINTS (30011)
};

constexpr uint32_t kBattleRegistered = 9; // the 30002 result of a registration taken

struct sBATTLE_TEAM_SCORE
{
    uint32_t nTeamValue = 0;
    uint64_t nPoints = 0;
};

struct sBATTLE_SCORE
{
    uint64_t nValue = 0;
    std::map<uint8_t, sBATTLE_TEAM_SCORE> kTeams; // a team that repeats keeps its first entry
};

struct sBATTLE_REGISTER
{
    uint32_t nResult = 0;
    uint8_t nFirst = 0;
    uint8_t nSecond = 0;
    uint32_t nThird = 0;
};

struct sBATTLE_MEMBER
{
    uint32_t nSecondValue = 0;
    uint32_t nFirstValue = 0;
    std::wstring strName;
};

struct sBATTLE_OFFER
{
    uint32_t nMatchID = 0;
    uint32_t nSecond = 0;
    uint8_t nThird = 0;
    uint8_t nFourth = 0;
    std::map<uint8_t, std::vector<sBATTLE_MEMBER>> kTeams; // a team seen again adds its members
};

struct sBATTLE_READY_RESULT
{
    uint32_t nResult = 0;
    uint8_t nReady = 0;
};

struct sBATTLE_READY
{
    uint8_t nReady = 0;
    uint32_t nTamerID = 0;
};

struct sBATTLE_START
{
    uint32_t nFirst = 0;
    uint32_t nSecond = 0;
    uint32_t nThird = 0;
    uint64_t nValue = 0;
    uint8_t nTeam = 0;
    uint32_t nTeamValue = 0;
};

struct sBATTLE_POINTS
{
    uint8_t nTeam = 0;
    uint32_t nPoints = 0;
    std::vector<std::pair<uint32_t, uint32_t>> kPairs;
};

} // namespace net
