// CNpc's frame: marks, animation ends, talk animations, visibility by quests and the talking range.
#include "client/world/characters/CNpc.h"

#include "client/object/CsC_AlphaProp.h"
#include "client/object/CsC_AniProp.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsNpcMng_records.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CObjSlotTable.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"

#include <cmath>

namespace {

constexpr uint32_t kNoQuestMark = 65536; // quest mark kinds are below it
constexpr int32_t kMovingRangeFactor = 3;

// Whether every quest id of the rule passes the rule's test (rules of unknown kinds never hold).
bool RuleHolds(const sNPC_EXTRA_QUEST::sRULE& kRule)
{
    // The first quest that fails ends the test; an empty list fails nothing.
    ICharacters& kSeam = GetCharacters();
    for (const int32_t nQuestID : kRule.listQuestID) {
        const bool bPasses = kRule.nKind == 0   ? kSeam.IsQuestCompleted(nQuestID)
                             : kRule.nKind == 1 ? kSeam.IsQuestGoalsReached(nQuestID)
                                                : false;
        if (!bPasses)
            return false;
    }
    // Needed for an empty list: the loop never looks at the kind then, and a rule of an unknown
    // kind would otherwise hold.
    return kRule.nKind == 0 || kRule.nKind == 1;
}

} // namespace

// A hidden NPC still gets its base update, so only its marks are missing while quests hide it.
void CNpc::UpdateNpc(float fDeltaTime)
{
    CsC_AvObject::Update(fDeltaTime, 1);
    if (!m_bShown)
        return;
    AddMarks();
}

void CNpc::AddMarks()
{
    IWorldHost& kHooks = GetWorldHost();
    const uint16_t nUID = GetObjectUID(this);
    const float fHeight = GetToolHeight();
    // Comes before the range test, so a portal keeps its mark at distances where a quest mark is
    // dropped. The cast relies on the type check: only a portal's type record has this layout.
    if (GetNpcType() == kTypePortal) {
        const auto* pPortal = static_cast<const sNPC_TYPE_PORTAL*>(m_pNpcRecord->GetTypeRecord());
        if (pPortal->m_nMarkType == 0 || pPortal->m_nMarkType == 1)
            kHooks.AddNpcMark(nUID, NiPoint3(m_vPos.x, m_vPos.y, m_vPos.z + fHeight + kPortalMarkRise),
                              kPortalMarkKind + static_cast<uint32_t>(pPortal->m_nMarkType));
    }
    const CsC_AlphaProp* pAlpha = GetAlphaProp();
    if (pAlpha != nullptr && pAlpha->IsOutOfRange())
        return;
    const NiPoint3 kOverHead(m_vPos.x, m_vPos.y, m_vPos.z + fHeight);
    // State 1 shows mark kind 1 whatever the record says. State 0 shows the record's own kind, for
    // example 3, and nothing when the record is absent or holds 65536 or more; other states show
    // no mark.
    if (m_nQuestMarkState == 1)
        kHooks.AddNpcMark(nUID, kOverHead, 1);
    else if (m_nQuestMarkState == 0 && m_pQuestMarkRecord != nullptr && *m_pQuestMarkRecord < kNoQuestMark)
        kHooks.AddNpcMark(nUID, kOverHead, *m_pQuestMarkRecord);
}

