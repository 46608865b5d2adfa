// The demo servers against the real protocol clients: the road from the login over the server list, the
// character list and the selection into the world, the account's and the gate's answers, what the
// servers do with messages that do not fit, each fault mode as the client's reader sees it, the messages
// the game server sends when asked, and the NPC's shop.
#include "support/net/demo/DemoServerStack.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/net/NetLogTail.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GamePorts.h"
#include "support/net/game/GameTables.h"
#include "support/net/lobby/LobbyTestSupport.h"

#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/ItemPayloads.h"
#include "client/network/cCliAccount.h"
#include "client/network/cCliGame.h"
#include "client/network/cCliGate.h"
#include "client/network/sCREATE_TAMER_INFO.h"

#include "client/shell/event/eGameEvent.h"

#include "net/packet/cPacket.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// The object id that messages carry for the player's tamer: the class in the high bits, the index
// below. The server's log prints it as 8193, which is 0x2001, so index 1.
constexpr uint16_t kTamerUID = demo::ObjectID(demo::kObjectClassTamer, demo::kTamerIndex);

// Runs the demo servers inside the test process and the real clients against them. A case looks at
// the result from three sides: m_driver has the lobby events, m_ports logs what the client did to
// the fake world, and the stack's log has what the servers received and sent. SetUp starts no
// stack, because the settings differ by case: a case calls StartStack first, then LogIn, ReachGate
// or RunLobby.
class DemoServersTest : public nettest::LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        // In place before a connection exists, so the first message from the game server already
        // finds them.
        m_ports = std::make_unique<test::FakeGamePorts>();
        // Listens for the one event that RunLobby takes as its end.
        m_entered = std::make_unique<test::GameEventLog>(std::vector<int>{GE_INIT_GAME_DATA});
    }

    void TearDown() override
    {
        // Empty unless StartInTheWorld filled it; the reset then does nothing.
        m_tables.reset();
        LobbyTest::TearDown(); // the clients go first; the servers then only see their connections end
        m_stack.reset();
        m_entered.reset();
        m_ports.reset();
    }

    // May be called again within a case: the assignment destroys the stack before, and Start runs
    // after that. The reference returned holds until the next call or TearDown. The check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    demo::DemoServerStack& StartStack(demo::DemoSettings settings = {})
    {
        m_stack = std::make_unique<demo::DemoServerStack>(settings);
        std::string error;
        EXPECT_TRUE(m_stack->Start(error)) << error;
        return *m_stack;
    }

    // The login screen's part: the typed account, then the account server's connection.
    void LogIn(const std::string& user, const std::string& password)
    {
        // The account must be in the configuration before net::start, since the client sends its
        // login by itself once the connection stands. LogIn does not wait for the answer; the
        // caller has to pump for it.
        m_config->SetUserID(user.c_str());
        m_config->SetPassword(password.c_str());
        ASSERT_TRUE(net::start(net::KIND_ACCOUNT, "127.0.0.1", m_stack->AccountPort()));
    }

    // Pumps until a log line of the stack holds the text.
    bool Logged(const std::string& text, uint32_t timeoutMs = nettest::kWaitMs)
    {
        return PumpUntil(
            [&] {
                // The whole log is searched on each round, so a line written before the call
                // counts too. Pass a text that just the awaited step can have logged, such as one
                // with its arguments in it.
                const std::vector<std::string> lines = m_stack->Log().Lines();
                return std::any_of(lines.begin(), lines.end(),
                                   [&](const std::string& line) { return line.find(text) != std::string::npos; });
            },
            timeoutMs);
    }

    // Runs `request` and pumps until the driver has seen one more event `id`.
    bool Answered(int id, const std::function<void()>& request)
    {
        // Counted before the request goes out, so an earlier answer with the same id does not
        // satisfy the wait.
        const int before = m_driver->Count(id);
        request();
        return PumpUntil([&] { return m_driver->Count(id) > before; });
    }

    // The lobby as its screens drive it, from the login to the game server's initial data: check the second
    // password, list, choose the one server, select the tamer of slot 0, enter.
    void RunLobby()
    {
        // The follow-ups are registered before LogIn, so that no answer can arrive without one.
        // From there the chain runs by itself: each answer, as it is pumped, sends the next
        // request.
        m_driver->Then(GE_LOGIN_RESULT, [] { net::g_pAccount->SendCheck2ndPass(demo::kSecondPassword); });
        m_driver->Then(GE_SECOND_PASS_CHECK_RESULT, [] { net::g_pAccount->SendServerListRequest(); });
        m_driver->Then(GE_SERVER_LIST, [this] {
            // A failed ASSERT leaves just this lambda. No server is selected then, the chain
            // stops, and the wait at the end of RunLobby reports it.
            ASSERT_FALSE(m_driver->servers.empty());
            net::g_pAccount->SendSelectServer(m_driver->servers.front().nServerID);
        });
        // g_pGate is read when the event comes. At the time of registration there is no gate
        // client yet, so its pointer must not be captured here.
        m_driver->Then(GE_CHARACTER_LIST, [] { net::g_pGate->SendTamerSelect(0); });
        m_driver->Then(GE_TAMER_SELECT_SUCCESS, [] { net::g_pGate->SendEnterGame(); });
        LogIn(demo::kUserID, demo::kPassword);
        // One wait covers the account server, the gate and the game server, hence three times the
        // usual limit.
        ASSERT_TRUE(PumpUntil([this] { return m_entered->Count(GE_INIT_GAME_DATA) == 1; }, 3 * nettest::kWaitMs));
    }

    // The stack started, the game tables loaded and the player's tamer, then the lobby and the entry.
    void StartInTheWorld()
    {
        StartStack();
        // The tables and the tamer have to stand before RunLobby, because the game server's
        // initial data is already handled inside it.
        m_tables = std::make_unique<test::GameTables>(std::vector<test::GameTables::Item>{},
                                                      std::vector<test::GameTables::TimeGroup>{},
                                                      demo::kWarehouseSlots, demo::kShareStashSlots);
        // This leaves StartInTheWorld but not the case that called it; callers ask HasFatalFailure
        // before they go on.
        ASSERT_TRUE(m_tables->Loaded());
        m_ports->world.SetTamerUser("tamer").uid = kTamerUID;
        RunLobby();
        ReportEntry();
    }

    // The world set-up's part: the entry position, after which the client takes every message.
    void ReportEntry()
    {
        ASSERT_NE(nullptr, net::g_pGame);
        net::g_pGame->SendMove_1001(demo::kStartX, demo::kStartY);
        // The server's log is the sign that the report arrived. The name game#1 ties this helper
        // to the first game connection of a stack.
        ASSERT_TRUE(Logged("game#1 <- 1001 Move"));
    }

    // A move report of the tamer, always to a new point: the client drops a report equal to the last one it
    // sent, and keeps that for the run.
    void ReportMove()
    {
        static int32_t s_step = 0;
        // Counted up before use, so the first report already lies one unit beside the start point
        // and differs from the entry position.
        ++s_step;
        net::g_pGame->SendMoveSync_1004(kTamerUID, demo::kStartX + s_step, demo::kStartY, 0.5f);
    }

    // The gate's character list reached without a second password.
    void ReachGate()
    {
        // The second-password check is left out: the server hands out its list to a login that has
        // not passed it.
        m_driver->Then(GE_LOGIN_RESULT, [] { net::g_pAccount->SendServerListRequest(); });
        m_driver->Then(GE_SERVER_LIST, [] { net::g_pAccount->SendSelectServer(static_cast<int32_t>(demo::kServerID)); });
        LogIn(demo::kUserID, demo::kPassword);
        // No follow-up is registered for the character list, so the client stays at the gate and
        // the case can send its own requests there.
        ASSERT_TRUE(PumpUntil([this] { return m_driver->Count(GE_CHARACTER_LIST) == 1; }, 3 * nettest::kWaitMs));
    }

    // The line the fake world logs for a created monster, put together from the placement itself
    // so that a monster placed elsewhere needs no new text in the cases.
    std::string MonsterCreated(const demo::Placed& monster) const
    {
        return "CreateMonster " + std::to_string(monster.index) + " " + std::to_string(monster.tableID) + " " +
               std::to_string(monster.x) + " " + std::to_string(monster.y) + " 1";
    }

    std::unique_ptr<test::FakeGamePorts> m_ports;
    std::unique_ptr<test::GameEventLog> m_entered;
    // Empty until StartStack; LogIn, Logged and the helpers built on them need it.
    std::unique_ptr<demo::DemoServerStack> m_stack;
    std::unique_ptr<test::GameTables> m_tables; // StartInTheWorld's
};

