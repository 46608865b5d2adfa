// The gate server: the access code, the character list, the name check, creation, deletion, the
// selection of the character to play and the entry towards the game server.
#include "DemoServerStack.h"
#include "FieldLine.h"

#include "client/network/GameProtocol.h"

#include "support/ByteWriter.h"
#include "support/net/lobby/NetworkTestSupport.h"

#include <algorithm>
#include <cctype>

namespace demo {

namespace {

// The client is sent to the game server on its own machine, so both have to run on the same host.
constexpr char kLoopbackHost[] = "127.0.0.1";
constexpr int kNameArea = 32; // the names' areas of the creation record

// Gives the lower-case copy used for comparing names; the names themselves are stored and sent as
// typed.
std::string Lower(std::string text)
{
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes from 128 up have where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

} // namespace

// Routes a gate frame by its type. The usual path is the access code, answered with the character
// list, then creation or deletion as wanted, then 1305 to select a character and 1703 to leave for
// the game server.
void DemoServerStack::OnGate(const test::PeerFrame& frame)
{
    switch (frame.type) {
    case protocol::TypeAccessCode:
        OnGateAccess(frame);
        break;
    case protocol::TypeNameCheck:
        OnNameCheck(frame);
        break;
    case protocol::TypeCreate:
        OnCreate(frame);
        break;
    case protocol::TypeDeleteCharacter:
        OnDelete(frame);
        break;
    case protocol::TypeTamerSelect:
        OnTamerSelect(frame);
        break;
    case protocol::TypeEnterGame:
        OnEnterGame(frame);
        break;
    default:
        NotHandled(KIND_GATE, frame);
        break;
    }
}

// Tamers and partners share one pool of names, compared without regard to case: a tamer called
// "Rex" blocks "rex" as a partner's name too.
bool DemoServerStack::IsNameTaken(const std::string& name) const
{
    const std::string lower = Lower(name);
    for (const auto& [slot, character] : m_characters)
        if (Lower(character.tamerName) == lower || Lower(character.partnerName) == lower)
            return true;
    return false;
}

// Writes the characters one after another without a leading count; the end mark tells the client
// where to stop. With no characters the payload is the end mark alone. The log text is built in
// the same loop, so it names the same slots.
DemoServerStack::Outgoing DemoServerStack::CharacterList() const
{
    test::ByteWriter list;
    std::string told = "1301 CharacterList";
    for (const auto& [slot, character] : m_characters) {
        WriteCharacter(list, character);
        told += " slot" + std::to_string(slot) + "=" + Quoted(character.tamerName);
    }
    list.U8(protocol::CharacterListEnd);
    return {{protocol::TypeCharacterList, list.Data()}, told};
}

void DemoServerStack::OnGateAccess(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GATE, frame.connection, DemoLog::kReceived) + "1706 AccessCode");
    const uint32_t word = in.Hex32("word");
    const uint32_t value1 = in.Hex32("value1");
    const uint32_t value2 = in.Hex32("value2");
    const bool complete = in.Complete();
    // The word is computed from the gate's own port; the client word that the game server also
    // checks is not part of this frame.
    const bool right = word == AccessWord(GatePort()) && value1 == kAccessValue1 && value2 == kAccessValue2;
    in.Note(right ? "(right)" : "(wrong)");
    m_log.Write(in.Line());
    if (!complete || !right) {
        EndConnection(KIND_GATE, frame.connection, "no hand-over from the account server");
        return;
    }
    // The list is sent unasked: a right access code is all the client needs to get it.
    Send(KIND_GATE, frame.connection, {CharacterList()});
}

// Only answers whether the name is free now. Nothing is reserved, so OnCreate checks the names
// again.
void DemoServerStack::OnNameCheck(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GATE, frame.connection, DemoLog::kReceived) + "1302 NameCheck");
    const std::string name = in.Text("name");
    const bool complete = in.Complete();
    m_log.Write(in.Line());
    if (!complete)
        return;
    const uint32_t result = IsNameTaken(name) ? kNameTaken : kNameAvailable;
    test::ByteWriter answer;
    answer.U32(result);
    Send(KIND_GATE, frame.connection,
         {{{protocol::TypeNameCheck, answer.Data()}, "1302 NameCheckResult result=" + std::to_string(result)}});
}

