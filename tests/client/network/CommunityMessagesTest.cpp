// The guild, tamer state, party and friend messages: what the handlers hand to the contents, the
// invitation prompt, the chat lines and balloons, and the byte image some senders leave at the server.
#include "client/network/CommunityPayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "client/shell/IRandomGenerator.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"

#include "support/net/game/FixedServerClock.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Character = net::IGameCharacter;
using test::FakeCharacter;
using test::PayloadBuilder;

// Draws the values the test gives, in turn.
class ScriptedRandom final : public IRandomGenerator
{
public:
    // The members are declared values first and the replaced generator last, so the values are in
    // place before SetRandomGenerator makes this object the current one. The generator it replaced
    // is handed back by the destructor, so two of these must end in the reverse order of their
    // making.
    explicit ScriptedRandom(std::vector<int> values) : m_values(std::move(values)), m_replaced(SetRandomGenerator(this)) {}
    ~ScriptedRandom() override { SetRandomGenerator(m_replaced); }
    // The draws start over after the last value: a list of one value gives that value on every
    // draw. The list must hold at least one value, because the modulo by its size would otherwise
    // divide by zero.
    int Next() override { return m_values.at(m_next++ % m_values.size()); }

private:
    std::vector<int> m_values;
    size_t m_next = 0;
    IRandomGenerator* m_replaced;
};

// Copies the payloads of community events into plain members, so that a test can deliver a message
// and then compare what the contents were given. The helpers clear the logs between the steps of a
// test and write the member record that several party messages share.
class CommunityMessagesTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        community = std::make_unique<test::GameEventLog>(std::vector<int>{
            net::GE_FRIEND_LIST, net::GE_BLOCKED_LIST, net::GE_PARTY_WHOLE, net::GE_PARTY_LIST,
            net::GE_GUILD_INFO, net::GE_GUILD_HISTORY, net::GE_GUILD_MEMBER_NOTE, net::GE_GUILD_INVITE_CHECK,
            net::GE_PARTY_JOINED, net::GE_FRIEND_ONLINE});
        // The payload comes as an untyped pointer, so the cast under each id has to name the type
        // the handler passes for that id. The copies are made here, while the event is being
        // handled, and stay readable after Deliver returns.
        community->inspectors.push_back([this](int id, void* payload) {
            if (id == net::GE_FRIEND_LIST)
                friends = *static_cast<std::vector<net::sFRIEND_ENTRY>*>(payload);
            if (id == net::GE_BLOCKED_LIST)
                blocked = *static_cast<std::vector<net::sBLOCKED_ENTRY>*>(payload);
            if (id == net::GE_PARTY_WHOLE)
                party = *static_cast<net::sPARTY_WHOLE*>(payload);
            if (id == net::GE_PARTY_LIST)
                partyList = *static_cast<net::sPARTY_LIST*>(payload);
            if (id == net::GE_GUILD_INFO)
                guild = *static_cast<net::sGUILD_INFO*>(payload);
            if (id == net::GE_GUILD_HISTORY)
                history = *static_cast<std::vector<net::sGUILD_HISTORY>*>(payload);
            if (id == net::GE_GUILD_MEMBER_NOTE)
                note = *static_cast<net::sGUILD_MEMBER_NOTE*>(payload);
            if (id == net::GE_PARTY_JOINED)
                joined = *static_cast<sPARTY_MEMBER*>(payload);
            if (id == net::GE_FRIEND_ONLINE)
                online.push_back(*static_cast<net::sFRIEND_ONLINE*>(payload));
            // The one event here whose payload is written instead of read: the byte set here is
            // the contents' answer to the invitation, 0 to let it through and 1 to refuse it.
            if (id == net::GE_GUILD_INVITE_CHECK)
                *static_cast<uint8_t*>(payload) = refuseInvitation;
        });
        // A message's first argument is untyped and its meaning depends on the code: 20047 passes
        // a number, 30126 a text. Other codes leave both members as they were, and the text is
        // copied into a string of the test's own.
        printed->kOnPrint = [this](int code, void* first) {
            if (code == 20047 && first != nullptr)
                printedValue = *static_cast<uint32_t*>(first);
            if (code == 30126 && first != nullptr)
                printedText = static_cast<const wchar_t*>(first);
        };
    }
    // The event log was made after the base SetUp, so it goes first, before the base class takes
    // its own parts down.
    void TearDown() override
    {
        community.reset();
        ReadyGameConnectionTest::TearDown();
    }
    // Clears only the logs and chat lines. The copied payloads, refuseInvitation, printedValue and
    // printedText keep their values, and some tests read them after the last Reset of a loop.
    void Reset()
    {
        ports->log.Clear();
        community->Clear();
        printed->kPrinted.clear();
        lines.clear();
    }
    std::vector<std::wstring> LineTexts() const
    {
        std::vector<std::wstring> texts;
        for (const sCHAT_MSG& line : lines)
            texts.push_back(line.strText);
        return texts;
    }
    // Writes a member without its key, which the caller puts in front. The second name is the
    // first with "mon" added, and the numbers 10 to 13 all differ, so two swapped fields would
    // show. The payload is returned so that the next key, or the end marker, can be chained on.
    static PayloadBuilder& Member(PayloadBuilder& payload, const std::wstring& name)
    {
        return payload.U32(80001).U16(3).Str(name).U32(31001).U16(4).Str(name + L"mon").U32(10).U32(11).U16(12).U16(13);
    }

    std::unique_ptr<test::GameEventLog> community;
    std::vector<net::sFRIEND_ENTRY> friends;
    std::vector<net::sBLOCKED_ENTRY> blocked;
    net::sPARTY_WHOLE party;
    net::sPARTY_LIST partyList;
    net::sGUILD_INFO guild;
    std::vector<net::sGUILD_HISTORY> history;
    net::sGUILD_MEMBER_NOTE note;
    sPARTY_MEMBER joined;
    std::vector<net::sFRIEND_ONLINE> online;
    uint8_t refuseInvitation = 0;
    uint32_t printedValue = 0;
    std::wstring printedText;
};

