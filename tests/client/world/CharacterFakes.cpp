/*
 * Builds the characters and game tables that the world tests run on. The small builder functions
 * fill single table records, which GameTables writes as table files into a temporary folder and
 * loads through the real managers, so tests go through the same parsing as the game. It then
 * points the global managers at its own tables until it is destroyed. FakeCharacter runs the real
 * object initialisation, with no table needed for its name or class.
 */
#include "CharacterFakes.h"

#include "client/object/CsC_PartObject.h"
#include "client/table/CsTableBase.h"
#include "client/table/CsTableMng.h"
#include "client/world/skills/cBuffList.h"

#include "support/TableFileWriter.h"

#include <cstring>

namespace world_test {

// Each record is a class id and a link to its base: the tamer descends from the part object, the
// partner and the monster directly from the base object.
const CsC_ClassRTTI kTamerRTTI = { 14, &CsC_PartObject::ms_kRTTI };
const CsC_ClassRTTI kPartnerRTTI = { 12, &CsC_AvObject::ms_kRTTI };
const CsC_ClassRTTI kMonsterRTTI = { 15, &CsC_AvObject::ms_kRTTI };

FakeCharacter::FakeCharacter(const CsC_ClassRTTI& kRTTI, uint32_t uKeyClass, uint32_t nIDX, std::wstring strName,
                             std::vector<std::string>& kLog)
    : m_kRTTI(kRTTI), m_uKeyClass(uKeyClass), m_strName(std::move(strName)), m_kLog(kLog)
{
    sCREATE_INFO kCreate;
    kCreate.dwPropFlags = PF_EFFECT | PF_ATTACK;
    // Asks Init for a stat block, which the fixtures write levels into through GetBaseStat.
    kCreate.dwLoadOption = kLoadOptionStatBlock;
    Init(nIDX, 0, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
}

FakeCharacter::~FakeCharacter()
{
    // Must run here, while the overrides of this class still apply; in a base destructor, virtual
    // calls would no longer reach them.
    ResetObject();
}

CsSkillMng::sINFO Skill(int32_t nCode, float fCooldownMs, uint16_t nRangeKind,
                        std::vector<std::pair<int32_t, uint16_t>> kEffects)
{
    CsSkillMng::sINFO kSkill{};
    kSkill.nCode = nCode;
    kSkill.fCooldownMs = fCooldownMs;
    kSkill.nRangeMode = nRangeKind;
    // The code's last three digits pick the icon: code 7101 gives 2101.
    kSkill.nCol31 = static_cast<uint16_t>(2000 + nCode % 1000); // icon: sheet 12
    // A skill has room for three effects; further ones are dropped.
    for (size_t i = 0; i < kEffects.size() && i < 3; ++i) {
        kSkill.aApply[i].nType = kEffects[i].first;
        kSkill.aApply[i].nSubType = kEffects[i].second;
    }
    return kSkill;
}

CsSkillMng::sTAMER_SKILL TamerSkill(uint16_t nIndex, int32_t nCode)
{
    CsSkillMng::sTAMER_SKILL kTamerSkill{};
    kTamerSkill.nIndex = nIndex;
    kTamerSkill.nSkillCode = nCode;
    return kTamerSkill;
}

CsBuffMng::sBUFF_INFO Buff(uint16_t nID, uint16_t nType, int32_t nSkillCode, uint16_t nHoldLevel, const char* szEffect)
{
    CsBuffMng::sBUFF_INFO kBuff{};
    kBuff.nID = nID;
    kBuff.nClass = nType;
    kBuff.nCol14 = nSkillCode;
    kBuff.nCol12 = nHoldLevel;
    // The record starts zeroed and the copy stops one byte short, so a name that is too long is
    // cut but still terminated.
    std::strncpy(kBuff.szEffect, szEffect, sizeof kBuff.szEffect - 1);
    return kBuff;
}

CsPelkoMng::sINFO Creature(uint32_t nID, std::vector<uint32_t> kSkillCodes)
{
    CsPelkoMng::sINFO kCreature{};
    kCreature.nId = nID;
    for (size_t i = 0; i < kSkillCodes.size() && i < 4; ++i)
        kCreature.aCol48[i].nFirst = kSkillCodes[i];
    return kCreature;
}

namespace {

// Each section is just a count of 0, so the number of sections must match what the loader reads
// from that file.
std::string Empty(int nSections)
{
    test::TableFileWriter kFile;
    for (int i = 0; i < nSections; ++i)
        kFile.Count(0);
    return kFile.Str();
}

} // namespace

GameTables::GameTables(const std::vector<CsSkillMng::sINFO>& kSkills,
                       const std::vector<CsSkillMng::sTAMER_SKILL>& kTamerSkills,
                       const std::vector<CsBuffMng::sBUFF_INFO>& kBuffs, const std::vector<CsPelkoMng::sINFO>& kCreatures,
                       const std::vector<CsSkillMng::sAREA_CHECK>& kAreaChecks)
    : m_nSavedCountry(g_nCountryCode), m_pSavedSkills(g_pSkillMng), m_pSavedBuffs(g_pBuffMng),
      m_pSavedCreatures(g_pPelkoMng)
{
    // Set before the tables load, so they do not depend on the country code an earlier test left.
    g_nCountryCode = 100;
    test::TableFileWriter kSkillFile;
    // The sections must follow the order in which the loader reads them.
    kSkillFile.PlainSection(kSkills).PlainSection(kTamerSkills).PlainSection(kAreaChecks);
    test::TableFileWriter kBuffFile;
    kBuffFile.PlainSection(kBuffs);
    test::TableFileWriter kCreatureFile;
    kCreatureFile.PlainSection(kCreatures);

    test::TableFileSet kFiles;
    kFiles.Add("Bin\\Skill.bin", kSkillFile.Str());
    kFiles.Add("Bin\\Buff.bin", kBuffFile.Str());
    kFiles.Add("Bin\\Pelko_List.bin", kCreatureFile.Str());
    kFiles.Add("Bin\\Ride.bin", Empty(1));
    kFiles.Add("Bin\\New_Element.bin", Empty(2));
    kFiles.Add("Bin\\Pelko_Book.bin", Empty(4));
    kFiles.Add("Bin\\Data_Exchange.bin", Empty(1));
    kFiles.WriteLoose(m_kDir.Path());

    const std::string strBin = m_kDir.Narrow() + "\\Bin";
    // EXPECT is used because gtest's ASSERT macros cannot return from a constructor.
    EXPECT_TRUE(m_kSkills.Load(strBin.c_str(), FT_FILE));
    EXPECT_TRUE(m_kBuffs.Load(strBin.c_str(), FT_FILE));
    EXPECT_TRUE(m_kCreatures.Load(strBin.c_str(), FT_FILE));
    g_pSkillMng = &m_kSkills;
    g_pBuffMng = &m_kBuffs;
    g_pPelkoMng = &m_kCreatures;
}

GameTables::~GameTables()
{
    // The globals are restored before the tables are emptied, so they never point at deleted data.
    g_pSkillMng = m_pSavedSkills;
    g_pBuffMng = m_pSavedBuffs;
    g_pPelkoMng = m_pSavedCreatures;
    g_nCountryCode = m_nSavedCountry;
    m_kSkills.Delete();
    m_kBuffs.Delete();
    m_kCreatures.Delete();
}

} // namespace world_test
