#pragma once
// A recursive lock that remembers which thread holds it and how deeply, for the engine's
// allocators and shared pools.
//
// Built on a Windows critical section, which every allocation and free takes: the run time's
// recursive mutex (and, under Wine, the slim lock, whose release always wakes through the address
// table) costs several times more when nobody waits.

#include <atomic>
#include <cstdint>

class NiCriticalSection {
public:
    NiCriticalSection();
    ~NiCriticalSection();
    NiCriticalSection(const NiCriticalSection&) = delete;
    NiCriticalSection& operator=(const NiCriticalSection&) = delete;

    void Lock();
    void Unlock();  // only by the thread that holds the lock

    uint32_t GetOwningThreadId() const { return m_uiOwningThread.load(std::memory_order_relaxed); }  // 0 when free
    uint32_t GetLockCount() const { return m_uiLockCount; }

private:
    // A CRITICAL_SECTION, opaque so that this header needs no <windows.h> (the size is checked where
    // it is built).
    alignas(void*) unsigned char m_aucSection[sizeof(void*) == 4 ? 24 : 40];
    std::atomic<uint32_t> m_uiOwningThread{0};
    uint32_t m_uiLockCount = 0;
};

// Holds a NiCriticalSection for a scope.
class NiCriticalSectionLock {
public:
    explicit NiCriticalSectionLock(NiCriticalSection& lock) : m_rkLock(lock) { m_rkLock.Lock(); }
    ~NiCriticalSectionLock() { m_rkLock.Unlock(); }
    NiCriticalSectionLock(const NiCriticalSectionLock&) = delete;
    NiCriticalSectionLock& operator=(const NiCriticalSectionLock&) = delete;

private:
    NiCriticalSection& m_rkLock;
};
