// The formulas over the tables: skill apply values, evolution rates, experience steps, partner stats,
// evolution costs, attack range and speed.

#include "FormulaTables.h"

#include "client/shell/formula/GameFormula.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace formula_test;

namespace {

// Creature 1001: base-stat kind 2, evolution type 3; max HP 1000, Kvessa 200, defence 55, evasion 33,
// critical 25, attack 101, attack speed 1400 ms, range 300, hit rate 77.
const std::vector<int16_t> kStats = { 1000, 200, 55, 33, 0, 25, 101, 1400, 300, 77 };

// The constructor fills the row vectors, and the tests call LoadTables() as their first step,
// before a formula runs. The rows are picked so that a lookup of the wrong row mostly gives a
// different number from the right one.
class GameFormulaStatsTest : public FormulaTablesTest {
protected:
    GameFormulaStatsTest()
    {
        // LevelBase takes the base-stat kind and the level. Kind 1 gets levels 1, 5 and 6 and kind
        // 2 gets level 10, so a lookup such as kind 2 at level 11 finds no row and must give 0.
        CsBaseMng::sLEVEL_BASE kLevel1 = LevelBase(1, 1);
        kLevel1.nExp = 10000;
        CsBaseMng::sLEVEL_BASE kLevel5 = LevelBase(1, 5);
        kLevel5.nExp = 50000;
        CsBaseMng::sLEVEL_BASE kBig = LevelBase(1, 6);
        // One percent by 0.01f is about 9999.9998 here, short by about 0.0002, so the unit is
        // 9999. For 10000 the shortfall is about 0.000002 and the expected unit is still 100.
        kBig.nExp = 1000000;
        CsBaseMng::sLEVEL_BASE kPelko = LevelBase(2, 10);
        kPelko.nMaxHP = 500;
        kPelko.nMaxDS = 100;
        kPelko.nDefence = 20;
        kPelko.nEvasion = 10;
        kPelko.nCritical = 5;
        kPelko.nAttack = 50;
        kPelko.nHitRate = 7;
        kPelko.nExp = 123456;
        m_vecPelkoBase = { kLevel1, kLevel5, kBig, kPelko };

        CsBaseMng::sLEVEL_BASE kTamer1 = LevelBase(1, 1);
        kTamer1.nExp = 20000;
        // The tamer table has its own level-0 row, so a lookup that turned 0 into 1 would give 200
        // instead of 300.
        CsBaseMng::sLEVEL_BASE kTamer0 = LevelBase(1, 0);
        kTamer0.nExp = 30000;
        m_vecTamerBase = { kTamer1, kTamer0 };
        m_vecEvolutionApply = { { 3, 150 } };

        // 1001 and 1002 differ in base-stat kind alone (2 and 1), which isolates the range
        // scaling. 2001 has level value 4, so its experience lookup at level 1 lands on row 5,
        // while its mastery lookup must ignore that value.
        m_vecPelko = { Pelko(1001, 2, 3, 0, kStats), Pelko(1002, 1, 3, 0, kStats), Pelko(2001, 1, 1, 4) };
        // Evolution-cost creatures: targets 30xx of evolution type xx and level value 25, and sources
        // 31xx of evolution type xx.
        for (int32_t nType : { 3, 5, 6, 8, 9, 10, 12, 17 }) {
            // Targets and sources carry different level values to show which one the cost reads:
            // with the source's 0, k(12) would be (0 - 12 + 110) / 5 = 19 instead of 24.
            m_vecPelko.push_back(Pelko(3000 + nType, 1, nType, 25));
            m_vecPelko.push_back(Pelko(3100 + nType, 1, nType, 0));
        }

        // The second and fourth arguments are the base and the increase per level: entry 0 at
        // level 1 gives 5 + 10 = 15. The third is the operation.
        const std::vector<CsSkillMng::sAPPLY> kEntries = { Apply(3, 10, 101, 5), Apply(5, 7, 101, 3),
                                                           Apply(6, 2, 207, 1) };
        // The entries are the same for all five skills, so a difference in the results comes from
        // the skill code.
        m_vecSkill = { Skill(2113401, 0, kEntries), Skill(2113701, 0, kEntries), Skill(5000001, 0, kEntries),
                       Skill(1234, 0, kEntries), Skill(8000001, 0, kEntries) };
    }

