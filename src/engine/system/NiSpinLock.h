#pragma once
// A lock for very short regions that never nest: the small-block pool's size classes, which every
// small allocation and free takes. Taken with one interlocked exchange and given back with one plain
// store when nobody waits, where a critical section costs a call into the system library and several
// interlocked steps each way (under Wine as much as the rest of a small allocation).
//
// Not re-entrant and not fair. A waiter spins a little, then yields its time slice, then sleeps, so a
// holder that lost its processor gets to run again.

#include <atomic>

class NiSpinLock {
public:
    NiSpinLock() = default;
    NiSpinLock(const NiSpinLock&) = delete;
    NiSpinLock& operator=(const NiSpinLock&) = delete;

    void Lock()
    {
        if (!m_bLocked.exchange(true, std::memory_order_acquire)) {
            return;
        }
        LockContended();
    }
    bool TryLock()
    {
        return !m_bLocked.load(std::memory_order_relaxed) && !m_bLocked.exchange(true, std::memory_order_acquire);
    }
    void Unlock() { m_bLocked.store(false, std::memory_order_release); }  // only by the holder
    bool IsLocked() const { return m_bLocked.load(std::memory_order_relaxed); }

private:
    void LockContended();

    std::atomic<bool> m_bLocked{false};
};

// Holds a NiSpinLock for a scope.
class NiSpinLockGuard {
public:
    explicit NiSpinLockGuard(NiSpinLock& lock) : m_rkLock(lock) { m_rkLock.Lock(); }
    ~NiSpinLockGuard() { m_rkLock.Unlock(); }
    NiSpinLockGuard(const NiSpinLockGuard&) = delete;
    NiSpinLockGuard& operator=(const NiSpinLockGuard&) = delete;

private:
    NiSpinLock& m_rkLock;
};