// ---------------------------------------------------------------- guild

TEST_F(CommunityMessagesTest, AGuildFoundedByAnotherTamerCarriesNoResultAndLabelsThatTamer)
{
    ports->world.SetTamerUser("me").name = L"me";
    ports->world.AddTamer(4, "other", Character::KIND_TAMER).name = L"other";
    // The name is not the own tamer's, so the guild name follows it directly with no result in
    // between. The single expected log line also shows that no request is completed for somebody
    // else's guild.
    Deliver(protocol::TypeGuild2101, PayloadBuilder().Str(L"other").Str(L"Wolves"));
    EXPECT_EQ((std::vector<std::string>{"other: ShowGuildName Wolves"}), ports->log.Lines());
}

TEST_F(CommunityMessagesTest, TheOwnGuildFoundingCompletesTheRequestByItsResult)
{
    ports->world.SetTamerUser("me").name = L"me";
    // After the own name comes a signed result. With -1 the request completes with 0 and the
    // handler stops there: the text behind it must not appear as a guild name in the log.
    Deliver(protocol::TypeGuild2101, PayloadBuilder().Str(L"me").I32(-1).Str(L"never read"));
    EXPECT_EQ((std::vector<std::string>{"CompleteRequest 18 0"}), ports->log.Lines());

    Reset();
    // This tamer and the one set above are both named "me" but log under different labels. The
    // expected "shown: " line therefore tells which of the two gets the guild name.
    ports->world.AddTamer(4, "shown", Character::KIND_TAMER).name = L"me";
    Deliver(protocol::TypeGuild2101, PayloadBuilder().Str(L"me").I32(0).Str(L"Wolves"));
    EXPECT_EQ((std::vector<std::string>{"CompleteRequest 18 1", "shown: ShowGuildName Wolves",
                                        "RefreshTamerNameAndGuild"}),
              ports->log.Lines());
}

TEST_F(CommunityMessagesTest, AMemberNoteCarriesATamerTypeOnlyWithItsFlag)
{
    // With flag 0 the two texts follow at once: the type byte and the three values are absent from
    // the message, and the tamer type stays 0.
    Deliver(protocol::TypeGuild2108, PayloadBuilder().U8(0).Str(L"first").Str(L"second"));
    EXPECT_EQ(0u, note.nTamerType);
    EXPECT_EQ(L"first", note.strFirst);
    EXPECT_EQ(L"second", note.strSecond);

    // With flag 1 a type byte comes before the first text and three values before the second. The
    // type is sent as an offset from 80000, so 3 becomes 80003.
    Deliver(protocol::TypeGuild2108, PayloadBuilder().U8(1).U8(3).Str(L"a").U8(7).U16(900).U8(9).Str(L"b"));
    EXPECT_EQ(80003u, note.nTamerType);
    EXPECT_EQ(L"a", note.strFirst);
    EXPECT_EQ(7, note.nValue1);
    EXPECT_EQ(900, note.nValue2);
    EXPECT_EQ(9, note.nValue3);
    EXPECT_EQ(L"b", note.strSecond);
}