// Reads the creation record in its fixed order, refuses or stores the character, and answers with
// 1307 or 1306. An incomplete record changes nothing and gets no answer.
void DemoServerStack::OnCreate(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GATE, frame.connection, DemoLog::kReceived) + "1303 Create");
    DemoCharacter created;
    created.slot = in.U8("slot");
    created.tamerType = in.U32("tamer");
    // The name sits in an area of fixed size followed by one reserved byte, which has to be read
    // for the next field to start at the right place.
    created.tamerName = in.Chars("tamerName", kNameArea);
    in.U8("reserved");
    created.partnerType = in.U32("partner");
    created.partnerName = in.Chars("partnerName", kNameArea);
    in.U8("reserved");
    const bool complete = in.Complete();
    m_log.Write(in.Line());
    if (!complete)
        return;
    // The request carries no levels, so a new pair starts at level 1.
    created.tamerLevel = 1;
    created.partnerLevel = 1;

    // 0 means no objection. The slot and empty names are tested first, so a request with both an
    // occupied slot and a taken name gets kCreateRefused. The two new names are also compared with
    // each other, because IsNameTaken knows only stored characters.
    uint32_t refusal = 0;
    if (created.slot >= kSlotCount || m_characters.count(created.slot) != 0 || created.tamerName.empty() ||
        created.partnerName.empty())
        refusal = kCreateRefused;
    else if (IsNameTaken(created.tamerName) || IsNameTaken(created.partnerName) ||
             Lower(created.tamerName) == Lower(created.partnerName))
        refusal = kCreateNameTaken;
    test::ByteWriter answer;
    if (refusal != 0) {
        answer.U32(refusal);
        Send(KIND_GATE, frame.connection,
             {{{protocol::TypeCreateFailure, answer.Data()}, "1307 CreateFailure result=" + std::to_string(refusal)}});
        return;
    }
    // Stored only after all checks, and from now on part of the list and of the name checks.
    m_characters[created.slot] = created;
    // Sixteen zero bytes go ahead of the record, which is written by the same WriteCharacter as in
    // the list but without the end mark.
    answer.U64(0).U64(0);
    WriteCharacter(answer, created);
    Send(KIND_GATE, frame.connection,
         {{{protocol::TypeCreateSuccess, answer.Data()},
           "1306 CreateSuccess slot" + std::to_string(created.slot) + "=" + Quoted(created.tamerName)}});
}

// Deletes a character if the password is right and the slot is filled. Either failure gives the
// same kDeleteRefused, so the answer does not tell which one it was.
void DemoServerStack::OnDelete(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GATE, frame.connection, DemoLog::kReceived) + "1304 DeleteCharacter");
    const uint32_t slot = in.U32("slot");
    // The edition sends the password as typed or as its digest.
    const std::string password = in.Secret("password", {m_settings.password, m_passwordDigest});
    const bool complete = in.Complete();
    m_log.Write(in.Line());
    if (!complete)
        return;
    const bool right = password == m_settings.password || password == m_passwordDigest;
    // The range is tested before the cast to eight bits; without that, slot 256 would turn into 0
    // and the wrong character would be deleted.
    const auto character = slot <= 255 ? m_characters.find(static_cast<uint8_t>(slot)) : m_characters.end();
    uint32_t result = kDeleteRefused;
    if (right && character != m_characters.end()) {
        m_characters.erase(character);
        // Deleting the selected character clears the selection, so OnEnterGame and
        // PlayingCharacter do not go on with a slot that is gone.
        if (m_selectedSlot == static_cast<int>(slot))
            m_selectedSlot = -1;
        result = kDeleted;
    }
    test::ByteWriter answer;
    answer.U32(result);
    Send(KIND_GATE, frame.connection,
         {{{protocol::TypeDeleteCharacter, answer.Data()}, "1304 DeleteResult result=" + std::to_string(result)}});
}

// Remembers the character to play and tells the client where the game server is. The selection
// belongs to the whole stack, not to this connection, which is how the game server finds it later.
void DemoServerStack::OnTamerSelect(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GATE, frame.connection, DemoLog::kReceived) + "1305 TamerSelect");
    const int32_t slot = in.I32("slot");
    const bool complete = in.Complete();
    m_log.Write(in.Line());
    if (!complete)
        return;
    test::ByteWriter answer;
    // The signed slot is limited to 0 to 255 before it is narrowed, so -1 or 256 cannot hit a real
    // slot. A failed selection leaves an earlier one in force.
    if (slot < 0 || slot > 255 || m_characters.count(static_cast<uint8_t>(slot)) == 0) {
        answer.U32(0);
        Send(KIND_GATE, frame.connection,
             {{{protocol::TypeTamerSelectFailure, answer.Data()}, "1309 TamerSelectFailure value=0"}});
        return;
    }
    m_selectedSlot = slot;
    // The client reads these by position: host, port, map, then server name.
    answer.ShortText(kLoopbackHost).U32(static_cast<uint32_t>(GamePort())).U32(kMapID).ShortText(kGameServerName);
    Send(KIND_GATE, frame.connection,
         {{{protocol::TypeTamerSelectSuccess, answer.Data()},
           "1308 TamerSelectSuccess host=" + std::string(kLoopbackHost) + " port=" + std::to_string(GamePort()) +
               " map=" + std::to_string(kMapID) + " server=" + Quoted(kGameServerName)}});
}

void DemoServerStack::OnEnterGame(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GATE, frame.connection, DemoLog::kReceived) + "1703 EnterGame");
    const bool complete = in.Complete();
    m_log.Write(in.Line());
    if (!complete)
        return;
    // A selection by 1305 has to come first. Without it only a note is logged; the connection
    // stays open, so the client can still select and ask again.
    if (m_selectedSlot < 0) {
        Note(KIND_GATE, frame.connection, "no character is selected: the entry is not answered");
        return;
    }
    Send(KIND_GATE, frame.connection, {{nettest::EnterGame(), "1703 EnterGame"}});
}

} // namespace demo
