#pragma once
// Makes sure a packet pool exists for a test (the library's start-up normally makes it); a pool made
// here is destroyed again at the end of the test.

#include "net/packet/cPacketPool.h"

#include <gtest/gtest.h>

class PacketPoolFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        if (g_pPacketPool == nullptr) {
            g_pPacketPool = new cPacketPool(5, 3000);
            m_bOwnPool = true;
        }
        m_iInUseAtStart = g_pPacketPool->GetInUseCount();
    }

    void TearDown() override
    {
        EXPECT_EQ(m_iInUseAtStart, g_pPacketPool->GetInUseCount()) << "every packet taken must go back to the pool";
        if (m_bOwnPool) {
            delete g_pPacketPool;
            g_pPacketPool = nullptr;
        }
    }

private:
    bool m_bOwnPool = false;
    int m_iInUseAtStart = 0;
};
