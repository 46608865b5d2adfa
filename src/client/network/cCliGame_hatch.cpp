// The game client's hatching and riding messages, and the reader of the partner record that the hatching
// result and the item messages carry.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/GameRules.h"
#include "client/network/MessageFields.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"

#include "net/NetLog.h"
#include "net/packet/cPacket.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using net::IGameCharacter;
using Entry = sStartCharacterEntry;

// Handles the replies to hatching and riding and builds the hatch requests. A hatched partner's
// record is decoded by ReadPartnerRecord, stored in the player data by RecvHatchOut and only then
// announced as game events. The success and fail handlers split on whose tamer the message names:
// another object just gets an animation and effect, while the user's own drives the hatch window,
// or game events when that window is closed. The ride handlers look up tamer and partner
// separately, so either one may be absent.
constexpr int32_t kTacticsRecords = 7; // the mercenary records 0 to 6: slots 1 to 7
constexpr int kGroupSize = 12;
constexpr uint32_t kAchieveHatch = 202;
constexpr uint8_t kGradeShownFirst = 3;
constexpr uint8_t kGradeShownLast = 5;
constexpr uint32_t kSuccessAni = 901112;
constexpr uint32_t kFailAni = 901113;
constexpr char kSuccessEffect[] = "System\\Tactics_success.nif";
constexpr char kFailEffect[] = "System\\Tactics_fail.nif";
constexpr uint32_t kSuccessFlags = 16;
constexpr char kSuccessSound[] = "system\\Tactics_yes.wav";
constexpr int kMsgHatchFail0 = 20015;
constexpr int kMsgHatchFail1 = 20016;
constexpr int kMsgHatchFail2 = 30503;
constexpr char kRideEffect[] = "system\\Riding_Change.nif";
// Keeps the low 12 bits of an object key as the index for the world lookups: 0x8005 gives 5.
constexpr uint16_t kIndexMask = 0x0FFF;
constexpr int32_t kRequestRideOn = 36;
constexpr int32_t kRequestRideOff = 37;
constexpr int32_t kRideEndStep = 6;

// A fixed block copied only when it ends inside the frame; otherwise the destination keeps its zeros
// and the read position stays.
void PopWholeBlock(cPacket& kPacket, void* pDestination, int nSize)
{
    if (kPacket.GetReadRemaining() >= nSize)
        kPacket.PopBlock(pDestination, nSize);
}

} // namespace

// Fills pSlots from index 1 and leaves index 0 untouched. Returns how many records were kept; with
// a zero count or too few bytes it returns 0 and reads nothing.
uint8_t cCliGame::ReadEvoSlotsFromOne(cPacket& kPacket, uint8_t nCount, uint8_t (*pSlots)[14])
{
    const int nBytes = nCount * Entry::kEvoSlotSize;
    if (nCount == 0 || kPacket.GetReadRemaining() < nBytes)
        return 0;
    // All the sent records are read, even those about to be dropped, so that the next field is
    // read from its own place in the frame.
    std::vector<uint8_t> kSlots(static_cast<size_t>(nBytes));
    kPacket.PopBlock(kSlots.data(), nBytes);
    // One less than the array's size because slot 0 is skipped: of 20 records, 16 are kept and
    // fill slots 1 to 16.
    const int nKept = std::min<int>(nCount, Entry::kEvoSlotCount - 1);
    std::memcpy(pSlots[1], kSlots.data(), static_cast<size_t>(nKept) * Entry::kEvoSlotSize);
    return static_cast<uint8_t>(nKept);
}

