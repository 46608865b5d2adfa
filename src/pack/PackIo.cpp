/*
 * Wraps the CRT read and write calls, which may move fewer bytes than asked, in loops that finish
 * the whole transfer or fail, and adds two small helpers for file attributes and existence.
 */
#include "pack/PackIo.h"

#include <windows.h>

#include <io.h>

namespace {

// _read and _write take an unsigned count; keep each call well inside it.
constexpr uint64_t kMaxChunk = 1u << 30;

} // namespace

bool PackReadExact(int iDescriptor, void* pBuffer, uint64_t uiSize)
{
    auto* p = static_cast<char*>(pBuffer);
    while (uiSize > 0) {
        // A 2.5 GiB request goes out as 1 GiB, 1 GiB and 0.5 GiB. The limit also keeps the count
        // within the int that _read returns.
        const unsigned int uiChunk = static_cast<unsigned int>(uiSize < kMaxChunk ? uiSize : kMaxChunk);
        const int iRead = _read(iDescriptor, p, uiChunk);
        // 0 means end of file and -1 an error. Bytes already read stay in the buffer, and the
        // descriptor has moved past them.
        if (iRead <= 0)
            return false;
        p += iRead;
        uiSize -= static_cast<uint64_t>(iRead);
    }
    return true;
}

bool PackWriteExact(int iDescriptor, const void* pData, uint64_t uiSize)
{
    const auto* p = static_cast<const char*>(pData);
    while (uiSize > 0) {
        const unsigned int uiChunk = static_cast<unsigned int>(uiSize < kMaxChunk ? uiSize : kMaxChunk);
        const int iWritten = _write(iDescriptor, p, uiChunk);
        // Stopping on 0 as well keeps the loop from spinning without progress.
        if (iWritten <= 0)
            return false;
        p += iWritten;
        uiSize -= static_cast<uint64_t>(iWritten);
    }
    return true;
}

void PackClearFileAttributes(const char* szPath, uint32_t uiMask)
{
    const DWORD dwAttributes = GetFileAttributesA(szPath);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & uiMask) == 0)
        return;
    DWORD dwKept = dwAttributes & ~uiMask;
    // Windows has no empty attribute set: when the mask removes the last bit,
    // FILE_ATTRIBUTE_NORMAL stands for "none".
    SetFileAttributesA(szPath, dwKept != 0 ? dwKept : FILE_ATTRIBUTE_NORMAL);
}

bool PackPathExists(const char* szPath)
{
    return szPath != nullptr && GetFileAttributesA(szPath) != INVALID_FILE_ATTRIBUTES;
}
