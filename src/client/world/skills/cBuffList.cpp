/*
 * Tracks what the server put on one character and turns it into a movement lock, effects and
 * queued reactions. An entry goes from AddBuff into the list of its type; the hold level is then
 * worked out anew from the whole debuff list instead of being counted up and down. Update
 * refreshes the remaining times and sends an expired debuff through RemoveBuff, the same path as
 * an explicit removal, so locks and effects are undone in one place. Init must supply the owner
 * before locks or reactions can reach a character.
 */
#include "client/world/skills/cBuffList.h"

#include "client/network/GameEvents.h"
#include "client/network/GameRules.h"
#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/object/SEffectMgr.h"
#include "client/table/CsSkillMng.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/FindObjectByUID16.h"
#include "client/world/ICharacters.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr float kHoldReactionDelay = 1.5f;

// Cut to 32 bits to match nEndTime, so that both can be compared and subtracted as unsigned
// seconds.
uint32_t ServerTime()
{
    return static_cast<uint32_t>(net::GetGameServerTime());
}

const CsSkillMng::sINFO* FindSkill(int32_t nCode)
{
    if (nCode == 0 || g_pSkillMng == nullptr)
        return nullptr;
    return FindRecord(g_pSkillMng->GetSkillMap(), static_cast<uint32_t>(nCode));
}

// The debuff's skill (null when the table lacks it) and whether one of its effect entries holds.
bool Holds(const CsSkillMng::sINFO* pSkill)
{
    if (pSkill == nullptr)
        return false;
    return std::any_of(std::begin(pSkill->aApply), std::end(pSkill->aApply), [](const CsSkillMng::sAPPLY& kApply) {
        return kApply.nSubType == cBuffList::kHoldEffectClass;
    });
}

// The cast back to signed makes an overdue entry negative: end 100 at time 103 gives -3. An entry
// exactly one second overdue also gives -1, so -1 alone does not prove that an entry is permanent.
int32_t RemainOf(uint32_t nEndTime, uint32_t nNow)
{
    return nEndTime == cBuffList::kPermanent ? -1 : static_cast<int32_t>(nEndTime - nNow);
}

// The first entry of the id leaves the list; true when there was one (its target goes to nTarget).
bool RemoveFirst(cBuffList::BuffList& kList, uint32_t nBuffID, uint32_t& nTarget)
{
    const auto it = std::find_if(kList.begin(), kList.end(), [nBuffID](const cBuffList::sBUFF& kEntry) {
        // Only the low 16 bits of the id count: 0x19CE7 finds the entry of buff 0x9CE7 (40167).
        return kEntry.pBuff->nID == (nBuffID & 0xFFFFu);
    });
    if (it == kList.end())
        return false;
    // Read before the erase, which invalidates the iterator.
    nTarget = it->nTargetID;
    kList.erase(it);
    return true;
}

} // namespace

// The bits add up: level 1 gives 0x11, level 2 gives 0x111, level 3 and above 0x1111.
uint32_t cBuffList::HoldFlagsOf(int32_t nLevel)
{
    if (nLevel < 1)
        return 0;
    uint32_t nFlags = HOLD_1;
    if (nLevel >= 2)
        nFlags |= HOLD_2;
    if (nLevel >= 3)
        nFlags |= HOLD_3;
    return nFlags;
}

void cBuffList::PostSystemLog(const wchar_t* szText)
{
    net::ShowChatLine(szText, net::kChatLineNotice);
}

void cBuffList::Init(CsC_AvObject* pOwner)
{
    m_pOwner = pOwner;
    m_nHoldFlags = 0;
    m_bEffectSound = 0;
}

cBuffList::BuffList* cBuffList::ListOfType(uint16_t nType)
{
    switch (nType) {
    case TYPE_BUFF:
        return &m_kBuffs;
    case TYPE_DEBUFF:
        return &m_kDebuffs;
    case TYPE_SYSTEM:
        return &m_kSystem;
    default:
        return nullptr;
    }
}

