// The protocol clients' fuzz executable: what follows a deciphered, assembled frame. An input is a run of
// frames, each a 16-bit type, a 16-bit payload size and the payload (the last one takes what is left).
// Each frame is built as the assembler hands it over and given to the protocol client's handlers
// directly (cClient::ExecuteFrame), without a socket, with the shell's objects and the recording fakes
// of the tests in place: the account client (account-frames), the gate client (gate-frames) and the game
// client's routing table, ready to play (game-dispatch: a seed for every routed type with a generic body,
// one per message family with that family's frames as the protocol tests build them, and the initial
// game data whole). Every packet must be back in the pool afterwards.
#include "support/net/lobby/LobbyTestSupport.h"
#include "support/net/lobby/NetworkTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/network/cCliAccount.h"
#include "client/network/cCliGame.h"
#include "client/network/cCliGate.h"
#include "client/network/cNetwork.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/ShellLaunch.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "fuzz/support/FuzzDriver.h"
#include "net/WireProtocol.h"
#include "net/packet/cPacket.h"
#include "net/packet/cPacketPool.h"
#include "support/ByteWriter.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "support/client/FakeClientClock.h"
#include "support/net/game/GamePorts.h"
#include "support/net/game/GameTables.h"
#include "support/net/game/InitGameDataWriter.h"

#include "GameFamilyFrames.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = fuzz::Bytes;
using test::ByteWriter;

// Caps the work one input can cause. A frame takes at least its four header bytes, so 256 bytes
// can already reach the cap; input left after the 64th frame is ignored and does not count as an
// error.
constexpr int kMaxFramesPerInput = 64;
// The largest payload that still fits the wire buffer beside the frame header and the check word.
// ForEachFrame cuts to this size before it pushes into a packet.
constexpr size_t kMaxPayload = wire::MaxBufSize - wire::FrameHeaderSize - wire::CheckWordSize;

// --- the input's frames ---

struct Frame {
    uint16_t type;
    ByteWriter payload;
};

// The writing side of the format that ForEachFrame reads, so the two must change together. The
// size field has 16 bits: a payload of 70000 bytes would be announced as 4464, and the reader
// would take the remaining bytes for further frames.
Bytes Stream(const std::vector<Frame>& frames)
{
    ByteWriter out;
    for (const Frame& frame : frames) {
        out.U16(frame.type).U16(static_cast<uint16_t>(frame.payload.Size())).Bytes(frame.payload.Data().data(),
                                                                                 frame.payload.Size());
    }
    return out.Data();
}

// Calls `execute` with each frame of the input, built and ready to read; false when none was whole.
template <class Execute>
bool ForEachFrame(const Bytes& input, Execute execute)
{
    // Taken before the first frame, so packets that were already out of the pool do not count
    // against this input.
    const int inUse = g_pPacketPool->GetInUseCount();
    size_t at = 0;
    int frames = 0;
    // One to three bytes left at the end cannot form a header and are dropped. A header without
    // payload is still a frame and reaches the handlers.
    while (at + 4 <= input.size() && frames < kMaxFramesPerInput) {
        // Low byte first: the bytes 34 12 give type 0x1234.
        const uint16_t type = static_cast<uint16_t>(input[at] | (input[at + 1] << 8));
        size_t size = static_cast<size_t>(input[at + 2] | (input[at + 3] << 8));
        at += 4;
        // A declared size of 500 with 10 bytes left becomes 10. The loop condition keeps `at`
        // within the input, so the subtraction cannot wrap. When kMaxPayload does the cutting,
        // `at` advances by the cut size and the bytes beyond it are read as the next header.
        size = std::min({size, input.size() - at, kMaxPayload});
        cPacket* packet = GetPacketFromPool();
        packet->Begin(type);
        if (size > 0) {
            packet->push(input.data() + at, static_cast<int>(size));
        }
        // The payload has to be in before Finish, and BeginRead comes last so that the handler
        // starts reading a completed packet.
        packet->Finish();
        packet->BeginRead();
        execute(packet);
        // The loop takes the packet and gives it back, so `execute` merely borrows it and must
        // neither return nor keep it.
        ReturnPacketToPool(packet);
        at += size;
        ++frames;
    }
    // Catches packets the handlers took themselves. With 3 in use before and 5 after, it reports
    // 2; a negative number means more were returned than taken. The client still exists at this
    // point, so a packet it holds until its destructor counts as missing.
    if (g_pPacketPool->GetInUseCount() != inUse) {
        fuzz::Fail("%d packets did not go back to the pool", g_pPacketPool->GetInUseCount() - inUse);
    }
    return frames > 0;
}

