#pragma once
// The critical-section lock of the network library. Packets, buffers, lists, threads, clients and the
// log derive from it or hold one. Recursive for its owner: a thread that holds it may enter again, and
// must leave once per entry.

struct _RTL_CRITICAL_SECTION;

class cLock
{
public:
    cLock();
    virtual ~cLock();

    cLock(const cLock&) = delete;
    cLock& operator=(const cLock&) = delete;

    void Lock();   // enters the critical section (blocks while another thread holds it)
    void Unlock(); // leaves it; only the owning thread may call this

private:
    // Storage for a CRITICAL_SECTION, kept opaque so that this header needs no <windows.h>.
    // Large enough and aligned for both the 32-bit (24 bytes) and 64-bit (40 bytes) layouts.
    alignas(void*) unsigned char m_abSection[6 * sizeof(void*) + 16];
    _RTL_CRITICAL_SECTION* Section();
};

// Scoped guard: enters the given lock on construction and leaves it on destruction. No failure path.
class cLockGuard
{
public:
    explicit cLockGuard(cLock* pLock);
    ~cLockGuard();

    cLockGuard(const cLockGuard&) = delete;
    cLockGuard& operator=(const cLockGuard&) = delete;

private:
    cLock* m_pLock;
};
