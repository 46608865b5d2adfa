// The map model's shared rules: the mark pool, the NPC marks of a map, the icon choice and the zone
// image frame.
#include "MapWindowsTestSupport.h"

#include "client/windows/quest/map/CMapContents.h"
#include "client/windows/quest/map/MapNpcMarks.h"
#include "client/windows/quest/map/ZoneImageFrame.h"
#include "client/world/characters/CNpc.h"

#include "support/ByteWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace test {
namespace {

// Checks the map model from the bottom up: marks come from a shared pool, BuildMapNpcMarks fills a
// list with them from a map's placements, GetNpcMapIcon turns a mark into an icon, and the zone
// frame converts positions between world and image. The pool is one global, made and destroyed as
// a whole, so no mark may be used after that. Its blocks double: 16, then 32 more for 48, then 64
// more for 112. A mark list holds on to its marks until it is built again or released.
TEST(MapNpcMarkPoolTest, GrowsByDoublingBlocksAndHandsBackTheLastReleasedFirst)
{
    CreateMapNpcMarkPool();
    ASSERT_NE(g_pMapNpcMarkPool, nullptr);
    cMapNpcMarkPool& kPool = *g_pMapNpcMarkPool;
    EXPECT_EQ(kPool.GetCapacity(), 16u) << "made with its first block";
    std::vector<sMapNpcMark*> kTaken;
    for (int i = 0; i < 16; ++i)
        kTaken.push_back(kPool.Acquire());
    EXPECT_EQ(kPool.GetCapacity(), 16u) << "16 acquisitions need no growth";
    kTaken.push_back(kPool.Acquire());
    EXPECT_EQ(kPool.GetCapacity(), 48u) << "the 17th grows a block of 32";
    while (kTaken.size() < 48)
        kTaken.push_back(kPool.Acquire());
    EXPECT_EQ(kPool.GetCapacity(), 48u);
    kTaken.push_back(kPool.Acquire());
    EXPECT_EQ(kPool.GetCapacity(), 112u) << "the 49th grows a block of 64";
    // No mark is handed out twice, even across the growth steps.
    EXPECT_EQ(std::set<sMapNpcMark*>(kTaken.begin(), kTaken.end()).size(), kTaken.size());
    const sMapNpcMark* pFresh = kTaken.back();
    EXPECT_EQ(pFresh->pRecord, nullptr);
    EXPECT_EQ(pFresh->pNpc, nullptr);
    EXPECT_EQ(pFresh->x, 0.0f);
    // The sixth mark taken, far from the newest, so its return shows that the release order
    // decides and not the place in a block.
    kPool.Release(kTaken[5]);
    EXPECT_EQ(kPool.Acquire(), kTaken[5]) << "a released mark is the next acquired";
    DestroyMapNpcMarkPool();
    EXPECT_EQ(g_pMapNpcMarkPool, nullptr);
}

TEST(MapNpcMarkPoolTest, TheWindowManagersPartMakesAndFreesThePool)
{
    const sINTERFACE_PART_HANDLERS kHandlers = cMapNpcMarkPool::PartHandlers();
    ASSERT_TRUE(kHandlers.Create && kHandlers.Destroy);
    kHandlers.Create();
    EXPECT_NE(g_pMapNpcMarkPool, nullptr);
    kHandlers.Destroy();
    EXPECT_EQ(g_pMapNpcMarkPool, nullptr);
}

TEST(MapIconTest, QuestMarksAndNpcTypesAsTables)
{
    struct Case {
        uint32_t nMark;
        int nIcon;
    };
    // Mark 32 gives icon 0, so zero is a usable index and absence is told by kNoMapIcon. Values
    // without an entry, such as 4, have no icon.
    for (const Case& c : {Case{2, 1}, Case{16, 10}, Case{32, 0}, Case{64, 12}, Case{128, 11}, Case{256, kNoMapIcon},
                          Case{0, kNoMapIcon}, Case{4, kNoMapIcon}})
        EXPECT_EQ(GetQuestMarkMapIcon(c.nMark), c.nIcon) << "mark " << c.nMark;
    struct Type {
        int32_t nType;
        int nIcon;
    };
    // Several types share an icon (2, 9 and 14 give 3), and a type below zero or as high as 40
    // gives none.
    const Type kTypes[] = {{0, kNoMapIcon}, {1, kNoMapIcon}, {2, 3},  {3, 6},   {4, 4},          {5, 5},
                           {6, 7},          {7, 13},         {8, 14}, {9, 3},   {10, 15},        {11, 16},
                           {12, kNoMapIcon}, {13, kNoMapIcon}, {14, 3}, {15, 15}, {16, kNoMapIcon}, {17, kNoMapIcon},
                           {18, kNoMapIcon}, {19, kNoMapIcon}, {20, 7}, {21, 7}, {22, kNoMapIcon}, {40, kNoMapIcon},
                           {-1, kNoMapIcon}};
    for (const Type& t : kTypes)
        EXPECT_EQ(GetNpcTypeMapIcon(t.nType), t.nIcon) << "type " << t.nType;
}

TEST(ZoneImageFrameTest, FramesAndConversionsAsATable)
{
    struct Case {
        const char* szWhat;
        uint32_t nMap;
        int32_t nWidth;
        int32_t nHeight;
        bool bAxis;
        float fSide;
        float fOffset;
        float fScale;
        float x;
        float y;
        CsPoint kImage;
    };
    // The side is the longer extent, the offset half the difference, and the image y runs against
    // the world y. Wide: 0.256 x 1000 = 256 and 0.256 x (2000 - 500 - 500) = 256. Tall: the offset
    // goes to x instead, 0.256 x (1000 + 500) = 384 and 0.256 x (2000 - 500) = 384. Map 105 has a
    // fixed scale, and its own offsets only when tall, which gives (171, 118).
    const Case kCases[] = {
        {"wide", 1, 2000, 1000, false, 2000.0f, 500.0f, 0.256f, 1000.0f, 500.0f, {256, 256}},
        {"tall", 1, 1000, 2000, true, 2000.0f, 500.0f, 0.256f, 1000.0f, 500.0f, {384, 384}},
        {"map 105 tall", 105, 30000, 40000, true, 40000.0f, 5000.0f, 512.0f / 55919.0f, 20000.0f, 5000.0f,
         {static_cast<int>(512.0f / 55919.0f * (20000.0f - 1264.0f)),
          static_cast<int>(512.0f / 55919.0f * (40000.0f - 22048.0f - 5000.0f))}},
        {"map 105 wide keeps the plain offsets", 105, 40000, 30000, false, 40000.0f, 5000.0f, 512.0f / 55919.0f,
         20000.0f, 5000.0f,
         {static_cast<int>(512.0f / 55919.0f * 20000.0f),
          static_cast<int>(512.0f / 55919.0f * (40000.0f - 5000.0f - 5000.0f))}},
    };
    for (const Case& c : kCases) {
        sZoneImageFrame kFrame;
        kFrame.SetExtents(c.nMap, c.nWidth, c.nHeight, 512.0f);
        EXPECT_EQ(kFrame.bHeightAxis, c.bAxis) << c.szWhat;
        EXPECT_FLOAT_EQ(kFrame.fSide, c.fSide) << c.szWhat;
        EXPECT_FLOAT_EQ(kFrame.fOffset, c.fOffset) << c.szWhat;
        EXPECT_FLOAT_EQ(kFrame.fScale, c.fScale) << c.szWhat;
        const CsPoint kPoint = kFrame.WorldToImage(c.x, c.y, 0, 0);
        EXPECT_EQ(kPoint, c.kImage) << c.szWhat;
        // A 22 x 22 picture is centred on the point, so its top-left corner lies 11 pixels up and
        // left.
        EXPECT_EQ(kFrame.WorldToImage(c.x, c.y, 22, 22), (CsPoint{c.kImage.x - 11, c.kImage.y - 11})) << c.szWhat;
        const CsPoint kBack = kFrame.ImageToWorld(static_cast<float>(kPoint.x), static_cast<float>(kPoint.y));
        // At scale 0.256 a pixel covers about 3.9 world units, so the way back may miss by that
        // much, plus one for the cut to whole units.
        const float fWithin = 1.0f / kFrame.fScale + 1.0f; // one image pixel, truncated
        EXPECT_LE(std::fabs(static_cast<float>(kBack.x) - c.x), fWithin) << c.szWhat;
        EXPECT_LE(std::fabs(static_cast<float>(kBack.y) - c.y), fWithin) << c.szWhat;
    }
}

// NPC rows on map 1 and the model's own tests.
class MapMarksTest : public MapWindowsTest {
protected:
    // Rows of type 2 at ids 90001...; every one placed.
    void LoadRowNpcs(int nCount)
    {
        std::vector<npc_test::sNPC_ROW> kRows;
        std::vector<std::pair<int, int>> kPlaces;
        for (int i = 0; i < nCount; ++i) {
            kRows.push_back(npc_test::NpcRow(90001 + i, 2, L"Npc"));
            kPlaces.push_back({100 * i, 50});
        }
        LoadNpcs(kRows, 1, kPlaces);
    }
    uint32_t m_auMarks[4] = {2, 16, 256, 7};
};

TEST_F(MapMarksTest, AMapOfFortyPlacementsBuildsFortyMarksOrOnlyItsQuestNpcs)
{
    LoadRowNpcs(40);
    // Every fourth of the 40 gets a quest mark: ten NPCs, 90001, 90005 and so on up to 90037.
    for (int i = 0; i < 40; i += 4)
        m_kNpcs.GetNpc(90001 + i)->SetQuestMarkRecord(&m_auMarks[0]);
    MapNpcMarkList kAll;
    BuildMapNpcMarks(1, kAll, false);
    ASSERT_EQ(kAll.size(), 40u);
    EXPECT_EQ(kAll[3]->pNpc, m_kNpcs.GetNpc(90004));
    EXPECT_EQ(kAll[3]->pRecord->nNpcID, 90004);
    EXPECT_EQ(kAll[3]->x, 300.0f);
    EXPECT_EQ(kAll[3]->y, 50.0f);
    EXPECT_EQ(g_pMapNpcMarkPool->GetCapacity(), 48u);
    MapNpcMarkList kQuest;
    BuildMapNpcMarks(1, kQuest, true);
    ASSERT_EQ(kQuest.size(), 10u);
    EXPECT_EQ(kQuest[1]->pNpc, m_kNpcs.GetNpc(90005));
    // The two lists hold 40 + 10 = 50 marks, which pushed the pool past 48 to 112, so 62 are free.
    // The unsigned 48 - 50 wraps, and adding 64 brings it back to 62.
    EXPECT_EQ(g_pMapNpcMarkPool->GetFreeCount(), 48u - 50u + 0u + (112u - 48u)) << "the others went back";
    // Building into a list that is in use gives back its 40 old marks; the free count at the end
    // relies on that.
    BuildMapNpcMarks(2, kAll, false);
    EXPECT_TRUE(kAll.empty()) << "a map without placements";
    ReleaseMapNpcMarks(kQuest);
    EXPECT_EQ(g_pMapNpcMarkPool->GetFreeCount(), g_pMapNpcMarkPool->GetCapacity());
}

TEST_F(MapMarksTest, TheIconOfAnNpcAsOneTable)
{
    // Types without a function payload: 5 (icon 5) and 13 (no icon).
    std::vector<npc_test::sNPC_ROW> kRows = {npc_test::NpcRow(90001, 5), npc_test::NpcRow(90002, 5),
                                             npc_test::NpcRow(90003, 5), npc_test::NpcRow(90004, 13)};
    kRows[1].kRecord.nCol3 = 1; // hidden on maps
    ByteWriter kHidden;
    kHidden.I32(1).I32(0).I32(0).I32(0);
    kRows[2].kExtras = kHidden.Str(); // shown by default never
    LoadNpcs(kRows, 1, {{10, 10}, {20, 20}, {30, 30}, {40, 40}});
    m_kNpcs.RefreshVisibility();
    ASSERT_FALSE(m_kNpcs.GetNpc(90003)->IsShown());
    MapNpcMarkList kMarks;
    BuildMapNpcMarks(1, kMarks, false);
    ASSERT_EQ(kMarks.size(), 4u);
    const sMapNpcMark& kShop = *kMarks[0];
    CNpc& kNpc = *m_kNpcs.GetNpc(90001);
    EXPECT_EQ(GetNpcMapIcon(*kMarks[1], MAP_ICON_MINI), kNoMapIcon) << "hidden value 1";
    // Mark 2 would give icon 1, but an NPC that is not shown gets no icon in spite of its mark.
    kMarks[2]->pNpc->SetQuestMarkRecord(&m_auMarks[0]);
    EXPECT_EQ(GetNpcMapIcon(*kMarks[2], MAP_ICON_MINI), kNoMapIcon) << "display flag clear";
    EXPECT_EQ(GetNpcMapIcon(kShop, MAP_ICON_MINI), 5) << "type 5 without quest information";
    EXPECT_EQ(GetNpcMapIcon(kShop, MAP_ICON_QUEST_ONLY), kNoMapIcon);
    struct Case {
        uint32_t nMark;
        int nMini;
        int nQuestOnly;
    };
    // The mark decides before the type; 256 has no icon, so the mini map falls back to the type's
    // icon 5 while the quest-only view stays empty.
    for (const Case& c : {Case{2, 1, 1}, Case{16, 10, 10}, Case{32, 0, 0}, Case{64, 12, 12}, Case{128, 11, 11},
                          Case{256, 5, kNoMapIcon}}) {
        uint32_t uMark = c.nMark;
        // The NPC is given the address of a loop-local value, so the record is cleared below
        // before that value ends.
        kNpc.SetQuestMarkRecord(&uMark);
        EXPECT_EQ(GetNpcMapIcon(kShop, MAP_ICON_MINI), c.nMini) << "mark " << c.nMark;
        EXPECT_EQ(GetNpcMapIcon(kShop, MAP_ICON_QUEST_ONLY), c.nQuestOnly) << "mark " << c.nMark;
        kNpc.SetQuestTalk(true);
        EXPECT_EQ(GetNpcMapIcon(kShop, MAP_ICON_MINI), 2) << "talk state 1 first";
        kNpc.SetQuestTalk(false);
        kNpc.ClearQuestMarkRecord();
    }
    EXPECT_EQ(GetNpcMapIcon(*kMarks[3], MAP_ICON_MINI), kNoMapIcon) << "type 13 has no icon";
    // A copy, so the pooled mark keeps its NPC.
    sMapNpcMark kMissing = kShop;
    kMissing.pNpc = nullptr;
    EXPECT_EQ(GetNpcMapIcon(kMissing, MAP_ICON_MINI), kNoMapIcon) << "no NPC object";
    ReleaseMapNpcMarks(kMarks);
}

TEST_F(MapMarksTest, TheModelKeepsTheRegionNameFlagAndHasNoPartyWithoutThePartyContent)
{
    EXPECT_TRUE(m_pModel->IsShowRegionName());
    m_pModel->SetShowRegionName(false);
    EXPECT_FALSE(m_pModel->IsShowRegionName());
    EXPECT_EQ(m_pModel->GetContentsID(), 13);
    EXPECT_EQ(m_pModel->GetPartyInfo(), nullptr) << "the registry holds no party content";
}

TEST_F(MapMarksTest, TheMapListGivesTheFramesExtentsAndMap105ItsOwnCut)
{
    LoadMaps({MapRow(1, 2000, 1000), MapRow(105, 30000, 40000)});
    sZoneImageFrame kFrame;
    kFrame.Set(1, 256.0f);
    EXPECT_FALSE(kFrame.bHeightAxis);
    EXPECT_FLOAT_EQ(kFrame.fScale, 0.128f);
    kFrame.Set(105, 512.0f);
    EXPECT_TRUE(kFrame.bHeightAxis);
    EXPECT_FLOAT_EQ(kFrame.fScale, 512.0f / 55919.0f);
    // The frame still holds map 105's values, so the zero shows that an unknown map resets the
    // scale. Code that divides by the scale has to check for it.
    kFrame.Set(7, 512.0f);
    EXPECT_EQ(kFrame.fScale, 0.0f) << "a map outside the list";
}

} // namespace
} // namespace test
