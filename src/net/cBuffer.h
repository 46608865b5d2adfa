#pragma once
// A lock-protected ring of bytes with all-or-nothing push and pop. The frame assembler keeps received
// bytes in one; the cipher objects queue frames in theirs.
//
// A push needs strictly more free bytes than it writes, so a ring of capacity C stores at most C - 1 bytes
// and read == write always means empty. Every operation takes the ring's own lock; a caller that needs
// several operations to see the same bytes (peek a length, then pop that frame) holds the lock across
// them with cLockGuard - the lock is recursive.

#include "net/cLock.h"

#include <cstdint>

class cBuffer : public cLock
{
public:
    cBuffer() = default;
    ~cBuffer() override;

    // Allocates unit x (count + 1) bytes and empties the ring (any earlier storage is freed).
    // False, leaving an unusable ring of capacity 0, when the size is not positive or does not fit an int.
    bool Create(int unit, int count);
    void Reset();                              // drops every stored byte

    // Stores `size` bytes, wrapping at the end, or nothing (false, with an error log line) when they
    // do not fit: see CheckPushPossible.
    bool push(const void* data, int size);
    // Takes `size` bytes, or nothing (false) when fewer are stored.
    bool pop(void* destination, int size);
    // The next two bytes without taking them; the destination is left as it was with fewer stored.
    bool PeekShort(uint16_t* destination);
    bool PushShort(uint16_t value);            // two bytes, little-endian

    bool CheckPushPossible(int size);          // size < free bytes
    bool CheckPopPossible(int size);           // used bytes >= size
    int GetUsedSize();
    int GetFreeSize();
    int GetCapacity() const { return m_iCapacity; }

private:
    int UsedSizeLocked() const;
    int FreeSizeLocked() const;
    void CopyIn(const uint8_t* data, int size);
    void CopyOut(uint8_t* destination, int size);

    uint8_t* m_pBlock = nullptr; // the allocated storage
    uint8_t* m_pStart = nullptr; // first byte of the ring (equals m_pBlock)
    uint8_t* m_pEnd = nullptr;   // m_pStart + capacity
    uint8_t* m_pRead = nullptr;  // next byte to pop
    uint8_t* m_pWrite = nullptr; // next byte to push
    int m_iCapacity = 0;
};
