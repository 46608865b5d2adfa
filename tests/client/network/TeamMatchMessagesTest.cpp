// The team-match answers: the ranking board handed to the team-match window (rows, names, the rows the
// server left out, the own tamer's team mark) and the accepted hand-in (contribution, achievement check,
// inventory slot and the printed count).
#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/table/cItemData.h"

#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::PayloadBuilder;
using Data = net::IPlayerData;

// Collects what the answers leave behind in three places: the achievement events, the printed
// messages and the call log with the window's state. The base class supplies a connection that is
// already ready.
class TeamMatchMessagesTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        events = std::make_unique<test::GameEventLog>(std::vector<int>{net::GE_ACHIEVE_CHECK});
        // Copies the three values out during the event, so the checks do not depend on the payload
        // outliving it.
        events->inspectors.push_back([this](int, void* payload) {
            const uint32_t* values = static_cast<const uint32_t*>(payload);
            checks.push_back({values[0], values[1], values[2]});
        });
        printed->kOnPrint = [this](int, void* first) { printedCount = *static_cast<int*>(first); };
    }
    void TearDown() override
    {
        // Released before the base class tears down, the reverse of the order in SetUp.
        events.reset();
        ReadyGameConnectionTest::TearDown();
    }
    // The board's fields before the lists: update time, valid until, totals, contribution, ranking, team.
    static PayloadBuilder BoardHead(uint8_t team)
    {
        PayloadBuilder payload;
        // The widths are part of the message: the ranking takes 16 bits and the team 8, while the
        // numbers before them take 32. The first list must follow directly after the team byte.
        payload.Str(L"12:00").U32(5000).U32(70).U32(80).U32(9).U16(4).U8(team);
        return payload;
    }
    // A full list of ten rows named "t_<n>" (no terminator follows ten rows).
    static void FullList(PayloadBuilder& payload)
    {
        // Scores fall from 99 for rank 1 to 90 for rank 10, so each row can be told from its
        // neighbours.
        for (uint16_t rank = 1; rank <= 10; ++rank)
            payload.U16(rank).Str(L"t_" + std::to_wstring(rank)).U32(100u - rank);
    }
    // The team-match window calls, in order.
    std::vector<std::string> VantorCalls() const
    {
        // Picks lines by the text "Vantor", so calls on the tamer, such as the label mark, stay
        // out of the ordered comparison.
        std::vector<std::string> calls;
        for (const std::string& line : ports->log.Lines())
            if (line.find("Vantor") != std::string::npos)
                calls.push_back(line);
        return calls;
    }
    const cItemData& Inven(int32_t index) { return ports->data.slots[{Data::CONTAINER_INVEN, index}]; }

    std::unique_ptr<test::GameEventLog> events;
    std::vector<std::array<uint32_t, 3>> checks;
    // Starts at -1, so a count of 0 that was really printed would differ from no print at all.
    int printedCount = -1;
};

// Sends three rows and a rank 0, then a full list. The first list must be padded to ten rows, and
// the second must be read from the right place with no terminator of its own.
TEST_F(TeamMatchMessagesTest, AShortFirstListEndsAtRankZeroAndTheRestShowsUnregisteredRows)
{
    ports->world.SetTamerUser("me");
    PayloadBuilder payload = BoardHead(2);
    // The names cover three forms: "a_b_c" shows its second part "b", "a__b" also shows "b"
    // because the empty part is passed over, and "abc" has no separator and shows whole.
    payload.U16(1).Str(L"a_b_c").U32(30).U16(2).Str(L"a__b").U32(20).U16(3).Str(L"abc").U32(10).U16(0);
    FullList(payload);
    Deliver(protocol::TypeNpcEvent3124, payload);

    const auto& board = ports->windows.vantor;
    ASSERT_EQ(10u, board.first.size());
    const std::vector<std::array<std::wstring, 3>> received = {
        {L"1.", L"b", L"30"}, {L"2.", L"b", L"20"}, {L"3.", L"abc", L"10"}};
    for (size_t i = 0; i < received.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(received[i][0], board.first[i].strRank);
        EXPECT_EQ(received[i][1], board.first[i].strName);
        EXPECT_EQ(received[i][2], board.first[i].strScore);
    }
    // Checks the translation itself first, so a failure here explains failures in the name column
    // of the padded rows below.
    EXPECT_EQ(std::wstring(L"Unregistered"), TranslateKorToEng(L"미등록"));
    for (size_t i = 3; i < 10; ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        // Padded rows still count on from the received ones: index 3 shows "4." and index 9 shows
        // "10.".
        EXPECT_EQ(std::to_wstring(i + 1) + L".", board.first[i].strRank);
        EXPECT_EQ(L"Unregistered", board.first[i].strName);
        EXPECT_EQ(L"0", board.first[i].strScore);
    }
    ASSERT_EQ(10u, board.second.size()) << "the second list starts right after the one rank 0";
    EXPECT_EQ(L"10.", board.second[9].strRank);
    // The row was sent as "t_10" with 100 - 10 = 90, so the name shows what follows the
    // underscore.
    EXPECT_EQ(L"10", board.second[9].strName);
    EXPECT_EQ(L"90", board.second[9].strScore);

    EXPECT_EQ("12:00", board.updateTime);
    EXPECT_EQ(5000u, board.validUntil);
    EXPECT_EQ(70u, board.totals[0]);
    EXPECT_EQ(80u, board.totals[1]);
    EXPECT_EQ(9u, board.contribution);
    EXPECT_EQ(4, board.ranking);
    EXPECT_EQ(2, board.team);
    EXPECT_TRUE(ports->log.Has("me: SetLabelMark 2")) << "a tamer without a team gets the received team's mark";
    // The order is checked too: the window is opened first, filled with the times, totals, own
    // values and lists, and refreshed last.
    EXPECT_EQ((std::vector<std::string>{"OpenVantorMatch", "SetVantorMatchTimes 5000", "SetVantorMatchTotal 1 70",
                                        "SetVantorMatchTotal 2 80", "SetVantorMatchOwn 9 4 2", "SetVantorMatchLists",
                                        "RefreshVantorMatch"}),
              VantorCalls());
    EXPECT_EQ((std::vector<int>{10019}), printed->kClosed);
}

