// Events, the waitable collection, the critical-section locks.
#include "base/CSSpinLock.h"
#include "base/CsAutolock.h"
#include "base/CsEvent.h"
#include "base/CsWaitableCollection.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(CsKernelObject, ClassifiesHandlesAndWaitResults)
{
    // Windows calls report failure with either value, depending on the function, so both count as
    // invalid.
    EXPECT_FALSE(IsValidHandle(nullptr));
    EXPECT_FALSE(IsValidHandle(INVALID_HANDLE_VALUE));
    CsEvent event(false, false);
    EXPECT_TRUE(IsValidHandle(event.GetHandle()));
    CsKernelObject empty;
    EXPECT_FALSE(empty.IsValid());
    // An object without a handle carries an error code of its own, so it can't pass for a
    // successful creation, which leaves 0.
    EXPECT_EQ(static_cast<uint32_t>(ERROR_INVALID_HANDLE), empty.GetLastErrorCode());
    // The second argument is the number of handles waited on: with 3 handles the indexes 0 to 2
    // are signals and 3 is not.
    EXPECT_TRUE(IsWaitSignalled(WAIT_OBJECT_0 + 2, 3));
    EXPECT_FALSE(IsWaitSignalled(WAIT_OBJECT_0 + 3, 3));
    EXPECT_FALSE(IsWaitSignalled(WAIT_TIMEOUT, 64));
    EXPECT_TRUE(IsWaitTimeout(258));
    EXPECT_FALSE(IsWaitTimeout(WAIT_OBJECT_0));
}

TEST(CsEvent, CreatesAnEventThatSignals)
{
    CsEvent event(true, false);
    ASSERT_TRUE(event.IsValid());
    EXPECT_EQ(0u, event.GetLastErrorCode());
    // A timeout of 0 polls the state without blocking.
    EXPECT_EQ(static_cast<uint32_t>(WAIT_TIMEOUT), event.Wait(0));
    EXPECT_TRUE(event.Set());
    EXPECT_EQ(WAIT_OBJECT_0, event.Wait(0));
    EXPECT_EQ(WAIT_OBJECT_0, event.Wait(0)) << "a manual-reset event stays signalled";
    EXPECT_TRUE(event.Reset());
    EXPECT_EQ(static_cast<uint32_t>(WAIT_TIMEOUT), event.Wait(0));
}

TEST(CsEvent, ReportsThatANamedEventExistedAlready)
{
    const wchar_t* name = L"Local\\orv-test-cs-event";
    CsEvent first(false, false, name);
    CsEvent second(false, false, name);
    ASSERT_TRUE(first.IsValid());
    ASSERT_TRUE(second.IsValid());
    EXPECT_EQ(0u, first.GetLastErrorCode());
    // Windows still hands out a usable handle in this case, so a non-zero error code does not mean
    // the object is invalid; IsValid decides that.
    EXPECT_EQ(static_cast<uint32_t>(ERROR_ALREADY_EXISTS), second.GetLastErrorCode());
    EXPECT_TRUE(first.Set());
    EXPECT_EQ(WAIT_OBJECT_0, second.Wait(0)) << "both wrap the same event";
}

TEST(CsEvent, KeepsTheErrorWhenCreationFails)
{
    // A name with a folder that does not exist in the object namespace cannot be created.
    CsEvent event(false, false, L"NoSuchNamespace\\orv-event");
    EXPECT_FALSE(event.IsValid());
    EXPECT_NE(0u, event.GetLastErrorCode());
    // Waiting on the failed event returns an error at once instead of blocking.
    EXPECT_EQ(static_cast<uint32_t>(WAIT_FAILED), event.Wait(0));
}

