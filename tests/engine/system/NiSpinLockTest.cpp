// The small-block pool's lock: exclusive while held, given back by its holder, and no increment lost
// when several threads take it at once.
#include "engine/system/NiSpinLock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

TEST(NiSpinLock, TryLockFailsWhileTheLockIsHeldAndSucceedsOnceItIsGivenBack)
{
    NiSpinLock lock;
    EXPECT_FALSE(lock.IsLocked());
    ASSERT_TRUE(lock.TryLock());
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_FALSE(lock.TryLock()) << "not re-entrant";
    lock.Unlock();
    EXPECT_FALSE(lock.IsLocked());
    {
        NiSpinLockGuard guard(lock);
        EXPECT_TRUE(lock.IsLocked());
    }
    EXPECT_TRUE(lock.TryLock()) << "the guard gave it back";
    lock.Unlock();
}

TEST(NiSpinLock, ThreadsCountingUnderTheLockLoseNoIncrement)
{
    // More threads than a busy machine has free processors: holders are preempted and waiters reach
    // the yielding and sleeping stages, not only the spin.
    constexpr int kThreads = 12;
    constexpr int kRounds = 20000;
    NiSpinLock lock;
    uint64_t counter = 0;  // plain: only the lock keeps the increments apart
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                NiSpinLockGuard guard(lock);
                counter = counter + 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counter, static_cast<uint64_t>(kThreads) * kRounds);
    EXPECT_FALSE(lock.IsLocked());
}
