#include "base/CsMessage.h"

#include "base/SystemMessageBox.h"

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
    return SystemMessageBoxA(nullptr, szText, kTitleA, uType);
}
