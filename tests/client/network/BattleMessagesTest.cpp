// The battle-arena messages: what the handlers hand to the battle content, step by step through one
// match, and what the registration, cancel and ready senders leave at the server.
#include "client/network/BattlePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test::PayloadBuilder;

// Checks the battle-arena messages by decoding: a frame built field by field is delivered, an
// inspector copies the resulting event payload into a fixture member, and the test compares the
// members. One test walks through a match from registration to end. Others probe how counts are
// read, where zero or less gives an empty list and more than the frame holds suppresses the event.
// The last test reverses the direction and compares the frames the senders leave at the server.
class BattleMessagesTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        events = std::make_unique<test::GameEventLog>(std::vector<int>{
            net::GE_BATTLE_SCORE, net::GE_BATTLE_REGISTER, net::GE_BATTLE_CANCEL, net::GE_BATTLE_OFFER,
            net::GE_BATTLE_READY_RESULT, net::GE_BATTLE_READY, net::GE_BATTLE_WITHDRAWN, net::GE_BATTLE_BEGIN,
            net::GE_BATTLE_START, net::GE_BATTLE_END, net::GE_BATTLE_POINTS});
        // The id decides the type the untyped payload is cast to, so the two must stay paired.
        // Cancel and withdrawal both store into value, and the begin event is only recorded as
        // fired, with no payload copied.
        events->inspectors.push_back([this](int id, void* payload) {
            switch (id) {
            case net::GE_BATTLE_SCORE: score = *static_cast<net::sBATTLE_SCORE*>(payload); break;
            case net::GE_BATTLE_REGISTER: registered = *static_cast<net::sBATTLE_REGISTER*>(payload); break;
            case net::GE_BATTLE_CANCEL:
            case net::GE_BATTLE_WITHDRAWN: value = *static_cast<uint32_t*>(payload); break;
            case net::GE_BATTLE_OFFER: offer = *static_cast<net::sBATTLE_OFFER*>(payload); break;
            case net::GE_BATTLE_READY_RESULT: readyResult = *static_cast<net::sBATTLE_READY_RESULT*>(payload); break;
            case net::GE_BATTLE_READY: ready = *static_cast<net::sBATTLE_READY*>(payload); break;
            case net::GE_BATTLE_START: start = *static_cast<net::sBATTLE_START*>(payload); break;
            case net::GE_BATTLE_END: winner = *static_cast<uint8_t*>(payload); break;
            case net::GE_BATTLE_POINTS: points = *static_cast<net::sBATTLE_POINTS*>(payload); break;
            default: break;
            }
        });
    }
    void TearDown() override
    {
        // The inspector writes into this fixture, so the log is dropped before the base class
        // takes the connection down.
        events.reset();
        ReadyGameConnectionTest::TearDown();
    }
    // Appends one member to the given builder, in frame order: first value, name, second value. It
    // changes the builder passed in, so a longer frame can be put together over several calls.
    static PayloadBuilder& Member(PayloadBuilder& payload, uint32_t first, const std::wstring& name, uint32_t second)
    {
        return payload.U32(first).Str(name).U32(second);
    }

    std::unique_ptr<test::GameEventLog> events;
    net::sBATTLE_SCORE score;
    net::sBATTLE_REGISTER registered;
    uint32_t value = 0;
    net::sBATTLE_OFFER offer;
    net::sBATTLE_READY_RESULT readyResult;
    net::sBATTLE_READY ready;
    net::sBATTLE_START start;
    // Starts at a value no test sends. The match ends with team 0, which a member starting at zero
    // could not tell from an event that never came.
    uint8_t winner = 0xEE;
    net::sBATTLE_POINTS points;
};

