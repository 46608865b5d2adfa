/*
 * Turns a test's records into table files, loads them with the client's own table managers and
 * installs those managers as the globals the tooltips read. The constructor of TooltipTableSet
 * remembers the old globals, writes the files into a temporary folder, loads them and switches the
 * globals last; the destructor switches back before it empties the tables. The helpers above it
 * lay the files out section by section, in an order that has to match what the managers read. Sets
 * may nest if they are destroyed in reverse order of creation.
 */
#include "ItemTooltipTables.h"

#include "client/table/CsBaseMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/CsTableBase.h"

#include "support/TableFileWriter.h"
#include "support/client/QuestTableFile.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace test {

namespace {

// Writes a count, then each record behind its 32-bit key. The map hands the records out in
// ascending key order.
template <class T> void Keyed(TableFileWriter& kFile, const std::map<int32_t, T>& kRecords)
{
    kFile.Count(static_cast<int32_t>(kRecords.size()));
    for (const auto& [nKey, kRecord] : kRecords)
        kFile.I32(nKey).Record(kRecord);
}

// A section a test cannot fill still writes a count of 0: the file is one run of sections, and
// leaving one out would shift everything after it.
std::string ItemFile(const sTOOLTIP_TABLES& kTables)
{
    TableFileWriter kFile;
    kFile.PlainSection(kTables.kItems);
    kFile.Count(0);  // type names
    kFile.PlainSection(kTables.kTimeGroups);
    kFile.Count(static_cast<int32_t>(kTables.kSubCategories.size()));
    for (const auto& [nCode, nItem] : kTables.kSubCategories)
        kFile.I32(nCode).I32(nItem);
    for (int i = 0; i < 5; ++i)
        kFile.Count(0);  // texts, ranks, both attribute kinds, exchanges
    Keyed(kFile, kTables.kOptions);
    Keyed(kFile, kTables.kEnchants);
    kFile.Count(0).Count(0);  // crafting, XAI
    return kFile.Str();
}

// Besides empty sections this file holds single values without a count, such as the float and the
// limit record; they are written as zeros to keep the following sections in place.
std::string BaseFile(const sTOOLTIP_TABLES& kTables)
{
    TableFileWriter kFile;
    kFile.Count(0).Count(0).Count(0).Count(0);  // level bases, map information, jump boosters
    kFile.Record(0.0f);
    kFile.PlainSection(kTables.kGuildLevels);
    kFile.Record(CsBaseMng::sLIMIT{});
    const float afStore[3] = {};
    kFile.Record(afStore);
    kFile.Count(0).Count(0);
    kFile.Count(static_cast<int32_t>(kTables.kNameTexts.size()));
    for (const auto& [nId, kText] : kTables.kNameTexts) {
        kFile.I32(nId).WideText(kText);
        kFile.U32(0);
    }
    return kFile.Str();
}

// Quests of a title each, with nothing else set (level 0 included).
std::string QuestFile(const sTOOLTIP_TABLES& kTables)
{
    std::vector<sQUEST_FILE_ROW> kRows;
    for (const auto& [nId, kTitle] : kTables.kQuestTitles) {
        sQUEST_FILE_ROW kRow;
        kRow.nID = nId;
        kRow.nLevel = 0;
        // The title is the text at index 1; the row's other texts keep their defaults.
        kRow.aTexts[1] = kTitle;
        kRows.push_back(kRow);
    }
    return QuestTableFile(kRows);
}

} // namespace

