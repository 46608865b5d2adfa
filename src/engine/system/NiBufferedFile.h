#pragma once
// A byte stream over a buffered run-time file, opened in binary mode.
//
// A file that cannot be opened gives a stream whose IsGood is false; every transfer on it returns 0.
// A short write while flushing, or a failed seek, clears the good flag.

#include "engine/system/NiByteStream.h"

#include <cstdio>

enum NiFileMode : unsigned int {
    NI_FILE_READ = 0,    // "rb"
    NI_FILE_WRITE = 1,   // "wb"
    NI_FILE_APPEND = 2,  // "ab"
};

enum NiSeekOrigin : int {
    NI_SEEK_SET = 0,
    NI_SEEK_CUR = 1,
    NI_SEEK_END = 2,
};

class NiBufferedFile : public NiByteStream {
public:
    // A buffer of `bufferSize` bytes is allocated only when the file opened and the size is not 0.
    NiBufferedFile(const char* path, NiFileMode mode, unsigned int bufferSize);
    ~NiBufferedFile() override;  // flushes and closes

    bool IsGood() const override { return m_bGood; }
    void SeekRelative(int offset) override;  // Seek(offset, NI_SEEK_CUR)
    void SetEndianSwap(bool swap) override;
    virtual void Seek(int offset, int origin);
    virtual unsigned int GetFileSize();  // bytes still in the write buffer are not counted

    // Plain (unswapped) transfers; both return the bytes really moved.
    virtual unsigned int Read(void* destination, unsigned int bytes);
    virtual unsigned int Write(const void* source, unsigned int bytes);
    // Writes out buffered bytes (write and append modes) or forgets them (read mode).
    virtual bool Flush();

    NiFileMode GetMode() const { return m_eMode; }
    unsigned int GetBufferSize() const { return m_uiBufferSize; }

protected:
    NiBufferedFile() = default;  // for NiMemoryFile, which fills the fields itself

    static unsigned int PlainRead(NiByteStream* stream, void* buffer, unsigned int bytes,
                                  const unsigned int* elementSizes, unsigned int elementSizeCount);
    static unsigned int PlainWrite(NiByteStream* stream, const void* buffer, unsigned int bytes,
                                   const unsigned int* elementSizes, unsigned int elementSizeCount);
    static unsigned int SwapRead(NiByteStream* stream, void* buffer, unsigned int bytes,
                                 const unsigned int* elementSizes, unsigned int elementSizeCount);
    static unsigned int SwapWrite(NiByteStream* stream, const void* buffer, unsigned int bytes,
                                  const unsigned int* elementSizes, unsigned int elementSizeCount);

    unsigned int m_uiBufferSize = 0;    // capacity of the buffer
    unsigned int m_uiBufferValid = 0;   // bytes valid in the buffer when reading
    unsigned int m_uiBufferOffset = 0;  // current offset in the buffer
    unsigned char* m_pucBuffer = nullptr;
    FILE* m_pkFile = nullptr;
    NiFileMode m_eMode = NI_FILE_READ;
    bool m_bGood = false;
};
