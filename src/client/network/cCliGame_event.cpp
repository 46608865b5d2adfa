// The event messages of the attendance, daily and reward events, the friend-invitation event and the two
// diagnostics: the senders the event windows and contents call and the handlers that hand each state to
// those contents as game events.
#include "client/network/cCliGame.h"

#include "client/network/EventPayloads.h"
#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/MessageFields.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/ContentsStream.h"

#include "net/NetAssert.h"
#include "net/NetText.h"
#include "net/packet/cPacket.h"

#include <cstring>
#include <cwchar>
#include <string>

namespace {

constexpr unsigned int kWireCodePage = 949;
constexpr int kRecommendEntries = 4;
constexpr int kRecommendNameBytes = 33;
constexpr int kRecommendNumberBytes = 10; // uint32, uint32, uint16 as one block

enum eRecommendMode : uint8_t { RECOMMEND_MODE_NONE = 0, RECOMMEND_MODE_LIST = 1 };

// The attendance result codes that need nothing, and the one followed by two values.
constexpr int32_t kAttendanceFirstQuiet = 1;
constexpr int32_t kAttendanceLastQuiet = 6;
constexpr int32_t kAttendanceWithValues = 100;

constexpr uint8_t kLastEventDay = 6;

// Each "%d" of the text replaced in turn by the next value; the text never serves as a format, so a
// dictionary row cannot make it read past its values.
std::wstring FillNumbers(std::wstring kText, std::initializer_list<uint32_t> values)
{
    size_t nFrom = 0;
    for (uint32_t nValue : values) {
        const size_t nAt = kText.find(L"%d", nFrom);
        if (nAt == std::wstring::npos)
            break;
        const std::wstring kNumber = std::to_wstring(nValue);
        kText.replace(nAt, 2, kNumber);
        nFrom = nAt + kNumber.size();
    }
    return kText;
}

// One invitation slot of mode 1: the name and the numbers are blocks, each taken only when the frame
// still holds all of it.
net::sRECOMMEND_ENTRY ReadRecommendEntry(cPacket& kPacket)
{
    net::sRECOMMEND_ENTRY kEntry;
    kPacket.pop(kEntry.nSlotState);
    char szName[kRecommendNameBytes] = {};
    if (kPacket.PopBlock(szName, kRecommendNameBytes)) {
        szName[kRecommendNameBytes - 1] = '\0';
        ToWideString(szName, kEntry.strName, kWireCodePage);
    }
    uint8_t aNumbers[kRecommendNumberBytes] = {};
    if (kPacket.PopBlock(aNumbers, kRecommendNumberBytes)) {
        std::memcpy(&kEntry.nFirst, &aNumbers[0], sizeof(kEntry.nFirst));
        std::memcpy(&kEntry.nSecond, &aNumbers[4], sizeof(kEntry.nSecond));
        std::memcpy(&kEntry.nThird, &aNumbers[8], sizeof(kEntry.nThird));
    }
    return kEntry;
}

} // namespace

// ---------------------------------------------------------------- senders

void cCliGame::SendAttendance_3107() { SendValues(protocol::TypeAttendance); }

void cCliGame::SendEventTimer_3132()
{
    SendDirect(protocol::TypeEventTimer, [](cPacket&) {});
}

void cCliGame::SendRecommendEvent_3129() { SendValues(protocol::TypeRecommend3129); }

void cCliGame::SendRecommendEvent_3108(const wchar_t* szName)
{
    if (szName != nullptr && szName[0] != L'\0')
        SendValues(protocol::TypeRecommend3108, szName);
}

void cCliGame::SendRecommendEvent_3109(uint16_t nAnswer, const wchar_t* szName)
{
    if (szName != nullptr && nAnswer <= 1)
        SendValues(protocol::TypeRecommend3109, nAnswer, szName);
}

void cCliGame::SendRecommendEvent_3111(uint8_t nKind, uint16_t nSlot, const wchar_t* szName)
{
    constexpr uint8_t kKindWithName = 2;
    if (nKind == kKindWithName)
        SendValues(protocol::TypeRecommend3111, nKind, nSlot, szName != nullptr ? szName : L"");
    else
        SendValues(protocol::TypeRecommend3111, nKind, nSlot);
}

// ---------------------------------------------------------------- diagnostics

void cCliGame::RecvDebug_3001()
{
    uint16_t nIgnored = 0;
    net::ReadFields(*GetPacket(), "cCliGame::RecvDebug_3001", nIgnored);
}

void cCliGame::RecvDebugRange_3002()
{
    uint32_t nDistance = 0;
    uint32_t nRange = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvDebugRange_3002", nDistance, nRange))
        return;
    net::ShowChatLine(FillNumbers(TranslateKorToEng(L"사거리:%d, 실거리:%d"), {nRange, nDistance}),
                      net::kChatLineNotice);
}

