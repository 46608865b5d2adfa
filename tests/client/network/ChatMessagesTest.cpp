// Chat, shout, the partner gauge, the portal request of the second kind and the infinite war: the byte
// images the senders leave at the server, the repeat check of normal chat, the text rules and the
// handlers' events.
#include "client/network/ChatRepeatMemory.h"
#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/TextRules.h"
#include "client/network/cCliGame.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"

#include "support/client/FakeClientClock.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::FakeCharacter;
using test::PayloadBuilder;

// ---------------------------------------------------------------- the repeat check

TEST(ChatRepeatMemory, RefusesTheSameTextOrItsBeginningWithin3000Ms)
{
    // One call to IsRepeat: the text, the clock in milliseconds and the answer expected.
    struct Step
    {
        const wchar_t* text;
        uint32_t at;
        bool repeat;
    };
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
    };
    // The window is 3000 ms from the remembered time: after 100, the time 3099 is 2999 ms later
    // and refused, while 3100 passes. A text counts as a repeat when the remembered one starts
    // with it, so "hel" is refused after "hello" but "hello!" is not. A refused repeat does not
    // move the start, or 3100 would still fail after the refusal at 2000. An empty text is refused
    // even on a new memory, and its window runs from that first call at 500. Across the wrap,
    // 0xFFFFFF00 to 0x100 is 512 ms and to 0xBB8 it is 3256 ms.
    const Case cases[] = {
        {"the same text", {{L"hello", 100, false}, {L"hello", 3099, true}, {L"hello", 3100, false}}},
        {"a beginning, then a longer text", {{L"hello", 100, false}, {L"hel", 200, true}, {L"hello!", 300, false}}},
        {"an empty first text", {{L"", 500, true}, {L"", 3499, true}, {L"", 3500, false}}},
        {"a refused repeat keeps the time",
         {{L"hi", 100, false}, {L"hi", 2000, true}, {L"hi", 3099, true}, {L"hi", 3100, false}}},
        {"another text", {{L"hello", 100, false}, {L"world", 101, false}}},
        {"the clock wrapping", {{L"hi", 0xFFFFFF00u, false}, {L"hi", 0x100u, true}, {L"hi", 0xBB8u, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a new memory, because a remembered text would change the answers of the
        // next case.
        ChatRepeatMemory memory;
        for (const Step& step : c.steps)
            EXPECT_EQ(step.repeat, memory.IsRepeat(step.text, step.at)) << "at " << step.at;
    }
}

// Only the first 69 units are kept. The second call brings 80 units, more than the memory holds,
// so it cannot be a beginning of the remembered text and passes. The last call brings just those
// 69 units and matches.
TEST(ChatRepeatMemory, ALongTextIsRememberedCutAndALongerTextIsNeverARepeat)
{
    ChatRepeatMemory memory;
    const std::wstring longText(80, L'a');
    EXPECT_FALSE(memory.IsRepeat(longText, 0));
    EXPECT_FALSE(memory.IsRepeat(longText, 10)) << "80 units do not fit the 69 remembered";
    EXPECT_TRUE(memory.IsRepeat(std::wstring(69, L'a'), 20));
}

// ---------------------------------------------------------------- the text rules

TEST(TextRules, NamesAreThreeToTwelveLettersNumeralsOrUnderscores)
{
    // The results are 0 for a good name, 1 for null or empty, 2 for too short, 3 for too long and
    // 4 for a character that is not allowed. The Hangul name has three units, so it passes the
    // length check and fails on its letters.
    struct Case
    {
        const wchar_t* name;
        int result;
    };
    for (const Case& c : {Case{L"ab", 2}, Case{L"abcdefghijklm", 3}, Case{L"ab cd", 4}, Case{L"가나다", 4},
                          Case{L"ab_9cd", 0}, Case{L"", 1}, Case{nullptr, 1}, Case{L"Abcdefghij12", 0}}) {
        // The length labels the case, and null is kept away from wcslen, which needs a real
        // string.
        SCOPED_TRACE(c.name != nullptr ? std::to_wstring(wcslen(c.name)) : L"null");
        EXPECT_EQ(c.result, CheckNameRule(c.name));
    }
}

// With a single class and a zero beside it, even the exclamation mark passes. With two classes the
// characters are checked: the same text gives 4, while "a b" still passes. The text of five units
// lies inside the bounds 1 to 17, so length plays no part here.
TEST(TextRules, OneClassAcceptsEveryCharacterAndTwoClassesAreChecked)
{
    const int32_t oneClass[2] = {10, 0};
    const int32_t twoClasses[2] = {10, 4};
    EXPECT_EQ(0, CheckTextRule(L"a b_!", 1, 17, oneClass, 949));
    EXPECT_EQ(4, CheckTextRule(L"a b_!", 1, 17, twoClasses, 949));
    EXPECT_EQ(0, CheckTextRule(L"a b", 1, 17, twoClasses, 949));
}

TEST(TextRules, TheWideRuleTakesUpToEightClasses)
{
    // With no class given just the length is checked. Length counts wide units and not bytes: 2 +
    // 1 + 4 + 1 + 6 makes 14, which fits, and one more digit makes 15.
    const int32_t none[8] = {};
    EXPECT_EQ(0, CheckTextRuleEx(L"길드 name 123456", 3, 14, none, 949)) << "14 units with a space and Hangul";
    EXPECT_EQ(3, CheckTextRuleEx(L"길드 name 1234567", 3, 14, none, 949)) << "15 units";
    EXPECT_EQ(2, CheckTextRuleEx(L"ab", 3, 14, none, 949));
    // The two lists differ in the last entry alone, so "abc" passing with the second list shows
    // that the eighth place is read.
    const int32_t seven[8] = {2, 3, 4, 11, 12, 13, 1, 0};
    const int32_t eight[8] = {2, 3, 4, 11, 12, 13, 1, 10};
    EXPECT_EQ(4, CheckTextRuleEx(L"abc", 3, 14, seven, 949));
    EXPECT_EQ(0, CheckTextRuleEx(L"abc", 3, 14, eight, 949)) << "the eighth class counts";
}

// ---------------------------------------------------------------- the connection

using ChatMessagesTest = test::ReadyGameConnectionTest;

// The second try comes 2999 ms after the first and is refused with a chat line. One millisecond
// later the text goes out, so the refused try did not restart the window. The expected line goes
// through TranslateKorToEng, so it is compared in its translated form.
TEST_F(ChatMessagesTest, ARepeatedChatTextIsRefusedWithALineAndNothingSent)
{
    test::FakeClientClock clock(500000);
    Game().SendChat_1008(L"first words");
    ExpectNext(protocol::TypeChat, PayloadBuilder().Str(L"first words").Data());
    clock.uNow += 2999;
    Game().SendChat_1008(L"first words");
    ExpectNothingBeforeMarker();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(3334, lines[0].nCode);
    EXPECT_EQ(TranslateKorToEng(L"짧은 시간에 같은 내용의 글을 연속적으로 입력하실 수 없습니다."), lines[0].strText);
    clock.uNow += 1;
    Game().SendChat_1008(L"first words");
    ExpectNext(protocol::TypeChat, PayloadBuilder().Str(L"first words").Data());
}

// A name that breaks the name rule prints message 11101 and sends nothing. A null name or null
// text is dropped without any message. A good whisper carries the name first and then the text.
TEST_F(ChatMessagesTest, AWhisperGoesOnlyToAValidName)
{
    for (const wchar_t* name : {L"ab", L"abcdefghijklm", L"ab cd", L"가나다"}) {
        printed->kPrinted.clear();
        Game().SendWhisper_1009(name, L"hi");
        EXPECT_EQ(std::vector<int>{11101}, printed->kPrinted);
        ExpectNothingBeforeMarker();
    }
    printed->kPrinted.clear();
    Game().SendWhisper_1009(nullptr, L"hi");
    Game().SendWhisper_1009(L"ab_9cd", nullptr);
    EXPECT_TRUE(printed->kPrinted.empty());
    ExpectNothingBeforeMarker();
    Game().SendWhisper_1009(L"ab_9cd", L"안녕 hi");
    ExpectNext(protocol::TypeWhisper, PayloadBuilder().Str(L"ab_9cd").Str(L"안녕 hi").Data());
}

TEST_F(ChatMessagesTest, TheSendersLeaveTheirFields)
{
    Game().SendShout_1056(L"all");
    ExpectNext(protocol::TypeShoutChat, PayloadBuilder().Str(L"all").Data());
    // The command text goes out behind a 32-bit zero.
    Game().SendChatCommand_4101("name");
    ExpectNext(protocol::TypeChatCommand4101, PayloadBuilder().U32(0).Text("name").Data());
    Game().SendChatCommand_4106();
    ExpectNext(protocol::TypeChatCommand4106, {});
    const uint32_t list[] = {77, 88};
    // The list has two entries, but just the first one, 77, is in the frame. The message number
    // 3403 closes it as a 16-bit field.
    Game().SendCashShopRelayA(5, list, L"gift");
    ExpectNext(protocol::TypeCashshop3403, PayloadBuilder().U32(5).U32(77).Str(L"gift").U16(3403).Data());
    Game().SendInfiniteWar_4126(9);
    ExpectNext(protocol::TypeInfiniteWar4126, PayloadBuilder().U32(9).Data());
    Game().SendInfiniteWar_4127(10);
    ExpectNext(protocol::TypeInfiniteWar4127, PayloadBuilder().U32(10).Data());
    Game().SendInfiniteWar_4130();
    ExpectNext(protocol::TypeInfiniteWar4130, {});
    const sINFINITE_WAR_TAKEN taken[] = {{3, 2, 5001}, {7, 1, 5002}};
    // The number of records leads as 16 bits, and each record follows with two 16-bit fields and a
    // 32-bit item id.
    Game().SendInfiniteWarRank_4131(taken);
    ExpectNext(protocol::TypeInfiniteWarRank,
               PayloadBuilder().U16(2).U16(3).U16(2).U32(5001).U16(7).U16(1).U32(5002).Data());
}

// The close flag stops the shout but not the chat command. The shout is dropped and not queued,
// since nothing more arrives once the flag is off again.
TEST_F(ChatMessagesTest, TheDirectSendersGoOutWhileSendsAreHeldBack)
{
    Game().SetCloseFlag(true);
    Game().SendShout_1056(L"held");
    Game().SendChatCommand_4106();
    Game().SetCloseFlag(false);
    ExpectNext(protocol::TypeChatCommand4106, {});
    ExpectNothingBeforeMarker();
}

// Code 1 prints message 20027 and adds a line of code 3341 without text. Code 2 leaves both lists
// empty.
TEST_F(ChatMessagesTest, AShoutRefusalEndsTheShoutWaitOnlyForCodeOne)
{
    Deliver(protocol::TypeShoutChat, PayloadBuilder().I32(1));
    EXPECT_EQ(std::vector<int>{20027}, printed->kPrinted);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(3341, lines[0].nCode);
    EXPECT_TRUE(lines[0].strText.empty());

    printed->kPrinted.clear();
    lines.clear();
    Deliver(protocol::TypeShoutChat, PayloadBuilder().I32(2));
    EXPECT_TRUE(printed->kPrinted.empty());
    EXPECT_TRUE(lines.empty());
}

// A request needs an open gate and no request pending. The first call shuts the gate and the
// second is dropped, so the log holds one round of calls: both characters are locked and have
// their paths reset, then both are unlocked and animated.
TEST_F(ChatMessagesTest, ASecondPortalRequestWaitsForTheAnswer)
{
    ports->world.SetTamerUser("tamer");
    ports->world.SetPelkoUser(0, "pelko");
    resist->m_bPortalGate = 1;
    Game().SetPortalPending(false);
    // Set to 0 so that the 1 seen after the answer can come from the answer alone.
    g_bFirstMove = 0;
    Game().SendPortal_4119(12);
    Game().SendPortal_4119(13);
    ExpectNext(protocol::TypePortal4119, PayloadBuilder().U32(12).Data());
    ExpectNothingBeforeMarker();
    EXPECT_EQ((std::vector<std::string>{"tamer: LockControl", "tamer: ResetPath", "pelko: LockControl",
                                        "pelko: ResetPath", "tamer: UnlockControl", "tamer: SetAnimation 901101 1",
                                        "pelko: UnlockControl", "pelko: SetAnimation 901101 1"}),
              ports->log.Lines());
    EXPECT_EQ(0, resist->m_bPortalGate);

    Game().SetMoving(true);
    // The answer opens the gate again, ends the pending state and the movement, and sets
    // g_bFirstMove back to 1. That is why request 14 goes out afterwards.
    Deliver(protocol::TypePortal4121);
    EXPECT_EQ(std::vector<int>{30097}, printed->kPrinted);
    EXPECT_EQ(1, resist->m_bPortalGate);
    EXPECT_FALSE(Game().IsPortalPending());
    EXPECT_FALSE(Game().IsMoving());
    EXPECT_EQ(1, g_bFirstMove);
    Game().SendPortal_4119(14);
    ExpectNext(protocol::TypePortal4119, PayloadBuilder().U32(14).Data());

    Game().ReopenPortalGate();
    // A gate of 0 is enough to block a request, even right after ReopenPortalGate.
    resist->m_bPortalGate = 0;
    Game().SendPortal_4119(15);
    ExpectNothingBeforeMarker();
}

// Neither the tamer nor the partner exists here, so there is nobody to lock or animate. The
// request itself does not depend on them.
TEST_F(ChatMessagesTest, ThePortalRequestSkipsMissingCharactersAndStillSends)
{
    resist->m_bPortalGate = 1;
    Game().SetPortalPending(false);
    Game().SendPortal_4119(21);
    ExpectNext(protocol::TypePortal4119, PayloadBuilder().U32(21).Data());
    EXPECT_TRUE(ports->log.Lines().empty());
}

// The first frame has no partner to act on and is lost, not kept for later. After that the 16-bit
// gauge value is set each time, and the closing byte decides whether the hold restarts: 1 with 40
// does so, 0 with 35 does not.
TEST_F(ChatMessagesTest, ThePartnerGaugeRestartsItsHoldWhenAsked)
{
    Deliver(protocol::TypePartnerGauge, PayloadBuilder().U16(40).U8(1));
    EXPECT_TRUE(ports->log.Lines().empty()) << "without a partner nothing happens";
    ports->world.SetPelkoUser(0, "pelko");
    Deliver(protocol::TypePartnerGauge, PayloadBuilder().U16(40).U8(1));
    Deliver(protocol::TypePartnerGauge, PayloadBuilder().U16(35).U8(0));
    EXPECT_EQ((std::vector<std::string>{"pelko: SetGauge 40", "pelko: RestartHold", "pelko: SetGauge 35"}),
              ports->log.Lines());
}

TEST_F(ChatMessagesTest, TheRankRewardListsFollowTheirCounts)
{
    sINFINITE_WAR_REWARD reward;
    fired->inspectors.push_back([&](int id, void* payload) {
        if (id == net::GE_INFINITE_WAR_REWARD)
            reward = *static_cast<sINFINITE_WAR_REWARD*>(payload);
    });
    // Two lists follow the leading byte and the value, each behind its own signed count. A taken
    // record has slot, a second 16-bit field and item id, a given record just slot and item id.
    Deliver(protocol::TypeInfiniteWarRank,
            PayloadBuilder().U8(1).U32(70).I16(2).U16(3).U16(2).U32(5001).U16(7).U16(1).U32(5002).I16(0));
    EXPECT_EQ(1, fired->Count(net::GE_INFINITE_WAR_REWARD));
    ASSERT_EQ(2u, reward.listTaken.size());
    EXPECT_EQ(7, reward.listTaken[1].nSlot);
    EXPECT_EQ(5002u, reward.listTaken[1].nItemID);
    EXPECT_TRUE(reward.listGiven.empty());
    EXPECT_EQ(70u, reward.nValue);

    fired->Clear();
    // A count of -1 reads as an empty list and the reader goes on, so the given list behind it
    // still arrives with slot 4 and item 6001.
    Deliver(protocol::TypeInfiniteWarRank, PayloadBuilder().U8(0).U32(0).I16(-1).I16(1).U16(4).U32(6001));
    EXPECT_EQ(1, fired->Count(net::GE_INFINITE_WAR_REWARD));
    EXPECT_TRUE(reward.listTaken.empty());
    ASSERT_EQ(1u, reward.listGiven.size());
    EXPECT_EQ(4, reward.listGiven[0].nSlot);
    EXPECT_EQ(6001u, reward.listGiven[0].nItemID);

    fired->Clear();
    // The count claims 300 records where 6 bytes are left. No event fires, so listeners do not see
    // a half-read list.
    Deliver(protocol::TypeInfiniteWarRank, PayloadBuilder().U8(0).U32(0).I16(300).U16(4).U32(6001));
    EXPECT_EQ(0, fired->Count(net::GE_INFINITE_WAR_REWARD)) << "a count past the frame ends the message";
}

// Six frames fire one event each, in the order they were delivered. The last frame stops after its
// first byte and fires none, so result keeps the values of the full frame before it.
TEST_F(ChatMessagesTest, TheWarMessagesFireTheirEvents)
{
    sINFINITE_WAR_STATE state;
    sINFINITE_WAR_RESULT result;
    fired->inspectors.push_back([&](int id, void* payload) {
        if (id == net::GE_INFINITE_WAR_STATE)
            state = *static_cast<sINFINITE_WAR_STATE*>(payload);
        if (id == net::GE_INFINITE_WAR_RANK_END)
            result = *static_cast<sINFINITE_WAR_RESULT*>(payload);
    });
    Deliver(protocol::TypeInfiniteWar4125, PayloadBuilder().U32(1).U8(2).U32(3).U16(4).U16(5).U32(6));
    Deliver(protocol::TypeInfiniteWar4126, PayloadBuilder().U8(1).U32(6).U32(9000));
    Deliver(protocol::TypeInfiniteWar4127, PayloadBuilder().U8(1).U32(2));
    Deliver(protocol::TypeInfiniteWar4128);
    Deliver(protocol::TypeInfiniteWar4130, PayloadBuilder().U8(1).U64(123456789012ull).U32(3));
    Deliver(protocol::TypeInfiniteWar4132, PayloadBuilder().U8(2).U64(987654321098ull).U32(4));
    Deliver(protocol::TypeInfiniteWar4132, PayloadBuilder().U8(2)); // short: nothing
    EXPECT_EQ((std::vector<int>{net::GE_INFINITE_WAR_STATE, net::GE_INFINITE_WAR_TIME, net::GE_INFINITE_WAR_VALUE,
                                net::GE_INFINITE_WAR_END, net::GE_INFINITE_WAR_RANK, net::GE_INFINITE_WAR_RANK_END}),
              fired->Fired());
    EXPECT_EQ(2, state.nFlag);
    EXPECT_EQ(5, state.nValue4);
    EXPECT_EQ(6u, state.nWarID);
    // The time is above 32 bits and differs from the one in message 4130, so it proves both the
    // width and the source of the value.
    EXPECT_EQ(987654321098ull, result.nTime);
    EXPECT_EQ(4u, result.nValue);
}

} // namespace
