/*
 * Formats a message into a fixed buffer, writes it to the critical log and then shows it. The wide
 * functions share ShowFormattedW, while the narrow one formats by itself and converts a copy for
 * the log.
 */
#include "base/CsMessage.h"

#include "base/CsLogFile.h"
#include "base/SystemMessageBox.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cwchar>

namespace {

constexpr wchar_t kTitleW[] = L"CsMessage";
constexpr char kTitleA[] = "CsMessage";
constexpr size_t kBufferChars = 512;

int ShowFormattedW(void* owner, unsigned int uType, const wchar_t* szFormat, va_list args)
{
    wchar_t szText[kBufferChars] = {};
    _vsnwprintf(szText, kBufferChars - 1, szFormat, args); // may leave the text unterminated when cut
    szText[kBufferChars - 1] = L'\0';
    // Logged before the box, which blocks until it is answered. The prefix takes 11 of the log
    // line's 511 characters, so at most 500 characters of the text reach the log.
    WriteTextLog(g_pCriticalLog, L"%s: %s", kTitleW, szText);
    return SystemMessageBoxW(owner, szText, kTitleW, uType);
}

} // namespace

int CsMessageW(unsigned int uType, const wchar_t* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    const int answer = ShowFormattedW(nullptr, uType, szFormat, args);
    va_end(args);
    return answer;
}

// The caller still owns args and must call va_end on it, and must not read further arguments from
// it after this call.
int CsMessageVW(unsigned int uType, const wchar_t* szFormat, va_list args)
{
    return ShowFormattedW(nullptr, uType, szFormat, args);
}

int CsMessageOwnedW(void* owner, unsigned int uType, const wchar_t* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    const int answer = ShowFormattedW(owner, uType, szFormat, args);
    va_end(args);
    return answer;
}

int CsMessageA(unsigned int uType, const char* szFormat, ...)
{
    char szText[kBufferChars] = {};
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szText, kBufferChars, szFormat, args);
    va_end(args);
    wchar_t szWide[kBufferChars] = {};
    // The length -1 converts the terminator too. If the conversion fails, only the log line is
    // skipped and the box still appears.
    if (MultiByteToWideChar(CP_ACP, 0, szText, -1, szWide, static_cast<int>(kBufferChars)) > 0)
        WriteTextLog(g_pCriticalLog, L"%s: %s", kTitleW, szWide);
    return SystemMessageBoxA(nullptr, szText, kTitleA, uType);
}
