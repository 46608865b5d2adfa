// ZipReader: entry names, file-name tests and DOS times.
#include "launcher/ZipReader.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cwctype>

namespace {

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// Windows drops trailing dots and blanks of a path component, so ".. " and "..." can act as "..".
bool IsParentReference(std::wstring_view component)
{
    const bool onlyDotsAndBlanks =
        std::all_of(component.begin(), component.end(), [](wchar_t c) { return c == L'.' || c == L' '; });
    // An empty component passes the first test but holds no dots, so doubled and trailing
    // separators are not parent references, nor is a single ".".
    return onlyDotsAndBlanks && std::count(component.begin(), component.end(), L'.') >= 2;
}

} // namespace

std::wstring CleanZipEntryName(std::wstring_view stored)
{
    static constexpr std::array<std::wstring_view, 4> kClimbs = {L"\\..\\", L"\\../", L"/../", L"/..\\"};
    std::wstring name(stored);
    // Each cut can expose another prefix, so the tests start again until none applies.
    // "C:\..\a\../b" loses "C:", then the leading separator, then everything through "\../",
    // leaving "b". A name that begins with "..\" keeps it, and IsSafeEntryPath rejects it.
    for (;;) {
        if (name.size() >= 2 && name[1] == L':') {
            name.erase(0, 2);
            continue;
        }
        if (!name.empty() && IsSeparator(name[0])) {
            name.erase(0, 1);
            continue;
        }
        size_t cut = std::wstring::npos;
        // npos is the largest size_t, so the minimum is the earliest climb found, or npos when
        // there is none.
        for (std::wstring_view climb : kClimbs)
            cut = std::min(cut, name.find(climb));
        if (cut != std::wstring::npos) {
            // Each pattern is four characters long; the folders before the climb go with it.
            name.erase(0, cut + 4);
            continue;
        }
        return name;
    }
}

bool IsSafeEntryPath(std::wstring_view name)
{
    if (!name.empty() && IsSeparator(name[0]))
        return false;
    if (name.find(L':') != std::wstring_view::npos)
        return false;
    size_t start = 0;
    // The bound includes size() so that a last component without a separator after it is tested
    // too: "a\.." fails on its second component.
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !IsSeparator(name[end]))
            ++end;
        if (IsParentReference(name.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

bool IsZipFile(const wchar_t* path)
{
    if (!path)
        return false;
    const std::wstring_view text(path);
    if (text.size() < 4)
        return false;
    const std::wstring_view extension = text.substr(text.size() - 4);
    // Only the path's characters are lowered, so the literal must stay lower case.
    return std::equal(extension.begin(), extension.end(), L".zip",
                      [](wchar_t a, wchar_t b) { return std::towlower(a) == b; });
}

uint64_t DosDateTimeToFileTime(uint16_t date, uint16_t time)
{
    SYSTEMTIME when = {};
    // Date 0x5821 gives 44 + 1980 = 2024, month 1, day 1.
    when.wYear = static_cast<WORD>(1980 + (date >> 9));
    when.wMonth = static_cast<WORD>((date >> 5) & 0x0F);
    when.wDay = static_cast<WORD>(date & 0x1F);
    when.wHour = static_cast<WORD>(time >> 11);
    when.wMinute = static_cast<WORD>((time >> 5) & 0x3F);
    // Seconds are stored in steps of two, so 30 and 31 become 60 and 62, which the conversion
    // refuses; so does a zero date with its month 0. Both give 0.
    when.wSecond = static_cast<WORD>(2 * (time & 0x1F));
    FILETIME fileTime;
    if (!SystemTimeToFileTime(&when, &fileTime))
        return 0;
    return (static_cast<uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
}
