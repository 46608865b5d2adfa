// The bonus formulas: apply entries, the partner's and the tamer's equipment, sockets, options and buffs.

#include "FormulaTables.h"

#include "client/shell/formula/GameFormula.h"

#include "net/ServerTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace formula_test;
using sEQUIP_SLOT = IGameFormulaPlayer::sEQUIP_SLOT;
using sBUFF = IGameFormulaPlayer::sBUFF;

namespace {

// Creature 1001 (base-stat kind 2, families 7, 8 and 9) at level 10 with size 1.5 has max HP 2000,
// max Kvessa 300, attack 201, critical 42, defence 102, evasion 43 and attack speed 1400 ms.
const std::vector<int16_t> kStats = { 1000, 200, 55, 33, 0, 25, 101, 1400, 300, 77 };

// Fills the tables in the constructor but doesn't load them, so a test can still change or add
// records before it calls LoadTables. The player's slots and buffs are read at each formula call
// and may change at any time. Stats are named by code: 3 max HP, 4 max Kvessa, 5 attack, 6
// critical, 7 defence, 8 evasion, 10 attack speed, 12 hit rate.
class GameFormulaEquipTest : public FormulaTablesTest {
protected:
    GameFormulaEquipTest()
    {
        // This row is added to the creature's own stats after size: max HP is 1000 × 1.5 + 500 =
        // 2000 and attack truncate(101 × 1.5) + 50 = 201. Max Kvessa (200 + 100) and evasion (33 +
        // 10) take no size.
        CsBaseMng::sLEVEL_BASE kPelko = LevelBase(2, 10);
        kPelko.nMaxHP = 500;
        kPelko.nMaxDS = 100;
        kPelko.nDefence = 20;
        kPelko.nEvasion = 10;
        kPelko.nCritical = 5;
        kPelko.nAttack = 50;
        kPelko.nHitRate = 7;
        m_vecPelkoBase = { kPelko };
        CsBaseMng::sLEVEL_BASE kTamer = LevelBase(2, 10);
        kTamer.nMaxHP = 400;
        kTamer.nMaxDS = 90;
        kTamer.nAttack = 30;
        kTamer.nDefence = 20;
        m_vecTamerBase = { kTamer };
        // Base-stat kind 2 leads tamer 7 to the level row above.
        m_vecTamer = { Tamer(7, 2) };

        CsPelkoMng::sINFO kCreature = Pelko(1001, 2, 3, 0, kStats);
        // A partner item counts only if its skill's family is one of these three or 17.
        kCreature.nCol15 = 7;
        kCreature.nCol17 = 8;
        kCreature.nCol19 = 9;
        m_vecPelko = { kCreature };

        // Skills 500, 501 and 502 differ in family, to test the family rule. Skill 510 gives 7 max
        // HP and is used in sockets; 520 gives 10 attack.
        m_vecSkill = { Skill(500, 8, { Apply(3, 100, 101, 0) }), Skill(501, 12, { Apply(3, 100, 101, 0) }),
                       Skill(502, 17, { Apply(3, 20, 101, 0) }), Skill(510, 0, { Apply(3, 7, 101, 0) }),
                       Skill(520, 0, { Apply(5, 10, 101, 0) }) };

        CsItemMng::sINFO kItem = Item(101, 500);
        kItem.nRequiredLevel = 5;  // tamer
        kItem.nCol29 = 10;         // partner
        m_vecItem = { kItem, Item(104, 501), Item(105, 502), Item(106, 0), Item(201, 510), Item(301, 520) };

        m_kPlayer.nPartnerId = 1001;
        // Levels 10 and 20 are the highest that still fit: the tests use items asking for partner
        // level 11 or tamer level 21 as the first ones refused.
        m_kPlayer.nPartnerLevel = 10;
        m_kPlayer.nTamerLevel = 20;
    }

    static sEQUIP_SLOT Slot(uint32_t nItemCode, uint8_t nRate)
    {
        sEQUIP_SLOT kSlot;
        kSlot.nItemCode = nItemCode;
        kSlot.nRate = nRate;
        return kSlot;
    }

