// A boss gate opening (1060 {map, channel, monster, count}): event 118 gets the one 40-byte record whose
// first word its subscriber fills with the current channel, and the gate opens only for a player on the
// gate's map and channel.
#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"

#include "client/shell/event/sSTATE_QUERY.h"

#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::PayloadBuilder;

class KillNoticeTest : public test::GameConnectionTest
{
protected:
    void SetUp() override
    {
        GameConnectionTest::SetUp();
        MakeReady();
        notices = std::make_unique<test::GameEventLog>(std::vector<int>{net::GE_KILL_NOTICE});
        notices->inspectors.push_back([this](int, void* payload) {
            std::memcpy(&seen, payload, sizeof(seen));
            static_cast<sSTATE_QUERY*>(payload)->nCurrent = answer;
        });
    }
    void TearDown() override
    {
        notices.reset();
        GameConnectionTest::TearDown();
    }

    std::unique_ptr<test::GameEventLog> notices;
    sSTATE_QUERY seen{};
    int32_t answer = 0;
};

TEST_F(KillNoticeTest, TheEventRecordIsWholeWithOnlyItsFirstWordSet)
{
    Deliver(1060, PayloadBuilder().U32(7).U32(3).U32(40001).U32(9));
    ASSERT_EQ(1, notices->Count(net::GE_KILL_NOTICE));
    EXPECT_EQ(0, seen.nCurrent);
    EXPECT_EQ(-1, seen.nRequested);
    for (uint8_t state : seen.aState)
        EXPECT_EQ(0xFF, state);
}

TEST_F(KillNoticeTest, TheGateOpensOnlyOnItsMapAndChannel)
{
    struct sCASE
    {
        uint32_t nMap;
        int32_t nChannel;
        bool bOpens;
    };
    const sCASE akCases[] = {
        {7, 3, true},   // the gate's map and channel
        {7, 4, false},  // another channel of that map
        {8, 3, false},  // that channel of another map
    };
    for (const sCASE& kCase : akCases) {
        ports->log.Clear();
        ports->world.mapID = kCase.nMap;
        answer = kCase.nChannel;
        Deliver(1060, PayloadBuilder().U32(7).U32(3).U32(40001).U32(9));
        const std::vector<std::string> kExpected =
            kCase.bOpens ? std::vector<std::string>{"AddMark 40001 9"} : std::vector<std::string>{};
        EXPECT_EQ(kExpected, ports->log.Lines()) << "map " << kCase.nMap << ", channel " << kCase.nChannel;
    }
}

} // namespace
