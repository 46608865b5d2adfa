// The attendance, daily, reward and friend-invitation event messages and the two diagnostics: what the
// handlers hand to the event contents, what the senders leave at the server, and the log-only report
// of an unknown attendance code.
#include "client/network/EventPayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/ContentsStream.h"

#include "support/net/NetLogTail.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test::PayloadBuilder;

// Records what the handlers pass to the event contents. A test delivers a frame, the handler fires
// an event, and the inspector installed in SetUp copies the payload into the member that fits the
// event id, so the checks can read plain members afterwards. The next event of the same kind
// overwrites that member, so check it between deliveries or reset it first.
class EventMessagesTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        events = std::make_unique<test::GameEventLog>(std::vector<int>{
            net::GE_RECOMMEND_LIST, net::GE_RECOMMEND_ANSWER, net::GE_RECOMMEND_SLOT, net::GE_RECOMMEND_TEXTS,
            net::GE_RECOMMEND_INVITED, net::GE_RECOMMEND_ANSWERED, net::GE_RECOMMEND_STATE, net::GE_DAILY_EVENT,
            net::GE_REWARD_EVENT});
        // The cast for an id must match the type its handler fires, since a void pointer carries
        // nothing to check it against. GE_RECOMMEND_ANSWER and GE_RECOMMEND_ANSWERED share one
        // struct and one member, so only the list of fired ids tells them apart.
        events->inspectors.push_back([this](int id, void* payload) {
            if (id == net::GE_RECOMMEND_LIST)
                list = *static_cast<net::sRECOMMEND_LIST*>(payload);
            if (id == net::GE_RECOMMEND_ANSWER || id == net::GE_RECOMMEND_ANSWERED)
                answer = *static_cast<net::sRECOMMEND_ANSWER*>(payload);
            if (id == net::GE_RECOMMEND_SLOT)
                slot = *static_cast<net::sRECOMMEND_SLOT*>(payload);
            if (id == net::GE_RECOMMEND_TEXTS) {
                // The payload is a stream of one byte followed by two strings. The byte is taken
                // from the raw data, with 0xFF standing for an empty stream, so the read position
                // has to be moved past it before the strings are read in order.
                ContentsStream& stream = *static_cast<ContentsStream*>(payload);
                kind = stream.GetSize() > 0 ? stream.GetData()[0] : 0xFF;
                stream.SetReadPos(1);
                stream.ReadWString(first);
                stream.ReadWString(second);
            }
            if (id == net::GE_RECOMMEND_INVITED)
                invited = static_cast<const wchar_t*>(payload);
            if (id == net::GE_RECOMMEND_STATE)
                state = *static_cast<uint8_t*>(payload);
            if (id == net::GE_DAILY_EVENT)
                daily = *static_cast<net::sDAILY_EVENT*>(payload);
            if (id == net::GE_REWARD_EVENT)
                reward = *static_cast<net::sREWARD_EVENT*>(payload);
        });
    }
    void TearDown() override
    {
        // The inspector writes to this object's members, so the log is destroyed before the base
        // fixture is taken down, in the reverse order of SetUp.
        events.reset();
        ReadyGameConnectionTest::TearDown();
    }
    // Appends one slot of the invitation list to the payload passed in and returns that same
    // payload. A slot has a fixed size of 44 bytes: the state, a name area of 33 bytes filled up
    // with zeros, two 32-bit numbers and one 16-bit number. A name longer than 33 bytes would be
    // cut by the resize.
    static PayloadBuilder& Entry(PayloadBuilder& payload, uint8_t state, const std::string& name, uint32_t first,
                                 uint32_t second, uint16_t third)
    {
        std::string block = name;
        block.resize(33, '\0');
        payload.U8(state);
        for (char c : block)
            payload.U8(static_cast<uint8_t>(c));
        return payload.U32(first).U32(second).U16(third);
    }
    // Builds the 20 bytes that stand before the slots. The first byte is the mode, 1, which is the
    // one that brings slots, and the last byte is what the list reports as nValue. The five
    // numbers between them only have to be stepped over in the right widths.
    static PayloadBuilder ListHead(uint8_t value)
    {
        return PayloadBuilder().U8(1).U32(1).U32(2).U16(3).U32(4).U32(5).U8(value);
    }

    std::unique_ptr<test::GameEventLog> events;
    net::sRECOMMEND_LIST list;
    net::sRECOMMEND_ANSWER answer;
    net::sRECOMMEND_SLOT slot;
    uint8_t kind = 0;
    std::wstring first;
    std::wstring second;
    std::wstring invited;
    // Starts at a value the test does not send, so that a delivered 0 can be told from no event at
    // all.
    uint8_t state = 0xEE;
    net::sDAILY_EVENT daily;
    net::sREWARD_EVENT reward;
};