    // For changes before LoadTables. The reference points into m_vecItem, so a later push_back may
    // invalidate it; use it at once.
    CsItemMng::sINFO& ItemRecord(int32_t nId)
    {
        for (CsItemMng::sINFO& kItem : m_vecItem)
            if (kItem.nID == nId)
                return kItem;
        // Marks the test as failed. The first item is returned only because the function has to
        // return some reference.
        ADD_FAILURE() << "no item " << nId;
        return m_vecItem.front();
    }

    const GameFormula::sPELKO_KEY m_kKey{ 1001, 10, 1.5f };
    // The last number is a percentage applied to the finished stat: a base attack of 30 becomes
    // 33.
    const GameFormula::sTAMER_KEY m_kTamerKey{ 7, 10, 110 };
};

} // namespace

TEST_F(GameFormulaEquipTest, ApplyEntriesAgainstAPartnerStat)
{
    LoadTables();
    struct Case {
        const char* szWhat;
        std::vector<CsSkillMng::sAPPLY> vecEntries;
        int nCode;
        int32_t nExpected;
    };
    // Operation 101 adds a fixed value, 102 and 105 a percentage of the partner's stat. The
    // constant 0.01f lies slightly below 0.01, so without the added 0.0001 operation 105 falls
    // short of 200 and truncates to 199. Attack speed is a time in ms, so a bonus to it is
    // negative.
    const Case kCases[] = {
        { "101 adds the base value", { Apply(3, 40, 101, 0) }, 3, 40 },
        { "102: truncate(2000 × 10 × 0.01 + 0.0001)", { Apply(3, 10, 102, 0) }, 3, 200 },
        { "105: truncate(10 × 0.01f × 2000) has no 0.0001", { Apply(3, 10, 105, 0) }, 3, 199 },
        { "403 is a hundredfold", { Apply(6, 3, 403, 0) }, 6, 300 },
        { "404 is a hundredfold", { Apply(6, 3, 404, 0) }, 6, 300 },
        { "another target", { Apply(4, 40, 101, 0) }, 3, 0 },
        { "operation 0 is off", { Apply(3, 40, 0, 0) }, 3, 0 },
        { "target 20 serves max HP", { Apply(20, 5, 101, 0) }, 3, 5 },
        { "target 20 serves max Kvessa", { Apply(20, 5, 101, 0) }, 4, 5 },
        { "target 20 serves attack", { Apply(20, 5, 101, 0) }, 5, 5 },
        { "target 20 serves defence", { Apply(20, 5, 101, 0) }, 7, 5 },
        { "target 20 not critical", { Apply(20, 5, 101, 0) }, 6, 0 },
        { "target 20 not evasion", { Apply(20, 5, 101, 0) }, 8, 0 },
        { "target 20 not hit rate", { Apply(20, 5, 101, 0) }, 12, 0 },
        { "one attack-speed entry lowers the time", { Apply(10, 100, 101, 0) }, 10, -100 },
        { "two attack-speed entries both lower it", { Apply(10, 100, 101, 0), Apply(10, 30, 101, 0) }, 10, -130 },
        { "102 on attack speed scales 1400 ms", { Apply(10, 10, 102, 0) }, 10, -140 },
        { "three entries add up", { Apply(3, 1, 101, 0), Apply(20, 2, 101, 0), Apply(3, 10, 102, 0) }, 3, 203 },
    };
    for (const Case& c : kCases) {
        // The formula takes three entries. Those the case doesn't fill have operation 0 and add
        // nothing.
        CsSkillMng::sAPPLY aEntries[3] = {};
        for (size_t i = 0; i < c.vecEntries.size(); ++i)
            aEntries[i] = c.vecEntries[i];
        EXPECT_EQ(GameFormula::ApplySkillBonus(&m_kKey, aEntries, c.nCode), c.nExpected) << c.szWhat;
    }
}

