// The party (2301 to 2323): the senders the party content, the chat and the loot-rule window call, the
// party chat line with its balloon, and the handlers that hand every other message to the party content
// as game events 171 to 195.
#include "client/network/cCliGame.h"

#include "client/network/CommunityPayloads.h"
#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"

#include "net/packet/cPacket.h"

#include <string>

namespace {

// Sends the party requests and turns the party messages into game events. A typical handler reads
// its frame into a local payload and fires the event once the whole read has succeeded, so
// listeners do not see half-filled data. The payload is passed by address and dies with the
// handler, so a listener must copy what it wants to keep. The whole-party and list messages build
// a vector first and fire once at the end. Chat goes to the chat line instead, and two messages
// are read and dropped.
constexpr int kMsgNoParty = 30078;
constexpr int kMsgLeaveWindowShown = 30024;
constexpr int kMsgLeaveEntryMode = 30455;
constexpr int32_t kLeaveBlockingEntryMode = 2;
constexpr int32_t kPartyChatLine = 1;
constexpr int32_t kBalloonStyle = 0;
constexpr float kBalloonSeconds = 5.0f;
constexpr uint32_t kMemberListEnd = 0xFFFFFFFF;
// One byte plus two bytes, matching the two pops in RecvParty_2323. Change them together, since
// the size check there relies on this number.
constexpr int kListEntrySize = 3; // uint8, uint16

// The fields of a member after its key, as 2305 and 2310 carry them.
bool ReadMember(cPacket& kPacket, const char* szFunction, sPARTY_MEMBER& kMember)
{
    // The argument order is the wire order. The key is left to the callers because 2310 must first
    // see whether it is the end marker, and 2305 and 2310 both narrow it themselves.
    return net::ReadFields(kPacket, szFunction, kMember.nTamerType, kMember.nTamerValue, kMember.strTamerName,
                           kMember.nSecondType, kMember.nSecondValue, kMember.strSecondName, kMember.nValueD,
                           kMember.nValueE, kMember.nValueF, kMember.nValueG);
}

// T is both the type read from the frame and the type the listener gets a pointer to, so changing
// it at a call changes the event's contract. A failed read fires nothing.
template <typename T> void FireRead(cPacket& kPacket, const char* szFunction, int nEvent)
{
    T value{};
    if (net::ReadFields(kPacket, szFunction, value))
        net::FireGameEvent(nEvent, &value);
}

} // namespace

// ---------------------------------------------------------------- senders

void cCliGame::SendParty_2301(const wchar_t* szName)
{
    // A null name sends nothing and gives no message; an empty string passes this test and is
    // sent.
    if (szName != nullptr)
        SendValues(protocol::TypeParty2301, szName);
}

void cCliGame::SendPartyAnswer_2302(int32_t nAnswer, const wchar_t* szInviter)
{
    if (szInviter != nullptr)
        SendValues(protocol::TypeParty2302, nAnswer, szInviter);
}

void cCliGame::SendParty_2304(const wchar_t* szText)
{
    if (szText != nullptr)
        SendValues(protocol::TypeParty2304, szText);
}

void cCliGame::SendParty_2306(const wchar_t* szName)
{
    if (szName != nullptr)
        SendValues(protocol::TypeParty2306, szName);
}

void cCliGame::SendParty_2307()
{
    // The checks run in order and the first that applies ends the call, so the player sees one
    // reason. Without a party and with the trade window open, that is 30078 and not 30024.
    if (!net::GetGameWindows().HasParty()) {
        PrintMessageByCode(kMsgNoParty);
        return;
    }
    if (GetWindows().IsShowWindow(WT_TRADE)) {
        PrintMessageByCode(kMsgLeaveWindowShown);
        return;
    }
    if (g_nPlayMode == kLeaveBlockingEntryMode) {
        PrintMessageByCode(kMsgLeaveEntryMode);
        return;
    }
    SendValues(protocol::TypeParty2307);
}

void cCliGame::SendParty_2308(uint32_t nValue) { SendValues(protocol::TypeParty2308, nValue); }

void cCliGame::SendParty_2309(uint32_t nRule, uint8_t nValue1, uint8_t nValue2)
{
    SendValues(protocol::TypeParty2309, nRule, nValue1, nValue2);
}

