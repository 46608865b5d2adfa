// The account server: the login, the second password, the server list and the hand-over to the gate.
#include "DemoServerStack.h"
#include "FieldLine.h"

#include "client/network/GameProtocol.h"

#include "support/ByteWriter.h"
#include "support/net/lobby/NetworkTestSupport.h"

namespace demo {

namespace {

constexpr uint16_t kLoginSent = 3301; // the answers share their requests' numbers
constexpr char kLoopbackHost[] = "127.0.0.1";

// Editions whose server list carries the three web-login texts after the servers.
bool ListCarriesTexts(int32_t serviceType)
{
    return serviceType == 2 || serviceType == 3;
}

} // namespace

// Runs under the lock taken in Received, which is why the handlers below read and change the
// second password's digest and the characters without one of their own.
void DemoServerStack::OnAccount(const test::PeerFrame& frame)
{
    switch (frame.type) {
    case protocol::TypeLogin:
        OnLogin(frame);
        break;
    case protocol::TypeRegister2ndPass:
    case protocol::TypeCheck2ndPass:
    case protocol::TypeChange2ndPass:
        OnSecondPassword(frame);
        break;
    case protocol::TypeServerList:
        OnServerList(frame);
        break;
    case protocol::TypeSelectServer:
        OnSelectServer(frame);
        break;
    default:
        NotHandled(KIND_ACCOUNT, frame);
        break;
    }
}

uint8_t DemoServerStack::SecondPasswordStateNow() const
{
    // The None setting is fixed and holds whatever is registered. Otherwise the digest decides:
    // empty tells the client to register, and once a 9801 has stored one, the next login is told
    // to check it.
    if (m_settings.secondPasswordState == SecondPasswordState::None)
        return static_cast<uint8_t>(SecondPasswordState::None);
    return static_cast<uint8_t>(m_secondPasswordDigest.empty() ? SecondPasswordState::Register
                                                               : SecondPasswordState::Check);
}

void DemoServerStack::OnLogin(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_ACCOUNT, frame.connection, DemoLog::kReceived) + "3301 Login");
    // The fields are read in the order they lie in the payload, so those the demo has no use for
    // must be read too, to reach the ones after them.
    in.Hex32("word");
    in.Text("channel");
    const std::string user = in.Text("user");
    const std::string password = in.Secret("password", {m_settings.password});
    in.Text("cpu");
    in.Text("adapter");
    in.I32("memoryKiB");
    in.Text("os");
    in.Text("directx");
    in.U32("codepage");
    // Only this service type's login goes on with the token. Reading it for another type, or
    // leaving it unread here, would make the message misfit its layout.
    if (m_settings.serviceType == 3) {
        in.U8("tokenSent");
        in.Skip("token", 510);
    }
    const bool complete = in.Complete();
    // Logged before the return, so a login that does not fit its layout leaves its line although
    // it gets no answer.
    m_log.Write(in.Line());
    if (!complete)
        return;
    if (m_settings.fault == Fault::SilentLogin) {
        Note(KIND_ACCOUNT, frame.connection, "the login is not answered (fault silent-login)");
        return;
    }
    // Both must match exactly, and the answer does not tell which one was wrong. A right login
    // gets result 0 and the second password's state; a refused one gets kLoginRefused and state 0.
    const bool right = user == m_settings.userID && password == m_settings.password;
    const uint32_t result = right ? 0 : kLoginRefused;
    const uint8_t state = right ? SecondPasswordStateNow() : 0;
    test::ByteWriter answer;
    answer.U32(result).U8(state);
    Send(KIND_ACCOUNT, frame.connection,
         {{{kLoginSent, answer.Data()},
           "3301 LoginResult result=" + std::to_string(result) + " state=" + std::to_string(state)}});
}

