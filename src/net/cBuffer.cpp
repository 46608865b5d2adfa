/*
 * Moves bytes through a circular block: push and pop check the size under the ring's lock, then
 * CopyIn and CopyOut copy in one or two pieces and advance the write or read pointer. Used and
 * free sizes are worked out from those two pointers and the capacity, so no separate count has to
 * be kept in step. Create has to succeed first; until then the capacity is 0 and push refuses
 * every size.
 */
#include "net/cBuffer.h"

#include "net/NetLog.h"

#include <climits>
#include <cstring>
#include <new>

cBuffer::~cBuffer()
{
    cLockGuard guard(this);
    delete[] m_pBlock;
}

bool cBuffer::Create(int unit, int count)
{
    cLockGuard guard(this);
    delete[] m_pBlock;
    m_pBlock = m_pStart = m_pEnd = m_pRead = m_pWrite = nullptr;
    m_iCapacity = 0;

    // Widened to 64 bits so the product of two ints cannot overflow before the range test. The
    // extra count pays for the byte a push leaves free: unit 1 and count 100 allocate 101 bytes,
    // of which 100 can be filled.
    const long long bytes = static_cast<long long>(unit) * (static_cast<long long>(count) + 1);
    if (unit <= 0 || count < 0 || bytes > INT_MAX)
        return false;
    m_pBlock = new (std::nothrow) uint8_t[static_cast<size_t>(bytes)];
    if (m_pBlock == nullptr)
        return false;
    m_iCapacity = static_cast<int>(bytes);
    m_pStart = m_pRead = m_pWrite = m_pBlock;
    m_pEnd = m_pStart + m_iCapacity;
    return true;
}

void cBuffer::Reset()
{
    cLockGuard guard(this);
    m_pRead = m_pWrite = m_pStart;
}

int cBuffer::UsedSizeLocked() const
{
    if (m_pWrite >= m_pRead)
        return static_cast<int>(m_pWrite - m_pRead);
    // The stored bytes wrap past the end: with capacity 10, read at 8 and write at 3, 10 + (3 - 8)
    // = 5 are used.
    return m_iCapacity + static_cast<int>(m_pWrite - m_pRead);
}

int cBuffer::FreeSizeLocked() const
{
    if (m_pWrite < m_pRead)
        return static_cast<int>(m_pRead - m_pWrite);
    return m_iCapacity + static_cast<int>(m_pRead - m_pWrite);
}

int cBuffer::GetUsedSize()
{
    cLockGuard guard(this);
    return UsedSizeLocked();
}

int cBuffer::GetFreeSize()
{
    cLockGuard guard(this);
    return FreeSizeLocked();
}

bool cBuffer::CheckPushPossible(int size)
{
    cLockGuard guard(this);
    return size >= 0 && size < FreeSizeLocked();
}

bool cBuffer::CheckPopPossible(int size)
{
    cLockGuard guard(this);
    return size >= 0 && UsedSizeLocked() >= size;
}

// The caller holds the lock and has checked the fit. With capacity 10 and write at 8, 5 bytes
// split into 2 at the end and 3 at the start, leaving write at 3.
void cBuffer::CopyIn(const uint8_t* data, int size)
{
    const int first = static_cast<int>(m_pEnd - m_pWrite) < size ? static_cast<int>(m_pEnd - m_pWrite) : size;
    std::memcpy(m_pWrite, data, static_cast<size_t>(first));
    if (first < size) {
        std::memcpy(m_pStart, data + first, static_cast<size_t>(size - first));
        m_pWrite = m_pStart + (size - first);
    } else {
        m_pWrite += first;
        // Wrapping at once keeps the pointer off m_pEnd; otherwise a drained ring could have read
        // at the start and write at the end, and look full.
        if (m_pWrite == m_pEnd)
            m_pWrite = m_pStart;
    }
}

void cBuffer::CopyOut(uint8_t* destination, int size)
{
    const int first = static_cast<int>(m_pEnd - m_pRead) < size ? static_cast<int>(m_pEnd - m_pRead) : size;
    std::memcpy(destination, m_pRead, static_cast<size_t>(first));
    if (first < size) {
        std::memcpy(destination + first, m_pStart, static_cast<size_t>(size - first));
        m_pRead = m_pStart + (size - first);
    } else {
        m_pRead += first;
        if (m_pRead == m_pEnd)
            m_pRead = m_pStart;
    }
}

bool cBuffer::push(const void* data, int size)
{
    cLockGuard guard(this);
    if (!CheckPushPossible(size) || (size > 0 && data == nullptr)) {
        NET_LOG_ERROR("cBuffer::push", "CheckPushPossible(nSize:%d), freeSize:%d", size, FreeSizeLocked());
        return false;
    }
    if (size > 0)
        CopyIn(static_cast<const uint8_t*>(data), size);
    return true;
}

bool cBuffer::pop(void* destination, int size)
{
    cLockGuard guard(this);
    if (!CheckPopPossible(size) || (size > 0 && destination == nullptr))
        return false;
    if (size > 0)
        CopyOut(static_cast<uint8_t*>(destination), size);
    return true;
}

bool cBuffer::PeekShort(uint16_t* destination)
{
    cLockGuard guard(this);
    uint8_t* const savedRead = m_pRead;
    uint8_t bytes[2];
    if (!pop(bytes, 2))
        return false;
    // Undoes the move made by pop; the guard is still held, so no other locked operation sees the
    // moved pointer.
    m_pRead = savedRead;
    *destination = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

bool cBuffer::PushShort(uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    return push(bytes, 2);
}
