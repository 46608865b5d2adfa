// The gate client's character screens: the character list, the name check, creation, deletion and the
// selection of the character to play.
#include "client/network/cCliGate.h"

#include "client/network/GameProtocol.h"
#include "client/network/GatePayloads.h"
#include "client/network/MessageFields.h"
#include "client/network/sCREATE_TAMER_INFO.h"

#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ValidateInputText.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"

#include "base/StringCompare.h"
#include "net/NetLog.h"
#include "net/NetText.h"
#include "net/packet/cPacket.h"

#include <cstring>
#include <string>

namespace {

constexpr unsigned int kWireCodePage = 949;
constexpr int kMsgBadName = 10024;
constexpr int kMsgSelectRefused = 10031;
constexpr int kNameClasses[] = {10, 1}; // ASCII letters and numerals, underscore
constexpr size_t kDeleteTextSize = 32;
// Wider than net::kHostSize (16), so a host text too long for an address can still be recognised
// as such: SetSwitchEndpoint refuses 16 characters or more.
constexpr size_t kHostTextSize = 256;

// The last name sent with 1302 and when the same name may be sent again. Lasts for the run.
struct sNAME_CHECK_MEMORY
{
    // Tells an unused memory from a running wait: against the initial nAllowedAt of 0, a tick of
    // 0x80000000 or more would give a negative difference, and an empty name would then count as
    // just sent.
    bool bSet = false;
    std::string strName; // code page 949, as sent
    // A tick value that may have wrapped past zero, so compare it only through a signed
    // difference.
    uint32_t nAllowedAt = 0;
};
// Kept outside the class because net::start creates a new cCliGate for each gate connection; a
// member would forget the name at every reconnect.
sNAME_CHECK_MEMORY g_kNameCheck;

// Both names are widened before the case is folded. In code page 949 the second byte of a two-byte
// character can have the value of an ASCII letter, so lowering the raw bytes could turn one
// character into another.
bool SameNameNoCase(const std::string& kA, const std::string& kB)
{
    std::wstring kWideA;
    std::wstring kWideB;
    ToWideString(kA, kWideA, kWireCodePage);
    ToWideString(kB, kWideB, kWireCodePage);
    ToLowerW(kWideA);
    ToLowerW(kWideB);
    return kWideA == kWideB;
}

// A creation's name: ends inside its area and passes the name rule.
bool IsValidName(const char (&szName)[sCREATE_TAMER_INFO::kNameSize])
{
    // The length test must come first: the validator receives only a pointer, so a name that fills
    // its whole area without a zero must be stopped before it gets there.
    return strnlen(szName, sizeof(szName)) < sizeof(szName) &&
           ValidateInputTextMB(szName, cCliGate::NameMinLength, cCliGate::NameMaxLength, kNameClasses, kWireCodePage,
                               true) == INPUT_TEXT_OK;
}

// The name and zeros after it.
void CopyName(char (&szTarget)[sCREATE_TAMER_INFO::kNameSize], const char (&szSource)[sCREATE_TAMER_INFO::kNameSize])
{
    // The copy leaves out the terminator and whatever follows it in the source. The zeros written
    // first supply both, so leftover bytes in the caller's buffer never reach the packet.
    std::memset(szTarget, 0, sizeof(szTarget));
    std::memcpy(szTarget, szSource, strnlen(szSource, sizeof(szSource)));
}

} // namespace

// ---------------------------------------------------------------- senders

bool cCliGate::SendNameCheck(const wchar_t* szName)
{
    if (szName == nullptr)
        return false;
    std::string kName;
    ToNarrowString(szName, kName, kWireCodePage);
    const uint32_t nNow = GetClientTick();
    // The signed difference keeps the wait right when the 32-bit tick wraps. A name sent at
    // 0xFFFFFFF0 is allowed again at 3317; at tick 100 the difference is -3217 and it is refused,
    // at 3317 it is 0 and it goes out. A different name passes at once and replaces the remembered
    // one, and a refusal does not prolong the wait.
    if (g_kNameCheck.bSet && static_cast<int32_t>(nNow - g_kNameCheck.nAllowedAt) < 0 &&
        SameNameNoCase(kName, g_kNameCheck.strName))
        return false;

    m_Packet.Begin(protocol::TypeNameCheck);
    m_Packet.push(kName);
    m_Packet.Finish();
    SendPacket();
    g_kNameCheck.bSet = true;
    g_kNameCheck.strName = kName;
    g_kNameCheck.nAllowedAt = nNow + NameCheckRepeatMs;
    return true;
}

