// The kill notice (1060): event 118 gets the one 40-byte record whose first word its subscriber fills,
// and the mark list gains the monster when that word is the expected one for the current target.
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

TEST_F(KillNoticeTest, TheExpectedAnswerForTheTargetAddsTheMark)
{
    test::FakeCharacter& target = ports->world.AddObject(0x1001, "target", net::IGameCharacter::KIND_TAMER);
    target.typeKey = 7;
    ports->world.target = &target;
    answer = 3;
    Deliver(1060, PayloadBuilder().U32(7).U32(3).U32(40001).U32(9));
    EXPECT_EQ((std::vector<std::string>{"AddMark 40001 9"}), ports->log.Lines());

    ports->log.Clear();
    answer = 4;
    Deliver(1060, PayloadBuilder().U32(7).U32(3).U32(40001).U32(9));
    EXPECT_TRUE(ports->log.Lines().empty());
}

} // namespace
