// cList, the node-recycling queue that holds assembled frames.
#include "net/cList.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

// Checks that the queue keeps order, count and usability while it grows, empties and is cleared,
// and finally while one thread pushes and another pops. The elements are pointers, and the tests
// compare only the pointers themselves, so what they point to is never set or read. As pop answers
// null for an empty queue, no test pushes a null element.
TEST(cList, PopOfAnEmptyQueueReturnsNull)
{
    cList<int*, cLock> queue(16);
    EXPECT_EQ(nullptr, queue.pop());
    EXPECT_EQ(0, queue.GetCount());
}

TEST(cList, ElementsLeaveInTheOrderTheyCame)
{
    int values[40];
    cList<int*, cLock> queue(4); // fewer spare nodes than elements: the queue grows
    // The first round makes the queue grow; the later ones run on a queue that has already grown
    // and been emptied.
    for (int round = 0; round < 3; ++round) {
        for (int& v : values)
            queue.push(&v);
        EXPECT_EQ(40, queue.GetCount());
        for (int& v : values)
            EXPECT_EQ(&v, queue.pop());
        EXPECT_EQ(nullptr, queue.pop());
        EXPECT_EQ(0, queue.GetCount());
    }
}

TEST(cList, InterleavedPushAndPopKeepOrder)
{
    int values[6];
    cList<int*, cLock> queue(2);
    queue.push(&values[0]);
    queue.push(&values[1]);
    EXPECT_EQ(&values[0], queue.pop());
    queue.push(&values[2]);
    EXPECT_EQ(&values[1], queue.pop());
    EXPECT_EQ(&values[2], queue.pop());
    EXPECT_EQ(nullptr, queue.pop());
    queue.push(&values[3]); // into a queue that was emptied by pops
    EXPECT_EQ(&values[3], queue.pop());
}

TEST(cList, ClearDropsEveryElementAndTheQueueStaysUsable)
{
    int values[5];
    cList<int*, cLock> queue(1);
    for (int& v : values)
        queue.push(&v);
    // The elements are addresses of local variables, so clear may only forget them and must not
    // delete them.
    queue.clear();
    EXPECT_EQ(0, queue.GetCount());
    EXPECT_EQ(nullptr, queue.pop());
    queue.push(&values[4]);
    queue.push(&values[2]);
    EXPECT_EQ(2, queue.GetCount());
    EXPECT_EQ(&values[4], queue.pop());
    EXPECT_EQ(&values[2], queue.pop());
}

TEST(cList, OneProducerAndOneConsumerSeeEveryElementInOrder)
{
    constexpr intptr_t kTotal = 200000;
    cList<intptr_t*, cLock> queue(16);
    HANDLE producer = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            auto* q = static_cast<cList<intptr_t*, cLock>*>(p);
            // The numbers travel as pointer values and are never dereferenced. Counting starts at
            // 1 because 0 would become the null pointer, which the consumer takes to mean an empty
            // queue.
            for (intptr_t i = 1; i <= kTotal; ++i)
                q->push(reinterpret_cast<intptr_t*>(i));
            return 0;
        },
        &queue, 0, nullptr);
    ASSERT_NE(nullptr, producer);
    intptr_t expected = 1;
    bool inOrder = true;
    while (expected <= kTotal) {
        intptr_t* got = queue.pop();
        if (got == nullptr) {
            SwitchToThread();
            continue;
        }
        // Once false, the flag stays false. The loop counts the elements received, not their
        // values, so it still ends when some arrive in the wrong order.
        inOrder = inOrder && reinterpret_cast<intptr_t>(got) == expected;
        ++expected;
    }
    // The thread holds the address of the local queue, so it must end before the queue is
    // destroyed.
    WaitForSingleObject(producer, 10000);
    CloseHandle(producer);
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(0, queue.GetCount());
}
