/*
 * Moves bytes between callers and a C file through one buffer, which serves reading or writing
 * according to the open mode. When reading, the file stands at the end of the buffered bytes, so
 * Seek has to correct relative offsets; when writing, the buffer holds bytes the file has not
 * received yet. Transfers from NiByteStream arrive through the plain or swapping functions and end
 * in Read and Write, which leave m_uiPosition to the caller. Flush empties the buffer before Seek
 * moves the file and before Read or Write goes past what the buffer can serve.
 */
#include "engine/system/NiBufferedFile.h"

#include <cstring>

namespace {

// Binary mode keeps Windows from translating line ends, so byte counts match the file. Write mode
// empties an existing file, and an unknown mode value opens for reading.
const char* OpenModeText(NiFileMode mode)
{
    switch (mode) {
    case NI_FILE_WRITE:
        return "wb";
    case NI_FILE_APPEND:
        return "ab";
    default:
        return "rb";
    }
}

} // namespace

NiBufferedFile::NiBufferedFile(const char* path, NiFileMode mode, unsigned int bufferSize)
    : m_uiBufferSize(bufferSize), m_eMode(mode)
{
    m_pkFile = path ? std::fopen(path, OpenModeText(mode)) : nullptr;
    m_bGood = m_pkFile != nullptr;
    if (m_bGood && bufferSize > 0) {
        m_pucBuffer = static_cast<unsigned char*>(NiMemAlloc(bufferSize));
        if (!m_pucBuffer) {
            m_uiBufferSize = 0;  // unbuffered rather than broken
        }
    } else {
        m_uiBufferSize = 0;
    }
    // Set even when the open failed: transfers then reach Read and Write, which return 0 while
    // m_bGood is false.
    m_pfnRead = PlainRead;
    m_pfnWrite = PlainWrite;
}

NiBufferedFile::~NiBufferedFile()
{
    if (m_bGood && m_pkFile) {
        Flush();
    }
    if (m_pkFile) {
        std::fclose(m_pkFile);
        m_pkFile = nullptr;
    }
    NiMemFree(m_pucBuffer);
    m_pucBuffer = nullptr;
}

void NiBufferedFile::SeekRelative(int offset)
{
    Seek(offset, NI_SEEK_CUR);
}

// The buffer holds bytes in file order and swapping touches only the caller's data or a copy of
// it, so a switch in mid-stream affects just the transfers that follow.
void NiBufferedFile::SetEndianSwap(bool swap)
{
    m_pfnRead = swap ? SwapRead : PlainRead;
    m_pfnWrite = swap ? SwapWrite : PlainWrite;
}

// Serves what the buffer holds, then turns to the file. With a buffer of 8 bytes, 3 of them
// unread, a read of 7 copies 3, refills 8 and copies 4, leaving the offset at 4.
unsigned int NiBufferedFile::Read(void* destination, unsigned int bytes)
{
    if (!m_bGood) {
        return 0;
    }
    auto* out = static_cast<unsigned char*>(destination);
    unsigned int buffered = m_uiBufferValid - m_uiBufferOffset;
    if (bytes <= buffered) {
        std::memcpy(out, m_pucBuffer + m_uiBufferOffset, bytes);
        m_uiBufferOffset += bytes;
        return bytes;
    }
    if (buffered > 0) {
        std::memcpy(out, m_pucBuffer + m_uiBufferOffset, buffered);
    }
    // The unread bytes are already copied out, so forgetting the buffer here loses nothing.
    Flush();
    unsigned int rest = bytes - buffered;
    // A rest larger than the buffer goes straight to the destination, which also covers a buffer
    // size of 0.
    if (rest > m_uiBufferSize) {
        return buffered + static_cast<unsigned int>(std::fread(out + buffered, 1, rest, m_pkFile));
    }
    m_uiBufferValid = static_cast<unsigned int>(std::fread(m_pucBuffer, 1, m_uiBufferSize, m_pkFile));
    unsigned int take = rest < m_uiBufferValid ? rest : m_uiBufferValid;
    std::memcpy(out + buffered, m_pucBuffer, take);
    m_uiBufferOffset = take;
    return buffered + take;
}

