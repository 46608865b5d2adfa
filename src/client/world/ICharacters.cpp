/*
 * Supplies the do-nothing answers of the character interface and decides which implementation
 * answers a caller. A look-up prefers the installed seam, then the newest character manager's, and
 * falls back on a plain base-class object, so callers get a usable reference in each case. The
 * choice is made again on each look-up and rests on one file-wide pointer, which is not locked.
 */
#include "client/world/ICharacters.h"

#include "client/world/characters/CCharMng.h"

// The defaults from here to GetTableID leave their parameters unnamed and unread, so they accept
// null objects.
CsC_AvObject* ICharacters::FindCharacter(uint32_t, uint32_t) { return nullptr; }
void ICharacters::ClearPartnerPendingActions() {}
CsC_AvObject* ICharacters::GetPartnerOfTamer(CsC_AvObject*) { return nullptr; }
CsC_AvObject* ICharacters::GetTamerOfPartner(CsC_AvObject*) { return nullptr; }
void ICharacters::StartRide(CsC_AvObject*) {}
void ICharacters::EndRide(CsC_AvObject*) {}
bool ICharacters::IsRiding(CsC_AvObject*) { return false; }
void ICharacters::SetLabelAway(CsC_AvObject*, bool) {}
void ICharacters::RefreshLabelName(CsC_AvObject*) {}
void ICharacters::ChangeCostumePart(CsC_AvObject*, uint32_t, int32_t, int32_t) {}
void ICharacters::RemoveCostumePart(CsC_AvObject*, int32_t) {}
cCharLabel* ICharacters::GetLabel(CsC_AvObject*) { return nullptr; }
cBuffList* ICharacters::GetBuffList(CsC_AvObject*) { return nullptr; }
cSkillList* ICharacters::GetSkillList(CsC_AvObject*) { return nullptr; }
std::vector<CsC_AvObject*> ICharacters::GetPartners() { return {}; }
// -1 rather than 0, because 0 could be taken for a real slot index.
int32_t ICharacters::GetEvolutionSlot(CsC_AvObject*) { return -1; }
uint8_t ICharacters::GetFormKey(CsC_AvObject*) { return 0; }
sEVOLUTION_SKILL_SLOT* ICharacters::GetEvolutionSkillSlots() { return nullptr; }
CMoveControl* ICharacters::GetMoveControl(CsC_AvObject*) { return nullptr; }
bool ICharacters::TamerMoveTo(CsC_AvObject*, const NiPoint3&, float, bool, bool) { return false; }
int32_t ICharacters::GetPendingAction(CsC_AvObject*) { return 0; }
void ICharacters::SetPendingAction(CsC_AvObject*, int32_t) {}
void ICharacters::SetActionTarget(CsC_AvObject*, CsC_AvObject*) {}
void ICharacters::CommandPartnerAttack(CsC_AvObject*, CsC_AvObject*) {}
void ICharacters::PelkoMoveTo(CsC_AvObject*, const NiPoint3&, float, int32_t) {}
// -1 again, since 0 is itself a behaviour state (stand).
int32_t ICharacters::GetBehaviourState(CsC_AvObject*) { return -1; }
void ICharacters::SetBehaviourByMode(CsC_AvObject*, int32_t, CsC_AvObject*) {}
void ICharacters::StandStep(CsC_AvObject*) {}
CsC_AvObject* ICharacters::GetPlayerTamer() { return nullptr; }
CsC_AvObject* ICharacters::GetPlayerPartner() { return nullptr; }
void ICharacters::ChangeEquipPart(CsC_AvObject*, uint32_t, int32_t, int32_t) {}
void ICharacters::RefreshEquipEffects(CsC_AvObject*) {}
int32_t ICharacters::GetBattleState(CsC_AvObject*) { return 0; }
int32_t ICharacters::GetCurrentAnimation(CsC_AvObject*) { return 0; }
// The false result is the caller's only sign that the record was not filled: it keeps whatever it
// held before the call.
bool ICharacters::GetPartnerValues(CsC_AvObject*, sPARTNER_VALUES&) { return false; }
bool ICharacters::GetTamerRequirementValues(uint16_t&, uint32_t&) { return false; }
sCHAR_INFO* ICharacters::GetStartPartnerRecord() { return nullptr; }
void ICharacters::RefreshTacticsRecord(CsC_AvObject*, int32_t, sCHAR_INFO&) {}
bool ICharacters::HasActionInState(CsC_AvObject*, int32_t) { return false; }
void ICharacters::EvolvePartner(CsC_AvObject*, uint32_t, CsC_AvObject*) {}
void ICharacters::EvolvePartnerSecond(CsC_AvObject*, uint32_t) {}
bool ICharacters::HasFusionTarget(CsC_AvObject*) { return false; }
void ICharacters::StartPartnerChange(CsC_AvObject*, const sPARTNER_CHANGE_START&) {}
void ICharacters::StartPartnerChangeSecond(CsC_AvObject*, const sPARTNER_CHANGE_START&) {}
void ICharacters::LinkTamerPartner(CsC_AvObject*, uint32_t) {}
uint32_t* ICharacters::GetEvolutionSlotFlags(CsC_AvObject*, int32_t) { return nullptr; }
void ICharacters::RefreshEvolutionSlot(CsC_AvObject*, int32_t) {}
uint32_t ICharacters::GetEvolutionSlotModel(CsC_AvObject*, int32_t) { return 0; }
uint32_t ICharacters::GetTableID(CsC_AvObject*) { return 0; }

namespace {
// An instance of the interface itself, so a pure virtual added to ICharacters would stop this from
// compiling. It has no data members, so all callers can share it.
ICharacters s_kNoCharacter;
// Not owned: nothing here deletes the seam.
ICharacters* s_pInstalled = nullptr;
}

// A reference kept across SetCharacters or a change of manager may name the wrong seam, so fetch
// it anew. With a fake installed and a manager alive the fake answers; after
// SetCharacters(nullptr) the manager does.
ICharacters& GetCharacters()
{
    if (s_pInstalled != nullptr)
        return *s_pInstalled;
    if (ICharacters* pManagers = CCharMng::GetNewestSeam())
        return *pManagers;
    return s_kNoCharacter;
}

// The returned pointer lets a caller nest installations: with A installed, SetCharacters(B)
// returns A, and passing A back later restores it.
ICharacters* SetCharacters(ICharacters* pSeam)
{
    ICharacters* pReplaced = s_pInstalled;
    s_pInstalled = pSeam;
    return pReplaced;
}

void StopPlayerCharacters()
{
    // Looked up once, so the clearing and both stops reach the same seam.
    ICharacters& kSeam = GetCharacters();
    kSeam.ClearTamerAttackTarget();
    // Tamer and partner are tested separately, as either may exist without the other; with the
    // fallback seam both are null and nothing happens.
    if (CsC_AvObject* pTamer = kSeam.GetPlayerTamer())
        kSeam.StopCharacter(pTamer);
    if (CsC_AvObject* pPartner = kSeam.GetPlayerPartner())
        kSeam.StopCharacter(pPartner);
}
