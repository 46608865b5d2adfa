/*
 * Runs a writing session on top of the reader's archive list: PackOpenForWriting fills the list
 * through PackInit, and the other calls work on archive 0 until PackShutdown.
 */
#include "pack/PackWriter.h"

#include "pack/PackArchives.h"

bool g_bPackWrite = false;
char* g_pPackCopyBuffer = nullptr;

bool PackOpenForWriting(bool bPackMode, const char* szName, bool bCreate)
{
    if (g_pPackArchives != nullptr)
        return false;
    // Recorded before anything can fail, so the flag is set even when the open below returns
    // false.
    g_bPackWrite = bPackMode;
    const bool bNoName = szName == nullptr || *szName == '\0';
    if (!bPackMode && bNoName)
        return true;
    // The name test comes first because PackInit's list of std::string cannot be built from a null
    // pointer.
    if (bNoName || !PackInit(bPackMode, {szName}, bCreate))
        return false;
    if (bCreate && g_pPackCopyBuffer == nullptr)
        g_pPackCopyBuffer = new char[kPackCopyBufferSize];
    return true;
}

bool PackReserveRecords(uint32_t uiCount)
{
    cPackArchive* pArchive = PackGetArchive(0);
    if (pArchive == nullptr)
        return false;
    pArchive->ReserveRecords(uiCount);
    return true;
}

bool PackAddFile(const char* szSource, const char* szArchivePath)
{
    cPackArchive* pArchive = PackGetArchive(0);
    // The buffer exists only after an open with bCreate, so a session opened without it cannot add
    // files.
    if (pArchive == nullptr || g_pPackCopyBuffer == nullptr)
        return false;
    return pArchive->AddFile(szSource, szArchivePath, g_pPackCopyBuffer, kPackCopyBufferSize);
}

bool PackSaveIndex()
{
    cPackArchive* pArchive = PackGetArchive(0);
    return pArchive != nullptr && pArchive->SaveIndex();
}
