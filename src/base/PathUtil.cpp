/*
 * Cuts, compares, creates and deletes file-system paths. The narrow and wide parent functions
 * share one template, while the narrow folder creation widens its text and hands it to the wide
 * version. The containment test works on full paths, whereas the relative-path function compares
 * the narrow text directly with the current directory. Nothing is kept between calls, but results
 * for relative paths depend on the process's current directory.
 */
#include "base/PathUtil.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

template <typename Char> bool IsSeparator(Char c)
{
    return c == Char('/') || c == Char('\\');
}

template <typename Char> size_t Length(const Char* s)
{
    size_t n = 0;
    while (s[n] != Char(0))
        ++n;
    return n;
}

// Copies `count` characters and a terminator, cut to fit `outSize`.
template <typename Char> void CopyCut(Char* szOut, size_t outSize, const Char* szIn, size_t count)
{
    // Without this test, outSize - 1 would wrap around for a size of 0.
    if (szOut == nullptr || outSize == 0)
        return;
    // One place is kept for the terminator: with outSize 4 and count 6, three characters are
    // copied.
    if (count > outSize - 1)
        count = outSize - 1;
    std::memmove(szOut, szIn, count * sizeof(Char));
    szOut[count] = Char(0);
}

template <typename Char> void ParentPath(Char* szOut, size_t outSize, const Char* szPath, bool bFolder)
{
    if (szPath == nullptr) {
        CopyCut(szOut, outSize, szPath, 0);
        return;
    }
    const size_t length = Length(szPath);
    bool bDot = false;
    // The index is unsigned, so it is decremented inside the condition: the body sees length - 1
    // down to 0, and an empty path skips the loop.
    for (size_t i = length; i-- > 0;) {
        const Char c = szPath[i];
        // The dot need not be in the last name: without bFolder, "a.b\c" passes its '\' before
        // meeting the dot, finds no other separator and gives ".\".
        if (c == Char('.')) {
            bDot = true;
        } else if (IsSeparator(c) && (bDot || bFolder)) {
            CopyCut(szOut, outSize, szPath, i);
            return;
        }
    }
    if (bDot || bFolder) {
        const Char kCurrent[] = {Char('.'), Char('\\'), Char(0)};
        CopyCut(szOut, outSize, kCurrent, 2);
    } else {
        CopyCut(szOut, outSize, szPath, length);
    }
}

bool PathExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring ParentFolder(const std::wstring& path)
{
    // An empty path gives the longest result relative to its input, ".\" with its terminator,
    // which needs these three extra places.
    std::wstring parent(path.size() + 3, L'\0');
    ParentPath(parent.data(), parent.size(), path.c_str(), true);
    parent.resize(Length(parent.c_str()));
    return parent;
}

bool EqualNoCaseChar(char a, char b)
{
    if (IsSeparator(a) && IsSeparator(b))
        return true;
    if (a >= 'A' && a <= 'Z')
        a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z')
        b = static_cast<char>(b - 'A' + 'a');
    return a == b;
}

wchar_t LowerAscii(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool EqualNoCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

// The names that open a device instead of a file, whatever the folder and the extension.
bool IsDeviceName(std::wstring_view name)
{
    // The text before the first dot decides, so "nul.tar.gz" is tested as "nul"; without a dot,
    // find returns npos and substr keeps the whole name.
    std::wstring_view base = name.substr(0, name.find(L'.'));
    while (!base.empty() && base.back() == L' ')
        base.remove_suffix(1);
    for (const wchar_t* device : {L"con", L"prn", L"aux", L"nul", L"conin$", L"conout$"}) {
        if (EqualNoCase(base, device))
            return true;
    }
    if (base.size() == 4 && base[3] >= L'1' && base[3] <= L'9')
        return EqualNoCase(base.substr(0, 3), L"com") || EqualNoCase(base.substr(0, 3), L"lpt");
    return false;
}

std::wstring FullPath(const wchar_t* szPath)
{
    if (szPath == nullptr || *szPath == L'\0')
        return std::wstring();
    // The sizing call counts the terminator and the writing call does not: for "C:\a" they return
    // 5 and 4.
    const DWORD dwNeeded = GetFullPathNameW(szPath, 0, nullptr, nullptr);
    if (dwNeeded == 0)
        return std::wstring();
    std::wstring full(dwNeeded, L'\0');
    const DWORD dwWritten = GetFullPathNameW(szPath, dwNeeded, full.data(), nullptr);
    // A count of dwNeeded or more means the path no longer fitted, as when the current directory
    // changed between the two calls.
    if (dwWritten == 0 || dwWritten >= dwNeeded)
        return std::wstring();
    full.resize(dwWritten);
    for (wchar_t& c : full) {
        if (c == L'/')
            c = L'\\';
    }
    return full;
}

} // namespace

std::wstring WidenAcp(const char* szText)
{
    if (szText == nullptr)
        return std::wstring();
    // The length includes the terminator, so 1 means an empty text and 0 a failed conversion.
    const int iLength = MultiByteToWideChar(CP_ACP, 0, szText, -1, nullptr, 0);
    if (iLength <= 1)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(iLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, szText, -1, wide.data(), iLength);
    wide.resize(static_cast<size_t>(iLength - 1));
    return wide;
}

