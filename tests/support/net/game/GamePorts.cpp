#include "GamePorts.h"

#include "net/packet/cPacket.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace test {

namespace {

using call_log::Narrow;
using call_log::Num;

} // namespace

// ---------------------------------------------------------------- FakeCharacter

void FakeCharacter::Note(const std::string& text)
{
    // The name in front tells several characters apart when their lines share a log. It also
    // separates the calls both fakes have: SetLabelMark on a character carries the prefix, on the
    // windows it does not.
    m_log.Add(m_name + ": " + text);
}

void FakeCharacter::SetHP(int32_t nHP) { Note("SetHP " + Num(nHP)); }
void FakeCharacter::SetTitle(uint16_t nTitleID) { Note("SetTitle " + Num(nTitleID)); }
void FakeCharacter::LockControl() { Note("LockControl"); }
void FakeCharacter::UnlockControl() { Note("UnlockControl"); }
void FakeCharacter::SetPos(float fX, float fY) { Note("SetPos " + Num(fX) + " " + Num(fY)); }
void FakeCharacter::StopAnimation() { Note("StopAnimation"); }
void FakeCharacter::WalkTo(float fX, float fY) { Note("WalkTo " + Num(fX) + " " + Num(fY)); }
void FakeCharacter::SetRun(bool bRun) { Note(bRun ? "SetRun 1" : "SetRun 0"); }
void FakeCharacter::ResetPath() { Note("ResetPath"); }
void FakeCharacter::ClearPortalWait() { Note("ClearPortalWait"); }
void FakeCharacter::SetAnimation(uint32_t nAniID, float fSpeed) { Note("SetAnimation " + Num(nAniID) + " " + Num(fSpeed)); }
void FakeCharacter::AddTableEffect(const char* szFile) { Note(std::string("AddTableEffect ") + szFile); }
void FakeCharacter::SetParts(uint32_t nItemID, int32_t nPart, int32_t nValue)
{
    Note("SetParts " + Num(nItemID) + " " + Num(nPart) + " " + Num(nValue));
}
// Leaves only the line; the id stays in buffs, which AddBuff fills. A test that wants to see a
// removal has to look for it in the log.
void FakeCharacter::RemoveBuff(uint32_t nBuffID) { Note("RemoveBuff " + Num(nBuffID)); }

