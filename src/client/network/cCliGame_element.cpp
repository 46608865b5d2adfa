// Element items and accessories: the element requests (3926 to 3928) whose results the element-attach
// window reads itself, and an accessory's values (3968 for the inventory slot and the window, 3969 for
// the window only).
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameProtocol.h"
#include "client/network/ItemPayloads.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IPlayerData.h"

#include "net/packet/cPacket.h"

#include <algorithm>

namespace {

// Sends the three element requests and handles their answers, and takes in an accessory's new
// values. The senders pass their arguments to SendValues in parameter order and differ in message
// type. For the answers, the current packet goes unread to the element window together with a
// constant saying which answer it is. The accessory handlers read their frame first and act only
// if the read succeeds: one updates the inventory slot and then the window, the other the window
// alone.
enum eElementResult : int32_t {
    ELEMENT_ATTACH = 0,
    ELEMENT_SECOND = 1,
    ELEMENT_THIRD = 2,
};

} // namespace

void cCliGame::SendElementItem_3926(uint32_t nA, uint32_t nB, int16_t nC, int16_t nD, uint8_t nE)
{
    SendValues(protocol::TypeElementAttach, nA, nB, nC, nD, nE);
}

void cCliGame::SendElementItem_3927(uint32_t nA, uint32_t nB, int16_t nC, int16_t nD, uint8_t nE)
{
    SendValues(protocol::TypeElementSecond, nA, nB, nC, nD, nE);
}

void cCliGame::SendElementItem_3928(uint32_t nNpcID, uint16_t nEquipIndex, uint8_t nSocket)
{
    SendValues(protocol::TypeElementThird, nNpcID, nEquipIndex, nSocket);
}

// No field may be popped here: the window reads the packet from its current position, so a read
// before this call would shift everything it takes.
void cCliGame::RecvElementItem_3926() { net::GetGameWindows().ReadElementResult(ELEMENT_ATTACH, *GetPacket()); }
void cCliGame::RecvElementItem_3927() { net::GetGameWindows().ReadElementResult(ELEMENT_SECOND, *GetPacket()); }
void cCliGame::RecvElementItem_3928() { net::GetGameWindows().ReadElementResult(ELEMENT_THIRD, *GetPacket()); }

void cCliGame::RecvAccessory_3968()
{
    sACCESSORY_VALUES kValues;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvAccessory_3968", kValues.nPosition, kValues.nRate, kValues.nFlag,
                         kValues.aOptionKinds, kValues.aOptionValues))
        return;
    net::IPlayerData& kData = net::GetPlayerData();
    cItemData kItem{};
    // The item is fetched, changed and stored again, so fields the message does not carry keep
    // their values. If the slot cannot be fetched nothing is stored, yet the window below still
    // gets the values.
    if (kData.GetItemSlot(net::IPlayerData::CONTAINER_INVEN, kValues.nPosition, kItem)) {
        kItem.m_nRate = kValues.nRate;
        kItem.m_nRenewal = kValues.nFlag;
        // The copy length comes from the payload arrays, so the item's arrays must be at least as
        // long.
        std::copy(kValues.aOptionKinds.begin(), kValues.aOptionKinds.end(), kItem.m_nOptionKind);
        std::copy(kValues.aOptionValues.begin(), kValues.aOptionValues.end(), kItem.m_nOptionValue);
        kData.SetItemSlot(net::IPlayerData::CONTAINER_INVEN, kValues.nPosition, kItem);
    }
    net::GetGameWindows().SetAccessoryValues(kValues, true);
}

void cCliGame::RecvAccessoryView_3969()
{
    // This layout has one more field in front, nKept; after it the order is that of 3968. The
    // final false tells the window call apart from 3968's true.
    sACCESSORY_VALUES kValues;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvAccessoryView_3969", kValues.nKept, kValues.nPosition,
                        kValues.nRate, kValues.nFlag, kValues.aOptionKinds, kValues.aOptionValues))
        net::GetGameWindows().SetAccessoryValues(kValues, false);
}
