/*
 * Serves file reads and writes straight from a block of memory through a single offset,
 * m_uiBufferOffset. Seek places that offset, and Read and Write copy from it and advance it by the
 * bytes they moved. It never passes m_uiFileSize, so the unsigned subtraction that gives the
 * remaining bytes cannot wrap.
 */
#include "engine/system/NiMemoryFile.h"

#include <cstring>

NiMemoryFile::NiMemoryFile(void* buffer, NiFileMode mode, unsigned int size)
{
    m_pucBuffer = static_cast<unsigned char*>(buffer);
    m_uiBufferSize = size;
    m_uiBufferValid = size;
    m_uiBufferOffset = 0;
    m_uiFileSize = size;
    m_eMode = mode;
    m_bGood = true;
    m_pfnRead = PlainRead;
    m_pfnWrite = PlainWrite;
}

NiMemoryFile::~NiMemoryFile()
{
    // The base destructor frees the buffer; there is nothing to flush and no file to close.
    m_bGood = false;
}

void NiMemoryFile::Seek(int offset, int origin)
{
    // Worked out in 64 bits, because adding a negative offset to an unsigned position would wrap.
    // From position 40, an offset of -50 gives -10, which becomes 0.
    long long base = origin == NI_SEEK_SET ? 0
                   : origin == NI_SEEK_CUR ? static_cast<long long>(m_uiBufferOffset)
                                           : static_cast<long long>(m_uiFileSize);
    long long target = base + offset;
    // Kept inside the file, so that a later read never leaves the block.
    if (target < 0) {
        target = 0;
    } else if (target > static_cast<long long>(m_uiFileSize)) {
        target = m_uiFileSize;
    }
    m_uiBufferOffset = static_cast<unsigned int>(target);
    m_uiPosition = m_uiBufferOffset;
}

unsigned int NiMemoryFile::Read(void* destination, unsigned int bytes)
{
    // At the end this is 0, so nothing is copied and the caller gets 0.
    unsigned int remaining = m_uiFileSize - m_uiBufferOffset;
    unsigned int take = bytes < remaining ? bytes : remaining;
    if (take > 0) {
        std::memcpy(destination, m_pucBuffer + m_uiBufferOffset, take);
        m_uiBufferOffset += take;
    }
    return take;
}

unsigned int NiMemoryFile::Write(const void* source, unsigned int bytes)
{
    unsigned int remaining = m_uiFileSize - m_uiBufferOffset;
    unsigned int put = bytes < remaining ? bytes : remaining;
    if (put > 0) {
        std::memcpy(m_pucBuffer + m_uiBufferOffset, source, put);
        m_uiBufferOffset += put;
    }
    return put;
}