void FakeCharacter::SetStat(int32_t nStat, int32_t nValue) { Note("SetStat " + Num(nStat) + " " + Num(nValue)); }
void FakeCharacter::SetMoveSpeed(float fSpeed) { Note("SetMoveSpeed " + Num(fSpeed)); }
// std::to_string writes the 64-bit amount in full; SetMonsterField and OnMoneyPicked do the same
// for their wide values.
void FakeCharacter::SetExp(uint64_t nExp) { Note("SetExp " + std::to_string(nExp)); }
void FakeCharacter::SetMonsterField(int32_t nField, int64_t nValue)
{
    Note("SetMonsterField " + Num(nField) + " " + std::to_string(nValue));
}
// The log holds byte strings, so wide text passes through Narrow before it is joined to the line.
void FakeCharacter::SetLabelText(const wchar_t* szText) { Note("SetLabelText " + Narrow(szText)); }
void FakeCharacter::EnterBattle() { Note("EnterBattle"); }
void FakeCharacter::SetHitDisplay(int32_t nKind, int32_t nValue) { Note("SetHitDisplay " + Num(nKind) + " " + Num(nValue)); }
void FakeCharacter::RefreshHitDisplay() { Note("RefreshHitDisplay"); }
void FakeCharacter::SetCondition(uint32_t nFlags)
{
    Note("SetCondition " + Num(nFlags));
    // The new flags replace the old ones and are not merged: with condition at 5, SetCondition(2)
    // leaves 2, not 7.
    condition = nFlags;
}
void FakeCharacter::SetStateValue(uint32_t nValue) { Note("SetStateValue " + Num(nValue)); }
void FakeCharacter::ChangeState(uint32_t nA, uint8_t nKind, uint32_t nB)
{
    Note("ChangeState " + Num(nA) + " " + Num(nKind) + " " + Num(nB));
}
void FakeCharacter::EndRide()
{
    Note("EndRide");
    // The fake keeps this state itself, so code that looks at riding after the call sees the ride
    // as over. PlayRideEnd and SetRideBit leave it alone.
    riding = false;
}
void FakeCharacter::PlayRideEnd(int32_t nStep) { Note("PlayRideEnd " + Num(nStep)); }
void FakeCharacter::SetRideBit(bool bSet) { Note(std::string("SetRideBit ") + (bSet ? "1" : "0")); }
void FakeCharacter::Refresh() { Note("Refresh"); }
void FakeCharacter::ReadFatigue() { Note("ReadFatigue"); }
void FakeCharacter::ResetFatigueStats(int32_t nIndex) { Note("ResetFatigueStats " + Num(nIndex)); }
void FakeCharacter::AddEffect(const char* szFile, float fScale, uint32_t nFlags, float fRaise)
{
    Note(std::string("AddEffect ") + szFile + " " + Num(fScale) + " " + Num(nFlags) + " " + Num(fRaise));
}
void FakeCharacter::PlaySound(const char* szFile) { Note(std::string("PlaySound ") + szFile); }
void FakeCharacter::PlayEventItem(uint32_t nItemID) { Note("PlayEventItem " + Num(nItemID)); }
void FakeCharacter::NoticeItem(const cItemData& kItem, int32_t nCode)
{
    // Item id and count are joined by an x, then comes the code: id 100, count 3 and code 1 give
    // "NoticeItem 100x3 1".
    Note("NoticeItem " + Num(kItem.GetId()) + "x" + Num(kItem.GetCount()) + " " + Num(nCode));
}
void FakeCharacter::OnMoneyPicked(uint16_t nPickerID, uint64_t nBase, uint32_t nBonus)
{
    Note("OnMoneyPicked " + Num(nPickerID) + " " + std::to_string(nBase) + " " + Num(nBonus));
}
bool FakeCharacter::PlayEmotion(uint32_t nEmotionID)
{
    Note("PlayEmotion " + Num(nEmotionID));
    // The emotion is reported as played whatever the id, so a caller's path for a refused emotion
    // is not reached through this fake.
    return true;
}
void FakeCharacter::SetEnchantStat(const sENCHANT_STAT& kStat)
{
    Note("SetEnchantStat " + Num(kStat.nKind) + " " + Num(kStat.nAttack) + " " + Num(kStat.nValue12));
    // The line shows three fields of the record; the whole of it is kept here for tests that check
    // the others. A later call overwrites it, so only the last one can be read.
    enchant = kStat;
}
void FakeCharacter::ChangeModel(uint32_t nTypeKey, int32_t nSlot, const wchar_t* szName, float fScale, uint8_t nValue)
{
    Note("ChangeModel " + Num(nTypeKey) + " " + Num(nSlot) + " " + Narrow(szName) + " " + Num(fScale) + " " + Num(nValue));
}
void FakeCharacter::StartModelChange(uint32_t nModelID, bool bFlag)
{
    Note("StartModelChange " + Num(nModelID) + (bFlag ? " 1" : " 0"));
}
void FakeCharacter::StartSecondModelChange(uint32_t nModelID) { Note("StartSecondModelChange " + Num(nModelID)); }
void FakeCharacter::SetTypeKeyLow(uint16_t nLow) { Note("SetTypeKeyLow " + Num(nLow)); }
void FakeCharacter::NotifyPartnerChanged(uint32_t nModelID) { Note("NotifyPartnerChanged " + Num(nModelID)); }
// The word is written even when the answer is false, so a caller must go by the returned flag and
// not by a changed nWord. SetEvoSlotWord changes the word this reads but not hasEvoSlot, which has
// to be set apart from it.
bool FakeCharacter::GetEvoSlotWord(uint32_t& nWord)
{
    nWord = evoSlotWord;
    return hasEvoSlot;
}
void FakeCharacter::SetEvoSlotWord(uint32_t nWord)
{
    Note("SetEvoSlotWord " + Num(nWord));
    evoSlotWord = nWord;
}
void FakeCharacter::AddSkill(uint32_t nSkillCode, uint32_t nValue) { Note("AddSkill " + Num(nSkillCode) + " " + Num(nValue)); }
void FakeCharacter::RemoveSkill(uint32_t nSkillCode) { Note("RemoveSkill " + Num(nSkillCode)); }
void FakeCharacter::StartSkillCooldown(uint32_t nSkillCode, double dStart, float fLength)
{
    Note("StartSkillCooldown " + Num(nSkillCode) + " " + Num(dStart) + " " + Num(fLength));
}
void FakeCharacter::SetGauge(float fGauge) { Note("SetGauge " + Num(fGauge)); }
void FakeCharacter::RestartHold() { Note("RestartHold"); }
void FakeCharacter::ApplySkillEffects(uint32_t nSkillCode) { Note("ApplySkillEffects " + Num(nSkillCode)); }
void FakeCharacter::MarkSkillUsed(uint32_t nSkillCode, bool bEvent)
{
    // The suffix appears only when bEvent is set, so an expected line without it also asserts that
    // the flag was false.
    Note("MarkSkillUsed " + Num(nSkillCode) + (bEvent ? " event" : ""));
}
// Answers from x and y, the same fields GetWorldPosition reads, so both queries agree on where the
// character stands. SetPos and WalkTo only leave a line and do not move these fields.
bool FakeCharacter::GetPosition(float& fX, float& fY)
{
    fX = x;
    fY = y;
    return true;
}
void FakeCharacter::ClearBuffs() { Note("ClearBuffs"); }
void FakeCharacter::ClearBuffShown() { Note("ClearBuffShown"); }
void FakeCharacter::SetBuffQuiet(bool bQuiet) { Note("SetBuffQuiet " + Num(bQuiet)); }
void FakeCharacter::SetAllControlLocks(bool bLock) { Note("SetAllControlLocks " + Num(bLock)); }
void FakeCharacter::ClearPickupTarget() { Note("ClearPickupTarget"); }
void FakeCharacter::ResetEquipment() { Note("ResetEquipment"); }
void FakeCharacter::ChangeEquipment(const cItemData& kItem)
{
    // The rate is taken straight from the item's field and ends the line, so two items with the
    // same id and count but another rate give different lines.
    Note("ChangeEquipment " + Num(kItem.GetId()) + " " + Num(kItem.GetCount()) + " " + Num(kItem.m_nRate));
}
void FakeCharacter::AddBuff(uint32_t nBuffID, uint16_t nOwnerUID, uint32_t nEndTime, uint16_t nLevel, uint32_t nExtra)
{
    Note("AddBuff " + Num(nBuffID) + " " + Num(nOwnerUID) + " " + Num(nEndTime) + " " + Num(nLevel) + " " + Num(nExtra));
    // Keeps the id apart from the log, so a buff can be looked up without matching the end time or
    // level in the line. Neither RemoveBuff nor ClearBuffs takes it out again.
    buffs.insert(nBuffID);
}

