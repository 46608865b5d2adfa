// The demo installation's game tables through the start-up's table load: every table the road reads is
// there without a box, and the rows the demo servers name (DemoWorld.h) and the demo content adds
// (DemoContent.h) are found where the game looks for them.
#include "TableTestFolder.h"

#include "client/table/CsBaseMng.h"
#include "client/table/CsCharCreateMng.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapMonsterMng.h"
#include "client/table/CsMapNpcMng.h"
#include "client/table/CsMapPortalMng.h"
#include "client/table/CsMapRegionMng.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/CsNpcMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsQuestMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsTalkMng.h"
#include "client/table/CsTamerMng.h"
#include "client/table/CsUITextMng.h"
#include "client/table/sNPC_TYPE_BASE.h"

#include "support/MessageBoxRecorder.h"
#include "support/install/DemoContent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Every test starts from its own complete load of the demo tables, packed into an archive under
// the English folder and read the way the start-up does it. The tests then follow ids from one
// table into the next, because a row that exists but points at a missing row elsewhere would still
// break the game.
class DemoTablesTest : public table_test::TableFolderTest
{
protected:
    void SetUp() override
    {
        // The base class prepares the test folder first, since the archives opened below are
        // placed in it.
        TableFolderTest::SetUp();
        test::TableFileSet tables;
        demo::AddDemoTables(tables, "Data\\Bin\\English");
        OpenArchives(test::TableFileSet(), tables);
        // The use flags decide which tables Init creates, so they have to be set before it runs.
        CsTableMng::SetStartUpUseFlags();
        // The country code follows the demo's service type: 102 for type 2 and 0 for the others.
        // It has to lead to the English folder filled above, or the load finds no files.
        m_bLoaded = CsTableMng::Init(FT_FILEPACK, demo::kServiceType == 2 ? 102 : 0);
    }

    // As a member it is constructed before SetUp runs, so it also catches boxes raised while the
    // tables load.
    test::MessageBoxRecorder m_kBoxes;
    // The tests that follow rows assert this first, because after a failed load the global table
    // pointers they use might be null.
    bool m_bLoaded = false;
};

TEST_F(DemoTablesTest, TheStartUpLoadsEveryTableWithoutABox)
{
    EXPECT_TRUE(m_bLoaded);
    // The text of the first box is printed on failure, which names the table at fault; the count
    // is checked before Boxes()[0] is read, as the list is normally empty.
    EXPECT_EQ(m_kBoxes.Count(), 0u) << (m_kBoxes.Count() > 0 ? m_kBoxes.Boxes()[0].text : std::wstring());
    // The managers have unrelated types, so each pointer is cast to const void* to let one list
    // hold them all.
    for (const void* pTable : {static_cast<const void*>(g_pTamerMng), static_cast<const void*>(g_pPelkoMng),
                               static_cast<const void*>(g_pEvolutionMng), static_cast<const void*>(g_pMonsterMng),
                               static_cast<const void*>(g_pNpcMng), static_cast<const void*>(g_pQuestMng),
                               static_cast<const void*>(g_pItemMng), static_cast<const void*>(g_pSkillMng),
                               static_cast<const void*>(g_pBaseMng), static_cast<const void*>(g_pTalkMng),
                               static_cast<const void*>(g_pUITextMng), static_cast<const void*>(g_pCharCreateMng),
                               static_cast<const void*>(g_pMapListMng), static_cast<const void*>(g_pMapPortalMng),
                               static_cast<const void*>(g_pMapNpcMng), static_cast<const void*>(g_pMapMonsterMng)})
        EXPECT_NE(pTable, nullptr);
}