// The pops follow the order of the wire fields and must not be rearranged. nFirstEvoSlot set to 1
// stores the evolution records from slot 1; any other value stores them from slot 0. On false the
// entry may already be partly filled, so the caller has to discard it.
bool cCliGame::ReadPartnerRecord(cPacket& kPacket, sStartCharacterEntry& kEntry, int nFirstEvoSlot)
{
    uint16_t nScale = 0;
    uint64_t nExp = 0;
    kPacket.pop(kEntry.nType);
    std::wstring kName;
    kPacket.pop(kName);
    kEntry.strName = kName.substr(0, Entry::kNameUnits);
    kPacket.pop(nScale);
    // The scale travels as ten-thousandths in 16 bits: 12500 becomes 1.25.
    kEntry.fScale = static_cast<float>(nScale * 0.0001);
    kPacket.pop(nExp);
    kEntry.nExp = net::ScaleExperience(nExp);
    kPacket.pop(kEntry.nLevel);
    PopWholeBlock(kPacket, kEntry.aStat, static_cast<int>(sizeof(kEntry.aStat)));
    kPacket.pop(kEntry.nByteC);
    kPacket.pop(kEntry.nBaseEvoUnitIDX);
    uint8_t nEvoCount = 0;
    kPacket.pop(nEvoCount);
    // Checked here so that a count from a broken frame never sizes the buffers below.
    if (kPacket.IsMalformed())
        return false;
    if (nFirstEvoSlot == 1) {
        kEntry.nEvoSlotCount = ReadEvoSlotsFromOne(kPacket, nEvoCount, kEntry.aEvoSlot);
    } else {
        // The records copy whole, from slot 0; more than the record's 17 are read and dropped.
        const int nEvoBytes = nEvoCount * Entry::kEvoSlotSize;
        if (kPacket.GetReadRemaining() >= nEvoBytes) {
            std::vector<uint8_t> kSlots(static_cast<size_t>(nEvoBytes));
            kPacket.PopBlock(kSlots.data(), nEvoBytes);
            kEntry.nEvoSlotCount = static_cast<uint8_t>(std::min<int>(nEvoCount, Entry::kEvoSlotCount));
            std::memcpy(kEntry.aEvoSlot, kSlots.data(), static_cast<size_t>(kEntry.nEvoSlotCount) * Entry::kEvoSlotSize);
        }
    }
    kPacket.pop(kEntry.nWordF);
    // Both groups are optional at the end of the record: the size test avoids a read past the
    // frame, so a record that stops before them still succeeds.
    if (kPacket.GetReadRemaining() >= kGroupSize)
        kPacket.PopBlock(kEntry.aGroupA, kGroupSize);
    if (kPacket.GetReadRemaining() >= kGroupSize)
        kPacket.PopBlock(kEntry.aGroupB, kGroupSize);
    return !kPacket.IsMalformed();
}

// ---------------------------------------------------------------- senders

void cCliGame::SendHatch_1036(uint32_t nValue)
{
    SendValues(protocol::TypeHatchValue, nValue);
}

void cCliGame::SendHatch_1037(uint8_t nValue)
{
    SendValues(protocol::TypeHatchSuccess, nValue);
}