void FakeCharacter::SetLevel(int32_t nLevel) { Note("SetLevel " + Num(nLevel)); }
void FakeCharacter::SetScale(float fScale) { Note("SetScale " + Num(fScale)); }
void FakeCharacter::SetLinkedIndex(uint16_t nIndex) { Note("SetLinkedIndex " + Num(nIndex)); }
void FakeCharacter::SetGuild(const wchar_t* szName, uint32_t nValue) { Note("SetGuild " + Narrow(szName) + " " + Num(nValue)); }
void FakeCharacter::SetLabelMark(uint8_t nMark) { Note("SetLabelMark " + Num(nMark)); }
void FakeCharacter::SetCostume(uint32_t nItemID) { Note("SetCostume " + Num(nItemID)); }
void FakeCharacter::Hide() { Note("Hide"); }
void FakeCharacter::ShowGuildName(const wchar_t* szGuildName) { Note("ShowGuildName " + Narrow(szGuildName)); }
void FakeCharacter::SetTimedBalloon(const wchar_t* szText, int32_t nStyle, float fSeconds)
{
    Note("SetTimedBalloon " + Narrow(szText) + " " + Num(nStyle) + " " + Num(fSeconds));
}
void FakeCharacter::PlayStateAnimation(uint32_t nAniID) { Note("PlayStateAnimation " + Num(nAniID)); }
void FakeCharacter::SetBalloon(const wchar_t* szText, int32_t nStyle) { Note("SetBalloon " + Narrow(szText) + " " + Num(nStyle)); }
void FakeCharacter::ResetAttack() { Note("ResetAttack"); }
void FakeCharacter::StartCasting() { Note("StartCasting"); }
void FakeCharacter::SetControlLock(int32_t nSlot, bool bLock) { Note("SetControlLock " + Num(nSlot) + " " + Num(bLock)); }
void FakeCharacter::RemoveTimedDummies() { Note("RemoveTimedDummies"); }
void FakeCharacter::AddTimedDummy(float fX, float fY, float fZ, const char* szEffect, uint32_t nKey, uint32_t nFlags,
                                  float fScale, float fSeconds)
{
    char flags[16];
    // The flags are written in hex, unlike the other numbers of the line: 16 becomes "0x10", while
    // 0 stays a plain "0" because %# adds no prefix to zero. The longest result, "0xffffffff",
    // takes 11 bytes with its terminator and fits the buffer.
    snprintf(flags, sizeof(flags), "%#x", nFlags);
    Note("AddTimedDummy " + Num(fX) + " " + Num(fY) + " " + Num(fZ) + " " + szEffect + " " + Num(nKey) + " " + flags + " " +
         Num(fScale) + " " + Num(fSeconds));
}
void FakeCharacter::SetBuffStack(uint32_t nBuffID, uint32_t nStack) { Note("SetBuffStack " + Num(nBuffID) + " " + Num(nStack)); }

// Copies at most nMax times but returns the full number held, so the answer may exceed what was
// written: with three events and nMax 2, two are written and 3 is returned. The skipped first
// argument has no influence, so every animation gets the same events.
int32_t FakeCharacter::GetAttackEvents(uint32_t, float* pTimes, int32_t nMax)
{
    const int32_t nHeld = static_cast<int32_t>(attackEvents.size());
    for (int32_t i = 0; i < nHeld && i < nMax; ++i)
        pTimes[i] = attackEvents[static_cast<size_t>(i)];
    // A reportedEvents of 0 or more overrides the count without touching the times, which lets a
    // test claim, say, 5 events while only 3 times were filled in. A negative value means the real
    // count is returned.
    return reportedEvents >= 0 ? reportedEvents : nHeld;
}

bool FakeCharacter::GetWorldPosition(float& fX, float& fY, float& fZ)
{
    fX = x;
    fY = y;
    fZ = z;
    return true;
}

