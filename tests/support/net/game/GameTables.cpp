/*
 * Builds small binary table files from the values a test gives, writes them to a temporary folder,
 * loads them through the client's own table managers and points the matching global at the result.
 * Each constructor saves the old global first, and its destructor puts that back before emptying
 * its own manager, so the global is not left pointing at a deleted table. Objects that replace the
 * same global, such as GameTables and JumpBoosterTable with g_pBaseMng, must therefore be
 * destroyed in reverse order of construction. The global is replaced even when loading fails, so a
 * test has to check Loaded() itself.
 */
#include "GameTables.h"

#include "client/table/CsTableBase.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/CsTableMng.h"
#include "client/table/CsZavoViruziMng_records.h"

#include "support/TableFileWriter.h"

#include <cwchar>
#include <iterator>
#include <map>
#include <string>

namespace test {

namespace {

// "ItemList.bin": the items, no type names, the time groups, then ten empty sections.
std::string ItemFile(const std::vector<GameTables::Item>& items, const std::vector<GameTables::TimeGroup>& groups)
{
    TableFileWriter file;
    std::vector<CsItemMng::sINFO> records;
    for (const GameTables::Item& item : items) {
        // Value-initialised, so each column not set below goes into the file as zero.
        CsItemMng::sINFO record{};
        record.nID = item.id;
        record.nType = item.type;
        // The type is stored whole and also split: 5203 gives class 52 and sub-class 3.
        record.nClass = static_cast<uint16_t>(item.type / 100);
        record.nSubClass = static_cast<uint16_t>(item.type % 100);
        record.nBindKind = item.bindKind;
        record.nCol21 = item.wearer;
        record.nTimeGroup = item.timeGroup;
        record.nTimeKind = item.timeKind;
        record.nCol49 = item.quest;
        record.nDropKind = item.dropKind;
        record.nUseKind = item.grade;
        record.nMaxStack = item.maxStack;
        record.nSkillCode = item.skill;
        record.nCol32 = item.skillUser;
        // Copying stops one element before the end of the array, so a longer name is cut and the
        // zero from the initialisation still terminates it.
        for (size_t i = 0; item.name[i] != 0 && i + 1 < std::size(record.szName); ++i)
            record.szName[i] = item.name[i];
        // Same bound as for the name, here with narrow characters.
        for (size_t i = 0; item.model[i] != 0 && i + 1 < std::size(record.szModel); ++i)
            record.szModel[i] = item.model[i];
        records.push_back(record);
    }
    file.PlainSection(records);
    file.Count(0);
    std::vector<CsItemMng::sTIME_GROUP_RECORD> timeGroups;
    // The duration passes through in seconds; the field between it and the id is written as 0.
    for (const GameTables::TimeGroup& group : groups)
        timeGroups.push_back(CsItemMng::sTIME_GROUP_RECORD{group.id, 0, group.duration});
    file.PlainSection(timeGroups);
    // An empty section still needs its count of zero, because sections follow each other by
    // position.
    for (int i = 0; i < 10; ++i)
        file.Count(0);
    return file.Str();
}

// "QVBase.bin" with nothing but the warehouse sizes and the jump boosters' maps.
std::string BaseFile(int16_t warehouseSlots, int16_t shareStashSlots, int16_t careSlots,
                     const std::map<uint32_t, std::vector<uint32_t>>& jumpBoosters = {}, int32_t crystalGauge = 0)
{
    TableFileWriter file;
    file.Count(0).Count(0); // tamer and partner level bases
    file.Count(0);          // map information
    // Each booster is a key, a number of maps and the map ids. One booster 7 with maps 100 and 101
    // writes 1, 7, 2, 100, 101. With the default empty argument only the count 0 is written, which
    // is what GameTables relies on.
    file.Count(static_cast<int32_t>(jumpBoosters.size()));
    for (const auto& [key, maps] : jumpBoosters) {
        file.U32(key).Count(static_cast<int32_t>(maps.size()));
        for (uint32_t map : maps)
            file.U32(map);
    }
    file.Record(0.0f);      // party value
    file.Count(0);          // guild levels
    // Limits that are not set here stay zero.
    CsBaseMng::sLIMIT limit{};
    limit.nWarehouseSlots = warehouseSlots;
    limit.nShareWarehouseSlots = shareStashSlots;
    limit.nPelkoArchiveSlots = careSlots;
    limit.nCrystalGauge = crystalGauge;
    file.Record(limit);
    const float personStore[3] = {};
    file.Record(personStore);
    file.Count(0).Count(0); // hired shops, fatigue penalties
    file.Count(0);          // evolution apply
    return file.Str();
}

} // namespace

// The previous pointers and country code are captured in the initialiser list, before the body
// changes any of them. Both files go into one folder, since the two managers load from the same
// path.
GameTables::GameTables(const std::vector<Item>& items, const std::vector<TimeGroup>& groups, int16_t warehouseSlots,
                       int16_t shareStashSlots, int16_t careSlots)
    : m_previousItems(g_pItemMng), m_previousBase(g_pBaseMng), m_previousCountry(g_nCountryCode)
{
    // Set before the loads so that they run under this code; it stays in force until the
    // destructor restores the old one.
    g_nCountryCode = 100;
    TableFileSet files;
    files.Add("ItemList.bin", ItemFile(items, groups));
    files.Add("QVBase.bin", BaseFile(warehouseSlots, shareStashSlots, careSlots));
    files.WriteLoose(m_dir.Path());
    // Held in a named string so that the pointer from c_str() stays valid for both loads.
    const std::string folder = m_dir.Path().string();
    // The base table is not loaded at all if the item table fails, yet both globals are set below.
    m_loaded = m_items.Load(folder.c_str(), FT_FILE) && m_base.Load(folder.c_str(), FT_FILE);
    g_pItemMng = &m_items;
    g_pBaseMng = &m_base;
}

// Replaces the whole base table, not just its boosters: while this object is installed, the
// warehouse, share stash and care slot limits in g_pBaseMng come from a file that holds 0 for
// them.
JumpBoosterTable::JumpBoosterTable(const std::map<uint32_t, std::vector<uint32_t>>& maps, int32_t crystalGauge)
    : m_previous(g_pBaseMng)
{
    TableFileSet().Add("QVBase.bin", BaseFile(0, 0, 0, maps, crystalGauge)).WriteLoose(m_dir.Path());
    // The temporary string lives until the end of the full expression, so the path is valid
    // throughout Load.
    m_loaded = m_base.Load(m_dir.Path().string().c_str(), FT_FILE);
    g_pBaseMng = &m_base;
}

JumpBoosterTable::~JumpBoosterTable()
{
    g_pBaseMng = m_previous;
    m_base.Delete();
}

// Undoes all three globals the constructor changed, the country code included.
GameTables::~GameTables()
{
    g_pItemMng = m_previousItems;
    g_pBaseMng = m_previousBase;
    g_nCountryCode = m_previousCountry;
    m_items.Delete();
    m_base.Delete();
}

SealTable::SealTable(const std::vector<Seal>& seals, const std::vector<Leader>& leaders)
    : m_previous(g_pZavoViruziMng)
{
    TableFileWriter file;
    std::vector<CsZavoViruziMng::sMASTER_SEAL> sealRecords;
    for (const Seal& seal : seals) {
        CsZavoViruziMng::sMASTER_SEAL record{};
        record.nId = seal.creature;
        record.nModelId = seal.model;
        record.nScale = seal.scale;
        // All grades of a seal get the creature's own id, so whichever grade is looked up leads
        // back to the same creature. The other grade fields stay zero.
        for (auto& grade : record.aGrade)
            grade.nPelkoId = seal.creature;
        sealRecords.push_back(record);
    }
    file.PlainSection(sealRecords);
    std::vector<CsZavoViruziMng::sSEAL_LEADER> leaderRecords;
    for (const Leader& leader : leaders) {
        // Only the id and model come from the test; the rest of the leader record is zero.
        CsZavoViruziMng::sSEAL_LEADER record{};
        record.nId = leader.id;
        record.nModelId = leader.model;
        leaderRecords.push_back(record);
    }
    file.PlainSection(leaderRecords);
    // leader abilities, creature paths, plates, nature and attribute names, filters
    file.Count(0).Count(0).Count(0).Count(0).Count(0).Count(0);
    TableFileSet files;
    files.Add("MasterCard.bin", file.Str());
    files.WriteLoose(m_dir.Path());
    const std::string folder = m_dir.Path().string();
    m_loaded = m_table.Load(folder.c_str(), FT_FILE);
    g_pZavoViruziMng = &m_table;
}

SealTable::~SealTable()
{
    g_pZavoViruziMng = m_previous;
    m_table.Delete();
}

// Skill records are written as the test filled them, with no defaults added, so the test must set
// each field its case depends on. Like GameTables, this also switches the country code for its
// lifetime.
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

TamerTable::TamerTable(const std::vector<CsTamerMng::sTAMER>& tamers,
                       const std::vector<CsTamerMng::sEMOTION>& emotions)
    : m_previous(g_pTamerMng)
{
    TableFileWriter file;
    // The order is fixed: tamers, then emotions. Without emotions the second section is written
    // empty, not left out.
    file.PlainSection(tamers).PlainSection(emotions);
    TableFileSet files;
    files.Add("TamerList.bin", file.Str());
    files.WriteLoose(m_dir.Path());
    const std::string folder = m_dir.Path().string();
    m_loaded = m_tamers.Load(folder.c_str(), FT_FILE);
    g_pTamerMng = &m_tamers;
}

TamerTable::~TamerTable()
{
    g_pTamerMng = m_previous;
    m_tamers.Delete();
}

// The file holds a single section, the buffs exactly as given.
BuffTable::BuffTable(const std::vector<CsBuffMng::sBUFF_INFO>& buffs) : m_previous(g_pBuffMng)
{
    TableFileWriter file;
    file.PlainSection(buffs);
    TableFileSet files;
    files.Add("Buff.bin", file.Str());
    files.WriteLoose(m_dir.Path());
    const std::string folder = m_dir.Path().string();
    m_loaded = m_buffs.Load(folder.c_str(), FT_FILE);
    g_pBuffMng = &m_buffs;
}

BuffTable::~BuffTable()
{
    g_pBuffMng = m_previous;
    m_buffs.Delete();
}

// The parameter order is not the file order: monsters come last here, so that they can be omitted,
// but are written first.
MonsterSkillTable::MonsterSkillTable(const std::vector<CsMonsterMng::sSKILL>& skills,
                                     const std::vector<CsMonsterMng::sSKILL_TERMS>& terms,
                                     const std::vector<CsMonsterMng::sINFO>& monsters)
    : m_previous(g_pMonsterMng)
{
    TableFileWriter file;
    // The zero count keeps the place of the data values between the monsters and the skills.
    file.PlainSection(monsters).Count(0); // no data values
    file.PlainSection(skills).PlainSection(terms);
    TableFileSet files;
    files.Add("Monster.bin", file.Str());
    files.WriteLoose(m_dir.Path());
    const std::string folder = m_dir.Path().string();
    m_loaded = m_monsters.Load(folder.c_str(), FT_FILE);
    g_pMonsterMng = &m_monsters;
}

MonsterSkillTable::~MonsterSkillTable()
{
    g_pMonsterMng = m_previous;
    m_monsters.Delete();
}

RewardTable::RewardTable(int32_t serverGroup, const std::vector<Reward>& rewards) : m_previous(g_pRewardMng)
{
    TableFileWriter file;
    // One group is written as the group count 1, the group's number and its reward count. Group 5
    // with two rewards starts 1, 5, 2, followed by the two records.
    file.Count(1).I32(serverGroup).Count(static_cast<int32_t>(rewards.size()));
    for (const Reward& reward : rewards) {
        // Reward fields the test does not supply are zero.
        CsRewardMng::sINFO record{};
        record.nNumber = reward.number;
        record.nItemId = reward.item;
        record.nItemCount = reward.count;
        file.Record(record);
    }
    TableFileSet files;
    files.Add("Reward.bin", file.Str());
    files.WriteLoose(m_dir.Path());
    const std::string folder = m_dir.Path().string();
    m_loaded = m_table.Load(folder.c_str(), FT_FILE);
    g_pRewardMng = &m_table;
}

RewardTable::~RewardTable()
{
    g_pRewardMng = m_previous;
    m_table.Delete();
}

// Writes one NPC whose event data follows its record directly. The table holds no other NPC, so a
// test can find only npcID in it.
NpcEventTable::NpcEventTable(int32_t npcID, const std::vector<int32_t>& eventItems) : m_previous(g_pNpcMng)
{
    constexpr int32_t kSpecialEvent = 19;
    constexpr int32_t kEventWithItems = 2;
    CsNpcMng::sNPC_RECORD record{};
    record.nNpcID = npcID;
    record.nType = kSpecialEvent;
    record.nFlags = 3;
    TableFileWriter file;
    // The first number after the record is the event type, the second the item count. Items 501
    // and 502 give 1, the record, 2, 2, 501, 502; both 2s appear there for different reasons.
    file.Count(1).Record(record).I32(kEventWithItems).Count(static_cast<int32_t>(eventItems.size()));
    for (int32_t item : eventItems)
        file.I32(item);
    // This zero still belongs to the NPC, while the two after it close the file's own sections.
    file.Count(0);           // no extras
    file.Count(0).Count(0); // no models, no events
    TableFileSet files;
    files.Add("Npc.bin", file.Str());
    files.WriteLoose(m_dir.Path());
    const std::string folder = m_dir.Path().string();
    m_loaded = m_table.Load(folder.c_str(), FT_FILE);
    g_pNpcMng = &m_table;
}

NpcEventTable::~NpcEventTable()
{
    g_pNpcMng = m_previous;
    m_table.Delete();
}

GotchaTable::GotchaTable(const std::vector<CsGotchaMng::sMACHINE_ITEM>& prizes) : m_previous(g_pGotchaMng)
{
    TableFileWriter file;
    // The empty vectors are typed so that machines and groups are written as sections of their
    // own, keeping the prizes in third place.
    file.PlainSection(std::vector<CsGotchaMng::sMACHINE>{});
    file.PlainSection(std::vector<CsGotchaMng::sITEM_GROUP>{});
    file.PlainSection(prizes);
    TableFileSet files;
    files.Add("Gotcha.bin", file.Str());
    files.WriteLoose(m_dir.Path());
    const std::string folder = m_dir.Path().string();
    m_loaded = m_table.Load(folder.c_str(), FT_FILE);
    g_pGotchaMng = &m_table;
}

GotchaTable::~GotchaTable()
{
    g_pGotchaMng = m_previous;
    m_table.Delete();
}

} // namespace test
