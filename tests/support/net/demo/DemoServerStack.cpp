// The demo servers' listeners, their connections, the log and the sending.
#include "DemoServerStack.h"
#include "FieldLine.h"

#include "net/NetMd5.h"
#include "net/WireProtocol.h"

#include <windows.h>

#include <fstream>

namespace demo {

namespace {

// Indexed by Kind, so the order must follow the enum's: account, gate, game.
constexpr const char* kKindNames[] = {"account", "gate", "game"};

} // namespace

// Hands one listener's calls to the stack, named by the listener's kind.
class DemoServerStack::Listener : public test::PeerHandler
{
public:
    Listener(DemoServerStack& stack, Kind kind, int port)
        : m_stack(stack), m_kind(kind), m_server(wire::CipherSeed, port, true)
    {
    }

    test::LoopbackGameServer& Server() { return m_server; }

    void OnSessionOpen(int connection) override { m_stack.Opened(m_kind, connection); }
    void OnFrame(const test::PeerFrame& frame) override { m_stack.Received(m_kind, frame); }
    void OnClosed(int connection, bool streamError) override { m_stack.Closed(m_kind, connection, streamError); }

private:
    DemoServerStack& m_stack;
    Kind m_kind;
    test::LoopbackGameServer m_server;
};

namespace {

// The digest is made here once: the digest routine's working state is shared and not safe across threads.
std::string DigestOf(const std::string& text)
{
    char digest[33];
    MD5HexString(text.c_str(), digest);
    return digest;
}

} // namespace

DemoServerStack::DemoServerStack(const DemoSettings& settings)
    : m_settings(settings), m_passwordDigest(DigestOf(settings.password))
{
    // Only the Check setting starts with a digest registered. With Register it stays empty until a
    // client sends 9801, and SecondPasswordStateNow goes by that.
    if (m_settings.secondPasswordState == SecondPasswordState::Check)
        m_secondPasswordDigest = DigestOf(m_settings.secondPassword);
    DemoCharacter first;
    first.bag[kIncubatorSlot] = {kIncubatorItemID, 1};
    first.bag[kEggSlot] = {kEggItemID, 1};
    m_characters[first.slot] = first;
}

// The listeners go first (their destructors end the connections, which still call Closed).
DemoServerStack::~DemoServerStack()
{
    for (auto& listener : m_listeners)
        listener.reset();
}

bool DemoServerStack::Start(std::string& error)
{
    if (!m_log.Open(m_settings.logFile, m_settings.echo)) {
        error = "the log file " + m_settings.logFile + " cannot be opened";
        return false;
    }
    const int ports[KIND_COUNT] = {m_settings.accountPort, m_settings.gatePort, m_settings.gamePort};
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        m_listeners[kind] = std::make_unique<Listener>(*this, static_cast<Kind>(kind), ports[kind]);
        // Checked for each listener as it is made, so the error names the first server whose port
        // could not be had.
        if (!m_listeners[kind]->Server().IsListening()) {
            error = std::string("the ") + kKindNames[kind] + " server cannot listen on 127.0.0.1:" +
                    std::to_string(ports[kind]);
            // Drops the listeners already made as well, so a failed start leaves none of the three
            // behind and the port getters go back to 0.
            m_listeners = {};
            return false;
        }
    }
    m_log.Write(std::string("** demo servers: account 127.0.0.1:") + std::to_string(AccountPort()) +
                ", gate 127.0.0.1:" + std::to_string(GatePort()) + ", game 127.0.0.1:" + std::to_string(GamePort()) +
                "; user " + m_settings.userID + ", service type " + std::to_string(m_settings.serviceType) +
                ", fault " + FaultName(m_settings.fault));
    // A second loop, so that no server takes messages before all three listen: the account
    // server's hand-over names the gate's port, which GatePort() gives as 0 while that listener is
    // missing.
    for (auto& listener : m_listeners) {
        listener->Server().SetHandler(listener.get());
        listener->Server().Serve();
    }
    return true;
}

int DemoServerStack::AccountPort() const
{
    // 0 before Start has made the listener and after a Start that failed.
    return m_listeners[KIND_ACCOUNT] ? m_listeners[KIND_ACCOUNT]->Server().Port() : 0;
}

int DemoServerStack::GatePort() const
{
    return m_listeners[KIND_GATE] ? m_listeners[KIND_GATE]->Server().Port() : 0;
}

