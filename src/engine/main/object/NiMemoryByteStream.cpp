/*
 * Keeps a position, an end and a capacity over one block of memory and moves bytes between that
 * block and the caller. Transfers through the stream interface go by two function pointers: the
 * plain pair calls Read and Write, and the swapping pair wraps the plain pair in an element swap.
 * Write calls Grow when the bytes do not fit, and Grow asks the process-wide growth function for
 * the new capacity.
 */
#include "engine/main/object/NiMemoryByteStream.h"

#include <atomic>
#include <cstring>

namespace {

// Both settings are shared by all streams of the process. Relaxed order is enough, as each is a
// single value that guards no other data.
std::atomic<NiMemoryByteStream::GrowthFunction> s_pfnGrowth{&NiMemoryByteStream::DefaultGrowth};
std::atomic<uint32_t> s_uiGrowthStep{NiMemoryByteStream::DEFAULT_GROWTH_STEP};

} // namespace

// The const is cast away only to share the buffer member: m_bReadOnly makes Write refuse and keeps
// the destructor off the block. A null block counts as size 0.
NiMemoryByteStream::NiMemoryByteStream(const void* block, uint32_t size)
    : m_pcBuffer(static_cast<char*>(const_cast<void*>(block))),
      m_uiEnd(block ? size : 0),
      m_uiCapacity(block ? size : 0),
      m_bReadOnly(true)
{
    m_pfnRead = &PlainRead;
    m_pfnWrite = &PlainWrite;
}

NiMemoryByteStream::NiMemoryByteStream()
    : m_pcBuffer(static_cast<char*>(NiMemAlloc(INITIAL_CAPACITY)))
{
    // After a failed allocation the capacity is 0, so the first Write of any bytes tries again
    // through Grow.
    m_uiCapacity = m_pcBuffer ? INITIAL_CAPACITY : 0;
    m_pfnRead = &PlainRead;
    m_pfnWrite = &PlainWrite;
}

NiMemoryByteStream::~NiMemoryByteStream()
{
    if (!m_bReadOnly && !m_bDetached) {
        NiMemFree(m_pcBuffer);
    }
}

void NiMemoryByteStream::SeekRelative(int offset)
{
    // The sum is 64-bit so that it cannot wrap before the check. With a capacity of 1024, a move
    // from 1000 by 23 lands on 1023, and one by 24 is ignored.
    const int64_t target = static_cast<int64_t>(m_uiPos) + offset;
    if (target >= 0 && target < static_cast<int64_t>(m_uiCapacity)) {
        m_uiPos = static_cast<uint32_t>(target);
        m_uiPosition = m_uiPos;
    }
}

void NiMemoryByteStream::SetEndianSwap(bool swap)
{
    m_pfnRead = swap ? &SwapRead : &PlainRead;
    m_pfnWrite = swap ? &SwapWrite : &PlainWrite;
}

char* NiMemoryByteStream::Detach()
{
    // Writes are refused from here on, since growing would free a block that is now the caller's.
    m_bDetached = true;
    return m_pcBuffer;
}

uint32_t NiMemoryByteStream::DefaultGrowth(uint32_t capacity, uint32_t needed, uint32_t free)
{
    const uint32_t step = s_uiGrowthStep.load(std::memory_order_relaxed);
    // With capacity 1024 and 24 free, a need of 100 doubles to 2048, while a need of 2000 exceeds
    // 1048 and gives 1024 - 24 + 2000 = 3000, an exact fit. With the 32 MiB step, a full 64 MiB
    // block that needs a little more goes to 96 MiB, not 128.
    uint32_t grown = (needed > capacity + free) ? capacity - free + needed : 2 * capacity;
    if (grown - capacity > step && needed - free < step) {
        grown = capacity + step;
    }
    return grown;
}

void NiMemoryByteStream::SetGrowthFunction(GrowthFunction function)
{
    s_pfnGrowth.store(function ? function : &DefaultGrowth, std::memory_order_relaxed);
}

