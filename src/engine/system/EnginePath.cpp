/*
 * Classifies, cleans and joins narrow paths as text; the file system is asked only for the current
 * folder. Joining goes through ConvertToAbsolutePath, which puts base and relative path together
 * and then folds the result with RemoveDotDotDirectories. That step standardises separators first,
 * because SkipPathRoot and the dot searches look only for '\'. The editing functions work in place
 * and never lengthen the text.
 */
#include "engine/system/EnginePath.h"

#include <cstring>

#include <windows.h>

namespace {

constexpr size_t kMaxPath = 260;
constexpr size_t kWorkSize = 522;

bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

} // namespace

bool IsRelativePath(const char* path)
{
    if (!path || std::strlen(path) < 2) {
        return true;
    }
    if (IsSeparator(path[0])) {
        return false;
    }
    return !(IsDriveLetter(path[0]) && path[1] == ':');
}

bool PathClimbsOut(const char* path)
{
    if (!path) {
        return false;
    }
    const char* part = path;
    for (const char* p = path;; ++p) {
        if (IsSeparator(*p) || *p == '\0') {
            // Only a part of exactly two dots counts, so "..a" passes. In "a\..\b" the second part
            // starts at index 2 and ends at 4, which gives true. The terminator also closes a
            // part, so a trailing ".." is found.
            if (p - part == 2 && part[0] == '.' && part[1] == '.') {
                return true;
            }
            if (*p == '\0') {
                return false;
            }
            part = p + 1;
        }
    }
}

bool IsConfinedPath(const char* path)
{
    if (!path) {
        return false;
    }
    // Tests the first character itself instead of calling IsRelativePath, which counts a lone "\"
    // as relative because it is shorter than 2 characters. A drive without a separator, as in
    // "C:a", is refused too.
    if (IsSeparator(path[0]) || (IsDriveLetter(path[0]) && path[1] == ':')) {
        return false;
    }
    return !PathClimbsOut(path);
}

bool StandardizePath(char* path)
{
    if (!path) {
        return false;
    }
    bool changed = false;
    size_t out = 0;
    for (size_t in = 0; path[in]; ++in) {
        char c = path[in];
        if (c == '/') {
            c = '\\';
            changed = true;
        }
        // `out` never passes `in`, so compacting in place is sound. With out >= 2, "//a//b"
        // becomes "\\a\b": the leading pair stays and the later double is merged.
        if (c == '\\' && out >= 2 && path[out - 1] == '\\') {
            changed = true;
            continue;
        }
        path[out++] = c;
    }
    path[out] = '\0';
    return changed;
}

const char* SkipPathRoot(const char* path)
{
    if (!path) {
        return path;
    }
    if (path[0] == '\\' && path[1] == '\\') {
        // "\\server\share" gives "share"; with no separator after the server name, the whole path
        // is root and the result points at the terminator.
        const char* afterServer = std::strchr(path + 2, '\\');
        return afterServer ? afterServer + 1 : path + std::strlen(path);
    }
    if (path[0] == '\\') {
        return path + 1;
    }
    if (IsDriveLetter(path[0]) && path[1] == ':') {
        return path[2] == '\\' ? path + 3 : path + 2;
    }
    return path;
}

void RemoveDotDirectories(char* path)
{
    if (!path) {
        return;
    }
    while (char* found = std::strstr(path, "\\.\\")) {
        // Keeps the first '\' so that the next search can match a following "\.\": "a\.\.\b"
        // becomes "a\.\b", then "a\b". The + 1 moves the terminator along.
        std::memmove(found + 1, found + 3, std::strlen(found + 3) + 1);
    }
}

void RemoveDotDotDirectories(char* path)
{
    if (!path) {
        return;
    }
    StandardizePath(path);
    // Has to come before the folding below, or in "a\.\..\b" the "." would be taken for the folder
    // that ".." cancels.
    RemoveDotDirectories(path);
    // Folding starts after the root, or after the leading dots and separators of a relative path,
    // so "..\..\a" keeps its climbs.
    char* work = IsRelativePath(path) ? path + std::strspn(path, ".\\") : const_cast<char*>(SkipPathRoot(path));
    while (char* p = std::strstr(work, "\\..")) {
        char* previous = nullptr;
        for (char* q = work; q < p; ++q) {
            if (*q == '\\') {
                previous = q;
            }
        }
        // `previous` is the separator before the cancelled folder: "C:\a\b\..\c" becomes "C:\a\c".
        // Without one, the folder is the first after the root, and the rest moves to `work`:
        // "C:\a\..\b" becomes "C:\b".
        if (previous) {
            std::memmove(previous, p + 3, std::strlen(p + 3) + 1);
        } else if (p[3] == '\0') {
            *p = '\0';
        } else {
            std::memmove(work, p + 4, std::strlen(p + 4) + 1);
        }
    }
}

bool GetCurrentDirectoryPath(char* output, size_t outputSize)
{
    if (!output || outputSize == 0) {
        return false;
    }
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(outputSize), output);
    // On a buffer that is too small, GetCurrentDirectoryA returns the size it needs, so a result
    // of outputSize or more is a failure.
    if (length == 0 || length >= outputSize) {
        output[0] = '\0';
        return false;
    }
    return true;
}

size_t ConvertToAbsolutePath(char* output, size_t outputSize, const char* relativePath, const char* basePath)
{
    if (!relativePath) {
        relativePath = "";
    }
    if (!basePath || !*basePath) {
        char current[kMaxPath];
        if (!GetCurrentDirectoryPath(current, sizeof(current)) || !*current) {
            if (output && outputSize) {
                output[0] = '\0';
            }
            return 0;
        }
        return ConvertToAbsolutePath(output, outputSize, relativePath, current);
    }
    size_t baseLength = std::strlen(basePath);
    bool separator = !IsSeparator(basePath[baseLength - 1]);
    size_t length = baseLength + (separator ? 1 : 0) + std::strlen(relativePath);
    // The joined length is checked before folding, so the buffer must hold the unfolded text. The
    // relative path is appended as it stands, even if it has a root of its own.
    if (!output || length + 1 > outputSize) {
        if (output && outputSize) {
            output[0] = '\0';
        }
        return 0;
    }
    std::memcpy(output, basePath, baseLength);
    size_t at = baseLength;
    if (separator) {
        output[at++] = '\\';
    }
    std::strcpy(output + at, relativePath);
    RemoveDotDotDirectories(output);
    return std::strlen(output);
}

size_t ConvertToAbsolutePathInPlace(char* path, size_t pathSize, const char* basePath)
{
    if (!path) {
        return 0;
    }
    // `path` is both input and result, so the join is made in a separate buffer, which also leaves
    // room for text that only fits `path` once folded.
    char work[kWorkSize];
    size_t length = ConvertToAbsolutePath(work, sizeof(work), path, basePath);
    if (length > 0 && length < pathSize) {
        std::memcpy(path, work, length + 1);
        return length;
    }
    if (pathSize) {
        path[0] = '\0';
    }
    return 0;
}

size_t MakeAbsoluteFromCurrentDirectory(char* path, size_t pathSize)
{
    char current[kMaxPath];
    if (!GetCurrentDirectoryPath(current, sizeof(current))) {
        return 0;
    }
    return ConvertToAbsolutePathInPlace(path, pathSize, current);
}