TEST_F(TeamMatchMessagesTest, ATamerWithATeamKeepsItsMark)
{
    // The team must be set before the board arrives, because the mark depends on whether the tamer
    // already has one.
    ports->world.SetTamerUser("me").team = 1;
    PayloadBuilder payload = BoardHead(2);
    // Two zero ranks make both lists empty. The second is still padded to ten rows, starting at
    // "1.".
    payload.U16(0).U16(0);
    Deliver(protocol::TypeNpcEvent3124, payload);
    EXPECT_FALSE(ports->log.Has("me: SetLabelMark 2"));
    ASSERT_EQ(10u, ports->windows.vantor.second.size());
    EXPECT_EQ(L"1.", ports->windows.vantor.second[0].strRank);
}

TEST_F(TeamMatchMessagesTest, TheUpdateTimeIsCutToWholeCharactersOfItsArea)
{
    PayloadBuilder payload;
    // Sixteen characters of two bytes need 32 bytes. Only 15 fit whole, giving 30, and the 31st
    // byte is not filled with half a character.
    payload.Str(std::wstring(16, L'가')).U32(0).U32(0).U32(0).U32(0).U16(0).U8(0).U16(0).U16(0);
    Deliver(protocol::TypeNpcEvent3124, payload);
    EXPECT_EQ(30u, ports->windows.vantor.updateTime.size()) << "15 double-byte characters fit in 31 bytes";
}

TEST_F(TeamMatchMessagesTest, ABoardCutShortChangesNothing)
{
    PayloadBuilder payload = BoardHead(1);
    // Ends after the first row's name, with its score missing. Since no window call is made and no
    // box is closed, the board must be read completely before it is applied.
    payload.U16(1).Str(L"abc");
    Deliver(protocol::TypeNpcEvent3124, payload);
    EXPECT_TRUE(VantorCalls().empty());
    EXPECT_TRUE(printed->kClosed.empty());
}

// The answer has an empty payload, so the slot and count come from what the window holds. With 2
// handed in, the contribution goes from 5 to 7 and the slot from 5 to 3.
TEST_F(TeamMatchMessagesTest, AnAcceptedHandInCountsTheItemsAndLowersTheSlot)
{
    cItemData item{};
    item.m_nType = cItemData::PackType(4321, 5);
    ports->data.slots[{Data::CONTAINER_INVEN, 3}] = item;
    ports->windows.vantor.contribution = 5;
    ports->windows.vantor.handInHeld = true;
    ports->windows.vantor.handInSlot = 3;
    ports->windows.vantor.handInCount = 2;
    Deliver(protocol::TypeVantorMatch3125, PayloadBuilder());

    // Waiting items are cleared ahead of every other logged call.
    EXPECT_EQ("ClearWaitingItems", ports->log.Lines().front());
    // The second value is the contribution after the addition, 7, not the 2 just handed in.
    EXPECT_EQ((std::vector<std::array<uint32_t, 3>>{{800, 7, 0}}), checks);
    EXPECT_EQ(7u, ports->windows.vantor.contribution);
    EXPECT_EQ(3u, Inven(3).GetCount());
    // Id and count are packed into one field, so lowering the count must leave the id as it was.
    EXPECT_EQ(4321u, Inven(3).GetId());
    EXPECT_EQ((std::vector<std::string>{"SetVantorMatchContribution 7", "ResetVantorMatchCount", "RefreshVantorMatch"}),
              VantorCalls());
    EXPECT_EQ((std::vector<int>{10019}), printed->kClosed);
    EXPECT_EQ((std::vector<int>{30622}), printed->kPrinted);
    EXPECT_EQ(2, printedCount);
}

TEST_F(TeamMatchMessagesTest, AHandInAnswerWithoutTheWindowOnlyClosesTheWaitingBox)
{
    // None of the window's hand-in fields is set here, in contrast to the test above, so there is
    // nothing to count, check or print.
    Deliver(protocol::TypeVantorMatch3125, PayloadBuilder());
    EXPECT_TRUE(checks.empty());
    EXPECT_TRUE(VantorCalls().empty());
    EXPECT_EQ((std::vector<int>{10019}), printed->kClosed);
    EXPECT_TRUE(printed->kPrinted.empty());
}

} // namespace