// ---------------------------------------------------------------- handlers

void cCliGame::RecvParty_2301()
{
    // The listener receives a pointer to a std::wstring, not to its characters.
    FireRead<std::wstring>(*GetPacket(), "cCliGame::RecvParty_2301", net::GE_PARTY_INVITED);
}

void cCliGame::RecvParty_2302()
{
    // The payload is the guild's value-and-name struct, so listeners of this party event must read
    // it as that type.
    net::sGUILD_VALUE_NAME kValue;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvParty_2302", kValue.nValue, kValue.strName))
        net::FireGameEvent(net::GE_PARTY_VALUE_NAME, &kValue);
}

void cCliGame::RecvParty_2304()
{
    std::wstring kName;
    std::wstring kText;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvParty_2304", kName, kText))
        return;
    net::IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser();
    // The balloon needs the player's tamer, the chat balloon setting at 1 and a sender name equal
    // to the tamer's. The null tests come first because the later conditions use those pointers.
    if (pTamer != nullptr && g_pResist != nullptr && g_pResist->m_Global.bChatBalloon == 1 &&
        kName == pTamer->GetName())
        pTamer->SetTimedBalloon(kText.c_str(), kBalloonStyle, kBalloonSeconds);
    // Runs whatever the balloon test decided, so other members' lines appear too. Name "A" with
    // text "hi" gives "A : hi".
    net::ShowChatLine(kName + L" : " + kText, kPartyChatLine);
}

void cCliGame::RecvParty_2305()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nKey = 0;
    sPARTY_MEMBER kMember;
    // The || runs left to right, so the key is read before the member fields that follow it in the
    // frame.
    if (!net::ReadFields(kPacket, "cCliGame::RecvParty_2305", nKey) ||
        !ReadMember(kPacket, "cCliGame::RecvParty_2305", kMember))
        return;
    // The frame carries the key as 32 bits and the member keeps the low 8: 3 stays 3, and 259
    // would also become 3.
    kMember.nKey = static_cast<uint8_t>(nKey);
    net::FireGameEvent(net::GE_PARTY_JOINED, &kMember);
}

// Listeners of this event and of 2307 get a pointer to one byte, while 2308 passes a 32-bit value.
// Reading the wrong width would run past the local value.
void cCliGame::RecvParty_2306() { FireRead<uint8_t>(*GetPacket(), "cCliGame::RecvParty_2306", net::GE_PARTY_REMOVED); }
void cCliGame::RecvParty_2307() { FireRead<uint8_t>(*GetPacket(), "cCliGame::RecvParty_2307", net::GE_PARTY_LEFT); }
void cCliGame::RecvParty_2308() { FireRead<uint32_t>(*GetPacket(), "cCliGame::RecvParty_2308", net::GE_PARTY_VALUE); }

void cCliGame::RecvParty_2309()
{
    net::sPARTY_RULE kRule;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvParty_2309", kRule.nRule, kRule.nValue1, kRule.nValue2))
        net::FireGameEvent(net::GE_PARTY_RULE, &kRule);
}

void cCliGame::RecvParty_2310()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvParty_2310";
    net::sPARTY_WHOLE kParty;
    // These six values stand before the member list and must be read first to reach it.
    if (!net::ReadFields(kPacket, kFunction, kParty.nValue1, kParty.nValue2, kParty.nValue3, kParty.nValue4,
                         kParty.nValue5, kParty.nValue6))
        return;
    // The marker ends the list; so does the frame's end.
    while (kPacket.GetReadRemaining() > 0) {
        uint32_t nKey = 0;
        // A frame that breaks off inside a key or a member drops the whole party without an event.
        // One that ends exactly between two members leaves through the loop condition and is still
        // delivered.
        if (!net::ReadFields(kPacket, kFunction, nKey))
            return;
        // Compared at full width, before the cast below. Narrowed to 8 bits the marker would be
        // 255 and look like an ordinary key.
        if (nKey == kMemberListEnd)
            break;
        sPARTY_MEMBER kMember;
        kMember.nKey = static_cast<uint8_t>(nKey);
        if (!ReadMember(kPacket, kFunction, kMember))
            return;
        // Moving spares copying the member's strings. kMember is built anew on each turn, so the
        // emptied one is not reused.
        kParty.listMember.push_back(std::move(kMember));
    }
    net::FireGameEvent(net::GE_PARTY_WHOLE, &kParty);
}