TEST_F(GameFormulaEquipTest, PartnerEquipmentCountsItemsWhoseLevelsAndFamilyFit)
{
    // Both extra items use skill 500, whose family fits, and each is one level too high in one
    // respect. A result of 0 can therefore only come from the level check.
    CsItemMng::sINFO kTooHighPartner = Item(102, 500);
    kTooHighPartner.nCol29 = 11;
    CsItemMng::sINFO kTooHighTamer = Item(103, 500);
    kTooHighTamer.nRequiredLevel = 21;
    m_vecItem.push_back(kTooHighPartner);
    m_vecItem.push_back(kTooHighTamer);
    LoadTables();

    struct Case {
        const char* szWhat;
        uint32_t nItemCode;
        int32_t nExpected;
    };
    // Slot rate 50 halves each skill: 100 becomes 50 and 20 becomes 10. The second case has item
    // code 393317, whose low 17 bits are 101.
    const Case kCases[] = {
        { "family 8 is the creature's; truncate(100 × 50 × 0.01 + 0.0001)", 101, 50 },
        { "the item code's bits above the low 17 are not the id", 101 | (3u << 17), 50 },
        { "partner level 11 required", 102, 0 },
        { "tamer level 21 required", 103, 0 },
        { "family 12 is not among the creature's three", 104, 0 },
        { "family 17 suits every creature", 105, 10 },
        { "an item without skill", 106, 0 },
        { "an item missing from the table", 999, 0 },
    };
    for (const Case& c : kCases) {
        m_kPlayer.mapSlots = { { 4, Slot(c.nItemCode, 50) } };
        EXPECT_EQ(GameFormula::GetPelkoEquipBonus(&m_kKey, 3), c.nExpected) << c.szWhat;
    }

    // Item 101 gives 50 and item 105 gives 20 at rate 100. Item 104 is refused for its family.
    m_kPlayer.mapSlots = { { 0, Slot(101, 50) }, { 11, Slot(105, 100) }, { 5, Slot(104, 100) } };
    EXPECT_EQ(GameFormula::GetPelkoEquipBonusMaxHP(&m_kKey), 70) << "the slots add up";
    EXPECT_EQ(GameFormula::GetPelkoEquipBonusAttack(&m_kKey), 0);
    m_kPlayer.bHasTamer = false;
    EXPECT_EQ(GameFormula::GetPelkoEquipBonusMaxHP(&m_kKey), 0) << "no tamer";
    // Put back first, so that the next 0 is due to the null key and not to the missing tamer.
    m_kPlayer.bHasTamer = true;
    EXPECT_EQ(GameFormula::GetPelkoEquipBonus(nullptr, 3), 0);
    // Comes last, because nothing in the test installs the player again.
    SetGameFormulaPlayer(nullptr);
    EXPECT_EQ(GameFormula::GetPelkoEquipBonusMaxHP(&m_kKey), 0) << "no player data";
}

// This overload takes the tamer's level and the slots as arguments in place of the installed
// player's.
TEST_F(GameFormulaEquipTest, PartnerChipSlotsTheCallerHandsInFollowTheSameRule)
{
    CsItemMng::sINFO kTooHighPartner = Item(102, 500);
    kTooHighPartner.nCol29 = 11;
    m_vecItem.push_back(kTooHighPartner);
    LoadTables();
    m_kPlayer.mapSlots = { { 0, Slot(101, 100) } };  // the installed player's equipment plays no part

    // Family 8: truncate(100 × 80 × 0.01 + 0.0001) = 80; family 17: truncate(20 × 80 × 0.01 + 0.0001) = 16;
    // item 102 asks for partner level 11.
    const sEQUIP_SLOT akChips[] = { Slot(101, 80), Slot(105, 80), Slot(102, 80) };
    // 80 from item 101 plus 16 from item 105. Item 102 is refused, as the key's level is 10.
    EXPECT_EQ(GameFormula::GetPelkoEquipBonus(&m_kKey, 3, 20, akChips, 3), 96);
    // Item 105 has no required level, so its 16 remains.
    EXPECT_EQ(GameFormula::GetPelkoEquipBonus(&m_kKey, 3, 4, akChips, 3), 16) << "item 101 asks for tamer level 5";
    EXPECT_EQ(GameFormula::GetPelkoEquipBonus(&m_kKey, 5, 20, akChips, 3), 0) << "no chip touches attack";
    EXPECT_EQ(GameFormula::GetPelkoEquipBonus(&m_kKey, 3, 20, akChips, 0), 0);
    EXPECT_EQ(GameFormula::GetPelkoEquipBonus(&m_kKey, 3, 20, nullptr, 3), 0);
    EXPECT_EQ(GameFormula::GetPelkoEquipBonus(nullptr, 3, 20, akChips, 3), 0);
    SetGameFormulaPlayer(nullptr);
    EXPECT_EQ(GameFormula::GetPelkoEquipBonus(&m_kKey, 3, 20, akChips, 3), 96) << "no installed player needed";
}