// The old globals are saved in the initialiser list, before the body replaces them.
TooltipTableSet::TooltipTableSet(const sTOOLTIP_TABLES& kTables)
    : m_pSavedItems(g_pItemMng), m_pSavedSkills(g_pSkillMng), m_pSavedTactics(g_pTacticsMng),
      m_pSavedBase(g_pBaseMng), m_pSavedWorldMap(g_pWorldMapMng), m_pSavedMapList(g_pMapListMng),
      m_pSavedQuests(g_pQuestMng)
{
    TableFileSet kFiles;
    kFiles.Add("ItemList.bin", ItemFile(kTables));
    TableFileWriter kSkill;
    kSkill.PlainSection(kTables.kSkills).PlainSection(kTables.kTamerSkills).Count(0);
    kFiles.Add("Skill.bin", kSkill.Str());
    TableFileWriter kTactics;
    Keyed(kTactics, kTables.kEggs);
    kTactics.Count(0).Count(0);
    kFiles.Add("Tactics.bin", kTactics.Str());
    kFiles.Add("QVBase.bin", BaseFile(kTables));
    TableFileWriter kWorld;
    kWorld.PlainSection(kTables.kWorlds).PlainSection(kTables.kAreas);
    kFiles.Add("WorldMap.bin", kWorld.Str());
    TableFileWriter kMaps;
    kMaps.PlainSection(kTables.kMaps);
    kFiles.Add("MapList.bin", kMaps.Str());
    kFiles.Add("Quest.bin", QuestFile(kTables));
    // All files must have been added by now, and the loads below read them back from this folder.
    kFiles.WriteLoose(m_kDir.Path());
    const std::string kFolder = m_kDir.Narrow();
    // A constructor cannot use the fatal ASSERT forms, as they return a value-less result from the
    // function. A failed load is reported and the rest goes on, so the globals are still installed
    // and later restored.
    EXPECT_TRUE(m_kItems.Load(kFolder.c_str(), FT_FILE));
    EXPECT_TRUE(m_kSkills.Load(kFolder.c_str(), FT_FILE));
    EXPECT_TRUE(m_kTactics.Load(kFolder.c_str(), FT_FILE));
    EXPECT_TRUE(m_kBase.Load(kFolder.c_str(), FT_FILE));
    EXPECT_TRUE(m_kWorldMap.Load(kFolder.c_str(), FT_FILE));
    EXPECT_TRUE(m_kMapList.Load(kFolder.c_str(), FT_FILE));
    EXPECT_TRUE(m_kQuests.Load(kFolder.c_str(), FT_FILE));
    g_pItemMng = &m_kItems;
    g_pSkillMng = &m_kSkills;
    g_pTacticsMng = &m_kTactics;
    g_pBaseMng = &m_kBase;
    g_pWorldMapMng = &m_kWorldMap;
    g_pMapListMng = &m_kMapList;
    g_pQuestMng = &m_kQuests;
}

TooltipTableSet::~TooltipTableSet()
{
    // The globals go back first, so that none of them points at a table while it is being emptied.
    g_pItemMng = m_pSavedItems;
    g_pSkillMng = m_pSavedSkills;
    g_pTacticsMng = m_pSavedTactics;
    g_pBaseMng = m_pSavedBase;
    g_pWorldMapMng = m_pSavedWorldMap;
    g_pMapListMng = m_pSavedMapList;
    g_pQuestMng = m_pSavedQuests;
    m_kItems.Delete();
    m_kSkills.Delete();
    m_kTactics.Delete();
    m_kBase.Delete();
    m_kWorldMap.Delete();
    m_kMapList.Delete();
    m_kQuests.Delete();
}

// The class is the type number itself, and the full type code is that times 100, leaving sub type
// 0: type 29 gives 2900. Tests that need a sub type set the field afterwards.
CsItemMng::sINFO MakeItem(int32_t nId, const wchar_t* pName, int32_t nType)
{
    CsItemMng::sINFO kItem{};
    kItem.nID = nId;
    std::wcsncpy(kItem.szName, pName, 63);
    kItem.nClass = static_cast<uint16_t>(nType);
    kItem.nType = nType * 100;
    return kItem;
}

CsSkillMng::sINFO MakeSkill(int32_t nCode)
{
    CsSkillMng::sINFO kSkill{};
    kSkill.nCode = nCode;
    return kSkill;
}

// The index is not checked and must lie within the skill's apply entries. The step is narrowed to
// 16 bits.
void SetApply(CsSkillMng::sINFO& kSkill, int i, int32_t nCode, int32_t nBase, int32_t nStep, uint16_t nKind)
{
    kSkill.aApply[i].nType = nCode;
    kSkill.aApply[i].nValue = nBase;
    kSkill.aApply[i].nCol12 = static_cast<uint16_t>(nStep);
    kSkill.aApply[i].nSubType = nKind;
}

} // namespace test