void FakeCharacter::SetShownHpRate(int32_t nRate)
{
    // Only the shown rate changes here; hpRate keeps its value, so a test can hold the two apart.
    // SetShownHP, by contrast, changes no field.
    shownHpRate = nRate;
    Note("SetShownHpRate " + Num(nRate));
}
void FakeCharacter::SetShownHP(int32_t nHP) { Note("SetShownHP " + Num(nHP)); }
void FakeCharacter::AddHP(int32_t nDelta) { Note("AddHP " + Num(nDelta)); }
void FakeCharacter::AddHpRates(int32_t nDelta)
{
    // Both rates move by the same delta, so any gap between them stays. Nothing is clamped: an
    // hpRate of 10 with a delta of -30 becomes -20, and the test sees exactly what the caller
    // asked for.
    hpRate += nDelta;
    shownHpRate += nDelta;
    Note("AddHpRates " + Num(nDelta));
}
// The index in skillSlots is the slot number, and the first match wins if a code is held twice.
// With slots {70, 80}, code 80 gives 1 and an unknown code gives -1. GetSkillCodeAt is the way
// back from slot to code.
int32_t FakeCharacter::FindSkillSlot(uint32_t nSkillCode)
{
    for (size_t i = 0; i < skillSlots.size(); ++i)
        if (skillSlots[i] == nSkillCode)
            return static_cast<int32_t>(i);
    return -1;
}
void FakeCharacter::StartSlotCooldownNow(int32_t nSlot, float fLength)
{
    Note("StartSlotCooldownNow " + Num(nSlot) + " " + Num(fLength));
}
void FakeCharacter::AddItemSkill(uint32_t nSkillCode) { Note("AddItemSkill " + Num(nSkillCode)); }
void FakeCharacter::RememberItemSkill(uint32_t nSkillCode) { Note("RememberItemSkill " + Num(nSkillCode)); }
void FakeCharacter::UseTamerSkillOnTarget(int32_t nSlot) { Note("UseTamerSkillOnTarget " + Num(nSlot)); }
void FakeCharacter::AddDS(int32_t nDelta) { Note("AddDS " + Num(nDelta)); }
void FakeCharacter::AddTamerValue(int32_t nDelta) { Note("AddTamerValue " + Num(nDelta)); }
void FakeCharacter::SetStun(bool bStun)
{
    stunned = bStun;
    Note(std::string("SetStun ") + (bStun ? "1" : "0"));
}
void FakeCharacter::SetDieMark(bool bDead) { Note(std::string("SetDieMark ") + (bDead ? "1" : "0")); }

void* FakeCharacter::AddDamageInfo(int32_t nKind, int32_t nCritical, int32_t nMonster, float fHitTime, float fAngle,
                                   const int32_t (&aValues)[5], int32_t nActivation, uint32_t nTick, void* pPrevious,
                                   float fSourceX, float fSourceY, int32_t nFast, net::IGameCharacter* pAttacker)
{
    // The braces leave the values empty at first, because a C array cannot initialise the record's
    // container directly. They are copied in below; the parameter is a reference to exactly five
    // elements, so the length is fixed at compile time.
    Damage kDamage{nKind, nCritical, nMonster, fHitTime, fAngle, {}, nActivation, nTick, pPrevious, fSourceX, fSourceY,
                   nFast, pAttacker};
    std::copy(std::begin(aValues), std::end(aValues), kDamage.values.begin());
    damages.push_back(kDamage);
    // Only the kind and the first value reach the log. Angle, tick, source position, attacker and
    // the remaining values have to be read from damages.
    Note("AddDamageInfo " + Num(nKind) + " " + Num(aValues[0]));
    // Gives the caller the address of the stored record as its handle. It can come back as
    // pPrevious of a later call or as pLastDamage of a hit, so a test can check the chain by
    // comparing pointers. This relies on damages keeping its elements in place while more are
    // added.
    return &damages.back();
}

void FakeCharacter::AddHitInfo(int32_t nKind, uint32_t nAniID, float fSpeed, void* pLastDamage, int32_t nMapMonster,
                               const float (&aTarget)[3], net::IGameCharacter* pTarget, float fStartSpeed,
                               float fAccel, uint8_t bRanged, int32_t nAttributeEffect, int32_t nMultiIndex,
                               int32_t nExtra)
{
    // The target position is copied, so the caller's array may go away after the call. The target
    // character and the last damage are kept as plain pointers and must outlive any test code that
    // follows them.
    hits.push_back(Hit{nKind, nAniID, fSpeed, pLastDamage, nMapMonster, {aTarget[0], aTarget[1], aTarget[2]}, pTarget,
                       fStartSpeed, fAccel, bRanged, nAttributeEffect, nMultiIndex, nExtra});
    Note("AddHitInfo " + Num(nKind));
}