// True means that the buff table knows the id, not that an entry was stored: a buff of a type
// without a list still shows its effects and returns true.
bool cBuffList::AddBuff(uint32_t nBuffID, uint32_t nTargetID, uint32_t nEndTime, uint16_t nLevel, uint32_t nExtra)
{
    const CsBuffMng::sBUFF_INFO* pBuff = g_pBuffMng != nullptr ? g_pBuffMng->FindBuff(nBuffID) : nullptr;
    if (pBuff == nullptr)
        return false;

    sBUFF kEntry;
    kEntry.pBuff = pBuff;
    kEntry.nTargetID = nTargetID & 0xFFFFu;
    kEntry.nEndTime = nEndTime;
    kEntry.nRemain = RemainOf(nEndTime, ServerTime());
    kEntry.nLevel = nLevel;
    kEntry.nExtra = nExtra;
    kEntry.nDuration = kEntry.nRemain;
    // An entry of another buff type has no list and is not kept.
    if (BuffList* pList = ListOfType(pBuff->GetBuffType())) {
        // Inserts before the first entry that ends later. With ends 100, 200 and 300, a new 200
        // lands behind the old 200. kPermanent is the largest value, so permanent entries gather
        // at the end without a special case.
        const auto it = std::find_if(pList->begin(), pList->end(),
                                     [nEndTime](const sBUFF& kOther) { return kOther.nEndTime > nEndTime; });
        pList->insert(it, kEntry);
    }

    if (m_pOwner != nullptr && pBuff->szEffect[0] != '\0') {
        if (CsC_EffectProp* pEffects = m_pOwner->GetEffectProp()) {
            char szPath[160];
            std::snprintf(szPath, sizeof szPath, "System\\Buff\\%s.nif", pBuff->szEffect);
            pEffects->AddTableEffect(szPath);
        }
    }
    // Must follow the insertion, so that the new debuff counts. A level of 0 is not applied here:
    // adding a buff never clears a hold, only RemoveBuff does that.
    const int32_t nHold = GetHoldLevel();
    if (nHold >= 1)
        ApplyHold(nHold);
    ShowBuffEffect(pBuff, nBuffID, nTargetID);
    return true;
}

// A level below 1 clears the flags but leaves the control lock alone; RemoveBuff releases the lock
// itself before it calls this.
void cBuffList::ApplyHold(int32_t nLevel)
{
    if (nLevel < 1) {
        m_nHoldFlags = 0;
        return;
    }
    if (m_pOwner != nullptr) {
        m_pOwner->DeletePath();
        m_pOwner->SetControlLock(0, 1);
    }
    m_nHoldFlags = HoldFlagsOf(nLevel);
}

// The skill only decides whether a debuff holds; the level comes from the buff record. Levels do
// not add up: two holding debuffs of levels 1 and 2 give 2.
int32_t cBuffList::GetHoldLevel() const
{
    int32_t nLevel = 0;
    for (const sBUFF& kDebuff : m_kDebuffs) {
        if (Holds(FindSkill(kDebuff.pBuff->GetSkillCode())))
            nLevel = std::max<int32_t>(nLevel, kDebuff.pBuff->GetHoldLevel());
    }
    return nLevel;
}

void cBuffList::RemoveBuff(uint32_t nBuffID)
{
    uint32_t nTarget = 0;
    bool bRemoved = false;
    // RemoveFirst stands left of the || so that it runs for each list; the other way round, a hit
    // in the first list would skip the rest.
    for (BuffList* pList : { &m_kBuffs, &m_kDebuffs, &m_kSystem })
        bRemoved = RemoveFirst(*pList, nBuffID, nTarget) || bRemoved;

    // A riding owner keeps its present lock and hold flags. Otherwise the lock is released first
    // and set again by ApplyHold if another debuff still holds; in the opposite order the release
    // would undo that hold.
    if (m_pOwner == nullptr || !GetCharacters().IsRiding(m_pOwner)) {
        if (m_pOwner != nullptr)
            m_pOwner->SetControlLock(0, 0);
        ApplyHold(GetHoldLevel());
    }
    if (!bRemoved || nTarget == 0)
        return;
    if (CsC_AvObject* pTarget = FindObjectByUID16(static_cast<uint16_t>(nTarget)))
        RemoveEffectsOf(pTarget, nBuffID);
}

void cBuffList::RemoveEffectsOf(CsC_AvObject* pTarget, uint32_t nBuffID)
{
    const uint32_t nTargetID = static_cast<uint32_t>(pTarget->GetID()) & 0xFFFFu;
    wchar_t szLine[128];
    CsC_EffectProp* pEffects = pTarget->GetEffectProp();
    if (pEffects != nullptr && pEffects->RemoveBuffEffect(static_cast<int32_t>(nBuffID))) {
        std::swprintf(szLine, std::size(szLine), L"Delete LoopEffect BuffID : %d / TargetID : %d",
                      static_cast<int>(nBuffID), static_cast<int>(nTargetID));
        PostSystemLog(szLine);
    }
    if (g_pSEffectMgr != nullptr && g_pSEffectMgr->RemoveShaderEffect(pTarget, static_cast<int32_t>(nBuffID))) {
        std::swprintf(szLine, std::size(szLine), L"Delete SEffect Shading TargetID : %d", static_cast<int>(nTargetID));
        PostSystemLog(szLine);
    }
}

bool cBuffList::HasBuff(uint32_t nBuffID) const
{
    return FindBuff(nBuffID) != nullptr;
}