// A creation request with fixed tamer and partner types. The structure starts zeroed and at most
// size - 1 characters are copied, so a name that is too long is cut and still ends in a null.
sCREATE_TAMER_INFO Creation(uint8_t slot, const char* tamer, const char* partner)
{
    sCREATE_TAMER_INFO info{};
    info.nSlot = slot;
    info.nTamerType = 80002;
    std::strncpy(info.szTamerName, tamer, sizeof(info.szTamerName) - 1);
    info.nPartnerType = 31002;
    std::strncpy(info.szPartnerName, partner, sizeof(info.szPartnerName) - 1);
    return info;
}

} // namespace

TEST_F(DemoServersTest, TakeTheClientFromTheLoginIntoTheWorld)
{
    StartStack();
    // Loaded before the lobby for the initial data, and kept in a local so that they last to the
    // end of the case.
    const test::GameTables tables({}, {}, demo::kWarehouseSlots, demo::kShareStashSlots);
    ASSERT_TRUE(tables.Loaded());

    RunLobby();
    EXPECT_EQ(0, m_driver->login.nResult);
    EXPECT_EQ(2, m_driver->login.nSecondPassState);
    EXPECT_EQ(0, m_driver->secondPass[GE_SECOND_PASS_CHECK_RESULT].nResult);
    ASSERT_EQ(1u, m_driver->servers.size());
    EXPECT_EQ(L"Demo", m_driver->servers.front().strName);
    ASSERT_EQ(1u, m_driver->characters.size());
    EXPECT_EQ(L"DemoTamer", m_driver->characters.front().strTamerName);
    EXPECT_EQ(demo::kMapID, net::g_nMapID);
    EXPECT_STREQ(demo::kGameServerName, net::g_pGame->GetServerName());
    EXPECT_TRUE(m_ports->log.Has("SetStartPosition 2000 2000"));
    EXPECT_TRUE(m_ports->log.Has("SetStartCharInfo 1 DemoTamer")) << "the tamer's start record";

    // The entry position brings the NPC and the monsters into view; a move report makes the monsters walk.
    ReportEntry();
    // The second monster is waited for and the first is then checked without a wait, which relies
    // on the server creating them in the order of kMonsters.
    ASSERT_TRUE(PumpUntil([&] { return m_ports->log.Has(MonsterCreated(demo::kMonsters[1])); }));
    EXPECT_TRUE(m_ports->log.Has(MonsterCreated(demo::kMonsters[0])));
    ReportMove();
    // One move report has been sent, so the other tamer is due at point 1 of its walk.
    const demo::Point walk = demo::OtherTamerPoint(1);
    ASSERT_TRUE(PumpUntil([&] {
        return m_ports->log.Has("tamer 2: WalkTo " + std::to_string(walk.x) + " " + std::to_string(walk.y));
    }));
    EXPECT_TRUE(m_ports->log.StartingWith("monster 1: WalkTo").empty()) << "the monsters stand";
    EXPECT_TRUE(m_stack->IsPlayerInWorld());

    // ElementsAre compares the complete list in order, so one message too many or one sent twice
    // fails here as well. Of the password the log shows no more than its length and whether it was
    // right: "demo" gives 4 bytes.
    EXPECT_THAT(m_stack->Log().Lines(demo::DemoLog::kReceived),
                ElementsAre(AllOf(StartsWith("account#1 <- 3301 Login word=0x0B5E2019"),
                                  HasSubstr(" user=\"demouser\" password=<4 bytes, right> ")),
                            AllOf(StartsWith("account#1 <- 9804 Check2ndPass mode=2 digest=<"), EndsWith(", right>")),
                            "account#1 <- 1701 ServerList", "account#1 <- 1702 SelectServer server=1",
                            AllOf(StartsWith("gate#1 <- 1706 AccessCode"), EndsWith("(right)")),
                            "gate#1 <- 1305 TamerSelect slot=0", "gate#1 <- 1703 EnterGame",
                            AllOf(StartsWith("game#1 <- 1706 AccessCode"), EndsWith("(right)")),
                            "game#1 <- 1001 Move x=2000 y=2000 stamp=0x4D4F5645",
                            StartsWith("game#1 <- 1004 MoveSync elapsed=")));
    // The x is compared by its first digits because the step counter of ReportMove runs on over
    // the cases of one run. With the start at 2000, the text x=20 fits up to step 99.
    EXPECT_THAT(m_stack->Log().Lines(demo::DemoLog::kReceived).back(),
                AllOf(HasSubstr(" object=8193 x=20"), EndsWith(" y=2000 direction=0.500")));
}