void FakeCharacter::DropQueuedHits() { Note("DropQueuedHits"); }
void FakeCharacter::PlayAnimation(uint32_t nAniID, float fSpeed, bool bNextSequence)
{
    Note("PlayAnimation " + Num(nAniID) + " " + Num(fSpeed) + " " + Num(bNextSequence));
}
void FakeCharacter::SetAnimationFlagged(uint32_t nAniID, float fSpeed, int32_t nFlag)
{
    Note("SetAnimationFlagged " + Num(nAniID) + " " + Num(fSpeed) + " " + Num(nFlag));
}
void FakeCharacter::SetSkillState(int32_t nState) { Note("SetSkillState " + Num(nState)); }
void FakeCharacter::AddKeyedEffect(const char* szFile, uint32_t nKey, uint32_t nFlags, float fLifetime, float fScale,
                                   float fRaise)
{
    Note(std::string("AddKeyedEffect ") + szFile + " " + Num(nKey) + " " + Num(nFlags) + " " + Num(fLifetime) + " " +
         Num(fScale) + " " + Num(fRaise));
}
void FakeCharacter::RemoveKeyedEffect(uint32_t nKey) { Note("RemoveKeyedEffect " + Num(nKey)); }
void FakeCharacter::AddLinkEffect(net::IGameCharacter* pFrom, net::IGameCharacter* pTo, const char* szFile, float fWidth,
                                  float fLifetime, const float (&aPosition)[3])
{
    // The record holds the two ends and the position, the line holds file, width and lifetime; a
    // full check of a link needs both.
    links.push_back(Link{pFrom, pTo, {aPosition[0], aPosition[1], aPosition[2]}});
    Note(std::string("AddLinkEffect ") + szFile + " " + Num(fWidth) + " " + Num(fLifetime));
}
void FakeCharacter::ClearMultiTargets()
{
    // Emptying the list also restarts the numbering: the next AddMultiTarget returns 0 again.
    multiTargets.clear();
    Note("ClearMultiTargets");
}
int32_t FakeCharacter::AddMultiTarget(net::IGameCharacter* pTarget)
{
    multiTargets.push_back(pTarget);
    Note("AddMultiTarget");
    // The answer is the index of the target just added, so the first gets 0 and the second 1.
    // Targets are not compared, so adding the same one twice yields two indices.
    return static_cast<int32_t>(multiTargets.size()) - 1;
}
void FakeCharacter::AddMultiHit(int32_t nKind, uint32_t nAniID, float fSpeed, void* pLastDamage, int32_t nMapMonster,
                                const float (&aTarget)[3], net::IGameCharacter* pTarget, float fStartSpeed,
                                float fAccel, uint8_t bRanged, int32_t nAttributeEffect, int32_t nMultiIndex,
                                int32_t nExtra)
{
    // Goes into the same hits list as AddHitInfo, so the order across both kinds of hit is kept.
    // The record does not say which call made it; the log line does, and it adds the multi index.
    hits.push_back(Hit{nKind, nAniID, fSpeed, pLastDamage, nMapMonster, {aTarget[0], aTarget[1], aTarget[2]}, pTarget,
                       fStartSpeed, fAccel, bRanged, nAttributeEffect, nMultiIndex, nExtra});
    Note("AddMultiHit " + Num(nKind) + " " + Num(nMultiIndex));
}
void FakeCharacter::AddDieEvent() { Note("AddDieEvent"); }
void FakeCharacter::AddEventInfo(int32_t nKind, int32_t nA, int32_t nB, int32_t nC, int32_t nD)
{
    Note("AddEventInfo " + Num(nKind) + " " + Num(nA) + " " + Num(nB) + " " + Num(nC) + " " + Num(nD));
}

void FakeCharacter::RetargetForSkill(net::IGameCharacter* pTarget, float fDistance, int32_t nSkillIndex, bool bRangeFlag)
{
    // The interface pointer is turned back into a fake to get at its name. The cast gives null for
    // a null target as well as for a character of another class, and both are written as "?".
    const auto* pFake = dynamic_cast<FakeCharacter*>(pTarget);
    Note("RetargetForSkill " + (pFake != nullptr ? pFake->Name() : std::string("?")) + " " + Num(fDistance) + " " +
         Num(nSkillIndex) + (bRangeFlag ? " 1" : " 0"));
}
uint32_t FakeCharacter::GetSkillCodeAt(int32_t nSlot)
{
    // A negative slot or one past the end gives 0 instead of reading outside the list. With slots
    // {70, 80}, slot 1 gives 80 and slot 2 gives 0.
    return nSlot >= 0 && static_cast<size_t>(nSlot) < skillSlots.size() ? skillSlots[static_cast<size_t>(nSlot)] : 0;
}
void FakeCharacter::UseSkill(int32_t nSlot) { Note("UseSkill " + Num(nSlot)); }
void FakeCharacter::ClearSkillCast() { Note("ClearSkillCast"); }
void FakeCharacter::ClearCastState() { Note("ClearCastState"); }
void FakeCharacter::EndSkill(bool bSuccess, int32_t nSkill)
{
    Note(std::string("EndSkill ") + (bSuccess ? "1 " : "0 ") + Num(nSkill));
}

void FakeGameWindows::StartWarning(float fMilliseconds) { m_log.Add("StartWarning " + Num(fMilliseconds)); }
void FakeGameWindows::RebuildQuestWindows() { m_log.Add("RebuildQuestWindows"); }

void FakeGameWindows::ShowDamageNumber(int32_t nValue, float fX, float fY, float fZ, float fAngle, int32_t nStyle,
                                       int32_t nFlag)
{
    // Position, angle and flag are only in this record; the line has just the value and the style,
    // so expected logs need no coordinates.
    numbers.push_back(Number{nValue, fX, fY, fZ, fAngle, nStyle, nFlag});
    m_log.Add("ShowDamageNumber " + Num(nValue) + " " + Num(nStyle));
}