TEST_F(DemoTablesTest, TheTamerPartnersAndMonstersOfTheServersAreThere)
{
    ASSERT_TRUE(m_bLoaded);
    const CsTamerMng::sTAMER* pTamer = FindRecord(g_pTamerMng->GetTamerMap(), demo::kTamerType);
    ASSERT_NE(pTamer, nullptr);
    // Base values are keyed by level and type together, so a tamer row alone is not enough: its
    // starting level needs a row too.
    EXPECT_NE(g_pBaseMng->FindByCompositeKey(demo::kTamerLevel, pTamer->nType), nullptr) << "the tamer's level";
    for (const uint32_t nPartner : {demo::kPartnerType, demo::kSecondPartnerType}) {
        const CsPelkoMng::sINFO* pPartner = FindRecord(g_pPelkoMng->GetPelkoMap(), nPartner);
        ASSERT_NE(pPartner, nullptr) << nPartner;
        EXPECT_EQ(pPartner->nModelId, nPartner);
        // The partner's first skill is followed into the skill table, so a partner row with a
        // skill code that has no record fails here.
        const CsSkillMng::sINFO* pSkill = FindRecord(g_pSkillMng->GetSkillMap(), pPartner->GetSkillCode(0));
        ASSERT_NE(pSkill, nullptr) << nPartner;
        // Together the two checks accept icon numbers 1 to 1999; an icon left at 0 fails.
        EXPECT_GT(pSkill->GetIconNumber(), 0) << "a cell of the first skill sheet";
        EXPECT_LT(pSkill->GetIconNumber(), 2000) << "a cell of the first skill sheet";
    }
    // The evolution tree is found by the first partner, and its own slot must link to the second.
    // The second needs a slot in the same tree as well, because a link alone does not give it one.
    const CsEvolutionMng::sEVO_INFO* pTree = g_pEvolutionMng->GetEvoInfo(static_cast<int32_t>(demo::kPartnerType));
    ASSERT_NE(pTree, nullptr);
    const CsEvolutionMng::sEVO_SLOT* pBase = pTree->FindSlot(static_cast<int32_t>(demo::kPartnerType));
    ASSERT_NE(pBase, nullptr);
    EXPECT_EQ(pBase->aLink[0].nCreatureID, static_cast<int32_t>(demo::kSecondPartnerType)) << "evolves into the second";
    EXPECT_TRUE(pTree->HasSlot(static_cast<int32_t>(demo::kSecondPartnerType)));

    for (const uint32_t nMonster : {demo::kMonsters[0].tableID, demo::kMonsters[1].tableID, demo::kSecondMonsterType})
        EXPECT_NE(g_pMonsterMng->FindMonster(static_cast<int32_t>(nMonster)), nullptr) << nMonster;
    EXPECT_EQ(g_pBaseMng->GetLimit().nWarehouseSlots, demo::kWarehouseSlots);
    EXPECT_EQ(g_pBaseMng->GetLimit().nShareWarehouseSlots, demo::kShareStashSlots);
    // The creation lists hold exactly one tamer and one partner, the same ones the demo servers
    // use, so a new character cannot be built from a type without rows in the other tables.
    ASSERT_EQ(g_pCharCreateMng->GetTamerList().size(), 1u);
    EXPECT_EQ(g_pCharCreateMng->GetTamerList()[0].nTamerId, demo::kTamerType);
    ASSERT_EQ(g_pCharCreateMng->GetPelkoList().size(), 1u);
    EXPECT_EQ(g_pCharCreateMng->GetPelkoList()[0].nPelkoId, demo::kPartnerType);
}

