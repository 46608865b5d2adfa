#pragma once
// The buffs, debuffs and system effects the server has put on a tamer, partner or monster. Each list is
// kept in ascending end time (permanent entries last, equal end times in arrival order); the list shows
// each entry's effect model on the character it concerns, derives a hold level from stunning debuffs
// (the carrier cannot move while held) and lets debuffs expire on the server's clock. The server's buff
// messages renew a buff by removing it and adding it again.
//
// Times are the game server's seconds (net::GetGameServerTime, 0 without a game connection). Lines for
// the system log go out as game event 35 with code 3339. Main thread only.
//
// Files: cBuffList.cpp (adding, removing, holds, the update), cBuffList_effects.cpp (ShowBuffEffect and
// its effect-type table).

#include "client/table/CsBuffMng.h"

#include <cstdint>
#include <list>
#include <utility>
#include <vector>

class CsC_AvObject;

class cBuffList
{
public:
    static constexpr uint32_t kPermanent = 0xFFFFFFFFu; // end time of an entry that never ends
    static constexpr int32_t kHoldEffectClass = 107;    // a skill effect entry of this class holds

    enum eTYPE : uint16_t { TYPE_BUFF = 1, TYPE_DEBUFF = 2, TYPE_SYSTEM = 3 };
    // Hold flag bits: level 1 sets HOLD_1 (0x11), level 2 adds HOLD_2, level 3 adds HOLD_3.
    enum eHOLD : uint32_t { HOLD_1 = 0x11, HOLD_2 = 0x100, HOLD_3 = 0x1000 };

    struct sBUFF
    {
        const CsBuffMng::sBUFF_INFO* pBuff = nullptr;
        uint32_t nTargetID = 0;   // the 16-bit id of the object that shows the entry's effect
        uint32_t nEndTime = 0;    // server seconds; kPermanent
        int32_t nRemain = 0;      // seconds; -1 permanent
        uint16_t nLevel = 0;
        uint32_t nExtra = 0;
        int32_t nDuration = 0;    // the remaining seconds when added
        int32_t nStack = 1;
    };
    using BuffList = std::list<sBUFF>;

    cBuffList() = default;

    // Stores the owner; hold flags and the effect sound byte 0.
    void Init(CsC_AvObject* pOwner);
    // False when the buff table has no such buff.
    bool AddBuff(uint32_t nBuffID, uint32_t nTargetID, uint32_t nEndTime, uint16_t nLevel, uint32_t nExtra);
    // The first entry of the id in each list; the hold is computed again and the effects of the last
    // removed entry's target are taken off.
    void RemoveBuff(uint32_t nBuffID);
    bool HasBuff(uint32_t nBuffID) const;
    // The first entry of the id: buffs, then debuffs, then system effects; null when none.
    const sBUFF* FindBuff(uint32_t nBuffID) const;
    // That entry counts the stacks; false (nothing changed) when there is none.
    bool SetStack(uint32_t nBuffID, int32_t nStack);
    // The highest hold level among the debuffs whose skill has a hold effect; 0 when none. A debuff whose
    // skill the table lacks holds nothing.
    int32_t GetHoldLevel() const;
    // Per frame: one due timed key leaves; remaining times follow the server's clock; one expired debuff
    // leaves; the other debuffs' holds queue their reaction on the owner.
    void Update();
    // Buffs and debuffs go (with the loop effects they put on partners); system effects and holds stay.
    void RemoveAllBuffsAndDebuffs();
    void ClearTimedKeys() { m_kTimedKeys.clear(); }
    // Every list emptied; hold flags 0.
    void Clear();
    // Updates the time of a key or appends it.
    void SetTimedKey(uint16_t nKey, uint32_t nServerTime);
    // Shows a buff's effect on its target by the type of its skill's second effect entry.
    void ShowBuffEffect(const CsBuffMng::sBUFF_INFO* pBuff, uint32_t nBuffID, uint32_t nTargetID);

    CsC_AvObject* GetOwner() const { return m_pOwner; }
    const BuffList& GetBuffs() const { return m_kBuffs; }
    const BuffList& GetDebuffs() const { return m_kDebuffs; }
    const BuffList& GetSystemEffects() const { return m_kSystem; }
    uint32_t GetHoldFlags() const { return m_nHoldFlags; }
    const std::vector<std::pair<uint16_t, uint32_t>>& GetTimedKeys() const { return m_kTimedKeys; }
    // One-shot buff effects and buff sounds play only while it is set. Nothing in the game sets it yet.
    void SetEffectSound(uint8_t bOn) { m_bEffectSound = bOn; }

    // The hold flags of a hold level.
    static uint32_t HoldFlagsOf(int32_t nLevel);
    // Posts a line to the chat windows' system log.
    static void PostSystemLog(const wchar_t* szText);

private:
    BuffList* ListOfType(uint16_t nType);
    // Locks or frees the owner by the hold level now in force.
    void ApplyHold(int32_t nLevel);
    // Takes the loop effect (and a shading) of a buff id off an object, logging what went.
    static void RemoveEffectsOf(CsC_AvObject* pTarget, uint32_t nBuffID);
    void QueueHoldReactions(const sBUFF& kDebuff);

    CsC_AvObject* m_pOwner = nullptr;
    BuffList m_kBuffs;
    BuffList m_kDebuffs;
    BuffList m_kSystem;
    uint32_t m_nHoldFlags = 0;
    std::vector<std::pair<uint16_t, uint32_t>> m_kTimedKeys;
    uint8_t m_bEffectSound = 0;
};
