/*
 * Plays the lobby for the tests of the account and gate protocols. The driver listens on the
 * global event bus, copies each payload it is handed and can then run a scripted reply from inside
 * the handler. The fixture adds a program folder, a box recorder and a fake clock to the base
 * network fixture, and starts loopback servers together with their client. A test sends frames
 * closed by a sentinel, pumps the network until the sentinel's event has come, and reads the
 * driver's copies. The driver registers itself on construction, so the event manager of the base
 * fixture must exist first.
 */
#include "support/net/lobby/LobbyTestSupport.h"

#include "client/network/cCliAccount.h"
#include "client/network/cCliGate.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/eGameEvent.h"

#include "net/NetText.h"

#include <windows.h>

#include <cstring>

namespace nettest {

// ---------------------------------------------------------------- LobbyDriver

LobbyDriver::LobbyDriver()
{
    // A handler receives only the payload pointer, so each id gets its own instantiation of On,
    // which carries the id as a template argument.
    GameEventMng& bus = *g_pGameEventMng;
    bus.AddEvent(GE_RESOURCE_CHECK_SETTINGS, this, &LobbyDriver::On<GE_RESOURCE_CHECK_SETTINGS>);
    bus.AddEvent(GE_LOGIN_VALUE, this, &LobbyDriver::On<GE_LOGIN_VALUE>);
    bus.AddEvent(GE_LOGIN_RESULT, this, &LobbyDriver::On<GE_LOGIN_RESULT>);
    bus.AddEvent(GE_SERVER_SELECT_RESULT, this, &LobbyDriver::On<GE_SERVER_SELECT_RESULT>);
    bus.AddEvent(GE_ACCOUNT_TEXT, this, &LobbyDriver::On<GE_ACCOUNT_TEXT>);
    bus.AddEvent(GE_ACCOUNT_DATA, this, &LobbyDriver::On<GE_ACCOUNT_DATA>);
    bus.AddEvent(GE_SECOND_PASS_CHECK_RESULT, this, &LobbyDriver::On<GE_SECOND_PASS_CHECK_RESULT>);
    bus.AddEvent(GE_SECOND_PASS_REGISTER_RESULT, this, &LobbyDriver::On<GE_SECOND_PASS_REGISTER_RESULT>);
    bus.AddEvent(GE_SECOND_PASS_CHANGE_RESULT, this, &LobbyDriver::On<GE_SECOND_PASS_CHANGE_RESULT>);
    bus.AddEvent(GE_NAME_CHECK_RESULT, this, &LobbyDriver::On<GE_NAME_CHECK_RESULT>);
    bus.AddEvent(GE_SERVER_LIST, this, &LobbyDriver::On<GE_SERVER_LIST>);
    bus.AddEvent(GE_CHARACTER_LIST, this, &LobbyDriver::On<GE_CHARACTER_LIST>);
    bus.AddEvent(GE_CHARACTER_ADDED, this, &LobbyDriver::On<GE_CHARACTER_ADDED>);
    bus.AddEvent(GE_CHARACTER_CREATE_RESULT, this, &LobbyDriver::On<GE_CHARACTER_CREATE_RESULT>);
    bus.AddEvent(GE_CHARACTER_DELETE_RESULT, this, &LobbyDriver::On<GE_CHARACTER_DELETE_RESULT>);
    bus.AddEvent(GE_TAMER_SELECT_SUCCESS, this, &LobbyDriver::On<GE_TAMER_SELECT_SUCCESS>);
}

LobbyDriver::~LobbyDriver()
{
    // The fixture's TearDown destroys the event manager before the driver, so the bus may be gone
    // here. ResetRecords destroys the driver while the bus lives on, and handlers left behind
    // would then be called on a dead object.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

// Counts over the arrival order: after the ids 5, 7, 5, Count(5) is 2, and an id that never came
// gives 0.
int LobbyDriver::Count(int id) const
{
    int count = 0;
    for (const int seen : m_order)
        count += seen == id ? 1 : 0;
    return count;
}

// The order matters: the id and the payload are recorded before the action runs, so the action
// already sees this event in Count and its data in the public fields. An action must not call Then
// for its own id, which would replace the function while it is running.
template <int ID> void LobbyDriver::On(void* payload)
{
    m_order.push_back(ID);
    Keep(ID, payload);
    const auto action = m_actions.find(ID);
    if (action != m_actions.end() && action->second)
        action->second();
}

void LobbyDriver::Keep(int id, void* payload)
{
    // This event is handled before the null check below because a null payload is a valid outcome
    // here; the test reads the flag.
    if (id == GE_TAMER_SELECT_SUCCESS) {
        selectSuccessPayloadWasNull = payload == nullptr;
        return;
    }
    // The assertion leaves only Keep: the test is marked as failed and the earlier copy stays, but
    // On still runs the action.
    ASSERT_NE(nullptr, payload) << "event " << id;
    // The id alone decides the type the pointer is cast to, so each case must match what the
    // sender passes. A new event needs both a registration in the constructor and a case here;
    // without the case only its id is recorded.
    switch (id) {
    case GE_RESOURCE_CHECK_SETTINGS:
        settings = *static_cast<const sRESOURCE_CHECK_SETTINGS*>(payload);
        break;
    case GE_LOGIN_VALUE:
        loginValue = *static_cast<const uint32_t*>(payload);
        break;
    case GE_LOGIN_RESULT:
        login = *static_cast<const sLOGIN_RESULT*>(payload);
        break;
    case GE_SERVER_SELECT_RESULT:
        selectResult = *static_cast<const int32_t*>(payload);
        break;
    case GE_ACCOUNT_TEXT:
        accountText = *static_cast<const sACCOUNT_TEXT*>(payload);
        break;
    case GE_ACCOUNT_DATA:
        accountData = *static_cast<const sACCOUNT_DATA*>(payload);
        break;
    case GE_SECOND_PASS_CHECK_RESULT:
    case GE_SECOND_PASS_REGISTER_RESULT:
    case GE_SECOND_PASS_CHANGE_RESULT:
        // Three events share this payload type; keying by id keeps a check result from overwriting
        // a register or change result.
        secondPass[id] = *static_cast<const sSECOND_PASS_RESULT*>(payload);
        break;
    case GE_NAME_CHECK_RESULT:
        nameCheck = *static_cast<const uint32_t*>(payload);
        break;
    case GE_SERVER_LIST:
        servers = *static_cast<const ServerInfoList*>(payload);
        break;
    case GE_CHARACTER_LIST:
        characters = *static_cast<const GateCharacterList*>(payload);
        break;
    case GE_CHARACTER_ADDED:
        added = *static_cast<const sCHARACTER_ADDED*>(payload);
        break;
    case GE_CHARACTER_CREATE_RESULT:
        createResult = *static_cast<const uint32_t*>(payload);
        break;
    case GE_CHARACTER_DELETE_RESULT:
        deleted = *static_cast<const sCHARACTER_DELETE_RESULT*>(payload);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- LobbyTest

void LobbyTest::SetUp()
{
    // The base comes first: it creates the event manager that the LobbyDriver constructor
    // dereferences.
    NetworkTest::SetUp();
    m_savedVersion = g_nInstalledVersion;
    m_savedWindow = g_hAppWindow;
    m_folder = std::make_unique<test::TempDir>();
    // StoredVersion returns 7 until the code under test rewrites this file.
    m_folder->WriteFile("LauncherLib/vWQVN.ini", "[VERSION]\r\nversion=7\r\n");
    std::filesystem::create_directories(m_folder->Path() / "UserData");
    m_inFolder = std::make_unique<test::ScopedCurrentDirectory>(m_folder->Path());
    m_boxes = std::make_unique<test::MessageBoxRecorder>();
    m_resist = std::make_unique<cResist>();
    m_driver = std::make_unique<LobbyDriver>();
    m_clock = std::make_unique<test::FakeClientClock>(kFakeClockStart);
    // This state is global and outlives a fixture, so it is cleared both here and in TearDown.
    cCliGate::ForgetNameCheck();
    g_WebLoginTexts = {};
    g_bLoginTokenSent = 0;
}

void LobbyTest::TearDown()
{
    NetworkTest::TearDown(); // frees the clients first: nothing more is dispatched to the driver
    m_clock.reset();
    cCliGate::ForgetNameCheck();
    g_WebLoginTexts = {};
    g_bLoginTokenSent = 0;
    g_nInstalledVersion = m_savedVersion;
    g_hAppWindow = m_savedWindow;
    m_driver.reset();
    m_resist.reset();
    m_boxes.reset();
    // The working directory is left before the folder is deleted, because Windows does not remove
    // a directory that is a process's current one.
    m_inFolder.reset();
    m_folder.reset();
}

// Uses EXPECT rather than ASSERT because ASSERT needs a function returning void. After a failed
// step the later ones still run and the server is returned, so a caller sees the failure only in
// the test result.
std::unique_ptr<test::LoopbackGameServer> LobbyTest::StartAccount()
{
    auto server = MakeServer();
    EXPECT_TRUE(net::start(net::KIND_ACCOUNT, server->Address(), server->Port()));
    EXPECT_TRUE(server->WaitForSession(kWaitMs));
    test::PeerFrame login;
    EXPECT_TRUE(server->WaitForFrameOfType(protocol::TypeLogin, login, kWaitMs));
    // The login frame reaching the server does not yet mean the client is ready, so the client is
    // pumped until it reports its session; the pointer is tested first because it can still be
    // null.
    EXPECT_TRUE(PumpUntil([] { return net::g_pAccount != nullptr && net::g_pAccount->IsSessionReady(); }));
    return server;
}

// Works like StartAccount, but the frame that shows the client has answered is the access code
// instead of the login.
std::unique_ptr<test::LoopbackGameServer> LobbyTest::StartGate()
{
    auto server = MakeServer();
    EXPECT_TRUE(net::start(net::KIND_GATE, server->Address(), server->Port()));
    EXPECT_TRUE(server->WaitForSession(kWaitMs));
    test::PeerFrame access;
    EXPECT_TRUE(server->WaitForFrameOfType(protocol::TypeAccessCode, access, kWaitMs));
    EXPECT_TRUE(PumpUntil([] { return net::g_pGate != nullptr && net::g_pGate->IsSessionReady(); }));
    return server;
}

// The frames must not raise the sentinel's event themselves, or the pumping could end before the
// last of them is dispatched.
void LobbyTest::SendThenSettle(test::LoopbackGameServer& server, const std::vector<test::PeerFrame>& frames,
                               const Sentinel& sentinel)
{
    // The count is compared with its earlier value because the same sentinel may have been used
    // before: with two already seen, the wait ends at three.
    const int before = m_driver->Count(sentinel.event);
    std::vector<test::PeerFrame> burst = frames;
    burst.push_back(sentinel.frame);
    ASSERT_TRUE(server.SendBurst(burst));
    ASSERT_TRUE(PumpUntil([&] { return m_driver->Count(sentinel.event) > before; }));
}

// Scripted actions go with the old driver, so Then has to be called again for each case. The
// message recorder belongs to the base fixture and is only emptied, which leaves its window
// manager setting as it was.
void LobbyTest::ResetRecords()
{
    m_driver.reset();
    m_driver = std::make_unique<LobbyDriver>();
    m_boxes.reset(); // one recorder at a time: the old one unhooks itself when it goes
    m_boxes = std::make_unique<test::MessageBoxRecorder>();
    MessageRecorder::Printed().clear();
    MessageRecorder::FirstArguments().clear();
    MessageRecorder::Closed().clear();
    TakeQuitCode();
}

int LobbyTest::StoredVersion() const
{
    const std::string path = (m_folder->Path() / "LauncherLib" / "vWQVN.ini").string();
    // The path must be a full one, since the profile functions look for a bare file name in the
    // Windows directory. The default -1 passes through an unsigned result and the cast turns it
    // back into -1.
    return static_cast<int>(GetPrivateProfileIntA("VERSION", "version", -1, path.c_str()));
}

int LobbyTest::TakeQuitCode()
{
    MSG message;
    // The filter lets only WM_QUIT through, so other messages stay queued. A quit posted with the
    // code -1 cannot be told from no quit.
    if (!PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return -1;
    return static_cast<int>(message.wParam);
}

// ---------------------------------------------------------------- frames

test::PeerFrame Frame(uint16_t type, const test::ByteWriter& payload)
{
    return test::PeerFrame{type, payload.Data()};
}

void WireCharacter::Write(test::ByteWriter& out) const
{
    // The order of the calls is the wire layout. No count is written before the equipment, so its
    // size must stay at the 720 bytes of the default, 12 slots of 60.
    out.U8(slot).U16(mapID).U32(tamerType).U8(tamerLevel).ShortText(tamerName);
    out.Bytes(equipment.data(), equipment.size());
    out.U32(partnerType).U8(partnerLevel).ShortText(partnerName).U16(partnerValue1).U16(partnerValue2);
}

void WireCharacter::ExpectEntry(const sGateCharacterEntry& entry) const
{
    EXPECT_EQ(slot, entry.nSlot);
    EXPECT_EQ(mapID, entry.nMapID);
    EXPECT_EQ(tamerType, entry.nTamerType);
    EXPECT_EQ(tamerLevel, entry.nTamerLevel);
    EXPECT_EQ(partnerType, entry.nPartnerType);
    EXPECT_EQ(partnerLevel, entry.nPartnerLevel);
    EXPECT_EQ(partnerValue1, entry.nPartnerValue1);
    EXPECT_EQ(partnerValue2, entry.nPartnerValue2);
    // Reads as many bytes as the entry's array holds, so the equipment vector must not be shorter
    // than that.
    EXPECT_EQ(0, std::memcmp(equipment.data(), entry.aEquipment, sizeof(entry.aEquipment)));
    // Each 60 bytes of the block are one item slot: its first and last words land in that slot's fields.
    const auto word = [&](size_t offset) {
        // Little-endian: the bytes 10 27 00 00 (hex) give 0x2710, which is 10000. Each byte is
        // widened before the shift so that a high top byte does not overflow a signed int.
        return static_cast<uint32_t>(equipment[offset]) | static_cast<uint32_t>(equipment[offset + 1]) << 8 |
               static_cast<uint32_t>(equipment[offset + 2]) << 16 | static_cast<uint32_t>(equipment[offset + 3]) << 24;
    };
    // The byte comparison above would pass whatever the fields' offsets were; this checks them.
    // For slot 2 the type is read at offset 120 and the end time at 176. The loop variable hides
    // the member of the same name.
    for (size_t slot = 0; slot < static_cast<size_t>(sGateCharacterEntry::kEquipmentSlots); ++slot) {
        EXPECT_EQ(word(60 * slot), entry.aEquipment[slot].m_nType) << "slot " << slot;
        EXPECT_EQ(static_cast<int32_t>(word(60 * slot + 56)), entry.aEquipment[slot].m_nEndTime) << "slot " << slot;
    }
    std::wstring wide;
    ToWideString(tamerName, wide, 949);
    EXPECT_EQ(wide, entry.strTamerName);
    ToWideString(partnerName, wide, 949);
    EXPECT_EQ(wide, entry.strPartnerName);
    EXPECT_EQ(0u, entry.nReserved);
}

} // namespace nettest