void cCliGame::RecvParty_2311()
{
    net::sPARTY_WORDS kWords;
    // nValue sits between the third and fourth words in the frame, and nValue2 comes after the
    // sixth, so the order of these arguments must be kept.
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvParty_2311", kWords.nFirst, kWords.nSecond, kWords.nThird,
                        kWords.nValue, kWords.nFourth, kWords.nFifth, kWords.nSixth, kWords.nValue2,
                        kWords.strName))
        net::FireGameEvent(net::GE_PARTY_WORDS, &kWords);
}

void cCliGame::RecvParty_2312()
{
    // One value is read and the second stays 0 from the initializer, so a frame with 7 reaches the
    // listener as the pair 7, 0.
    uint32_t aValue[2] = {};
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvParty_2312", aValue[0]))
        net::FireGameEvent(net::GE_PARTY_VALUE_ZERO, aValue);
}

void cCliGame::RecvParty_2313()
{
    net::sPARTY_MEMBER_VALUES kValues;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvParty_2313", kValues.nKey, kValues.nValue, kValues.aValue,
                        kValues.nValue9, kValues.nValue10))
        net::FireGameEvent(net::GE_PARTY_MEMBER_VALUES, &kValues);
}

void cCliGame::RecvParty_2315()
{
    net::sPARTY_MEMBER_STATS kStats;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvParty_2315", kStats.nKey, kStats.nValue1, kStats.nValue2,
                        kStats.nValue3, kStats.nValue4))
        net::FireGameEvent(net::GE_PARTY_MEMBER_STATS, &kStats);
}

void cCliGame::RecvParty_2316()
{
    net::sPARTY_MEMBER_NAME kName;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvParty_2316", kName.nKey, kName.nValue, kName.strName,
                        kName.aValue))
        net::FireGameEvent(net::GE_PARTY_MEMBER_NAME, &kName);
}

void cCliGame::RecvParty_2318()
{
    uint8_t nDropped = 0;
    // The value is read and dropped. No event follows, and a failed read ends the same way.
    net::ReadFields(*GetPacket(), "cCliGame::RecvParty_2318", nDropped);
}

void cCliGame::RecvParty_2319()
{
    // Unlike 2312, both elements come from the frame here.
    uint32_t aValue[2] = {};
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvParty_2319", aValue[0], aValue[1]))
        net::FireGameEvent(net::GE_PARTY_PAIR, aValue);
}

void cCliGame::RecvParty_2320()
{
    net::sPARTY_MEMBER_WORDS kWords;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvParty_2320", kWords.nKey, kWords.nFirst, kWords.nSecond))
        net::FireGameEvent(net::GE_PARTY_MEMBER_WORDS, &kWords);
}

void cCliGame::RecvParty_2322()
{
    uint64_t nDropped = 0;
    net::ReadFields(*GetPacket(), "cCliGame::RecvParty_2322", nDropped);
}

void cCliGame::RecvParty_2323()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvParty_2323";
    net::sPARTY_LIST kList;
    int16_t nCount = 0;
    if (!net::ReadFields(kPacket, kFunction, kList.nValue, nCount))
        return;
    // The count is signed. Zero or a negative count skips this check and the loop, and the event
    // goes out with an empty list. Testing for > 0 first also keeps the cast sound, as -1 would
    // turn into 4294967295.
    if (nCount > 0 && !net::CountFits(kPacket, static_cast<uint32_t>(nCount), kListEntrySize, kFunction))
        return;
    for (int16_t i = 0; i < nCount; ++i) {
        net::sPARTY_LIST_ENTRY kEntry;
        // These pops have no check of their own: CountFits has already confirmed the room, for
        // example 15 bytes for 5 entries.
        kPacket.pop(kEntry.nByte);
        kPacket.pop(kEntry.nWord);
        kList.listEntry.push_back(kEntry);
    }
    net::FireGameEvent(net::GE_PARTY_LIST, &kList);
}
