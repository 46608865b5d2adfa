#pragma once
// One item slot: the 60-byte record the server sends and the client keeps byte for byte (inventory,
// equipment, warehouses and the device's chip slots are arrays of it). Its first word packs the item
// type: the item table id in bits 0-16 and the count in bits 17-31; a slot is empty when that word is 0.
// The record is a wire format: the layout below is fixed by the static_asserts. Beyond reading and
// packing that first word, the time-limit tests and taking units away, the slot answers the queries of
// tooltips and item use (cItemData.cpp); those that depend on the time take the game server's time as
// an argument (0 without a game connection).

#include "client/table/CsItemMng.h"

#include <cstddef>
#include <cstdint>

struct cItemData
{
    static constexpr uint32_t ID_MASK = 0x1FFFF;  // bits 0-16: the item table id
    static constexpr int COUNT_SHIFT = 17;        // bits 17-31: the count (at most 32767)
    static constexpr uint32_t MAX_COUNT = 0x7FFF;

    uint32_t m_nType;           // 0: id and count (see above)
    uint8_t m_nRate;            // 4: percentage scaling the option values; the icons read it as a flag byte
    uint8_t m_nRenewal;         // 5: renewal count
    uint8_t m_nBound;           // 6: 1 = bound to the player
    uint8_t m_nByte7;           // 7: carried as received
    uint16_t m_nSocket[3];      // 8: ids of up to three attached items (0 = none)
    uint8_t m_aBytes14[4];      // 14: carried as received
    uint16_t m_nOptionKind[8];  // 18: option kinds (0 ends the list)
    uint16_t m_nOptionValue[8]; // 34: the value of each option kind
    uint8_t m_aBytes50[2];      // 50: carried as received
    static constexpr int32_t kPeriodNotStarted = -16;  // m_nUsePeriod until the item's first use
    int32_t m_nUsePeriod;       // 52: -16 not started, -1 or 0 none, else the server time it ends
    int32_t m_nEndTime;         // 56: 0 unlimited, -1 ended, else the server time the item ends

    uint32_t GetId() const { return m_nType & ID_MASK; }
    uint32_t GetCount() const { return m_nType >> COUNT_SHIFT; }
    // The first word from an id and a count (each cut to its bits).
    static uint32_t PackType(uint32_t nId, uint32_t nCount)
    {
        return (nId & ID_MASK) | ((nCount & MAX_COUNT) << COUNT_SHIFT);
    }
    // The slot carries an end time (neither 0, unlimited, nor -1, ended). Such a slot is never stacked
    // onto, merged, split or traded, whatever the server time: a passed end time still counts.
    bool IsTimeLimited() const { return m_nEndTime != 0 && m_nEndTime != -1; }
    uint8_t GetRate() const { return m_nRate; }
    // The item's period has run out: only time-limit kinds 2 and 3 run out, when the end time is -1
    // (ended) or, not 0, no later than the server time.
    bool IsTimeOver(const CsItemMng::sINFO& kRecord, int32_t nServerTime) const;
    // The end time passed: the slot is marked ended (-1).
    void SetExpired() { m_nEndTime = -1; }
    // The item's effect value: the record's base value, plus the effect values of type 16 of the skill
    // the item carries; some kinds answer their rate byte or a side-table value instead. 0 for an item
    // the table lacks.
    int32_t GetEffectValue(int32_t nServerTime) const;
    // Takes n units (n must not exceed the count); with nothing left the whole record is zeroed.
    void DecreaseCount(uint32_t n)
    {
        const uint32_t nCount = GetCount();
        if (n >= nCount) {
            *this = cItemData{};
            return;
        }
        m_nType = PackType(GetId(), nCount - n);
    }
};
static_assert(sizeof(cItemData) == 60);
static_assert(offsetof(cItemData, m_nRate) == 4);
static_assert(offsetof(cItemData, m_nRenewal) == 5);
static_assert(offsetof(cItemData, m_nBound) == 6);
static_assert(offsetof(cItemData, m_nSocket) == 8);
static_assert(offsetof(cItemData, m_aBytes14) == 14);
static_assert(offsetof(cItemData, m_nOptionKind) == 18);
static_assert(offsetof(cItemData, m_nOptionValue) == 34);
static_assert(offsetof(cItemData, m_aBytes50) == 50);
static_assert(offsetof(cItemData, m_nUsePeriod) == 52);
static_assert(offsetof(cItemData, m_nEndTime) == 56);

// The item's kind has a time limit (time-limit kinds 1, 2 and 3).
bool ItemHasTimeLimit(const CsItemMng::sINFO& kRecord);