// ---------------------------------------------------------------- diagnostics

TEST_F(EventMessagesTest, TheRangeReportPutsTheRangeFirstAndTheDistanceSecond)
{
    // The wire order is the reverse of the text order: 7 is sent first but fills the second
    // placeholder, and 5 is sent second but fills the first.
    Deliver(protocol::TypeDebugRange, PayloadBuilder().U32(7).U32(5));
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(3339, lines[0].nCode);
    // The expected text goes through the same translation call, so the check does not depend on
    // the language. Each replace takes the first placeholder still left, 5 and then 7. The
    // translated text must keep both placeholders, because replace throws when find returns npos.
    std::wstring expected = TranslateKorToEng(L"사거리:%d, 실거리:%d");
    expected.replace(expected.find(L"%d"), 2, L"5");
    expected.replace(expected.find(L"%d"), 2, L"7");
    EXPECT_EQ(expected, lines[0].strText);

    Deliver(protocol::TypeDebug, PayloadBuilder().U16(9));
    EXPECT_EQ(1u, lines.size()) << "the diagnostic word does nothing";
}

// ---------------------------------------------------------------- attendance, daily and reward events

TEST_F(EventMessagesTest, AttendanceCodesNeedNothingAndAnUnknownOneGoesToTheLogWithoutABox)
{
    struct Case
    {
        const char* what;
        PayloadBuilder payload;
        bool reported;
    };
    const Case cases[] = {
        {"code 1", PayloadBuilder().I32(1), false},
        {"code 6", PayloadBuilder().I32(6), false},
        {"code 100 with its two values", PayloadBuilder().I32(100).U32(8).U32(9), false},
        {"code 7", PayloadBuilder().I32(7), true},
        {"code 0", PayloadBuilder().I32(0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tail is opened before each delivery, because the line logged for code 7 must not
        // count as the report for code 0.
        const nettest::LogTail log;
        Deliver(protocol::TypeAttendance, c.payload);
        EXPECT_EQ(c.reported, log.Tail().find("nResCode : ") != std::string::npos) << log.Tail();
    }
    EXPECT_EQ(0u, boxes->Count()) << "server data opens no box";
    EXPECT_TRUE(events->Fired().empty());
    EXPECT_TRUE(lines.empty());
}

TEST_F(EventMessagesTest, TheDailyEventCarriesItsValuesAndADayAboveSixBecomesNone)
{
    struct Case
    {
        uint8_t day;
        uint8_t expected;
    };
    // 6 is the last day passed on and 7 the first one turned into 255, so the pairs test both
    // sides of the limit and one value far above it.
    for (const Case& c : {Case{0, 0}, Case{6, 6}, Case{7, 255}, Case{200, 255}}) {
        SCOPED_TRACE(static_cast<int>(c.day));
        daily = {};
        // Planted so that the 0 expected below must come from the event and not from the reset in
        // the line before.
        daily.nZero = 99;
        Deliver(protocol::TypeDailyEvent, PayloadBuilder().I32(-3).U32(10).U32(20).U8(c.day));
        EXPECT_EQ(0u, daily.nZero);
        EXPECT_EQ(-3, daily.nEventID);
        EXPECT_EQ(10u, daily.nValue1);
        EXPECT_EQ(20u, daily.nValue2);
        EXPECT_EQ(c.expected, daily.nDay);
    }
    EXPECT_EQ(4, events->Count(net::GE_DAILY_EVENT));
}

TEST_F(EventMessagesTest, TheRewardEventCarriesItsThreeBytesInOrder)
{
    Deliver(protocol::TypeRewardEvent, PayloadBuilder().U8(4).U8(5).U8(6));
    EXPECT_EQ((std::vector<int>{net::GE_REWARD_EVENT}), events->Fired());
    EXPECT_EQ(4, reward.nEventID);
    EXPECT_EQ(5, reward.nValue1);
    EXPECT_EQ(6, reward.nValue2);

    // Without this the event of the complete frame would still be in the record, and the check for
    // the two-byte frame would fail.
    events->Clear();
    Deliver(protocol::TypeRewardEvent, PayloadBuilder().U8(4).U8(5));
    EXPECT_TRUE(events->Fired().empty()) << "a short frame fires nothing";
}

TEST_F(EventMessagesTest, TheAttendanceAndTheEventTickLeaveEmptyFrames)
{
    Game().SendAttendance_3107();
    ExpectNext(protocol::TypeAttendance, {});
    Game().SendEventTimer_3132();
    ExpectNext(protocol::TypeEventTimer, {});
}

// ---------------------------------------------------------------- friend invitation

TEST_F(EventMessagesTest, TheInvitationListCarriesExactlyFourSlotsInOrder)
{
    // The third slot is empty but still takes its 44 bytes. The checks pick different fields from
    // different slots, so a wrong slot size or field width would show up as shifted values, above
    // all in the last slot.
    PayloadBuilder payload = ListHead(3);
    Entry(payload, 1, "alpha", 11, 12, 13);
    Entry(payload, 2, "beta", 21, 22, 23);
    Entry(payload, 0, "", 0, 0, 0);
    Entry(payload, 4, "delta", 41, 42, 43);
    Deliver(protocol::TypeRecommend3129, payload);
    ASSERT_EQ(1, events->Count(net::GE_RECOMMEND_LIST));
    EXPECT_EQ(1, list.nMode);
    EXPECT_EQ(3, list.nValue);
    ASSERT_EQ(4u, list.kEntries.size());
    EXPECT_EQ(L"alpha", list.kEntries[0].strName);
    EXPECT_EQ(22u, list.kEntries[1].nSecond);
    EXPECT_EQ(L"", list.kEntries[2].strName);
    EXPECT_EQ(4, list.kEntries[3].nSlotState);
    EXPECT_EQ(41u, list.kEntries[3].nFirst);
    EXPECT_EQ(43, list.kEntries[3].nThird);
}

TEST_F(EventMessagesTest, AnInvitationSlotCutByTheFrameKeepsAnEmptyNameAndZeroNumbers)
{
    struct Case
    {
        const char* what;
        size_t cut; // bytes taken off the last slot's end
        std::wstring name;
        uint32_t first;
    };
    // Taking 1 byte from the 44 leaves the first two numbers complete, yet nFirst is expected to
    // be 0: the three numbers count together or not at all. Taking 35 leaves the state and 8 name
    // bytes, enough for "delta" and its zeros, yet the name stays empty because its 33-byte area
    // is incomplete. The state byte survives in both cases.
    const Case cases[] = {
        {"numbers cut", 1, L"delta", 0},
        {"name and numbers cut", 35, L"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PayloadBuilder payload = ListHead(3);
        Entry(payload, 1, "alpha", 11, 12, 13);
        Entry(payload, 2, "beta", 21, 22, 23);
        Entry(payload, 3, "gamma", 31, 32, 33);
        PayloadBuilder whole = payload;
        Entry(whole, 4, "delta", 41, 42, 43);
        std::vector<uint8_t> bytes = whole.Data();
        // The builder can only append, as used here, so the cut is made on the raw bytes, which
        // then go out through Send and WaitDispatched.
        bytes.resize(bytes.size() - c.cut);
        list = {};
        Send(protocol::TypeRecommend3129, bytes);
        ASSERT_TRUE(WaitDispatched());
        ASSERT_EQ(4u, list.kEntries.size());
        EXPECT_EQ(L"gamma", list.kEntries[2].strName);
        EXPECT_EQ(33, list.kEntries[2].nThird);
        EXPECT_EQ(4, list.kEntries[3].nSlotState);
        EXPECT_EQ(c.name, list.kEntries[3].strName);
        EXPECT_EQ(c.first, list.kEntries[3].nFirst);
        EXPECT_EQ(0, list.kEntries[3].nThird);
    }
}

TEST_F(EventMessagesTest, OtherInvitationModesCarryNoSlots)
{
    for (uint8_t mode : {0, 2}) {
        SCOPED_TRACE(static_cast<int>(mode));
        list = {};
        // The planted entry proves that an event arrived and replaced the list; without it an
        // empty list would also pass when nothing was fired.
        list.kEntries.resize(1);
        PayloadBuilder payload = PayloadBuilder().U8(mode);
        if (mode == 0)
            payload.U16(5);
        Deliver(protocol::TypeRecommend3129, payload);
        EXPECT_EQ(mode, list.nMode);
        EXPECT_TRUE(list.kEntries.empty());
    }
}

TEST_F(EventMessagesTest, TheInvitationNameLandsInItsBufferCutTo31Units)
{
    Deliver(protocol::TypeRecommend3108, PayloadBuilder().Str(L"longer"));
    Deliver(protocol::TypeRecommend3108, PayloadBuilder().Str(L"inviter"));
    EXPECT_EQ(L"inviter", invited);
    EXPECT_STREQ(L"inviter", Game().GetRecommendName()) << "the buffer was cleared first";

    // 40 letters go in and 31 come back. The comparison reads the buffer up to its terminator, so
    // it also needs a zero right after the 31st unit.
    Deliver(protocol::TypeRecommend3108, PayloadBuilder().Str(std::wstring(40, L'a')));
    EXPECT_EQ(std::wstring(31, L'a'), Game().GetRecommendName());

    // The name returned by the getter is sent back as it stands, so the answer carries the cut
    // name of 31 units and not the 40 that were received.
    Game().SendRecommendEvent_3109(1, Game().GetRecommendName());
    ExpectNext(protocol::TypeRecommend3109, PayloadBuilder().U16(1).Str(std::wstring(31, L'a')).Data());
}

TEST_F(EventMessagesTest, InvitationAnswersSlotsTextsAndStateReachTheContent)
{
    // 3109 and 3110 fill the same struct from opposite layouts: 3109 has the 16-bit answer before
    // the kind byte, 3110 has the kind first. The different values, 1 and 2 here, 3 and 4 below,
    // reveal a swap. The answer is checked before 3110 overwrites it.
    Deliver(protocol::TypeRecommend3109, PayloadBuilder().U16(1).U8(2).Str(L"friend"));
    EXPECT_EQ(2, answer.nKind);
    EXPECT_EQ(1, answer.nAnswer);
    EXPECT_EQ(L"friend", answer.strName);
    Deliver(protocol::TypeRecommend3110, PayloadBuilder().U8(3).U16(4).Str(L"other"));
    EXPECT_EQ(3, answer.nKind);
    EXPECT_EQ(4, answer.nAnswer);
    EXPECT_EQ(L"other", answer.strName);
    Deliver(protocol::TypeRecommend3111, PayloadBuilder().U8(2).U16(7).U8(1).Str(L"slot"));
    EXPECT_EQ(2, slot.nKind);
    EXPECT_EQ(7, slot.nSlot);
    EXPECT_EQ(1, slot.nResult);
    EXPECT_EQ(L"slot", slot.strName);
    Deliver(protocol::TypeRecommend3130, PayloadBuilder().U8(9).Str(L"one").Str(L"two"));
    EXPECT_EQ(9, kind);
    EXPECT_EQ(L"one", first);
    EXPECT_EQ(L"two", second);
    Deliver(protocol::TypeRecommend3112, PayloadBuilder().U8(0));
    EXPECT_EQ(0, state);
    // The record is not cleared between the five deliveries, so this checks their order, and that
    // each fired exactly one event of the listed ids.
    EXPECT_EQ((std::vector<int>{net::GE_RECOMMEND_ANSWER, net::GE_RECOMMEND_ANSWERED, net::GE_RECOMMEND_SLOT,
                                net::GE_RECOMMEND_TEXTS, net::GE_RECOMMEND_STATE}),
              events->Fired());
}

TEST_F(EventMessagesTest, InvitationSendersLeaveTheirFieldsAndSkipWhatTheyCannotSend)
{
    Game().SendRecommendEvent_3129();
    ExpectNext(protocol::TypeRecommend3129, {});
    Game().SendRecommendEvent_3108(L"pal");
    ExpectNext(protocol::TypeRecommend3108, PayloadBuilder().Str(L"pal").Data());
    Game().SendRecommendEvent_3111(2, 5, L"pal");
    ExpectNext(protocol::TypeRecommend3111, PayloadBuilder().U8(2).U16(5).Str(L"pal").Data());
    // With 1 as the first argument the name is left out of the frame even though the caller passes
    // one; with 2 it is written.
    Game().SendRecommendEvent_3111(1, 5, L"pal");
    ExpectNext(protocol::TypeRecommend3111, PayloadBuilder().U8(1).U16(5).Data());

    // An empty or null name sends nothing, and 3109 refuses the value 2 even with a usable name.
    // The frames sent above have all been consumed by ExpectNext, so whatever turned up before the
    // marker would come from these four calls.
    Game().SendRecommendEvent_3108(L"");
    Game().SendRecommendEvent_3108(nullptr);
    Game().SendRecommendEvent_3109(2, L"pal");
    Game().SendRecommendEvent_3109(0, nullptr);
    ExpectNothingBeforeMarker();
}

} // namespace
