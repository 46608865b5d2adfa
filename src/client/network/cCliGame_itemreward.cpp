// The item reward storage: asking the server for the stored rewards.
#include "client/network/cCliGame.h"

#include "client/network/GameProtocol.h"

#include "net/packet/cPacket.h"

void cCliGame::SendItemReward_16001()
{
    SendDirect(protocol::TypeItemReward, [](cPacket&) {});
}