TEST_F(GameFormulaEquipTest, ASlotsSkillBonusAddsEachSocketItemsOwnSkill)
{
    // Effect target 0, for the last case below, where it shuts out a slot's sockets.
    ItemRecord(106).nCol32 = 0;
    LoadTables();

    sEQUIP_SLOT kSlot = Slot(101, 50);
    m_kPlayer.mapSlots = { { 2, kSlot } };
    // The same item at the same rate gives 50 in GetPelkoEquipBonus. Here 100 × 50 × 0.01f falls
    // just short of 50 and is cut to 49, so the two formulas must not be merged.
    EXPECT_EQ(GameFormula::GetPelkoEquipSkillBonus(&m_kKey, 3, 2), 49) << "truncate(100 × 50 × 0.01f) without 0.0001";
    EXPECT_EQ(GameFormula::GetPelkoEquipSkillBonus(&m_kKey, 3, 3), 0) << "no such slot";

    // Socket 0 holds item 201 (7 to max HP) at rate 50, socket 2 an unknown item; effect value 150:
    // truncate(truncate(7 × 50 × 0.01 + 0.0001) × 150 × 0.01 + 0.0001) = truncate(3 × 1.5) = 4.
    kSlot.aSocketItemCode[0] = 201;
    kSlot.aSocketRate[0] = 50;
    kSlot.aSocketItemCode[2] = 999;
    kSlot.aSocketRate[2] = 100;
    kSlot.nEffectValue = 150;
    m_kPlayer.mapSlots = { { 2, kSlot } };
    EXPECT_EQ(GameFormula::GetPelkoEquipSkillBonus(&m_kKey, 3, 2), 49 + 4);
    EXPECT_EQ(GameFormula::GetPelkoEquipSkillBonus(&m_kKey, 5, 2), 0) << "neither skill touches attack";

    kSlot.nRate = 0;
    // The map holds a copy of the slot, so it has to be set again after each change to kSlot.
    m_kPlayer.mapSlots = { { 2, kSlot } };
    EXPECT_EQ(GameFormula::GetPelkoEquipSkillBonus(&m_kKey, 3, 2), 4) << "rate 0 drops the slot's own skill only";
    kSlot.nEffectValue = 0;
    m_kPlayer.mapSlots = { { 2, kSlot } };
    EXPECT_EQ(GameFormula::GetPelkoEquipSkillBonus(&m_kKey, 3, 2), 0) << "effect value 0 drops the sockets";

    // Socket item 201 at rate 100 and effect value 100 would give 7. The 0 therefore comes from
    // the effect target of item 106, which has no skill of its own.
    sEQUIP_SLOT kNoTarget = Slot(106, 100);
    kNoTarget.aSocketItemCode[0] = 201;
    kNoTarget.aSocketRate[0] = 100;
    kNoTarget.nEffectValue = 100;
    m_kPlayer.mapSlots = { { 2, kNoTarget } };
    EXPECT_EQ(GameFormula::GetPelkoEquipSkillBonus(&m_kKey, 3, 2), 0) << "effect target 0";
}