// ---------------------------------------------------------------- attendance, daily and reward events

void cCliGame::RecvAttendance()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvAttendance";
    int32_t nResCode = 0;
    if (!net::ReadFields(kPacket, kFunction, nResCode))
        return;
    if (nResCode >= kAttendanceFirstQuiet && nResCode <= kAttendanceLastQuiet)
        return;
    if (nResCode == kAttendanceWithValues) {
        uint32_t nFirst = 0;
        uint32_t nSecond = 0;
        net::ReadFields(kPacket, kFunction, nFirst, nSecond);
        return;
    }
    // The server's code must not stop the program with a box: the report goes to the log.
    LogAssertReport(kFunction, "false", "nResCode : %d Error", static_cast<int>(nResCode));
}

void cCliGame::RecvDailyEvent_3106()
{
    net::sDAILY_EVENT kEvent;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvDailyEvent_3106", kEvent.nEventID, kEvent.nValue1,
                         kEvent.nValue2, kEvent.nDay))
        return;
    if (kEvent.nDay > kLastEventDay)
        kEvent.nDay = net::kNoEventDay;
    net::FireGameEvent(net::GE_DAILY_EVENT, &kEvent);
}

void cCliGame::RecvRewardEvent_3133()
{
    net::sREWARD_EVENT kEvent;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvRewardEvent_3133", kEvent.nEventID, kEvent.nValue1,
                        kEvent.nValue2))
        net::FireGameEvent(net::GE_REWARD_EVENT, &kEvent);
}

// ---------------------------------------------------------------- friend invitation

void cCliGame::RecvRecommendEvent_3129()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvRecommendEvent_3129";
    net::sRECOMMEND_LIST kList;
    if (!net::ReadFields(kPacket, kFunction, kList.nMode))
        return;
    if (kList.nMode == RECOMMEND_MODE_NONE) {
        uint16_t nIgnored = 0;
        if (!net::ReadFields(kPacket, kFunction, nIgnored))
            return;
    } else if (kList.nMode == RECOMMEND_MODE_LIST) {
        uint32_t nA = 0, nB = 0, nD = 0, nE = 0;
        uint16_t nC = 0;
        if (!net::ReadFields(kPacket, kFunction, nA, nB, nC, nD, nE, kList.nValue))
            return;
        // The four slots always reach the content; a slot the frame cut off stays empty.
        for (int i = 0; i < kRecommendEntries; ++i)
            kList.kEntries.push_back(ReadRecommendEntry(kPacket));
    }
    net::FireGameEvent(net::GE_RECOMMEND_LIST, &kList);
}

void cCliGame::RecvRecommendEvent_3130()
{
    uint8_t nKind = 0;
    std::wstring kFirst;
    std::wstring kSecond;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvRecommendEvent_3130", nKind, kFirst, kSecond))
        return;
    ContentsStream kStream;
    kStream.WriteByte(nKind);
    kStream.WriteWString(kFirst);
    kStream.WriteWString(kSecond);
    net::FireGameEvent(net::GE_RECOMMEND_TEXTS, &kStream);
}

void cCliGame::RecvRecommendEvent_3108()
{
    cPacket& kPacket = *GetPacket();
    wchar_t szName[RecommendNameSize] = {};
    PopWideText(kPacket, szName);
    if (IsShortFrame(kPacket, "cCliGame::RecvRecommendEvent_3108"))
        return;
    std::memcpy(m_szRecommendName, szName, sizeof(m_szRecommendName));
    net::FireGameEvent(net::GE_RECOMMEND_INVITED, m_szRecommendName);
}

void cCliGame::RecvRecommendEvent_3109()
{
    net::sRECOMMEND_ANSWER kAnswer;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvRecommendEvent_3109", kAnswer.nAnswer, kAnswer.nKind,
                        kAnswer.strName))
        net::FireGameEvent(net::GE_RECOMMEND_ANSWER, &kAnswer);
}

void cCliGame::RecvRecommendEvent_3110()
{
    net::sRECOMMEND_ANSWER kAnswer;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvRecommendEvent_3110", kAnswer.nKind, kAnswer.nAnswer,
                        kAnswer.strName))
        net::FireGameEvent(net::GE_RECOMMEND_ANSWERED, &kAnswer);
}

void cCliGame::RecvRecommendEvent_3111()
{
    net::sRECOMMEND_SLOT kSlot;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvRecommendEvent_3111", kSlot.nKind, kSlot.nSlot, kSlot.nResult,
                        kSlot.strName))
        net::FireGameEvent(net::GE_RECOMMEND_SLOT, &kSlot);
}

void cCliGame::RecvRecommendEvent_3112()
{
    uint8_t nState = 0;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvRecommendEvent_3112", nState))
        net::FireGameEvent(net::GE_RECOMMEND_STATE, &nState);
}
