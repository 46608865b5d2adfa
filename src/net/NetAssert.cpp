/*
 * Turns a failed condition into a log report and, in one variant, a question to the user. Both
 * public functions format their arguments into a fixed buffer and pass it to the same log writer,
 * with null texts replaced by empty ones. The box variant logs first, so the report is already
 * written while the box waits for an answer.
 */
#include "net/NetAssert.h"

#include "base/SystemMessageBox.h"
#include "net/cLock.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr size_t kMaxContent = 2048;
constexpr DWORD kBeepGapMs = 190;

// "조건 : %s" and "내용 : %s" in code page 949, as the log has always been written.
constexpr char kConditionLine[] = "\xC1\xB6\xB0\xC7 : %s";
constexpr char kContentLine[] = "\xB3\xBB\xBF\xEB : %s";

std::wstring WidenAcp(const char* szText)
{
    if (szText == nullptr || *szText == '\0')
        return std::wstring();
    // With length -1 the count includes the terminating zero, which the resize below removes
    // again.
    const int iLength = MultiByteToWideChar(CP_ACP, 0, szText, -1, nullptr, 0);
    if (iLength <= 0)
        return std::wstring();
    std::wstring kWide(static_cast<size_t>(iLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, szText, -1, kWide.data(), iLength);
    kWide.resize(static_cast<size_t>(iLength - 1));
    return kWide;
}

void WriteReport(const char* szLocation, const char* szCondition, const char* szContent)
{
    // One lock spans the three lines so that reports from other threads cannot mix with them;
    // hence the NoLock calls. Without a lock object the lines are written unguarded.
    cLock* pLogLock = GetNetLogLock();
    if (pLogLock != nullptr)
        pLogLock->Lock();
    LogLineNoLock("%s : %04lu", szLocation, GetCurrentThreadId());
    LogLineNoLock(kConditionLine, szCondition);
    LogLineNoLock(kContentLine, szContent);
    if (pLogLock != nullptr)
        pLogLock->Unlock();
}

} // namespace

void LogAssertReport(const char* szLocation, const char* szCondition, const char* szFormat, ...)
{
    char szContent[kMaxContent];
    va_list args;
    va_start(args, szFormat);
    // Longer content is cut to fit and still ends in a zero.
    vsnprintf(szContent, sizeof(szContent), szFormat ? szFormat : "", args);
    va_end(args);
    WriteReport(szLocation != nullptr ? szLocation : "", szCondition != nullptr ? szCondition : "", szContent);
}

bool ShowAssertBox(const char* szLocation, const char* szCondition, const char* szFormat, ...)
{
    if (szLocation == nullptr)
        szLocation = "";
    if (szCondition == nullptr)
        szCondition = "";

    char szContent[kMaxContent];
    va_list args;
    va_start(args, szFormat);
    vsnprintf(szContent, sizeof(szContent), szFormat ? szFormat : "", args);
    va_end(args);

    WriteReport(szLocation, szCondition, szContent);

    for (int i = 0; i < 3; ++i) {
        // The beep returns before its sound ends, so the pause keeps the three apart.
        if (i > 0)
            Sleep(kBeepGapMs);
        MessageBeep(MB_OK);
    }

    wchar_t szText[kMaxContent];
    swprintf(szText, kMaxContent, L"위치 : %ls   \n\n조건 : %ls\n\n내용 : %ls   \n", WidenAcp(szLocation).c_str(),
             WidenAcp(szCondition).c_str(), WidenAcp(szContent).c_str());
    // Labels and all three texts share this buffer, so a long report may not fit; this ends the
    // text inside it in either case.
    szText[kMaxContent - 1] = L'\0';
    const int iAnswer = SystemMessageBoxW(nullptr, szText, L" xstop...", MB_ABORTRETRYIGNORE | MB_TOPMOST);
    return iAnswer != IDIGNORE;
}
