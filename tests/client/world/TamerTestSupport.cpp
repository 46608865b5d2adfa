/*
 * Turns the records a test gives into table files in a temporary folder, has the real managers
 * load them, and points the matching global at the loaded manager. Each table saves the earlier
 * pointer in its initializer list and restores it in its destructor, so tables can be nested as
 * long as they die in reverse order. The tamer double goes through CTamer's own InitTamer.
 */
#include "TamerTestSupport.h"

#include "client/table/CsItemMng_records.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/table/CsTableMng.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

namespace tamer_test {

namespace {

// Fills in just what sITEM carries and leaves the other fields zero, the stack size among them.
// Tests that need a stack size build their records with ItemRecord instead.
std::vector<CsItemMng::sINFO> Records(const std::vector<ItemTable::sITEM>& kItems)
{
    std::vector<CsItemMng::sINFO> kRecords;
    for (const ItemTable::sITEM& kItem : kItems) {
        CsItemMng::sINFO kRecord{};
        kRecord.nID = kItem.nID;
        kRecord.nType = kItem.nType;
        // The class and sub-class are split from the type: 5102 gives class 51 and sub-class 2.
        kRecord.nClass = static_cast<uint16_t>(kItem.nType / 100);
        kRecord.nSubClass = static_cast<uint16_t>(kItem.nType % 100);
        kRecord.nSkillCode = kItem.nSkillCode;
        kRecords.push_back(kRecord);
    }
    return kRecords;
}

// The items, no type names, no time groups, then the ten empty sections.
std::string ItemFile(const std::vector<CsItemMng::sINFO>& kRecords,
                     const std::vector<CsItemMng::sXAI_RECORD>& kXai = {},
                     const std::vector<CsItemMng::sTIME_GROUP_RECORD>& kTimeGroups = {})
{
    test::TableFileWriter kFile;
    kFile.PlainSection(kRecords).Count(0).PlainSection(kTimeGroups);
    // Nine empty sections and the one below make the ten; the order and number of sections must
    // match what CsItemMng::Load reads.
    for (int i = 0; i < 9; ++i)
        kFile.Count(0);
    kFile.PlainSection(kXai); // the last section
    return kFile.Str();
}

} // namespace

CsItemMng::sINFO ItemRecord(uint32_t nID, uint16_t nMaxStack, int32_t nType)
{
    CsItemMng::sINFO kInfo{};
    kInfo.nID = static_cast<int32_t>(nID);
    kInfo.nType = nType;
    kInfo.nClass = static_cast<uint16_t>(nType / 100);
    kInfo.nSubClass = static_cast<uint16_t>(nType % 100);
    kInfo.nMaxStack = nMaxStack;
    return kInfo;
}

cItemData ItemStack(uint32_t nID, uint32_t nCount)
{
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(nID, nCount);
    return kItem;
}

ItemTable::ItemTable(const std::vector<sITEM>& kItems) : ItemTable(sRECORDS{Records(kItems)}) {}

ItemTable::ItemTable(const sRECORDS& kRecords)
    : m_pSaved(g_pItemMng), m_nSavedCountry(g_nCountryCode)
{
    // Set before Load and kept for the table's lifetime; the destructor restores the saved value.
    g_nCountryCode = 100;
    test::TableFileSet kFiles;
    kFiles.Add("ItemList.bin", ItemFile(kRecords.kItems, kRecords.kXai, kRecords.kTimeGroups));
    kFiles.WriteLoose(m_kDir.Path());
    EXPECT_TRUE(m_kItems.Load(m_kDir.Narrow().c_str(), FT_FILE));
    g_pItemMng = &m_kItems;
}

ItemTable::~ItemTable()
{
    // The global stops pointing at m_kItems before its records are deleted.
    g_pItemMng = m_pSaved;
    g_nCountryCode = m_nSavedCountry;
    m_kItems.Delete();
}

MonsterTable::MonsterTable(const std::vector<CsMonsterMng::sINFO>& kMonsters) : m_pSaved(g_pMonsterMng)
{
    test::TableFileWriter kFile;
    // The monsters, then three sections with a count of zero.
    kFile.PlainSection(kMonsters).Count(0).Count(0).Count(0);
    test::TableFileSet kFiles;
    kFiles.Add("Monster.bin", kFile.Str());
    kFiles.WriteLoose(m_kDir.Path());
    EXPECT_TRUE(m_kMonsters.Load(m_kDir.Narrow().c_str(), FT_FILE));
    g_pMonsterMng = &m_kMonsters;
}

MonsterTable::~MonsterTable()
{
    g_pMonsterMng = m_pSaved;
    m_kMonsters.Delete();
}

WeatherTable::WeatherTable(const CsWeatherMng::sZONE_INFO& kZone, const std::vector<sPHASE_ROW>& kPhases)
    : m_pSaved(g_pWeatherMng)
{
    test::TableFileWriter kFile;
    CsWeatherMng::sZONE_INFO kInfo = kZone;
    // The count comes from the rows written below, whatever kZone holds, so the header and the
    // rows cannot disagree.
    kInfo.nPhaseCount = static_cast<int32_t>(kPhases.size());
    kFile.Count(1).Count(1).Record(kInfo);
    for (const sPHASE_ROW& kRow : kPhases)
        kFile.Record(CsWeatherMng::sPHASE{ kRow.nMinutes, 0, kRow.nKind, kRow.nLevel, 0 });
    test::TableFileSet kFiles;
    kFiles.Add("Weather.bin", kFile.Str());
    kFiles.WriteLoose(m_kDir.Path());
    EXPECT_TRUE(m_kWeather.Load(m_kDir.Narrow().c_str(), FT_FILE));
    g_pWeatherMng = &m_kWeather;
}

WeatherTable::~WeatherTable()
{
    g_pWeatherMng = m_pSaved;
    m_kWeather.Delete();
}

TestTamer::TestTamer(uint32_t nIDX, uint32_t nCondition)
{
    sCREATE_INFO kCreate;
    kCreate.dwPropFlags = PF_ANIMATION | 0x10 | PF_EFFECT;
    kCreate.dwLoadOption = kLoadOptionStatBlock;
    InitTamer(nIDX, 80001, 0.0f, 0.0f, 0.0f, 0.0f, L"Taichi", &kCreate, nCondition);
}

// Teardown runs here, while the object is still a TestTamer; in a base destructor its overrides
// and recorders would already be gone.
TestTamer::~TestTamer()
{
    PreDelete();
    ResetObject();
}

} // namespace tamer_test
