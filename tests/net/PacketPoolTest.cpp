// cPacketPool: packets are reused, foreign packets are ignored, and the pool trims itself.
#include "net/packet/cPacket.h"
#include "net/packet/cPacketPool.h"

#include <gtest/gtest.h>

#include <vector>

// Exercises the pool through its two counts: Get moves a packet from free to in use, Return moves
// it back, and a Return of a packet the pool does not have out leaves both counts alone. Trimming
// happens during Return, so it is watched one return at a time. The last test takes the global
// pool pointer away to check the free functions that go through it.
TEST(cPacketPool, MakesTheInitialPacketsAndReusesReturnedOnes)
{
    cPacketPool pool(5, 3000);
    EXPECT_EQ(5, pool.GetFreeCount());
    cPacket* a = pool.Get();
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(4, pool.GetFreeCount());
    EXPECT_EQ(1, pool.GetInUseCount());
    pool.Return(a);
    EXPECT_EQ(5, pool.GetFreeCount());
    EXPECT_EQ(0, pool.GetInUseCount());

    // Drawing all five free packets makes the check independent of the order in which the free
    // list hands them out.
    std::vector<cPacket*> seen;
    for (int i = 0; i < 5; ++i)
        seen.push_back(pool.Get());
    EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), a)) << "a returned packet is handed out again";
    cPacket* grown = pool.Get();
    EXPECT_NE(nullptr, grown) << "an empty free list grows the pool";
    EXPECT_EQ(6, pool.GetInUseCount());
    for (cPacket* p : seen)
        pool.Return(p);
    pool.Return(grown);
    EXPECT_EQ(6, pool.GetFreeCount());
}

TEST(cPacketPool, ReturningAPacketItDidNotHandOutChangesNothing)
{
    cPacketPool pool(1, 3000);
    cPacket stranger;
    pool.Return(&stranger);
    pool.Return(nullptr);
    EXPECT_EQ(1, pool.GetFreeCount());
    EXPECT_EQ(0, pool.GetInUseCount());

    cPacket* p = pool.Get();
    pool.Return(p);
    pool.Return(p); // twice
    EXPECT_EQ(1, pool.GetFreeCount());

    // This pool starts with no packets, so its first Get already has to grow it.
    cPacketPool other(0, 3000);
    cPacket* q = other.Get();
    pool.Return(q); // belongs to the other pool
    EXPECT_EQ(1, pool.GetFreeCount());
    EXPECT_EQ(1, other.GetInUseCount());
    other.Return(q);
}

TEST(cPacketPool, FreesAtMostOnePacketPerReturnAboveTheMaximum)
{
    // Five packets out of a pool with maximum 3 put the total at 5, so the first two returns each
    // shrink it by one and the later ones keep their packet.
    cPacketPool pool(2, 3);
    std::vector<cPacket*> out;
    for (int i = 0; i < 5; ++i)
        out.push_back(pool.Get());
    // free + in use after each return: 1+4 -> trimmed to 0+4; 1+3 -> 0+3; 1+2; 2+1; 3+0.
    const int expectedFree[] = {0, 0, 1, 2, 3};
    for (int i = 0; i < 5; ++i) {
        pool.Return(out[i]);
        EXPECT_EQ(expectedFree[i], pool.GetFreeCount()) << "after return " << i;
    }
}

TEST(cPacketPool, WithoutAPoolNothingIsHandedOut)
{
    cPacketPool* saved = g_pPacketPool;
    g_pPacketPool = nullptr;
    EXPECT_EQ(nullptr, GetPacketFromPool());
    cPacket stranger;
    ReturnPacketToPool(&stranger); // must not crash
    // The checks above are EXPECTs, which do not leave the test, so the pointer is put back even
    // when one fails.
    g_pPacketPool = saved;
}