TEST(CsWaitableCollection, RefusesThe65thHandleAndChangesNothing)
{
    // Declared before the collection, so the events are destroyed after it and their handles stay
    // open while it is in use.
    std::vector<std::unique_ptr<CsEvent>> events;
    CsWaitableCollection collection;
    EXPECT_EQ(-1, collection.Wait(false, 0)) << "nothing held";
    // 64 is the most handles that one WaitForMultipleObjects call accepts.
    for (int i = 0; i < 64; ++i) {
        events.push_back(std::make_unique<CsEvent>(true, false));
        ASSERT_TRUE(collection.Add(*events.back())) << i;
    }
    // Signalled from the start: had it been added despite the refusal, the wait below would return
    // at once instead of timing out.
    CsEvent extra(true, true);
    EXPECT_FALSE(collection.Add(extra));
    EXPECT_EQ(64u, collection.GetCount());
    EXPECT_TRUE(IsWaitTimeout(static_cast<uint32_t>(collection.Wait(false, 0))))
        << "the signalled 65th event is not in the collection";

    events[37]->Set();
    EXPECT_EQ(37, collection.Wait(false, 0));
    // Waiting for all fails while 63 events are unset. Event 37 is still signalled, because a
    // manual-reset event is not consumed by the wait before.
    EXPECT_TRUE(IsWaitTimeout(static_cast<uint32_t>(collection.Wait(true, 0))));
    for (auto& event : events)
        event->Set();
    EXPECT_TRUE(IsWaitSignalled(static_cast<uint32_t>(collection.Wait(true, 0)), collection.GetCount()));
}

// Counts under a lock from several threads; a lost update shows as a short total.
template <typename Lock, typename Unlock> int CountUnderLock(Lock lock, Unlock unlock)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    // A plain int, so the lock under test is the only thing that protects it.
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                lock();
                const int seen = counter;
                // Gives up the time slice between read and write at i = 0, 97, 194 and so on.
                // Without exclusion another thread would then count from the same value and one
                // update would be lost.
                if (i % 97 == 0)
                    Sleep(0);
                counter = seen + 1;
                unlock();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    return counter;
}

TEST(CSSpinLock, ExcludesOtherThreads)
{
    // Covers a long spin, no spin at all and a single try before blocking.
    for (int spin : {4000, 0, 1}) {
        CSSpinLock lock(spin);
        EXPECT_EQ(spin, lock.GetSpinCount());
        EXPECT_EQ(8000, CountUnderLock([&] { lock.Lock(); }, [&] { lock.Unlock(); })) << "spin count " << spin;
    }
}

TEST(CSSpinLock, IsReentrantForItsOwnerAndWaitsForTheLastUnlock)
{
    CSSpinLock lock(4000);
    lock.Lock();
    lock.Lock();
    std::atomic<bool> entered{false};
    std::thread other([&] {
        lock.Lock();
        entered = true;
        lock.Unlock();
    });
    lock.Unlock();
    // Gives the other thread time to reach Lock. If it starts late, the check below still holds,
    // because the lock is not free yet.
    Sleep(30);
    EXPECT_FALSE(entered) << "still held once";
    lock.Unlock();
    // The join ensures that the other thread has been through the lock before the flag is read
    // again.
    other.join();
    EXPECT_TRUE(entered);
}

TEST(CsAutolock, HoldsTheSectionForItsScope)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                // Constructed anew in each round and released at the closing brace, after the
                // counter is written.
                CsAutolock guard(&section);
                const int seen = counter;
                if (i % 97 == 0)
                    Sleep(0);
                counter = seen + 1;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(8000, counter);

    bool bFreeAfterScope = false;
    {
        CsAutolock guard(&section);
    }
    // Tried from another thread because a critical section lets its owner in again, so this thread
    // would succeed even if the guard had kept it.
    std::thread([&] {
        bFreeAfterScope = TryEnterCriticalSection(&section) != FALSE;
        if (bFreeAfterScope)
            LeaveCriticalSection(&section);
    }).join();
    EXPECT_TRUE(bFreeAfterScope);
    // Comes after the joins, since no thread may still use the section once it is deleted.
    DeleteCriticalSection(&section);
}

} // namespace
