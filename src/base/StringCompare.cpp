/*
 * Compares and lowers text by changing ASCII letters only, so the outcome does not depend on the
 * locale.
 */
#include "base/StringCompare.h"

#include <cstring>

namespace {

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualNoCase(const char* a, const char* b, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    }
    return true;
}

} // namespace

bool EqualsNoCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because the helper reads the same number of characters from
    // both; embedded zeros take part.
    return a.size() == b.size() && EqualNoCase(a.data(), b.data(), a.size());
}

bool EqualsNoCaseCStr(const char* szA, const char* szB)
{
    // Two null pointers also compare as unequal.
    if (szA == nullptr || szB == nullptr)
        return false;
    const size_t length = std::strlen(szA);
    return length == std::strlen(szB) && EqualNoCase(szA, szB, length);
}

void ToLowerW(std::wstring& text)
{
    for (wchar_t& c : text) {
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
}