TEST_F(DemoTablesTest, TheNpcHasItsShopAndItsQuestAndStandsOnTheMapWhereTheServersShowIt)
{
    ASSERT_TRUE(m_bLoaded);
    const CsNpcMng::sNPC* pNpc = FindRecord(g_pNpcMng->GetNpcMap(), demo::kNpc.tableID);
    ASSERT_NE(pNpc, nullptr);
    EXPECT_EQ(pNpc->nMapID, static_cast<int32_t>(demo::kMapID));
    // This has to stop the test on a mismatch: the cast below is correct only for a shop, and the
    // record of another NPC type would be read with the wrong layout.
    ASSERT_EQ(pNpc->nType, demo::kNpcShopType);
    const auto* pShop = static_cast<const sNPC_ITEM_LIST*>(pNpc->GetTypeRecord());
    ASSERT_NE(pShop, nullptr);
    ASSERT_EQ(pShop->GetItemCount(), 3);
    for (const int32_t nItem : pShop->m_listItemID) {
        const CsItemMng::sINFO* pItem = FindRecord(g_pItemMng->GetItemMap(), static_cast<uint32_t>(nItem));
        ASSERT_NE(pItem, nullptr) << nItem;
        // Whole division by 1000 gives the sheet, so icons 3000 to 3999 pass; 3012 / 1000 is 3,
        // for example.
        EXPECT_EQ(pItem->GetIconNumber() / 1000, 3) << nItem << ": a cell of the item icons' sheet";
    }
    const CsQuestMng::sINFO* pQuest = g_pQuestMng->FindQuest(demo::kQuestID);
    ASSERT_NE(pQuest, nullptr);
    EXPECT_EQ(pQuest->nFirstNpc, static_cast<int32_t>(demo::kNpc.tableID));
    ASSERT_EQ(pQuest->listCondition.size(), 1u);
    // The quest's only condition carries the id of the first demo monster in nB, which ties the
    // quest to a monster that is placed on the map.
    EXPECT_EQ(pQuest->listCondition.front().nB, static_cast<int32_t>(demo::kMonsters[0].tableID));

    // The NPC's own row names its map, but its position comes from this separate placement table,
    // and both have to agree with what the servers send.
    const CsMapNpcMng::sMAP_NPC* pPlace = g_pMapNpcMng->FindPlacement(demo::kNpc.tableID);
    ASSERT_NE(pPlace, nullptr) << "the map's NPC table creates the NPC";
    EXPECT_EQ(pPlace->nMapId, demo::kMapID);
    EXPECT_EQ(pPlace->nX, demo::kNpc.x);
    EXPECT_EQ(pPlace->nY, demo::kNpc.y);
    const CsMapMonsterMng::PlacementList& kSpawns = g_pMapMonsterMng->GetList(static_cast<int32_t>(demo::kMapID));
    // Equal sizes make the shared index below valid for both lists. The spawns must also be in the
    // same order as kMonsters, since they are compared pair by pair.
    ASSERT_EQ(kSpawns.size(), std::size(demo::kMonsters));
    for (size_t i = 0; i < kSpawns.size(); ++i) {
        EXPECT_EQ(kSpawns[i].nX, demo::kMonsters[i].x);
        EXPECT_EQ(kSpawns[i].nY, demo::kMonsters[i].y);
    }
}

TEST_F(DemoTablesTest, TheEggScansThingsAreAPortableScannerAScannableEggWithItsFeeAndWhatItFinds)
{
    ASSERT_TRUE(m_bLoaded);
    const CsRecordMap<CsItemMng::sINFO>& kItems = g_pItemMng->GetItemMap();
    const CsItemMng::sINFO* pScanner = FindRecord(kItems, demo::kScannerItemID);
    const CsItemMng::sINFO* pEgg = FindRecord(kItems, demo::kScanEggItemID);
    ASSERT_NE(pScanner, nullptr);
    ASSERT_NE(pEgg, nullptr);
    ASSERT_NE(FindRecord(kItems, demo::kScanFindItemID), nullptr);
    EXPECT_EQ(pScanner->nClass, 77);
    EXPECT_EQ(pScanner->nSubClass, 4) << "the portable scanner";
    EXPECT_EQ(pEgg->nClass, 92) << "a scannable kind";
    EXPECT_EQ(pEgg->nCol38, static_cast<int32_t>(demo::kScanFee)) << "the scan fee";
    // The rank table is keyed by item id, and only the egg is expected in it; the scanner is an
    // item without such a row, as the last check confirms.
    const CsItemMng::sRANK* pEntry = FindRecord(g_pItemMng->GetRankMap(), demo::kScanEggItemID);
    ASSERT_NE(pEntry, nullptr) << "the scan map's row keyed by the egg";
    EXPECT_EQ(pEntry->nRank, 1) << "the bag room one scan needs";
    EXPECT_EQ(FindRecord(g_pItemMng->GetRankMap(), demo::kScannerItemID), nullptr);
}

TEST_F(DemoTablesTest, TheStartLiesInANamedRegionOfMapTwo)
{
    ASSERT_TRUE(m_bLoaded);
    // FindRegion searches only the list it is given, so the map is chosen by the caller and the
    // same list serves both the start and the portal.
    const CsMapRegionMng::sREGION* pRegion = CsMapRegionMng::FindRegion(
        g_pMapRegionMng->GetRegionList(static_cast<int32_t>(demo::kMapID)), demo::kStartX, demo::kStartY);
    ASSERT_NE(pRegion, nullptr);
    EXPECT_STREQ(pRegion->szName, demo::kRegionName);
    // A point outside the regions gives null, so code that shows a region name has to expect none
    // at the portal.
    EXPECT_EQ(CsMapRegionMng::FindRegion(g_pMapRegionMng->GetRegionList(static_cast<int32_t>(demo::kMapID)),
                                         demo::kPortalX, demo::kPortalY),
              nullptr)
        << "the portal lies outside it";
}