void NiMemoryByteStream::SetGrowthStep(uint32_t step)
{
    s_uiGrowthStep.store(step, std::memory_order_relaxed);
}

uint32_t NiMemoryByteStream::GetGrowthStep()
{
    return s_uiGrowthStep.load(std::memory_order_relaxed);
}

uint32_t NiMemoryByteStream::Read(void* destination, uint32_t bytes)
{
    // Must come before the subtraction below, which is unsigned and would wrap with the position
    // past the end.
    if (!m_pcBuffer || m_uiPos >= m_uiEnd) {
        return 0;
    }
    if (bytes > m_uiEnd - m_uiPos) {
        bytes = m_uiEnd - m_uiPos;
    }
    std::memcpy(destination, m_pcBuffer + m_uiPos, bytes);
    m_uiPos += bytes;
    return bytes;
}

bool NiMemoryByteStream::Grow(uint32_t bytes)
{
    const uint32_t free = m_uiCapacity - m_uiPos;
    const uint64_t required = static_cast<uint64_t>(m_uiPos) + bytes;
    uint32_t capacity = s_pfnGrowth.load(std::memory_order_relaxed)(m_uiCapacity, bytes, free);
    // The arithmetic is 32-bit: a result that wrapped, or a replacement function that answers too
    // little, must never let the copy below run past the new block.
    if (capacity < required) {
        if (required > UINT32_MAX) {
            return false;
        }
        capacity = static_cast<uint32_t>(required);
    }
    // The old block is freed only after the new one is filled, so a failed growth loses nothing.
    char* buffer = static_cast<char*>(NiMemAlloc(capacity));
    if (!buffer) {
        return false;
    }
    if (m_uiEnd) {
        std::memcpy(buffer, m_pcBuffer, m_uiEnd);
    }
    NiMemFree(m_pcBuffer);
    m_pcBuffer = buffer;
    m_uiCapacity = capacity;
    return true;
}

uint32_t NiMemoryByteStream::Write(const void* source, uint32_t bytes)
{
    if (m_bReadOnly || m_bDetached) {
        return 0;
    }
    if (m_uiPos > m_uiCapacity) {
        return 0;
    }
    if (bytes > m_uiCapacity - m_uiPos && !Grow(bytes)) {
        return 0;
    }
    std::memcpy(m_pcBuffer + m_uiPos, source, bytes);
    m_uiPos += bytes;
    // A write that goes back over earlier bytes leaves the end where it was.
    if (m_uiPos > m_uiEnd) {
        m_uiEnd = m_uiPos;
    }
    return bytes;
}

unsigned int NiMemoryByteStream::PlainRead(NiByteStream* stream, void* buffer, unsigned int bytes,
                                           const unsigned int*, unsigned int)
{
    return static_cast<NiMemoryByteStream*>(stream)->Read(buffer, bytes);
}

unsigned int NiMemoryByteStream::PlainWrite(NiByteStream* stream, const void* buffer, unsigned int bytes,
                                            const unsigned int*, unsigned int)
{
    return static_cast<NiMemoryByteStream*>(stream)->Write(buffer, bytes);
}

unsigned int NiMemoryByteStream::SwapRead(NiByteStream* stream, void* buffer, unsigned int bytes,
                                          const unsigned int* elementSizes, unsigned int elementSizeCount)
{
    if (bytes == 0) {
        return 0;
    }
    return ReadThenSwap(&PlainRead, stream, buffer, bytes, elementSizes, elementSizeCount);
}

unsigned int NiMemoryByteStream::SwapWrite(NiByteStream* stream, const void* buffer, unsigned int bytes,
                                           const unsigned int* elementSizes, unsigned int elementSizeCount)
{
    if (bytes == 0) {
        return 0;
    }
    return WriteSwappedCopy(&PlainWrite, stream, buffer, bytes, elementSizes, elementSizeCount);
}
