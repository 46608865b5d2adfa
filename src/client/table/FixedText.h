#pragma once
// Fixed-size text fields of table records.
//
// A record read from a table file holds its texts as fixed arrays that are meant to end with a zero unit.
// The file comes from outside the program, so nothing guarantees that zero: a field filled to its last
// unit would make every reader of the text run on into the next field. Loaders therefore close each
// text field on its last unit, which keeps at most width - 1 characters, the same limit the workbook
// tools write to.

#include <cstddef>
#include <cwchar>
#include <string_view>

template <size_t N> void TerminateFixedText(wchar_t (&szText)[N])
{
    static_assert(N > 0);
    szText[N - 1] = L'\0';
}

template <size_t N> void TerminateFixedText(char (&szText)[N])
{
    static_assert(N > 0);
    szText[N - 1] = '\0';
}

// The text of a fixed field up to its first zero unit, never past the field.
template <size_t N> std::wstring_view FixedTextView(const wchar_t (&szText)[N])
{
    const wchar_t* pEnd = std::wmemchr(szText, L'\0', N);
    return std::wstring_view(szText, pEnd != nullptr ? static_cast<size_t>(pEnd - szText) : N);
}
