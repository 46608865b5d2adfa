// The NIF load-thread record: suspending the thread it names.
#include "engine/main/object/NifLoadThread.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// Suspends a real Windows thread through a NifLoadThread record and checks the returned counts and
// the flag. The thread waits on an event, so it stays alive until the test sets it.
DWORD WINAPI WaitForEvent(void* event)
{
    WaitForSingleObject(static_cast<HANDLE>(event), INFINITE);
    return 0;
}

} // namespace

TEST(NifLoadThread, SuspendWithoutAThreadReturnsMinusOneAndChangesNothing)
{
    NifLoadThread record;
    EXPECT_EQ(record.Suspend(), -1);
    EXPECT_FALSE(record.IsSuspended());
}

TEST(NifLoadThread, SuspendStopsARunningThreadAndMarksTheRecord)
{
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(release, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, &WaitForEvent, release, 0, nullptr);
    ASSERT_NE(thread, nullptr);

    NifLoadThread record(thread);
    EXPECT_EQ(record.Suspend(), 0) << "a running thread had not been suspended before";
    EXPECT_TRUE(record.IsSuspended());
    EXPECT_EQ(record.Suspend(), 1) << "the count the second suspend found";

    // Two suspends need two resumes. ResumeThread returns the count before the call, so 2 and then
    // 1, and the thread runs again after the second. These calls bypass the record, so its flag is
    // cleared by hand before the event lets the thread end.
    EXPECT_EQ(ResumeThread(thread), 2u);
    EXPECT_EQ(ResumeThread(thread), 1u);
    record.SetSuspended(false);
    SetEvent(release);
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    CloseHandle(thread);
    CloseHandle(release);
}
