#pragma once
// The protocol client of the gate server: proves the hand-over with the access code (1706) when the
// handshake is confirmed, then serves the character screens (list, name check, creation, deletion,
// selection) and hands over to the game server (1703). It also takes two notices that close the
// connection and end the program.
//
// The lobby's character screens call the senders and take the answers as game events (payloads in
// GatePayloads.h). The account password of a deletion is a secret: no log line or trace carries it, nor
// any field of 1304.
//
// Files: cCliGate.cpp (connection, dispatch, access code, entering the game, notices),
// cCliGate_characters.cpp (list, name check, creation, deletion, selection).

#include "client/network/cProtocolClient.h"

#include <cstdint>

class cPacket;
struct sCREATE_TAMER_INFO;
struct sGateCharacterEntry;

class cCliGate : public cProtocolClient
{
public:
    static constexpr uint32_t NameCheckRepeatMs = 3333; // the same name is not checked again sooner
    static constexpr int NameMinLength = 3;             // a creation's names, in UTF-16 units
    static constexpr int NameMaxLength = 12;

    cCliGate();
    ~cCliGate() override;

    // Bind, cipher and connect, retried five times 999 ms apart, then run; failures post quit codes
    // 199 to 201 (cProtocolClient::ConnectWithRetries).
    bool start() override;

    // ---- senders ----
    // 1706: the access word for this gate's port and the two access values of the hand-over.
    void SendAccessCode();
    // 1302: asks whether a name is free. False, sending nothing, for a null name, and for the name sent
    // last (compared without regard to case) while fewer than NameCheckRepeatMs have passed since (the
    // client's millisecond clock, GetClientTick). A name sent is remembered, with its time.
    bool SendNameCheck(const wchar_t* szName);
    // 1303: the character to create. Both names must be 3 to 12 UTF-16 units of ASCII letters, numerals
    // and underscores (ValidateInputTextMB) and end inside their areas; otherwise message 10024 is shown
    // and nothing is sent (false). The record goes out with zeros after each name and in the reserved
    // bytes.
    bool SendCreate(const sCREATE_TAMER_INFO& kInfo);
    // 1304: deletes the character of a slot, confirmed with the account password (its code-page-949 text,
    // or its MD5 digest where the edition asks for it: CServiceConfig::UsesPasswordDigest). False,
    // sending nothing, for a null password.
    bool SendSlotRequest1304(uint32_t nSlot, const wchar_t* szPassword);
    // 1305: the slot to play.
    void SendTamerSelect(int32_t nSlot);
    // 1703: ready to enter the game. Goes out even while the close flag holds sends back: the flag is
    // cleared for this send and restored afterwards.
    void SendEnterGame();

    // The name-check memory lasts for the run; a new account's session may forget it.
    static void ForgetNameCheck();

    // ---- handlers (the current frame) ----
    // 1301 -> GE_CHARACTER_LIST. The list ends at the slot byte 99 or at the frame's end; a character cut
    // by the frame's end is left out.
    void RecvCharacterList();
    void RecvNameCheck(); // 1302 -> GE_NAME_CHECK_RESULT
    // 1306 -> GE_CHARACTER_ADDED with the character, then GE_CHARACTER_CREATE_RESULT with 0.
    void RecvCreateSuccess();
    void RecvCreateFailure(); // 1307 -> GE_CHARACTER_CREATE_RESULT with the result
    // 1304 -> GE_CHARACTER_DELETE_RESULT; result 3 carries the server's text (at most 31 bytes kept).
    void RecvSlotRequest1304();
    // 1308: the game server's endpoint, the map to enter and the server's name (at most 99 bytes kept),
    // then GE_TAMER_SELECT_SUCCESS. An endpoint that is not a dotted IPv4 address with a port switches
    // nowhere: nothing is stored and the connection is dropped (the user sees 10003).
    void RecvTamerSelectSuccess();
    void RecvTamerSelectFailure(); // 1309: closes the wait box and shows message 10031 with the value
    // 9923: closes the connection, shows the remaining time and the reason, then quit code 0.
    void RecvCloseNotice();
    // 9939: closes the connection, shows the access limit and the reason, then quit code 0.
    void RecvAccessLimit();
    // 1703, shared by the gate and the game client: requests the switch to the game server (once per
    // pump: a second 1703 before the switch changes nothing).
    static void RecvEnterGame();

protected:
    void OnConnected() override;
    // Routes the frame by type; unknown types are dropped with the trace "unknown protocol(%d)". A frame
    // shorter than its message's fixed fields is dropped with a network-log line.
    void OnExecute() override;
    void OnDisconnected(const char* szReason) override;

private:
    // Reads one character record (after its slot byte); false when the frame ended inside it.
    static bool ReadCharacter(cPacket& kPacket, uint8_t nSlot, sGateCharacterEntry& kEntry);
};
