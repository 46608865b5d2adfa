// The library's thread base and the client's worker threads.
#include "ClientTestSupport.h"

#include "net/cThread.h"
#include "net/client/cWorker.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>

namespace {

// A body that counts its runs and then sleeps through Wait until it is stopped.
class SleepingThread : public cThread
{
public:
    SleepingThread() : cThread("SleepingThread") {}
    ~SleepingThread() override { stop(); }

    std::atomic<int> bodies{0};
    std::atomic<int> finished{0};

protected:
    void OnExecute() override
    {
        ++bodies;
        while (Wait(60000)) {
        }
        ++finished;
    }
};

bool WaitForCount(const std::atomic<int>& count, int expected)
{
    for (int i = 0; i < 2000 && count.load() != expected; ++i)
        Sleep(1);
    return count.load() == expected;
}

} // namespace

TEST(cThread, RunStartsEveryBodyAndRefusesWhileAliveOrForNoThreads)
{
    SleepingThread thread;
    EXPECT_FALSE(thread.run(0));
    EXPECT_FALSE(thread.run(-3));
    EXPECT_EQ(0, thread.GetThreadCount());

    ASSERT_TRUE(thread.run(3));
    EXPECT_EQ(3, thread.GetThreadCount());
    ASSERT_TRUE(WaitForCount(thread.bodies, 3));
    EXPECT_EQ(3, thread.GetLiveCount());
    EXPECT_FALSE(thread.run(2)) << "threads of the object are still alive";
    EXPECT_TRUE(WaitForCount(thread.bodies, 3));

    thread.stop();
    EXPECT_EQ(3, thread.finished.load());
    EXPECT_EQ(0, thread.GetLiveCount());
    EXPECT_FALSE(thread.IsRunning());

    // Stopped, the object can run again.
    ASSERT_TRUE(thread.run(1));
    EXPECT_TRUE(WaitForCount(thread.bodies, 4));
}

TEST(cThread, StopWakesBodiesSleepingInWait)
{
    SleepingThread thread;
    ASSERT_TRUE(thread.run(4));
    ASSERT_TRUE(WaitForCount(thread.bodies, 4));

    const auto start = std::chrono::steady_clock::now();
    thread.stop();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(4, thread.finished.load());
    EXPECT_LT(elapsed, std::chrono::seconds(5)) << "the bodies wait for a minute unless stop wakes them";
}

TEST(cThread, StopBeforeTheBodiesBeginStillEndsEveryThread)
{
    // The threads wait a moment before their body starts; a stop in that moment must not be missed.
    SleepingThread thread;
    ASSERT_TRUE(thread.run(2));
    thread.stop();
    EXPECT_EQ(0, thread.GetLiveCount());
    EXPECT_EQ(thread.bodies.load(), thread.finished.load());
}

TEST(cClientWorker, RunCapsLargeCountsAndStartsNothingForZeroOrLess)
{
    nettest::RecordingClient client;
    ASSERT_TRUE(client.Bind("", 0));

    cClient::cWorker none(&client);
    EXPECT_FALSE(none.Run(0));
    EXPECT_FALSE(none.Run(-1));
    EXPECT_EQ(0, none.GetThreadCount());

    cClient::cWorker capped(&client);
    ASSERT_TRUE(capped.Run(100));
    EXPECT_EQ(cClient::cWorker::CappedThreadCount, capped.GetThreadCount());
    EXPECT_EQ(32, capped.GetThreadCount());

    cClient::cWorker exact(&client);
    ASSERT_TRUE(exact.Run(64));
    EXPECT_EQ(64, exact.GetThreadCount());
    exact.stop();
    capped.stop();

    // Each worker object reports the end once, from its last thread.
    EXPECT_EQ(2u, client.disconnects.size());
}
