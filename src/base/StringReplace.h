#pragma once
// Token replacement inside UI texts ("Lv.#" with "#" -> "Lv.15"). The search is exact and
// case-sensitive, and goes on after the inserted text, so a replacement that holds the token is not
// replaced again. An empty token changes nothing.

#include <string>

void ReplaceAllW(std::wstring& text, const std::wstring& token, const std::wstring& replacement);
void ReplaceAllWCStr(std::wstring& text, const std::wstring& token, const wchar_t* szReplacement);
// The narrow replacement is converted from code page 949 first (see StringConvert.h).
void ReplaceAllWithNarrow(std::wstring& text, const std::wstring& token, const char* szReplacement);
void ReplaceAllWithNarrowString(std::wstring& text, const std::wstring& token, const std::string& replacement);
void ReplaceAllWithInt(std::wstring& text, const std::wstring& token, int iValue);           // "%d"
// Only the first occurrence, by "%u" of the value.
void ReplaceFirstWithUnsigned(std::wstring& text, const std::wstring& token, unsigned int uValue);
