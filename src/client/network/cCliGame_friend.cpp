// The friend and blocked-tamer lists (2401 to 2410): the senders the friend-list content and window call
// and the handlers that hand each change to that content as game events 124 to 131.
#include "client/network/cCliGame.h"

#include "client/network/CommunityPayloads.h"
#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/MessageFields.h"

#include "net/packet/cPacket.h"

#include <string>
#include <vector>

namespace {

// The least bytes of a list entry: its fixed fields and the empty texts (one byte each).
constexpr int kFriendEntryMin = 3;
// One less than for a friend, whose entry also has a state: 1 + 1 + 1 = 3 there, 1 + 1 = 2 here.
constexpr int kBlockedEntryMin = 2;

// A received text alone for an event.
void FireText(cPacket& kPacket, const char* szFunction, int nEvent)
{
    // The event gets the address of this local string, so listeners must copy it to keep it; a
    // failed read fires nothing.
    std::wstring kText;
    if (net::ReadFields(kPacket, szFunction, kText))
        net::FireGameEvent(nEvent, &kText);
}

// A list count; false (ending the message) when its least entries cannot fit in the frame.
bool ReadListCount(cPacket& kPacket, int nEntryMin, uint16_t& nCount)
{
    // Callers size a vector from the count, so this check has to come first. A count of 1000
    // friends needs at least 3000 bytes still in the frame; with fewer, the message ends before
    // anything is allocated.
    constexpr char kFunction[] = "cCliGame::RecvFriend_2404";
    return net::ReadFields(kPacket, kFunction, nCount) && net::CountFits(kPacket, nCount, nEntryMin, kFunction);
}

} // namespace

void cCliGame::SendFriend_2401(const wchar_t* szName)
{
    // Only a null name is stopped here; an empty one is still sent.
    if (szName != nullptr)
        SendValues(protocol::TypeFriend2401, szName);
}

void cCliGame::SendFriend_2402(const wchar_t* szName)
{
    if (szName != nullptr)
        SendValues(protocol::TypeFriend2402, szName);
}

void cCliGame::SendFriend_2403(const wchar_t* szName)
{
    if (szName != nullptr)
        SendValues(protocol::TypeFriend2403, szName);
}

void cCliGame::SendFriend_2404() { SendValues(protocol::TypeFriend2404); }

void cCliGame::SendFriend_2405(const wchar_t* szName, const wchar_t* szMemo)
{
    // An empty memo is sent like any other text, whereas a null one drops the whole request.
    if (szName != nullptr && szMemo != nullptr)
        SendValues(protocol::TypeFriend2405, szName, szMemo);
}

void cCliGame::RecvFriend_2401()
{
    // Read into a byte of its own, which fixes the field's width in the frame independently of the
    // event struct's member.
    uint8_t nValue = 0;
    net::sGUILD_VALUE_NAME kAdded;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvFriend_2401", nValue, kAdded.strName))
        return;
    kAdded.nValue = nValue;
    net::FireGameEvent(net::GE_FRIEND_ADDED, &kAdded);
}

void cCliGame::RecvFriend_2403() { FireText(*GetPacket(), "cCliGame::RecvFriend_2403", net::GE_FRIEND_BLOCKED); }
void cCliGame::RecvFriend_2407() { FireText(*GetPacket(), "cCliGame::RecvFriend_2407", net::GE_FRIEND_REMOVED); }

void cCliGame::RecvFriend_2404()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvFriend_2404";
    uint16_t nCount = 0;
    if (!ReadListCount(kPacket, kFriendEntryMin, nCount))
        return;
    std::vector<net::sFRIEND_ENTRY> kFriends(nCount);
    for (net::sFRIEND_ENTRY& kEntry : kFriends)
        if (!net::ReadFields(kPacket, kFunction, kEntry.nState, kEntry.strName, kEntry.strMemo))
            return;
    // The blocked list follows directly after the last friend entry, so the friends must be read
    // to the end before its count; nCount is reused for it.
    if (!ReadListCount(kPacket, kBlockedEntryMin, nCount))
        return;
    std::vector<net::sBLOCKED_ENTRY> kBlocked(nCount);
    for (net::sBLOCKED_ENTRY& kEntry : kBlocked)
        if (!net::ReadFields(kPacket, kFunction, kEntry.strName, kEntry.strMemo))
            return;
    // Both events wait until both lists are read. A frame cut in the blocked list therefore leaves
    // the content with its former friends too, not with half an update.
    net::FireGameEvent(net::GE_FRIEND_LIST, &kFriends);
    net::FireGameEvent(net::GE_BLOCKED_LIST, &kBlocked);
}

void cCliGame::RecvFriend_2408()
{
    // 2408 and 2409 fire the same event, and this first member is what tells them apart: 1 here, 0
    // in 2409.
    net::sFRIEND_ONLINE kOnline{1, {}};
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvFriend_2408", kOnline.strName))
        net::FireGameEvent(net::GE_FRIEND_ONLINE, &kOnline);
}

void cCliGame::RecvFriend_2409()
{
    net::sFRIEND_ONLINE kOnline{0, {}};
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvFriend_2409", kOnline.strName))
        net::FireGameEvent(net::GE_FRIEND_ONLINE, &kOnline);
}

void cCliGame::RecvFriend_2410()
{
    uint8_t nValue = 0;
    net::sGUILD_VALUE_PAIR kPair;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvFriend_2410", nValue, kPair.strFirst, kPair.strSecond))
        return;
    kPair.nValue = nValue;
    net::FireGameEvent(net::GE_FRIEND_VALUE, &kPair);
}