    // The scale 1.5 makes defence, critical and attack end in a half, so the tests see the
    // fraction dropped: 55 × 1.5 = 82.5 counts as 82.
    GameFormula::sPELKO_KEY Key(uint32_t nId = 1001, int32_t nLevel = 10) const { return { nId, nLevel, 1.5f }; }
};

} // namespace

TEST_F(GameFormulaStatsTest, SkillApplyValuesCountLevelsFromOneForLaterEntriesOfSpecialSkills)
{
    LoadTables();
    struct Case {
        uint32_t nSkill;
        int32_t nLevel;
        int nEntry;
        int32_t nExpected;
    };
    // Entry 1 at level 3 gives 3 × 3 + 7 = 16 for an ordinary code and (3 - 1) × 3 + 7 = 13 for a
    // special one. Entry 2 of a special code gives ((3 - 1) × 1 + 2) × 100 = 400.
    const Case kCases[] = {
        { 2113401, 1, 1, 7 },    // code / 100 = 21134: entry 1 at level 1 is the base alone
        { 2113401, 1, 0, 15 },   // entry 0 counts normally: increase + base
        { 2113401, 1, 2, 200 },  // critical with operation 207: times 100
        { 2113401, 3, 2, 400 },
        { 2113701, 3, 1, 13 },   // code / 100 = 21137
        { 5000001, 3, 1, 13 },   // code / 1,000,000 = 5
        { 8000001, 3, 1, 16 },   // code / 1,000,000 = 8 is ordinary
        { 1234, 3, 1, 16 },      // ordinary: L × increase + base
        { 1234, 3, 2, 5 },       // no hundredfold outside the special skills
        { 999, 3, 1, 0 },        // no such skill
        { 1234, 3, 3, 0 },       // no such entry
    };
    for (const Case& c : kCases)
        EXPECT_EQ(GameFormula::GetSkillApplyValue(c.nSkill, c.nLevel, c.nEntry), c.nExpected)
            << c.nSkill << " level " << c.nLevel << " entry " << c.nEntry;
}

TEST_F(GameFormulaStatsTest, EvolutionRatesAreTheTypesPercentAboveOneHundred)
{
    LoadTables();
    // The table holds 150 for type 3, and 150 / 100 - 1 = 0.5. A type without a row counts as 0,
    // so the same sum gives -1.
    EXPECT_EQ(GameFormula::GetEvoTypeRate(3), 0.5f);
    EXPECT_EQ(GameFormula::GetEvoTypeRate(99), -1.0f) << "a type missing from the table has rate 0";
    // Without the table manager the rate is 0, not the -1 of an unknown type. This step comes last
    // because the lookups above need the manager.
    g_pBaseMng = nullptr;
    EXPECT_EQ(GameFormula::GetEvoTypeRate(3), 0.0f);
}

TEST_F(GameFormulaStatsTest, ExperienceUnitsAreOnePercentOfTheRequirement)
{
    LoadTables();
    EXPECT_EQ(GameFormula::GetExpPercentUnit(1), 100);
    EXPECT_EQ(GameFormula::GetExpPercentUnit(0), 100) << "level 0 uses level 1";
    EXPECT_EQ(GameFormula::GetExpPercentUnit(6), 9999) << "0.01f falls short by more than 0.0001 here";
    EXPECT_EQ(GameFormula::GetExpPercentUnit(7), 0);
    EXPECT_EQ(GameFormula::GetTamerExpPercentUnit(1), 200);
    EXPECT_EQ(GameFormula::GetTamerExpPercentUnit(0), 300) << "the tamer lookup takes level 0 as it is";
    EXPECT_EQ(GameFormula::GetPelkoExpPercentUnit(2001, 1), 500) << "level value 4 + level 1";
    EXPECT_EQ(GameFormula::GetPelkoExpPercentUnit(4242, 1), 0);
}