void DemoServerStack::OnSecondPassword(const test::PeerFrame& frame)
{
    const std::string head = Head(KIND_ACCOUNT, frame.connection, DemoLog::kReceived);
    // Stays refused unless a branch below finds all its conditions met, so a second password
    // request that does not fit its layout is answered with the refusal, where a malformed login
    // gets no answer.
    int32_t result = kSecondPasswordRefused;
    std::string line;
    if (frame.type == protocol::TypeRegister2ndPass) {
        FieldLine in(frame, head + "9801 Register2ndPass");
        const std::string digest = in.Digest("digest", "");
        // Complete() is asked before the digest is stored, so a malformed request leaves the
        // registered one as it was. An empty digest is not taken, since "" stands for none
        // registered.
        if (in.Complete() && !digest.empty()) {
            m_secondPasswordDigest = digest;
            result = 0;
        }
        line = in.Line();
    } else if (frame.type == protocol::TypeCheck2ndPass) {
        FieldLine in(frame, head + "9804 Check2ndPass");
        const int16_t mode = in.I16("mode");
        const std::string digest = in.Digest("digest", m_secondPasswordDigest);
        // The test for an empty registered digest is needed: without it an empty digest sent in
        // check mode would equal the empty member and pass.
        const bool checked = mode == protocol::SecondPassModeCheck && !m_secondPasswordDigest.empty() &&
                             digest == m_secondPasswordDigest;
        // Without a second password registered the account may go on without one.
        const bool skipped = mode == protocol::SecondPassModeEmpty && m_secondPasswordDigest.empty();
        if (in.Complete() && (checked || skipped))
            result = 0;
        line = in.Line();
    } else {
        FieldLine in(frame, head + "9806 Change2ndPass");
        const std::string current = in.Digest("current", m_secondPasswordDigest);
        const std::string next = in.Digest("next", "");
        // A change needs a digest already registered and the current one repeated. The new one
        // must not be empty, or the account would fall back to the Register state.
        if (in.Complete() && !m_secondPasswordDigest.empty() && current == m_secondPasswordDigest && !next.empty()) {
            m_secondPasswordDigest = next;
            result = 0;
        }
        line = in.Line();
    }
    // Each branch has its own reader, which ends with it, so the line is carried out here and
    // written once, ahead of the answer's line.
    m_log.Write(line);
    test::ByteWriter answer;
    answer.I32(result);
    const char* name = frame.type == protocol::TypeRegister2ndPass ? " Register2ndPassResult"
                       : frame.type == protocol::TypeCheck2ndPass  ? " Check2ndPassResult"
                                                                   : " Change2ndPassResult";
    Send(KIND_ACCOUNT, frame.connection,
         {{{frame.type, answer.Data()}, std::to_string(frame.type) + name + " result=" + std::to_string(result)}});
}

void DemoServerStack::OnServerList(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_ACCOUNT, frame.connection, DemoLog::kReceived) + "1701 ServerList");
    const bool complete = in.Complete();
    m_log.Write(in.Line());
    if (!complete)
        return;
    // status 0 (open), load 0 (comfortable), the account's character count, not listed first
    const auto characters = static_cast<uint8_t>(m_characters.size());
    test::ByteWriter list;
    list.U8(1).U32(kServerID).ShortText(kServerName).U8(0).U8(0).U8(characters).U8(0);
    // Sent empty rather than left out, because the list of these editions has a place for them.
    if (ListCarriesTexts(m_settings.serviceType))
        list.ShortText("").ShortText("").ShortText("");
    Send(KIND_ACCOUNT, frame.connection,
         {{{protocol::TypeServerList, list.Data()}, "1701 ServerList count=1 server=" + std::to_string(kServerID) +
                                                        " name=" + Quoted(kServerName) +
                                                        " characters=" + std::to_string(characters)}});
}

void DemoServerStack::OnSelectServer(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_ACCOUNT, frame.connection, DemoLog::kReceived) + "1702 SelectServer");
    const int32_t server = in.I32("server");
    const bool complete = in.Complete();
    m_log.Write(in.Line());
    if (!complete)
        return;
    // Any other id gets kServerRefused, and then the answer is the 1702 alone.
    const int32_t result = server == static_cast<int32_t>(kServerID) ? 0 : kServerRefused;
    std::vector<Outgoing> answers;
    test::ByteWriter selected;
    selected.I32(result);
    answers.push_back({{protocol::TypeSelectServer, selected.Data()}, "1702 SelectResult result=" + std::to_string(result)});
    if (result == 0) {
        // Goes in the same burst as the 1702 and after it, so the client has the result before the
        // gate's address. The port is the one the gate listener has, and the two access values are
        // those AccessWord works with.
        answers.push_back({nettest::GateServerInfo(kAccessValue1, kAccessValue2, kLoopbackHost,
                                                   static_cast<uint32_t>(GatePort())),
                           "901 GateServerInfo host=" + std::string(kLoopbackHost) + " port=" + std::to_string(GatePort())});
    }
    Send(KIND_ACCOUNT, frame.connection, answers);
}

} // namespace demo
