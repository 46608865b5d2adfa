#pragma once
// What the tests of the account and gate protocols share: a driver that plays the lobby on the event
// bus (it keeps a copy of every payload and can answer an event with the lobby's next request), a
// fixture with a temporary program folder ("LauncherLib\vWQVN.ini", "UserData"), the settings object,
// the box recorder and a fake millisecond clock, and builders of the servers' frames.

#include "support/net/lobby/NetworkTestSupport.h"

#include "client/network/AccountPayloads.h"
#include "client/network/GatePayloads.h"

#include "client/shell/cResist.h"

#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "support/client/FakeClientClock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nettest {

class LobbyDriver
{
public:
    LobbyDriver();
    ~LobbyDriver();
    LobbyDriver(const LobbyDriver&) = delete;
    LobbyDriver& operator=(const LobbyDriver&) = delete;

    int Count(int id) const;
    const std::vector<int>& Order() const { return m_order; } // the ids as they came
    // Runs inside the handler of the event, after its payload was kept: the lobby's reaction.
    void Then(int id, std::function<void()> action) { m_actions[id] = std::move(action); }

    // The last payload of each event.
    sRESOURCE_CHECK_SETTINGS settings{};
    uint32_t loginValue = 0;
    sLOGIN_RESULT login{};
    int32_t selectResult = -1;
    sACCOUNT_TEXT accountText{};
    sACCOUNT_DATA accountData{};
    std::map<int, sSECOND_PASS_RESULT> secondPass; // by event id
    ServerInfoList servers;
    uint32_t nameCheck = 0;
    GateCharacterList characters;
    sCHARACTER_ADDED added{};
    uint32_t createResult = 0xFFFFFFFFu;
    sCHARACTER_DELETE_RESULT deleted{};
    bool selectSuccessPayloadWasNull = false;

private:
    template <int ID> void On(void* payload);
    void Keep(int id, void* payload);

    std::vector<int> m_order;
    std::map<int, std::function<void()>> m_actions;
};

// A frame whose event marks that every frame sent before it has been dispatched.
struct Sentinel
{
    test::PeerFrame frame;
    int event;
};

class LobbyTest : public NetworkTest
{
protected:
    static constexpr uint32_t kFakeClockStart = 100000;

    void SetUp() override;
    void TearDown() override;

    // A serving loopback server whose client (started through net::start) has finished its handshake.
    std::unique_ptr<test::LoopbackGameServer> StartAccount();
    std::unique_ptr<test::LoopbackGameServer> StartGate();
    // Sends the frames, then a sentinel frame, and pumps until the driver has seen the sentinel's event:
    // every frame before it has then been dispatched.
    void SendThenSettle(test::LoopbackGameServer& server, const std::vector<test::PeerFrame>& frames,
                        const Sentinel& sentinel);
    // A clean slate for the next case of a table: a new driver and box recorder, no messages, no quit.
    void ResetRecords();
    // The value of "version" in the program folder's version file (-1 when missing).
    int StoredVersion() const;
    // The WM_QUIT waiting in this thread's queue: its code, or -1 without one (it is taken out).
    static int TakeQuitCode();

    std::unique_ptr<test::FakeClientClock> m_clock;  // from kFakeClockStart on

    std::unique_ptr<test::TempDir> m_folder;
    std::unique_ptr<test::ScopedCurrentDirectory> m_inFolder;
    std::unique_ptr<test::MessageBoxRecorder> m_boxes;
    std::unique_ptr<cResist> m_resist;
    std::unique_ptr<LobbyDriver> m_driver;

private:
    int32_t m_savedVersion = 0;
    void* m_savedWindow = nullptr;
};

// ---- frames of the servers ----
test::PeerFrame Frame(uint16_t type, const test::ByteWriter& payload);
// One character as 1301 and 1306 carry it, from its slot byte on.
struct WireCharacter
{
    uint8_t slot = 0;
    uint16_t mapID = 0;
    uint32_t tamerType = 0;
    uint8_t tamerLevel = 0;
    std::string tamerName; // code page 949
    std::vector<uint8_t> equipment = std::vector<uint8_t>(720);
    uint32_t partnerType = 0;
    uint8_t partnerLevel = 0;
    std::string partnerName;
    uint16_t partnerValue1 = 0;
    uint16_t partnerValue2 = 0;

    void Write(test::ByteWriter& out) const;
    // The record the client must make of it.
    void ExpectEntry(const sGateCharacterEntry& entry) const;
};

} // namespace nettest