TEST_F(BattleMessagesTest, OneMatchFromRegistrationToTheEndHandsEachStepToTheBattleContent)
{
    Deliver(protocol::TypeBattleRegister, PayloadBuilder().U32(net::kBattleRegistered).U8(2).U8(3).U32(44));
    EXPECT_EQ(net::kBattleRegistered, registered.nResult);
    EXPECT_EQ(2, registered.nFirst);
    EXPECT_EQ(3, registered.nSecond);
    EXPECT_EQ(44u, registered.nThird);

    // The 3 counts team blocks, not different teams: team 1 with alpha and beta, team 2 with
    // gamma, then team 1 again with delta. Each block gives its team, its member count and its
    // members.
    PayloadBuilder offered = PayloadBuilder().U32(700).U32(8).U8(5).U8(6).I32(3);
    offered.U8(1).I32(2);
    Member(offered, 11, L"alpha", 12);
    Member(offered, 13, L"beta", 14);
    offered.U8(2).I32(1);
    Member(offered, 21, L"gamma", 22);
    offered.U8(1).I32(1);
    Member(offered, 15, L"delta", 16);
    Deliver(protocol::TypeBattleOffer, offered);
    EXPECT_EQ(700u, offer.nMatchID);
    EXPECT_EQ(8u, offer.nSecond);
    EXPECT_EQ(5, offer.nThird);
    EXPECT_EQ(6, offer.nFourth);
    // The three blocks merge into two teams. The sizes are asserted before indexing, because
    // operator[] on a map would quietly add a team that is absent.
    ASSERT_EQ(2u, offer.kTeams.size());
    const std::vector<net::sBATTLE_MEMBER>& first = offer.kTeams[1];
    ASSERT_EQ(3u, first.size()) << "the repeated team adds its member to the same team";
    EXPECT_EQ(L"alpha", first[0].strName);
    EXPECT_EQ(11u, first[0].nFirstValue);
    EXPECT_EQ(12u, first[0].nSecondValue);
    EXPECT_EQ(L"delta", first[2].strName);
    ASSERT_EQ(1u, offer.kTeams[2].size());
    EXPECT_EQ(L"gamma", offer.kTeams[2][0].strName);

    // On the wire the ready byte comes before the result, the reverse of the order in which the
    // checks below read them.
    Deliver(protocol::TypeBattleReady, PayloadBuilder().U8(1).U32(0));
    EXPECT_EQ(0u, readyResult.nResult);
    EXPECT_EQ(1, readyResult.nReady);

    Deliver(protocol::TypeBattleMemberReady, PayloadBuilder().U8(1).U32(4321));
    EXPECT_EQ(1, ready.nReady);
    EXPECT_EQ(4321u, ready.nTamerID);

    Deliver(protocol::TypeBattleBegin);

    // Team 1 appears twice, with 10 and 100, then with 30 and 300. Here the first entry wins,
    // unlike the offer, where a repeated team gathers its members. The leading value has bits in
    // both 32-bit halves, so a read that lost one half would be noticed.
    Deliver(protocol::TypeBattleScore,
            PayloadBuilder().U64(0x100000002ull).I32(3).U8(1).U32(10).U64(100).U8(2).U32(20).U64(200).U8(1).U32(30).U64(
                300));
    EXPECT_EQ(0x100000002ull, score.nValue);
    ASSERT_EQ(2u, score.kTeams.size());
    EXPECT_EQ(10u, score.kTeams[1].nTeamValue) << "the first entry of a team is kept";
    EXPECT_EQ(100u, score.kTeams[1].nPoints);
    EXPECT_EQ(200u, score.kTeams[2].nPoints);

    Deliver(protocol::TypeBattleStart, PayloadBuilder().U32(1).U32(90).U32(30).U64(77).U8(2).U32(55));
    EXPECT_EQ(1u, start.nFirst);
    EXPECT_EQ(90u, start.nSecond);
    EXPECT_EQ(30u, start.nThird);
    EXPECT_EQ(77u, start.nValue);
    EXPECT_EQ(2, start.nTeam);
    EXPECT_EQ(55u, start.nTeamValue);

    // The 2 counts pairs, not single values, so the four numbers that follow become {1, 2} and {3,
    // 4}.
    Deliver(protocol::TypeBattlePoints, PayloadBuilder().U8(2).U32(15).I32(2).U32(1).U32(2).U32(3).U32(4));
    EXPECT_EQ(2, points.nTeam);
    EXPECT_EQ(15u, points.nPoints);
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{1, 2}, {3, 4}}), points.kPairs);

    Deliver(protocol::TypeBattleEnd, PayloadBuilder().U8(0));
    EXPECT_EQ(0, winner) << "team 0: a draw";

    // The whole sequence is compared at once: each message fired exactly one event, in the order
    // of delivery.
    EXPECT_EQ((std::vector<int>{net::GE_BATTLE_REGISTER, net::GE_BATTLE_OFFER, net::GE_BATTLE_READY_RESULT,
                                net::GE_BATTLE_READY, net::GE_BATTLE_BEGIN, net::GE_BATTLE_SCORE,
                                net::GE_BATTLE_START, net::GE_BATTLE_POINTS, net::GE_BATTLE_END}),
              events->Fired());
}