// Chains animations by NPC type. A case that returns true has dealt with the end itself; one that
// breaks goes on to the shared tail, where opening and closing lead back to idle and the rest is
// left to the base class.
bool CNpc::OnAniEnd(int32_t nAniID)
{
    if (m_pNpcRecord == nullptr)
        return CsC_AvObject::OnAniEnd(nAniID);
    switch (GetNpcType()) {
    case kTypeHatching:
        switch (nAniID) {
        case ANI_OPEN:
            SetAnimation(ANI_OPEN_LOOP, 1.0f);
            return true;
        case ANI_HATCH_1:
        case ANI_HATCH_2:
        case ANI_HATCH_3:
            GetWorldHost().OnHatchAniEnd();
            return true;
        case ANI_OPEN_EMPTY:
            SetAnimation(ANI_EMPTY_LOOP, 1.0f);
            return true;
        default:
            break;
        }
        break;
    case kTypeCapsule:
        // A capsule machine runs from ANI_TALK_2 to ANI_TALK_3 and then to ANI_TALK_1. Ends of
        // other animations are swallowed too, so this type never reaches the shared tail.
        if (nAniID == ANI_TALK_2)
            SetAnimation(ANI_TALK_3, 1.0f);
        else if (nAniID == ANI_TALK_3) {
            // The machine's reward box waits for this animation to end.
            if (g_pDataMng != nullptr)
                g_pDataMng->GetServerSync().RecvServer(cData_ServerSync::REWARD_NPC, 0);
            SetAnimation(ANI_TALK_1, 1.0f);
        }
        return true;
    case kTypeGotcha:
        if (nAniID == ANI_HATCH_1) {
            SetAnimation(ANI_TALK_3, 1.0f);
            GetWorldHost().SetGotchaState(4);
        }
        break;
    default:
        break;
    }
    if (nAniID == ANI_OPEN || nAniID == ANI_CLOSE) {
        SetIdleAni();
        return true;
    }
    return CsC_AvObject::OnAniEnd(nAniID);
}

// Does nothing when the model has no animation property, no sequence table or no such sequence, so
// callers can ask for optional animations and the current one keeps playing.
void CNpc::PlayIfPresent(int32_t nAniID)
{
    const CsC_AniProp* pAni = GetAniProp();
    if (pAni == nullptr || pAni->GetSequenceTable() == nullptr || !pAni->GetSequenceTable()->HasSequence(nAniID))
        return;
    SetAnimation(nAniID, 1.0f);
}

void CNpc::PlayOpenAni()
{
    if (GetNpcType() != kTypeHatching) {
        PlayIfPresent(ANI_OPEN);
        return;
    }
    // The listener answers through the pointer; if nobody does, the value stays 0 and the empty
    // variant is chosen.
    uint8_t bHasContent = 0;
    FireGameEvent(GE_HATCH_CONTENT_QUERY, &bHasContent);
    PlayIfPresent(bHasContent != 0 ? ANI_OPEN : ANI_OPEN_EMPTY);
}

void CNpc::PlayCloseAni()
{
    PlayIfPresent(ANI_CLOSE);
}

void CNpc::PlayTalkAni(int32_t nAniID)
{
    // A walking NPC keeps its present animation while it talks.
    if (!IsMoving())
        SetAnimation(nAniID, 1.0f);
}

// Measures on the ground plane only, so a difference in height does not count. For a range of 100
// the limit is 100 for a standing NPC and 300 for a moving one; a distance exactly at the limit is
// out of range. Without a tamer position the answer is false.
bool CNpc::IsInRange(float fRange)
{
    NiPoint3 kTamer;
    if (!GetCharacters().GetMyTamerPos(kTamer))
        return false;
    const float fDX = kTamer.x - m_vPos.x;
    const float fDY = kTamer.y - m_vPos.y;
    const float fLimit = IsMoving() ? fRange * kMovingRangeFactor : fRange;
    return std::sqrt(fDX * fDX + fDY * fDY) < fLimit;
}

void CNpc::RefreshVisibility()
{
    const sNPC_EXTRA_QUEST* pExtra = m_pNpcRecord != nullptr ? m_pNpcRecord->GetQuestExtra() : nullptr;
    if (pExtra == nullptr)
        return;
    int32_t nResult = pExtra->m_nDefaultShow;
    // There is no early exit, so the last rule that holds wins: with a default of 1, a first rule
    // giving 0 and a second giving 1, the NPC is shown if both hold. The order of the rules
    // therefore matters.
    for (const auto& pRule : pExtra->m_arrayRule)
        if (RuleHolds(*pRule))
            nResult = pRule->nResult;
    const bool bShown = nResult == 1;
    // Leaving here when nothing changed means the shader effect is removed only at the moment the
    // NPC becomes hidden.
    if (bShown == m_bShown)
        return;
    m_bShown = bShown;
    if (!bShown)
        RemoveShaderEffect();
}
