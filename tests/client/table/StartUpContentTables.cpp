/*
 * Writes one set of sample content twice, as binary table files and as workbooks, and then checks
 * that the managers loaded from the two agree. AddContentFiles makes the binary form and
 * WriteContentWorkbooks the sheets, both from the same helper functions and constants.
 * ExpectSameContentTables runs last: its argument carries the managers loaded from the files,
 * while the global managers must by then hold what was loaded from the workbooks. Most checks also
 * fix a count or a value, so that two loads losing the same record don't pass as equal. Sample
 * data is written for country 100, and a changed sample usually needs its expected count changed
 * too.
 */
#include "StartUpContentTables.h"

#include "client/table/WorkbookPath.h"

#include "AchieveTableData.h"
#include "BaseTableData.h"
#include "CashShopTableData.h"
#include "EvolutionTableData.h"
#include "ExtraEvolutionTableData.h"
#include "GotchaTableData.h"
#include "InfiniteWarTableData.h"
#include "ItemTableData.h"
#include "MonsterTableData.h"
#include "PelkoTableData.h"
#include "RewardTableData.h"
#include "SealMasterTableData.h"
#include "SkillTableData.h"
#include "TacticsTableData.h"
#include "TalkTableData.h"
#include "WorkbookRoundTrip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

namespace start_up {

namespace {

// Rewards: group 1 is country 100's first sheet.
const std::vector<CsRewardMng::sINFO>& Rewards()
{
    // Built on the first call and shared from then on, so the file, the sheet and the final count
    // use the same two records.
    static const std::vector<CsRewardMng::sINFO> vecRewards = { reward_data::Reward(1, 1000, 3, L"보상 상자"),
                                                                reward_data::Reward(2, 2000, 1, L"second") };
    return vecRewards;
}

// Tactics: one egg, one explanation and one strengthen setting.
const std::vector<std::pair<int32_t, CsTacticsMng::sOVREL_EVO>> kEggs = { { 9001, tactics_data::Egg(31001, 4, 6) } };
// The ids 5, 1 and 2 here double as the keys in the binary file and as the lookup keys in
// ExpectSameTactics.
const std::vector<CsTacticsMng::sEXPLAIN> kExplains = { tactics_data::Explain(5, L"알 설명", L"설명") };
const std::vector<CsTacticsMng::sSTRENGTHEN> kSettings = { tactics_data::Strengthen(1, 0, 9),
                                                           tactics_data::Strengthen(2, 10, 19) };

// Gotcha: NPC 500's machine with one prize, NPC 600's with none; item group 7. The prize count is kept
// by the server: the workbook has no column for it.
CsGotchaMng::sMACHINE_ITEM GotchaPrize()
{
    CsGotchaMng::sMACHINE_ITEM k = gotcha_data::Prize(500, 11, L"캡슐 A", 1);
    // The prizes are compared byte for byte, so the count has to be 0 in the binary form too; a 1
    // here could never come out of the workbook.
    k.nCount = 0;
    return k;
}

// Extra evolution: NPC 90001 offers a creature exchange and an item exchange.
void WriteExchanges(test::TableFileWriter& kFile)
{
    // The layout is nested: number of NPCs, the NPC, its number of kinds, then per kind its code,
    // its number of exchanges and the exchanges themselves. A count that doesn't match what
    // follows would shift the rest of the file.
    kFile.Count(1).I32(90001).Count(2);
    kFile.U16(CsExtraEvolutionMng::kKindCreature).Count(1);
    // The creature exchange has two entries in its first list and one in its second; the item
    // exchange leaves the second list empty, so the empty case is covered as well.
    extra_evolution_data::WriteExchange(kFile, 31010, 1, { { 5001, 1 }, { 5002, 1 } }, { { 6001, 2 } });
    kFile.U16(CsExtraEvolutionMng::kKindItem).Count(1);
    extra_evolution_data::WriteExchange(kFile, 7001, 2, { { 31001, 1 } }, {});
}

// Talk: a talk line, an event talk, two messages, a creature tip and a loading tip.
talk_data::TalkFile Talk()
{
    // Builds a new object at each call with the same content, so the binary file and the workbook
    // can each ask for their own.
    talk_data::TalkFile kFile;
    talk_data::sTALK kTalk{};
    kTalk.nOption = 0b1010;
    kTalk.nCol2 = 3;
    table_test::SetText(kTalk.szCommon, L"안녕!");
    table_test::SetText(kTalk.szSituation, L"배고파");
    kFile.kTalks = { { 12, kTalk } };
    talk_data::sEVENT_TALK kEvent{};
    kEvent.nID = 7;
    table_test::SetText(kEvent.szText, L"이벤트");
    // The key in the pair repeats nID, and ExpectSameTalk looks the entry up by that 7.
    kFile.kEventTalks = { { 7, kEvent } };
    kFile.kMessages = { talk_data::Message(10019, L"대기", L"잠시만\\n기다려 주세요"),
                        talk_data::Message(30555, L"title", L"second", 10019) };
    talk_data::sPELKO_TIP kPelkoTip{};
    table_test::SetText(kPelkoTip.szText, L"팁");
    kFile.kPelkoTips = { { 0, kPelkoTip } };
    kFile.kTips = { { 0, talk_data::Tip(L"low", 10) } };
    return kFile;
}

// Achievements: two, under the categories of the sample tree.
std::vector<CsAchieveMng::sINFO> Achievements()
{
    // The first keeps what Achieve() gives it, while the second gets further texts and numbers, a
    // negative one among them.
    std::vector<CsAchieveMng::sINFO> vecAchieves = { achieve_data::Achieve(1, L"첫 걸음", 0),
                                                     achieve_data::Achieve(305, L"수집가", 0) };
    table_test::SetText(vecAchieves[1].szDesc, L"설명");
    table_test::SetText(vecAchieves[1].szText3, L"셋째");
    vecAchieves[1].nTitleIcon = 305;
    vecAchieves[1].nCol10 = -2;
    vecAchieves[1].nCol11Flag = 1;
    vecAchieves[1].nCol12 = 12;
    return vecAchieves;
}

// Skills: one per list workbook (the creature list's keeps its column 9), two tamer skills and two area
// rules.
const std::vector<skill_data::SheetSkill>& SheetSkills()
{
    // Static, because AddSkillCodeSheet hands out the address of an element and AddContentFiles
    // holds a reference to the list.
    static const std::vector<skill_data::SheetSkill> vecSkills = skill_data::SheetSkills(L"불꽃 일격");
    return vecSkills;
}

} // namespace

void AddSkillCodeSheet(test::WorkbookWriter& kBook, eSKILL_LIST eList)
{
    // The list's number is the index into the three skills, so the order of SheetSkills and the
    // values of eSKILL_LIST have to agree. A number outside the three makes at() throw. Country
    // 100 puts the name in column 3.
    skill_data::AddSkillCodeSheet(kBook, { &SheetSkills().at(static_cast<size_t>(eList)) }, 100);
}

// kBin has to end with a path separator: the file names are appended directly, and the last call
// cuts that one character off again.
void AddContentFiles(test::TableFileSet& kFiles, const std::string& kBin)
{
    kFiles.Add(kBin + "Reward.bin", reward_data::RewardFile({ { 1, Rewards() } }));

    // Three sections of the same form, a count and then the keyed records, in the order eggs,
    // explanations, settings.
    test::TableFileWriter kTactics;
    kTactics.Count(static_cast<int32_t>(kEggs.size()));
    for (const auto& [nKey, k] : kEggs)
        tactics_data::WriteKeyed(kTactics, nKey, k);
    kTactics.Count(static_cast<int32_t>(kExplains.size()));
    for (const auto& k : kExplains)
        tactics_data::WriteKeyed(kTactics, k.nID, k);
    kTactics.Count(static_cast<int32_t>(kSettings.size()));
    for (const auto& k : kSettings)
        tactics_data::WriteKeyed(kTactics, k.nID, k);
    kFiles.Add(kBin + "Tactics.bin", kTactics.Str());

    test::TableFileWriter kGotcha;
    // Machines, then groups, then prizes. Machine 600 is written though no prize belongs to it, so
    // a machine without prizes has to survive the load.
    kGotcha.PlainSection(std::vector{ gotcha_data::Machine(500, 1), gotcha_data::Machine(600, 1) });
    kGotcha.PlainSection(std::vector{ gotcha_data::Group(7, 100) });
    kGotcha.PlainSection(std::vector{ GotchaPrize() });
    kFiles.Add(kBin + "Gotcha.bin", kGotcha.Str());

    test::TableFileWriter kExchanges;
    WriteExchanges(kExchanges);
    kFiles.Add(kBin + "ExtraExchange.bin", kExchanges.Str());

    kFiles.Add(kBin + "Talk.bin", Talk().Str());
    kFiles.Add(kBin + "InfiniteWar.bin", infinite_war_data::RoundTripFile());
    kFiles.Add(kBin + "Achieve.bin", achieve_data::AchieveFile(achieve_data::SampleTree(), Achievements()));
    kFiles.Add(kBin + "PelkoEvo.bin", evolution_data::EvoFile(evolution_data::WorkbookTrees()));
    kFiles.Add(kBin + "CashShop.bin", cash_shop_data::ShopFile());
    kFiles.Add(kBin + "MasterCard.bin", seal_master_data::RoundTripFile(L"불꽃 씰").Str());
    // The base table also reads the map list's row of the shared "MapInfo" sheet: map 3, no values.
    base_data::BaseFile kBase = base_data::RoundTripFile(L"상점 주인");
    kBase.vecMapInfo.push_back(CsBaseMng::sMAP_INFO{ 3, 0, 0, {} });
    kFiles.Add(kBin + "QVBase.bin", kBase.Str());

    const std::vector<skill_data::SheetSkill>& vecSheet = SheetSkills();
    // Only the creature list's skill is asked for with true, since it alone keeps column 9. The
    // names of the indexes, not the order of the lines, tie each skill to its list.
    kFiles.Add(kBin + "Skill.bin", skill_data::SkillFile({ vecSheet[SKILL_LIST_TAMER].Record(false),
                                                           vecSheet[SKILL_LIST_PELKO].Record(true),
                                                           vecSheet[SKILL_LIST_ITEM].Record(false) },
                                                         skill_data::SheetTamerSkills(), skill_data::SheetAreas()));
    kFiles.Add(kBin + "Monster.bin", monster_data::RoundTripFile(L"파란 괴물").Str());
    kFiles.Add(kBin + "ItemList.bin", item_data::WorkbookFile(L"투구").Str());
    // This helper takes the folder without the trailing separator and returns several files at
    // once.
    kFiles.Add(pelko_data::WorkbookPelkoFiles(L"아구몬").Files(kBin.substr(0, kBin.size() - 1)));
}

// ASSERT_TRUE leaves this function at the first workbook that can't be saved, so the later ones
// are then not written. The caller isn't stopped by it and has to check for a fatal failure itself
// if it must not go on.
void WriteContentWorkbooks()
{
    test::WorkbookWriter kRewards;
    // The first sheet of country 100 stands for group 1, the key under which AddContentFiles
    // stores the same rewards.
    reward_data::RewardSheet(kRewards, CsRewardMng::GetRewardSheets(100).at(0), Rewards());
    ASSERT_TRUE(table_test::SaveWorkbook(kRewards, GetRewardWorkbookPath()));

    test::WorkbookWriter kTactics;
    tactics_data::TacticsWorkbook(kTactics, 100, kEggs, kExplains, kSettings);
    ASSERT_TRUE(table_test::SaveWorkbook(kTactics, GetWorkbookPath("QV_Evolution_Ovrel")));

    test::WorkbookWriter kGotcha;
    kGotcha.Sheet(L"Gotcha_Machine").Row(0, { L"npc" }).Row(1, { L"" });
    // The two machines get the same dates and times, once without leading zeros and once with
    // them, such as 1:2:3 and 01:02:03, so both spellings pass through the load.
    kGotcha.Row(2, gotcha_data::MachineRow(gotcha_data::Machine(500, 1), { GotchaPrize() }, L"2010-3-5", L"2010-12-31",
                                           L"23:59:0", L"1:2:3"));
    kGotcha.Row(3, gotcha_data::MachineRow(gotcha_data::Machine(600, 1), {}, L"2010-03-05", L"2010-12-31", L"23:59:00",
                                           L"01:02:03"));
    kGotcha.Sheet(L"Gotcha_Item").Row(0, { L"group" }).Row(1, { L"" }).Row(2, gotcha_data::GroupRow(gotcha_data::Group(7, 100)));
    ASSERT_TRUE(table_test::SaveWorkbook(kGotcha, GetWorkbookPath("Gotcha")));

    test::WorkbookWriter kExchanges;
    kExchanges.Sheet(L"ExtraExchange").Row(0, { L"npc" }).Row(1, { L"" }).Row(2, { L"" });
    // The sheet is flat where the binary form is nested: each exchange has its own row and repeats
    // the NPC, so the load has to gather both rows under 90001.
    kExchanges.Row(3, extra_evolution_data::ExchangeRow(90001, CsExtraEvolutionMng::kKindCreature, 31010, 1,
                                                         { 5001, 5002 }, { { 6001, 2 } }));
    kExchanges.Row(4, extra_evolution_data::ExchangeRow(90001, CsExtraEvolutionMng::kKindItem, 7001, 2, { 31001 }, {}));
    ASSERT_TRUE(table_test::SaveWorkbook(kExchanges, GetWorkbookPath("QV_ExtraEvolution")));

    ASSERT_TRUE(table_test::SaveWorkbook(talk_data::TalkWorkbook(Talk(), 100), GetTalkWorkbookPath()));
    ASSERT_TRUE(table_test::SaveWorkbook(infinite_war_data::RoundTripWorkbook(), GetWorkbookPath("QV_Infinite_Match")));
    ASSERT_TRUE(table_test::SaveWorkbook(achieve_data::AchieveWorkbook(Achievements(), true), GetWorkbookPath("QV_Achieve")));
    evolution_data::WriteEvolutionWorkbooks(evolution_data::WorkbookTrees(), 100);
    ASSERT_TRUE(table_test::SaveWorkbook(cash_shop_data::ShopWorkbook(100), GetCashShopWorkbookPath()));
    // The name passed here must be the one AddContentFiles passes, or the seals differ; the same
    // goes for the monster, item and creature helpers below.
    ASSERT_TRUE(table_test::SaveWorkbook(seal_master_data::MasterCardWorkbook(seal_master_data::RoundTripFile(L"불꽃 씰")),
                                         GetWorkbookPath("ZavoViruzi")));
    ASSERT_TRUE(table_test::SaveWorkbook(base_data::LimitWorkbook(), GetWorkbookPath("QV_Limit")));
    ASSERT_TRUE(table_test::SaveWorkbook(
        skill_data::TamerSkillWorkbook(skill_data::SheetTamerSkills(), skill_data::SheetAreas()),
        GetWorkbookPath("Tamer_Skill")));
    monster_data::WriteMonsterWorkbooks(monster_data::RoundTripFile(L"파란 괴물"), 100);

    // The item list's workbook also carries sheets that other tables read. They are put into the
    // book first, and WriteItemWorkbooks then gets it together with the items.
    test::WorkbookWriter kItems;
    base_data::AddJumpboosterSheet(kItems);
    AddSkillCodeSheet(kItems, SKILL_LIST_ITEM);
    item_data::WriteItemWorkbooks(item_data::WorkbookFile(L"투구"), 100, true, kItems);

    // Same arrangement for the creature list, here with just the skill sheet. The tamer list's
    // skill sheet isn't added in this function and takes its own call of AddSkillCodeSheet.
    test::WorkbookWriter kPelkos;
    AddSkillCodeSheet(kPelkos, SKILL_LIST_PELKO);
    pelko_data::WritePelkoWorkbooks(pelko_data::WorkbookPelkoFiles(L"아구몬"), true, kPelkos);
}

namespace {

void ExpectSameRewards(const CsRewardMng& kFile)
{
    const std::map<int32_t, CsRewardMng::GROUP>& kGroups = g_pRewardMng->GetGroupMap();
    ASSERT_EQ(kGroups.size(), 1u);
    ASSERT_EQ(kFile.GetGroupMap().size(), 1u);
    // With the sizes equal and each key of the file found in the global manager, neither side can
    // have a record the other lacks, so one direction is enough.
    for (const auto& [nGroup, kRewards] : kFile.GetGroupMap()) {
        const CsRewardMng::GROUP* pGroup = g_pRewardMng->GetGroup(nGroup);
        ASSERT_NE(pGroup, nullptr) << nGroup;
        ASSERT_EQ(pGroup->size(), kRewards.size());
        for (const auto& [nNumber, pReward] : kRewards) {
            ASSERT_EQ(pGroup->count(nNumber), 1u);
            // Compares the whole record, unused text after the terminator and padding included, so
            // both loads have to leave those bytes equal too.
            EXPECT_EQ(std::memcmp(pReward.get(), pGroup->at(nNumber).get(), sizeof(CsRewardMng::sINFO)), 0)
                << nGroup << "/" << nNumber;
        }
    }
    // Measured against the source records, which catches a reward that both loads dropped.
    EXPECT_EQ(g_pRewardMng->GetGroup(1)->size(), Rewards().size());
}

void ExpectSameTactics(const CsTacticsMng& kFile)
{
    table_test::ExpectSameRecords(kFile.GetEggMap(), g_pTacticsMng->GetEggMap());
    EXPECT_EQ(g_pTacticsMng->GetEggMap().size(), kEggs.size());
    // Goes through the sample records, not through a map of the manager, so an entry missing after
    // the workbook load is reported by its id.
    for (const auto& k : kExplains) {
        ASSERT_NE(g_pTacticsMng->FindEntry(k.nID), nullptr);
        EXPECT_EQ(std::memcmp(g_pTacticsMng->FindEntry(k.nID), kFile.FindEntry(k.nID), sizeof k), 0) << k.nID;
    }
    for (const auto& k : kSettings) {
        ASSERT_NE(g_pTacticsMng->FindStrengthen(k.nID), nullptr);
        EXPECT_EQ(std::memcmp(g_pTacticsMng->FindStrengthen(k.nID), kFile.FindStrengthen(k.nID), sizeof k), 0) << k.nID;
    }
}

void ExpectSameGotcha(const CsGotchaMng& kFile)
{
    ASSERT_EQ(g_pGotchaMng->GetMachineCount(), 2);
    ASSERT_EQ(kFile.GetMachineCount(), 2);
    // Each machine is looked up by its NPC and its index together, so the order of the machines is
    // checked along with their content.
    for (const auto& [nIndex, nNpc] : { std::pair{ 0, 500 }, std::pair{ 1, 600 } }) {
        ASSERT_NE(g_pGotchaMng->FindMachineItem(nNpc, nIndex), nullptr) << nIndex;
        EXPECT_EQ(std::memcmp(g_pGotchaMng->FindMachineItem(nNpc, nIndex), kFile.FindMachineItem(nNpc, nIndex),
                              sizeof(CsGotchaMng::sMACHINE)),
                  0)
            << "machine " << nIndex;
    }
    // One prize in total: the machine of NPC 600 must not bring in an empty one.
    ASSERT_EQ(g_pGotchaMng->GetMachineItemCount(), 1);
    ASSERT_EQ(kFile.GetMachineItemCount(), 1);
    EXPECT_EQ(std::memcmp(g_pGotchaMng->GetMachineItem(0), kFile.GetMachineItem(0), sizeof(CsGotchaMng::sMACHINE_ITEM)), 0);
    ASSERT_NE(g_pGotchaMng->FindItemGroup(7), nullptr);
    EXPECT_EQ(std::memcmp(g_pGotchaMng->FindItemGroup(7), kFile.FindItemGroup(7), sizeof(CsGotchaMng::sITEM_GROUP)), 0);
}

void ExpectSameExchanges(const CsExtraEvolutionMng& kFile)
{
    const CsExtraEvolutionMng::KINDS* pFile = kFile.FindKinds(90001);
    const CsExtraEvolutionMng::KINDS* pBook = g_pExtraEvolutionMng->FindKinds(90001);
    ASSERT_NE(pFile, nullptr);
    ASSERT_NE(pBook, nullptr);
    // Fixes the number of kinds first; the loop below would pass without checking anything if both
    // sides were empty.
    ASSERT_EQ(pBook->size(), 2u);
    ASSERT_EQ(pFile->size(), pBook->size());
    for (const auto& [nKind, kList] : *pFile) {
        ASSERT_EQ(pBook->count(nKind), 1u);
        EXPECT_TRUE(extra_evolution_data::SameExchanges(kList, pBook->at(nKind))) << "kind " << nKind;
    }
}

void ExpectSameTalk(const CsTalkMng& kFile)
{
    const CsTalkMng& kBook = *g_pTalkMng;
    // Returns false when either record is absent, so a missing record counts as a difference and
    // memcmp never gets a null pointer. The size comes from the record type, which lets one lambda
    // serve all the talk records.
    auto same = [](const auto* a, const auto* b) { return a != nullptr && b != nullptr && std::memcmp(a, b, sizeof *a) == 0; };
    EXPECT_EQ(kBook.GetTalkCount(), 1u);
    EXPECT_TRUE(same(kBook.FindTalk(12), kFile.FindTalk(12)));
    EXPECT_EQ(kBook.GetEventTalkCount(), 1u);
    EXPECT_TRUE(same(kBook.FindEventTalk(7), kFile.FindEventTalk(7)));
    EXPECT_EQ(kBook.GetMessageCount(), 2u);
    for (int32_t nCode : { 10019, 30555 })
        EXPECT_TRUE(same(kBook.FindMessage(nCode), kFile.FindMessage(nCode))) << nCode;
    EXPECT_TRUE(same(kBook.FindPelkoTip(0), kFile.FindPelkoTip(0)));
    EXPECT_TRUE(same(kBook.FindTip(0), kFile.FindTip(0)));
}

void ExpectSameInfiniteWar(const CsInfiniteWarMng& kFile)
{
    // The helper compares the two loads; the counts after it show that there was something to
    // compare.
    infinite_war_data::ExpectSameTables(kFile, *g_pInfiniteWarMng);
    EXPECT_EQ(g_pInfiniteWarMng->GetStageMap().size(), 1u);
    EXPECT_EQ(g_pInfiniteWarMng->GetAwardMap().size(), 1u);
}

void ExpectSameAchievements(const CsAchieveMng& kFile)
{
    table_test::ExpectSameRecords(kFile.GetAchieveMap(), g_pAchieveMng->GetAchieveMap());
    EXPECT_EQ(g_pAchieveMng->GetAchieveMap().size(), 2u);
    // Checked before the trees are compared, so a root without its two categories ends the check
    // here.
    ASSERT_EQ(g_pAchieveMng->GetRootCategory().vecChild.size(), 2u);
    achieve_data::ExpectSameCategories(kFile.GetRootCategory(), g_pAchieveMng->GetRootCategory());
}

void ExpectSameEvolution(const CsEvolutionMng& kFile)
{
    EXPECT_EQ(g_pEvolutionMng->GetTreeMap().size(), 2u);
    EXPECT_EQ(kFile.GetTreeMap().size(), 2u);
    evolution_data::ExpectSameTrees(kFile, *g_pEvolutionMng);
}

void ExpectSameCashShop(const CsCashShopMng& kFile)
{
    // Both shops must be there before they are dereferenced. ASSERT_NE returns from this function,
    // so the lines after it can rely on the pointers.
    ASSERT_NE(kFile.GetShop(0), nullptr);
    ASSERT_NE(g_pCashShopMng->GetShop(0), nullptr);
    cash_shop_data::ExpectSameShop(*kFile.GetShop(0), *g_pCashShopMng->GetShop(0));
    // The workbook fills just one shop, and the place after it has to stay empty.
    EXPECT_EQ(g_pCashShopMng->GetShop(1), nullptr);
    ASSERT_NE(kFile.GetWebLinks(0), nullptr);
    ASSERT_NE(g_pCashShopMng->GetWebLinks(0), nullptr);
    const std::vector<CsCashShopMng::sWEB_LINK>& kFileLinks = *kFile.GetWebLinks(0);
    const std::vector<CsCashShopMng::sWEB_LINK>& kBookLinks = *g_pCashShopMng->GetWebLinks(0);
    ASSERT_EQ(kBookLinks.size(), 2u);
    // The loop indexes both lists with one counter, so the lengths must be known to be equal
    // first.
    ASSERT_EQ(kFileLinks.size(), kBookLinks.size());
    for (size_t i = 0; i < kFileLinks.size(); ++i)
        EXPECT_EQ(std::tie(kFileLinks[i].kFirst, kFileLinks[i].kSecond), std::tie(kBookLinks[i].kFirst, kBookLinks[i].kSecond))
            << i;
}

void ExpectSameSealMaster(const CsZavoViruziMng& kFile)
{
    const CsZavoViruziMng& kBook = *g_pZavoViruziMng;
    // Three seals are written, but two of them share 31001 and the later one replaces the earlier,
    // which leaves two.
    EXPECT_EQ(kBook.GetSealMap().size(), 2u);
    table_test::ExpectSameRecords(kFile.GetSealMap(), kBook.GetSealMap());
    table_test::ExpectSameRecords(kFile.GetLeaderMap(), kBook.GetLeaderMap());
    table_test::ExpectSameRecords(kFile.GetLeaderAbilityMap(), kBook.GetLeaderAbilityMap());
    EXPECT_EQ(kBook.GetPelkoPath(31001), kFile.GetPelkoPath(31001));
    // Two equal but empty paths would satisfy the line above. The literal rules that out and shows
    // that the first of the two entries for 31001 was kept.
    EXPECT_EQ(kBook.GetPelkoPath(31001), "Data\\Pelko\\A.tga");
    // Plate 4 is written twice with different paths, so this also shows that both loads settle the
    // duplicate in the same way.
    for (int32_t nPlate : { 0, 4 }) {
        EXPECT_EQ(kBook.GetPlatePathA(nPlate), kFile.GetPlatePathA(nPlate)) << nPlate;
        EXPECT_EQ(kBook.GetPlatePathB(nPlate), kFile.GetPlatePathB(nPlate)) << nPlate;
    }
    EXPECT_EQ(kBook.GetNatureTypeName(16), kFile.GetNatureTypeName(16));
    EXPECT_EQ(kBook.GetAttributeTypeName(2), kFile.GetAttributeTypeName(2));
    // The three written filters hold one duplicate, which leaves these two. Both loads are tested
    // in one expression, so a failure names the second number but not the side that lacks the
    // filter.
    for (const auto& [nFirst, nSecond, nThird] : { std::tuple{ 1u, 2u, 31001u }, std::tuple{ 1u, 3u, 31002u } })
        EXPECT_TRUE(kBook.HasFilter(nFirst, nSecond, nThird) && kFile.HasFilter(nFirst, nSecond, nThird)) << nSecond;
}

void ExpectSameBase(const CsBaseMng& kFile)
{
    // The counts are checked on the workbook side; the helper then holds the file's tables against
    // them.
    EXPECT_EQ(g_pBaseMng->GetTamerBaseMap().size(), 20u);
    EXPECT_EQ(g_pBaseMng->GetJumpBoosterMap().size(), 2u);
    base_data::ExpectSameBase(kFile, *g_pBaseMng);
}

void ExpectSameSkills(const CsSkillMng& kFile)
{
    // One skill from each of the three list workbooks: if a workbook's skill sheet isn't read, the
    // count falls below three.
    EXPECT_EQ(g_pSkillMng->GetSkillMap().size(), 3u);
    table_test::ExpectSameRecords(kFile.GetSkillMap(), g_pSkillMng->GetSkillMap());
    EXPECT_EQ(g_pSkillMng->GetTamerSkillMap().size(), 2u);
    table_test::ExpectSameRecords(kFile.GetTamerSkillMap(), g_pSkillMng->GetTamerSkillMap());
    // No count is fixed for the areas, so just the comparison of the two maps covers them.
    table_test::ExpectSameRecords(kFile.GetAreaCheckMap(), g_pSkillMng->GetAreaCheckMap());
}

void ExpectSameMonsters(const CsMonsterMng& kFile)
{
    // Monsters and their data are kept in two maps, and each must hold two entries before the
    // contents are compared.
    EXPECT_EQ(g_pMonsterMng->GetMonsterMap().size(), 2u);
    EXPECT_EQ(g_pMonsterMng->GetDataMap().size(), 2u);
    monster_data::ExpectSameMonsters(kFile, *g_pMonsterMng);
}

void ExpectSameItems(CsItemMng& kFile)
{
    EXPECT_EQ(g_pItemMng->GetItemMap().size(), 2u);
    item_data::ExpectSameItems(kFile, *g_pItemMng);
}

void ExpectSamePelkos(const CsPelkoMng& kFile)
{
    EXPECT_EQ(g_pPelkoMng->GetPelkoMap().size(), 2u);
    pelko_data::ExpectSamePelkos(kFile, *g_pPelkoMng);
}

} // namespace

// Each pointer in f is dereferenced without a check, so all of them must be set. A failed ASSERT
// ends only the helper it is in, so a difference in one table doesn't keep the others from being
// compared, and one run can report several.
void ExpectSameContentTables(const ContentManagers& f)
{
    ExpectSameRewards(*f.pReward);
    ExpectSameTactics(*f.pTactics);
    ExpectSameGotcha(*f.pGotcha);
    ExpectSameExchanges(*f.pExtraEvolution);
    ExpectSameTalk(*f.pTalk);
    ExpectSameInfiniteWar(*f.pInfiniteWar);
    ExpectSameAchievements(*f.pAchieve);
    ExpectSameEvolution(*f.pEvolution);
    ExpectSameCashShop(*f.pCashShop);
    ExpectSameSealMaster(*f.pSealMaster);
    ExpectSameBase(*f.pBase);
    ExpectSameSkills(*f.pSkill);
    ExpectSameMonsters(*f.pMonster);
    ExpectSameItems(*f.pItem);
    ExpectSamePelkos(*f.pPelko);
}

} // namespace start_up
