/*
 * Ends the program on a server's closing notice: takes the seconds and reason from the frame,
 * disconnects, shows the formatted text and posts the quit message.
 */
#include "client/network/ClosingNotice.h"

#include "client/network/MessageFields.h"
#include "client/network/NoticeTime.h"
#include "client/network/cProtocolClient.h"
#include "client/shell/TranslateKorToEng.h"

#include "base/StringFormat.h"
#include "net/packet/cPacket.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <iterator>
#include <string>

const wchar_t kCloseNoticeText[] =
    L"잠시 연결을 종료합니다.\n\n남은시간 : %02d시 %02d분 %02d초\n\n종료사유 : %ls    ";
const wchar_t kAccessLimitText[] =
    L"Limiting access to Game.\n\nTime : %02dHour %02dMin %02dSec    \n\nReason : %ls    ";

void RecvClosingNotice(cProtocolClient& kClient, const char* szFunction, const wchar_t* szFormat, ClosingBoxFn pfnShow)
{
    cPacket& kPacket = *kClient.GetPacket();
    uint32_t nSeconds = 0;
    kPacket.pop(nSeconds);
    // Returning before Disconnect leaves the connection open and the program running after a short
    // frame.
    if (IsShortFrame(kPacket, szFunction))
        return;
    std::wstring kReason;
    kPacket.pop(kReason);
    // Comes before the box because pfnShow blocks until the user closes it.
    kClient.Disconnect();
    const sNOTICE_TIME kTime = sNOTICE_TIME::FromSeconds(nSeconds);
    std::wstring kText;
    FormatW(kText, TranslateKorToEng(szFormat), kTime.nHours, kTime.nMinutes, kTime.nSeconds, kReason.c_str());
    pfnShow(kText.c_str());
    // Only queues WM_QUIT, so control still returns to the caller; the thread's message loop ends
    // when it retrieves it.
    PostQuitMessage(0);
}