TEST_F(BattleMessagesTest, CountsOfZeroOrLessReadNoEntries)
{
    struct Case
    {
        const char* what;
        uint16_t type;
        PayloadBuilder payload;
        int event;
    };
    // Zero and negative counts are treated alike: the event still fires, with an empty list. A
    // negative count read as unsigned would instead look far too large for the frame.
    const Case cases[] = {
        {"30001 count 0", protocol::TypeBattleScore, PayloadBuilder().U64(1).I32(0), net::GE_BATTLE_SCORE},
        {"30001 count -1", protocol::TypeBattleScore, PayloadBuilder().U64(1).I32(-1), net::GE_BATTLE_SCORE},
        {"30004 team count -5", protocol::TypeBattleOffer, PayloadBuilder().U32(1).U32(2).U8(3).U8(4).I32(-5),
         net::GE_BATTLE_OFFER},
        {"30011 count 0", protocol::TypeBattlePoints, PayloadBuilder().U8(1).U32(2).I32(0), net::GE_BATTLE_POINTS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The copies are reset and then given a leftover entry 9. Only a payload that replaces the
        // copy can make it empty again, so the checks cannot pass merely because nothing arrived.
        score = {};
        offer = {};
        points = {};
        points.kPairs.push_back({9, 9});
        score.kTeams[9] = {};
        offer.kTeams[9] = {};
        events->Clear();
        Deliver(c.type, c.payload);
        EXPECT_EQ((std::vector<int>{c.event}), events->Fired());
        if (c.event == net::GE_BATTLE_SCORE) {
            EXPECT_TRUE(score.kTeams.empty());
        }
        if (c.event == net::GE_BATTLE_OFFER) {
            EXPECT_TRUE(offer.kTeams.empty());
        }
        if (c.event == net::GE_BATTLE_POINTS) {
            EXPECT_TRUE(points.kPairs.empty());
        }
    }

    events->Clear();
    // One team, number 7, with a member count of 0. The team itself must stay in the offer, only
    // without members.
    PayloadBuilder members = PayloadBuilder().U32(1).U32(2).U8(3).U8(4).I32(1).U8(7).I32(0);
    Deliver(protocol::TypeBattleOffer, members);
    ASSERT_EQ(1, events->Count(net::GE_BATTLE_OFFER));
    // Asked with count first, since indexing an absent team 7 would create it empty and let the
    // next check pass.
    ASSERT_EQ(1u, offer.kTeams.count(7));
    EXPECT_TRUE(offer.kTeams[7].empty()) << "a member count of 0 reads no members";
}

TEST_F(BattleMessagesTest, ACountLargerThanTheFrameFiresNothing)
{
    // Each frame asks for more than it holds: 1000 scores with one present, then 0x7FFFFFFF pairs
    // with one present, then 50 members with none. At 8 bytes a pair the second needs more than 32
    // bits can express; cut to a signed 32-bit number the size would be -8 and seem to fit.
    // Entries that are complete do not lead to a partial event.
    Deliver(protocol::TypeBattleScore, PayloadBuilder().U64(1).I32(1000).U8(1).U32(2).U64(3));
    Deliver(protocol::TypeBattlePoints, PayloadBuilder().U8(1).U32(2).I32(0x7FFFFFFF).U32(1).U32(2));
    Deliver(protocol::TypeBattleOffer, PayloadBuilder().U32(1).U32(2).U8(3).U8(4).I32(1).U8(1).I32(50));
    EXPECT_TRUE(events->Fired().empty());
}

TEST_F(BattleMessagesTest, TheCancelAndWithdrawalCarryTheirValue)
{
    // Both events share one member, so the two frames carry different numbers; 32 after 31 shows
    // that the second one arrived.
    Deliver(protocol::TypeBattleCancel, PayloadBuilder().U32(31));
    EXPECT_EQ(31u, value);
    Deliver(protocol::TypeBattleWithdrawn, PayloadBuilder().U32(32));
    EXPECT_EQ(32u, value);
    EXPECT_EQ((std::vector<int>{net::GE_BATTLE_CANCEL, net::GE_BATTLE_WITHDRAWN}), events->Fired());
}

TEST_F(BattleMessagesTest, TheSendersLeaveTheRegistrationTheCancelAndTheAnswer)
{
    // Registration leaves as two bytes and two 32-bit values in argument order. The reply under
    // the same type is laid out differently, as it starts with a 32-bit result.
    Game().SendBattle_30002(2, 3, 40, 50);
    ExpectNext(protocol::TypeBattleRegister, PayloadBuilder().U8(2).U8(3).U32(40).U32(50).Data());
    Game().SendBattle_30003();
    ExpectNext(protocol::TypeBattleCancel, {});
    // The outgoing answer puts the ready byte before the number 700, while in the incoming frame
    // of this type the 32-bit field is the result.
    Game().SendBattle_30005(1, 700);
    ExpectNext(protocol::TypeBattleReady, PayloadBuilder().U8(1).U32(700).Data());
}

} // namespace