TEST_F(GameFormulaStatsTest, MasteryExperienceIsOnePercentOfTheBaseRowOfTheCreaturesKind)
{
    LoadTables();
    struct sCASE { uint32_t nPelko; int32_t nMastery; int64_t nExpected; const char* szWhy; };
    // For 2001 at mastery 5 the row is read directly; adding its level value 4 would ask for level
    // 9, which has no row, and give 0.
    const sCASE kCases[] = {
        {1001, 10, 1234, "kind 2 at level 10: 123456 x 0.01, truncated"},
        {2001, 5, 500, "kind 1 at level 5, without the creature's level value"},
        {2001, 0, 100, "mastery level 0 reads the level-1 row"},
        {1001, 11, 0, "no base row at that level"},
        {4242, 5, 0, "no creature"},
    };
    for (const sCASE& kCase : kCases)
        EXPECT_EQ(GameFormula::GetSkillMasteryExp(kCase.nPelko, kCase.nMastery), kCase.nExpected) << kCase.szWhy;
}

TEST_F(GameFormulaStatsTest, AttackGrowthIsZeroWhileNoTableNamesTheGrowthOrItsFactor)
{
    LoadTables();
    EXPECT_EQ(GameFormula::GetAttackGrowth(1001, 10), 0) << "a creature with its base row";
    EXPECT_EQ(GameFormula::GetAttackGrowth(4242, 10), 0) << "no creature";
}

TEST_F(GameFormulaStatsTest, PartnerStatsAddTheCreatureToItsBaseAndScaleFourOfThem)
{
    LoadTables();
    const GameFormula::sPELKO_KEY kKey = Key();
    // The first term is the creature's own stat, the second its base row. Maximum HP, defence,
    // critical and attack take the scale 1.5; Kvessa, evasion and hit rate do not.
    EXPECT_EQ(GameFormula::GetStatBonusMaxHP(&kKey), 1500 + 500);
    EXPECT_EQ(GameFormula::GetStatBonusMaxKvessa(&kKey), 200 + 100);
    EXPECT_EQ(GameFormula::GetStatBonusDefence(&kKey), 82 + 20);
    EXPECT_EQ(GameFormula::GetStatBonusA(&kKey), 33 + 10);
    EXPECT_EQ(GameFormula::GetStatBonusB(&kKey), 37 + 5);
    EXPECT_EQ(GameFormula::GetStatBonusC(&kKey), 151 + 50);
    EXPECT_EQ(GameFormula::GetStatBonusHitRate(&kKey), 77 + 7);
    // The evolution stats are the base row times the rate of type 3: 500 × 0.5 = 250. Neither the
    // creature's own 1000 nor the scale 1.5 enters.
    EXPECT_EQ(GameFormula::GetEvoStatMaxHP(&kKey), 250);
    EXPECT_EQ(GameFormula::GetEvoStatMaxKvessa(&kKey), 50);
    EXPECT_EQ(GameFormula::GetEvoStatDefence(&kKey), 10);
    EXPECT_EQ(GameFormula::GetEvoStatAttack(&kKey), 25);

    const GameFormula::sPELKO_KEY kNoBase = Key(1001, 11);
    const GameFormula::sPELKO_KEY kNoCreature = Key(4242);
    // The cast gives the braced list one element type; with a bare nullptr beside the two pointers
    // the loop's type could not be deduced.
    for (const GameFormula::sPELKO_KEY* pKey : { &kNoBase, &kNoCreature,
                                                 static_cast<const GameFormula::sPELKO_KEY*>(nullptr) }) {
        EXPECT_EQ(GameFormula::GetStatBonusMaxHP(pKey), 0);
        EXPECT_EQ(GameFormula::GetStatBonusHitRate(pKey), 0);
        EXPECT_EQ(GameFormula::GetEvoStatAttack(pKey), 0);
    }
}

