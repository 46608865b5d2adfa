#pragma once
// The fixture of the formula tests: the five tables the formulas read, written as table files with the
// project's table writer into a fresh folder, loaded by their managers and installed as the table
// globals; and a fake of the player's data. Everything is put back afterwards.

#include "client/table/CsBaseMng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsTamerMng.h"

#include "support/TempDir.h"
#include "support/client/FakeGameFormulaPlayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace formula_test {

using FakePlayer = test::FakeGameFormulaPlayer;

// Record builders; every field not named is 0.
CsBaseMng::sLEVEL_BASE LevelBase(int32_t nKind, uint16_t nLevel);
// Stats in the order of the creature list's columns 29 to 38: max HP, max Kvessa, defence, evasion, move
// speed, critical, attack, attack speed (ms), attack range, hit rate.
CsPelkoMng::sINFO Pelko(uint32_t nId, uint8_t nBaseStatKind, int32_t nEvoType, uint32_t nLevelValue,
                        std::vector<int16_t> vecStats = {});
CsSkillMng::sAPPLY Apply(int32_t nTarget, int32_t nBase, uint16_t nOperation, int16_t nIncrease);
CsSkillMng::sINFO Skill(int32_t nCode, uint16_t nFamily, std::vector<CsSkillMng::sAPPLY> vecApply);
CsItemMng::sINFO Item(int32_t nId, int32_t nSkillCode);
CsTamerMng::sTAMER Tamer(int32_t nId, uint8_t nBaseStatKind);

class FormulaTablesTest : public testing::Test {
protected:
    FormulaTablesTest();
    ~FormulaTablesTest() override;

    // Writes the tables below into the folder and loads them; each test calls it after filling them.
    void LoadTables();

    std::vector<CsBaseMng::sLEVEL_BASE> m_vecTamerBase;
    std::vector<CsBaseMng::sLEVEL_BASE> m_vecPelkoBase;
    std::vector<std::pair<int32_t, uint32_t>> m_vecEvolutionApply;  // evolution type, rate
    std::vector<CsPelkoMng::sINFO> m_vecPelko;
    std::vector<CsSkillMng::sINFO> m_vecSkill;
    std::vector<CsItemMng::sINFO> m_vecItem;
    std::vector<CsTamerMng::sTAMER> m_vecTamer;

    FakePlayer m_kPlayer;
    CsBaseMng m_kBaseMng;

private:
    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{ m_kDir.Path() };
    CsPelkoMng m_kPelkoMng;
    CsSkillMng m_kSkillMng;
    CsItemMng m_kItemMng;
    CsTamerMng m_kTamerMng;

    int m_nCountryCode;
    CsBaseMng* m_pBaseMng;
    CsPelkoMng* m_pPelkoMng;
    CsSkillMng* m_pSkillMng;
    CsItemMng* m_pItemMng;
    CsTamerMng* m_pTamerMng;
};

} // namespace formula_test