TEST_F(GameFormulaEquipTest, OptionBonusesMapTheStatToItsOptionCode)
{
    // A nonzero time kind makes the item timed, which the filter cases below rely on.
    ItemRecord(104).nTimeKind = 2;
    CsItemMng::sINFO kTooHigh = Item(102, 0);
    kTooHigh.nRequiredLevel = 21;
    m_vecItem.push_back(kTooHigh);
    CsItemMng::sINFO kPartnerTooHigh = Item(108, 0);
    kPartnerTooHigh.nCol29 = 11;
    m_vecItem.push_back(kPartnerTooHigh);
    LoadTables();

    sEQUIP_SLOT kSlot = Slot(106, 150);
    // An option code of 0 ends the list, so code 4 behind it is never reached although it has a
    // value.
    const uint16_t aCodes[] = { 1, 9, 7, 3, 0, 4 };
    const uint16_t aValues[] = { 10, 20, 30, 40, 0, 50 };
    for (int i = 0; i < 6; ++i) {
        kSlot.aOptionCode[i] = aCodes[i];
        kSlot.aOptionValue[i] = aValues[i];
    }
    m_kPlayer.mapSlots = { { 0, kSlot } };
    struct Case {
        int nCode;
        int64_t nExpected;
    };
    // At slot rate 150 a value of 10 counts as 15. Attack speed leaves the rate out: -1400 × 30 ×
    // 0.0001 is -4.2, while 45 in place of 30 would give -6. Critical is the scaled value, 30 ×
    // 1.5 = 45, taken a hundredfold.
    const Case kCases[] = {
        { 5, 15 },      // option 1: 10 × 150 × 0.01
        { 10, -4 },     // option 9: truncate(-1400 × 30 × 0.0001)
        { 6, 4500 },    // option 7: 45 × 100
        { 3, 60 },      // option 3
        { 4, 0 },       // option 4 follows the terminating 0
        { 99, 0 },      // no option code for the stat
    };
    for (const Case& c : kCases)
        EXPECT_EQ(GameFormula::GetEquipOptionBonus(c.nCode, 0), c.nExpected) << "stat " << c.nCode;

    // The factor is rounded to single precision: 7 × 33 × 0.01 = 2.30999994f, so 230, not 231.
    sEQUIP_SLOT kRounded = Slot(106, 33);
    kRounded.aOptionCode[0] = 10;
    kRounded.aOptionValue[0] = 7;
    kRounded.aOptionCode[1] = 11;
    kRounded.aOptionValue[1] = 7;
    kRounded.aOptionCode[2] = 12;
    kRounded.aOptionValue[2] = 1;
    m_kPlayer.mapSlots = { { 3, kRounded } };
    EXPECT_EQ(GameFormula::GetEquipOptionBonus(8, 3), 230);
    EXPECT_EQ(GameFormula::GetEquipOptionBonus(17, 3), 230);
    EXPECT_EQ(GameFormula::GetEquipOptionBonus(12, 3), 0) << "1 × 33 × 0.01 truncates to 0";
    // Double constants: 1 × 100 × 0.01 is exactly 1 (0.01f would give 0.99999998).
    sEQUIP_SLOT kExact = Slot(106, 100);
    kExact.aOptionCode[0] = 3;
    kExact.aOptionValue[0] = 1;
    m_kPlayer.mapSlots = { { 3, kExact } };
    EXPECT_EQ(GameFormula::GetEquipOptionBonus(3, 3), 1);

    // Filters: levels, and a timed item (104) while its time is set and still ahead.
    const int32_t nNow = GetServerTime();
    struct Filter {
        const char* szWhat;
        uint32_t nItem;
        int32_t nTime;
        int64_t nExpected;
    };
    const Filter kFilters[] = {
        { "tamer level too high", 102, -1, 0 },
        { "partner level too high", 108, -1, 0 },
        { "timed item without time", 104, -1, 0 },
        { "timed item expired", 104, nNow - 100, 0 },
        { "timed item running", 104, nNow + 1000, 1 },
        { "untimed item ignores the time", 106, nNow - 100, 1 },
    };
    for (const Filter& f : kFilters) {
        // A copy of kExact, which gives 1 when its item is accepted, so 0 means that the filter
        // refused it.
        sEQUIP_SLOT kFiltered = kExact;
        kFiltered.nItemCode = f.nItem;
        kFiltered.nTimeValue = f.nTime;
        m_kPlayer.mapSlots = { { 1, kFiltered } };
        EXPECT_EQ(GameFormula::GetEquipOptionBonus(3, 1), f.nExpected) << f.szWhat;
    }
    // This slot gave 1 with a partner, so the 0 below is due to bHasPartner alone.
    m_kPlayer.mapSlots = { { 1, kExact } };
    m_kPlayer.bHasPartner = false;
    EXPECT_EQ(GameFormula::GetEquipOptionBonus(3, 1), 0) << "no partner";
}

