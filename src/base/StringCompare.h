#pragma once
// Case rules of the "C" run-time locale: only the ASCII letters change case, whatever the user's
// locale, so code-page-949 bytes and Korean text compare as they are.

#include <string>

bool EqualsNoCase(const std::string& a, const std::string& b);
bool EqualsNoCaseCStr(const char* szA, const char* szB); // either null: false
void ToLowerW(std::wstring& text);                       // 'A'-'Z' only, in place