void FakeCharacter::SetDsAbsorbFlag(bool bSet) { Note(std::string("SetDsAbsorbFlag ") + (bSet ? "1" : "0")); }

// ---------------------------------------------------------------- FakeGameWindows

void FakeGameWindows::UnbindHatchWindow() { m_log.Add("UnbindHatchWindow"); }
bool FakeGameWindows::ShowPelkoTalk(int32_t nTalkID, const net::sPELKO_TALK_CONTEXT* pContext)
{
    m_log.Add("ShowPelkoTalk " + Num(nTalkID));
    // The context is copied, since the pointer may be good only during the call. The flag before
    // it records whether one was passed at all: a null gives false and an empty context, which a
    // test could not otherwise tell from a real but empty one.
    talks.push_back({ nTalkID, pContext != nullptr, pContext != nullptr ? *pContext : net::sPELKO_TALK_CONTEXT{} });
    return true;
}
void FakeGameWindows::ResetGotchaWindow() { m_log.Add("ResetGotchaWindow"); }
void FakeGameWindows::OpenGotchaWindow(uint32_t nValue, uint32_t nCountSum, uint32_t nNext)
{
    m_log.Add("OpenGotchaWindow " + Num(nValue) + " " + Num(nCountSum) + " " + Num(nNext));
}
void FakeGameWindows::ApplyGotchaResult(const sGOTCHA_RESULT& kResult)
{
    gotchaResults.push_back(kResult);
    m_log.Add("ApplyGotchaResult " + Num(kResult.nMode));
}
void FakeGameWindows::OpenInventoryWindows() { m_log.Add("OpenInventoryWindows"); }
void FakeGameWindows::AddItemShowEntry(uint32_t nItemID) { m_log.Add("AddItemShowEntry " + Num(nItemID)); }
void FakeGameWindows::ReadElementResult(int32_t nResult, cPacket& kPacket)
{
    // Starts at 0 so that the recorded word has a defined value before the read.
    uint32_t nWord = 0;
    // Takes a word out of the packet, as a reader of the result would, so the packet's read
    // position moves on for whatever the caller reads next. The word is kept in elementWords and
    // does not appear in the line.
    kPacket.pop(nWord);
    m_log.Add("ReadElementResult " + Num(nResult));
    elementWords.push_back(nWord);
}
void FakeGameWindows::SetAccessoryValues(const sACCESSORY_VALUES& kValues, bool bRefresh)
{
    m_log.Add(std::string("SetAccessoryValues") + (bRefresh ? " refresh" : ""));
    // One entry per call, in order, whether or not a refresh was asked for; the refresh shows only
    // as a suffix in the log.
    accessories.push_back(kValues);
}
void FakeGameWindows::SetLabelMark(uint8_t nMark) { m_log.Add("SetLabelMark " + Num(nMark)); }
void FakeGameWindows::ClearPopUpTarget() { m_log.Add("ClearPopUpTarget"); }
void FakeGameWindows::RefreshCaption() { m_log.Add("RefreshCaption"); }
void FakeGameWindows::RefreshMainButton() { m_log.Add("RefreshMainButton"); }
void FakeGameWindows::SetTitleEditable(bool bEditable) { m_log.Add("SetTitleEditable " + Num(bEditable ? 1 : 0)); }
void FakeGameWindows::OnSellingStopped() { m_log.Add("OnSellingStopped"); }
void FakeGameWindows::OnOwnShopListed() { m_log.Add("OnOwnShopListed"); }
void FakeGameWindows::OnListAnswer(uint32_t nResult) { m_log.Add("OnListAnswer " + Num(nResult)); }
void FakeGameWindows::OnCollectAnswer(uint32_t nResult) { m_log.Add("OnCollectAnswer " + Num(nResult)); }
void FakeGameWindows::OnWithdrawAnswer() { m_log.Add("OnWithdrawAnswer"); }
void FakeGameWindows::ReleaseQuestArrow(int32_t nTargetKind) { m_log.Add("ReleaseQuestArrow " + Num(nTargetKind)); }
void FakeGameWindows::SetCardVoteData(uint32_t nRenewTime, const uint32_t (&aCountsA)[5], const uint32_t (&aCountsB)[5])
{
    m_log.Add("SetCardVoteData " + Num(nRenewTime));
    // Both count arrays start empty and are then copied from the five-element parameters, so the
    // record does not depend on the caller's memory. The line names only the renew time.
    CardVote vote{nRenewTime, {}, {}};
    std::copy(std::begin(aCountsA), std::end(aCountsA), vote.countsA.begin());
    std::copy(std::begin(aCountsB), std::end(aCountsB), vote.countsB.begin());
    cardVotes.push_back(vote);
}
void FakeGameWindows::CloseSeparate(int32_t nOwnerType) { m_log.Add("CloseSeparate " + Num(nOwnerType)); }
void FakeGameWindows::OpenVantorMatch() { m_log.Add("OpenVantorMatch"); }
void FakeGameWindows::SetVantorMatchTimes(const char* szUpdateTime, uint32_t nValidUntil)
{
    vantor.updateTime = szUpdateTime;
    vantor.validUntil = nValidUntil;
    m_log.Add("SetVantorMatchTimes " + Num(nValidUntil));
}
void FakeGameWindows::SetVantorMatchTotal(int32_t nTeam, uint32_t nTotal)
{
    // Team 2 goes to index 1 and every other number to index 0, so team 1 lands in totals[0]. The
    // line keeps the team number as it was passed.
    vantor.totals[nTeam == 2 ? 1 : 0] = nTotal;
    m_log.Add("SetVantorMatchTotal " + Num(nTeam) + " " + Num(nTotal));
}
void FakeGameWindows::SetVantorMatchOwn(uint32_t nContribution, uint16_t nRanking, int32_t nTeam)
{
    // SetVantorMatchContribution writes the same field, so the later of the two calls decides what
    // a test reads here.
    vantor.contribution = nContribution;
    vantor.ranking = nRanking;
    vantor.team = nTeam;
    m_log.Add("SetVantorMatchOwn " + Num(nContribution) + " " + Num(nRanking) + " " + Num(nTeam));
}
void FakeGameWindows::SetVantorMatchLists(const net::sVANTOR_ROW (&aFirst)[net::kVantorRows],
                                          const net::sVANTOR_ROW (&aSecond)[net::kVantorRows])
{
    // assign replaces the earlier rows, so after each call both lists hold exactly kVantorRows
    // entries, unused ones included. The line has no contents, which makes these lists the place
    // to check them.
    vantor.first.assign(std::begin(aFirst), std::end(aFirst));
    vantor.second.assign(std::begin(aSecond), std::end(aSecond));
    m_log.Add("SetVantorMatchLists");
}
void FakeGameWindows::SetVantorMatchContribution(uint32_t nContribution)
{
    vantor.contribution = nContribution;
    m_log.Add("SetVantorMatchContribution " + Num(nContribution));
}
// Plays the player's choice in the window: slot and count come from fields of the fake. Both are
// written even when handInHeld is false, so the caller must go by the answer.
bool FakeGameWindows::GetVantorMatchHandIn(int32_t& nInvenSlot, uint32_t& nCount)
{
    nInvenSlot = vantor.handInSlot;
    nCount = vantor.handInCount;
    return vantor.handInHeld;
}
void FakeGameWindows::ResetVantorMatchCount() { m_log.Add("ResetVantorMatchCount"); }
void FakeGameWindows::RefreshVantorMatch() { m_log.Add("RefreshVantorMatch"); }
void FakeGameWindows::ClosePersonStore() { m_log.Add("ClosePersonStore"); }
void FakeGameWindows::ClearBossList() { m_log.Add("ClearBossList"); }
void FakeGameWindows::AddBoss(const sBOSS_ENTRY& kEntry)
{
    m_log.Add("AddBoss " + Num(kEntry.nBossID) + " " + Num(kEntry.nFlag) + " " + Num(kEntry.nValue) + " " +
              Num(kEntry.nCount));
}