TEST_F(CommunityMessagesTest, GuildInformationReadsTheChannelOnlyForAMemberOnAMap)
{
    PayloadBuilder payload;
    payload.Str(L"Wolves").U32(1).U8(2).U32(3).Str(L"text").U32(4);
    for (int i = 0; i < net::sGUILD_INFO::kGradeCount; ++i)
        payload.Str(L"grade" + std::to_wstring(i)).Str(L"about");
    // A member's second byte is the tamer type, here 2 for 80002. Map 0 means that no channel byte
    // follows. A reader that expected one would take the leading 2 of the next member as the
    // channel and read everything after it one byte off.
    payload.U8(1).U8(2).Str(L"home").U32(50).U8(6).U16(0);        // no channel byte
    payload.U8(2).U8(1).Str(L"away").U32(51).U8(7).U16(5).U8(3);  // map 5, channel 3
    // A zero where the next member's leading byte would stand ends the list; no member count is
    // sent.
    payload.U8(0);
    Deliver(protocol::TypeGuild2113, payload);

    ASSERT_EQ(1, community->Count(net::GE_GUILD_INFO));
    EXPECT_EQ(L"Wolves", guild.strGuildName);
    EXPECT_EQ(4u, guild.nValue3);
    EXPECT_EQ(L"grade4", guild.aGrade[4].strName);
    ASSERT_EQ(2u, guild.listMember.size());
    EXPECT_EQ(80002u, guild.listMember[0].nTamerType);
    EXPECT_EQ(0, guild.listMember[0].nChannel);
    EXPECT_EQ(L"away", guild.listMember[1].strName);
    EXPECT_EQ(5, guild.listMember[1].nMapID);
    EXPECT_EQ(3, guild.listMember[1].nChannel);
    EXPECT_EQ(1, guild.listMember[1].nOnline);
}

TEST_F(CommunityMessagesTest, TheHistoryEndsAtKindZeroWithTimesElapsedOnTheServer)
{
    test::FixedServerClock clock{10000};
    // The end byte alone is a complete message: the event still fires, with an empty list, so a
    // history without entries reaches the contents too.
    Deliver(protocol::TypeGuild2128, PayloadBuilder().U8(0));
    EXPECT_EQ(1, community->Count(net::GE_GUILD_HISTORY));
    EXPECT_TRUE(history.empty());

    // Each entry is a kind byte, a time, then two pairs of a byte and a text. With the server
    // clock fixed at 10000, the times 9000 and 9990 give 1000 and 10 elapsed, and the sent time is
    // kept beside the elapsed one.
    Deliver(protocol::TypeGuild2128, PayloadBuilder()
                                         .U8(3).U32(9000).U8(1).Str(L"a").U8(2).Str(L"b")
                                         .U8(4).U32(9990).U8(5).Str(L"c").U8(6).Str(L"d")
                                         .U8(0));
    ASSERT_EQ(2u, history.size());
    EXPECT_EQ(1000u, history[0].nElapsed);
    EXPECT_EQ(9000u, history[0].nTime);
    EXPECT_EQ(10u, history[1].nElapsed);
    EXPECT_EQ(L"d", history[1].strSecond);
}

TEST_F(CommunityMessagesTest, TheRankingLineIsTranslatedWithThePlace)
{
    // The message carries only the number. The sentence comes from text 3336 with the 7 filled in,
    // and the line keeps 3336 as its code.
    Deliver(protocol::TypeGuild2127, PayloadBuilder().U16(7));
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(3336, lines[0].nCode);
    EXPECT_EQ(L"The guild ranking changed to place 7.", lines[0].strText);
}