// The last two arguments are the effect rate and the socket's rate, where -1 means that there is
// no socket.
TEST_F(GameFormulaEquipTest, TamerBonusesTruncateAtEachRate)
{
    LoadTables();
    CsSkillMng::sAPPLY aSeven[3] = { Apply(3, 7, 101, 0) };
    EXPECT_EQ(GameFormula::TamerApplyBonus(&m_kTamerKey, aSeven, 3, 150, -1), 10) << "truncate(7 × 1.5 + 0.0001)";
    // Each rate truncates separately: 3.5 becomes 3, then 4.5 becomes 4. Multiplied in one go, 7 ×
    // 0.5 × 1.5 = 5.25 would give 5.
    EXPECT_EQ(GameFormula::TamerApplyBonus(&m_kTamerKey, aSeven, 3, 150, 50), 4)
        << "truncate(truncate(7 × 0.5 + 0.0001) × 1.5 + 0.0001)";
    EXPECT_EQ(GameFormula::TamerApplyBonus(&m_kTamerKey, aSeven, 4, 150, -1), 0);
    // Only the first entry counts: 400 × 10% = 40. The second has target 20, which serves the
    // partner only, and the third is off with operation 0.
    CsSkillMng::sAPPLY aPercent[3] = { Apply(3, 10, 102, 0), Apply(20, 5, 101, 0), Apply(3, 1, 0, 0) };
    EXPECT_EQ(GameFormula::TamerApplyBonus(&m_kTamerKey, aPercent, 3, 100, -1), 40)
        << "10% of the base 400; target 20 does not serve the tamer";

    // The base getters return the level row as it is, without the key's 110 percent.
    EXPECT_EQ(GameFormula::GetTamerBaseMaxHP(&m_kTamerKey), 400);
    EXPECT_EQ(GameFormula::GetTamerBaseMaxKvessa(&m_kTamerKey), 90);
    EXPECT_EQ(GameFormula::GetTamerBaseAttack(&m_kTamerKey), 30);
    EXPECT_EQ(GameFormula::GetTamerBaseDefence(&m_kTamerKey), 20);
    // Tamer 8 is not in the table, and an unknown tamer has a base of 0.
    const GameFormula::sTAMER_KEY kUnknown{ 8, 10, 100 };
    EXPECT_EQ(GameFormula::GetTamerBaseMaxHP(&kUnknown), 0);
}