// The list nodes stay in place, so the pointer survives other adds and removals, but not the
// removal of its own entry.
const cBuffList::sBUFF* cBuffList::FindBuff(uint32_t nBuffID) const
{
    for (const BuffList* pList : { &m_kBuffs, &m_kDebuffs, &m_kSystem }) {
        for (const sBUFF& kEntry : *pList)
            if (kEntry.pBuff->nID == (nBuffID & 0xFFFFu))
                return &kEntry;
    }
    return nullptr;
}

bool cBuffList::SetStack(uint32_t nBuffID, int32_t nStack)
{
    // The entry is one of this list's own: only the lookup is shared.
    auto* pEntry = const_cast<sBUFF*>(FindBuff(nBuffID));
    if (pEntry == nullptr)
        return false;
    pEntry->nStack = nStack;
    return true;
}

void cBuffList::Update()
{
    const uint32_t nNow = ServerTime();
    const auto itKey = std::find_if(m_kTimedKeys.begin(), m_kTimedKeys.end(),
                                    [nNow](const std::pair<uint16_t, uint32_t>& kKey) { return kKey.second <= nNow; });
    if (itKey != m_kTimedKeys.end())
        m_kTimedKeys.erase(itKey);

    // Buffs are only refreshed: one past its end stays listed, with 0 or less remaining, until
    // RemoveBuff takes it.
    for (sBUFF& kBuff : m_kBuffs)
        kBuff.nRemain = RemainOf(kBuff.nEndTime, nNow);
    for (auto it = m_kDebuffs.begin(); it != m_kDebuffs.end(); ++it) {
        it->nRemain = RemainOf(it->nEndTime, nNow);
        // The end time is tested as well because a permanent entry's -1 would otherwise pass for
        // expired.
        if (it->nEndTime != kPermanent && it->nRemain <= 0) {
            // One expiry per update: the rest of the list waits for the next one.
            RemoveBuff(it->pBuff->nID);
            // RemoveBuff has erased the node the iterator stands on, so the loop must not advance
            // it.
            break;
        }
        QueueHoldReactions(*it);
    }
    for (sBUFF& kSystem : m_kSystem)
        kSystem.nRemain = RemainOf(kSystem.nEndTime, nNow);
}

void cBuffList::QueueHoldReactions(const sBUFF& kDebuff)
{
    if (m_pOwner == nullptr)
        return;
    const CsSkillMng::sINFO* pSkill = FindSkill(kDebuff.pBuff->GetSkillCode());
    CsC_AttackProp* pAttack = CsC_GetAttackProp(m_pOwner);
    if (pSkill == nullptr || pAttack == nullptr)
        return;
    for (const CsSkillMng::sAPPLY& kApply : pSkill->aApply) {
        // Asked again before each add, so nothing is queued while the owner already has a damage
        // code.
        if (kApply.nSubType != kHoldEffectClass || pAttack->HasDamageCode())
            continue;
        CsC_AttackProp::sDAMAGE_INFO kInfo;
        kInfo.nCode = CsC_AttackProp::DMG_BUFF;
        kInfo.nValue1 = m_pOwner->IsKindOf(CHAR_CLASS_MONSTER) ? 1 : 0;
        kInfo.fDelay = kHoldReactionDelay;
        kInfo.kAttacker.Set(FindObjectByUID16(static_cast<uint16_t>(kDebuff.nTargetID)));
        kInfo.dwStartTick = kDebuff.pBuff->nID; // the buff id rides in the low 16 bits
        pAttack->AddDamageInfo(kInfo);
    }
}

void cBuffList::RemoveAllBuffsAndDebuffs()
{
    // The effects go first, because the target and buff ids needed to find them are in the entries
    // cleared below.
    for (const BuffList* pList : { &m_kBuffs, &m_kDebuffs }) {
        for (const sBUFF& kEntry : *pList) {
            CsC_AvObject* pTarget = FindObjectByUID16(static_cast<uint16_t>(kEntry.nTargetID));
            if (pTarget != nullptr && pTarget->IsKindOf(CHAR_CLASS_PELKO))
                RemoveEffectsOf(pTarget, kEntry.pBuff->nID);
        }
    }
    m_kBuffs.clear();
    m_kDebuffs.clear();
}

// Drops the records only: effects already shown and the owner's control lock are not touched, and
// the owner stays set.
void cBuffList::Clear()
{
    m_kBuffs.clear();
    m_kDebuffs.clear();
    m_kSystem.clear();
    m_kTimedKeys.clear();
    m_nHoldFlags = 0;
}

void cBuffList::SetTimedKey(uint16_t nKey, uint32_t nServerTime)
{
    // Overwriting a known key keeps one time per key, so an earlier time cannot make a renewed key
    // fall due.
    for (auto& kKey : m_kTimedKeys) {
        if (kKey.first == nKey) {
            kKey.second = nServerTime;
            return;
        }
    }
    m_kTimedKeys.emplace_back(nKey, nServerTime);
}