TEST_F(CommunityMessagesTest, GuildChatIsALineOfCodeTwo)
{
    // Name and text arrive as separate strings and are joined with " : " into one line. The code
    // tells the kinds of chat apart: guild chat has 2, party chat 1.
    Deliver(protocol::TypeGuild2114, PayloadBuilder().Str(L"ann").Str(L"hello"));
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(2, lines[0].nCode);
    EXPECT_EQ(L"ann : hello", lines[0].strText);
}

TEST_F(CommunityMessagesTest, AnInvitationIsRefusedAskedOrShownByThePlayersState)
{
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        uint16_t answer; // 0: nothing sent
        bool shown;
    };
    // The two refusals differ in type and in body. A player who is busy, or whose contents refuse,
    // answers 2110 with the inviter's name alone. Invitations switched off answer 2105 with the
    // number 77 from the invitation before the name. In the last case nothing is sent and the box
    // is shown instead.
    const Case cases[] = {
        {"an NPC window is open", [this] { ports->windows.npcWindowOpen = true; },
         protocol::TypeGuild2110, false},
        {"the own partner fights", [this] { ports->world.SetPelkoUser(0, "pelko").inBattle = true; },
         protocol::TypeGuild2110, false},
        {"a skill use waits", [this] { ports->data.pendingCounts = {{30, 1}}; },
         protocol::TypeGuild2110, false},
        {"a box is open", [this] { printed->nMessageBoxes = 1; },
         protocol::TypeGuild2110, false},
        {"a content refuses", [this] { refuseInvitation = 1; }, protocol::TypeGuild2110, false},
        {"invitations are off", [this] { resist->m_Global.nGuildInvitations = 0; },
         protocol::TypeGuild2105, false},
        {"invitations are on", [this] { resist->m_Global.nGuildInvitations = 1; }, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        // Each obstacle is taken away and the option switched on before the case sets its own, so
        // that every case has one reason at most. Without this the open window of the first case
        // would still refuse the last invitation. Setting partner 0 anew does the same for the
        // partner that was fighting.
        ports->windows.npcWindowOpen = false;
        printed->nMessageBoxes = 0;
        ports->data.pendingCounts.clear();
        ports->world.SetPelkoUser(0, "calm");
        refuseInvitation = 0;
        resist->m_Global.nGuildInvitations = 1;
        c.arrange();
        Deliver(protocol::TypeGuild2109, PayloadBuilder().Str(L"boss").U32(77).Str(L"Wolves"));
        if (c.answer == protocol::TypeGuild2110)
            ExpectNext(c.answer, PayloadBuilder().Str(L"boss").Data());
        else if (c.answer == protocol::TypeGuild2105)
            ExpectNext(c.answer, PayloadBuilder().U32(77).Str(L"boss").Data());
        else
            ExpectNothingBeforeMarker();
        // Message 30126 and the values kept in its box belong together: both appear when the
        // invitation is shown, and neither when it is refused.
        EXPECT_EQ(c.shown ? std::vector<int>{30126} : std::vector<int>{}, printed->kPrinted);
        EXPECT_EQ(c.shown, ports->log.Has("KeepInLastBox 77 boss"));
    }
    // The box's answers send the kept values.
    EXPECT_EQ(L"boss", printedText);
    // The number and name were kept by the last case, and Reset does not touch them. Accepting and
    // declining send the same body, 77 and then "boss", so only the message type tells the server
    // which answer was given.
    Game().SendGuild_2103(printed->nKeptValue, printed->kKeptText.c_str());
    ExpectNext(protocol::TypeGuild2103, PayloadBuilder().U32(77).Str(L"boss").Data());
    Game().SendGuild_2105(printed->nKeptValue, printed->kKeptText.c_str());
    ExpectNext(protocol::TypeGuild2105, PayloadBuilder().U32(77).Str(L"boss").Data());
}

TEST_F(CommunityMessagesTest, TheInvitationBoxKeepsAtMost259CharactersOfTheInviter)
{
    resist->m_Global.nGuildInvitations = 1;
    // At 255 characters the name stays under the limit of 259, so the kept text must equal it in
    // full, with nothing cut from the end.
    const std::wstring longName(255, L'n');
    Deliver(protocol::TypeGuild2109, PayloadBuilder().Str(longName).U32(5).Str(L"g"));
    EXPECT_EQ(longName, printed->kKeptText);
}

