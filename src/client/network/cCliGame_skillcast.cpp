// The answer to the partner's skill request (1106): an accepted skill starts on the partner's target,
// a refused one ends the cast so that the skill bar does not wait.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"

#include "client/shell/IMessageBoxes.h"

#include "client/table/CsSkillMng.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/RecordLookup.h"

#include <algorithm>

namespace {

using net::IGameCharacter;

constexpr int32_t kRequestSkill = 34;
constexpr uint8_t kResultAccepted = 255;
constexpr uint8_t kResultRefused = 100;
constexpr int16_t kDetailCancel = 1;
constexpr int kMsgSkillRefused = 30554;
constexpr float kRangeSlack = 20.0f;   // the skill starts this much inside the attack range
constexpr uint16_t kRangeScaled = 1; // range mode 1 scales with the model and takes no range flag

// Mode 2 on the slot's skill gives true, mode 1 false. A missing skill table or record also gives
// false.
bool HasRangeFlag(IGameCharacter& kPartner, int32_t nSlot)
{
    if (g_pSkillMng == nullptr)
        return false;
    const CsSkillMng::sINFO* pSkill = FindRecord(g_pSkillMng->GetSkillMap(), kPartner.GetSkillCodeAt(nSlot));
    return pSkill != nullptr && pSkill->nRangeMode != kRangeScaled;
}

// Each early return comes before the first change, so nothing is altered without a partner, a
// pending skill request or a target. The slot comes from the pending request, not from the answer.
void StartAcceptedSkill()
{
    net::IPlayerData& kData = net::GetPlayerData();
    IGameCharacter* pPartner = net::GetGameWorld().GetPelkoUser(0);
    int32_t nSlot = 0;
    if (pPartner == nullptr || !kData.GetPendingRequestSkill(kRequestSkill, nSlot))
        return;
    IGameCharacter* pTarget = pPartner->GetAttackTarget();
    if (pTarget == nullptr)
        return;
    // An attack range of 150 gives 130; a range of 12 would give -8 and is held at 0.
    const float fDistance = std::max(0.0f, pPartner->GetAttackRange() - kRangeSlack);
    pPartner->RetargetForSkill(pTarget, fDistance, nSlot, HasRangeFlag(*pPartner, nSlot));
    if (kData.CountPendingRequests(kRequestSkill) > 0)
        pPartner->SetAllControlLocks(false);
    // The request is closed and the old cast state cleared before UseSkill starts the new cast.
    kData.CompleteRequest(kRequestSkill, 0);
    pPartner->ClearSkillCast();
    pPartner->UseSkill(nSlot);
}

} // namespace

void cCliGame::RecvSkillAnswer_1106()
{
    cPacket& kPacket = *GetPacket();
    uint8_t nResult = 0;
    int16_t nDetail = 0;
    if (!net::ReadFields(kPacket, "cCliGame::RecvSkillAnswer_1106", nResult, nDetail))
        return;
    if (nResult == kResultAccepted) {
        // An accepted answer carries one more 16-bit field. Its value is not used, but the skill
        // does not start when it cannot be read.
        uint16_t nSkipped = 0;
        if (net::ReadFields(kPacket, "cCliGame::RecvSkillAnswer_1106", nSkipped))
            StartAcceptedSkill();
        return;
    }
    // Result 100 with detail 1 goes through CancelSkillCast and skips EndSkill. With another
    // detail, or a result that is neither 255 nor 100, the partner's skill ends with failure.
    if (nResult == kResultRefused) {
        PrintMessageByCode(kMsgSkillRefused);
        if (nDetail == kDetailCancel) {
            CancelSkillCast();
            return;
        }
    }
    if (IGameCharacter* pPartner = net::GetGameWorld().GetPelkoUser(0))
        pPartner->EndSkill(false, 0);
}

// Without a focus character the locks and the cast state are left alone, but the pending request
// is still completed.
void cCliGame::CancelSkillCast()
{
    IGameCharacter* pFocus = net::GetGameWorld().GetFocusCharacter();
    if (pFocus != nullptr)
        pFocus->SetAllControlLocks(false);
    net::GetPlayerData().CompleteRequest(kRequestSkill, 0);
    if (pFocus != nullptr)
        pFocus->ClearCastState();
}
