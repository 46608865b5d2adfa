/*
 * Gives the neutral answers of the character seam and decides which seam a caller reaches. An
 * explicitly installed seam comes first, then the one of the newest character manager, and last a
 * plain base object that knows no character. Because the base class answers by itself, an
 * implementation overrides just what it can serve. StopPlayerCharacters goes through the same
 * choice as other callers.
 */
#include "client/world/cCharacterSeam.h"

#include "client/world/CCharMng.h"

CsC_AvObject* cCharacterSeam::FindCharacter(uint32_t, uint32_t) { return nullptr; }
void cCharacterSeam::ClearPartnerPendingActions() {}
CsC_AvObject* cCharacterSeam::GetPartnerOfTamer(CsC_AvObject*) { return nullptr; }
CsC_AvObject* cCharacterSeam::GetTamerOfPartner(CsC_AvObject*) { return nullptr; }
void cCharacterSeam::StartRide(CsC_AvObject*) {}
void cCharacterSeam::EndRide(CsC_AvObject*) {}
bool cCharacterSeam::IsRiding(CsC_AvObject*) { return false; }
void cCharacterSeam::SetLabelAway(CsC_AvObject*, bool) {}
void cCharacterSeam::RefreshLabelName(CsC_AvObject*) {}
void cCharacterSeam::ChangeCostumePart(CsC_AvObject*, uint32_t, int32_t, int32_t) {}
void cCharacterSeam::RemoveCostumePart(CsC_AvObject*, int32_t) {}
cCharLabel* cCharacterSeam::GetLabel(CsC_AvObject*) { return nullptr; }
cBuffList* cCharacterSeam::GetBuffList(CsC_AvObject*) { return nullptr; }
cSkillList* cCharacterSeam::GetSkillList(CsC_AvObject*) { return nullptr; }
// An empty list, so a loop over the partners needs no test for a missing manager.
std::vector<CsC_AvObject*> cCharacterSeam::GetPartners() { return {}; }
int32_t cCharacterSeam::GetEvolutionSlot(CsC_AvObject*) { return -1; }
// Key 0 marks a free record in sEVOLUTION_SKILL_SLOT, so it cannot be mistaken for a form's key.
uint8_t cCharacterSeam::GetFormKey(CsC_AvObject*) { return 0; }
sEVOLUTION_SKILL_SLOT* cCharacterSeam::GetEvolutionSkillSlots() { return nullptr; }
CMoveControl* cCharacterSeam::GetMoveControl(CsC_AvObject*) { return nullptr; }
bool cCharacterSeam::TamerMoveTo(CsC_AvObject*, const NiPoint3&, float, bool, bool) { return false; }
int32_t cCharacterSeam::GetPendingAction(CsC_AvObject*) { return 0; }
void cCharacterSeam::SetPendingAction(CsC_AvObject*, int32_t) {}
void cCharacterSeam::SetActionTarget(CsC_AvObject*, CsC_AvObject*) {}
void cCharacterSeam::CommandPartnerAttack(CsC_AvObject*, CsC_AvObject*) {}
void cCharacterSeam::PelkoMoveTo(CsC_AvObject*, const NiPoint3&, float, int32_t) {}
int32_t cCharacterSeam::GetBehaviourState(CsC_AvObject*) { return -1; }
void cCharacterSeam::SetBehaviourByMode(CsC_AvObject*, int32_t, CsC_AvObject*) {}
void cCharacterSeam::StandStep(CsC_AvObject*) {}
CsC_AvObject* cCharacterSeam::GetPlayerTamer() { return nullptr; }
CsC_AvObject* cCharacterSeam::GetPlayerPartner() { return nullptr; }
void cCharacterSeam::ChangeEquipPart(CsC_AvObject*, uint32_t, int32_t, int32_t) {}
void cCharacterSeam::RefreshEquipEffects(CsC_AvObject*) {}
int32_t cCharacterSeam::GetBattleState(CsC_AvObject*) { return 0; }
int32_t cCharacterSeam::GetCurrentAnimation(CsC_AvObject*) { return 0; }
// On false the caller's record is left unfilled, so its values count only after a true answer.
bool cCharacterSeam::GetPartnerValues(CsC_AvObject*, sPARTNER_VALUES&) { return false; }
// Both references stay untouched here as well; read them only when the answer is true.
bool cCharacterSeam::GetTamerRequirementValues(uint16_t&, uint32_t&) { return false; }
sCHAR_INFO* cCharacterSeam::GetStartPartnerRecord() { return nullptr; }
void cCharacterSeam::RefreshTacticsRecord(CsC_AvObject*, int32_t, sCHAR_INFO&) {}
bool cCharacterSeam::HasActionInState(CsC_AvObject*, int32_t) { return false; }
void cCharacterSeam::EvolvePartner(CsC_AvObject*, uint32_t, CsC_AvObject*) {}
void cCharacterSeam::EvolvePartnerSecond(CsC_AvObject*, uint32_t) {}
bool cCharacterSeam::HasFusionTarget(CsC_AvObject*) { return false; }
void cCharacterSeam::StartPartnerChange(CsC_AvObject*, const sPARTNER_CHANGE_START&) {}
void cCharacterSeam::StartPartnerChangeSecond(CsC_AvObject*, const sPARTNER_CHANGE_START&) {}
void cCharacterSeam::LinkTamerPartner(CsC_AvObject*, uint32_t) {}
uint32_t* cCharacterSeam::GetEvolutionSlotFlags(CsC_AvObject*, int32_t) { return nullptr; }
void cCharacterSeam::RefreshEvolutionSlot(CsC_AvObject*, int32_t) {}
uint32_t cCharacterSeam::GetEvolutionSlotModel(CsC_AvObject*, int32_t) { return 0; }
uint32_t cCharacterSeam::GetTableID(CsC_AvObject*) { return 0; }

namespace {
cCharacterSeam s_kNoCharacter;
// Not owned. Null means that no seam was installed by hand, not that no character exists.
cCharacterSeam* s_pInstalled = nullptr;
}

cCharacterSeam& GetCharacterSeam()
{
    if (s_pInstalled != nullptr)
        return *s_pInstalled;
    // Asked again at each call and not remembered, so the answer follows managers as they come and
    // go.
    if (cCharacterSeam* pManagers = CCharMng::GetNewestSeam())
        return *pManagers;
    return s_kNoCharacter;
}

// The returned pointer lets a caller put the former seam back later. Passing null hands the choice
// back to the newest manager's seam; the empty default answers only if there is none.
cCharacterSeam* SetCharacterSeam(cCharacterSeam* pSeam)
{
    cCharacterSeam* pReplaced = s_pInstalled;
    s_pInstalled = pSeam;
    return pReplaced;
}

void StopPlayerCharacters()
{
    // Looked up once, so the target is cleared and both characters are stopped through the same
    // seam.
    cCharacterSeam& kSeam = GetCharacterSeam();
    kSeam.ClearTamerAttackTarget();
    // Tamer and partner are tested separately: either may be absent, and the other is still
    // stopped.
    if (CsC_AvObject* pTamer = kSeam.GetPlayerTamer())
        kSeam.StopCharacter(pTamer);
    if (CsC_AvObject* pPartner = kSeam.GetPlayerPartner())
        kSeam.StopCharacter(pPartner);
}
