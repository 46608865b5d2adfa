/*
 * Covers a pointer queue shared between threads and a thread class that runs a procedure object.
 * The queue tests check order, the empty case, the stop event's priority and four producers at
 * once. The thread test follows one life in its required order: New, Start, RequestStop, Wait,
 * then reading the results, and delete last.
 */
#include "base/CThreadSafeQueue.h"
#include "base/CsThread.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>
#include <vector>

namespace {

struct sItem
{
    int iValue;
};

TEST(CThreadSafeQueue, KeepsOrderAndReportsEmptyWithoutTouchingTheOutPointer)
{
    CThreadSafeQueue<sItem*> kQueue;
    sItem a{1}, b{2}, c{3};
    // Starts at an unrelated item rather than null, so an empty Get that wrote null would be
    // noticed.
    sItem* pOut = &c;
    EXPECT_FALSE(kQueue.Get(pOut));
    EXPECT_EQ(&c, pOut) << "an empty Get leaves the out pointer alone";

    EXPECT_EQ(0, kQueue.Put(&a));
    EXPECT_EQ(0, kQueue.Put(&b));
    ASSERT_TRUE(kQueue.Get(pOut));
    EXPECT_EQ(&a, pOut);
    ASSERT_TRUE(kQueue.Get(pOut));
    EXPECT_EQ(&b, pOut);
    EXPECT_FALSE(kQueue.Get(pOut));
}

TEST(CThreadSafeQueue, PopAllAppendsAndReturnsTheVectorsTotalSize)
{
    CThreadSafeQueue<sItem*> kQueue;
    sItem a{1}, b{2}, c{3};
    kQueue.Put(&b);
    kQueue.Put(&c);
    std::vector<sItem*> v{&a};
    EXPECT_EQ(3u, kQueue.PopAll(v)) << "the total, not the number moved";
    EXPECT_EQ((std::vector<sItem*>{&a, &b, &c}), v);
    EXPECT_EQ(0u, kQueue.Size());
}

TEST(CThreadSafeQueue, GetUnlessStoppedPrefersTheStopSignalOverQueuedWork)
{
    CThreadSafeQueue<sItem*> kQueue;
    // A manual-reset event, so the stop stays signalled for later calls until Reset.
    CsEvent kStop(true, false);
    sItem a{1};
    sItem* pOut = nullptr;
    // The result is a code, not a flag: 3 for an empty queue, 0 for stopped, 1 for an item taken.
    EXPECT_EQ(3, kQueue.GetUnlessStopped(pOut, kStop.GetHandle())) << "empty";
    kQueue.Put(&a);
    kStop.Set();
    EXPECT_EQ(0, kQueue.GetUnlessStopped(pOut, kStop.GetHandle())) << "stopped, even with work queued";
    EXPECT_EQ(nullptr, pOut);
    EXPECT_EQ(1u, kQueue.Size());
    kStop.Reset();
    EXPECT_EQ(1, kQueue.GetUnlessStopped(pOut, kStop.GetHandle()));
    EXPECT_EQ(&a, pOut);
}

TEST(CThreadSafeQueue, ManyProducersLoseNothing)
{
    CThreadSafeQueue<sItem*> kQueue;
    constexpr int kPerThread = 2000;
    std::vector<sItem> vItems(4 * kPerThread);
    std::vector<std::thread> vThreads;
    for (int t = 0; t < 4; ++t)
        vThreads.emplace_back([&, t] {
            // Each thread queues its own range, for example items 4000 to 5999 for t = 2, so no
            // pointer is queued twice and the total must be 8000.
            for (int i = 0; i < kPerThread; ++i)
                kQueue.Put(&vItems[static_cast<size_t>(t * kPerThread + i)]);
        });
    for (auto& th : vThreads)
        th.join();
    std::vector<sItem*> vAll;
    EXPECT_EQ(vItems.size(), kQueue.PopAll(vAll));
}

// Waits for the stop request, counting wait rounds, then returns a recognisable exit code.
struct sStopWaiter
{
    explicit sStopWaiter(int iExitCode) : m_iExitCode(iExitCode) {}
    uint32_t Run(sThreadStartBlock* pBlock)
    {
        // Stored in members because the test reads them only after the thread has ended, which
        // needs no lock.
        m_bProcedureCleared = pBlock->pProcedure == nullptr;
        m_strName = pBlock->strName;
        // The flag alone ends the loop; the event just cuts the 50 ms wait short.
        while (pBlock->pStopFlag->load() == 0)
            WaitForSingleObject(pBlock->pStopEvent->GetHandle(), 50);
        return static_cast<uint32_t>(m_iExitCode);
    }
    int m_iExitCode;
    bool m_bProcedureCleared = false;
    std::string m_strName;
};

TEST(CsThread, RunsTheProcedureNamedAndStopsOnRequest)
{
    // The first argument names the thread, and 42 reaches the constructor of sStopWaiter.
    CsThread<sStopWaiter>* pThread = CsThread<sStopWaiter>::New("LoadChar", 42);
    EXPECT_EQ(GetCurrentThreadId(), pThread->GetCreatorThreadId());
    EXPECT_FALSE(pThread->IsStarted());
    ASSERT_TRUE(pThread->Start());
    ASSERT_TRUE(pThread->IsStarted());
    const void* hFirst = pThread->GetHandle();
    EXPECT_TRUE(pThread->Start()) << "a second Start does nothing";
    EXPECT_EQ(hFirst, pThread->GetHandle());

    pThread->RequestStop();
    // The thread must have ended before its exit code is read, or Windows would report
    // STILL_ACTIVE instead of 42.
    ASSERT_EQ(0u, pThread->Wait(10000));
    DWORD dwExit = 0;
    GetExitCodeThread(static_cast<HANDLE>(pThread->GetHandle()), &dwExit);
    EXPECT_EQ(42u, dwExit);
    EXPECT_TRUE(pThread->GetProcedure()->m_bProcedureCleared);
    EXPECT_EQ("LoadChar", pThread->GetProcedure()->m_strName);
    delete pThread;
}

TEST(CsThread, ThreadNamingWithoutADebuggerIsHarmless)
{
    SetThreadName(GetCurrentThreadId(), "main");
    // Reaching this line is the test: without a handler the exception would end the process.
    EXPECT_NE(0u, CsThreadCurrentId());
}

} // namespace
