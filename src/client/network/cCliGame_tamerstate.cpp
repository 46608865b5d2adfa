// The tamer state messages (2201 to 2206): state animations and condition flags of the own tamer and
// of other tamers, and the state result with its messages for the own tamer.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWorld.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/IRandomGenerator.h"

#include "net/packet/cPacket.h"

#include <iterator>

namespace {

using net::IGameCharacter;

// The tamer state animations.
constexpr uint32_t kStateAni1 = 901801;
constexpr uint32_t kStateAni2 = 901802;
constexpr uint32_t kStateAni4 = 901803;
constexpr uint32_t kStateAni3[] = {901804, 901805}; // one of them, chosen at random

constexpr int32_t kResultDone = 0;
constexpr int32_t kResultFailed = -1;
// Of the results told apart here, the only one that brings a fourth field, the value shown with
// kMsgValue.
constexpr int32_t kResultWithValue = 30001;
constexpr int kMsgDone = 20045;
constexpr int kMsgFailed = 20046;
constexpr int kMsgValue = 20047;
constexpr int kMsgCondition = 20041;

bool IsOwnTamer(IGameCharacter* pCharacter)
{
    return pCharacter->GetKind() == IGameCharacter::KIND_TAMER_USER;
}

} // namespace

void cCliGame::RecvTamerState_2201()
{
    IGameCharacter* pTamer = net::ReadObject(*GetPacket(), "cCliGame::RecvTamerState_2201");
    // Only KIND_TAMER passes, so the own tamer, whose kind is KIND_TAMER_USER, does not play this
    // animation from here.
    if (pTamer != nullptr && pTamer->GetKind() == IGameCharacter::KIND_TAMER)
        pTamer->PlayStateAnimation(kStateAni1);
}

void cCliGame::RecvTamerState_2202()
{
    uint32_t nCondition = 0;
    uint32_t nIgnored = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvTamerState_2202", nCondition, nIgnored))
        return;
    // The message names no tamer, so the condition goes to the own one, and nothing happens while
    // there is none. The second field is read but has no effect.
    if (IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser())
        pTamer->SetCondition(nCondition);
}

void cCliGame::RecvTamerState_2203()
{
    uint32_t nCondition = 0;
    uint16_t nUID = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvTamerState_2203", nCondition, nUID))
        return;
    IGameCharacter* pObject = net::FindObject(nUID);
    if (pObject == nullptr)
        return;
    // The ID may belong to an object of another kind, so the condition is set only on the two
    // tamer kinds.
    const int32_t nKind = pObject->GetKind();
    if (nKind == IGameCharacter::KIND_TAMER_USER || nKind == IGameCharacter::KIND_TAMER)
        pObject->SetCondition(nCondition);
}

void cCliGame::RecvTamerState_2204()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvTamerState_2204";
    uint16_t nIndex = 0;
    int32_t nResult = 0;
    uint32_t nFlag = 0;
    uint32_t nValue = 0;
    // The frame's length depends on the result: 0 and -1 end after these two fields, 30001 is
    // followed by flag and value, and any other result by the flag alone. All reads come before
    // the tamer is looked up.
    if (!net::ReadFields(kPacket, kFunction, nIndex, nResult))
        return;
    const bool bDone = nResult == kResultDone || nResult == kResultFailed;
    if (!bDone && !net::ReadFields(kPacket, kFunction, nFlag))
        return;
    if (nResult == kResultWithValue && !net::ReadFields(kPacket, kFunction, nValue))
        return;
    IGameCharacter* pTamer = net::GetGameWorld().GetTamer(nIndex);
    if (pTamer == nullptr)
        return;
    const bool bOwn = IsOwnTamer(pTamer);
    if (bDone) {
        // Done and failed look the same on the tamer; only the message, shown for the own tamer
        // alone, tells them apart.
        pTamer->PlayStateAnimation(kStateAni4);
        if (bOwn)
            PrintMessageByCode(nResult == kResultDone ? kMsgDone : kMsgFailed);
        return;
    }
    if (nResult == kResultWithValue && bOwn)
        PrintMessageByCode(kMsgValue, &nValue);
    // A flag of 0 picks from the two kStateAni3 entries. The unsigned remainder keeps the index at
    // 0 or 1: a random 7 gives 7 % 2 = 1, so 901805 plays.
    if (nFlag != 0)
        pTamer->PlayStateAnimation(kStateAni2);
    else
        pTamer->PlayStateAnimation(kStateAni3[static_cast<unsigned>(GetRandom()) % std::size(kStateAni3)]);
}

void cCliGame::RecvTamerState_2206()
{
    uint32_t nFlag = 0;
    uint32_t nCondition = 0;
    // A flag of 0 ends the handler before both the message and the condition.
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvTamerState_2206", nFlag, nCondition) || nFlag == 0)
        return;
    // Printed before the tamer is looked up, so it appears even when there is no own tamer.
    PrintMessageByCode(kMsgCondition);
    if (IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser())
        pTamer->SetCondition(nCondition);
}
