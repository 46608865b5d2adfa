/*
 * Serves the engine's file opens from archive 0, with a fall-back to the disk, and tells whether a
 * path lies under the data folder.
 */
#include "client/app/engine/ArchiveHooks.h"

#include "engine/system/EngineFile.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiMemoryFile.h"
#include "pack/PackArchives.h"

#include <cstring>

NiBufferedFile* PackFileOpenHook(const char* szPath, NiFileMode eMode, unsigned int uiBufferSize)
{
    const sHashRecord* pRecord = PackFindFile(0, szPath);
    if (pRecord == nullptr)
        return EngineDefaultFileFactory(szPath, eMode, uiBufferSize);

    const uint32_t uiSize = pRecord->size;
    char* pBuffer = static_cast<char*>(NiMemAlloc(uiSize));
    if (pBuffer == nullptr)
        return nullptr;
    if (!PackReadAt(0, &pBuffer, pRecord->offset, uiSize)) {
        NiMemFree(pBuffer);
        return nullptr;
    }
    // The buffer is freed only on the failed read above; here the memory file is built on it.
    return new NiMemoryFile(pBuffer, eMode, uiSize);
}

bool PackPathTestHook(const char* szPath, NiFileMode /*eMode*/)
{
    if (szPath == nullptr)
        return false;
    const size_t uLength = std::strlen(szPath);
    // A lone "." must not be skipped past its end.
    if (uLength >= 2 && szPath[0] == '.')
        szPath += 2;
    // For example ".\Data\a.nif" passes as "Data\a.nif", while "data/a.nif" does not.
    return _strnicmp(szPath, "data\\", 5) == 0;
}
