#pragma once
// Text helpers of the table loaders.

#include <string>

// Replaces, in place, every backslash followed by the letter n with one line feed (code 10), moving the
// rest of the text left; a backslash followed by anything else stays. Workbook cells write line breaks
// that way. Returns the text.
wchar_t* ReplaceNewLineEscape(wchar_t* szText);
std::wstring& ReplaceNewLineEscape(std::wstring& kText);

// A table path (code page 949, the tables' narrow encoding, whatever the system code page) as UTF-16;
// a text that does not convert is widened byte by byte. Empty for null.
std::wstring TablePathToWide(const char* szPath);
