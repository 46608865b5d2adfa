// The game client's portal request of the second kind (4119, ended without a move by 4121) and the
// infinite war with its ranking (4125 to 4132): the senders and the handlers that hand the wire fields
// to the war's contents as game events 351 to 357.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWorld.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"

#include "net/packet/cPacket.h"

namespace {

constexpr uint32_t kPortalAni = 901101;
constexpr int kMsgPortalEnded = 30097;
// Bytes one taken entry occupies on the wire. ReadCount checks the frame with it, so it must
// change together with the pops in RecvInfiniteWarRank_4131.
constexpr int kTakenEntrySize = 8;
// Smaller than a taken entry because a given entry has no count field.
constexpr int kGivenEntrySize = 6;

// The own tamer or partner stops where it stands and plays the portal animation; a missing one is
// skipped.
void LockForPortal(net::IGameCharacter* pCharacter)
{
    if (pCharacter == nullptr)
        return;
    pCharacter->LockControl();
    pCharacter->ResetPath();
}

void AnimateForPortal(net::IGameCharacter* pCharacter)
{
    if (pCharacter == nullptr)
        return;
    // Ends the lock set by LockForPortal; the path stays reset, and control is free again before
    // the animation is set.
    pCharacter->UnlockControl();
    pCharacter->SetAnimation(kPortalAni, 1.0f);
}

// A signed count of entries; false (ending the message) when they cannot fit in the frame. A count of
// 0 or below reads no entries.
bool ReadCount(cPacket& kPacket, int nEntrySize, int16_t& nCount)
{
    constexpr char kFunction[] = "cCliGame::RecvInfiniteWarRank_4131";
    if (!net::ReadFields(kPacket, kFunction, nCount))
        return false;
    // The sign is tested before the cast, so a negative count never turns into a huge unsigned
    // one. Three taken entries need 3 * 8 = 24 bytes; a count of -1 passes and the caller's loop
    // runs zero times.
    return nCount <= 0 || net::CountFits(kPacket, static_cast<uint32_t>(nCount), nEntrySize, kFunction);
}

} // namespace

// ---------------------------------------------------------------- the second portal request

void cCliGame::SendPortal_4119(uint32_t nPortalID)
{
    // Two flags guard the request: the gate in g_pResist, which one call uses up, and
    // m_bPortalPending, which holds off a second request until ReopenPortalGate clears it.
    if (g_pResist == nullptr || g_pResist->m_bPortalGate == 0)
        return;
    // Closed before the pending test, so a call that ends there has used up the gate as well.
    g_pResist->m_bPortalGate = 0;
    if (m_bPortalPending != 0)
        return;
    m_bPortalPending = 1;
    net::IGameWorld& kWorld = net::GetGameWorld();
    net::IGameCharacter* pTamer = kWorld.GetTamerUser();
    net::IGameCharacter* pPelko = kWorld.GetPelkoUser(0);
    // Tamer and partner are both stopped before either is unlocked and animated, and the request
    // is sent last.
    LockForPortal(pTamer);
    LockForPortal(pPelko);
    AnimateForPortal(pTamer);
    AnimateForPortal(pPelko);
    SendPortalRaw_4119(nPortalID);
}

void cCliGame::SendPortalRaw_4119(uint32_t nPortalID)
{
    // Sends the portal ID without looking at or changing the gate and the pending flag;
    // SendPortal_4119 has handled both by the time it calls this.
    SendDirect(protocol::TypePortal4119, [nPortalID](cPacket& kPacket) { kPacket.push(nPortalID); });
}

void cCliGame::ReopenPortalGate()
{
    // Undoes what SendPortal_4119 set. The pending flag and the movement flags are reset even when
    // g_pResist is null; only the gate needs the object.
    if (g_pResist != nullptr)
        g_pResist->m_bPortalGate = 1;
    m_bPortalPending = 0;
    m_bMoving = 0;
    g_bFirstMove = 1;
}

void cCliGame::RecvPortal_4121()
{
    // No field is read. Reopening the gate afterwards is what lets the next SendPortal_4119
    // through.
    PrintMessageByCode(kMsgPortalEnded);
    ReopenPortalGate();
}

// ---------------------------------------------------------------- the infinite war

void cCliGame::SendInfiniteWar_4126(uint32_t nWarID) { SendValues(protocol::TypeInfiniteWar4126, nWarID); }
void cCliGame::SendInfiniteWar_4127(uint32_t nWarID) { SendValues(protocol::TypeInfiniteWar4127, nWarID); }
void cCliGame::SendInfiniteWar_4130() { SendValues(protocol::TypeInfiniteWar4130); }

