#pragma once
// The attack property (slot 3 of an in-world object): plays back the combat results the server reports,
// one record at a time and only when the owner's current animation allows it: the owner's own attacks
// (hit records), the damage it takes (damage records: hits, misses, blocks, knock-backs, buffs, death)
// and event messages. A hit reaction does not cut an attack short and a death waits until every pending
// damage has been shown. It also keeps the attack target and answers whether an attack can start now
// (CheckAttackRange). Main thread only.
//
// Targets, hit targets, extra targets and attackers are kept with the use counter they had when stored,
// so an object that went back to its pool (and may stand for another character now) reads as null.

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_FreeList.h"
#include "client/object/CsC_Object.h"
#include "client/object/CsC_Property.h"

#include <cstdint>
#include <list>
#include <map>

class CsC_AttackProp : public CsC_Property
{
public:
    enum eINFO_TYPE : int32_t { INFO_HIT = 0, INFO_DAMAGE = 1, INFO_EVENT = 2 };
    enum eHIT_TYPE : int32_t { HIT_NORMAL = 10, HIT_CRITICAL = 11, HIT_MISS = 12, HIT_SKILL = 13, HIT_SKILL_HELD = 15 };
    enum eDAMAGE_CODE : int32_t {
        DMG_HIT = 100,
        DMG_MISS = 101,
        DMG_BLOCK = 102,
        DMG_KNOCKBACK = 103,
        DMG_HIT_FROM = 104,
        DMG_BUFF_HIT = 105,
        DMG_BUFF = 106,
        DMG_DIE = 107,
        DMG_HIT_QUIET = 108,
    };
    // Answers of CheckAttackRange.
    enum eRANGE_STEP : int32_t {
        RANGE_START = 0,    // start attacking
        RANGE_KEEP = 1,     // keep attacking
        RANGE_APPROACH = 2, // let the current approach continue
        RANGE_BLOCKED = 4,  // in range, but the view is blocked
        RANGE_REPATH = 5,   // compute a new path to the target
        RANGE_WAIT = 6,     // wait
    };
    static constexpr uint32_t kRepathIntervalMs = 300;
    static constexpr uint32_t kSecondIntervalMs = 700;
    static constexpr uint32_t kEventHoldMs = 700;

    // Every record begins with its kind.
    struct sINFO : public NiMemObject
    {
        int32_t nInfoType = INFO_HIT;
    };

    // One of the owner's own attacks. Queued by value: the property stores a copy.
    struct sHIT_INFO : public sINFO
    {
        sHIT_INFO() { nInfoType = INFO_HIT; }
        int32_t nType = HIT_NORMAL;
        int32_t nAniID = -1;
        float fSpeed = 1.0f;
        CsC_AvObject* pLinkedEffects = nullptr; // first effect of a chain (GetNextLinkedEffect)
        int32_t nTurn = 0;                      // 1: turn toward the point
        float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
        CsC_ObjectRef<CsC_AvObject> kHitTarget;
        float fProjectileSpeed = 0.0f;
        float fProjectileAccel = 0.0f;
        uint8_t bProjectile = 0;    // 1: the attack effect flies to the target
        int32_t nAttackEffect = -1; // -1: no hit effects
        int32_t nFollowUp = -1;     // -1: none
        int32_t nLastPlay = 0;
    };

    // Damage the owner takes.
    struct sDAMAGE_INFO : public sINFO
    {
        sDAMAGE_INFO() { nInfoType = INFO_DAMAGE; }
        int32_t nCode = DMG_HIT;
        int32_t nValue1 = 0; // floating number: motion
        int32_t nValue2 = 0; // floating number: numeral set
        float fDelay = 0.0f; // seconds, counted down in state 1
        float fAngle = 0.0f; // floating number: the turn of its flight (radians)
        int32_t nDamage = 0;
        int32_t anStat[4] = {};
        int32_t nState = 0;      // 0 waiting for the start tick, 1 counting down, 2 settled
        uint32_t dwStartTick = 0; // code 106: the low 16 bits are the buff id
        uint32_t dwUnused = 0;
        float fSourceX = 0.0f, fSourceY = 0.0f; // knock-back source
        int32_t nExtra = 0;                     // absorb effect value, 0 none
        CsC_ObjectRef<CsC_AvObject> kAttacker;
    };

    // An event message for the owner's OnEventMessage.
    struct sEVENT_INFO : public sINFO
    {
        sEVENT_INFO() { nInfoType = INFO_EVENT; }
        int32_t nKind = 0;
        int32_t anValue[4] = {};
    };

    static CsC_FreeList<sHIT_INFO>& HitFreeList();
    static CsC_FreeList<sDAMAGE_INFO>& DamageFreeList();
    static CsC_FreeList<sEVENT_INFO>& EventFreeList();
    // Destroys what the three lists hold (shutdown).
    static void DestroyPools();

    CsC_AttackProp();
    ~CsC_AttackProp() override;

