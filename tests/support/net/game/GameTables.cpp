#include "GameTables.h"

#include "client/table/CsTableBase.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/CsTableMng.h"

#include "support/TableFileWriter.h"

#include <string>

namespace test {

namespace {

// "ItemList.bin": the items, no type names, the time groups, then ten empty sections.
std::string ItemFile(const std::vector<GameTables::Item>& items, const std::vector<GameTables::TimeGroup>& groups)
{
    TableFileWriter file;
    std::vector<CsItemMng::sINFO> records;
    for (const GameTables::Item& item : items) {
        CsItemMng::sINFO record{};
        record.nID = item.id;
        record.nType = item.type;
        record.nClass = static_cast<uint16_t>(item.type / 100);
        record.nSubClass = static_cast<uint16_t>(item.type % 100);
        records.push_back(record);
    }
    file.PlainSection(records);
    file.Count(0);
    std::vector<CsItemMng::sTIME_GROUP_RECORD> timeGroups;
    for (const GameTables::TimeGroup& group : groups)
        timeGroups.push_back(CsItemMng::sTIME_GROUP_RECORD{group.id, 0, group.duration});
    file.PlainSection(timeGroups);
    for (int i = 0; i < 10; ++i)
        file.Count(0);
    return file.Str();
}

// "QVBase.bin" with nothing but the warehouse sizes.
std::string BaseFile(int16_t warehouseSlots, int16_t shareStashSlots)
{
    TableFileWriter file;
    file.Count(0).Count(0); // tamer and partner level bases
    file.Count(0);          // map information
    file.Count(0);          // jump boosters
    file.Record(0.0f);      // party value
    file.Count(0);          // guild levels
    CsBaseMng::sLIMIT limit{};
    limit.nWarehouseSlots = warehouseSlots;
    limit.nShareWarehouseSlots = shareStashSlots;
    file.Record(limit);
    const float personStore[3] = {};
    file.Record(personStore);
    file.Count(0).Count(0); // hired shops, fatigue penalties
    file.Count(0);          // evolution apply
    return file.Str();
}

} // namespace

GameTables::GameTables(const std::vector<Item>& items, const std::vector<TimeGroup>& groups, int16_t warehouseSlots,
                       int16_t shareStashSlots)
    : m_previousItems(g_pItemMng), m_previousBase(g_pBaseMng), m_previousCountry(g_nCountryCode)
{
    g_nCountryCode = 100;
    TableFileSet files;
    files.Add("ItemList.bin", ItemFile(items, groups));
    files.Add("QVBase.bin", BaseFile(warehouseSlots, shareStashSlots));
    files.WriteLoose(m_dir.Path());
    const std::string folder = m_dir.Path().string();
    m_loaded = m_items.Load(folder.c_str(), FT_FILE) && m_base.Load(folder.c_str(), FT_FILE);
    g_pItemMng = &m_items;
    g_pBaseMng = &m_base;
}

GameTables::~GameTables()
{
    g_pItemMng = m_previousItems;
    g_pBaseMng = m_previousBase;
    g_nCountryCode = m_previousCountry;
    m_items.Delete();
    m_base.Delete();
}

SkillTable::SkillTable(const std::vector<CsSkillMng::sINFO>& skills,
                       const std::vector<CsSkillMng::sTAMER_SKILL>& tamerSkills)
    : m_previous(g_pSkillMng), m_previousCountry(g_nCountryCode)
{
    g_nCountryCode = 100;
    TableFileWriter file;
    file.PlainSection(skills);
    file.PlainSection(tamerSkills);
    file.Count(0); // area checks
    TableFileSet files;
    files.Add("Skill.bin", file.Str());
    files.WriteLoose(m_dir.Path());
    const std::string folder = m_dir.Path().string();
    m_loaded = m_skills.Load(folder.c_str(), FT_FILE);
    g_pSkillMng = &m_skills;
}

SkillTable::~SkillTable()
{
    g_pSkillMng = m_previous;
    g_nCountryCode = m_previousCountry;
    m_skills.Delete();
}

} // namespace test