int DemoServerStack::GamePort() const
{
    return m_listeners[KIND_GAME] ? m_listeners[KIND_GAME]->Server().Port() : 0;
}

bool DemoServerStack::WritePortsFile(const std::string& path) const
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << "[network]\r\nip=127.0.0.1\r\nport=" << AccountPort() << "\r\n[demo]\r\naccount=" << AccountPort()
             << "\r\ngate=" << GatePort() << "\r\ngame=" << GamePort() << "\r\n";
        if (!file.good())
            return false;
    }
    // The inner block has closed the stream by now; Windows does not move a file that is still
    // held open this way. Replacing the target lets a second run write over the ports of the
    // first.
    return MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

test::LoopbackGameServer& DemoServerStack::Server(Kind kind)
{
    // Needs the listener that Start made: unlike the port getters, this does not test for a
    // missing one.
    return m_listeners[kind]->Server();
}

uint32_t DemoServerStack::AccessWord(int port)
{
    // The port is mixed with the second value by exclusive or, then the bits of the first are set.
    // With port 8 and, say, a second value of 3 and a first of 16: 8 ^ 3 = 11, 11 | 16 = 27.
    // OnSelectServer sends the client the same two constants and the port in 901, so both places
    // must change together.
    return (static_cast<uint32_t>(port) ^ kAccessValue2) | kAccessValue1;
}

// ---------------------------------------------------------------- the log

std::string DemoServerStack::Head(Kind kind, int connection, const char* marker) const
{
    return std::string(kKindNames[kind]) + "#" + std::to_string(connection) + marker;
}

void DemoServerStack::Note(Kind kind, int connection, const std::string& text)
{
    // Takes only the log's own lock, so it can be called with m_lock held. The order is m_lock
    // first, then the log's; DemoLog calls nothing of the stack, so the two cannot lock each other
    // out.
    m_log.Write(Head(kind, connection, " ** ") + text);
}

void DemoServerStack::NotHandled(Kind kind, const test::PeerFrame& frame)
{
    m_log.Write(Head(kind, frame.connection, DemoLog::kReceived) + std::to_string(frame.type) + " not handled, " +
                std::to_string(frame.payload.size()) + " bytes: " + HexBytes(frame.payload));
}

// ---------------------------------------------------------------- connections and messages

void DemoServerStack::Opened(Kind kind, int connection)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Note(kind, connection, "session open");
}

void DemoServerStack::Closed(Kind kind, int connection, bool streamError)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Note(kind, connection, streamError ? "closed after bytes that were no valid frame" : "closed");
    // Only the connection that has the player in the world clears it. If connection 2 has entered
    // and the older connection 1 closes afterwards, the player of 2 stays in the world.
    if (kind == KIND_GAME && connection == m_worldConnection)
        m_worldConnection = 0;
}

void DemoServerStack::Received(Kind kind, const test::PeerFrame& frame)
{
    // Held until the whole message is answered, so the handlers use the stack's state without
    // locking and messages to the three servers are dealt with one at a time. No handler may take
    // m_lock again: a std::mutex is not recursive.
    std::lock_guard<std::mutex> guard(m_lock);
    switch (kind) {
    case KIND_ACCOUNT:
        OnAccount(frame);
        break;
    case KIND_GATE:
        OnGate(frame);
        break;
    case KIND_GAME:
        OnGame(frame);
        break;
    default:
        break;
    }
}

void DemoServerStack::Send(Kind kind, int connection, const std::vector<Outgoing>& frames)
{
    std::vector<test::PeerFrame> burst;
    for (const Outgoing& one : frames) {
        // Logged before the burst goes out, so after a failed send the log shows these lines
        // followed by the note that nothing was sent.
        m_log.Write(Head(kind, connection, DemoLog::kSent) + one.told);
        burst.push_back(one.frame);
    }
    // All frames go in one call, in the order given. The connection number serves the log alone;
    // the server is handed just the frames.
    if (!Server(kind).SendBurst(burst))
        Note(kind, connection, "the connection is gone: nothing was sent");
}

void DemoServerStack::EndConnection(Kind kind, int connection, const std::string& why)
{
    Note(kind, connection, "the connection is ended: " + why);
    // Ends the connection of that kind's server; the number given is used only in the note.
    Server(kind).EndConnection();
}

} // namespace demo
