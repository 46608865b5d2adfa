#pragma once
// One resource archive: the data file and its index, both owned.

#include "pack/cHashFile.h"
#include "pack/cPackFile.h"

#include <cstdint>
#include <memory>

class cPackArchive
{
public:
    cPackArchive();
    ~cPackArchive();

    cPackArchive(const cPackArchive&) = delete;
    cPackArchive& operator=(const cPackArchive&) = delete;

    // Opens "<base>.hf" and "<base>.pf" when both exist (the data file read-write when bCreate is
    // set). When either is missing: with bCreate, Create; without it, false. A short index or data file
    // opens (the files it lost read as absent) and is logged as damaged in the critical log.
    bool Open(const char* szBaseName, bool bCreate);
    // Makes a new empty pair (overwriting existing files): both files are exactly 8 bytes,
    // {16, 0}. The archive stays open for writing. False when either file cannot be written.
    bool Create(const char* szBaseName);
    void Close();

    bool IsOpen() const { return m_pIndex && m_pData && m_pData->IsOpen(); }

    // Reading. Every lookup treats a record whose bytes are not inside the data file as absent.
    const sHashRecord* FindFile(uint32_t uiKey) const;
    // Reads a whole file into a new char[] (release with delete[]); returns its size. 0 and a null
    // buffer when the file is absent, empty or cannot be read.
    uint32_t ReadFile(char** ppBuffer, uint32_t uiKey);
    bool ReadAt(void* pBuffer, uint64_t uiOffset, uint32_t uiSize);

    // Writing (the launcher's appending writer and test fixtures; no reader may run meanwhile).
    void ReserveRecords(uint32_t uiCount);
    // Stores a file's bytes under an archive path: over its old copy when that record's capacity
    // holds them, otherwise appended at the end of the data file after an entry header. False for an
    // empty path, one longer than 259 bytes or one whose key is 0, and on any write failure.
    bool AddFileData(const char* szArchivePath, const void* pData, uint32_t uiSize);
    // The same with the bytes of a disk file, copied through the caller's buffer.
    bool AddFile(const char* szSourcePath, const char* szArchivePath, char* pCopyBuffer, uint32_t uiBufferSize);
    bool SaveIndex();

    cHashFile* GetIndex() const { return m_pIndex.get(); }
    cPackFile* GetData() const { return m_pData.get(); }

private:
    // Logs a data file too short for files its index lists (those files read as absent).
    void LogFilesOutsideData() const;
    // Finds where a file of `size` bytes goes; appends the entry header for a new copy.
    bool PrepareWrite(const char* szArchivePath, uint32_t uiSize, uint64_t* pOffset, bool* pNewRecord);
    bool FinishWrite(const char* szArchivePath, uint64_t uiOffset, uint32_t uiSize, bool bNewRecord);

    std::unique_ptr<cPackFile> m_pData;
    std::unique_ptr<cHashFile> m_pIndex;
};
