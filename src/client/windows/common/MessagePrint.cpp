#include "client/windows/common/MessagePrint.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/table/CsTalkMng.h"
#include "client/windows/common/MessageFormat.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/common/cNoticeLines.h"

#include <cwchar>

namespace {

enum class eMESSAGE_TYPE : int { Box = 1, Notice = 2, Chat = 3, System = 4, SecondNotice = 5 };

// The two codes whose chat line carries three integers, and the argument that points to them.
struct sDATA_CODE
{
    int nCode;
    int nArgument;  // 1-based
};
constexpr sDATA_CODE DATA_CODES[] = {{11023, 2}, {11047, 3}};

void AddNoticeLine(int nPanel, const wchar_t* szText)
{
    if (g_pNoticeLines[nPanel] != nullptr)
        g_pNoticeLines[nPanel]->AddLine(szText);
}

// A chat line: the text with its two flag bytes, for the data codes followed by their three integers.
// False when a data code's integers are missing: then nothing is fired and the printing ends.
bool ShowChatLine(int nCode, int nSubKind, const wchar_t* szText, void* const apArgs[5])
{
    ContentsStream kStream;
    if (nSubKind == 1 || nSubKind == 2) {
        kStream.WriteWString(szText);
        kStream.WriteByte(1);
        kStream.WriteByte(nSubKind == 2 ? 1 : 0);
    }
    for (const sDATA_CODE& kData : DATA_CODES) {
        if (kData.nCode != nCode)
            continue;
        const auto* pValues = static_cast<const int*>(apArgs[kData.nArgument - 1]);
        if (pValues == nullptr)
            return false;
        for (int i = 0; i < 3; ++i)
            kStream.WriteInt(pValues[i]);
        FireGameEvent(GE_CHAT_NOTICE_DATA, &kStream);
        return true;
    }
    FireGameEvent(GE_CHAT_NOTICE, &kStream);
    return true;
}

// The table keeps a title of 16 characters that need not end in a terminator.
void ShowMessageBox(const CsTalkMng::sMESSAGE& kEntry, const wchar_t* szText)
{
    constexpr size_t TITLE_LENGTH = sizeof(kEntry.szTitle) / sizeof(kEntry.szTitle[0]);
    wchar_t szTitle[TITLE_LENGTH + 1] = {};
    std::wmemcpy(szTitle, kEntry.szTitle, TITLE_LENGTH);
    g_MessageBoxList.ShowBox(szTitle, szText, kEntry.nCode, kEntry.nOption);
}

} // namespace

int PrintMessageEntry(int nCode, void* P1, void* P2, void* P3, void* P4, void* P5)
{
    const CsTalkMng::sMESSAGE* pEntry = g_pTalkMng != nullptr ? g_pTalkMng->FindMessage(nCode) : nullptr;
    if (pEntry == nullptr)
        return 0;

    void* const apArgs[5] = {P1, P2, P3, P4, P5};
    wchar_t szText[MESSAGE_TEXT_LENGTH];
    FormatMessageText(pEntry->szText, apArgs, szText);

    if (nCode == SYSTEM_MESSAGE_CODE && IsWindowManagerCreated() && std::wcslen(szText) > 1)
        FireChatLine(0, SYSTEM_MESSAGE_LINE_KIND, szText);

    switch (static_cast<eMESSAGE_TYPE>(pEntry->nType)) {
    case eMESSAGE_TYPE::Notice: AddNoticeLine(0, szText); break;
    case eMESSAGE_TYPE::SecondNotice: AddNoticeLine(1, szText); break;
    case eMESSAGE_TYPE::System:
        PrintMessageEntry(SYSTEM_MESSAGE_CODE, szText, nullptr, nullptr, nullptr, nullptr);
        break;
    case eMESSAGE_TYPE::Chat:
        if (!ShowChatLine(nCode, pEntry->nOption, szText, apArgs))
            return 1;
        break;
    case eMESSAGE_TYPE::Box: ShowMessageBox(*pEntry, szText); break;
    default: break;
    }

    if (pEntry->nNextCode != 0)
        return PrintMessageEntry(pEntry->nNextCode, P1, P2, P3, P4, nullptr);
    return 1;
}
