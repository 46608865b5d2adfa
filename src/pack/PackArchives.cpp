/*
 * Turns an archive number and a text path into calls on one cPackArchive. Each path query hashes
 * the text with PackPathHash and passes only the key on, so the archive never sees the path
 * itself. The shared state is the global list: PackInit must fill it before any query, and
 * PackShutdown must come after the last one, because archive and record pointers handed out here
 * point into objects the list owns.
 */
#include "pack/PackArchives.h"

#include "pack/PackWriter.h"

#include <windows.h>

#include <cstring>

PackArchiveList* g_pPackArchives = nullptr;

namespace {

const sHashRecord* FindRecord(int iArchive, const char* szPath)
{
    const cPackArchive* pArchive = PackGetArchive(iArchive);
    return pArchive ? pArchive->FindFile(PackPathHash(szPath)) : nullptr;
}

} // namespace

bool PackInit(bool bPackMode, const std::vector<std::string>& baseNames, bool bCreate)
{
    if (g_pPackArchives != nullptr)
        return false;
    if (!bPackMode && baseNames.empty())
        return true;
    // The list becomes global before the first archive opens. If the second of two names fails,
    // archive 0 stays usable, but another PackInit returns false until PackShutdown has run.
    g_pPackArchives = new PackArchiveList;
    for (const std::string& baseName : baseNames) {
        auto pArchive = std::make_unique<cPackArchive>();
        if (!pArchive->Open(baseName.c_str(), bCreate))
            return false;
        g_pPackArchives->push_back(std::move(pArchive));
    }
    return true;
}

void PackShutdown()
{
    // Deleting null is harmless, so this also works when PackInit made no list, and a second call
    // does nothing.
    delete g_pPackArchives; // each archive closes its files
    g_pPackArchives = nullptr;
    delete[] g_pPackCopyBuffer; // the launcher's writing session (PackOpenForWriting)
    g_pPackCopyBuffer = nullptr;
}

cPackArchive* PackGetArchive(int iArchive)
{
    // The negative test must come before the cast: -1 as size_t would be a huge number.
    if (g_pPackArchives == nullptr || iArchive < 0 || static_cast<size_t>(iArchive) >= g_pPackArchives->size())
        return nullptr;
    return (*g_pPackArchives)[static_cast<size_t>(iArchive)].get();
}

uint32_t PackReadFile(int iArchive, char** ppBuffer, const char* szPath)
{
    if (ppBuffer != nullptr)
        *ppBuffer = nullptr;
    cPackArchive* pArchive = PackGetArchive(iArchive);
    return pArchive ? pArchive->ReadFile(ppBuffer, PackPathHash(szPath)) : 0;
}

const sHashRecord* PackFindFile(int iArchive, const char* szPath)
{
    return FindRecord(iArchive, szPath);
}

bool PackReadAt(int iArchive, char** ppBuffer, uint64_t uiOffset, uint32_t uiSize)
{
    if (ppBuffer == nullptr || *ppBuffer == nullptr)
        return false;
    cPackArchive* pArchive = PackGetArchive(iArchive);
    if (pArchive == nullptr) {
        // The caller's buffer is zeroed here too, so a missing archive leaves no old bytes in it,
        // just like a failed read.
        std::memset(*ppBuffer, 0, uiSize);
        return false;
    }
    return pArchive->ReadAt(*ppBuffer, uiOffset, uiSize);
}

bool PackHasFile(int iArchive, const char* szPath)
{
    return FindRecord(iArchive, szPath) != nullptr;
}

bool FileExistsInPackOrDisk(int iArchive, const char* szPath)
{
    // The archive is asked first; the disk is touched only when the archive has no such file.
    if (PackHasFile(iArchive, szPath))
        return true;
    if (szPath == nullptr || *szPath == '\0')
        return false;
    const DWORD dwAttributes = GetFileAttributesA(szPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool PackLock(int iArchive)
{
    cPackArchive* pArchive = PackGetArchive(iArchive);
    if (pArchive == nullptr || !pArchive->IsOpen())
        return false;
    // The lock stays held after the return, so each true result needs one PackUnlock; after false
    // there must be none.
    pArchive->GetData()->Lock();
    return true;
}

void PackUnlock(int iArchive)
{
    cPackArchive* pArchive = PackGetArchive(iArchive);
    if (pArchive != nullptr && pArchive->IsOpen())
        pArchive->GetData()->Unlock();
}

int PackSeekToFile(int iArchive, const char* szPath)
{
    const sHashRecord* pRecord = FindRecord(iArchive, szPath);
    if (pRecord == nullptr)
        return 0;
    // A record is found only in an open archive, so neither pointer in this chain can be null.
    const int iDescriptor = PackGetArchive(iArchive)->GetData()->SeekTo(pRecord->offset);
    // Zero and negative results both become 0, leaving callers a single failure value to test.
    return iDescriptor > 0 ? iDescriptor : 0;
}