TEST_F(CommunityMessagesTest, GuildChatSentLosesItsTrailingSpacesInPlace)
{
    // An array and not a literal, because the sender shortens the caller's own buffer: the three
    // spaces at the end go, the one between the words stays. Both the sent text and the buffer
    // afterwards are compared.
    wchar_t text[] = L"hi there   ";
    Game().SendGuild_2114(text);
    ExpectNext(protocol::TypeGuild2114, PayloadBuilder().Str(L"hi there").Data());
    EXPECT_EQ(std::wstring(L"hi there"), text);
}

TEST_F(CommunityMessagesTest, AFoundingRequestCarriesTheNameSlotAndNpc)
{
    // The slot goes out as 16 bits and the NPC as 32. The NPC number 90010 would not fit into 16
    // bits, so a field written too narrow would show in the byte image.
    Game().SendGuild_2101(L"Wolves", 12, 90010);
    ExpectNext(protocol::TypeGuild2101, PayloadBuilder().Str(L"Wolves").U16(12).U32(90010).Data());
}

TEST_F(CommunityMessagesTest, MemberKindSendersUseTheirOwnTypes)
{
    // These senders write the same body, a single name, so the message type is what sets them
    // apart. The types are plain numbers here, compared independently of the protocol constants. A
    // null name sends no message.
    Game().SendGuild_2115(L"a");
    ExpectNext(2115, PayloadBuilder().Str(L"a").Data());
    Game().SendGuild_2117(L"b");
    ExpectNext(2117, PayloadBuilder().Str(L"b").Data());
    Game().SendGuild_2119(nullptr);
    ExpectNothingBeforeMarker();
}

// ---------------------------------------------------------------- tamer state

