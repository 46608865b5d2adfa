#pragma once
// The game events and payload records of the attendance, daily, reward and friend-invitation event
// messages. Payloads live on the firing handler's stack and are valid only while
// GameEventMng::FireEvent runs.

#include <cstdint>
#include <string>
#include <vector>

namespace net {

enum eEventMessageEvent : int {
    GE_RECOMMEND_LIST = 75,    // sRECOMMEND_LIST
    GE_RECOMMEND_ANSWER = 77,  // sRECOMMEND_ANSWER (3109)
    GE_RECOMMEND_SLOT = 78,    // sRECOMMEND_SLOT
    GE_RECOMMEND_TEXTS = 79,   // ContentsStream: uint8 kind, two wide texts
    GE_RECOMMEND_INVITED = 80, // const wchar_t: the invitation name buffer's first character
    GE_RECOMMEND_ANSWERED = 81, // sRECOMMEND_ANSWER (3110)
    GE_RECOMMEND_STATE = 82,   // uint8_t; 0 ends the event
    GE_DAILY_EVENT = 122,      // sDAILY_EVENT
    GE_REWARD_EVENT = 123,     // sREWARD_EVENT
};

// A friend-invitation slot. A part the frame cut off keeps its empty value.
struct sRECOMMEND_ENTRY
{
    uint8_t nSlotState = 0;
    uint32_t nFirst = 0;
    uint32_t nSecond = 0;
    uint16_t nThird = 0;
    std::wstring strName;
};

struct sRECOMMEND_LIST
{
    uint8_t nMode = 0;
    uint8_t nValue = 0;
    std::vector<sRECOMMEND_ENTRY> kEntries; // four in mode 1, none otherwise
};

struct sRECOMMEND_ANSWER
{
    uint8_t nKind = 0;
    uint16_t nAnswer = 0;
    std::wstring strName;
};

struct sRECOMMEND_SLOT
{
    uint8_t nKind = 0;
    uint16_t nSlot = 0;
    uint8_t nResult = 0;
    std::wstring strName;
};

constexpr uint8_t kNoEventDay = 255; // the daily event's day when no day applies

struct sDAILY_EVENT
{
    uint32_t nZero = 0;
    int32_t nEventID = -1; // negative: none
    uint32_t nValue1 = 0;
    uint32_t nValue2 = 0;
    uint8_t nDay = kNoEventDay; // 0 to 6
};

struct sREWARD_EVENT
{
    uint8_t nEventID = 255; // 255: none
    uint8_t nValue1 = 0;
    uint8_t nValue2 = 0;
};

} // namespace net
