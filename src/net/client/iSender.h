#pragma once
// The sending side of a connection: the protocol client builds its frames in m_Packet
// (Begin, pushes, Finish) and sends them with SendPacket.

#include "net/packet/cPacket.h"

class iSender
{
public:
    virtual ~iSender() = default;

    virtual void SendPacket() = 0; // sends m_Packet, which must be finished

    cPacket m_Packet;              // the client's own send frame; its lock serialises builders
};