const char* GetFileNamePart(const char* szPath)
{
    if (szPath == nullptr)
        return nullptr;
    const char* pName = szPath;
    for (const char* p = szPath; *p != '\0'; ++p) {
        if (IsSeparator(*p))
            pName = p + 1;
    }
    return pName;
}

void GetParentPathW(wchar_t* szOut, size_t outSize, const wchar_t* szPath, bool bFolder)
{
    ParentPath(szOut, outSize, szPath, bFolder);
}

void GetParentPath(char* szOut, size_t outSize, const char* szPath, bool bFolder)
{
    ParentPath(szOut, outSize, szPath, bFolder);
}

int CreateDirectoryTreeW(const wchar_t* szPath)
{
    if (szPath == nullptr || *szPath == L'\0')
        return 0;
    const std::wstring path(szPath);
    std::wstring previous;
    // Each round creates one folder: for "A\B\C" with none of them present, the rounds create "A",
    // then "A\B", then "A\B\C".
    while (!PathExists(path)) {
        // Walk up to the outermost missing folder.
        std::wstring missing = path;
        for (;;) {
            const std::wstring parent = ParentFolder(missing);
            // The climb also ends where no parent is left to create: "\A" gives an empty parent,
            // and "A" gives ".\", the current folder.
            if (parent.empty() || parent == L".\\" || parent == missing || PathExists(parent))
                break;
            missing = parent;
        }
        // Every round must make a new folder exist; a failed creation or the same folder twice ends it.
        if (missing == previous)
            break;
        // A folder that someone else created after the existence check counts as success.
        if (!CreateDirectoryW(missing.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            break;
        previous = missing;
    }
    return 0;
}

int CreateDirectoryTree(const char* szPath)
{
    if (szPath == nullptr)
        return 0;
    const std::wstring wide = WidenAcp(szPath);
    return CreateDirectoryTreeW(wide.c_str());
}

int DeleteDirectoryTreeW(const wchar_t* szFolder)
{
    if (szFolder == nullptr || *szFolder == L'\0')
        return 0;
    const std::wstring folder(szFolder);
    WIN32_FIND_DATAW found;
    HANDLE hFind = FindFirstFileW((folder + L"/*.*").c_str(), &found);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name(found.cFileName);
            // Entering these entries would recurse into this same folder or climb into its parent.
            if (name == L"." || name == L"..")
                continue;
            const std::wstring child = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                    RemoveDirectoryW(child.c_str()); // a link: never delete what it points at
                else
                    DeleteDirectoryTreeW(child.c_str());
            } else {
                // DeleteFileW refuses read-only files, so that attribute has to go first.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(hFind, &found));
        // The search handle must be closed before the removal below, since an open one can keep
        // the folder from going away.
        FindClose(hFind);
    }
    // Results for the children are ignored above, but a child that could not be deleted leaves the
    // folder non-empty, so the removal fails here and 0 is returned.
    return RemoveDirectoryW(folder.c_str()) ? 1 : 0;
}

bool IsPlainFileNameW(std::wstring_view name)
{
    if (name.empty() || name == L"." || name == L"..")
        return false;
    for (const wchar_t c : name) {
        if (c < L' ' || c == 0x7F || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos)
            return false;
    }
    // Windows normally strips trailing dots and spaces, so "a." would open the entry "a".
    if (name.back() == L'.' || name.back() == L' ')
        return false;
    return !IsDeviceName(name);
}

bool IsPathInsideFolderW(const wchar_t* szPath, const wchar_t* szFolder)
{
    const std::wstring path = FullPath(szPath);
    std::wstring folder = FullPath(szFolder);
    if (path.empty() || folder.empty())
        return false;
    // The closing separator keeps "C:\Games\x" from counting as inside "C:\Game"; a root such as
    // "C:\" already has it.
    if (folder.back() != L'\\')
        folder += L'\\';
    return path.size() > folder.size() && EqualNoCase(std::wstring_view(path).substr(0, folder.size()), folder);
}

void MakePathRelativeToCurrentDirectory(char* szOut, size_t outSize, const char* szPath)
{
    if (szPath == nullptr) {
        CopyCut(szOut, outSize, "", 0);
        return;
    }
    const size_t length = std::strlen(szPath);
    if (length >= 2 && szPath[1] == ':') {
        char szCurrent[MAX_PATH] = {};
        const DWORD dwCurrent = GetCurrentDirectoryA(MAX_PATH, szCurrent);
        // A value of MAX_PATH or more is the buffer size needed, not a length; like a failure it
        // becomes 0, and the path is then copied whole.
        const size_t current = dwCurrent < MAX_PATH ? dwCurrent : 0;
        bool bInside = current > 0 && length >= current;
        for (size_t i = 0; bInside && i < current; ++i)
            bInside = EqualNoCaseChar(szPath[i], szCurrent[i]);
        if (bInside) {
            // "C:\" already ends with its separator; "C:\Game" needs one after it.
            size_t skip = current;
            if (!IsSeparator(szCurrent[current - 1])) {
                // With "C:\Game" as the current folder, "C:\Games\x" matches all 7 characters but
                // continues with 's', so it is outside; "C:\Game\x" skips 8 and leaves "x".
                if (length > current && !IsSeparator(szPath[current]))
                    bInside = false;
                else if (length > current)
                    skip = current + 1;
            }
            if (bInside) {
                CopyCut(szOut, outSize, szPath + skip, length - skip);
                return;
            }
        }
    }
    CopyCut(szOut, outSize, szPath, length);
}
