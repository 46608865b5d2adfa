// The demo world's character and item tables: the tamer, the two partners with their evolution tree,
// the two monsters, the NPC with its shop and quest, the items, the skills, the base settings, the
// creation lists and the cash shop's catalogue. The map tables are in DemoMapTables.cpp, the texts in DemoTexts.cpp.
#include "support/install/DemoContent.h"
#include "support/install/tables/CashShopTableFile.h"
#include "support/install/tables/DemoTableFiles.h"

#include "support/StartUpTables.h"

#include "client/table/CsBaseMng.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsQuestMng_records.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/CsTamerMng.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace demo {

namespace {

using test::TableFileWriter;

// "TamerList.bin": the one tamer, no emotions.
std::string TamerFile()
{
    CsTamerMng::sTAMER tamer{};
    tamer.nTamerID = static_cast<int32_t>(kTamerType);
    SetText(tamer.szName, L"Demo Tamer");
    SetText(tamer.szNarrow, "Demo Tamer");
    tamer.nType = kTamerKind;
    SetText(tamer.szDesc, L"The tamer of the demo world.");
    return TableFileWriter().PlainSection(std::vector{tamer}).Count(0).Str();
}

CsPelkoMng::sINFO Partner(uint32_t id, const wchar_t* name, int32_t skill)
{
    CsPelkoMng::sINFO partner{};
    partner.nId = id;
    partner.nModelId = id;
    SetText(partner.szName, name);
    SetText(partner.szCol5, "Pelko"); // the sound folder
    partner.fCol6 = 1.0f;
    partner.nAttribute = 1;
    partner.aNature[0] = partner.aNature[1] = partner.aNature[2] = 16;
    partner.aCol48[0].nFirst = static_cast<uint32_t>(skill);
    partner.aDistance[0] = 300.0f;
    partner.aDistance[1] = 600.0f;
    partner.aDistance[2] = 700.0f;
    return partner;
}

// The creature table's five files: the two partners; no rides, types, book or exchanges.
void AddPartnerFiles(test::TableFileSet& files, const std::string& bin)
{
    files.Add(bin + "\\Pelko_List.bin",
              TableFileWriter()
                  .PlainSection(std::vector{Partner(kPartnerType, L"Pelko", kPartnerSkill),
                                            Partner(kSecondPartnerType, L"Great Pelko", kSecondPartnerSkill)})
                  .Str());
}

// "PelkoEvo.bin": one tree under the partner, slot 1 the partner, slot 2 its evolved form.
std::string EvolutionFile()
{
    CsEvolutionMng::sEVO_SLOT base{};
    base.nCreatureID = static_cast<int32_t>(kPartnerType);
    base.nSlotNumber = 1;
    base.aLink[0].nSlotNumber = 2;
    base.aLink[0].nCreatureID = static_cast<int32_t>(kSecondPartnerType);
    CsEvolutionMng::sEVO_SLOT evolved{};
    evolved.nCreatureID = static_cast<int32_t>(kSecondPartnerType);
    evolved.nSlotNumber = 2;
    evolved.nCol30 = static_cast<int32_t>(kPartnerType); // the form it evolves from
    evolved.nCol32 = 11;                                 // the level it opens at
    TableFileWriter file;
    file.Count(1).U32(kPartnerType).I32(0).Count(2).Record(base).Record(evolved);
    file.Count(0); // no charge settings
    return file.Str();
}

CsMonsterMng::sINFO Monster(uint32_t id, const wchar_t* name)
{
    CsMonsterMng::sINFO monster{};
    monster.nID = static_cast<int32_t>(id);
    monster.nModelId = static_cast<int32_t>(id);
    SetText(monster.szName, name);
    SetText(monster.szSecondName, L"Demo");
    monster.nCol7 = kMonsterLevel;
    monster.fScale = 1.0f;
    return monster;
}

// The demo monster's skill: a blow at one target (a type of no markers), played with the first attack,
// whose hit event the model table gives.
CsMonsterMng::sSKILL MonsterSkill()
{
    CsMonsterMng::sSKILL skill{};
    skill.nID = static_cast<uint16_t>(kMonsterSkillID);
    skill.nCol17 = 1;
    skill.nCol21 = 901301;
    return skill;
}

// "Monster.bin": the two monsters and the skill; no data values or terms.
std::string MonsterFile()
{
    return TableFileWriter()
        .PlainSection(
            std::vector{Monster(kMonsters[0].tableID, kMonsterName), Monster(kSecondMonsterType, L"Stonebug")})
        .Count(0)
        .PlainSection(std::vector{MonsterSkill()})
        .Count(0)
        .Str();
}

// "Npc.bin": the NPC, a shop of the three items, and its model description.
std::string NpcFile()
{
    CsNpcMng::sNPC_RECORD npc{};
    npc.nNpcID = static_cast<int32_t>(kNpc.tableID);
    npc.nMapID = static_cast<int32_t>(kMapID);
    npc.nType = kNpcShopType;
    npc.nFlags = 3;
    npc.nModelID = static_cast<int32_t>(kNpc.tableID);
    SetText(npc.szName, kNpcName);
    SetText(npc.szTitle, L"Shopkeeper");
    SetText(npc.szTalk, kNpcTalkText);
    CsNpcMng::sMODEL_INFO model{};
    model.nModelID = static_cast<int32_t>(kNpc.tableID);
    SetText(model.szName, kNpcName);
    TableFileWriter file;
    file.Count(1).Record(npc).Count(3).I32(kPotionItem).I32(kFoodItem).I32(kQuestItem);
    file.Count(0); // no extras: the quest table names the NPC
    file.PlainSection(std::vector{model});
    file.Count(0); // no events
    return file.Str();
}

void QuestText(TableFileWriter& file, std::wstring_view text, size_t units)
{
    file.Bytes().FixedWide(text, units);
}

// "Quest.bin": one quest the NPC gives and takes back: defeat three monsters of the first kind for the
// quest item and some money.
std::string QuestFile()
{
    CsQuestMng::sFILE_HEAD head{};
    head.nQuestID = kQuestID;
    head.nValue3 = 1;
    head.nValue4 = -1;
    head.nValue5 = -1;
    head.nKeep = 1;
    head.nFirstNpc = static_cast<int32_t>(kNpc.tableID);
    head.nTargetNpcChoice = 0;
    head.nSecondNpc = static_cast<int32_t>(kNpc.tableID);
    TableFileWriter file;
    file.Count(1).Record(head);
    QuestText(file, L"Demo", 80);
    QuestText(file, kQuestTitle, 80);
    QuestText(file, L"The mosslings are eating my herbs. Drive three of them off.", 2048);
    QuestText(file, L"Defeat three mosslings.", 128);
    QuestText(file, L"Mira waits by her stall.", 512);
    QuestText(file, L"Mosslings defeated", 320);
    QuestText(file, L"Thank you, tamer!", 700);
    QuestText(file, L"", 320);
    file.Count(0);                                            // nothing handed out
    file.Count(1).Record(CsQuestMng::sPRECONDITION{1, 1, 0}); // level 1
    file.Count(1).Record(CsQuestMng::sCONDITION_RECORD{0, static_cast<int32_t>(kMonsters[0].tableID), 3, 0, 0, 0});
    file.Count(2).Record(CsQuestMng::sREWARD{0, 0, 100, 0}).Record(CsQuestMng::sREWARD{0, 2, kQuestItem, 1});
    file.Count(0); // no trailing values
    return file.Str();
}

CsItemMng::sINFO Item(int32_t id, int32_t type, const wchar_t* name, const wchar_t* comment, int32_t icon)
{
    CsItemMng::sINFO item{};
    item.nID = id;
    SetText(item.szName, name);
    SetText(item.szComment, comment);
    item.nCol4 = icon;
    item.nType = type;
    item.nClass = static_cast<uint16_t>(type / 100);
    item.nSubClass = static_cast<uint16_t>(type % 100);
    item.nMaxStack = 99;
    item.nRequiredLevel = 1;
    return item;
}

// The hat: the head's part type (21), its model the hat's part file.
CsItemMng::sINFO Hat()
{
    CsItemMng::sINFO hat = Item(kHatItem, 2101, L"Straw Hat", L"Keeps the sun off.", kFirstItemIcon + 2);
    std::strncpy(hat.szModel, kHatModel, sizeof(hat.szModel) - 1);
    hat.nMaxStack = 1;
    hat.nCol21 = 1; // every tamer may wear it
    return hat;
}

// An item that does not stack (the incubator, the egg).
CsItemMng::sINFO Single(CsItemMng::sINFO item)
{
    item.nMaxStack = 1;
    return item;
}

// The egg scan's things: a portable scanner whose time runs from the start, and an egg with its fee.
CsItemMng::sINFO Scanner()
{
    return Single(Item(kScannerItem, kScannerType, L"Egg Scanner", L"Scans eggs anywhere.", kFirstItemIcon));
}

CsItemMng::sINFO ScanEgg()
{
    CsItemMng::sINFO egg = Item(kScanEggItem, kScanEggType, L"Mossy Egg", L"Something stirs inside.", kFirstItemIcon + 1);
    egg.nCol38 = static_cast<int32_t>(kScanFee);
    return egg;
}

// "ItemList.bin": the three items, the coins, the hat, the incubator and its egg, the egg scan's things and
// the megaphone; of the twelve side sections only the scan map holds a row (the scanned egg's: a scan needs
// one free bag slot).
std::string ItemFile()
{
    TableFileWriter file;
    file.PlainSection(
        std::vector{Item(kPotionItem, 6101, kPotionName, L"Restores a little health.", kFirstItemIcon),
                    Item(kFoodItem, 6201, L"Partner Snack", L"Your partner likes it.", kFirstItemIcon + 1),
                    Item(kQuestItem, 9001, L"Herb Bundle", L"Mira's thanks.", kFirstItemIcon + 2),
                    Item(kCoinsItem, 9514, L"Coins", L"Money on the ground.", kFirstItemIcon + 2), Hat(),
                    Single(Item(kIncubatorItem, 7701, kIncubatorName, L"Hatches eggs anywhere.", kFirstItemIcon + 3)),
                    Single(Item(kEggItem, 9301, kEggName, L"Something moves inside.", kFirstItemIcon + 4)), Scanner(),
                    ScanEgg(), Item(kScanFindItem, 6202, L"Egg Shard", L"Left from a scan.", kFirstItemIcon + 2),
                    Item(kShoutItem, kShoutItemType, L"Megaphone", L"Shouts to the whole server.", kFirstItemIcon + 3)});
    for (int i = 0; i < 4; ++i)
        file.Count(0); // type names, time groups, sub-category values and texts
    file.Count(1).I32(kScanEggItem).Record(CsItemMng::sRANK{0, 1});
    for (int i = 0; i < 7; ++i)
        file.Count(0); // exchanges to XAI
    return file.Str();
}

CsSkillMng::sINFO Skill(int32_t code, const wchar_t* name, int icon)
{
    CsSkillMng::sINFO skill{};
    skill.nCode = code;
    SetText(skill.szName, name);
    SetText(skill.szDesc, L"A demo skill.");
    skill.nCol31 = static_cast<uint16_t>(icon);
    skill.fRange = 300.0f;
    skill.fCooldownMs = 3000.0f;
    return skill;
}

// "Skill.bin": the partners' skills and one tamer skill.
std::string SkillFile()
{
    CsSkillMng::sTAMER_SKILL tamerSkill{};
    tamerSkill.nIndex = 1;
    tamerSkill.nSkillCode = kTamerSkill;
    return TableFileWriter()
        .PlainSection(std::vector{Skill(kPartnerSkill, L"Leaf Toss", kFirstSkillIcon),
                                  Skill(kSecondPartnerSkill, L"Leaf Storm", kFirstSkillIcon + 1),
                                  Skill(kTamerSkill, L"Cheer", kFirstSkillIcon + 2)})
        .PlainSection(std::vector{tamerSkill})
        .Count(0)
        .Str();
}

// "QVBase.bin": levels 1 to 10 of the tamer kind and of the partners' kind, map information for both
// maps and the warehouse sizes the demo servers announce.
std::string BaseFile()
{
    std::vector<CsBaseMng::sLEVEL_BASE> tamerLevels;
    std::vector<CsBaseMng::sLEVEL_BASE> partnerLevels;
    for (uint16_t level = 1; level <= 10; ++level) {
        CsBaseMng::sLEVEL_BASE base{};
        base.nKey = kTamerKind * 1000u + level;
        base.nLevel = level;
        base.nExp = 100 * level * level;
        base.nMaxHP = 100 + 20 * level;
        base.nMaxDS = 50 + 10 * level;
        base.nStat = level;
        base.nDefence = static_cast<uint16_t>(5 * level);
        base.nEvasion = 100;
        base.nAttack = static_cast<uint16_t>(10 * level);
        base.nHitRate = 100;
        tamerLevels.push_back(base);
        base.nEvasion = static_cast<uint16_t>(2 * level);
        base.nCritical = level;
        partnerLevels.push_back(base);
    }
    TableFileWriter file;
    file.PlainSection(tamerLevels).PlainSection(partnerLevels);
    file.PlainSection(
        std::vector{CsBaseMng::sMAP_INFO{kMapID, 1000, 0, {}}, CsBaseMng::sMAP_INFO{kSecondMapID, 1000, 0, {}}});
    file.Count(0);     // jump boosters
    file.Record(1.0f); // the party value
    file.Count(0);     // guild levels
    CsBaseMng::sLIMIT limit{};
    limit.nPelkoArchiveSlots = 4;
    limit.nWarehouseSlots = kWarehouseSlots;
    limit.nShareWarehouseSlots = kShareStashSlots;
    file.Record(limit);
    const float personalShop[3] = {0.05f, 0.03f, 500.0f};
    file.Record(personalShop);
    file.Count(0).Count(0); // hired shops, fatigue penalties
    file.Count(0);          // evolution apply
    return file.Str();
}

// "CharCreateTable.bin": the creation screens offer the tamer and the partner.
std::string CharCreateFile()
{
    TableFileWriter file;
    file.Count(1).U32(kTamerType).U8(1).U8(0).I32(0).Text("Demo Tamer").I32(0).Count(0);
    file.Count(1).U32(kPartnerType).U8(1).U8(0).Text("Pelko");
    return file.Str();
}

// "CashShop.bin": two packs of the NPC shop's items, on sale all along, each with its icon; the potion's
// is also on the home page, where a click leads to its page of the catalogue.
std::string CashCatalogueFile()
{
    constexpr int potionPack = 20010001; // main category 2, sub category 1
    constexpr int foodPack = 20010002;
    constexpr char start[] = "2000-01-01 00:00:00";
    constexpr char end[] = "2099-12-31 23:59:59";
    const auto pack = [&](const wchar_t* name, int id, int32_t price, int32_t item) {
        test::ProductRow row{name, id, 1, price, price, {{static_cast<uint32_t>(item), 5}}, start, end};
        row.nIcon = kCashPackIcon;
        return row;
    };
    // The home page's group is named by the product it shows, which is the catalogue's.
    return test::CashShopFile(
        {{1, L"Home", {{1, L"Best", {{potionPack, {pack(L"Potion Pack", potionPack, 100, kPotionItem)}}}}}},
         {2,
          L"Items",
          {{1,
            L"Packs",
            {{201, {pack(L"Potion Pack", potionPack, 100, kPotionItem)}},
             {202, {pack(L"Food Pack", foodPack, 50, kFoodItem)}}}}}}},
        std::nullopt);
}

} // namespace

void AddDemoTables(test::TableFileSet& files, const std::string& binFolder)
{
    test::TableFileSet filled;
    const std::string bin = binFolder;
    filled.Add(bin + "\\TamerList.bin", TamerFile());
    AddPartnerFiles(filled, bin);
    filled.Add(bin + "\\PelkoEvo.bin", EvolutionFile());
    filled.Add(bin + "\\Monster.bin", MonsterFile());
    filled.Add(bin + "\\Npc.bin", NpcFile());
    filled.Add(bin + "\\Quest.bin", QuestFile());
    filled.Add(bin + "\\ItemList.bin", ItemFile());
    filled.Add(bin + "\\Skill.bin", SkillFile());
    filled.Add(bin + "\\QVBase.bin", BaseFile());
    filled.Add(bin + "\\CharCreateTable.bin", CharCreateFile());
    filled.Add(bin + "\\CashShop.bin", CashCatalogueFile());
    AddDemoMapTables(filled, bin);
    AddDemoTexts(filled, bin);
    // Every other start-up table stays empty.
    test::AddStartUpTables(files, binFolder, filled);
}

} // namespace demo