void cCliGate::ForgetNameCheck()
{
    g_kNameCheck = sNAME_CHECK_MEMORY{};
}

bool cCliGate::SendCreate(const sCREATE_TAMER_INFO& kInfo)
{
    // Both names are checked before the packet is begun, so a refusal leaves m_Packet untouched.
    if (!IsValidName(kInfo.szTamerName) || !IsValidName(kInfo.szPartnerName)) {
        PrintMessageByCode(kMsgBadName);
        return false;
    }
    // Filled field by field from a zeroed record instead of copying kInfo whole, which would also
    // send the caller's reserved bytes and anything behind the names.
    sCREATE_TAMER_INFO kRecord{};
    kRecord.nSlot = kInfo.nSlot;
    kRecord.nTamerType = kInfo.nTamerType;
    CopyName(kRecord.szTamerName, kInfo.szTamerName);
    kRecord.nPartnerType = kInfo.nPartnerType;
    CopyName(kRecord.szPartnerName, kInfo.szPartnerName);

    m_Packet.Begin(protocol::TypeCreate);
    m_Packet.push(kRecord);
    m_Packet.Finish();
    SendPacket();
    return true;
}

bool cCliGate::SendSlotRequest1304(uint32_t nSlot, const wchar_t* szPassword)
{
    if (szPassword == nullptr)
        return false;
    m_Packet.Begin(protocol::TypeDeleteCharacter);
    m_Packet.push(nSlot);
    // The password goes from the caller's pointer straight into the packet helper; this method
    // keeps no copy of it.
    PushAccountPassword(m_Packet, szPassword);
    m_Packet.Finish();
    SendPacket();
    return true;
}

void cCliGate::SendTamerSelect(int32_t nSlot)
{
    m_Packet.Begin(protocol::TypeTamerSelect);
    m_Packet.push(nSlot);
    m_Packet.Finish();
    SendPacket();
}

// ---------------------------------------------------------------- handlers

bool cCliGate::ReadCharacter(cPacket& kPacket, uint8_t nSlot, sGateCharacterEntry& kEntry)
{
    // The slot comes in as an argument because the list must first test that byte for its end
    // mark. The pops below follow the wire order and are not checked one by one; the malformed
    // test at the end covers them all.
    kEntry.nSlot = nSlot;
    kPacket.pop(kEntry.nMapID);
    kPacket.pop(kEntry.nTamerType);
    kPacket.pop(kEntry.nTamerLevel);
    kPacket.pop(kEntry.strTamerName);
    // The array's size decides how many bytes are consumed, so changing aEquipment shifts every
    // field read after it.
    kPacket.PopBlock(kEntry.aEquipment, static_cast<int>(sizeof(kEntry.aEquipment)));
    kPacket.pop(kEntry.nPartnerType);
    kPacket.pop(kEntry.nPartnerLevel);
    kPacket.pop(kEntry.strPartnerName);
    kPacket.pop(kEntry.nPartnerValue1);
    kPacket.pop(kEntry.nPartnerValue2);
    return !kPacket.IsMalformed();
}

void cCliGate::RecvCharacterList()
{
    cPacket& kPacket = *GetPacket();
    GateCharacterList kCharacters;
    // Each way out of the loop leads to the event, so what was read before a cut still arrives:
    // two whole characters and half of a third give a list of two, and an immediate end byte gives
    // an empty list.
    for (;;) {
        // Without its end byte the list ends with the frame.
        if (kPacket.GetReadRemaining() == 0) {
            NET_LOG_ERROR("cCliGate::RecvCharacterList", "list without its end (%d bytes)",
                          static_cast<int>(kPacket.GetLength()));
            break;
        }
        uint8_t nSlot = 0;
        kPacket.pop(nSlot);
        if (nSlot == protocol::CharacterListEnd)
            break;
        sGateCharacterEntry kEntry;
        if (!ReadCharacter(kPacket, nSlot, kEntry)) {
            IsShortFrame(kPacket, "cCliGate::RecvCharacterList"); // the character cut by the end is left out
            break;
        }
        kCharacters.push_back(std::move(kEntry));
    }
    // The payload is a local of this handler; a listener that needs it later must copy it.
    FireGameEvent(GE_CHARACTER_LIST, &kCharacters);
}

