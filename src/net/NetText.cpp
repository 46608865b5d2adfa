/*
 * Converts text between narrow code pages and UTF-16, trims spaces in place and percent-encodes
 * text as UTF-8. The pointer-returning conversions only choose a buffer and a code page for two
 * common helpers, while the string versions measure first and then size their output. The encoder
 * chains two of those conversions, so it overwrites earlier results of ToWideACP and ToUtf8.
 */
#include "net/NetText.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

namespace {

wchar_t g_wszWide[kNetTextBufferSize];
char g_szNarrow[kNetTextBufferSize];
char g_szUtf8[kNetTextBufferSize];

// Narrow to UTF-16 into a buffer of kNetTextBufferSize; empty when the text is too long or invalid.
wchar_t* WidenInto(const char* szText, wchar_t* wszOut, UINT uiCodePage)
{
    wszOut[0] = L'\0';
    if (szText == nullptr || strlen(szText) >= kNetTextBufferSize)
        return wszOut;
    // The length -1 makes the call convert the terminator too, so the result is already terminated
    // on success.
    if (MultiByteToWideChar(uiCodePage, 0, szText, -1, wszOut, static_cast<int>(kNetTextBufferSize)) <= 0)
        wszOut[0] = L'\0';
    return wszOut;
}

// UTF-16 to narrow into a buffer of kNetTextBufferSize; empty when the result does not fit.
char* NarrowInto(const wchar_t* wszText, char* szOut, UINT uiCodePage)
{
    szOut[0] = '\0';
    if (wszText == nullptr)
        return szOut;
    // The last two arguments have to be null for CP_UTF8, which this helper also serves. A failed
    // call may have filled part of the buffer, hence the reset below.
    if (WideCharToMultiByte(uiCodePage, 0, wszText, -1, szOut, static_cast<int>(kNetTextBufferSize), nullptr,
                            nullptr) <= 0)
        szOut[0] = '\0';
    return szOut;
}

// Plain ranges keep the answer independent of the C locale, unlike isalnum.
bool IsAsciiAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

const wchar_t* ToWideACP(const char* szText)
{
    return WidenInto(szText, g_wszWide, CP_ACP);
}

const char* ToNarrowACP(const wchar_t* wszText)
{
    return NarrowInto(wszText, g_szNarrow, CP_ACP);
}

const char* ToUtf8(const wchar_t* wszText)
{
    return NarrowInto(wszText, g_szUtf8, CP_UTF8);
}

wchar_t* ToWideACPBuf(const char* szText, wchar_t* wszBuffer)
{
    return WidenInto(szText, wszBuffer, CP_ACP);
}

char* ToNarrowACPBuf(const wchar_t* wszText, char* szBuffer)
{
    return NarrowInto(wszText, szBuffer, CP_ACP);
}

void ToWideString(const std::string& kText, std::wstring& kOut, unsigned int uiCodePage)
{
    kOut.clear();
    // The API takes the length as an int, so larger texts are refused before the cast below.
    if (kText.empty() || kText.size() > 0x7FFFFFFF)
        return;
    const int iInLength = static_cast<int>(kText.size());
    // The first call only measures. Passing an explicit length keeps embedded zeros and leaves the
    // terminator out of the count.
    const int iLength = MultiByteToWideChar(uiCodePage, 0, kText.data(), iInLength, nullptr, 0);
    if (iLength <= 0)
        return;
    kOut.resize(static_cast<size_t>(iLength));
    // A length that differs from the measured one counts as failure and empties the output.
    if (MultiByteToWideChar(uiCodePage, 0, kText.data(), iInLength, kOut.data(), iLength) != iLength)
        kOut.clear();
}

void ToNarrowString(const std::wstring& kText, std::string& kOut, unsigned int uiCodePage)
{
    kOut.clear();
    if (kText.empty() || kText.size() > 0x7FFFFFFF)
        return;
    const int iInLength = static_cast<int>(kText.size());
    const int iLength = WideCharToMultiByte(uiCodePage, 0, kText.data(), iInLength, nullptr, 0, nullptr, nullptr);
    if (iLength <= 0)
        return;
    kOut.resize(static_cast<size_t>(iLength));
    if (WideCharToMultiByte(uiCodePage, 0, kText.data(), iInLength, kOut.data(), iLength, nullptr, nullptr) != iLength)
        kOut.clear();
}

void TrimLeftSpaces(char* szText)
{
    if (szText == nullptr)
        return;
    const size_t uSkip = strspn(szText, " ");
    // The regions overlap, so memcpy would not do. For two spaces and "ab", three bytes move: the
    // letters and the terminator.
    if (uSkip > 0)
        memmove(szText, szText + uSkip, strlen(szText + uSkip) + 1);
}

void TrimLeftSpacesW(wchar_t* wszText)
{
    if (wszText == nullptr)
        return;
    const size_t uSkip = wcsspn(wszText, L" ");
    if (uSkip > 0)
        wmemmove(wszText, wszText + uSkip, wcslen(wszText + uSkip) + 1);
}

void TrimRightSpacesW(wchar_t* wszText)
{
    if (wszText == nullptr)
        return;
    size_t uLength = wcslen(wszText);
    // Testing the length first stops a text of only spaces at index 0.
    while (uLength > 0 && wszText[uLength - 1] == L' ')
        --uLength;
    wszText[uLength] = L'\0';
}

bool UrlEncode(const char* szText, char* szOut, size_t uOutSize)
{
    if (szOut == nullptr || uOutSize == 0)
        return false;
    // Emptied first, so each later failure leaves an empty text behind.
    szOut[0] = '\0';
    if (szText == nullptr)
        return false;
    // Answered here because an empty conversion result below means failure.
    if (*szText == '\0')
        return true;
    const wchar_t* wszWide = ToWideACP(szText);
    if (*wszWide == L'\0')
        return false; // too long or not convertible
    const char* szUtf8 = ToUtf8(wszWide);
    const unsigned char* pBytes = reinterpret_cast<const unsigned char*>(szUtf8);
    if (*pBytes == 0)
        return false;
    // Starts at 1 for the terminator. "a b" needs 1 + 1 + 3 + 1 = 6 and becomes "a%20b".
    size_t uNeeded = 1;
    for (const unsigned char* p = pBytes; *p != 0; ++p)
        uNeeded += IsAsciiAlnum(*p) ? 1 : 3;
    // The whole size is checked before the first write, so the loop below needs no bounds test.
    if (uNeeded > uOutSize)
        return false;

    static const char kHex[] = "0123456789ABCDEF";
    char* pOut = szOut;
    // Walks unsigned bytes, so the shift yields an index from 0 to 15 even for bytes above 0x7F;
    // the bytes C3 A9 become "%C3%A9".
    for (const unsigned char* p = pBytes; *p != 0; ++p) {
        if (IsAsciiAlnum(*p)) {
            *pOut++ = static_cast<char>(*p);
        } else {
            *pOut++ = '%';
            *pOut++ = kHex[*p >> 4];
            *pOut++ = kHex[*p & 0x0F];
        }
    }
    *pOut = '\0';
    return true;
}
