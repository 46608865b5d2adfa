// The game client's hatch-chance mini-game: its requests and the steps the server answers.
#include "client/network/cCliGame.h"

#include "client/network/CarePayloads.h"
#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/MessageFields.h"

#include "net/packet/cPacket.h"

namespace {

// Carries the mini-game's messages in both directions and keeps no state of its own. Each sender
// builds one message in m_Packet, and each handler pops its fields in wire order and passes them
// on as one game event. A frame that proves too short fires no event, so listeners never see
// half-read values.
constexpr uint8_t kIncubatorOn = 1;

} // namespace

// ---------------------------------------------------------------- senders

void cCliGame::SendMsgBoxAnswer_5005(uint8_t nValue)
{
    m_Packet.Begin(protocol::TypeIncubatorStart);
    // The constant goes ahead of the answer; the step request starts the same way, while the
    // timeout and end requests leave it out.
    m_Packet.push(kIncubatorOn);
    m_Packet.push(nValue);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendIncubator_5006(uint16_t nStep)
{
    m_Packet.Begin(protocol::TypeIncubatorStep);
    m_Packet.push(kIncubatorOn);
    m_Packet.push(nStep);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendIncubator_5007()
{
    // Sent without any fields: the message type alone carries the meaning.
    m_Packet.Begin(protocol::TypeIncubatorTimeout);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendIncubator_5008(uint8_t nFinished)
{
    m_Packet.Begin(protocol::TypeIncubatorEnd);
    m_Packet.push(nFinished);
    m_Packet.Finish();
    SendGuarded();
}

// ---------------------------------------------------------------- handlers

void cCliGame::RecvIncubator_5005()
{
    cPacket& kPacket = *GetPacket();
    sINCUBATOR_START kStart;
    kPacket.pop(kStart.nFirst);
    kPacket.pop(kStart.nValue);
    // Tested after the pops, since only then is it known whether both fields lay inside the frame.
    if (!IsShortFrame(kPacket, "cCliGame::RecvIncubator_5005"))
        net::FireGameEvent(net::GE_INCUBATOR_START, &kStart);
}

void cCliGame::RecvIncubator_5006()
{
    cPacket& kPacket = *GetPacket();
    sINCUBATOR_STEP kStep;
    kPacket.pop(kStep.nFlag);
    kPacket.pop(kStep.nStep);
    kPacket.pop(kStep.nValue);
    if (!IsShortFrame(kPacket, "cCliGame::RecvIncubator_5006"))
        net::FireGameEvent(net::GE_INCUBATOR_STEP, &kStep);
}

void cCliGame::RecvIncubator_5007()
{
    cPacket& kPacket = *GetPacket();
    // The event gets the address of this plain 16-bit value, so a listener must read it as
    // uint16_t; the end event below passes a single byte.
    uint16_t nValue = 0;
    kPacket.pop(nValue);
    if (!IsShortFrame(kPacket, "cCliGame::RecvIncubator_5007"))
        net::FireGameEvent(net::GE_INCUBATOR_TIMEOUT, &nValue);
}

void cCliGame::RecvIncubator_5008()
{
    cPacket& kPacket = *GetPacket();
    uint8_t nValue = 0;
    kPacket.pop(nValue);
    if (!IsShortFrame(kPacket, "cCliGame::RecvIncubator_5008"))
        net::FireGameEvent(net::GE_INCUBATOR_END, &nValue);
}

void cCliGame::RecvIncubator_5009()
{
    cPacket& kPacket = *GetPacket();
    // Lives only for this call, so a listener that needs the result later must copy it.
    sINCUBATOR_RESULT kResult;
    kPacket.pop(kResult.nResult);
    kPacket.pop(kResult.nValue);
    if (!IsShortFrame(kPacket, "cCliGame::RecvIncubator_5009"))
        net::FireGameEvent(net::GE_INCUBATOR_RESULT, &kResult);
}
