/*
 * Walks a shader folder with the Win32 find functions and offers each file to a callback, counting
 * the ones it accepts. Sub-folders are handled by recursion with the same callback, and their
 * counts are added to the caller's. A separate helper tests a path's extension, so that callbacks
 * can pick out the file kinds they want.
 */
#include "engine/shaderlib/ShaderFolderScan.h"

#include "engine/main/object/NiPathSplitter.h"
#include "engine/system/EnginePath.h"
#include "engine/system/EngineString.h"

#include <cstring>
#include <string>

#include <windows.h>

namespace {

constexpr size_t kMaxPathText = MAX_PATH - 1;  // 259 characters

bool IsDotEntry(const char* name)
{
    // Recursing into these would scan the same folder again or climb to its parent.
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

} // namespace

unsigned int ScanShaderFolder(const char* folder, bool recurse, const std::function<bool(const char* path)>& visit)
{
    if (!folder || !*folder) {
        return 0;
    }
    std::string base(folder);
    if (base.size() > kMaxPathText) {
        base.resize(kMaxPathText);
    }
    if (base.back() != '\\' && base.back() != '/') {
        base += '\\';
    }
    StandardizePath(base.data());
    // StandardizePath may shorten the text without the string knowing, so its size is set again:
    // "C:/a//b\" (8 characters) becomes "C:\a\b\" (7).
    base.resize(std::strlen(base.c_str()));

    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((base + "*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return 0;
    }
    unsigned int count = 0;
    do {
        const std::string path = base + entry.cFileName;
        if (path.size() > kMaxPathText) {
            // In a do-while loop, continue still runs the FindNextFileA condition, so the scan
            // moves on to the next entry.
            continue;
        }
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            continue;
        }
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (recurse && !IsDotEntry(entry.cFileName)) {
                count += ScanShaderFolder((path + '\\').c_str(), recurse, visit);
            }
        } else if (visit(path.c_str())) {
            ++count;
        }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return count;
}

bool PathHasExtension(const char* path, const char* extension)
{
    if (!path || !*path || !extension || !*extension) {
        return false;
    }
    NiPathSplitter parts;
    return parts.Split(path) && EngineStrEqualNoCase(parts.m_acExt, extension);
}
