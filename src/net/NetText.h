#pragma once
// Text tools of the network library: code-page conversion, trimming and URL encoding.
//
// The functions that return a pointer use shared static buffers, one each per process, overwritten by
// every call: NOT thread safe, and the result is only valid until the next call of the same function.
// An input whose result does not fit its buffer gives an empty result; nothing is ever written past a
// buffer.

#include <cstddef>
#include <string>

constexpr size_t kNetTextBufferSize = 2048; // characters of each shared buffer (terminator included)

// Narrow text in the system's ANSI code page to UTF-16 (texts of up to 2047 characters).
const wchar_t* ToWideACP(const char* szText);
// UTF-16 to the system's ANSI code page.
const char* ToNarrowACP(const wchar_t* wszText);
// UTF-16 to UTF-8.
const char* ToUtf8(const wchar_t* wszText);

// The same two conversions into the caller's buffer of kNetTextBufferSize characters; they return it.
wchar_t* ToWideACPBuf(const char* szText, wchar_t* wszBuffer);
char* ToNarrowACPBuf(const wchar_t* wszText, char* szBuffer);

// Whole-string conversions with a given code page. The output is cleared first and stays empty for
// an empty input or a failed conversion.
void ToWideString(const std::string& kText, std::wstring& kOut, unsigned int uiCodePage);
void ToNarrowString(const std::wstring& kText, std::string& kOut, unsigned int uiCodePage);

// In-place trimming of spaces (U+0020 only). A text of only spaces becomes empty.
void TrimLeftSpaces(char* szText);
void TrimLeftSpacesW(wchar_t* wszText);
void TrimRightSpacesW(wchar_t* wszText);

// Percent-encodes a text given in the system code page: it is converted to UTF-8 (through the shared
// buffers above) and every byte that is not an ASCII letter or numeral becomes "%XX" (upper-case hex).
// The output needs one character per letter or numeral, three per other byte, and the terminator
// (3 x the UTF-8 length + 1 always suffices); when it has fewer, or the text is too long to convert,
// the output is left empty and the result is false.
bool UrlEncode(const char* szText, char* szOut, size_t uOutSize);
