#pragma once
// Text helpers of the table loaders.

#include <string>

// Replaces, in place, every backslash followed by the letter n with one line feed (code 10), moving the
// rest of the text left; a backslash followed by anything else stays. Workbook cells write line breaks
// that way. Returns the text.
wchar_t* ReplaceNewLineEscape(wchar_t* szText);
std::wstring& ReplaceNewLineEscape(std::wstring& kText);
