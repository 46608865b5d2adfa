#pragma once
// The item and base tables the game protocol's handlers look into, written by the test into a folder of
// its own and loaded as g_pItemMng and g_pBaseMng for the object's lifetime.

#include "client/table/CsBaseMng.h"
#include "client/table/CsBuffMng.h"
#include "client/table/CsGotchaMng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsTamerMng.h"
#include "client/table/CsZavoViruziMng.h"

#include "support/TempDir.h"

#include "client/table/CsMonsterMng.h"
#include "client/table/CsNpcMng.h"
#include "client/table/CsRewardMng.h"
#include "client/table/CsMonsterMng_records.h"

#include <cstdint>
#include <map>
#include <vector>

namespace test {

class GameTables
{
public:
    struct Item
    {
        int32_t id;
        int32_t type; // the item type (class × 100 + sub-class)
        const wchar_t* name = L"";
        uint8_t bindKind = 0; // 1: a move asks first
        uint16_t wearer = 0;  // the wearer type (equipment group)
        uint16_t timeGroup = 0;
        uint8_t timeKind = 0; // column 55
        int32_t quest = 0;    // column 49: the quest a quest item belongs to
        const char* model = ""; // the model name
        uint16_t dropKind = 0;  // 0 kept silently, 1 dropped with a notice, 2 refused
        uint16_t grade = 0;     // the grade the icons frame the item with
        uint16_t maxStack = 0;  // how many one slot holds (0 counts as 1)
        int32_t skill = 0;      // the skill whose effects the item applies
        uint16_t skillUser = 0; // whom those effects serve (1: the tamer)
    };
    struct TimeGroup
    {
        int32_t id;
        double duration; // seconds
    };

    // careSlots: the partner archive's care slot count of the base table.
    GameTables(const std::vector<Item>& items, const std::vector<TimeGroup>& groups, int16_t warehouseSlots,
               int16_t shareStashSlots, int16_t careSlots = 0);
    ~GameTables();
    GameTables(const GameTables&) = delete;
    GameTables& operator=(const GameTables&) = delete;

    bool Loaded() const { return m_loaded; }

private:
    TempDir m_dir;
    CsItemMng m_items;
    CsBaseMng m_base;
    CsItemMng* m_previousItems;
    CsBaseMng* m_previousBase;
    int m_previousCountry;
    bool m_loaded = false;
};

// The base table with nothing but the jump boosters' allowed maps (key to map ids) and the X-gauge points
// a crystal costs, loaded as g_pBaseMng for the object's lifetime.
class JumpBoosterTable
{
public:
    explicit JumpBoosterTable(const std::map<uint32_t, std::vector<uint32_t>>& maps, int32_t crystalGauge = 0);
    ~JumpBoosterTable();
    JumpBoosterTable(const JumpBoosterTable&) = delete;
    JumpBoosterTable& operator=(const JumpBoosterTable&) = delete;

    bool Loaded() const { return m_loaded; }

private:
    TempDir m_dir;
    CsBaseMng m_base;
    CsBaseMng* m_previous;
    bool m_loaded = false;
};

// The seal master table ("MasterCard.bin") with seals and leaders only, loaded as g_pZavoViruziMng for
// the object's lifetime.
class SealTable
{
public:
    struct Seal
    {
        int32_t creature; // the key
        int32_t model;
        uint16_t scale;   // percent
    };
    struct Leader
    {
        int32_t id;
        int32_t model;
    };

    SealTable(const std::vector<Seal>& seals, const std::vector<Leader>& leaders);
    ~SealTable();
    SealTable(const SealTable&) = delete;
    SealTable& operator=(const SealTable&) = delete;

    bool Loaded() const { return m_loaded; }

private:
    TempDir m_dir;
    CsZavoViruziMng m_table;
    CsZavoViruziMng* m_previous;
    bool m_loaded = false;
};

// The skill table with the test's skills and tamer skills (no area checks), loaded as g_pSkillMng for
// the object's lifetime.
class SkillTable
{
public:
    SkillTable(const std::vector<CsSkillMng::sINFO>& skills, const std::vector<CsSkillMng::sTAMER_SKILL>& tamerSkills);
    ~SkillTable();
    SkillTable(const SkillTable&) = delete;
    SkillTable& operator=(const SkillTable&) = delete;