unsigned int NiBufferedFile::Write(const void* source, unsigned int bytes)
{
    if (!m_bGood) {
        return 0;
    }
    const auto* in = static_cast<const unsigned char*>(source);
    unsigned int room = m_uiBufferSize - m_uiBufferOffset;
    if (bytes <= room) {
        if (bytes > 0) {
            std::memcpy(m_pucBuffer + m_uiBufferOffset, in, bytes);
        }
        m_uiBufferOffset += bytes;
        return bytes;
    }
    // Tops up the buffer so that it goes out full. With 8 bytes of buffer and 6 in use, a write of
    // 5 adds 2, flushes 8 and keeps the last 3.
    if (room > 0) {
        std::memcpy(m_pucBuffer + m_uiBufferOffset, in, room);
        m_uiBufferOffset += room;
    }
    if (!Flush()) {
        return 0;
    }
    unsigned int rest = bytes - room;
    // A rest of exactly the buffer size is written directly too, and so is each non-empty write
    // when the buffer size is 0.
    if (rest >= m_uiBufferSize) {
        return room + static_cast<unsigned int>(std::fwrite(in + room, 1, rest, m_pkFile));
    }
    std::memcpy(m_pucBuffer, in + room, rest);
    m_uiBufferOffset = rest;
    return bytes;  // the room filled first plus the rest, buffered
}

bool NiBufferedFile::Flush()
{
    if (m_eMode == NI_FILE_WRITE || m_eMode == NI_FILE_APPEND) {
        if (m_uiBufferOffset > 0 && m_pkFile) {
            size_t written = std::fwrite(m_pucBuffer, 1, m_uiBufferOffset, m_pkFile);
            if (written != m_uiBufferOffset) {
                m_bGood = false;
                return false;
            }
        }
    } else {
        // The file does not move back over the forgotten bytes, so Seek must work out its
        // correction before it calls Flush.
        m_uiBufferValid = 0;
    }
    m_uiBufferOffset = 0;
    return true;
}

void NiBufferedFile::Seek(int offset, int origin)
{
    if (!m_bGood) {
        return;
    }
    if (origin == NI_SEEK_CUR) {
        long long inside = static_cast<long long>(m_uiBufferOffset) + offset;
        if (inside >= 0 && inside < static_cast<long long>(m_uiBufferValid)) {
            m_uiBufferOffset = static_cast<unsigned int>(inside);
            m_uiPosition += static_cast<unsigned int>(offset);
            return;
        }
        // With offset 10 of 100 valid bytes, a step of 200 becomes 200 + 10 - 100 = 110 from where
        // the file stands.
        if (m_eMode == NI_FILE_READ) {
            // The file stands at the end of the buffered bytes.
            offset += static_cast<int>(m_uiBufferOffset) - static_cast<int>(m_uiBufferValid);
        }
    }
    Flush();
    int whence = origin == NI_SEEK_CUR ? SEEK_CUR : origin == NI_SEEK_END ? SEEK_END : SEEK_SET;
    m_bGood = std::fseek(m_pkFile, offset, whence) == 0;
    if (m_bGood) {
        m_uiPosition = static_cast<unsigned int>(std::ftell(m_pkFile));
    }
}

unsigned int NiBufferedFile::GetFileSize()
{
    if (!m_pkFile) {
        return 0;
    }
    long current = std::ftell(m_pkFile);
    if (current < 0) {
        return 0;
    }
    std::fseek(m_pkFile, 0, SEEK_END);
    long end = std::ftell(m_pkFile);
    // Going back keeps the file at the end of the buffered bytes, which later reads and relative
    // seeks rely on.
    std::fseek(m_pkFile, current, SEEK_SET);
    return end < 0 ? 0 : static_cast<unsigned int>(end);
}

// --- transfer functions --------------------------------------------------------------------------

unsigned int NiBufferedFile::PlainRead(NiByteStream* stream, void* buffer, unsigned int bytes,
                                       const unsigned int*, unsigned int)
{
    // The cast is unchecked and needs a NiBufferedFile; Read is virtual, so a derived class's
    // version is the one called.
    return static_cast<NiBufferedFile*>(stream)->Read(buffer, bytes);
}

unsigned int NiBufferedFile::PlainWrite(NiByteStream* stream, const void* buffer, unsigned int bytes,
                                        const unsigned int*, unsigned int)
{
    return static_cast<NiBufferedFile*>(stream)->Write(buffer, bytes);
}

unsigned int NiBufferedFile::SwapRead(NiByteStream* stream, void* buffer, unsigned int bytes,
                                      const unsigned int* elementSizes, unsigned int elementSizeCount)
{
    if (elementSizeCount == 0) {
        return 0;
    }
    return ReadThenSwap(&PlainRead, stream, buffer, bytes, elementSizes, elementSizeCount);
}

unsigned int NiBufferedFile::SwapWrite(NiByteStream* stream, const void* buffer, unsigned int bytes,
                                       const unsigned int* elementSizes, unsigned int elementSizeCount)
{
    if (elementSizeCount == 0) {
        return 0;
    }
    return WriteSwappedCopy(&PlainWrite, stream, buffer, bytes, elementSizes, elementSizeCount);
}