void FakeGameWindows::NotifyWindow(int32_t nType, int32_t nSubType, int32_t nEvent)
{
    m_log.Add("NotifyWindow " + Num(nType) + " " + Num(nSubType) + " " + Num(nEvent));
}
void FakeGameWindows::NotifyTamerWindow() { m_log.Add("NotifyTamerWindow"); }
void FakeGameWindows::RefreshTamerNameAndGuild() { m_log.Add("RefreshTamerNameAndGuild"); }
void FakeGameWindows::PlayInterfaceSound(int32_t nSound) { m_log.Add("PlayInterfaceSound " + Num(nSound)); }
void FakeGameWindows::OpenSprite(int32_t nSubID, int32_t nOpenValue, int32_t nAutoOpen)
{
    m_log.Add("OpenSprite " + Num(nSubID) + " " + Num(nOpenValue) + " " + Num(nAutoOpen));
    // Together with the erase in CloseSprite this tracks which sprites are open at the moment,
    // while the log keeps the whole history of opening and closing.
    shownSprites.insert(nSubID);
}
void FakeGameWindows::CloseSprite(int32_t nSubID)
{
    m_log.Add("CloseSprite " + Num(nSubID));
    shownSprites.erase(nSubID);
}
void FakeGameWindows::RestartQuizTimer() { m_log.Add("RestartQuizTimer"); }
void FakeGameWindows::PlayInterfaceSoundFile(const char* szFile)
{
    m_log.Add(std::string("PlayInterfaceSoundFile ") + szFile);
}
void FakeGameWindows::AddGlobalMessage(int32_t nKind, const char* szText1, const char* szText2, const char* szText3,
                                       const char* szText4)
{
    m_log.Add("AddGlobalMessage " + std::to_string(nKind));
    // The line has only the kind; the four texts are found in the announcement, in the order they
    // were passed.
    announcements.push_back(Announcement{nKind, {szText1, szText2, szText3, szText4}});
}
void FakeGameWindows::DeleteNameDialog() { m_log.Add("DeleteNameDialog"); }
void FakeGameWindows::RefreshOnServerNotice() { m_log.Add("RefreshOnServerNotice"); }
void FakeGameWindows::SetHatchStep(int32_t nStep) { m_log.Add("SetHatchStep " + Num(nStep)); }
void FakeGameWindows::EndEnchantWait() { m_log.Add("EndEnchantWait"); }
void FakeGameWindows::NotifyEnchantStats() { m_log.Add("NotifyEnchantStats"); }
void FakeGameWindows::RefreshEnchant() { m_log.Add("RefreshEnchant"); }
void FakeGameWindows::PlayEnchant(int32_t nPlay, uint32_t nItem) { m_log.Add("PlayEnchant " + Num(nPlay) + " " + Num(nItem)); }
void FakeGameWindows::AddGuildMark(uint32_t nA, uint32_t nB, uint32_t nC)
{
    m_log.Add("AddGuildMark " + Num(nA) + " " + Num(nB) + " " + Num(nC));
}
void FakeGameWindows::AddMark(uint32_t nID, uint32_t nValue) { m_log.Add("AddMark " + Num(nID) + " " + Num(nValue)); }
void FakeGameWindows::RemoveMark(uint32_t nID) { m_log.Add("RemoveMark " + Num(nID)); }
void FakeGameWindows::ClearRaidRank()
{
    m_log.Add("ClearRaidRank");
    // Starts a new ranking, so raidRows holds only what was added since the last clear.
    raidRows.clear();
}
// Adds no line, unlike the other setters of this class: a ranking of many rows shows in the log
// only as its ClearRaidRank. Check the rows in raidRows.
void FakeGameWindows::AddRaidRankRow(const sRAID_RANK_ROW& kRow) { raidRows.push_back(kRow); }

