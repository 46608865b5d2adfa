/*
 * Turns typed and text transfers into calls of two function pointers that a derived class
 * installs, so the same callers work with plain or byte-swapping streams. The helpers here pass an
 * element size and then advance the position by what was really moved, even when that is less than
 * asked. SwapBytes does the reversing for both swapping helpers: on the caller's buffer after a
 * read, on a temporary copy before a write.
 */
#include "engine/system/NiByteStream.h"

#include <cstring>
#include <utility>

NiByteStream::~NiByteStream() = default;

unsigned int NiByteStream::GetPosition() const
{
    return m_uiPosition;
}

unsigned int NiByteStream::ReadElements(void* buffer, unsigned int bytes, const unsigned int* elementSizes,
                                        unsigned int elementSizeCount)
{
    // A stream whose function was not installed transfers nothing and reports 0.
    return m_pfnRead ? m_pfnRead(this, buffer, bytes, elementSizes, elementSizeCount) : 0;
}

unsigned int NiByteStream::WriteElements(const void* buffer, unsigned int bytes, const unsigned int* elementSizes,
                                         unsigned int elementSizeCount)
{
    return m_pfnWrite ? m_pfnWrite(this, buffer, bytes, elementSizes, elementSizeCount) : 0;
}

unsigned int NiByteStream::ReadBytes(void* buffer, unsigned int bytes)
{
    const unsigned int elementSize = 1;
    unsigned int read = ReadElements(buffer, bytes, &elementSize, 1);
    m_uiPosition += read;
    return read;
}

unsigned int NiByteStream::WriteBytes(const void* buffer, unsigned int bytes)
{
    const unsigned int elementSize = 1;
    unsigned int written = WriteElements(buffer, bytes, &elementSize, 1);
    m_uiPosition += written;
    return written;
}

unsigned int NiByteStream::Read4(void* value)
{
    // One element of 4 bytes is what makes a swapping stream reverse the value; four elements of
    // size 1 would arrive unswapped.
    const unsigned int elementSize = 4;
    unsigned int read = ReadElements(value, 4, &elementSize, 1);
    m_uiPosition += read;
    return read;
}

unsigned int NiByteStream::Write4(const void* value)
{
    const unsigned int elementSize = 4;
    unsigned int written = WriteElements(value, 4, &elementSize, 1);
    m_uiPosition += written;
    return written;
}

// A result of 0 with a size of 2 or more means no data was left, since an empty line still counts
// its line feed. A line too long for the buffer is continued by the next call: with size 4,
// "abcdef" gives "abc" and then "def".
unsigned int NiByteStream::ReadLine(char* buffer, unsigned int size)
{
    if (size < 2) {
        if (buffer && size == 1) {
            buffer[0] = '\0';
        }
        return 0;
    }
    const unsigned int elementSize = 1;
    unsigned int total = 0;
    unsigned int stored = 0;
    while (stored < size - 1) {
        char c;
        unsigned int read = ReadElements(&c, 1, &elementSize, 1);
        m_uiPosition += read;
        total += read;
        if (read != 1 || c == '\n') {
            break;
        }
        // A dropped carriage return takes no room in the buffer but is counted in the total.
        if (c != '\r') {
            buffer[stored++] = c;
        }
    }
    buffer[stored] = '\0';
    return total;
}

// Needs a non-null text. It stops at the first character that cannot be written, so a result below
// the text's length means failure.
unsigned int NiByteStream::WriteString(const char* text)
{
    const unsigned int elementSize = 1;
    unsigned int written = 0;
    for (; *text; ++text) {
        unsigned int result = WriteElements(text, 1, &elementSize, 1);
        m_uiPosition += result;
        if (result != 1) {
            break;
        }
        ++written;
    }
    return written;
}

void SwapBytes(void* buffer, unsigned int bytes, const unsigned int* elementSizes, unsigned int elementSizeCount)
{
    // Single bytes have no order to reverse, and with no sizes at all the loop below would never
    // advance.
    if (elementSizeCount == 0 || (elementSizeCount == 1 && elementSizes[0] == 1)) {
        return;
    }
    auto* p = static_cast<unsigned char*>(buffer);
    unsigned int done = 0;
    while (done < bytes) {
        for (unsigned int i = 0; i < elementSizeCount && done < bytes; ++i) {
            unsigned int size = elementSizes[i];
            // A size of 0 would never advance either. With one size of 4 and 10 bytes, bytes 0 to
            // 7 are reversed in two groups and the last 2 are left.
            if (size == 0 || done + size > bytes) {
                return;  // a partial element at the end stays as it is
            }
            if (size == 2 || size == 4 || size == 8) {
                // Swaps from both ends towards the middle, so 01 02 03 04 becomes 04 03 02 01.
                for (unsigned int a = 0, b = size - 1; a < b; ++a, --b) {
                    std::swap(p[done + a], p[done + b]);
                }
            }
            done += size;
        }
    }
}

unsigned int ReadThenSwap(NiStreamReadFn plainRead, NiByteStream* stream, void* buffer, unsigned int bytes,
                          const unsigned int* elementSizes, unsigned int elementSizeCount)
{
    const unsigned int read = plainRead(stream, buffer, bytes, elementSizes, elementSizeCount);
    // Only the bytes that arrived are swapped, so the part of the buffer a short read did not fill
    // is not touched.
    SwapBytes(buffer, read, elementSizes, elementSizeCount);
    return read;
}

unsigned int WriteSwappedCopy(NiStreamWriteFn plainWrite, NiByteStream* stream, const void* buffer,
                              unsigned int bytes, const unsigned int* elementSizes, unsigned int elementSizeCount)
{
    // The caller's data is const and must keep its order, so the swap works on a copy that lives
    // until the write returns.
    void* copy = NiMemAlloc(bytes);
    if (!copy) {
        return 0;
    }
    std::memcpy(copy, buffer, bytes);
    SwapBytes(copy, bytes, elementSizes, elementSizeCount);
    const unsigned int written = plainWrite(stream, copy, bytes, elementSizes, elementSizeCount);
    NiMemFree(copy);
    return written;
}