void cCliGame::SendInfiniteWarRank_4131(std::span<const sINFINITE_WAR_TAKEN> kEntries)
{
    m_Packet.Begin(protocol::TypeInfiniteWarRank);
    // The count precedes the entries so that the reader knows how many follow. It is sent in 16
    // bits, so the span must not hold more than 65535 entries.
    m_Packet.push(static_cast<uint16_t>(kEntries.size()));
    for (const sINFINITE_WAR_TAKEN& kEntry : kEntries) {
        // Slot, count, item ID is also the order in which RecvInfiniteWarRank_4131 pops its taken
        // entries.
        m_Packet.push(kEntry.nSlot);
        m_Packet.push(kEntry.nCount);
        m_Packet.push(kEntry.nItemID);
    }
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::RecvInfiniteWar_4125()
{
    sINFINITE_WAR_STATE kState;
    // The wire order differs from the numbering of the values: the flag stands between the first
    // and second value, and the war ID comes last.
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvInfiniteWar_4125", kState.nValue1, kState.nFlag, kState.nValue2,
                        kState.nValue3, kState.nValue4, kState.nWarID))
        net::FireGameEvent(net::GE_INFINITE_WAR_STATE, &kState);
}

void cCliGame::RecvInfiniteWar_4126()
{
    sINFINITE_WAR_TIME kTime;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvInfiniteWar_4126", kTime.nValue, kTime.nWarID, kTime.nTimeMs))
        net::FireGameEvent(net::GE_INFINITE_WAR_TIME, &kTime);
}

void cCliGame::RecvInfiniteWar_4127()
{
    sINFINITE_WAR_VALUE kValue;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvInfiniteWar_4127", kValue.nValue, kValue.nValue2))
        net::FireGameEvent(net::GE_INFINITE_WAR_VALUE, &kValue);
}

void cCliGame::RecvInfiniteWar_4128()
{
    uint8_t nNothing = 0;
    // The event carries no data; the address of a zero byte stands in for a payload.
    net::FireGameEvent(net::GE_INFINITE_WAR_END, &nNothing);
}

void cCliGame::RecvInfiniteWar_4130()
{
    sINFINITE_WAR_RESULT kResult;
    // Same fields and struct as 4132; only the event tells the receiver which of the two messages
    // came.
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvInfiniteWar_4130", kResult.nResult, kResult.nTime, kResult.nValue))
        net::FireGameEvent(net::GE_INFINITE_WAR_RANK, &kResult);
}

void cCliGame::RecvInfiniteWarRank_4131()
{
    cPacket& kPacket = *GetPacket();
    sINFINITE_WAR_REWARD kReward;
    int16_t nCount = 0;
    // Every failed check returns before the event at the end, so a partly filled reward is never
    // handed on.
    if (!net::ReadFields(kPacket, "cCliGame::RecvInfiniteWarRank_4131", kReward.nResult, kReward.nValue) ||
        !ReadCount(kPacket, kTakenEntrySize, nCount))
        return;
    for (int16_t i = 0; i < nCount; ++i) {
        sINFINITE_WAR_TAKEN kEntry;
        // These pops have no check of their own: ReadCount has already made sure that the frame
        // can hold all the entries.
        kPacket.pop(kEntry.nSlot);
        kPacket.pop(kEntry.nCount);
        kPacket.pop(kEntry.nItemID);
        kReward.listTaken.push_back(kEntry);
    }
    // The second count lies behind the last taken entry, so the first list must be popped
    // completely before it. nCount is reused, as the first loop is finished with it.
    if (!ReadCount(kPacket, kGivenEntrySize, nCount))
        return;
    for (int16_t i = 0; i < nCount; ++i) {
        sINFINITE_WAR_GIVEN kEntry;
        kPacket.pop(kEntry.nSlot);
        kPacket.pop(kEntry.nItemID);
        kReward.listGiven.push_back(kEntry);
    }
    // Fired once for both lists; either may be empty, since a count of 0 or below is accepted.
    net::FireGameEvent(net::GE_INFINITE_WAR_REWARD, &kReward);
}

void cCliGame::RecvInfiniteWar_4132()
{
    sINFINITE_WAR_RESULT kResult;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvInfiniteWar_4132", kResult.nResult, kResult.nTime, kResult.nValue))
        net::FireGameEvent(net::GE_INFINITE_WAR_RANK_END, &kResult);
}
