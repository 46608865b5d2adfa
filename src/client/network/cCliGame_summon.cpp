// The death confirmation (1022) and the friend summon's requests and answers (1113, 1114).
#include "client/network/cCliGame.h"

#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/MessageFields.h"
#include "client/network/cNetwork.h"

#include "client/shell/cResist.h"

namespace {

// A missing g_pResist counts as not ready, so callers may ask at any time.
bool IsWorldReady() { return g_pResist != nullptr && g_pResist->m_bWorldReady != 0; }

} // namespace

void cCliGame::SendDieConfirm()
{
    if (!IsWorldReady())
        return;
    net::DeveloperLine(L"SendDieConfirm");
    // The one request that still leaves after the partner's death closed this connection for sends;
    // afterwards nothing more leaves.
    SetCloseFlag(false);
    m_Packet.Begin(protocol::TypeDieConfirm);
    // The check word is computed from the same two access values that follow it, so all three must
    // come from one state of those globals.
    m_Packet.push(protocol::DieConfirmCheck(net::g_nAccessValue1, net::g_nAccessValue2));
    m_Packet.push(net::g_nAccessValue1);
    m_Packet.push(net::g_nAccessValue2);
    m_Packet.push(protocol::FixedClientWord);
    m_Packet.Finish();
    SendGuarded();
    // The flag is set again only after SendGuarded has run. The early return above leaves it
    // untouched.
    SetCloseFlag(true);
}

void cCliGame::SendSummonAnswer_1113(uint16_t nCode, uint16_t nValue)
{
    // An answer given before the world is ready is dropped; the 1114 senders below have no such
    // condition.
    if (IsWorldReady())
        SendValues(protocol::TypeSummonAnswer, nCode, nValue);
}

void cCliGame::SendMsgBoxAnswer_1114(uint8_t nSubKind, uint8_t nAnswer)
{
    // All 1114 senders share one message type and differ only in their body: 2 bytes here, 3 or 6
    // in the next two, and a name in the last.
    SendValues(protocol::TypeFriendSummon, nSubKind, nAnswer);
}

void cCliGame::SendSummon_1114c(uint8_t nA, uint8_t nB, uint8_t nC)
{
    SendValues(protocol::TypeFriendSummon, nA, nB, nC);
}

void cCliGame::SendMsgBoxAnswer_1114b(uint8_t nA, uint8_t nB, int32_t nValue)
{
    SendValues(protocol::TypeFriendSummon, nA, nB, nValue);
}

void cCliGame::SendSummonRequest_1114(uint8_t nSubKind, const wchar_t* szName, uint32_t nValue)
{
    // A null name sends nothing, since the name stands between the sub-kind and the value and
    // can't be left out.
    if (szName == nullptr)
        return;
    m_Packet.Begin(protocol::TypeFriendSummon);
    m_Packet.push(nSubKind);
    PushWideCString(m_Packet, szName);
    m_Packet.push(nValue);
    m_Packet.Finish();
    SendGuarded();
}