// A null name sends nothing, and the test comes before Begin so that no half-built message is left
// in m_Packet.
void cCliGame::SendHatch_1038(int32_t nSlot, const wchar_t* szName, uint32_t nValue)
{
    if (szName == nullptr)
        return;
    m_Packet.Begin(protocol::TypeHatchOut);
    m_Packet.push(nSlot);
    PushWideCString(m_Packet, szName);
    m_Packet.push(nValue);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendHatch_1039(uint32_t nValue)
{
    SendValues(protocol::TypeHatchEnd, nValue);
}

// ---------------------------------------------------------------- hatching

void cCliGame::RecvTacticsSuccess_1037()
{
    uint8_t nGrade = 0;
    IGameCharacter* pObject = net::ReadObject(*GetPacket(), "cCliGame::RecvTacticsSuccess_1037", nGrade);
    if (pObject == nullptr)
        return;
    // Grades 3 to 5 are shown, both ends included; a grade of 2 on another player's tamer changes
    // nothing.
    const bool bShown = nGrade >= kGradeShownFirst && nGrade <= kGradeShownLast;
    if (pObject->GetKind() != IGameCharacter::KIND_TAMER_USER) {
        if (bShown) {
            pObject->SetAnimation(kSuccessAni, 1.0f);
            pObject->AddEffect(kSuccessEffect, 1.0f, kSuccessFlags, 0.0f);
        }
        return;
    }
    if (bShown)
        pObject->PlaySound(kSuccessSound);
    // The event takes an address, so the one-byte grade is widened first; a listener reads it as
    // int32_t.
    int32_t nPayload = nGrade;
    net::FireGameEvent(net::GE_TACTICS_GRADE, &nPayload);
    net::IGameWindows& kWindows = net::GetGameWindows();
    if (GetWindows().IsShowWindow(WT_MAKE_TACTICS)) {
        kWindows.SetHatchStep(3);
        return;
    }
    // With the window closed the same event fires again with -1, so the last value listeners
    // receive is -1 and not the grade.
    nPayload = -1;
    net::FireGameEvent(net::GE_TACTICS_GRADE, &nPayload);
}

void cCliGame::RecvHatchOut()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nSlot = 0;
    kPacket.pop(nSlot);
    Entry kEntry;
    // Nothing is stored or announced until the whole record has been read.
    if (!ReadPartnerRecord(kPacket, kEntry) || IsShortFrame(kPacket, "cCliGame::RecvHatchOut"))
        return;
    // Must come before the subtraction below: slot 0 would turn into index -1, and slot 8 would
    // pass the last record.
    if (nSlot < 1 || nSlot > static_cast<uint32_t>(kTacticsRecords)) {
        NET_LOG_ERROR("cCliGame::RecvHatchOut", "slot %u dropped", nSlot);
        return;
    }
    // Wire slots count from 1 and records from 0, so slot 3 goes to record 2. Storing comes first,
    // so listeners to the events that follow find the partner already in the player data.
    net::GetPlayerData().SetTacticsCharInfo(static_cast<int32_t>(nSlot) - 1, kEntry);
    AnnounceHatchedPartner(kEntry);
    net::FireGameEvent(net::GE_HATCH_DONE, nullptr);
}

// Both payloads are locals passed by address, so they are valid only until this function returns.
void cCliGame::AnnounceHatchedPartner(const sStartCharacterEntry& kEntry)
{
    // The shift drops the low 15 bits of the type: 0x18005 gives 3.
    uint32_t aAchieve[3] = {kAchieveHatch, kEntry.nType >> 15, 0};
    net::FireGameEvent(net::GE_ACHIEVE_CHECK, aAchieve);
    sHATCH_OUT kOut;
    kOut.nBaseEvoUnit = kEntry.nBaseEvoUnitIDX;
    // Undoes the scaling of ReadPartnerRecord. Rounding matters because a float can fall just
    // short: a product of 1233.9999 gives 1234 here, where truncation would give 1233.
    kOut.nScale = static_cast<uint16_t>(std::lround(kEntry.fScale * 10000.0));
    std::memcpy(kOut.aEvoSlot, kEntry.aEvoSlot, sizeof(kOut.aEvoSlot));
    net::FireGameEvent(net::GE_HATCH_OUT, &kOut);
}

