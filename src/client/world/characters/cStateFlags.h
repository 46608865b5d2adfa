#pragma once
// The 32-bit state word the server keeps for every tamer, partner and monster. Set compares each new
// word with the stored one and switches the visible consequences of every changed bit on or off: the
// rider pair, the away mark, the personal shop and its sign over the tamer, battle, death, fatigue, a
// costume part with two permanent buffs, and a label refresh. Other code reads the word (GetFlags); only
// Set changes it.
//
// The tamer and partner relations (the rider pair, the shop's hidden partner, the label and the costume)
// are reached through ICharacters; what it cannot answer is skipped. Main thread only.
//
// Files: cStateFlags.cpp (Set and the bit switches), cStateFlags_shop.cpp (the shop signs).

#include <cstdint>

class CsC_AvObject;

class cStateFlags
{
public:
    enum eFLAG : uint32_t {
        RIDE = 0x1,
        AWAY = 0x2,
        SHOP_OPEN = 0x4,
        SHOP_PREPARE = 0x8,
        LABEL_REFRESH = 0x10,
        COSTUME = 0x200,
        SPECIAL_BUFF = 0x400,
        VARIANT = 0x800,
        FATIGUE = 0x400000,
        DEAD = 0x40000000,
        BATTLE = 0x80000000,
    };

    static constexpr int32_t kCostumePart = 12;
    static constexpr uint32_t kSpecialBuff = 50106;
    static constexpr uint32_t kSpecialBuffVariant = 50107;
    static constexpr int32_t kShopSitAni = 901108;
    static constexpr int32_t kPlayModeRaid = 3;

    cStateFlags() = default;

    // All three fields zero.
    void Reset();
    // The owner's initialisation stores it.
    void SetOwner(CsC_AvObject* pOwner) { m_pOwner = pOwner; }
    // Applies a new word: nothing when it equals the stored one; stored without any action while the
    // owner is dead; otherwise every changed bit's action in the fixed order, then the base animation.
    void Set(uint32_t nNew);
    // The action of one bit value (RIDE, AWAY, ...) as it comes on or goes off; other values do nothing.
    void SwitchOn(uint32_t nNew, uint32_t nBit);
    void SwitchOff(uint32_t nNew, uint32_t nBit);

    uint32_t GetFlags() const { return m_nFlags; }
    uint32_t GetPrevFlags() const { return m_nPrevFlags; }
    CsC_AvObject* GetOwner() const { return m_pOwner; }
    bool Has(uint32_t nBit) const { return (m_nFlags & nBit) != 0; }

private:
    // The action of one bit as it comes on or goes off.
    void Switch(uint32_t nNew, uint32_t nBit, bool bOn);
    // One examined bit: acts only when it differs between the previous and the new word; true then.
    bool Examine(uint32_t nNew, uint32_t nBit);
    bool IsTamer() const;

    // --- the shop signs (cStateFlags_shop.cpp) ---
    void ShowPrepareSign();
    void ShowOpenSign();
    void RemoveOpenSign(uint32_t nNew);
    void RemovePrepareSign();
    // The usual lock: slot 0 on, slot 1 off, base animation, slot 1 on.
    static void LockUsual(CsC_AvObject* pObject);
    // Control slots 0 and 1 off and the base animation chosen again.
    static void Unlock(CsC_AvObject* pObject);
    void HidePartner();
    void ReleasePartner();

    // --- the other bits ---
    void SwitchRide(bool bOn);
    void AddSpecialBuff(uint32_t nNew);
    void RemoveSpecialBuffs();
    void SetFatigue(uint8_t bFatigue);
    void ClearRaidMarks();

    uint32_t m_nFlags = 0;
    uint32_t m_nPrevFlags = 0;
    CsC_AvObject* m_pOwner = nullptr;
};