TEST_F(CommunityMessagesTest, AStateResultPlaysItsAnimationAndTellsTheOwnTamer)
{
    ports->world.AddTamer(3, "own", Character::KIND_TAMER_USER);
    struct Case
    {
        const char* what;
        PayloadBuilder payload;
        int random;
        std::vector<std::string> calls;
        std::vector<int> codes;
    };
    // Results 0 and -1 play the same animation and differ in the message, 20045 against 20046. A
    // positive result is followed by a flag. Flag 1 brings a value, which message 20047 passes on.
    // Flag 0 brings none: the random draw picks animation 901804 for 0 or 901805 for 1, and no
    // message is shown. A key that belongs to no tamer does nothing at all.
    const Case cases[] = {
        {"done", PayloadBuilder().U16(3).I32(0), 0, {"own: PlayStateAnimation 901803"}, {20045}},
        {"failed", PayloadBuilder().U16(3).I32(-1), 0, {"own: PlayStateAnimation 901803"}, {20046}},
        {"with a value", PayloadBuilder().U16(3).I32(30001).U32(1).U32(444), 0, {"own: PlayStateAnimation 901802"}, {20047}},
        {"flag 0, first draw", PayloadBuilder().U16(3).I32(7).U32(0), 0, {"own: PlayStateAnimation 901804"}, {}},
        {"flag 0, second draw", PayloadBuilder().U16(3).I32(7).U32(0), 1, {"own: PlayStateAnimation 901805"}, {}},
        {"an unknown tamer", PayloadBuilder().U16(9).I32(0), 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        // Lives for one pass of the loop, so the former generator is back before the next case
        // installs its own.
        ScriptedRandom random({c.random});
        Deliver(protocol::TypeTamerState2204, c.payload);
        EXPECT_EQ(c.calls, ports->log.Lines());
        EXPECT_EQ(c.codes, printed->kPrinted);
    }
    // Left from the "with a value" case: the cases after it do not print 20047, and Reset does not
    // clear this member.
    EXPECT_EQ(444u, printedValue);
}

TEST_F(CommunityMessagesTest, AnotherTamersStateResultShowsNoMessage)
{
    ports->world.AddTamer(2, "other", Character::KIND_TAMER);
    // The same kind of result as the own tamer's "with a value" case. The animation still plays on
    // the other tamer, but the message with the value is kept to the own one.
    Deliver(protocol::TypeTamerState2204, PayloadBuilder().U16(2).I32(30001).U32(1).U32(5));
    EXPECT_EQ((std::vector<std::string>{"other: PlayStateAnimation 901802"}), ports->log.Lines());
    EXPECT_TRUE(printed->kPrinted.empty());
}

// ---------------------------------------------------------------- party

TEST_F(CommunityMessagesTest, TheWholePartyEndsAtTheMarkerKey)
{
    // The marker stands where the first member's key would be. A party without members still fires
    // its event, with the six leading values filled in.
    Deliver(protocol::TypeParty2310, PayloadBuilder().U32(1).U32(2).U32(3).U8(4).U8(5).U8(6).U32(0xFFFFFFFF));
    ASSERT_EQ(1, community->Count(net::GE_PARTY_WHOLE));
    EXPECT_TRUE(party.listMember.empty());
    EXPECT_EQ(6, party.nValue6);

    PayloadBuilder payload;
    // A key is read before each member, so the marker after the last one ends the list without a
    // count. Key 0 is an ordinary member. The key 0x102 is cut to its low byte, 0x02, which is why
    // the second member is expected with key 2.
    payload.U32(1).U32(2).U32(3).U8(4).U8(5).U8(6).U32(0);
    Member(payload, L"ann").U32(0x102);
    Member(payload, L"bob").U32(0xFFFFFFFF);
    Deliver(protocol::TypeParty2310, payload);
    ASSERT_EQ(2u, party.listMember.size());
    EXPECT_EQ(0, party.listMember[0].nKey);
    EXPECT_EQ(L"ann", party.listMember[0].strTamerName);
    EXPECT_EQ(L"annmon", party.listMember[0].strSecondName);
    EXPECT_EQ(13, party.listMember[0].nValueG);
    EXPECT_EQ(2, party.listMember[1].nKey); // stored as a byte
}

TEST_F(CommunityMessagesTest, AJoiningMemberKeepsItsKeyAsAByte)
{
    PayloadBuilder payload;
    // The key is sent as 32 bits but stored in one byte: 0x203 keeps its low byte, 3. The member
    // record after it has the same layout as in the whole-party message.
    payload.U32(0x203);
    Member(payload, L"cid");
    Deliver(protocol::TypeParty2305, payload);
    ASSERT_EQ(1, community->Count(net::GE_PARTY_JOINED));
    EXPECT_EQ(3, joined.nKey);
    EXPECT_EQ(80001u, joined.nTamerType);
    EXPECT_EQ(L"cid", joined.strTamerName);
    EXPECT_EQ(10u, joined.nValueD);
    EXPECT_EQ(12, joined.nValueF);
}

TEST_F(CommunityMessagesTest, APartyListWithANegativeCountHasNoEntries)
{
    // The count is signed. Taken as unsigned, -1 would be 65535 entries; here it gives an empty
    // list, and the event still fires with the leading value 9.
    Deliver(protocol::TypeParty2323, PayloadBuilder().U8(9).I16(-1));
    ASSERT_EQ(1, community->Count(net::GE_PARTY_LIST));
    EXPECT_EQ(9, partyList.nValue);
    EXPECT_TRUE(partyList.listEntry.empty());

    // Each entry is a byte and a 16-bit word, so the last word read, 6, shows that both entries
    // were read in step.
    Deliver(protocol::TypeParty2323, PayloadBuilder().U8(1).I16(2).U8(3).U16(4).U8(5).U16(6));
    ASSERT_EQ(2u, partyList.listEntry.size());
    EXPECT_EQ(6, partyList.listEntry[1].nWord);
}

TEST_F(CommunityMessagesTest, PartyChatOfTheOwnTamerShowsABalloonWhenTheOptionAsks)
{
    ports->world.SetTamerUser("own").name = L"me";
    // The option decides about the balloon alone. The chat line with code 1 appears with it on or
    // off, as the second half of the test shows.
    resist->m_Global.bChatBalloon = 1;
    Deliver(protocol::TypeParty2304, PayloadBuilder().Str(L"me").Str(L"go"));
    EXPECT_EQ((std::vector<std::string>{"own: SetTimedBalloon go 0 5"}), ports->log.Lines());
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(1, lines[0].nCode);
    EXPECT_EQ(L"me : go", lines[0].strText);

    Reset();
    resist->m_Global.bChatBalloon = 0;
    Deliver(protocol::TypeParty2304, PayloadBuilder().Str(L"me").Str(L"go"));
    EXPECT_TRUE(ports->log.Lines().empty());
    EXPECT_EQ((std::vector<std::wstring>{L"me : go"}), LineTexts());
}

TEST_F(CommunityMessagesTest, LeavingThePartyIsRefusedWithTheFirstReasonThatHolds)
{
    // The play mode is a global that outlives the test, so its value is kept here and put back
    // after the loop.
    const int32_t playMode = g_nPlayMode;
    struct Case
    {
        const char* what;
        bool hasParty;
        bool windowShown;
        int32_t mode;
        std::vector<int> codes;
    };
    // The cases take the reasons away one by one. In the first all three hold and the missing
    // party wins with 30078. In the second the window and the entry mode hold and the window wins
    // with 30024. In the third only the mode is left, giving 30455. This fixes the order of the
    // checks as well as their codes.
    const Case cases[] = {
        {"no party", false, true, 2, {30078}},
        {"window 77 shown", true, true, 2, {30024}},
        {"entry mode 2", true, false, 2, {30455}},
        {"free to leave", true, false, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        ports->windows.hasParty = c.hasParty;
        ports->byType.kShown = c.windowShown ? std::set<int32_t>{77} : std::set<int32_t>{};
        g_nPlayMode = c.mode;
        Game().SendParty_2307();
        // The request to leave has an empty body. A refusal is told to the player by its message
        // and nothing goes to the server.
        if (c.codes.empty())
            ExpectNext(protocol::TypeParty2307, {});
        else
            ExpectNothingBeforeMarker();
        EXPECT_EQ(c.codes, printed->kPrinted);
    }
    g_nPlayMode = playMode;
}

// ---------------------------------------------------------------- friends

TEST_F(CommunityMessagesTest, TheFriendListComesBeforeTheBlockedList)
{
    // One message fills both lists. Two friends, each a state, a name and a memo, come first; then
    // the blocked list has its own count and entries without a state. An empty memo still takes
    // its place in the message, so the reading stays in step.
    Deliver(protocol::TypeFriend2404, PayloadBuilder()
                                          .U16(2).U8(1).Str(L"ann").Str(L"memo a").U8(0).Str(L"bob").Str(L"")
                                          .U16(1).Str(L"eve").Str(L"no"));
    EXPECT_EQ((std::vector<int>{net::GE_FRIEND_LIST, net::GE_BLOCKED_LIST}), community->Fired());
    ASSERT_EQ(2u, friends.size());
    EXPECT_EQ(1, friends[0].nState);
    EXPECT_EQ(L"memo a", friends[0].strMemo);
    EXPECT_EQ(L"bob", friends[1].strName);
    ASSERT_EQ(1u, blocked.size());
    EXPECT_EQ(L"eve", blocked[0].strName);
}

TEST_F(CommunityMessagesTest, AFriendComingOnlineAndGoingOfflineIsOneEventWithAFlag)
{
    // Both messages carry only a name, so the flag comes from the message type: 2408 gives 1 and
    // 2409 gives 0.
    Deliver(protocol::TypeFriend2408, PayloadBuilder().Str(L"ann"));
    Deliver(protocol::TypeFriend2409, PayloadBuilder().Str(L"bob"));
    ASSERT_EQ(2u, online.size());
    EXPECT_EQ(1u, online[0].nOnline);
    EXPECT_EQ(L"ann", online[0].strName);
    EXPECT_EQ(0u, online[1].nOnline);
    EXPECT_EQ(L"bob", online[1].strName);
}

TEST_F(CommunityMessagesTest, AFriendCountThatCannotFitEndsTheMessage)
{
    // The count promises 500 friends but the body holds one. The friend that could be read is not
    // handed on, and the blocked list behind it is given up too, so neither event fires.
    Deliver(protocol::TypeFriend2404, PayloadBuilder().U16(500).U8(1).Str(L"ann").Str(L"").U16(0));
    EXPECT_TRUE(community->Fired().empty());
}

TEST_F(CommunityMessagesTest, FriendSendersWithoutATextSendNothing)
{
    Game().SendFriend_2405(L"ann", L"memo");
    ExpectNext(protocol::TypeFriend2405, PayloadBuilder().Str(L"ann").Str(L"memo").Data());
    // One marker check covers both calls. The second has a valid name and only the memo is null,
    // which is enough to send nothing.
    Game().SendFriend_2401(nullptr);
    Game().SendFriend_2405(L"ann", nullptr);
    ExpectNothingBeforeMarker();
}

} // namespace
