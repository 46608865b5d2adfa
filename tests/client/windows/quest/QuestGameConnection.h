#pragma once
// A live game connection to the loopback server that a quest test's own fixture drives with the
// connection fixture's steps: Start in its SetUp, Stop in its TearDown.

#include "support/net/game/GameConnection.h"

namespace test {

class QuestGameConnection final : public ReadyGameConnectionTest
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using GameConnectionTest::ExpectNext;
    using GameConnectionTest::ExpectNothingBeforeMarker;

private:
    void TestBody() override {}
};

} // namespace test