// --- the shell around the clients, as the tests of the protocol clients set it up ---

class Shell {
public:
    Shell()
    {
        m_config.SetServiceType(2);
        m_flows.Init();
        m_folder.WriteFile("LauncherLib/vWQVN.ini", "[VERSION]\r\nversion=7\r\n");
        CreateDirectoryW((m_folder.Path() / "UserData").wstring().c_str(), nullptr);
        // The ini file and UserData exist before the current directory moves here, and the objects
        // created below start with that directory in place.
        m_inFolder = std::make_unique<test::ScopedCurrentDirectory>(m_folder.Path());
        m_resist = std::make_unique<cResist>();
        m_driver = std::make_unique<nettest::LobbyDriver>();
        // The game-master reports open nothing while fuzzing.
        m_previousOpen = SetShellOpen([](const wchar_t*, const wchar_t*) { return true; });
    }
    ~Shell()
    {
        // The opener and the current directory belong to the whole process, so both are put back.
        // The folder is left before m_folder is destroyed, because Windows does not remove a
        // directory that is a process's current one.
        SetShellOpen(m_previousOpen);
        m_driver.reset();
        m_resist.reset();
        m_inFolder.reset();
    }
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // What one input may have changed and the next must not see.
    static void Reset()
    {
        // Touches process-wide state and no member, which is why tearDown can still call it once
        // the shell is gone.
        net::g_nSwitchRequest = net::SWITCH_NONE;
        net::g_szSwitchHost[0] = '\0';
        net::g_nSwitchPort = 0;
        net::g_bDispatchGate = 1;
        cCliGate::ForgetNameCheck();
        g_WebLoginTexts = {};
        g_bLoginTokenSent = 0;
        // A WM_QUIT left by a handler would end the next message loop on this thread. The filter
        // takes out quit messages and leaves the others queued.
        MSG message;
        while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

private:
    CServiceConfig m_config;
    GameEventMng m_events;
    CFlowMgr m_flows;
    nettest::MessageRecorder m_messages;
    nettest::EventRecorder m_recorded;
    test::FakeClientClock m_clock{100000};
    test::TempDir m_folder;
    // These three are pointers because they have to wait for the constructor body, after the
    // folder is filled; the members above are complete before it starts.
    std::unique_ptr<test::ScopedCurrentDirectory> m_inFolder;
    std::unique_ptr<cResist> m_resist;
    std::unique_ptr<nettest::LobbyDriver> m_driver;
    ShellOpenFn m_previousOpen = nullptr;
};

// Both live from setUp to tearDown, across the inputs run in between, so what an input changes
// must be undone by its run function.
std::unique_ptr<Shell> g_shell;
std::unique_ptr<test::GameTables> g_tables;

fuzz::Target WithShell(fuzz::Target target, bool withTables)
{
    // Captured by value, since the hook runs after WithShell has returned.
    target.setUp = [withTables] {
        g_shell = std::make_unique<Shell>();
        if (withTables) {
            // Items 1001 and 2001 are the ids used by the generic bodies and the initial game data
            // seeds. Keep them in step, or those seeds name items the tables do not hold.
            g_tables = std::make_unique<test::GameTables>(
                std::vector<test::GameTables::Item>{{1001, 1}, {2001, 12}, {17101, 12}},
                std::vector<test::GameTables::TimeGroup>{{1, 10.0}}, 2, 1);
        }
    };
    target.tearDown = [] {
        // Reverse order of setUp; a target without tables has a null pointer here, and resetting
        // it does nothing. Reset comes last to cover globals the destructors changed.
        g_tables.reset();
        g_shell.reset();
        Shell::Reset();
    };
    return target;
}

// --- the account client ---

std::vector<Bytes> AccountSeeds()
{
    ByteWriter data;
    for (uint8_t i = 0; i < 32; ++i) {
        data.U8(static_cast<uint8_t>(i + 1));
    }
    // Holds a zero byte in the middle and no terminator, so its length is passed as sizeof (5); a
    // string length would stop at 3.
    const char blob[] = {'a', ',', 'b', '\0', 'c'};
    ByteWriter servers;
    // The leading 2 is the number of server records that follow, and must match them.
    servers.U8(2).U32(5).ShortText("one").U8(0).U8(1).U8(0).U8(0);
    servers.U32(6).ShortText("two").U8(1).U8(0).U8(2).U8(0);
    servers.ShortText("t1").ShortText("t2").ShortText("t3");
    // The helper returns a frame of its own; just the payload is copied, as Stream writes the
    // header.
    const test::PeerFrame gate = nettest::GateServerInfo(1, 2, "127.0.0.1", 7001);
    ByteWriter gatePayload;
    gatePayload.Bytes(gate.payload.data(), gate.payload.size());
    // Frames within one Stream reach the same client in order, so state carries from one to the
    // next; separate Streams start with a new client. One text contains a printf conversion.
    return {
        Stream({{protocol::TypeLogin, ByteWriter().U32(10012).U8(3)},
                {protocol::TypeLoginValue, ByteWriter().U32(77)},
                {protocol::TypeAccountText, ByteWriter().ShortText("점검")},
                {protocol::TypeVersionError, ByteWriter().U32(9).ShortText("x")}}),
        Stream({{protocol::TypeRegister2ndPass, ByteWriter().I32(-5)},
                {protocol::TypeCheck2ndPass, ByteWriter().I32(0)},
                {protocol::TypeChange2ndPass, ByteWriter().I32(20052)},
                {protocol::TypeAccountData, data},
                {protocol::TypeAccountIgnored, ByteWriter().U32(1)}}),
        Stream({{protocol::TypeServerList, servers}, {protocol::TypeSelectServer, ByteWriter().I32(0)}}),
        Stream({{protocol::TypeResourceCheckSettings, ByteWriter().Blob16(blob, sizeof blob)},
                {protocol::TypeGateServerInfo, gatePayload}}),
        Stream({{protocol::TypeAccessLimit, ByteWriter().U32(3725).ShortText("reason %s")}}),
    };
}

// The inner block destroys the client before Reset, so globals its destructor touches are reset as
// well. The recorder is declared first and therefore outlives the client.
bool RunAccount(const Bytes& input)
{
    bool taken = false;
    {
        test::MessageBoxRecorder boxes;
        cCliAccount account;
        taken = ForEachFrame(input, [&account](cPacket* packet) { account.ExecuteFrame(packet); });
    }
    Shell::Reset();
    return taken;
}

// --- the gate client ---

nettest::WireCharacter SampleCharacter(uint8_t slot)
{
    nettest::WireCharacter character;
    character.slot = slot;
    character.mapID = 3;
    character.tamerType = 80001;
    character.tamerLevel = 12;
    character.tamerName = "Tamer";
    for (size_t i = 0; i < character.equipment.size(); ++i) {
        // Shifted by the slot so that samples differ: slot 0 starts 0, 1, 2 and slot 2 starts 2,
        // 3, 4.
        character.equipment[i] = static_cast<uint8_t>(i + slot);
    }
    character.partnerType = 31003;
    character.partnerLevel = 38;
    character.partnerName = "Partner";
    character.partnerValue1 = 2;
    character.partnerValue2 = 65535;
    return character;
}

std::vector<Bytes> GateSeeds()
{
    ByteWriter list;
    // Slots 0 and 2 leave a gap at 1. The list carries no count and ends with the marker byte.
    SampleCharacter(0).Write(list);
    SampleCharacter(2).Write(list);
    list.U8(protocol::CharacterListEnd);
    ByteWriter created;
    created.U64(0x1111111111111111ull).U64(0x2222222222222222ull);
    SampleCharacter(1).Write(created);
    return {
        Stream({{protocol::TypeCharacterList, list},
                {protocol::TypeNameCheck, ByteWriter().U32(7)},
                {protocol::TypeCreateSuccess, created},
                {protocol::TypeCreateFailure, ByteWriter().U32(9)}}),
        Stream({{protocol::TypeDeleteCharacter, ByteWriter().U32(3).ShortText(std::string(40, 'd'))},
                {protocol::TypeTamerSelectFailure, ByteWriter().U32(4)},
                {protocol::TypeGateSkipWord, ByteWriter().U32(123456)}}),
        Stream({{protocol::TypeTamerSelectSuccess,
                 ByteWriter().ShortText("127.0.0.1").U32(7000).U32(37).ShortText("server")}}),
        Stream({{protocol::TypeCloseNotice, ByteWriter().U32(3725).ShortText("점검 %d")}}),
        Stream({{protocol::TypeGateAccessLimit, ByteWriter().U32(59).ShortText("제한")}}),
    };
}

// Works like RunAccount. The name check is static state that a new cCliGate does not clear, so it
// depends on the Reset at the end.
bool RunGate(const Bytes& input)
{
    bool taken = false;
    {
        test::MessageBoxRecorder boxes;
        cCliGate gate;
        taken = ForEachFrame(input, [&gate](cPacket* packet) { gate.ExecuteFrame(packet); });
    }
    Shell::Reset();
    return taken;
}

// --- the game client's routing table ---

Frame WholeFrame(uint16_t type, const std::vector<uint8_t>& payload)
{
    // Wraps bytes that are already a complete payload, adding no length or other field, so Stream
    // can write them.
    Frame frame{type, ByteWriter()};
    frame.payload.Bytes(payload.data(), payload.size());
    return frame;
}

// The initial game data with every list filled, in both play modes.
std::vector<Bytes> InitGameDataSeeds()
{
    test::InitGameData full;
    full.inventory = {{0, test::ItemSlot(1001, 3)}, {5, test::ItemSlot(2001)}};
    full.equip = {{1, test::ItemSlot(2001)}};
    full.warehouse = {{1, test::ItemSlot(1001, 2)}};
    full.mercenaries = {{1, test::StartCharacter{}}, {2, test::StartCharacter{}}};
    full.partyID = 9;
    full.party = {{1, L"Ally"}, {2, L"동료"}};
    full.bosses = {{7, 0, 3, 2}, {8, 1, 0, 0}};
    full.pcRoom = 1;
    full.pcRoomValue = 5;
    full.storePresent = 1;
    full.skillCooldowns = {{101, 30}, {102, 60}};
    full.itemSkills = {{1, 2, 3}};
    full.actors = {11, 12};
    // Copied after the lists are filled, so the two seeds differ in the play mode alone.
    test::InitGameData secondMode = full;
    secondMode.playMode = 2;
    return {Stream({WholeFrame(protocol::TypeInitGameData, full.Build().Data())}),
            Stream({WholeFrame(protocol::TypeInitGameData, secondMode.Build().Data())})};
}

// Every routed type with a body of small numbers, some of them counts and ids the handlers look up; then
// each message family's frames, and the initial game data.
std::vector<Bytes> GameSeeds()
{
    std::vector<Bytes> seeds;
    // Walks the client's own table, so a newly added route gets a seed without a change here.
    for (const cCliGame::sROUTE& route : cCliGame::GetRoutes()) {
        ByteWriter body;
        // Mixed widths let a handler find usable values whichever size it reads first: the leading
        // U32(1) also reads as 1 when taken as one or two bytes.
        body.U32(1).U16(2).U8(1).U32(1001).U32(3).ShortText("이름").U8(0).U16(1).U32(2001);
        // Filler for handlers that read further, running 0, 7, 14 up to 161, so no value wraps.
        for (int i = 0; i < 24; ++i) {
            body.U8(static_cast<uint8_t>(i * 7));
        }
        seeds.push_back(Stream({{route.nType, body}}));
    }
    for (const network_fuzz::Family& family : network_fuzz::GameFamilies()) {
        std::vector<Frame> frames;
        for (const network_fuzz::FamilyFrame& frame : family.frames) {
            frames.push_back(WholeFrame(frame.type, frame.payload));
        }
        // One seed for the whole family, so a single client sees its frames in the listed order.
        seeds.push_back(Stream(frames));
    }
    for (Bytes& seed : InitGameDataSeeds()) {
        seeds.push_back(std::move(seed));
    }
    return seeds;
}

bool RunGame(const Bytes& input)
{
    bool taken = false;
    {
        test::MessageBoxRecorder boxes;
        // Declared before the client so that the fake ports are still there when its destructor
        // runs.
        test::FakeGamePorts ports;
        cCliGame game;
        // Has to precede the first frame, so that the handlers meet a client that is ready to
        // play.
        game.SetClientReady();
        taken = ForEachFrame(input, [&game](cPacket* packet) { game.ExecuteFrame(packet); });
    }
    Shell::Reset();
    // Game state that Shell::Reset does not cover. Left as it is, it would make a result depend on
    // the inputs run before, and a failing input might not fail again by itself.
    net::g_bFirstEntry = 1;
    g_nPlayMode = 1;
    g_nPrevMapID = 0;
    g_bFirstMove = 0;
    g_bPortalMove = 0;
    g_bChannelChange = 0;
    return taken;
}

} // namespace

int main(int argc, char** argv)
{
    // The initializers leave setUp and tearDown for WithShell to fill. The last argument asks for
    // the item tables, which the game client's target alone gets.
    const std::vector<fuzz::Target> targets = {
        WithShell({.name = "account-frames",
                   .what = "account server frames given to the account client's handlers",
                   .makeSeeds = AccountSeeds,
                   .run = RunAccount},
                  false),
        WithShell({.name = "gate-frames",
                   .what = "gate server frames given to the gate client's handlers",
                   .makeSeeds = GateSeeds,
                   .run = RunGate},
                  false),
        WithShell({.name = "game-dispatch",
                   .what = "game server frames of every routed type through the game client's routes",
                   .makeSeeds = GameSeeds,
                   .run = RunGame},
                  true),
    };
    return fuzz::RunFuzzTargets(argc, argv, targets);
}
