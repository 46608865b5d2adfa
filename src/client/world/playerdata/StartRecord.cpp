/*
 * Copies login and partner-change entries into the player data's character records. Two shared
 * helpers build up the common part: type, name and stats first, then experience and level on top.
 * The tamer needs nothing more, a partner adds its own fields, and a partner change uses only the
 * smaller helper so that experience and level survive.
 */
#include "client/world/playerdata/StartRecord.h"

#include "client/network/GamePayloads.h"
#include "client/world/playerdata/sCHAR_INFO.h"

#include <algorithm>
#include <cstring>

namespace {

using Entry = sStartCharacterEntry;

// The record is packed: its arrays are written element by element, never through a pointer.
void FillTypeNameAndStats(const Entry& kEntry, sCHAR_INFO& kRecord)
{
    kRecord.kType = kEntry.nType;
    // One unit is held back for the terminator. The loop below writes every unit, so a shorter
    // name leaves no tail of the previous one.
    const size_t nUnits = std::min<size_t>(kEntry.strName.size(), sCHAR_INFO::kNameUnits - 1);
    for (int i = 0; i < sCHAR_INFO::kNameUnits; ++i)
        kRecord.szName[i] = static_cast<size_t>(i) < nUnits ? kEntry.strName[static_cast<size_t>(i)] : L'\0';
    for (int i = 0; i < sCHAR_INFO::kStatCount; ++i)
        kRecord.anStat[i] = kEntry.aStat[i];
}

void FillCommon(const Entry& kEntry, sCHAR_INFO& kRecord)
{
    FillTypeNameAndStats(kEntry, kRecord);
    kRecord.nExp = kEntry.nExp;
    kRecord.nLevel = static_cast<int16_t>(kEntry.nLevel);
}

} // namespace

void FillTamerRecord(const Entry& kEntry, sCHAR_INFO& kRecord)
{
    FillCommon(kEntry, kRecord);
}

void FillPartnerRecord(const Entry& kEntry, sCHAR_INFO& kRecord)
{
    // The message has fewer enchant values than the record, so the record's remaining ones keep
    // their content. The equalities below guard the raw slot copy and the entry loop against
    // running past either side.
    static_assert(Entry::kEnchantCount < sCHAR_INFO::kEnchantCount);
    static_assert(Entry::kEvoSlotCount == sCHAR_INFO::kEvolutionSlots);
    static_assert(Entry::kEvoSlotSize == sizeof(sEVOLUTION_SLOT));
    static_assert(Entry::kEntryCount == sEVOLUTION_SKILL_SLOT::kCount);

    FillCommon(kEntry, kRecord);
    kRecord.nTeam = kEntry.nExtraByte;
    for (int i = 0; i < Entry::kEnchantCount; ++i)
        kRecord.anEnchant[i] = kEntry.aEnchant[i];
    kRecord.nEnchantGrade = static_cast<int16_t>(kEntry.nEnchantKind);
    kRecord.fScale = kEntry.fScale;
    kRecord.nByte123 = kEntry.nByteC;
    kRecord.nBaseEvoUnit = kEntry.nBaseEvoUnitIDX;
    // Only the count is capped, so a received 20 is stored as 16; the loop below still copies
    // every slot.
    kRecord.nEvoSlotCount = std::min<uint8_t>(kEntry.nEvoSlotCount, sCHAR_INFO::kEvolutionSlots - 1);
    for (int i = 0; i < sCHAR_INFO::kEvolutionSlots; ++i)
        std::memcpy(&kRecord.aEvoSlot[i], kEntry.aEvoSlot[i], sizeof(sEVOLUTION_SLOT));
    for (int i = 0; i < 3; ++i)
        kRecord.anStartValue[i] = kEntry.aThreeWords[i];
    for (int i = 0; i < 10; ++i)
        kRecord.anElementValue[i] = kEntry.aTenWords[i];
    for (int i = 0; i < sEVOLUTION_SKILL_SLOT::kCount; ++i) {
        const bool bReceived = i < std::min<int>(kEntry.nEntryCount, Entry::kEntryCount);
        // Entries past the received count are written as zeros, so a shorter list clears what an
        // earlier one left.
        const Entry::sENTRY kFrom = bReceived ? kEntry.aEntry[i] : Entry::sENTRY{};
        sEVOLUTION_SKILL_SLOT& kTo = kRecord.aEvoSkill[i];
        kTo.nKey = kFrom.nKey;
        kTo.anSkill[0] = kFrom.aValue[0];
        kTo.anSkill[1] = kFrom.aValue[1];
        kTo.anExtra[0] = kFrom.aValue[2];
        kTo.anExtra[1] = kFrom.aValue[3];
    }
    kRecord.nLastValue = kEntry.nWordF;
}

void FillChangedPartner(const Entry& kEntry, sCHAR_INFO& kRecord)
{
    FillTypeNameAndStats(kEntry, kRecord);
    kRecord.fScale = kEntry.fScale;
    kRecord.nByte123 = kEntry.nByteC;
}