TEST_F(GameFormulaStatsTest, EvolutionCostsFollowTheTargetsTypeWithUnsignedSteps)
{
    LoadTables();
    struct Case {
        int32_t a;        // the target's evolution type
        int32_t b;        // the current creature's
        int32_t nLevel;
        int32_t nExpected;
    };
    // Target level value 25: k(12) = (25 - 12 + 110) / 5 = 24.
    const Case kCases[] = {
        { 8, 3, 12, 120 },             // (|64 - 9| - 5) × (12 / 5) + 20
        { 8, 9, 12, 44 },              // (|64 - 81| - 5) × 2 + 20
        { 9, 3, 12, 284 },             // (20 - 9) × 24 + 20
        { 9, 3, 200, 858993334 },      // k(200): -65 divided unsigned
        { 12, 3, 12, 119 },            // |12 - 3| × ((25 + 30) / 5) + 20
        { 10, 8, 12, 0 },
        { 17, 3, 12, 0 },
        { 10, 3, 12, 2084 },           // (100 - 9 - 5) × 24 + 20
        { 6, 3, 12, 548 },             // (36 - 9 - 5) × 24 + 20
        { 6, 9, 12, -1180 },           // (36 - 81 - 5) × 24 + 20: the unsigned product wraps back
    };
    for (const Case& c : kCases)
        EXPECT_EQ(GameFormula::GetEvolutionCost(3100 + c.b, c.nLevel, 3000 + c.a), c.nExpected)
            << "a = " << c.a << ", b = " << c.b << ", level " << c.nLevel;
    EXPECT_EQ(GameFormula::GetEvolutionCost(4242, 12, 3008), 0);
    EXPECT_EQ(GameFormula::GetEvolutionCost(3103, 12, 4242), 0);
}

TEST_F(GameFormulaStatsTest, AttackSpeedAndRangeComeFromTheCreature)
{
    LoadTables();
    // The player's play mode picks the factor: mode 1 gives the creature's 1400 ms in seconds,
    // mode 2 multiplies that by 0.71428573 as well. The exact float comparison also pins the order
    // of the roundings.
    m_kPlayer.nPlayMode = 1;
    EXPECT_EQ(GameFormula::GetAttackSpeed(1001), 1.4000001f);
    m_kPlayer.nPlayMode = 2;
    EXPECT_EQ(GameFormula::GetAttackSpeed(1001), 1.0000001f) << "1400 × 0.001 × 0.71428573, rounded twice";
    EXPECT_EQ(GameFormula::GetAttackSpeed(4242), 0.0f);

    EXPECT_EQ(GameFormula::GetAttackRange(1001, 2.0f), 300.0f) << "base-stat kind 2 does not scale";
    EXPECT_EQ(GameFormula::GetAttackRange(1002, 2.0f), 600.0f);
    EXPECT_EQ(GameFormula::GetAttackRange(4242, 2.0f), 0.0f);
}

TEST(GameFormulaDistance, TheHeightIsIgnored)
{
    struct Pos {
        float x, y, z;
    };
    // The object overload has to work with a type known only to this test, so all it can use is
    // GetPos() with its coordinates. Offsets of 3 and 4 give 5; the height difference of 150 must
    // not enter.
    struct Object {
        Pos kPos;
        Pos GetPos() { return kPos; }
    };
    Object kA{ { 1.0f, 2.0f, 100.0f } };
    Object kB{ { 4.0f, 6.0f, -50.0f } };
    EXPECT_EQ(GameFormula::GetDistance2D(&kA, &kB), 5.0f);
    EXPECT_EQ(GameFormula::GetDistance2D(1.0f, 2.0f, 1.0f, 2.0f), 0.0f);
}