// ---------------------------------------------------------------- FakeGamePorts

FakeGamePorts::FakeGamePorts() : m_previousWindows(net::SetGameWindows(&windows))
{
    // Passes the lines reported through byType into the log of this object. The callback holds
    // this pointer, so the object must stay at its address for as long as the callback can run.
    byType.kOnCall = [this](const std::string& line) { log.Add(line); };
}

FakeGamePorts::~FakeGamePorts()
{
    // Puts back what was installed before, so no pointer to the dying windows fake stays behind.
    // If several of these objects exist, they must be destroyed in reverse order of creation, or
    // an older pointer would be restored too early.
    net::SetGameWindows(m_previousWindows);
}

// ---------------------------------------------------------------- partner care, seals, evolution store

void FakeCharacter::SetEvoSlots(uint8_t nCount, const uint8_t (*pSlots)[14])
{
    // Copies the whole table whatever nCount says, so the caller must pass rows of 14 bytes that
    // fill all of evoSlots, even when fewer are in use. The count itself is only logged.
    std::memcpy(evoSlots, pSlots, sizeof(evoSlots));
    Note("SetEvoSlots " + Num(nCount));
}
void FakeCharacter::ShowLevelEffect() { Note("ShowLevelEffect"); }
void FakeCharacter::RefreshLevelEffects() { Note("RefreshLevelEffects"); }
void FakeCharacter::RefreshScaleEffect() { Note("RefreshScaleEffect"); }
void FakeCharacter::ChangeLook(uint32_t nCreatureID) { Note("ChangeLook " + Num(nCreatureID)); }
void FakeCharacter::SetCurrentScale(float fScale) { Note("SetCurrentScale " + Num(fScale)); }
void FakeCharacter::ApplyConditionValue(uint32_t nValue) { Note("ApplyConditionValue " + Num(nValue)); }
void FakeCharacter::EndSkillCooldowns() { Note("EndSkillCooldowns"); }
void FakeCharacter::ResetSkillCooldowns(const wchar_t* szLine) { Note("ResetSkillCooldowns " + Narrow(szLine)); }
void FakeCharacter::RemoveSealCompanion() { Note("RemoveSealCompanion"); }
void FakeCharacter::CreateSealCompanion(uint32_t nModelID, float fSize)
{
    Note("CreateSealCompanion " + Num(nModelID) + " " + Num(fSize));
}
void FakeCharacter::SetBuffOption(uint32_t nOption, uint32_t nEndTime)
{
    Note("SetBuffOption " + Num(nOption) + " " + Num(nEndTime));
}

void FakeGameWindows::NotifyCapsuleEvolution(bool bSuccess)
{
    // The outcome is written as 1 or 0, the form the other yes-or-no lines use, so expected logs
    // stay uniform.
    m_log.Add(std::string("NotifyCapsuleEvolution ") + (bSuccess ? "1" : "0"));
}
void FakeGameWindows::SetTacticsAniMode(int32_t nMode) { m_log.Add("SetTacticsAniMode " + Num(nMode)); }
void FakeGameWindows::StartTacticsAni(uint32_t nModelID) { m_log.Add("StartTacticsAni " + Num(nModelID)); }

// ---------------------------------------------------------------- item requests and cash storage

} // namespace test
