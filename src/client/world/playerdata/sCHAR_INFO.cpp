// The character record's reset and its hand-over to the player's tamer and partner.
#include "client/world/playerdata/sCHAR_INFO.h"

#include "client/network/cNetwork.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"

#include <cstring>

namespace {

// Stat values are numbered from 1 in the record's documentation; the array counts from 0.
constexpr int Stat(int nNumber) { return nNumber - 1; }

// The partner's enchant record word each enchant value (numbered from 1) goes to; 0: not used.
constexpr int kEnchantWord[sCHAR_INFO::kEnchantCount] = { 5, 6, 7, 9, 8, 10, 1, 2, 3, 0, 4, 0, 0 };

// The partner's further stat values (0-5) and the stat value each comes from.
constexpr int kFurtherStat[CPelkoUser::sUSER_STAT::kFurtherValues] = { 7, 4, 3, 10, 9, 14 };

void ApplyToTamer(const sCHAR_INFO& kRecord, CTamerUser& kTamer)
{
    CTamerUser::sUSER_STAT* pStat = kTamer.GetUserStat();
    if (pStat == nullptr)
        return;
    pStat->m_nLevel = kRecord.nLevel;
    // Offline the developer's stats stand.
    if (net::g_pGame == nullptr)
        return;
    // Takes the documented number, so Value(11) reads anStat[10].
    const auto Value = [&kRecord](int nNumber) { return kRecord.anStat[Stat(nNumber)]; };
    pStat->SetMaxHP(Value(1));
    pStat->SetMaxKV(Value(2));
    pStat->SetHP(Value(5));
    pStat->SetGauge2(Value(6));
    pStat->SetValue3(Value(8));
    pStat->SetExp(static_cast<int64_t>(kRecord.nExp));
    pStat->SetMoveSpeed(static_cast<float>(Value(11)));
    // The order is crossed: status 0 comes from value 4 and status 1 from value 3.
    pStat->m_anStatus[0] = Value(4);
    pStat->m_anStatus[1] = Value(3);
}

void ApplyToPartner(const sCHAR_INFO& kRecord, CPelkoUser& kPartner, bool bFull)
{
    CPelkoUser::sUSER_STAT* pStat = kPartner.GetUserStat();
    if (pStat == nullptr)
        return;
    const bool bOnline = net::g_pGame != nullptr;
    // Without a connection or bFull, the partner's stats, enchant words and team stay as they are.
    if (bOnline && bFull) {
        const auto Value = [&kRecord](int nNumber) { return kRecord.anStat[Stat(nNumber)]; };
        pStat->SetMaxHP(Value(1));
        pStat->SetMaxKV(Value(2));
        pStat->SetHP(Value(5));
        pStat->SetKV(Value(6));
        pStat->SetMoveSpeed(static_cast<float>(Value(11)));
        // For example, further value 0 comes from stat value 7, which is anStat[6].
        for (int i = 0; i < CPelkoUser::sUSER_STAT::kFurtherValues; ++i)
            pStat->SetValue(i, Value(kFurtherStat[i]));
        pStat->SetAttackSpeed(Value(12));
        pStat->SetAttackRange(Value(13));
        pStat->SetLastValue(Value(18));
        if (CPelko::sENCHANT_STAT* pEnchant = kPartner.GetEnchantStat()) {
            // Word 0 holds the grade less one: a record grade of 1 becomes 0.
            pEnchant->anWord[0] = kRecord.nEnchantGrade - 1;
            // Word 0 already holds the grade, so 0 in the table can mean "skip" without losing a
            // target. Enchant value 1 goes to word 5, while values 10, 12 and 13 go nowhere.
            for (int i = 0; i < sCHAR_INFO::kEnchantCount; ++i)
                if (kEnchantWord[i] != 0)
                    pEnchant->anWord[kEnchantWord[i]] = kRecord.anEnchant[i];
        }
        kPartner.SetTeam(kRecord.nTeam);
    }
    // Outside the bFull block, so a partial update still brings the experience up to date.
    if (bOnline)
        pStat->SetExp(static_cast<int64_t>(kRecord.nExp));
    pStat->m_nLevel = kRecord.nLevel;
    kPartner.SetRecordValue(kRecord.nPartnerValue);
    kPartner.SetSlots(kRecord.nEvoSlotCount, kRecord.aEvoSlot);
    // The record is packed: its words are copied one by one, never addressed.
    constexpr size_t kStartWords = sizeof(kRecord.anStartValue) / sizeof(uint16_t);
    constexpr size_t kElementWords = sizeof(kRecord.anElementValue) / sizeof(uint16_t);
    // anStartValue begins at byte 437 of the packed record, so a uint16_t pointer to it could be
    // misaligned. Each word is read by value and stored at bytes 0, 2 and 4 of this buffer.
    uint8_t abStart[sizeof(kRecord.anStartValue)];
    for (size_t i = 0; i < kStartWords; ++i) {
        const uint16_t nWord = kRecord.anStartValue[i];
        std::memcpy(&abStart[2 * i], &nWord, sizeof(nWord));
    }
    kPartner.SetStartValues(abStart);
    uint16_t anElement[kElementWords];
    for (size_t i = 0; i < kElementWords; ++i)
        anElement[i] = kRecord.anElementValue[i];
    kPartner.SetElementValues(anElement);
    kPartner.SetScale(kRecord.fScale, true);
}

} // namespace

// This is not a full wipe: the slot number, stats, enchant values, experience, level, scale, team
// and the other fields not touched here keep their old contents, so the caller must fill them.
void sCHAR_INFO::Init()
{
    // All 33 units are zeroed, so nothing of an older name remains behind a shorter one.
    for (int i = 0; i < kNameUnits; ++i)
        szName[i] = 0;
    nBaseEvoUnit = 0;
    for (sEVOLUTION_SLOT& kSlot : aEvoSlot)
        kSlot = sEVOLUTION_SLOT{};
    ClearTimedEntries();
    nTamerFlag = 0;
    for (sEVOLUTION_SKILL_SLOT& kSkill : aEvoSkill)
        kSkill = sEVOLUTION_SKILL_SLOT{};
    nLastValue = 0;
    kType.Clear();
}

// The five arrays are parallel and cleared together, so no index is left with a key but no end
// time.
void sCHAR_INFO::ClearTimedEntries()
{
    for (int i = 0; i < kTimedEntries; ++i) {
        anCooldownSkill[i] = 0;
        anCooldownEnd[i] = 0;
        anTimedKey[i] = 0;
        anTimedValue[i] = 0;
        anTimedEnd[i] = 0;
    }
}

// The character's class picks the branch, tamer first; bFull matters only to the partner.
void sCHAR_INFO::ApplyTo(CsC_AvObject* pCharacter, bool bFull) const
{
    if (CTamerUser* pTamer = AsTamerUser(pCharacter))
        ApplyToTamer(*this, *pTamer);
    else if (CPelkoUser* pPartner = AsPelkoUser(pCharacter))
        ApplyToPartner(*this, *pPartner, bFull);
}
