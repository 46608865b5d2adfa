/*
 * Turns in-memory table records into binary table files and loads them, so that the formula tests
 * run through the managers' own loaders. A test fills the fixture's vectors with the record
 * builders and then calls LoadTables, which writes the files and hands the folder to each manager.
 * From construction to destruction the table globals point at the fixture's managers, and the
 * former pointers wait in its members.
 */
#include "FormulaTables.h"

#include "client/table/CsTableMng.h"

#include "support/TableFileWriter.h"

#include <iterator>
#include <string>

namespace formula_test {

namespace {

constexpr const char* kBinDir = "Bin";

// The order of the writes is the file's layout. A section the tests don't need still gets its zero
// count or zeroed record, because the sections after it are found only by reading past it.
std::string BaseFile(const std::vector<CsBaseMng::sLEVEL_BASE>& vecTamer,
                     const std::vector<CsBaseMng::sLEVEL_BASE>& vecPelko,
                     const std::vector<std::pair<int32_t, uint32_t>>& vecApply)
{
    test::TableFileWriter kFile;
    kFile.PlainSection(vecTamer).PlainSection(vecPelko);
    kFile.Count(0);                 // map information
    kFile.Count(0);                 // jump boosters
    kFile.Record(0.0f);             // party value
    kFile.Count(0);                 // guild levels
    kFile.Record(CsBaseMng::sLIMIT{});
    const float afPersonStore[3] = {};
    kFile.Record(afPersonStore);
    kFile.Count(0).Count(0);        // hired shops, fatigue penalties
    kFile.Count(static_cast<int32_t>(vecApply.size()));
    for (const auto& [nId, nValue] : vecApply)
        kFile.I32(nId).WideText(L"type").U32(nValue);
    return kFile.Str();
}

std::string Empty(int nCounts)
{
    test::TableFileWriter kFile;
    for (int i = 0; i < nCounts; ++i)
        kFile.Count(0);
    return kFile.Str();
}

// One filled section followed by nEmptyAfter zero counts, for files whose later sections the tests
// leave empty.
template <class T> std::string Plain(const std::vector<T>& vecRecords, int nEmptyAfter)
{
    test::TableFileWriter kFile;
    kFile.PlainSection(vecRecords);
    return kFile.Str() + Empty(nEmptyAfter);
}

} // namespace

CsBaseMng::sLEVEL_BASE LevelBase(int32_t nKind, uint16_t nLevel)
{
    CsBaseMng::sLEVEL_BASE kBase{};
    // Kind 2 at level 10 gives key 2010. Levels must stay below 1000, or they run into the next
    // kind's keys.
    kBase.nKey = static_cast<uint32_t>(nKind * 1000 + nLevel);
    kBase.nLevel = nLevel;
    return kBase;
}

CsPelkoMng::sINFO Pelko(uint32_t nId, uint8_t nBaseStatKind, int32_t nEvoType, uint32_t nLevelValue,
                        std::vector<int16_t> vecStats)
{
    CsPelkoMng::sINFO kPelko{};
    kPelko.nId = nId;
    kPelko.nCol40 = nBaseStatKind;
    kPelko.nEvoType = nEvoType;
    kPelko.nCol28 = nLevelValue;
    // Surplus stats are dropped and missing ones stay 0.
    for (size_t i = 0; i < vecStats.size() && i < std::size(kPelko.aCol29); ++i)
        kPelko.aCol29[i] = vecStats[i];
    return kPelko;
}

CsSkillMng::sAPPLY Apply(int32_t nTarget, int32_t nBase, uint16_t nOperation, int16_t nIncrease)
{
    CsSkillMng::sAPPLY kApply{};
    kApply.nType = nTarget;
    kApply.nValue = nBase;
    kApply.nSubType = nOperation;
    // The column is unsigned, so a negative increase is stored as its 16-bit pattern: -1 becomes
    // 65535.
    kApply.nCol12 = static_cast<uint16_t>(nIncrease);
    return kApply;
}

CsSkillMng::sINFO Skill(int32_t nCode, uint16_t nFamily, std::vector<CsSkillMng::sAPPLY> vecApply)
{
    CsSkillMng::sINFO kSkill{};
    kSkill.nCode = nCode;
    kSkill.nCol37 = nFamily;
    // A skill has three apply entries. Those not given keep operation 0, which adds nothing.
    for (size_t i = 0; i < vecApply.size() && i < 3; ++i)
        kSkill.aApply[i] = vecApply[i];
    return kSkill;
}

CsItemMng::sINFO Item(int32_t nId, int32_t nSkillCode)
{
    CsItemMng::sINFO kItem{};
    kItem.nID = nId;
    kItem.nSkillCode = nSkillCode;
    kItem.nClass = 21;
    kItem.nCol32 = 1; // serves the tamer and counts for the partner's slot bonus
    return kItem;
}

CsTamerMng::sTAMER Tamer(int32_t nId, uint8_t nBaseStatKind)
{
    CsTamerMng::sTAMER kTamer{};
    kTamer.nTamerID = nId;
    kTamer.nType = nBaseStatKind;
    return kTamer;
}

FormulaTablesTest::FormulaTablesTest()
    : m_nCountryCode(g_nCountryCode), m_pBaseMng(g_pBaseMng), m_pPelkoMng(g_pPelkoMng), m_pSkillMng(g_pSkillMng),
      m_pItemMng(g_pItemMng), m_pTamerMng(g_pTamerMng)
{
    g_nCountryCode = 100;
    g_pBaseMng = &m_kBaseMng;
    g_pPelkoMng = &m_kPelkoMng;
    g_pSkillMng = &m_kSkillMng;
    g_pItemMng = &m_kItemMng;
    g_pTamerMng = &m_kTamerMng;
}

FormulaTablesTest::~FormulaTablesTest()
{
    // The globals are put back before the managers are emptied, so they never point at a manager
    // whose tables are gone.
    g_pBaseMng = m_pBaseMng;
    g_pPelkoMng = m_pPelkoMng;
    g_pSkillMng = m_pSkillMng;
    g_pItemMng = m_pItemMng;
    g_pTamerMng = m_pTamerMng;
    g_nCountryCode = m_nCountryCode;
    m_kBaseMng.Delete();
    m_kPelkoMng.Delete();
    m_kSkillMng.Delete();
    m_kItemMng.Delete();
    m_kTamerMng.Delete();
}

// Records changed after this call have no effect. A failed ASSERT_TRUE leaves only this function,
// and the calling test goes on.
void FormulaTablesTest::LoadTables()
{
    // The files are written below m_kDir, while the managers get the relative name "Bin". The two
    // meet because m_kCwd was constructed with the same folder.
    const std::string kDir = std::string(kBinDir) + "\\";
    test::TableFileSet kFiles;
    kFiles.Add(kDir + "QVBase.bin", BaseFile(m_vecTamerBase, m_vecPelkoBase, m_vecEvolutionApply));
    kFiles.Add(kDir + "Pelko_List.bin", Plain(m_vecPelko, 0));
    // Tables without test records are written too, with one zero count for each of their sections.
    kFiles.Add(kDir + "Ride.bin", Empty(1));
    kFiles.Add(kDir + "New_Element.bin", Empty(2));
    kFiles.Add(kDir + "Pelko_Book.bin", Empty(4));
    kFiles.Add(kDir + "Data_Exchange.bin", Empty(1));
    kFiles.Add(kDir + "Skill.bin", Plain(m_vecSkill, 2));
    // Items, then ten empty sections, the crafting recipes and the XAI data.
    kFiles.Add(kDir + "ItemList.bin", Plain(m_vecItem, 12));
    kFiles.Add(kDir + "TamerList.bin", Plain(m_vecTamer, 1));
    kFiles.WriteLoose(m_kDir.Path());

    ASSERT_TRUE(m_kBaseMng.Load(kBinDir, FT_FILE));
    ASSERT_TRUE(m_kPelkoMng.Load(kBinDir, FT_FILE));
    ASSERT_TRUE(m_kSkillMng.Load(kBinDir, FT_FILE));
    ASSERT_TRUE(m_kItemMng.Load(kBinDir, FT_FILE));
    ASSERT_TRUE(m_kTamerMng.Load(kBinDir, FT_FILE));
}

} // namespace formula_test
