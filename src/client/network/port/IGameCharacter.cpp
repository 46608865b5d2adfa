/*
 * Gives every operation of the character interface a body that ignores its arguments and returns a
 * fixed answer, so a plain IGameCharacter serves as a null object. The class has no data, so
 * nothing handed to a setter can be read back through a getter. Callers learn of absence from the
 * answer: false, null, an empty result, 0, or a special number such as -1, 26 or 0xFFFF. Output
 * parameters are left alone. The functions are virtual but not pure, so a derived class that gets
 * a parameter type wrong still compiles and its callers land in these bodies; marking overrides
 * with override catches that.
 */
#include "client/network/port/IGameCharacter.h"

namespace net {

// KIND_NONE is 0 while the real kinds run from 11 to 15, so both a comparison with one of them and
// a range test such as kind >= 11 fail for an absent character.
int32_t IGameCharacter::GetKind() { return KIND_NONE; }
void IGameCharacter::SetHP(int32_t) {}
void IGameCharacter::SetTitle(uint16_t) {}
// No count or flag is kept here, so two locks in a row or an unlock without a lock make no
// difference.
void IGameCharacter::LockControl() {}
void IGameCharacter::UnlockControl() {}
void IGameCharacter::SetPos(float, float) {}
void IGameCharacter::ResetPath() {}
void IGameCharacter::WalkTo(float, float) {}
void IGameCharacter::SetRun(bool) {}
void IGameCharacter::ClearPortalWait() {}
void IGameCharacter::SetAnimation(uint32_t, float) {}
void IGameCharacter::StopAnimation() {}
void IGameCharacter::AddTableEffect(const char*) {}
void IGameCharacter::SetParts(uint32_t, int32_t, int32_t) {}
void IGameCharacter::RemoveBuff(uint32_t) {}
uint32_t IGameCharacter::GetModelID() { return 0; }
// The owner index taken from this answer is 0 & 0xFFF = 0, which looks like an ordinary index.
// Check that the character exists, for instance through GetKind, before using those bits.
uint32_t IGameCharacter::GetTypeKey() { return 0; }
// The literal has static storage: the pointer is not null, must not be freed and outlives the
// character object.
const wchar_t* IGameCharacter::GetName() { return L""; }
uint16_t IGameCharacter::GetUID() { return 0; }
// Both references keep what the caller put in them, so the coordinates mean nothing unless the
// answer is true.
bool IGameCharacter::GetPosition(float&, float&) { return false; }
// False tells a caller to skip the stat writes. A SetStat made anyway is dropped without a sign,
// as it returns nothing.
bool IGameCharacter::HasStatBlock() { return false; }
void IGameCharacter::SetStat(int32_t, int32_t) {}
void IGameCharacter::SetMoveSpeed(float) {}
void IGameCharacter::SetExp(uint64_t) {}
void IGameCharacter::SetMonsterField(int32_t, int64_t) {}
void IGameCharacter::SetLabelText(const wchar_t*) {}
void IGameCharacter::EnterBattle() {}
void IGameCharacter::SetHitDisplay(int32_t, int32_t) {}
void IGameCharacter::RefreshHitDisplay() {}
bool IGameCharacter::HasAttachedKind(int32_t) { return false; }
// Changing flags by read and write back has no lasting effect here: SetCondition(GetCondition() |
// 4) passes 0 | 4 = 4, the value is dropped, and the next read gives 0 again.
uint32_t IGameCharacter::GetCondition() { return 0; }
void IGameCharacter::SetCondition(uint32_t) {}
void IGameCharacter::SetStateValue(uint32_t) {}
void IGameCharacter::ChangeState(uint32_t, uint8_t, uint32_t) {}
bool IGameCharacter::IsRiding() { return false; }
void IGameCharacter::EndRide() {}
void IGameCharacter::PlayRideEnd(int32_t) {}
void IGameCharacter::SetRideBit(bool) {}
void IGameCharacter::Refresh() {}
void IGameCharacter::ReadFatigue() {}
void IGameCharacter::ResetFatigueStats(int32_t) {}
void IGameCharacter::AddEffect(const char*, float, uint32_t, float) {}
// The absent value is 0 and not a neutral 1, so a product with it becomes 0 and it must be tested
// before it is used as a divisor. GetScale and GetModelSize follow the same rule.
float IGameCharacter::GetEffectScale() { return 0.0f; }
float IGameCharacter::GetHeight() { return 0.0f; }
void IGameCharacter::PlaySound(const char*) {}
// A caller cannot tell from false whether the character is absent or the emotion table lacks the
// id.
bool IGameCharacter::PlayEmotion(uint32_t) { return false; }
void IGameCharacter::PlayEventItem(uint32_t) {}
void IGameCharacter::NoticeItem(const cItemData&, int32_t) {}
void IGameCharacter::OnMoneyPicked(uint16_t, uint64_t, uint32_t) {}
// Nothing is filled in and no result reports it, so the caller has to initialise the structure
// before the call.
void IGameCharacter::GetEnchantStat(sENCHANT_STAT&) {}
void IGameCharacter::SetEnchantStat(const sENCHANT_STAT&) {}
uint32_t IGameCharacter::GetStateWord() { return 0; }
void IGameCharacter::SetGauge(float) {}
void IGameCharacter::RestartHold() {}
void IGameCharacter::ChangeModel(uint32_t, int32_t, const wchar_t*, float, uint8_t) {}
void IGameCharacter::StartModelChange(uint32_t, bool) {}
void IGameCharacter::StartSecondModelChange(uint32_t) {}
void IGameCharacter::SetTypeKeyLow(uint16_t) {}
void IGameCharacter::NotifyPartnerChanged(uint32_t) {}
// The word is not written, so read it only after a true answer.
bool IGameCharacter::GetEvoSlotWord(uint32_t&) { return false; }
void IGameCharacter::SetEvoSlotWord(uint32_t) {}
// The pointer steps over rows of 14 bytes, so 17 slots take 17 * 14 = 238 bytes. The type fixes
// the row size but not the number of rows, which the compiler therefore cannot check.
void IGameCharacter::SetEvoSlots(uint8_t, const uint8_t (*)[14]) {}
void IGameCharacter::ShowLevelEffect() {}
void IGameCharacter::RefreshLevelEffects() {}
void IGameCharacter::RefreshScaleEffect() {}
void IGameCharacter::ChangeLook(uint32_t) {}
float IGameCharacter::GetScale() { return 0.0f; }
float IGameCharacter::GetModelSize() { return 0.0f; }
void IGameCharacter::SetCurrentScale(float) {}
uint32_t IGameCharacter::GetSlotValue() { return 0; }
void IGameCharacter::ApplyConditionValue(uint32_t) {}
void IGameCharacter::EndSkillCooldowns() {}
void IGameCharacter::ResetSkillCooldowns(const wchar_t*) {}
void IGameCharacter::SetLevel(int32_t) {}
void IGameCharacter::SetScale(float) {}
void IGameCharacter::SetLinkedIndex(uint16_t) {}
void IGameCharacter::SetGuild(const wchar_t*, uint32_t) {}
void IGameCharacter::SetLabelMark(uint8_t) {}
int32_t IGameCharacter::GetTeam() { return 0; }
void IGameCharacter::SetCostume(uint32_t) {}
// With no flags set, bit 0, the ride bit, reads as clear, which agrees with IsRiding answering
// false.
uint32_t IGameCharacter::GetStateFlags() { return 0; }
void IGameCharacter::Hide() {}
void IGameCharacter::SetBalloon(const wchar_t*, int32_t) {}
void IGameCharacter::ResetAttack() {}
void IGameCharacter::StartCasting() {}
void IGameCharacter::SetControlLock(int32_t, bool) {}
void IGameCharacter::RemoveTimedDummies() {}
void IGameCharacter::PlayAnimation(uint32_t, float, bool) {}
void IGameCharacter::SetAnimationFlagged(uint32_t, float, int32_t) {}
void IGameCharacter::SetSkillState(int32_t) {}
bool IGameCharacter::HasEffectProperty() { return false; }
bool IGameCharacter::HasAttackProperty() { return false; }
void IGameCharacter::AddKeyedEffect(const char*, uint32_t, uint32_t, float, float, float) {}
void IGameCharacter::RemoveKeyedEffect(uint32_t) {}
void IGameCharacter::AddLinkEffect(IGameCharacter*, IGameCharacter*, const char*, float, float, const float (&)[3]) {}
void IGameCharacter::ClearMultiTargets() {}
// -1 cannot be an entry index, so a caller can test for it before passing the answer to
// AddMultiHit as nMultiIndex.
int32_t IGameCharacter::AddMultiTarget(IGameCharacter*) { return -1; }
// The parameters match those of AddHitInfo in type and order, so a change to one list belongs in
// the other too. The array reference accepts exactly three floats, not a bare pointer.
void IGameCharacter::AddMultiHit(int32_t, uint32_t, float, void*, int32_t, const float (&)[3], IGameCharacter*, float,
                                 float, uint8_t, int32_t, int32_t, int32_t)
{
}
void IGameCharacter::AddTimedDummy(float, float, float, const char*, uint32_t, uint32_t, float, float) {}
bool IGameCharacter::HasBuff(uint32_t) { return false; }
void IGameCharacter::SetBuffStack(uint32_t, uint32_t) {}
void IGameCharacter::RemoveSealCompanion() {}
void IGameCharacter::CreateSealCompanion(uint32_t, float) {}
void IGameCharacter::SetBuffOption(uint32_t, uint32_t) {}
void IGameCharacter::AddSkill(uint32_t, uint32_t) {}
void IGameCharacter::RemoveSkill(uint32_t) {}
bool IGameCharacter::HasSkill(uint32_t) { return false; }
void IGameCharacter::StartSkillCooldown(uint32_t, double, float) {}
void IGameCharacter::ApplySkillEffects(uint32_t) {}
void IGameCharacter::MarkSkillUsed(uint32_t, bool) {}
void IGameCharacter::ClearBuffs() {}
void IGameCharacter::AddBuff(uint32_t, uint16_t, uint32_t, uint16_t, uint32_t) {}
void IGameCharacter::ShowGuildName(const wchar_t*) {}
void IGameCharacter::SetTimedBalloon(const wchar_t*, int32_t, float) {}
void IGameCharacter::PlayStateAnimation(uint32_t) {}
bool IGameCharacter::IsBattle() { return false; }
float IGameCharacter::GetHeading() { return 0.0f; }

// The vector is returned by value, so the caller owns it and may remove buffs while looping over
// it.
std::vector<IGameCharacter::sBUFF_REF> IGameCharacter::GetBuffList() { return {}; }
bool IGameCharacter::IsLoaded() { return false; }
bool IGameCharacter::IsRangedAttacker() { return false; }
bool IGameCharacter::IsRangedAnimation(uint32_t) { return false; }
uint32_t IGameCharacter::GetAttackAnimation(int32_t) { return 0; }
float IGameCharacter::GetAttackInterval() { return 0.0f; }
float IGameCharacter::GetSequenceLength(uint32_t) { return 0.0f; }
// No time is written. An implementation may report more events than it wrote: with nMax 4 and an
// answer of 6 only four entries are filled, so a loop must stop at the smaller number.
int32_t IGameCharacter::GetAttackEvents(uint32_t, float*, int32_t) { return 0; }
bool IGameCharacter::GetWorldPosition(float&, float&, float&) { return false; }
// Absence is 26 here, unlike the neighbouring getters, so a test against 0 would take a missing
// character for one with an attribute.
uint32_t IGameCharacter::GetAttribute() { return 26; }
int32_t IGameCharacter::GetHpRate() { return 0; }
// The rate is not remembered: after SetShownHpRate(200) this still gives 0, the same answer as for
// an empty gauge.
int32_t IGameCharacter::GetShownHpRate() { return 0; }
void IGameCharacter::SetShownHpRate(int32_t) {}
void IGameCharacter::AddHpRates(int32_t) {}
void IGameCharacter::SetShownHP(int32_t) {}
void IGameCharacter::AddHP(int32_t) {}
// Slot 0 may be a real slot, hence -1. Test for it before using the answer as the slot of
// StartSlotCooldownNow or UseSkill.
int32_t IGameCharacter::FindSkillSlot(uint32_t) { return -1; }
void IGameCharacter::StartSlotCooldownNow(int32_t, float) {}
void IGameCharacter::AddItemSkill(uint32_t) {}
void IGameCharacter::RememberItemSkill(uint32_t) {}
void IGameCharacter::UseTamerSkillOnTarget(int32_t) {}
void IGameCharacter::AddDS(int32_t) {}
void IGameCharacter::AddTamerValue(int32_t) {}
void IGameCharacter::SetStun(bool) {}
void IGameCharacter::SetDieMark(bool) {}
void* IGameCharacter::AddDamageInfo(int32_t, int32_t, int32_t, float, float, const int32_t (&)[5], int32_t, uint32_t,
                                    void*, float, float, int32_t, IGameCharacter*)
{
    // Null is also what the first record of a result passes as pPrevious, so handing this answer
    // to the next call simply leaves the chain empty.
    return nullptr;
}
void IGameCharacter::AddHitInfo(int32_t, uint32_t, float, void*, int32_t, const float (&)[3], IGameCharacter*, float,
                                float, uint8_t, int32_t, int32_t, int32_t)
{
}
void IGameCharacter::DropQueuedHits() {}
void IGameCharacter::AddDieEvent() {}
void IGameCharacter::AddEventInfo(int32_t, int32_t, int32_t, int32_t, int32_t) {}
// Callers must test for null before calling anything on the target.
IGameCharacter* IGameCharacter::GetAttackTarget() { return nullptr; }
float IGameCharacter::GetAttackRange() { return 0.0f; }
void IGameCharacter::RetargetForSkill(IGameCharacter*, float, int32_t, bool) {}
void IGameCharacter::SetAllControlLocks(bool) {}
uint32_t IGameCharacter::GetSkillCodeAt(int32_t) { return 0; }
void IGameCharacter::UseSkill(int32_t) {}
void IGameCharacter::ClearSkillCast() {}
void IGameCharacter::ClearCastState() {}
void IGameCharacter::EndSkill(bool, int32_t) {}
void IGameCharacter::SetDsAbsorbFlag(bool) {}
void IGameCharacter::ClearBuffShown() {}
uint32_t IGameCharacter::GetAnimation() { return 0; }
// Compare with 0xFFFF, the largest 16-bit value, to detect absence; a test against 0 would miss
// it.
uint16_t IGameCharacter::GetLinkedIndex() { return 0xFFFF; }
void IGameCharacter::SetBuffQuiet(bool) {}
void IGameCharacter::ClearPickupTarget() {}
void IGameCharacter::ResetEquipment() {}
// cItemData is known here only by the header's forward declaration. That is enough for a
// reference, but a body that reads a field needs the full definition included.
void IGameCharacter::ChangeEquipment(const cItemData&) {}

} // namespace net
