/*
 * Exercises the region table, which loads named regions, limit-evo areas and buff regions from one
 * file and files each kind in a list for its map. FindRegion and IsInLimitEvoArea then take such a
 * list and a point, and compare distances strictly, so the rim of a circle does not count as
 * inside.
 */
#include "client/table/CsMapRegionMng.h"

#include "MapTableFiles.h"

#include <gtest/gtest.h>

#include <string>

using table_test::MapRegionFile;
using table_test::Region;
using sREGION = CsMapRegionMng::sREGION;
using sLIMIT_EVO = CsMapRegionMng::sLIMIT_EVO;
using sBUFF_REGION = CsMapRegionMng::sBUFF_REGION;

namespace {

constexpr const char* kBin = "Data\\Bin\\Korea_Tr";

class RegionTest : public table_test::ManagerTest<CsMapRegionMng> {
protected:
    RegionTest() : ManagerTest(kBin, "MapRegion.bin") {}
};

} // namespace

TEST_F(RegionTest, APointOnTheCircleIsOutsideAndTheFirstContainingRegionIsCurrent)
{
    // The first field is 99 and the second is 4, so filing by the wrong field would put the record
    // under map 99.
    sBUFF_REGION kBuff{};
    kBuff.nCol0 = 99;
    kBuff.nMapId = 4;
    kBuff.nCol12 = 12;
    // Map 4 gets one region from each of the two groups: radius 500 around the origin, and radius
    // 50 around (100, 0). The record of map 5 between them must not appear in its list.
    ASSERT_TRUE(LoadLoose(MapRegionFile(
        { { Region(4, 0, 0, 500, L"큰 광장"), Region(5, 0, 0, 10, L"other map") }, { Region(4, 100, 0, 50, L"안쪽") } },
        { { sLIMIT_EVO{ 4, 1000, 1000, 5 } } }, { { kBuff } })));

    const CsMapRegionMng::RegionList& kRegions = m_kTable.GetRegionList(4);
    ASSERT_EQ(kRegions.size(), 2u) << "records go to the list of their own map, in file order";
    EXPECT_STREQ(kRegions[1].szName, L"안쪽");

    struct Case {
        double dX;
        double dY;
        const wchar_t* szRegion;   // null: none
    };
    // For (300, 400) the squares add up to 250000, exactly 500 squared. Moving x to 299.9 gives
    // 249940.01, which is just inside.
    const Case kCases[] = {
        { 100, 0, L"큰 광장" },     // inside both: the first read is current
        { 300, 400, nullptr },      // exactly 500 away: on the circle, outside
        { 299.9, 400, L"큰 광장" },
        { -500, 0, nullptr },
        { 0, -499.5, L"큰 광장" },
    };
    for (const Case& c : kCases) {
        const sREGION* pRegion = CsMapRegionMng::FindRegion(kRegions, c.dX, c.dY);
        if (c.szRegion == nullptr) {
            EXPECT_EQ(pRegion, nullptr) << c.dX << ", " << c.dY;
        } else {
            ASSERT_NE(pRegion, nullptr) << c.dX << ", " << c.dY;
            EXPECT_STREQ(pRegion->szName, c.szRegion);
        }
    }

    const CsMapRegionMng::LimitEvoList& kLimit = m_kTable.GetLimitEvoList(4);
    ASSERT_EQ(kLimit.size(), 1u);
    // The offset (3, 3) is about 4.24 away, within the radius of 5, while (3, 4) is exactly 5
    // away.
    EXPECT_TRUE(CsMapRegionMng::IsInLimitEvoArea(kLimit, 1003, 1003));
    EXPECT_FALSE(CsMapRegionMng::IsInLimitEvoArea(kLimit, 1003, 1004)) << "exactly 5 away";
    // Map 5 has a region but no limit-evo area. The three kinds of list are independent, and an
    // empty one contains no point.
    EXPECT_FALSE(CsMapRegionMng::IsInLimitEvoArea(m_kTable.GetLimitEvoList(5), 0, 0));

    ASSERT_EQ(m_kTable.GetBuffRegionList(4).size(), 1u) << "a buff region's map id is its second field";
    EXPECT_EQ(m_kTable.GetBuffRegionList(4)[0].nCol0, 99);
    EXPECT_EQ(m_kTable.GetBuffRegionList(4)[0].nCol12, 12);
    EXPECT_TRUE(m_kTable.GetBuffRegionList(99).empty());
}

TEST_F(RegionTest, AMapWithoutRegionsHasAnEmptyList)
{
    ASSERT_TRUE(LoadLoose(MapRegionFile({})));
    EXPECT_TRUE(m_kTable.GetRegionList(1).empty());
    EXPECT_TRUE(m_kTable.GetLimitEvoList(1).empty());
    EXPECT_TRUE(m_kTable.GetBuffRegionList(1).empty());
    EXPECT_EQ(CsMapRegionMng::FindRegion(m_kTable.GetRegionList(1), 0, 0), nullptr);
}

TEST_F(RegionTest, AGroupLongerThanTheFileFailsCleanly)
{
    test::TableFileWriter kFile;
    // One group announces two records but holds one. The complete first record is not kept either.
    kFile.Count(1).Count(2).Record(Region(1, 0, 0, 1, L"a"));
    EXPECT_FALSE(LoadLoose(kFile.Str()));
    EXPECT_TRUE(m_kTable.GetRegionList(1).empty());
}
