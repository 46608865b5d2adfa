#pragma once
// Base of every engine stream: a running position and two replaceable transfer functions.
//
// The transfer functions move bytes and, when byte swapping is on, reverse each element by the
// element sizes the caller passes (one size of 4 for an array of 32-bit values, 1 for raw bytes).
// They do NOT change the position: callers that use them directly (ReadElements, WriteElements)
// add what was moved with AddToPosition. ReadBytes, Read4, Write4, WriteBytes, ReadLine and
// WriteString keep the position themselves.

#include "engine/system/NiMemObject.h"

class NiByteStream;

using NiStreamReadFn = unsigned int (*)(NiByteStream* stream, void* buffer, unsigned int bytes,
                                        const unsigned int* elementSizes, unsigned int elementSizeCount);
using NiStreamWriteFn = unsigned int (*)(NiByteStream* stream, const void* buffer, unsigned int bytes,
                                         const unsigned int* elementSizes, unsigned int elementSizeCount);

class NiByteStream : public NiMemObject {
public:
    virtual ~NiByteStream();
    virtual bool IsGood() const = 0;
    virtual void SeekRelative(int offset) = 0;
    virtual unsigned int GetPosition() const;
    virtual void SetEndianSwap(bool swap) = 0;  // chooses plain or swapping transfer functions

    // Raw transfers through the read/write functions; the position is not changed.
    unsigned int ReadElements(void* buffer, unsigned int bytes, const unsigned int* elementSizes,
                              unsigned int elementSizeCount);
    unsigned int WriteElements(const void* buffer, unsigned int bytes, const unsigned int* elementSizes,
                               unsigned int elementSizeCount);
    void AddToPosition(unsigned int bytes) { m_uiPosition += bytes; }

    unsigned int ReadBytes(void* buffer, unsigned int bytes);         // element size 1; position += read
    unsigned int WriteBytes(const void* buffer, unsigned int bytes);  // element size 1; position += written
    unsigned int Read4(void* value);                                  // one 4-byte element, swapped if on
    unsigned int Write4(const void* value);
    // One text line of at most size - 1 characters: carriage returns are dropped, the line feed ends
    // the line and is not stored. Returns the bytes read (carriage returns and line feed included).
    unsigned int ReadLine(char* buffer, unsigned int size);
    unsigned int WriteString(const char* text);  // without its terminator; returns characters written

protected:
    NiByteStream() = default;

    unsigned int m_uiPosition = 0;
    NiStreamReadFn m_pfnRead = nullptr;
    NiStreamWriteFn m_pfnWrite = nullptr;
};

// Reverses the bytes of each element of `buffer`, walking the element sizes in order and repeating
// them until `bytes` are done: 2, 4 and 8-byte elements are reversed, other sizes left alone.
void SwapBytes(void* buffer, unsigned int bytes, const unsigned int* elementSizes, unsigned int elementSizeCount);

// The swapping transfer functions over a stream's plain ones: what the plain read brought in, then
// swapped; and a swapped copy handed to the plain write (0 when no copy can be made).
unsigned int ReadThenSwap(NiStreamReadFn plainRead, NiByteStream* stream, void* buffer, unsigned int bytes,
                          const unsigned int* elementSizes, unsigned int elementSizeCount);
unsigned int WriteSwappedCopy(NiStreamWriteFn plainWrite, NiByteStream* stream, const void* buffer,
                              unsigned int bytes, const unsigned int* elementSizes, unsigned int elementSizeCount);
