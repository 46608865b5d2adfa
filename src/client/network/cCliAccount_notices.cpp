// The account server's other messages: values and texts for the account screens, the access limit, the
// version error and the resource check's settings.
#include "client/network/cCliAccount.h"

#include "client/network/AccountPayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/MessageFields.h"
#include "client/network/NoticeTime.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"

#include "base/SystemMessageBox.h"
#include "net/NetText.h"
#include "net/cIni.h"
#include "net/packet/cPacket.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr unsigned int kWireCodePage = 949;
constexpr int kMsgVersionError = 19999;
constexpr int kVersionsBack = 2; // the launcher then applies the last two patches again
constexpr wchar_t kAccessLimitTitle[] = L"orvanta...";
constexpr size_t kBoxTextSize = 512; // the format and a reason of at most 255 characters fit

} // namespace

void cCliAccount::RecvLogin_3305()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nValue = 0;
    kPacket.pop(nValue);
    if (IsShortFrame(kPacket, "cCliAccount::RecvLogin_3305"))
        return;
    FireGameEvent(GE_LOGIN_VALUE, &nValue);
}

void cCliAccount::RecvAccessLimit()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nSeconds = 0;
    kPacket.pop(nSeconds);
    if (IsShortFrame(kPacket, "cCliAccount::RecvAccessLimit"))
        return;
    std::wstring kReason;
    kPacket.pop(kReason);

    // The reason is an argument of the fixed text, never its format.
    const sNOTICE_TIME kTime = sNOTICE_TIME::FromSeconds(nSeconds);
    wchar_t szText[kBoxTextSize];
    swprintf(szText, kBoxTextSize,
             L"Limiting access to Game.\n\nTime : %02dHour %02dMin %02dSec\n\nReason : %ls     \n", kTime.nHours,
             kTime.nMinutes, kTime.nSeconds, kReason.c_str());
    szText[kBoxTextSize - 1] = L'\0';
    SystemMessageBoxW(g_hAppWindow, szText, kAccessLimitTitle, MB_OK);
    PostQuitMessage(0);
}

void cCliAccount::RecvAccountText()
{
    cPacket& kPacket = *GetPacket();
    sACCOUNT_TEXT kText{protocol::TypeAccountText, std::string()};
    kPacket.pop(kText.strText);
    FireGameEvent(GE_ACCOUNT_TEXT, &kText);
}

void cCliAccount::RecvVersionError()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nIgnored = 0;
    std::string kText; // read past, never shown
    kPacket.pop(nIgnored);
    kPacket.pop(kText);
    PrintMessageByCode(kMsgVersionError);
    // The server makes the launcher patch again at the next start: only this key of this file is written,
    // and nothing of the message chooses the path or the value.
    cIni kVersionFile(kInstalledVersionFile);
    kVersionFile.SetInt("VERSION", "version", std::max(0, g_nInstalledVersion - kVersionsBack));
}

void cCliAccount::RecvAccount_9851()
{
    cPacket& kPacket = *GetPacket();
    sACCOUNT_DATA kData{};
    kPacket.pop(kData);
    if (IsShortFrame(kPacket, "cCliAccount::RecvAccount_9851"))
        return;
    FireGameEvent(GE_ACCOUNT_DATA, &kData);
}

void cCliAccount::RecvResourceCheckSettings()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nSize = 0;
    kPacket.pop(nSize);
    // A zeroed buffer one byte longer than the block: the settings end at their first zero byte, or at
    // the block's end. A block that runs past the frame leaves it empty.
    std::vector<char> kBuffer(static_cast<size_t>(nSize) + 1, '\0');
    kPacket.PopBlock(kBuffer.data(), nSize);
    sRESOURCE_CHECK_SETTINGS kSettings{protocol::TypeResourceCheckSettings, std::string(kBuffer.data())};
    FireGameEvent(GE_RESOURCE_CHECK_SETTINGS, &kSettings);
}
