/*
 * Routes file opening, access checks and folder creation through four function pointers that the
 * application can replace. Each pointer starts at a default, and its setter turns null back into
 * that default, so the forwarding functions call through without a check. The pointers are plain
 * shared state with no lock, so hooks have to be in place before other threads use them. The
 * folder-tree function builds on the forwarding functions and therefore respects installed hooks.
 */
#include "engine/system/EngineFile.h"

#include "engine/system/EnginePath.h"

#include <cstring>

#include <windows.h>

namespace {

bool DefaultDirectoryExists(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool DefaultCreateDirectory(const char* path)
{
    return CreateDirectoryA(path, nullptr) != FALSE;
}

EngineFileFactoryFn s_pfnFactory = EngineDefaultFileFactory;
EngineFileAccessFn s_pfnAccess = EngineDefaultFileAccess;
EngineDirectoryExistsFn s_pfnDirectoryExists = DefaultDirectoryExists;
EngineCreateDirectoryFn s_pfnCreateDirectory = DefaultCreateDirectory;

constexpr size_t kMaxPath = 260;

bool EnsureDirectory(const char* path)
{
    // Testing for existence first matters because CreateDirectoryA fails for a folder that is
    // already there.
    return EngineDirectoryExists(path) || EngineCreateDirectory(path);
}

} // namespace

NiBufferedFile* EngineDefaultFileFactory(const char* path, NiFileMode mode, unsigned int bufferSize)
{
    return new NiBufferedFile(path, mode, bufferSize);
}

bool EngineDefaultFileAccess(const char* path, NiFileMode mode)
{
    // The answer comes from really opening the path in the requested mode; the stream is destroyed
    // on return.
    NiBufferedFile file(path, mode, 0);
    return file.IsGood();
}

NiBufferedFile* CreateEngineFile(const char* path, NiFileMode mode, unsigned int bufferSize)
{
    return s_pfnFactory(path, mode, bufferSize);
}

void SetEngineFileFactory(EngineFileFactoryFn factory)
{
    s_pfnFactory = factory ? factory : EngineDefaultFileFactory;
}

bool EngineFileAccess(const char* path, NiFileMode mode)
{
    return s_pfnAccess(path, mode);
}

void SetEngineFileAccessCheck(EngineFileAccessFn check)
{
    s_pfnAccess = check ? check : EngineDefaultFileAccess;
}

bool EngineDirectoryExists(const char* path)
{
    return s_pfnDirectoryExists(path);
}

bool EngineCreateDirectory(const char* path)
{
    return s_pfnCreateDirectory(path);
}

void SetEngineDirectoryHooks(EngineDirectoryExistsFn exists, EngineCreateDirectoryFn create)
{
    // Each hook falls back on its own, so one can be replaced while the other stays at its
    // default.
    s_pfnDirectoryExists = exists ? exists : DefaultDirectoryExists;
    s_pfnCreateDirectory = create ? create : DefaultCreateDirectory;
}

bool EngineCreateDirectoryTree(const char* path)
{
    if (!path || !*path) {
        return false;
    }
    if (EngineDirectoryExists(path)) {
        return true;
    }
    size_t length = std::strlen(path);
    // The copy needs room for the terminator: 259 characters fill the 260 bytes of `work` exactly.
    if (length >= kMaxPath) {
        return false;
    }
    char work[kMaxPath];
    std::memcpy(work, path, length + 1);
    StandardizePath(work);

    // The root (drive, "\\server\", leading "\") is never created; nor are separators after it.
    char* cursor = const_cast<char*>(SkipPathRoot(work));
    while (*cursor == '\\') {
        ++cursor;
    }
    // Cuts the path at each separator in turn, so parents exist before their children. For
    // "C:\a\b" the loop ensures "C:\a", and the call after it ensures "C:\a\b". The separator is
    // put back before the result is tested, and the first failure ends the walk.
    for (; *cursor; ++cursor) {
        if (*cursor != '\\') {
            continue;
        }
        *cursor = '\0';
        bool ok = EnsureDirectory(work);
        *cursor = '\\';
        if (!ok) {
            return false;
        }
    }
    return EnsureDirectory(work);
}

bool EngineSwapDisallowed()
{
    return false;
}