// Logs in once per row, to a new stack and with a new client, and compares the result together
// with the second-password state that comes with it.
TEST_F(DemoServersTest, AnswerTheLoginByTheAccountAndItsSecondPassword)
{
    struct Case
    {
        const char* name;
        demo::SecondPasswordState state;
        const char* user;
        const char* password;
        int32_t result;
        uint8_t secondPasswordState;
    };
    // A good login reports state 2 when a second password is to be checked, 3 when it is still to
    // be registered and 1 when none is asked. A refused one carries 10002 and state 0, although
    // its stack is set to Check. The wrong entries begin with the right text, "demo!" and
    // "demouser2", so comparing just the beginning would let them in.
    const Case cases[] = {
        {"the demo account, its second password checked", demo::SecondPasswordState::Check, "demouser", "demo", 0, 2},
        {"none registered yet", demo::SecondPasswordState::Register, "demouser", "demo", 0, 3},
        {"none asked", demo::SecondPasswordState::None, "demouser", "demo", 0, 1},
        {"a wrong password", demo::SecondPasswordState::Check, "demouser", "demo!", 10002, 0},
        {"another user", demo::SecondPasswordState::Check, "demouser2", "demo", 10002, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        demo::DemoSettings settings;
        settings.secondPasswordState = c.state;
        StartStack(settings);
        LogIn(c.user, c.password);
        ASSERT_TRUE(PumpUntil([this] { return m_driver->Count(GE_LOGIN_RESULT) == 1; }));
        EXPECT_EQ(c.result, m_driver->login.nResult);
        EXPECT_EQ(c.secondPasswordState, m_driver->login.nSecondPassState);
        // The client is closed before the next row's StartStack destroys the servers it is
        // connected to.
        nettest::ResetNetwork();
        // Puts the event counts back to zero; without it the wait for a count of exactly 1 would
        // fail in the next row.
        ResetRecords();
    }
}

TEST_F(DemoServersTest, RegisterCheckAndChangeTheSecondPassword)
{
    demo::DemoSettings settings;
    // In this state the account starts without a second password, so the first step can register
    // one.
    settings.secondPasswordState = demo::SecondPasswordState::Register;
    StartStack(settings);
    LogIn(demo::kUserID, demo::kPassword);
    ASSERT_TRUE(PumpUntil([this] { return m_driver->Count(GE_LOGIN_RESULT) == 1; }));
    ASSERT_EQ(3, m_driver->login.nSecondPassState);

    struct Step
    {
        int event;
        std::function<void()> request;
        int32_t result;
    };
    // The steps build on each other over a single connection. 5678 is registered, then 1234 and an
    // empty entry are refused. The change from 1111 is refused and must leave 5678 in force, which
    // the next change proves by starting from it. The last step checks the new 246810. That a
    // request follows each refusal also shows that a refusal does not end the connection.
    const std::vector<Step> steps = {
        {GE_SECOND_PASS_REGISTER_RESULT, [] { net::g_pAccount->SendRegister2ndPass("5678"); }, 0},
        {GE_SECOND_PASS_CHECK_RESULT, [] { net::g_pAccount->SendCheck2ndPass("1234"); }, demo::kSecondPasswordRefused},
        {GE_SECOND_PASS_CHECK_RESULT, [] { net::g_pAccount->SendCheck2ndPassEmpty(); }, demo::kSecondPasswordRefused},
        {GE_SECOND_PASS_CHECK_RESULT, [] { net::g_pAccount->SendCheck2ndPass("5678"); }, 0},
        {GE_SECOND_PASS_CHANGE_RESULT, [] { net::g_pAccount->SendChange2ndPass("1111", "246810"); },
         demo::kSecondPasswordRefused},
        {GE_SECOND_PASS_CHANGE_RESULT, [] { net::g_pAccount->SendChange2ndPass("5678", "246810"); }, 0},
        {GE_SECOND_PASS_CHECK_RESULT, [] { net::g_pAccount->SendCheck2ndPass("246810"); }, 0},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        // An ASSERT, since the later steps mean nothing without this one. A request waits for its
        // answer before the next goes out, because answers of one kind are told apart by their
        // count alone.
        ASSERT_TRUE(Answered(steps[i].event, steps[i].request));
        EXPECT_EQ(steps[i].result, m_driver->secondPass[steps[i].event].nResult);
    }
}

TEST_F(DemoServersTest, CheckNamesCreateAndDeleteCharacters)
{
    StartStack();
    ReachGate();
    ASSERT_EQ(1u, m_driver->characters.size());

    // The existing character is called DemoTamer, so just the case of the letters differs.
    ASSERT_TRUE(Answered(GE_NAME_CHECK_RESULT, [] { net::g_pGate->SendNameCheck(L"demotamer"); }));
    EXPECT_EQ(demo::kNameTaken, m_driver->nameCheck) << "names are compared without case";
    ASSERT_TRUE(Answered(GE_NAME_CHECK_RESULT, [] { net::g_pGate->SendNameCheck(L"Second"); }));
    EXPECT_EQ(demo::kNameAvailable, m_driver->nameCheck);

    // Slot 1, because slot 0 already holds DemoTamer.
    ASSERT_TRUE(Answered(GE_CHARACTER_CREATE_RESULT, [] { net::g_pGate->SendCreate(Creation(1, "Second", "Pelko2")); }));
    EXPECT_EQ(0u, m_driver->createResult);
    EXPECT_EQ(1, m_driver->added.kEntry.nSlot);
    EXPECT_EQ(80002u, m_driver->added.kEntry.nTamerType);
    EXPECT_EQ(L"Second", m_driver->added.kEntry.strTamerName);
    EXPECT_EQ(L"Pelko2", m_driver->added.kEntry.strPartnerName);
    EXPECT_EQ(static_cast<uint16_t>(demo::kMapID), m_driver->added.kEntry.nMapID);
    // Both names are new, so the taken slot is the one thing that can be refused.
    ASSERT_TRUE(Answered(GE_CHARACTER_CREATE_RESULT, [] { net::g_pGate->SendCreate(Creation(1, "Third", "Pelko3")); }));
    EXPECT_EQ(demo::kCreateRefused, m_driver->createResult) << "the slot is taken";
    // Slot 2 is free and the tamer's name is new, but the partner bears the name of an existing
    // tamer: tamers and partners share one set of names.
    ASSERT_TRUE(Answered(GE_CHARACTER_CREATE_RESULT, [] { net::g_pGate->SendCreate(Creation(2, "Third", "Second")); }));
    EXPECT_EQ(demo::kCreateNameTaken, m_driver->createResult);

    // The request must carry the account's password. The wrong one leaves the character in place,
    // so the next request can still delete the same slot.
    ASSERT_TRUE(Answered(GE_CHARACTER_DELETE_RESULT, [] { net::g_pGate->SendSlotRequest1304(1, L"wrong"); }));
    EXPECT_EQ(demo::kDeleteRefused, m_driver->deleted.nResult);
    ASSERT_TRUE(Answered(GE_CHARACTER_DELETE_RESULT, [] { net::g_pGate->SendSlotRequest1304(1, L"demo"); }));
    EXPECT_EQ(demo::kDeleted, m_driver->deleted.nResult);
    // The test clock is moved forward instead of waiting. Without it the client would hold back
    // this second check of "Second".
    m_clock->uNow += cCliGate::NameCheckRepeatMs; // the client checks one name once in that time
    ASSERT_TRUE(Answered(GE_NAME_CHECK_RESULT, [] { net::g_pGate->SendNameCheck(L"Second"); }));
    EXPECT_EQ(demo::kNameAvailable, m_driver->nameCheck) << "the name went with its character";

    // The deleted slot cannot be played: the refusal closes the wait box and shows 10031.
    nettest::MessageRecorder::Printed().clear();
    net::g_pGate->SendTamerSelect(1);
    // The list of printed messages was just emptied, so the first entry to appear is the answer to
    // this selection.
    ASSERT_TRUE(PumpUntil([] { return !nettest::MessageRecorder::Printed().empty(); }));
    EXPECT_EQ(std::vector<int>{10031}, nettest::MessageRecorder::Printed());
}

TEST_F(DemoServersTest, LogWhatDoesNotFitAndGoOn)
{
    StartStack();
    LogIn(demo::kUserID, demo::kPassword);
    ASSERT_TRUE(PumpUntil([this] { return m_driver->Count(GE_LOGIN_RESULT) == 1; }));

    // Put together by hand to get a payload shorter than the four bytes that the message needs.
    cPacket shortChoice; // 1702 with one byte of its four
    shortChoice.Begin(protocol::TypeSelectServer);
    shortChoice.push(static_cast<uint8_t>(1));
    shortChoice.Finish();
    net::g_pAccount->Send(&shortChoice);
    cPacket unknown;
    unknown.Begin(4242);
    // The low byte goes out first, so the log shows 0xBEEF as EF BE.
    unknown.push(static_cast<uint16_t>(0xBEEF));
    unknown.Finish();
    net::g_pAccount->Send(&unknown);
    // This request follows the two odd messages on the same connection. Its answer shows that the
    // server has read past both, and that makes the missing reply checked at the end meaningful.
    ASSERT_TRUE(Answered(GE_SERVER_LIST, [] { net::g_pAccount->SendServerListRequest(); })) << "the server goes on";

    // The field that could not be read is logged as server=0, and the line says why. The unknown
    // type is logged with its length and its bytes.
    EXPECT_THAT(m_stack->Log().Lines(demo::DemoLog::kReceived),
                ElementsAre(StartsWith("account#1 <- 3301 Login"),
                            "account#1 <- 1702 SelectServer server=0 MALFORMED: the payload ends before its fields",
                            "account#1 <- 4242 not handled, 2 bytes: EF BE", "account#1 <- 1701 ServerList"));
    EXPECT_EQ(0, m_driver->Count(GE_SERVER_SELECT_RESULT)) << "a message that does not fit is not answered";
}

TEST_F(DemoServersTest, SilentLoginLeavesTheClientWaitingForItsAnswer)
{
    demo::DemoSettings settings;
    settings.fault = demo::Fault::SilentLogin;
    StartStack(settings);
    LogIn(demo::kUserID, demo::kPassword);
    // The client gets nothing it could wait for, so the server's log has to show that the login
    // arrived.
    ASSERT_TRUE(Logged("account#1 ** the login is not answered (fault silent-login)"));
    // The list comes after where the login's answer would have been: none came.
    ASSERT_TRUE(Answered(GE_SERVER_LIST, [] { net::g_pAccount->SendServerListRequest(); }));
    EXPECT_EQ(0, m_driver->Count(GE_LOGIN_RESULT));
    EXPECT_EQ(std::vector<int>{net::MSG_WAITING}, nettest::MessageRecorder::Printed()) << "only the login's wait box";
}

TEST_F(DemoServersTest, CloseInWorldHangsUpOnceThePlayerIsInTheWorld)
{
    demo::DemoSettings settings;
    // The fault needs a whole entry first: the lobby and the entry position must work as usual,
    // and the next move report triggers it.
    settings.fault = demo::Fault::CloseInWorld;
    StartStack(settings);
    const test::GameTables tables({}, {}, demo::kWarehouseSlots, demo::kShareStashSlots);
    RunLobby();
    ReportEntry();
    // Everything the entry brings into view has to be there before the move report, so that the
    // hang-up cannot be confused with a failed entry.
    ASSERT_TRUE(PumpUntil([&] { return m_ports->log.Has(MonsterCreated(demo::kMonsters[1])); }));
    nettest::MessageRecorder::Printed().clear();

    // The first move report gets the hang-up in place of the monsters' step.
    ReportMove();
    ASSERT_TRUE(PumpUntil([] { return !nettest::MessageRecorder::Printed().empty(); }));
    // Exactly one message: the loss is reported once, and no wait box is left among the printed
    // ones.
    EXPECT_EQ(std::vector<int>{net::MSG_CONNECTION_LOST}, nettest::MessageRecorder::Printed());
    EXPECT_TRUE(m_ports->log.StartingWith("monster 1: WalkTo").empty());
    EXPECT_TRUE(Logged("game#1 ** the connection is ended: fault close-in-world"));
    EXPECT_TRUE(Logged("game#1 ** closed"));
    // Asked after the closed line has appeared in the log, by which time the server has dealt with
    // the end of the connection.
    EXPECT_FALSE(m_stack->IsPlayerInWorld());
}

TEST_F(DemoServersTest, BadFramesReachTheClientsReaderAndTheConnectionStays)
{
    demo::DemoSettings settings;
    settings.fault = demo::Fault::BadFrames;
    StartStack(settings);
    const test::GameTables tables({}, {}, demo::kWarehouseSlots, demo::kShareStashSlots);
    RunLobby();
    nettest::MessageRecorder::Printed().clear();
    // Opened before the entry is reported, because that report is what brings the faulty frames.
    const nettest::LogTail netLog;
    ReportEntry();

    // The unknown type 7 is waited for and the other traces are checked without a wait, so the
    // frame with the bad count has to arrive before it.
    ASSERT_TRUE(PumpUntil([&] { return netLog.Tail().find("unknown protocol(7)") != std::string::npos; }));
    EXPECT_NE(std::string::npos, netLog.Tail().find("count 3 past the frame (type 1006"));
    EXPECT_TRUE(m_ports->log.Has(MonsterCreated(demo::kMonsters[1]))) << "the good sync before them";
    EXPECT_TRUE(m_ports->log.StartingWith("monster 1: WalkTo").empty()) << "the faulty sync moved nobody";

    ReportMove();
    const demo::Point walk = demo::OtherTamerPoint(1);
    // An answer to a message sent after the faulty frames shows that the reader found the start of
    // the next frame again.
    EXPECT_TRUE(PumpUntil([&] {
        return m_ports->log.Has("tamer 2: WalkTo " + std::to_string(walk.x) + " " + std::to_string(walk.y));
    })) << "the connection goes on";
    // No lost-connection message either: the faulty frames were dropped without ending the
    // connection.
    EXPECT_EQ(std::vector<int>{}, nettest::MessageRecorder::Printed());
}

TEST_F(DemoServersTest, TheWorldHoldsAFightingMonsterAWalkingTamerAndThingsToPickUp)
{
    StartInTheWorld();
    // A failed ASSERT in StartInTheWorld returns just from there. Without this check the case
    // would go on with a game client that may not exist.
    if (HasFatalFailure())
        return;

    // In view: the other tamer, the item and the money on the ground; the second monster fights.
    const std::string item = std::to_string(demo::kDroppedItem.index) + " " + std::to_string(demo::kDroppedItem.itemID);
    const std::string money = std::to_string(demo::kDroppedMoney.index) + " " + std::to_string(demo::kDroppedMoney.itemID);
    // The battle is waited for and the creations below are then checked at once, since they come
    // before it.
    ASSERT_TRUE(PumpUntil([&] { return m_ports->log.Has("monster 2: EnterBattle"); }));
    // The item lies 250 to one side of the start point at x 2000 and the money 250 to the other.
    EXPECT_TRUE(m_ports->log.Has("CreateItem " + item + " 2250 2000 0 0"));
    EXPECT_TRUE(m_ports->log.Has("CreateItem " + money + " 1750 2000 0 0"));
    EXPECT_TRUE(m_ports->log.Has("CreateTamer 2 80001 2300 1700 Wanderer 0"));
    // ... and walks with the monsters.
    ReportMove();
    const demo::Point walk = demo::OtherTamerPoint(1);
    ASSERT_TRUE(PumpUntil([&] {
        return m_ports->log.Has("tamer 2: WalkTo " + std::to_string(walk.x) + " " + std::to_string(walk.y));
    }));
    // Makes sure that point 1 is not where the tamer already stands; otherwise the walk above
    // would prove no movement.
    EXPECT_NE(walk.x, demo::kOtherTamer.x);

    // A pick-up of the item puts it in the bag, one of the money adds base and bonus; each then leaves.
    net::g_pGame->SendPickUp_3912(demo::ObjectID(demo::kObjectClassItem, demo::kDroppedItem.index));
    ASSERT_TRUE(PumpUntil([&] { return m_ports->log.Has("DeleteItem 1"); }));
    // Checked without a wait: the notice for the bag has to reach the client before the removal
    // does.
    EXPECT_TRUE(m_ports->log.Has("tamer: NoticeItem " + std::to_string(demo::kDroppedItem.itemID) + "x1 11023"));
    net::g_pGame->SendPickUp_3912(demo::ObjectID(demo::kObjectClassItem, demo::kDroppedMoney.index));
    ASSERT_TRUE(PumpUntil([&] { return m_ports->log.Has("DeleteItem 2"); }));
    // The base and the extra arrive as one sum, the bonus as a number of its own.
    EXPECT_TRUE(m_ports->log.Has("tamer: OnMoneyPicked " + std::to_string(kTamerUID) + " " +
                                 std::to_string(demo::kMoneyAmount + demo::kMoneyExtra) + " " +
                                 std::to_string(demo::kMoneyBonus)));
    // What is picked up is gone.
    net::g_pGame->SendPickUp_3912(demo::ObjectID(demo::kObjectClassItem, demo::kDroppedItem.index));
    // 12289 is 0x3001, the item class with index 1. The server sends no answer to this, so its log
    // is what the case waits for.
    EXPECT_TRUE(Logged("3912 PickUp object=12289 (nothing there)"));
    EXPECT_EQ(1, m_ports->log.Count("DeleteItem 1"));
}

TEST_F(DemoServersTest, ThePartnersAttackStartsAFightThatEndsInTheMonstersDeath)
{
    StartStack();
    const test::GameTables tables({}, {}, demo::kWarehouseSlots, demo::kShareStashSlots);
    ASSERT_TRUE(tables.Loaded());
    m_ports->world.SetTamerUser("tamer").uid = kTamerUID;
    const uint16_t partnerUID = demo::ObjectID(demo::kObjectClassPartner, demo::kPartnerIndex);
    // The partner must be known to the fake world as well, since the fight's messages name it by
    // this id.
    m_ports->world.AddObject(partnerUID, "partner", net::IGameCharacter::KIND_PELKO_USER);
    RunLobby();
    ReportEntry();
    // The second monster's battle belongs to the entry. It is waited for first so that the attack
    // below starts from a settled scene.
    ASSERT_TRUE(PumpUntil([&] { return m_ports->log.Has("monster 2: EnterBattle"); }));

    // The attack on the first monster: it goes into battle, takes the first blow and casts its skill on the
    // tamer.
    const uint16_t monster = demo::ObjectID(demo::kObjectClassMonster, demo::kMonsters[0].index);
    // The start of several log lines below; a blow goes from the partner to the monster, so both
    // ids appear in this order.
    const std::string blow = "partner=" + std::to_string(partnerUID) + " target=" + std::to_string(monster);
    net::g_pGame->SendAttack_1013(partnerUID, monster);
    EXPECT_TRUE(Logged("<- 1013 Attack " + blow));
    EXPECT_TRUE(PumpUntil([&] { return m_ports->log.Has("monster 1: EnterBattle"); }));
    // The first blow comes with the start of the fight, without a call of Fight: 30 off the
    // monster's 100 leaves 70.
    EXPECT_TRUE(Logged("-> 1013 Blow " + blow + " damage=30 hp=70/255"));
    EXPECT_TRUE(Logged("-> 1110 MonsterSkill monster=" + std::to_string(monster) + " skill=7001 target=" +
                       std::to_string(kTamerUID) + " change=-12"));
    // Another attack while it is on starts nothing.
    net::g_pGame->SendAttack_1013(partnerUID, monster);
    // A refused attack shows in the server's log and nowhere else. The count of blows at the end
    // confirms that it caused none.
    EXPECT_TRUE(Logged("(the fight is on)"));

    // Blows until its HP is gone: 70, 40, 10, then the killing blow.
    for (int i = 0; i < 3; ++i)
        m_stack->Fight();
    // The three calls go from 70 to 40, then to 10. The last 30 is more than what is left, so the
    // third call sends 1020 in place of another 1013.
    EXPECT_TRUE(Logged("-> 1013 Blow " + blow + " damage=30 hp=10/255"));
    EXPECT_TRUE(Logged("-> 1020 AttackDie " + blow + " damage=30"));
    EXPECT_TRUE(PumpUntil([&] { return m_ports->log.Has("monster 1: SetDieMark 1"); }));
    // Counted and not just looked for: the death must be announced one time.
    EXPECT_EQ(1, m_ports->log.Count("monster 1: AddDieEvent"));
    // A dead monster takes no more blows and no new fight.
    m_stack->Fight();
    net::g_pGame->SendAttack_1013(partnerUID, monster);
    // Covers both tries above: Fight no longer finds a fight to go on with, and the new attack is
    // refused because its target is dead.
    EXPECT_TRUE(Logged("(no living monster)"));
    size_t blows = 0;
    for (const std::string& line : m_stack->Log().Lines())
        blows += line.find(" -> 1013 Blow ") != std::string::npos || line.find(" -> 1020 ") != std::string::npos ? 1 : 0;
    // The first blow, the two that left HP and the killing one. The search text holds the arrow of
    // sent messages, so the client's own 1013 attacks are not counted.
    EXPECT_EQ(4u, blows);
}

TEST_F(DemoServersTest, InTheWorldTheGameServerSendsWhatItIsAskedFor)
{
    StartStack();
    const test::GameTables tables({}, {}, demo::kWarehouseSlots, demo::kShareStashSlots);
    ASSERT_TRUE(tables.Loaded());
    // Stands in for the real message boxes, so that the error text sent later can be read instead
    // of stopping the run.
    test::FakeMessageBoxes boxes;
    test::FakeCharacter& tamer = m_ports->world.SetTamerUser("tamer");
    tamer.uid = kTamerUID;
    // The player's tamer is entered twice, as the user and under its index. The names differ so
    // that the log shows which way a message found it: the equipment comes to "own tamer", the
    // cooldown to "tamer".
    m_ports->world.AddTamer(demo::kTamerIndex, "own tamer", net::IGameCharacter::KIND_TAMER_USER);
    const uint16_t partnerUID = demo::ObjectID(demo::kObjectClassPartner, demo::kPartnerIndex);
    m_ports->world.AddObject(partnerUID, "partner", net::IGameCharacter::KIND_PELKO_USER);

    std::string error;
    // Tried before the lobby, when there is no connection to send to; the command fails and gives
    // its reason in error.
    EXPECT_FALSE(m_stack->Trigger("grant", error));
    EXPECT_EQ("no player is in the world", error);
    RunLobby();
    ReportEntry();
    ASSERT_TRUE(PumpUntil([&] { return m_ports->log.Has("monster 2: EnterBattle"); }));

    struct Case
    {
        const char* command;
        const char* logged; // the stack's line of what it sent
        std::string seen;   // what the client's port then saw
    };
    // A bare grant falls back to item 5002, two pieces, while "grant 5001 3" names both. In the
    // partner-stat row, object 4097 is 0x1001, the partner class with index 1.
    const Case cases[] = {
        {"grant", "-> 3942 ItemAdd item=5002 count=2", "AddInvenItem 5002 2"},
        {"grant 5001 3", "-> 3942 ItemAdd item=5001 count=3", "AddInvenItem 5001 3"},
        {"equip", "-> 3910 TamerEquip tamer=1 item=5003", "own tamer: ChangeEquipment 5003 1 100"},
        {"other-equip", "-> 3910 TamerEquip tamer=2 item=5005", "tamer 2: ChangeEquipment 5005 1 100"},
        {"partner-stat", "-> 1084 StatList object=4097 kind=5 value=25", "partner: SetStat 5 25"},
        {"cooldown 2 45", "-> 9975 CoolReset group=2 end=now+45", "tamer: EndSkillCooldowns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(m_stack->Trigger(c.command, error)) << error;
        // The server's line is checked before the client's, so a failure tells whether the message
        // was not sent or was sent and not taken.
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_TRUE(PumpUntil([&] { return m_ports->log.Has(c.seen); })) << "the client took it";
    }
    // The rest of the line is one text, spaces included; it is not split into arguments.
    EXPECT_TRUE(m_stack->Trigger("error Servers restart in 5 minutes.", error)) << error;
    EXPECT_TRUE(Logged("-> 1904 ErrorMessage text=\"Servers restart in 5 minutes.\""));
    EXPECT_TRUE(PumpUntil([&] { return boxes.kShownText == L"Servers restart in 5 minutes."; }));

    EXPECT_FALSE(m_stack->Trigger("dance", error));
    EXPECT_EQ("unknown command \"dance\"", error);
    // A stack holds 99, so 100 is the first count to be refused.
    EXPECT_FALSE(m_stack->Trigger("grant 5001 100", error)) << "more than a stack";
    EXPECT_FALSE(m_stack->Trigger("cooldown 33", error));
    // A refused command leaves a line in the log too, besides the text in error.
    EXPECT_TRUE(Logged("command \"dance\" not sent: unknown command"));
}

TEST_F(DemoServersTest, TheMailTriggerSendsALetterAndTheServerLogsTheMailRequestAndTheShout)
{
    StartInTheWorld();
    if (HasFatalFailure())
        return;

    // The lobby driver is not asked for mail, so the case listens for this event on its own, from
    // before the first letter is sent.
    test::GameEventLog mail({net::GE_MAIL_NOTICE});
    std::vector<sMAIL_NOTICE> notices;
    // Copied inside the handler, because the payload belongs to the client and need not outlive
    // the call.
    mail.inspectors.push_back(
        [&](int, void* payload) { notices.push_back(*static_cast<const sMAIL_NOTICE*>(payload)); });
    std::string error;
    ASSERT_TRUE(m_stack->Trigger("mail", error)) << error;
    EXPECT_TRUE(Logged("-> 75 MailNotice sender=\"Demo Post\" time=1767225600 text=\"Welcome to the demo world.\""));
    // Words after the command replace the standard letter's text; the sender and the time stay the
    // same.
    ASSERT_TRUE(m_stack->Trigger("mail See you soon", error)) << error;
    EXPECT_TRUE(Logged("-> 75 MailNotice sender=\"Demo Post\" time=1767225600 text=\"See you soon\""));
    ASSERT_TRUE(PumpUntil([&] { return notices.size() == 2; })) << "the client read both";
    EXPECT_EQ(L"Demo Post", notices[0].strSender);
    EXPECT_EQ(demo::kMailTime, notices[0].nValue);
    EXPECT_EQ(L"Welcome to the demo world.", notices[0].strText);
    EXPECT_EQ(L"See you soon", notices[1].strText);

    net::g_pGame->SendMail_76();
    // Neither this request nor the shout has an answer to wait for, so the server's log has to
    // show that they arrived and were read correctly.
    EXPECT_TRUE(Logged("game#1 <- 76 MailRequest"));
    net::g_pGame->SendShout(L"Hello there", 2);
    EXPECT_TRUE(Logged("game#1 <- 1074 Shout text=\"Hello there\" position=2"));
}

TEST_F(DemoServersTest, TheNpcsShopListsSellsAndBuysAgainstTheMoneyAndBagTheServerKeeps)
{
    StartStack();
    const test::GameTables tables({}, {}, demo::kWarehouseSlots, demo::kShareStashSlots);
    ASSERT_TRUE(tables.Loaded());
    std::vector<net::sSTORE_BUY> bought;
    std::vector<net::sSTORE_SELL> sold;
    std::vector<std::vector<cItemData>> lists;
    test::GameEventLog store({net::GE_STORE_BUY, net::GE_STORE_SELL, net::GE_STORE_ITEMS});
    // One handler serves three events, and the id alone tells what the payload points to. The last
    // branch can assume the item list because the log above listens to no fourth event. An event
    // added there needs a branch of its own here.
    store.inspectors.push_back([&](int id, void* payload) {
        if (id == net::GE_STORE_BUY)
            bought.push_back(*static_cast<net::sSTORE_BUY*>(payload));
        else if (id == net::GE_STORE_SELL)
            sold.push_back(*static_cast<net::sSTORE_SELL*>(payload));
        else
            lists.push_back(*static_cast<std::vector<cItemData>*>(payload));
    });
    m_ports->world.SetTamerUser("tamer").uid = kTamerUID;
    RunLobby();
    ReportEntry();
    const uint32_t npc = demo::kNpc.tableID;

    // Opening the shop asks for its list: nothing sold to it yet.
    net::g_pGame->SendStore_3979(npc);
    // An empty list is an answer as well, so the number of lists is waited for and not their
    // content.
    ASSERT_TRUE(PumpUntil([&] { return lists.size() == 1; }));
    EXPECT_TRUE(lists[0].empty());
    EXPECT_TRUE(Logged("game#1 <- 3979 StoreItems npc=201"));

    // Three potions (good 0, 30 each) into the first slot; the money after them.
    net::g_pGame->SendStore_3915(npc, 0, 3);
    ASSERT_TRUE(PumpUntil([&] { return bought.size() == 1; }));
    // Three at 30 each make 90.
    EXPECT_EQ(demo::kStartMoney - 90, bought[0].nMoney);
    ASSERT_EQ(1u, bought[0].kEntries.size());
    EXPECT_EQ(0, bought[0].kEntries[0].nIndex);
    EXPECT_EQ(demo::kShopGoods[0].itemID, bought[0].kEntries[0].nItemID);
    EXPECT_EQ(3, bought[0].kEntries[0].nCount);
    EXPECT_EQ(100, bought[0].kEntries[0].nA);
    EXPECT_EQ(1, bought[0].kEntries[0].nB);
    // More than the money pays for, and a good the shop does not have: refused, the money as it was.
    net::g_pGame->SendStore_3915(npc, 2, static_cast<uint16_t>(demo::kStartMoney / demo::kShopGoods[2].price + 1));
    net::g_pGame->SendStore_3915(npc, 7, 1);
    // Refusals are answered too, so the two requests bring the count from 1 to 3. The first asks
    // for one piece more than the start money pays for: the division rounds down, and the added 1
    // puts the price above it.
    ASSERT_TRUE(PumpUntil([&] { return bought.size() == 3; }));
    EXPECT_TRUE(bought[1].kEntries.empty());
    // The answer to a refusal repeats the money as it stands, so 90 is still the whole sum spent.
    EXPECT_EQ(demo::kStartMoney - 90, bought[2].nMoney);
    EXPECT_TRUE(Logged("(too little money: refused)"));
    EXPECT_TRUE(Logged("(no such good: refused)"));

    // Two of them sold back for half the price: the slot keeps one; the shop lists what it bought.
    net::g_pGame->SendStore_3916(npc, 0, 2);
    ASSERT_TRUE(PumpUntil([&] { return sold.size() == 1; }));
    // Half of 30 is 15, and two of them bring 30 back.
    EXPECT_EQ(demo::kStartMoney - 90 + 30, sold[0].nMoney);
    ASSERT_EQ(1u, sold[0].kEntries.size());
    EXPECT_EQ(demo::kShopGoods[0].itemID, sold[0].kEntries[0].nItemID);
    // What is left in the slot, 3 - 2, not the number sold.
    EXPECT_EQ(1, sold[0].kEntries[0].nCount);
    // One potion is left, so five cannot be sold. The sale is refused as a whole; the remaining
    // one is not sold in part.
    net::g_pGame->SendStore_3916(npc, 0, 5);
    ASSERT_TRUE(PumpUntil([&] { return sold.size() == 2; }));
    EXPECT_TRUE(sold[1].kEntries.empty()) << "not that many there";
    net::g_pGame->SendStore_3979(npc);
    ASSERT_TRUE(PumpUntil([&] { return lists.size() == 2; }));
    ASSERT_EQ(1u, lists[1].size());
    EXPECT_EQ(demo::kShopGoods[0].itemID, lists[1][0].GetId());
    // The two sold above. The refused sale of five must not have added to them.
    EXPECT_EQ(2u, lists[1][0].GetCount());
    EXPECT_TRUE(Logged("-> 3916 StoreSold money=" + std::to_string(demo::kStartMoney - 90 + 30) + " slot0=5001x1"));
}

// Calls the bag's rule directly, without servers or clients. The result lists the slots that
// changed, and an empty result means that nothing was added.
TEST(DemoBag, ItemsStackUpToTheStackSizeThenFillTheFirstEmptySlotsOrNothingChanges)
{
    std::array<demo::BagSlot, demo::kBagSlots> bag{};
    // One below the stack size of 99. Slot 1 stays empty between this one and a slot with a
    // different item.
    bag[0] = {5001, 98};
    bag[2] = {5002, 1};
    // One of the three fills slot 0 from 98 to 99. The other two go to slot 1, the first empty
    // one; slot 2 is left alone because it holds 5002.
    const std::vector<demo::SlotChange> changes = demo::AddToBag(bag, 5001, 3);
    ASSERT_EQ(2u, changes.size());
    EXPECT_EQ(0, changes[0].index);
    // A change carries the slot's new total, 99, and not the one piece that was added.
    EXPECT_EQ(99, changes[0].count);
    EXPECT_EQ(1, changes[1].index);
    EXPECT_EQ(2, changes[1].count);

    std::array<demo::BagSlot, demo::kBagSlots> full{};
    // Each slot holds a full stack of another item, so there is neither a stack to top up nor an
    // empty slot.
    full.fill({5003, demo::kStackSize});
    EXPECT_TRUE(demo::AddToBag(full, 5001, 1).empty());
    EXPECT_EQ(5003u, full[0].itemID) << "unchanged";
    // This bag still has room, so it is the count of 0 that leads to the empty result.
    EXPECT_TRUE(demo::AddToBag(bag, 5001, 0).empty());
}