TEST_F(DemoTablesTest, TwoMapsAreJoinedByAPortalEachWay)
{
    ASSERT_TRUE(m_bLoaded);
    struct Case
    {
        uint32_t nMap;
        const char* szPath;
        int32_t nObject;
        uint32_t nDestination;
        int32_t nToX, nToY;
    };
    // The first case leads from the first map to the second map's arrival point, the second case
    // back to the start position, so a player who takes both portals ends where the demo begins.
    for (const Case& c : {Case{demo::kMapID, demo::kMapPath, demo::kPortalObject, demo::kSecondMapID,
                               demo::kSecondMapArrivalX, demo::kSecondMapArrivalY},
                          Case{demo::kSecondMapID, demo::kSecondMapPath, demo::kSecondPortalObject, demo::kMapID,
                               demo::kStartX, demo::kStartY}}) {
        const CsMapListMng::sMAP* pMap = g_pMapListMng->FindMap(static_cast<int32_t>(c.nMap));
        ASSERT_NE(pMap, nullptr) << c.nMap;
        EXPECT_STREQ(pMap->szMapPath, c.szPath);
        EXPECT_NE(pMap->szName[0], L'\0');
        const CsMapPortalMng::sPORTAL_ENTRY* pPortal =
            g_pMapPortalMng->FindPortalByObject(static_cast<int32_t>(c.nMap), c.nObject);
        ASSERT_NE(pPortal, nullptr) << c.nMap;
        // Here nTriggerKey holds the id of the destination map, and nPosX and nPosY are the place
        // of arrival on that map, not where the portal itself stands.
        EXPECT_EQ(pPortal->kInfo.nTriggerKey, static_cast<int32_t>(c.nDestination));
        EXPECT_EQ(pPortal->kInfo.nPosX, c.nToX);
        EXPECT_EQ(pPortal->kInfo.nPosY, c.nToY);
        // Comparing pointers requires both lookups, by object and by portal id, to reach the same
        // entry. Both maps use the same portal id, so it identifies a portal only together with
        // its map.
        EXPECT_EQ(g_pMapPortalMng->FindPortal(static_cast<int32_t>(c.nMap), demo::kPortalID), pPortal)
            << "the loading screen moves by the portal's id";
    }
}

TEST_F(DemoTablesTest, EveryMessageAndUITextTheRoadShowsHasItsText)
{
    ASSERT_TRUE(m_bLoaded);
    // The cast gives the first code the same type as the rest, which the braced list needs to
    // deduce its element type.
    for (const int32_t nCode : {static_cast<int32_t>(demo::kLoginRefused), demo::kSecondPasswordRefused,
                                demo::kServerRefused, 10003, 10019, 10020, 10022, 10025, 10043, 10051}) {
        const CsTalkMng::sMESSAGE* pMessage = g_pTalkMng->FindMessage(nCode);
        ASSERT_NE(pMessage, nullptr) << nCode;
        EXPECT_EQ(pMessage->nType, 1) << nCode << ": a box";
        EXPECT_GT(std::wcslen(pMessage->szText), 0u) << nCode;
    }
    EXPECT_NE(g_pTalkMng->GetRandomTip(99), nullptr) << "the loading screen's tips";
    for (const char* szKey : {"LOGIN_WINDOW_LOGIN", "LOGIN_WINDOW_USER_ID", "LOGIN_WINDOW_USER_PW", "SERVERLIST_TITLE",
                              "CHARACTER_SELECT_START", "SECONDPASSWORD_TITLE_CONFIRM"}) {
        const std::wstring kText = g_pUITextMng->GetText(szKey);
        // A text equal to its own key counts as untranslated. The key is widened character by
        // character for the comparison, which is enough because these keys are plain ASCII.
        EXPECT_NE(kText, std::wstring(szKey, szKey + std::strlen(szKey))) << szKey << " is translated";
        EXPECT_FALSE(kText.empty()) << szKey;
    }
}

} // namespace
