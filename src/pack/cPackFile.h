#pragma once
// One archive data file (".pf"), opened once and kept open (exclusively while the game runs). One
// descriptor serves every thread: all use of its position goes through the file's CSSpinLock, which
// is re-entrant for the thread that holds it.

#include "base/CSSpinLock.h"

#include <cstdint>

class cHashFile;

class cPackFile
{
public:
    enum eOpenResult {
        OPEN_OK = 0,
        OPEN_ALREADY = 16, // a descriptor is open already
        OPEN_FAILED = 18,  // cannot be opened, or its header cannot be read ("PackFile Error" box)
    };

    static constexpr int kSpinCount = 4000;

    cPackFile();
    ~cPackFile();

    cPackFile(const cPackFile&) = delete;
    cPackFile& operator=(const cPackFile&) = delete;

    // Opens an existing data file, read-only or (bWrite) read-write, denying other processes any
    // access while it is open. Only to write are its hidden and read-only attributes cleared first.
    int Open(cHashFile* pIndex, const char* szPath, bool bWrite);
    // Creates (or empties) the data file with its 8-byte header and keeps it open read-write.
    // False with the "PackFile Error" box when it cannot be created, false when the header cannot
    // be written.
    bool Create(cHashFile* pIndex, const char* szPath);
    void Close();

    // Reads `size` bytes at an absolute offset under the lock. The range must lie inside the data
    // file; on any failure the buffer is zero-filled and the result is false.
    bool ReadAt(void* pBuffer, uint64_t uiOffset, uint32_t uiSize);
    // Writes at an absolute offset (the file grows as needed), under the lock.
    bool WriteAt(const void* pData, uint64_t uiOffset, uint32_t uiSize);
    // Positions the descriptor without taking the lock (the caller holds it); the descriptor, or -1
    // when the seek fails or no file is open.
    int SeekTo(uint64_t uiOffset);

    void Lock() { m_lock.Lock(); }
    void Unlock() { m_lock.Unlock(); }

    bool IsOpen() const { return m_iDescriptor >= 0; }
    // Current length of the data file in bytes (kept up to date by the writes through this object).
    uint64_t GetSize() const { return m_uiSize; }
    // True when [offset, offset + size) lies in the data file after its header.
    bool Contains(uint64_t uiOffset, uint64_t uiSize) const;
    const char* GetPath() const { return m_szPath; }
    cHashFile* GetIndex() const { return m_pIndex; }
    uint32_t GetVersion() const { return m_uiVersion; }
    uint32_t GetReserved() const { return m_uiReserved; }

private:
    bool ReadHeader();

    char m_szPath[260];
    uint32_t m_uiVersion;
    uint32_t m_uiReserved;
    int m_iDescriptor; // -1 while closed
    uint64_t m_uiSize;
    cHashFile* m_pIndex;
    CSSpinLock m_lock;
};
