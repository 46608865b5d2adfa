// Opening, creating and reading an archive. The appending writer is in cPackArchive_write.cpp.
#include "pack/cPackArchive.h"

#include "pack/PackIo.h"

#include "base/CsLogFile.h"

#include <new>
#include <string>

cPackArchive::cPackArchive() = default;

cPackArchive::~cPackArchive()
{
    // Members are destroyed in reverse order of declaration, which would free the index before the
    // data file; Close releases the data file first.
    Close();
}

bool cPackArchive::Open(const char* szBaseName, bool bCreate)
{
    Close();
    if (szBaseName == nullptr)
        return false;
    const std::string indexPath = std::string(szBaseName) + ".hf";
    const std::string dataPath = std::string(szBaseName) + ".pf";
    // One missing half is enough: with bCreate, Create then starts both files afresh, so an
    // existing ".pf" without its ".hf" is replaced by an empty one.
    if (!PackPathExists(indexPath.c_str()) || !PackPathExists(dataPath.c_str()))
        return bCreate ? Create(szBaseName) : false;

    m_pIndex = std::make_unique<cHashFile>();
    // The index loads first because the data file's Open is given a pointer to it.
    if (m_pIndex->Load(indexPath.c_str()) != cHashFile::LOAD_OK) {
        m_pIndex.reset();
        return false;
    }
    m_pData = std::make_unique<cPackFile>();
    if (m_pData->Open(m_pIndex.get(), dataPath.c_str(), bCreate) != cPackFile::OPEN_OK) {
        Close();
        return false;
    }
    LogFilesOutsideData();
    return true;
}

void cPackArchive::LogFilesOutsideData() const
{
    uint32_t uiOutside = 0;
    m_pIndex->ForEachFile([&](const sHashRecord& kRecord) {
        // This is the same range test FindFile applies, so the files counted here are the ones it
        // reports as absent.
        if (!m_pData->Contains(kRecord.offset, kRecord.size))
            ++uiOutside;
    });
    if (uiOutside == 0)
        return;
    // A cut-short data file: those files read as absent, and a later "not found" is traced to here.
    WriteTextLog(g_pCriticalLog, L"Archive data file %hs is damaged: %u of %u files lie outside its %llu bytes",
                 m_pData->GetPath(), uiOutside, static_cast<unsigned>(m_pIndex->GetFileCount()),
                 static_cast<unsigned long long>(m_pData->GetSize()));
}

bool cPackArchive::Create(const char* szBaseName)
{
    Close();
    if (szBaseName == nullptr)
        return false;
    const std::string indexPath = std::string(szBaseName) + ".hf";
    const std::string dataPath = std::string(szBaseName) + ".pf";
    m_pIndex = std::make_unique<cHashFile>();
    m_pData = std::make_unique<cPackFile>();
    const bool bData = m_pData->Create(m_pIndex.get(), dataPath.c_str());
    // Reset must come before Save, which takes the path and version from it.
    m_pIndex->Reset(indexPath.c_str());
    const bool bIndex = m_pIndex->Save();
    // Both files are attempted before either result is tested. On failure the objects are
    // released, but files already made stay on disk.
    if (!bData || !bIndex) {
        Close();
        return false;
    }
    return true;
}

void cPackArchive::Close()
{
    m_pData.reset(); // closes the descriptor
    m_pIndex.reset();
}

const sHashRecord* cPackArchive::FindFile(uint32_t uiKey) const
{
    // 0 is the key of a null or empty path, so it never matches, even if the index holds a record
    // with that key.
    if (uiKey == 0 || !IsOpen())
        return nullptr;
    const sHashRecord* pRecord = m_pIndex->Find(uiKey);
    if (pRecord == nullptr || !m_pData->Contains(pRecord->offset, pRecord->size))
        return nullptr;
    return pRecord;
}

uint32_t cPackArchive::ReadFile(char** ppBuffer, uint32_t uiKey)
{
    if (ppBuffer == nullptr)
        return 0;
    *ppBuffer = nullptr;
    const sHashRecord* pRecord = FindFile(uiKey);
    // An empty file gives the same result as an absent one; FindFile can tell them apart.
    if (pRecord == nullptr || pRecord->size == 0)
        return 0;
    // The size comes from the index, so a failed allocation is reported as an unreadable file
    // instead of throwing.
    char* pBuffer = new (std::nothrow) char[pRecord->size];
    if (pBuffer == nullptr)
        return 0;
    if (!m_pData->ReadAt(pBuffer, pRecord->offset, pRecord->size)) {
        // The buffer reaches the caller only after a complete read, so on failure it has to be
        // freed here.
        delete[] pBuffer;
        return 0;
    }
    *ppBuffer = pBuffer;
    return pRecord->size;
}

bool cPackArchive::ReadAt(void* pBuffer, uint64_t uiOffset, uint32_t uiSize)
{
    // No record is consulted: the caller supplies an offset and size, normally from FindFile.
    return m_pData && m_pData->ReadAt(pBuffer, uiOffset, uiSize);
}