    bool Loaded() const { return m_loaded; }

private:
    TempDir m_dir;
    CsSkillMng m_skills;
    CsSkillMng* m_previous;
    int m_previousCountry;
    bool m_loaded = false;
};

// The monster table with the test's monster skills, skill terms and monsters only, loaded as
// g_pMonsterMng for the object's lifetime.
class MonsterSkillTable
{
public:
    MonsterSkillTable(const std::vector<CsMonsterMng::sSKILL>& skills, const std::vector<CsMonsterMng::sSKILL_TERMS>& terms,
                      const std::vector<CsMonsterMng::sINFO>& monsters = {});
    ~MonsterSkillTable();
    MonsterSkillTable(const MonsterSkillTable&) = delete;
    MonsterSkillTable& operator=(const MonsterSkillTable&) = delete;

    bool Loaded() const { return m_loaded; }

private:
    TempDir m_dir;
    CsMonsterMng m_monsters;
    CsMonsterMng* m_previous;
    bool m_loaded = false;
};

// The reward table with one server group of the test's rewards, loaded as g_pRewardMng for the object's
// lifetime.
class RewardTable
{
public:
    struct Reward
    {
        uint16_t number;
        int32_t item;
        uint16_t count;
    };
    RewardTable(int32_t serverGroup, const std::vector<Reward>& rewards);
    ~RewardTable();
    RewardTable(const RewardTable&) = delete;
    RewardTable& operator=(const RewardTable&) = delete;

    bool Loaded() const { return m_loaded; }

private:
    TempDir m_dir;
    CsRewardMng m_table;
    CsRewardMng* m_previous;
    bool m_loaded = false;
};

// The NPC table with one special-event NPC (type 19, event type 2) listing the test's event items,
// loaded as g_pNpcMng for the object's lifetime.
class NpcEventTable
{
public:
    NpcEventTable(int32_t npcID, const std::vector<int32_t>& eventItems);
    ~NpcEventTable();
    NpcEventTable(const NpcEventTable&) = delete;
    NpcEventTable& operator=(const NpcEventTable&) = delete;

    bool Loaded() const { return m_loaded; }

private:
    TempDir m_dir;
    CsNpcMng m_table;
    CsNpcMng* m_previous;
    bool m_loaded = false;
};

// The tamer table with the test's tamers and emotions (the action commands), loaded as g_pTamerMng for the
// object's lifetime.
class TamerTable
{
public:
    explicit TamerTable(const std::vector<CsTamerMng::sTAMER>& tamers,
                        const std::vector<CsTamerMng::sEMOTION>& emotions = {});
    ~TamerTable();
    TamerTable(const TamerTable&) = delete;
    TamerTable& operator=(const TamerTable&) = delete;

    bool Loaded() const { return m_loaded; }

private:
    TempDir m_dir;
    CsTamerMng m_tamers;
    CsTamerMng* m_previous;
    bool m_loaded = false;
};

// The buff table with the test's buffs, loaded as g_pBuffMng for the object's lifetime.
class BuffTable
{
public:
    explicit BuffTable(const std::vector<CsBuffMng::sBUFF_INFO>& buffs);
    ~BuffTable();
    BuffTable(const BuffTable&) = delete;
    BuffTable& operator=(const BuffTable&) = delete;

    bool Loaded() const { return m_loaded; }

private:
    TempDir m_dir;
    CsBuffMng m_buffs;
    CsBuffMng* m_previous;
    bool m_loaded = false;
};

// The capsule machine table with the test's prizes only (no machines, no groups), loaded as g_pGotchaMng
// for the object's lifetime.
class GotchaTable
{
public:
    explicit GotchaTable(const std::vector<CsGotchaMng::sMACHINE_ITEM>& prizes);
    ~GotchaTable();
    GotchaTable(const GotchaTable&) = delete;
    GotchaTable& operator=(const GotchaTable&) = delete;

    bool Loaded() const { return m_loaded; }

private:
    TempDir m_dir;
    CsGotchaMng m_table;
    CsGotchaMng* m_previous;
    bool m_loaded = false;
};

} // namespace test