    // --- slots ---
    void Reset() override;
    void Release() override;
    void SetOwner(CsC_AvObject* pOwner) override;
    void Update(float fDeltaTime) override;

    // --- target ---
    // A changed target or index clears the attacking flag; the flag goes to inRange.
    void SetTarget(CsC_AvObject* pTarget, float fRange, int32_t nAttackIndex, uint8_t bFlag);
    // The hit target while it is fully loaded, else null.
    CsC_AvObject* GetTarget();
    // The attack target as set (null once it was recycled).
    CsC_AvObject* GetAttackTarget() const { return m_kTarget.Get(); }
    // The target's body range plus the attack range.
    float GetReach();
    void SetExtraTarget(int32_t nKey, CsC_AvObject* pObject);
    // The extra targets still alive, in key order.
    std::map<int32_t, CsC_AvObject*> GetExtraTargets() const;
    void ClearExtraTargets() { m_kExtraTargets.clear(); }
    // A blocked grid cell on the line between owner and target.
    bool IsViewBlocked();
    // One of eRANGE_STEP; the attack index goes to nOutIndex. Without a target: wait.
    int32_t CheckAttackRange(int32_t& nOutIndex);

    // --- queue ---
    void AddHitInfo(const sHIT_INFO& kInfo);
    void AddHitInfoReplace(const sHIT_INFO& kInfo);
    // The queued copy, valid until the record is played or dropped.
    sDAMAGE_INFO* AddDamageInfo(const sDAMAGE_INFO& kInfo);
    // A death record, played at the next Update that the death rule allows.
    void AddDieInfo();
    void AddEventInfo(int32_t nKind, int32_t nValue0, int32_t nValue1, int32_t nValue2, int32_t nValue3);
    void RemoveHitInfos();
    void CancelSkillHits();
    bool HasSkillHit() const;
    bool HasDamageCode() const;
    void ClearDamageDeltas();
    size_t GetInfoCount() const { return m_kInfos.size(); }

    void ClearHitTarget() { m_kHitTarget.Clear(); }
    CsC_AvObject* GetHitTargetRaw() const { return m_kHitTarget.Get(); }
    float GetRange() const { return m_fRange; }
    int32_t GetAttackIndex() const { return m_nAttackIndex; }
    bool IsInRange() const { return m_bInRange != 0; }

    uint8_t m_bAttacking = 0; // the game classes set and test it

private:
    struct sTIMER
    {
        int32_t bEnabled = 1;
        uint32_t dwLastTick = 0;
        uint32_t dwInterval = 0;
    };

    // Each answers whether the record was played (it is then removed and recycled).
    bool PlayHit(sHIT_INFO& kHit);
    bool PlayDamage(sDAMAGE_INFO& kDamage, float fDeltaTime);
    bool PlayEvent(sEVENT_INFO& kEvent, uint32_t dwNow);
    // The death rule: true when it ran.
    bool TryDie();
    // Floating number, absorb effect and stat changes of a shown damage.
    void ShowDamage(const sDAMAGE_INFO& kDamage);
    void ApplyStatChanges(const sDAMAGE_INFO& kDamage);
    void AddBuffEffect(uint32_t nBuffID);
    void TurnTowardAttacker(const sDAMAGE_INFO& kDamage);
    void PlayAni(int32_t nAniID, float fSpeed);
    void AddOwnTableEffect(const char* szName);
    CsC_Property* AniProp() const;
    static void RecycleInfo(sINFO* pInfo);
    static void SetChainState(CsC_AvObject* pFirst, int32_t nState);

    CsC_ObjectRef<CsC_AvObject> m_kHitTarget;
    CsC_ObjectRef<CsC_AvObject> m_kTarget;
    float m_fRange = 0.0f;
    int32_t m_nAttackIndex = 0;
    uint8_t m_bInRange = 0;
    sTIMER m_kRepathTimer;
    sTIMER m_kSecondTimer;
    std::map<int32_t, CsC_ObjectRef<CsC_AvObject>> m_kExtraTargets;
    std::list<sINFO*> m_kInfos;
    CsC_AvObject* m_pLinkedEffects = nullptr;
    uint32_t m_dwLastEventTick = 0;
};

// The owner's attack property, or null.
CsC_AttackProp* CsC_GetAttackProp(const CsC_AvObject* pObject);

// What the attack handler of the network layer fills for an attack before it queues it.
struct sATTACK_ANI
{
    int32_t nObjectKind = 0;  // the attacker's kind, for the attack animation pick
    uint8_t bAttackType2 = 0; // the attacker's IsAttackType2
    int32_t nAniID = -1;      // the attack animation
    float fSpeed = 1.0f;      // its play speed
};

// Picks the attack animation of the object and a speed at which it never lasts longer than the
// object's attack interval: end time / (min(end time, attack seconds) x 0.99).
void CsC_ChooseAttackAni(sATTACK_ANI& kAttack, CsC_AvObject* pObject);
