// The quiz event messages: the quiz state (g_SuneungEventInfo) through one whole quiz, the quiz sprite
// and window they open and close, and the senders of the quiz window.
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "client/shell/sSUNEUNG_EVENT_INFO.h"

#include "support/client/FakeClientClock.h"
#include "support/net/game/FixedServerClock.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::PayloadBuilder;

// Feeds the client the quiz messages 3116 to 3122 and checks what they do to the global quiz
// state, to sprite 9 and window 135 and to the printed codes. An invitation leaves phase 0, a
// question sets 1, an answer result 3 and the ranking 4. Which interface calls are made depends on
// whether the sprite and the window are already shown, so tests set or clear that before a
// delivery. Both clocks are fixed, so the stored times can be compared exactly.
class QuizMessagesTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        g_SuneungEventInfo.Reset();
    }
    void TearDown() override
    {
        // The state is a global that outlives the fixture; without this the next user of it would
        // start in the middle of a quiz.
        g_SuneungEventInfo.Reset();
        ReadyGameConnectionTest::TearDown();
    }
    // Empties the recorded calls and codes but not the quiz itself, so one test can carry the
    // state through several messages.
    void Reset()
    {
        ports->log.Clear();
        printed->kPrinted.clear();
    }
    // Row i holds rank i + 1, name "tamer" with the same number and score 100 - i, so index 9 is
    // tamer10 with 91. The player's own score 77 and rank 4 come after the rows and can be read
    // only once all rows have been passed.
    static PayloadBuilder Ranking(int rows)
    {
        PayloadBuilder payload;
        payload.U8(static_cast<uint8_t>(rows));
        for (int i = 0; i < rows; ++i)
            payload.U32(static_cast<uint32_t>(i + 1)).Str(L"tamer" + std::to_wstring(i + 1)).U16(static_cast<uint16_t>(100 - i));
        return payload.U16(77).U32(4);
    }

    test::FakeClientClock tick{5000};
    test::FixedServerClock serverTime{1000};
    // A reference and not a copy, so the tests see and prepare the very object the handlers write.
    sSUNEUNG_EVENT_INFO& quiz = g_SuneungEventInfo;
};

TEST_F(QuizMessagesTest, AWholeQuizMovesThroughItsPhases)
{
    // The invitation opens the sprite that opens the quiz window by itself later.
    Deliver(protocol::TypeQuiz3116, PayloadBuilder().U8(3).U32(900).U8(1));
    EXPECT_EQ((std::vector<std::string>{"OpenSprite 9 9 2"}), ports->log.Lines());
    EXPECT_EQ(0, quiz.nPhase);
    EXPECT_EQ(3, quiz.nQuizSet);
    EXPECT_EQ(900u, quiz.nAnnounceServerTime);
    // Stamped from the fake tick clock, whereas the 900 above comes out of the message.
    EXPECT_EQ(5000u, quiz.nAnnounceTick);
    EXPECT_EQ(1, quiz.bTakingPart);

    // A question with the quiz window shown restarts its timer.
    Reset();
    // Type 135 is the quiz window. Marking it as shown is what makes the question restart the
    // timer and the answers play their sounds.
    ports->byType.kShown.insert(135);
    // Set by hand to show that a new question clears the answer to the one before.
    quiz.bAnswered = 1;
    Deliver(protocol::TypeQuiz3118, PayloadBuilder().U16(42).U32(0).U8(2));
    EXPECT_EQ((std::vector<std::string>{"RestartQuizTimer"}), ports->log.Lines());
    EXPECT_EQ(1, quiz.nPhase);
    EXPECT_EQ(0, quiz.nDisplayStep);
    EXPECT_EQ(42, quiz.nQuestionId);
    EXPECT_EQ(2, quiz.nQuestionNumber);
    // The fixed server time 1000 plus 9; the tick clock with its 5000 plays no part.
    EXPECT_EQ(1009u, quiz.nAnswerDeadline);
    EXPECT_EQ(0, quiz.bAnswered);

    Reset();
    Deliver(protocol::TypeQuiz3119, PayloadBuilder().U8(1));
    EXPECT_EQ((std::vector<std::string>{"PlayInterfaceSoundFile .\\Exam\\quiz_correct2.wav"}), ports->log.Lines());
    EXPECT_EQ(3, quiz.nPhase);
    EXPECT_EQ(1, quiz.nAnswerResult);

    // Twelve rows: ten stored, the rest read past so that the own values still land.
    Reset();
    Deliver(protocol::TypeQuiz3120, Ranking(12));
    EXPECT_EQ(4, quiz.nPhase);
    EXPECT_EQ(2, quiz.nDisplayStep);
    EXPECT_EQ(77, quiz.nOwnScore);
    EXPECT_EQ(4, quiz.nOwnRank);
    EXPECT_EQ(1, quiz.aRank[0].nRank);
    EXPECT_STREQ(L"tamer10", quiz.aRank[9].szTamerName);
    EXPECT_EQ(91, quiz.aRank[9].nScore);
    EXPECT_TRUE(ports->log.Lines().empty()) << "the sprite was still shown";

    // The quiz closes: window and sprite close, the join-sent flag and the board are cleared.
    Reset();
    // No join was sent in this test, so the flag is raised by hand to make its clearing visible.
    quiz.bJoined = 1;
    Deliver(protocol::TypeQuiz3121, PayloadBuilder().U8(1));
    EXPECT_EQ((std::vector<std::string>{"CloseWindow 135", "CloseSprite 9"}), ports->log.Lines());
    EXPECT_EQ(0, quiz.bJoined);
    EXPECT_EQ(0, quiz.aRank[0].nRank);
    EXPECT_EQ(L'\0', quiz.aRank[9].szTamerName[0]);
    EXPECT_TRUE(printed->kPrinted.empty());
}