TEST_F(GameFormulaEquipTest, TamerEquipmentSkipsAccessoriesPartnerItemsAndExpiredItems)
{
    // The changed items all get skill 520, which gives 10 attack. A 0 in the cases below therefore
    // comes from the item's class, target or time and not from its skill.
    ItemRecord(104).nClass = 28;
    ItemRecord(104).nSkillCode = 520;
    ItemRecord(105).nCol32 = 2;
    ItemRecord(105).nSkillCode = 520;
    ItemRecord(106).nCol32 = 0;
    ItemRecord(106).nSkillCode = 520;
    CsItemMng::sINFO kTimed = Item(107, 520);
    kTimed.nTimeKind = 3;
    m_vecItem.push_back(kTimed);
    LoadTables();

    const int32_t nNow = GetServerTime();
    struct Case {
        const char* szWhat;
        uint32_t nItem;
        int32_t nTime;
        int32_t nExpected;
    };
    const Case kCases[] = {
        { "a tamer item", 301, -1, 10 },
        { "kind 28, an accessory", 104, -1, 0 },
        { "effect target 2", 105, -1, 0 },
        { "effect target 0", 106, -1, 0 },
        { "timed, expired", 107, nNow - 5, 0 },
        { "timed, running", 107, nNow + 500, 10 },
    };
    for (const Case& c : kCases) {
        sEQUIP_SLOT kSlot = Slot(c.nItem, 100);
        kSlot.nTimeValue = c.nTime;
        m_kPlayer.mapSlots = { { 6, kSlot } };
        EXPECT_EQ(GameFormula::GetTamerEquipBonusAttack(&m_kTamerKey), c.nExpected) << c.szWhat;
    }

    // Sockets: each known socket item's skill at the socket's rate and the slot's effect value.
    sEQUIP_SLOT kSlot = Slot(301, 100);
    // Item 201 gives 7 max HP: truncate(7 × 0.5) = 3, then truncate(3 × 1.5) = 4.
    kSlot.aSocketItemCode[1] = 201;
    kSlot.aSocketRate[1] = 50;
    kSlot.nEffectValue = 150;
    m_kPlayer.mapSlots = { { 6, kSlot } };
    EXPECT_EQ(GameFormula::GetTamerEquipBonusMaxHP(&m_kTamerKey), 4);
    // The slot's own skill takes only the slot's rate. The effect value of 150 scales the sockets
    // alone, so attack stays at 10.
    EXPECT_EQ(GameFormula::GetTamerEquipBonusAttack(&m_kTamerKey), 10);
    // (400 + 4) × 110 × 0.01 + 0.0001 = 444.39...
    EXPECT_EQ(GameFormula::GetTamerMaxHP(&m_kTamerKey), 444);
    EXPECT_EQ(GameFormula::GetTamerAttack(&m_kTamerKey), 44) << "(30 + 10) × 1.1";
    // No equipment touches these two, so they are the base at 110 percent: 90 gives 99 and 20
    // gives 22.
    EXPECT_EQ(GameFormula::GetTamerMaxKvessa(&m_kTamerKey), 99);
    EXPECT_EQ(GameFormula::GetTamerDefence(&m_kTamerKey), 22);
    // An effect value of 0 switches the sockets off, so the 4 max HP disappears.
    kSlot.nEffectValue = 0;
    m_kPlayer.mapSlots = { { 6, kSlot } };
    EXPECT_EQ(GameFormula::GetTamerEquipBonusMaxHP(&m_kTamerKey), 0);
    EXPECT_EQ(GameFormula::GetTamerEquipBonusDefence(&m_kTamerKey), 0);
    EXPECT_EQ(GameFormula::GetTamerEquipBonusMaxKvessa(&m_kTamerKey), 0);
    SetGameFormulaPlayer(nullptr);
    EXPECT_EQ(GameFormula::GetTamerEquipBonusAttack(&m_kTamerKey), 0);
    // Without a player the equipment counts as 0 but the key's percentage still applies: 30 × 1.1
    // = 33.
    EXPECT_EQ(GameFormula::GetTamerAttack(&m_kTamerKey), 33) << "the base alone";
}