void cCliGate::RecvNameCheck()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nResult = 0;
    kPacket.pop(nResult);
    if (IsShortFrame(kPacket, "cCliGate::RecvNameCheck"))
        return;
    FireGameEvent(GE_NAME_CHECK_RESULT, &nResult);
}

void cCliGate::RecvCreateSuccess()
{
    cPacket& kPacket = *GetPacket();
    uint64_t nIgnored = 0;
    // Two 8-byte fields are popped only to move the read position 16 bytes on to the slot.
    kPacket.pop(nIgnored);
    kPacket.pop(nIgnored);
    sCHARACTER_ADDED kAdded;
    uint8_t nSlot = 0;
    kPacket.pop(nSlot);
    if (!ReadCharacter(kPacket, nSlot, kAdded.kEntry)) {
        IsShortFrame(kPacket, "cCliGate::RecvCreateSuccess");
        return;
    }
    // The character is announced before the result, so a listener reacting to the success already
    // knows of it.
    FireGameEvent(GE_CHARACTER_ADDED, &kAdded);
    uint32_t nSuccess = 0;
    FireGameEvent(GE_CHARACTER_CREATE_RESULT, &nSuccess);
}

void cCliGate::RecvCreateFailure()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nResult = 0;
    kPacket.pop(nResult);
    // Checked before firing because nResult could still hold its initial 0, which listeners know
    // as success from RecvCreateSuccess.
    if (IsShortFrame(kPacket, "cCliGate::RecvCreateFailure"))
        return;
    FireGameEvent(GE_CHARACTER_CREATE_RESULT, &nResult);
}

void cCliGate::RecvSlotRequest1304()
{
    cPacket& kPacket = *GetPacket();
    sCHARACTER_DELETE_RESULT kResult;
    kPacket.pop(kResult.nResult);
    if (IsShortFrame(kPacket, "cCliGate::RecvSlotRequest1304"))
        return;
    // The text is read after the short-frame check, so a result 3 with a missing or cut text is
    // still reported.
    if (kResult.nResult == protocol::DeleteRefusedWithText) {
        char szText[kDeleteTextSize];
        PopNarrowText(kPacket, szText);
        kResult.strText = szText;
    }
    FireGameEvent(GE_CHARACTER_DELETE_RESULT, &kResult);
}

void cCliGate::RecvTamerSelectSuccess()
{
    cPacket& kPacket = *GetPacket();
    char szHost[kHostTextSize];
    uint32_t nPort = 0;
    uint32_t nMapID = 0;
    kPacket.pop(szHost);
    kPacket.pop(nPort);
    kPacket.pop(nMapID);
    // The order matters: a short frame must not reach SetSwitchEndpoint, and the map and name are
    // stored only after the endpoint was accepted, so a refusal leaves the previous values
    // standing.
    if (IsShortFrame(kPacket, "cCliGate::RecvTamerSelectSuccess") ||
        !net::SetSwitchEndpoint(szHost, nPort, "cCliGate::RecvTamerSelectSuccess")) {
        // Nowhere to go: end this connection, so the user learns it through the lost connection (10003).
        Disconnect();
        return;
    }
    char szName[net::kServerNameSize];
    PopNarrowText(kPacket, szName);
    net::g_nMapID = nMapID;
    net::SetGameServerName(szName);
    // The event has no payload; the endpoint, map and server name must therefore be in the net::
    // globals before it fires.
    FireGameEvent(GE_TAMER_SELECT_SUCCESS, nullptr);
}

void cCliGate::RecvTamerSelectFailure()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nValue = 0;
    kPacket.pop(nValue);
    if (IsShortFrame(kPacket, "cCliGate::RecvTamerSelectFailure"))
        return;
    CloseMessageBoxByCode(net::MSG_WAITING, false);
    PrintMessageByCode(kMsgSelectRefused, &nValue);
}