TEST_F(QuizMessagesTest, AnInvitationWhileTheSpriteIsShownChangesNothing)
{
    // The shown sprite is what blocks the invitation. Phase 3 is preset so that a reset to 0 would
    // be noticed.
    ports->windows.shownSprites.insert(9);
    quiz.nPhase = 3;
    Deliver(protocol::TypeQuiz3116, PayloadBuilder().U8(3).U32(900).U8(1));
    EXPECT_TRUE(ports->log.Lines().empty());
    EXPECT_EQ(3, quiz.nPhase);
    EXPECT_EQ(0, quiz.nQuizSet);
    EXPECT_EQ(0u, quiz.nAnnounceServerTime);
}

TEST_F(QuizMessagesTest, MessagesAfterTheInvitationOpenTheSpriteWithoutAutoOpen)
{
    struct Case
    {
        uint16_t type;
        PayloadBuilder payload;
        int32_t phase;
    };
    const Case cases[] = {
        {protocol::TypeQuiz3118, PayloadBuilder().U16(1).U32(0).U8(1), 1},
        {protocol::TypeQuiz3119, PayloadBuilder().U8(0), 3},
        {protocol::TypeQuiz3120, Ranking(0), 4},
        {protocol::TypeQuiz3121, PayloadBuilder().U8(4), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Reset();
        // Opening the sprite marks it as shown, so it is taken out again to let each case start
        // with it closed.
        ports->windows.shownSprites.clear();
        Deliver(c.type, c.payload);
        EXPECT_EQ((std::vector<std::string>{"OpenSprite 9 9 0"}), ports->log.Lines());
        // The cases share one state, so their order matters: the closing message is expected at
        // phase 4, which the ranking before it has already set.
        EXPECT_EQ(c.phase, quiz.nPhase);
        EXPECT_EQ(1, quiz.bTakingPart);
    }
    // Reset empties the list at the start of each round, so this is the code of the last case
    // alone, whose byte is 4.
    EXPECT_EQ(std::vector<int>{30592}, printed->kPrinted) << "the quiz's end is printed";
}

TEST_F(QuizMessagesTest, TheReportCodeFollowsTheJoinedFlagOnly)
{
    struct Case
    {
        uint8_t joined;
        uint8_t joinSent;
        int code;
    };
    // A value of 2 gives the same code as 0, so the flag is compared with 1 and not merely tested
    // for non-zero. The join-sent flag is varied to show that it has no influence.
    for (const Case& c : {Case{1, 0, 30595}, Case{1, 1, 30595}, Case{0, 1, 30596}, Case{2, 0, 30596}}) {
        Reset();
        quiz.bTakingPart = c.joined;
        quiz.bJoined = c.joinSent;
        Deliver(protocol::TypeQuiz3121, PayloadBuilder().U8(6));
        EXPECT_EQ(std::vector<int>{c.code}, printed->kPrinted);
        EXPECT_TRUE(ports->log.Lines().empty());
    }
}

TEST_F(QuizMessagesTest, AWrongAnswerPlaysItsSoundOnlyWithTheWindowShown)
{
    Deliver(protocol::TypeQuiz3119, PayloadBuilder().U8(2));
    EXPECT_EQ((std::vector<std::string>{"OpenSprite 9 9 0"}), ports->log.Lines());
    // The sprite opened above still counts as shown, so the second answer leaves the sound as its
    // only call.
    Reset();
    ports->byType.kShown.insert(135);
    Deliver(protocol::TypeQuiz3119, PayloadBuilder().U8(2));
    EXPECT_EQ((std::vector<std::string>{"PlayInterfaceSoundFile .\\Exam\\quiz_wrong1.wav"}), ports->log.Lines());
    EXPECT_EQ(2, quiz.nAnswerResult);
}

TEST_F(QuizMessagesTest, ARankingNameIsCutTo31UnitsAndAShortCountChangesNothing)
{
    PayloadBuilder payload;
    payload.U8(1).U32(1).Str(std::wstring(40, L'n')).U16(5).U16(6).U32(7);
    Deliver(protocol::TypeQuiz3120, payload);
    // Comparing with a string of exactly 31 units also shows that the cut name is terminated.
    EXPECT_EQ(std::wstring(31, L'n'), quiz.aRank[0].szTamerName);

    quiz.nPhase = 1;
    // 200 rows are announced but just four bytes follow. The phase stays at 1, so the count is
    // checked before any state is touched.
    Deliver(protocol::TypeQuiz3120, PayloadBuilder().U8(200).U32(1));
    EXPECT_EQ(1, quiz.nPhase) << "a count that cannot fit ends the message";
}

TEST_F(QuizMessagesTest, TheQuestionKeysAloneChangeNoPhase)
{
    quiz.nPhase = 3;
    Deliver(protocol::TypeQuiz3122, PayloadBuilder().U8(5).U16(66));
    EXPECT_EQ(5, quiz.nQuizSet);
    EXPECT_EQ(66, quiz.nQuestionId);
    EXPECT_EQ(3, quiz.nPhase);
    EXPECT_TRUE(ports->log.Lines().empty());
}

TEST_F(QuizMessagesTest, TheJoinAndAnswerSendersLeaveTheirFields)
{
    Game().SendQuizEvent_3117();
    // The join request has no fields; the frame consists of its type alone.
    ExpectNext(protocol::TypeQuiz3117, {});
    Game().SendQuizEvent_3119(3);
    ExpectNext(protocol::TypeQuiz3119, PayloadBuilder().U8(3).Data());
}

} // namespace