TEST_F(GameFormulaEquipTest, BuffBonusesOfThePartner)
{
    // Replaces the fixture's skills before loading. Almost all of them give 10 attack with an
    // increase of 2 and differ in the operation, so the cases can be compared directly.
    m_vecSkill = {
        Skill(600, 0, { Apply(5, 10, 101, 2) }),
        Skill(601, 0, { Apply(5, 10, 105, 2) }),
        Skill(602, 0, { Apply(5, 10, 106, 2) }),
        Skill(603, 0, { Apply(5, 10, 107, 2) }),
        Skill(604, 0, { Apply(5, 10, 206, 2) }),
        Skill(605, 0, { Apply(5, 10, 101, 2), Apply(5, 1, 207, 1), Apply(5, 3, 101, 0) }),
        Skill(2113401, 0, { Apply(5, 1000, 101, 0), Apply(5, 10, 101, 2), Apply(5, 1, 101, 0) }),
        Skill(606, 0, { Apply(4, 10, 101, 2), Apply(5, 99, 101, 4) }),
        Skill(607, 0, { Apply(5, 10, 101, 100) }),
    };
    LoadTables();

    struct Case {
        const char* szWhat;
        std::vector<sBUFF> vecBuffs;
        int64_t nExpected;
    };
    // V is the buff's level and X the second argument, 250 here. At level 3, operation 101 gives 2
    // × 3 + 10 = 16, and 106 gives 16 × 2.5 = 40. Operation 207 adds its own 1 × 2 + 1 to the 16
    // collected so far and multiplies the sum by 100; the entry after it then adds 3, for 1903.
    // The order of a skill's entries therefore matters.
    const Case kCases[] = {
        { "101: increase × V + base", { { { 600, 0 }, 3 } }, 16 },
        { "105: base × X / 100", { { { 601, 0 }, 3 } }, 25 },
        { "106: (increase × V + base) × X / 100", { { { 602, 0 }, 3 } }, 40 },
        { "107: (increase × V + base) × X / -100", { { { 603, 0 }, 3 } }, -40 },
        { "206: increase × (V - 1) + base", { { { 604, 0 }, 3 } }, 14 },
        { "207 replaces the running total", { { { 605, 0 }, 3 } }, (16 + 2 + 1) * 100 + 3 },
        { "a special skill uses entries 2 and 3 only", { { { 2113401, 0 }, 3 } }, 17 },
        { "both skills of a buff", { { { 600, 604 }, 3 } }, 30 },
        { "two buffs", { { { 600, 0 }, 3 }, { { 600, 0 }, 1 } }, 28 },
        { "other targets are skipped", { { { 606, 0 }, 3 } }, 111 },
        { "unknown skills are skipped", { { { 999, 0 }, 3 } }, 0 },
    };
    for (const Case& c : kCases) {
        // Buffs are player data, not table data, so no reload is needed between cases.
        m_kPlayer.avecBuffs[0] = c.vecBuffs;
        EXPECT_EQ(GameFormula::GetBuffSkillBonus(5, 250), c.nExpected) << c.szWhat;
    }
    // With X at 1 the result is 0.1, cut to 0. Used as it is, -500 would give -50.
    m_kPlayer.avecBuffs[0] = { { { 601, 0 }, 1 } };
    EXPECT_EQ(GameFormula::GetBuffSkillBonus(5, -500), 0) << "X is taken as at least 1: 10 × 1 / 100";

    m_kPlayer.avecBuffs[0].clear();
    // The three lists belong to separate formulas: GetBuffSkillBonus reads the first,
    // GetBuffListBonus2 the second and GetBuffListBonus3 the third.
    m_kPlayer.avecBuffs[1] = { { { 606, 607 }, 3 }, { { 600, 0 }, 2 } };
    m_kPlayer.avecBuffs[2] = { { { 607, 0 }, 2 } };
    // Skill 606 gives 4 × 3 and skill 600 gives 2 × 2, together 16. The base values 99 and 10 are
    // left out, and so is the second skill, 607, which would add 100 × 3.
    EXPECT_EQ(GameFormula::GetBuffListBonus2(5), 4 * 3 + 2 * 2) << "first skills only, increase × level";
    EXPECT_EQ(GameFormula::GetBuffListBonus2(4), 2 * 3);
    // Skill 607 at level 2: 100 × 2, again without its base of 10.
    EXPECT_EQ(GameFormula::GetBuffListBonus3(5), 200);
    EXPECT_EQ(GameFormula::GetBuffSkillBonus(5, 250), 0) << "the first list is empty";
    SetGameFormulaPlayer(nullptr);
    EXPECT_EQ(GameFormula::GetBuffListBonus3(5), 0);
}
