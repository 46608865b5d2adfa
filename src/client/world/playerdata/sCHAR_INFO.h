#pragma once
// The character record: 855 packed bytes, the same on the wire and in memory. The start data keeps one
// for the player's tamer and one for the current partner; the mercenary partners held in reserve are
// six more. Only the fields named below are read by this client; the others are carried as received,
// so a record handed back to the server or to a partner object is the one that came in.

#include "client/world/characters/cType.h"

#include <cstddef>
#include <cstdint>

class CsC_AvObject;

#pragma pack(push, 1)

// One evolution slot of a partner: the skill mastery word (bits 26-31 the mastery level, bits 0-25 its
// experience), a flag word (bit 0: the slot is opened; bit 8: riding opened), the unspent skill points
// and the levels of skills 0-4, one byte each.
struct sEVOLUTION_SLOT
{
    static constexpr uint32_t FLAG_OPENED = 0x1;
    static constexpr uint32_t FLAG_RIDE = 0x100;
    static constexpr int kRecordSkillLevels = 5;  // a sixth skill's level lives beside the record

    uint32_t nPacked;
    uint32_t nFlags;
    uint8_t aBytes[6];

    bool IsOpened() const { return (nFlags & FLAG_OPENED) != 0; }
    bool IsRideOpened() const { return (nFlags & FLAG_RIDE) != 0; }
    int32_t GetMasteryLevel() const { return static_cast<int32_t>(nPacked >> 26); }
    int32_t GetMasteryExp() const { return static_cast<int32_t>(nPacked & 0x3FFFFFFu); }
    uint8_t GetSkillPoints() const { return aBytes[0]; }
    void SetSkillPoints(uint8_t nPoints) { aBytes[0] = nPoints; }
};

// The partner's skills kept per evolution form: 17 records, packed as received (a free record has key
// 0, a free skill slot code 0).
struct sEVOLUTION_SKILL_SLOT
{
    static constexpr int kCount = 17;

    uint8_t nKey;          // the form's evolution slot number
    uint32_t anSkill[2];   // skill codes
    uint32_t anExtra[2];   // the server times at which the two skills' running cooldowns end
};

struct sCHAR_INFO
{
    static constexpr int kStatCount = 18;
    static constexpr int kEnchantCount = 13;
    static constexpr int kNameUnits = 33;
    static constexpr int kEvolutionSlots = 17;
    static constexpr int kTimedEntries = 5;
    // Enchant values 7, 8, 9 and 11: the levels of the four enchant kinds.
    static constexpr int kEnchantLevelIndex[4] = { 6, 7, 8, 10 };

    int32_t nSlotNumber;                 // 0: the record's place in a storage list
    cType kType;                         // 4: model (type id) and key; type id 0 = empty record
    uint8_t nTeam;                       // 8
    int32_t anStat[kStatCount];          // 9
    uint16_t anEnchant[kEnchantCount];   // 81
    uint64_t nExp;                       // 107
    int16_t nLevel;                      // 115
    int16_t nEnchantGrade;               // 117: stored one lower
    float fScale;                        // 119
    uint8_t nByte123;                    // 123: carried as received
    wchar_t szName[kNameUnits];          // 124: NUL-terminated
    uint32_t nBaseEvoUnit;               // 190: the key of the partner's evolution tree
    uint8_t nEvoSlotCount;               // 194
    int32_t nPartnerValue;               // 195: kept in the partner object as received
    sEVOLUTION_SLOT aEvoSlot[kEvolutionSlots];       // 199
    uint16_t anStartValue[3];            // 437
    uint16_t anElementValue[10];         // 443
    int32_t anCooldownSkill[kTimedEntries];  // 463
    int32_t anCooldownEnd[kTimedEntries];    // 483
    int32_t anTimedKey[kTimedEntries];       // 503
    int32_t anTimedValue[kTimedEntries];     // 523
    int32_t anTimedEnd[kTimedEntries];       // 543
    uint8_t nTamerFlag;                  // 563
    sEVOLUTION_SKILL_SLOT aEvoSkill[sEVOLUTION_SKILL_SLOT::kCount]; // 564
    uint16_t nLastValue;                 // 853: carried as received; the player's tamer: its seal leader

    // Empties what a new character's record must not keep: the name, the base creature id, the
    // evolution slots, the five-entry arrays, the tamer flag, the evolution skill records and the last
    // value; the type word is cleared.
    void Init();
    // Zeroes the five-entry arrays (cooldowns and timed skills).
    void ClearTimedEntries();
    // Hands the record to the character it describes (sCHAR_INFO.cpp): the player's tamer (class 13)
    // takes its level and, with a game connection, its gauges, experience, move speed and status
    // values; the player's partner (class 11) takes, with a game connection and bFull, its stats, enchant
    // record and team, with a game connection its experience, and always its level, record value,
    // evolution slots, start and element values and scale. Other classes take nothing.
    void ApplyTo(CsC_AvObject* pCharacter, bool bFull) const;

    // The record holds a partner (or a character): its model is not 0.
    bool IsUsed() const { return kType.GetTypeID() != 0; }
    // The player's tamer record: the card id of its seal leader (0: none), which the seal collection keeps.
    uint16_t GetSealLeader() const { return nLastValue; }
    void SetSealLeader(uint16_t nCardID) { nLastValue = nCardID; }
    // The level of enchant kind 0-3.
    uint16_t GetEnchantLevel(int nKind) const { return anEnchant[kEnchantLevelIndex[nKind]]; }
};

#pragma pack(pop)

static_assert(sizeof(sEVOLUTION_SLOT) == 14);
static_assert(sizeof(sEVOLUTION_SKILL_SLOT) == 17);
static_assert(sizeof(sCHAR_INFO) == 855);
static_assert(offsetof(sCHAR_INFO, kType) == 4);
static_assert(offsetof(sCHAR_INFO, anEnchant) + 2 * sCHAR_INFO::kEnchantLevelIndex[0] == 93);
static_assert(offsetof(sCHAR_INFO, anEnchant) + 2 * sCHAR_INFO::kEnchantLevelIndex[1] == 95);
static_assert(offsetof(sCHAR_INFO, anEnchant) + 2 * sCHAR_INFO::kEnchantLevelIndex[2] == 97);
static_assert(offsetof(sCHAR_INFO, anEnchant) + 2 * sCHAR_INFO::kEnchantLevelIndex[3] == 101);
static_assert(offsetof(sCHAR_INFO, nExp) == 107);
static_assert(offsetof(sCHAR_INFO, nLevel) == 115);
static_assert(offsetof(sCHAR_INFO, fScale) == 119);
static_assert(offsetof(sCHAR_INFO, szName) == 124);
static_assert(offsetof(sCHAR_INFO, nBaseEvoUnit) == 190);
static_assert(offsetof(sCHAR_INFO, aEvoSlot) == 199);
static_assert(offsetof(sCHAR_INFO, aEvoSlot) + sizeof(sEVOLUTION_SLOT) * sCHAR_INFO::kEvolutionSlots == 437);
static_assert(offsetof(sCHAR_INFO, nTamerFlag) == 563);
static_assert(offsetof(sCHAR_INFO, aEvoSkill) == 564);
static_assert(offsetof(sCHAR_INFO, nLastValue) == 853);
