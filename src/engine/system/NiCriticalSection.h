#pragma once
// A recursive lock that remembers which thread holds it and how deeply, for the engine's
// allocators and shared pools.
//
// Built on a Windows slim lock, which every allocation and free takes: the run time's recursive mutex
// costs several times more. It needs no set-up, so a lock with static storage is ready before any
// constructor runs.

#include <atomic>
#include <cstdint>

class NiCriticalSection {
public:
    constexpr NiCriticalSection() = default;
    NiCriticalSection(const NiCriticalSection&) = delete;
    NiCriticalSection& operator=(const NiCriticalSection&) = delete;

    void Lock();
    void Unlock();  // only by the thread that holds the lock

    uint32_t GetOwningThreadId() const { return m_uiOwningThread.load(std::memory_order_relaxed); }  // 0 when free
    uint32_t GetLockCount() const { return m_uiLockCount; }

private:
    void* m_pvSlimLock = nullptr;  // an SRWLOCK, all zero when free; opaque so that this header needs no <windows.h>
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
