#pragma once
// A recursive lock that remembers which thread holds it and how deeply, for the engine's
// allocators and shared pools.

#include <cstdint>
#include <mutex>

class NiCriticalSection {
public:
    NiCriticalSection() = default;
    NiCriticalSection(const NiCriticalSection&) = delete;
    NiCriticalSection& operator=(const NiCriticalSection&) = delete;

    void Lock();
    void Unlock();

    uint32_t GetOwningThreadId() const { return m_uiOwningThread; }  // 0 when free
    uint32_t GetLockCount() const { return m_uiLockCount; }

private:
    std::recursive_mutex m_kMutex;
    uint32_t m_uiOwningThread = 0;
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
