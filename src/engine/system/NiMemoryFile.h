#pragma once
// A byte stream over a block of memory that already holds a whole file (for example a file read
// out of a resource archive). The stream owns the block and frees it with NiMemFree, so the block
// must come from NiMemAlloc.

#include "engine/system/NiBufferedFile.h"

class NiMemoryFile : public NiBufferedFile {
public:
    NiMemoryFile(void* buffer, NiFileMode mode, unsigned int size);
    ~NiMemoryFile() override;

    // Moves the read offset and the position for every origin; the result is kept inside [0, size].
    void Seek(int offset, int origin) override;
    unsigned int GetFileSize() override { return m_uiFileSize; }
    virtual void* GetBuffer() { return m_pucBuffer; }

    // Plain transfers: a read that asks for more than remains returns the bytes that remain; a
    // write stores what fits in the block (the block never grows).
    unsigned int Read(void* destination, unsigned int bytes) override;
    unsigned int Write(const void* source, unsigned int bytes) override;
    bool Flush() override { return true; }  // nothing is ever pending

private:
    unsigned int m_uiFileSize = 0;
};
