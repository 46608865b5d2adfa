#pragma once
// What the data trade centre reads and writes of a stored partner record (the 855-byte sCHAR_INFO of the
// player's mercenary partners): one reading for the model, the selection page and the exchange pages.
//
// The record's documentation names the scale, the four enchant values at offsets 93, 95, 97 and 101 and the
// evolution slots; the trade's other fields are placed by their widths and order:
//   - the species is the base evolution unit (the key of the partner's evolution tree, offset 190), the
//     creature id the creature list, the explanation sheet and the exchange rules use;
//   - the hatch level is the byte after the scale (offset 123);
//   - the enchant level is the 16-bit enchant grade (offset 117);
//   - the two arrays of six enchant values are the first twelve 16-bit enchant values (offsets 81 and 93),
//     so that the second array's entries 0, 1, 2 and 4 are the four enchant values at 93, 95, 97 and 101.
// A tactics slot number (1..6, as the pages and the wire carry it) names record number - 1.

#include "client/world/playerdata/sCHAR_INFO.h"

#include <cstdint>

namespace DataTradeRecord {

constexpr int kEnchantValues = 6;
// The low bits of an evolution slot's two words that a trade carries.
constexpr uint32_t kMasteryBits = 0x3FFFFFFu;
constexpr uint32_t kStateBits = 0xFu;

inline uint32_t CreatureID(const sCHAR_INFO& kRecord)
{
    return kRecord.nBaseEvoUnit;
}

inline uint8_t HatchLevel(const sCHAR_INFO& kRecord)
{
    return kRecord.nByte123;
}
inline void SetHatchLevel(sCHAR_INFO& kRecord, uint8_t nLevel)
{
    kRecord.nByte123 = nLevel;
}

inline uint16_t EnchantLevel(const sCHAR_INFO& kRecord)
{
    return static_cast<uint16_t>(kRecord.nEnchantGrade);
}
inline void SetEnchantLevel(sCHAR_INFO& kRecord, uint16_t nLevel)
{
    kRecord.nEnchantGrade = static_cast<int16_t>(nLevel);
}

// Entry i (0..5) of the first and the second enchant array.
inline uint16_t FirstEnchant(const sCHAR_INFO& kRecord, int i)
{
    return kRecord.anEnchant[i];
}
inline uint16_t SecondEnchant(const sCHAR_INFO& kRecord, int i)
{
    return kRecord.anEnchant[kEnchantValues + i];
}
inline void SetFirstEnchant(sCHAR_INFO& kRecord, int i, uint16_t nValue)
{
    kRecord.anEnchant[i] = nValue;
}
inline void SetSecondEnchant(sCHAR_INFO& kRecord, int i, uint16_t nValue)
{
    kRecord.anEnchant[kEnchantValues + i] = nValue;
}

// The state bits of evolution slot k (0..16).
inline uint32_t EvolutionState(const sCHAR_INFO& kRecord, int k)
{
    return kRecord.aEvoSlot[k].nFlags & kStateBits;
}

// The record of a tactics slot number, null for a number naming none (or without player data).
sCHAR_INFO* FindBySlot(int nSlot);

} // namespace DataTradeRecord
