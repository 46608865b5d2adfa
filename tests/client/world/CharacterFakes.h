#pragma once
// Doubles of the skill-list, buff-list and state-word tests: characters of the game's class kinds that
// record the operations these records call on them (into the log the test gives them: the character
// seam's kCalls, so the seam's lines and theirs come in one order), the skill, buff and creature tables
// written by the table writers and loaded for the test, and a game-server clock the test sets.

#include "client/network/GameRules.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_ClassRTTI.h"
#include "client/table/CsBuffMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsSkillMng.h"

#include "support/TempDir.h"
#include "support/client/FakeCharacters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace world_test {

// The class records of the game classes as the tamer, partner and monster classes will give them.
extern const CsC_ClassRTTI kTamerRTTI;   // 14, 3, 2, 1
extern const CsC_ClassRTTI kPartnerRTTI; // 12, 2, 1
extern const CsC_ClassRTTI kMonsterRTTI; // 15, 2, 1

// A character of a class kind with the 16-bit id (key class << 12 | index), made with a stat block, an
// effect and an attack property. Its base animation, animations, battle, death, path stop and sounds are
// appended to the log as words ("<name> base ani", "<name> play 901108", ...).
class FakeCharacter : public CsC_AvObject
{
public:
    FakeCharacter(const CsC_ClassRTTI& kRTTI, uint32_t uKeyClass, uint32_t nIDX, std::wstring strName,
                  std::vector<std::string>& kLog);
    ~FakeCharacter() override;

    const CsC_ClassRTTI* GetClassRTTI() const override { return &m_kRTTI; }
    int32_t GetClassID() const override { return m_kRTTI.nClassID; }
    int32_t GetID() override { return static_cast<int32_t>((m_uKeyClass << 12) | (m_nIDX & 0xFFFu)); }
    const wchar_t* GetName() override { return m_strName.c_str(); }
    void SetDefaultAni() override { Log("base ani"); }
    void SetAnimation(int32_t nAniID, float) override { Log("play " + std::to_string(nAniID)); }
    void SetBattle() override { Log("battle"); }
    void SetBattleEnd() override { Log("battle end"); }
    void SetDieStat() override { Log("die"); }
    void DeletePath() override { Log("stop"); }
    void* PlaySound(const char* szFile) override
    {
        Log(std::string("sound ") + szFile);
        return nullptr;
    }

    std::string Name() const { return std::string(m_strName.begin(), m_strName.end()); }
    void Log(const std::string& kWord) { m_kLog.push_back(Name() + " " + kWord); }

private:
    const CsC_ClassRTTI& m_kRTTI;
    uint32_t m_uKeyClass;
    std::wstring m_strName;
    std::vector<std::string>& m_kLog;
};

// --- records of the tables ---
// A skill with a cooldown (ms), a range kind and its three effect entries {type, class}.
CsSkillMng::sINFO Skill(int32_t nCode, float fCooldownMs = 0.0f, uint16_t nRangeKind = 2,
                        std::vector<std::pair<int32_t, uint16_t>> kEffects = {});
CsSkillMng::sTAMER_SKILL TamerSkill(uint16_t nIndex, int32_t nCode);
// A buff of a type with its skill, hold level and effect name.
CsBuffMng::sBUFF_INFO Buff(uint16_t nID, uint16_t nType, int32_t nSkillCode = 0, uint16_t nHoldLevel = 0,
                           const char* szEffect = "");
CsPelkoMng::sINFO Creature(uint32_t nID, std::vector<uint32_t> kSkillCodes);

// The skill (with the tamer skills' area checks), buff and creature tables written into the test's folder and loaded as g_pSkillMng,
// g_pBuffMng and g_pPelkoMng while it lives.
class GameTables
{
public:
    GameTables(const std::vector<CsSkillMng::sINFO>& kSkills, const std::vector<CsSkillMng::sTAMER_SKILL>& kTamerSkills,
               const std::vector<CsBuffMng::sBUFF_INFO>& kBuffs, const std::vector<CsPelkoMng::sINFO>& kCreatures = {},
               const std::vector<CsSkillMng::sAREA_CHECK>& kAreaChecks = {});
    ~GameTables();
    GameTables(const GameTables&) = delete;
    GameTables& operator=(const GameTables&) = delete;

private:
    test::TempDir m_kDir;
    CsSkillMng m_kSkills;
    CsBuffMng m_kBuffs;
    CsPelkoMng m_kCreatures;
    int m_nSavedCountry;
    CsSkillMng* m_pSavedSkills;
    CsBuffMng* m_pSavedBuffs;
    CsPelkoMng* m_pSavedCreatures;
};

} // namespace world_test