// Results 0, 1 and 2 are known. On an object other than the user's tamer only result 0 shows
// anything.
void cCliGame::RecvTacticsFail_1040()
{
    uint8_t nResult = 0;
    IGameCharacter* pObject = net::ReadObject(*GetPacket(), "cCliGame::RecvTacticsFail_1040", nResult);
    if (pObject == nullptr)
        return;
    if (pObject->GetKind() != IGameCharacter::KIND_TAMER_USER) {
        if (nResult == 0) {
            pObject->SetAnimation(kFailAni, 1.0f);
            pObject->AddEffect(kFailEffect, 1.0f, 0, 0.0f);
        }
        return;
    }
    // Guards the kStep lookup below, which has entries for 0 to 2 only.
    if (nResult > 2)
        return;
    net::IGameWindows& kWindows = net::GetGameWindows();
    if (GetWindows().IsShowWindow(WT_MAKE_TACTICS)) {
        // Result 0 opens step 1, result 1 step 2 and result 2 step 4; step 3 belongs to the
        // success handler.
        constexpr int32_t kStep[] = {1, 2, 4};
        kWindows.SetHatchStep(kStep[nResult]);
        return;
    }
    // Without the window the result is printed instead. Result 0 also sends zeroed hatch values,
    // result 2 a zeroed flag and a zero result, and result 1 resets nothing.
    if (nResult == 0) {
        PrintMessageByCode(kMsgHatchFail0);
        sHATCH_VALUES kValues{};
        net::FireGameEvent(net::GE_HATCH_VALUES, &kValues);
    } else if (nResult == 1) {
        PrintMessageByCode(kMsgHatchFail1);
    } else {
        PrintMessageByCode(kMsgHatchFail2);
        sTACTICS_FLAG kFlag{};
        net::FireGameEvent(net::GE_TACTICS_FLAG, &kFlag);
        int32_t nZero = 0;
        net::FireGameEvent(net::GE_HATCH_RESULT, &nZero);
    }
}

// ---------------------------------------------------------------- riding

void cCliGame::RecvRideOn_1325()
{
    cPacket& kPacket = *GetPacket();
    int16_t nTamerKey = 0;
    int16_t nPartnerKey = 0;
    kPacket.pop(nTamerKey);
    kPacket.pop(nPartnerKey);
    if (IsShortFrame(kPacket, "cCliGame::RecvRideOn_1325"))
        return;
    net::IGameWorld& kWorld = net::GetGameWorld();
    if (IGameCharacter* pTamer = kWorld.GetTamer(static_cast<uint16_t>(nTamerKey) & kIndexMask)) {
        pTamer->AddTableEffect(kRideEffect);
        pTamer->SetRideBit(true);
        // Only the user's own tamer completes the request, so another player mounting does not end
        // a ride request pending here.
        if (pTamer->GetKind() == IGameCharacter::KIND_TAMER_USER)
            net::GetPlayerData().CompleteRequest(kRequestRideOn, 0);
    }
    if (IGameCharacter* pPelko = kWorld.GetPelko(static_cast<uint16_t>(nPartnerKey) & kIndexMask)) {
        pPelko->AddTableEffect(kRideEffect);
        pPelko->SetRideBit(true);
    }
}

void cCliGame::RecvRideOff_1326()
{
    cPacket& kPacket = *GetPacket();
    int16_t nTamerKey = 0;
    int16_t nPartnerKey = 0;
    kPacket.pop(nTamerKey);
    kPacket.pop(nPartnerKey);
    if (IsShortFrame(kPacket, "cCliGame::RecvRideOff_1326"))
        return;
    net::IGameWorld& kWorld = net::GetGameWorld();
    // The partner goes first, the reverse of riding on: for the user's own pair, EndRide runs
    // before PlayRideEnd and before the request is completed.
    if (IGameCharacter* pPelko = kWorld.GetPelko(static_cast<uint16_t>(nPartnerKey) & kIndexMask)) {
        pPelko->SetRideBit(false);
        if (pPelko->GetKind() == IGameCharacter::KIND_PELKO_USER)
            pPelko->EndRide();
    }
    if (IGameCharacter* pTamer = kWorld.GetTamer(static_cast<uint16_t>(nTamerKey) & kIndexMask)) {
        pTamer->SetRideBit(false);
        if (pTamer->GetKind() == IGameCharacter::KIND_TAMER_USER) {
            pTamer->PlayRideEnd(kRideEndStep);
            net::GetPlayerData().CompleteRequest(kRequestRideOff, 0);
        }
    }
}
