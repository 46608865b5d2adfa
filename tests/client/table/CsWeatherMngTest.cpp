/*
 * Most tests write a small weather file with hand-picked zones, load it and ask which phase holds
 * at a given second and place. GetPhase picks the zone with the nearest centre, then finds the
 * phase by the second within that zone's cycle. Cycles and phase lengths are in minutes while
 * queries are in seconds, and a phase still covers the second at which it ends unless the cycle
 * wraps there. A missing phase is a null pointer, which KindAt turns into -1.
 */
#include "client/table/CsWeatherMng.h"

#include "MapTableFiles.h"

#include <gtest/gtest.h>

#include <string>

using table_test::WeatherFile;
using table_test::Zone;
using sPHASE = CsWeatherMng::sPHASE;

namespace {

constexpr const char* kBin = "Data\\Bin\\Korea_Tr";

class WeatherTest : public table_test::ManagerTest<CsWeatherMng> {
protected:
    WeatherTest() : ManagerTest(kBin, "Weather.bin") {}

    // The weather kind at a time and place on map 1; -1 for no phase.
    int KindAt(uint32_t nSeconds, int32_t nX, int32_t nY) const
    {
        const sPHASE* pPhase = CsWeatherMng::GetPhase(m_kTable.GetZoneList(1), nSeconds, nX, nY);
        return pPhase ? pPhase->nKind : -1;
    }
};

} // namespace

TEST_F(WeatherTest, ThePhaseChangesJustAfterTheEndOfTheFirstPhase)
{
    // 30 minutes of snow, 60 of rain, in a cycle of 90 minutes.
    ASSERT_TRUE(LoadLoose(WeatherFile({ { Zone(1, 0, 0, 1000, 90, { { 30, 1 }, { 60, 2 } }) } })));
    struct Case {
        uint32_t nSeconds;
        int nKind;
    };
    // 5400 seconds is the whole cycle, so it wraps to second 0 and gives kind 1 again, while 5400
    // + 1801 is the first second of kind 2 in the second cycle.
    const Case kCases[] = {
        { 0, 1 },    { 1800, 1 }, { 1801, 2 }, { 5399, 2 },
        { 5400, 1 }, { 5401, 1 },    // the next cycle
        { 5400 + 1800, 1 }, { 5400 + 1801, 2 },
    };
    for (const Case& c : kCases)
        EXPECT_EQ(KindAt(c.nSeconds, 0, 0), c.nKind) << c.nSeconds;
}

TEST_F(WeatherTest, TheTailOfACycleLongerThanItsPhasesHasNoPhase)
{
    ASSERT_TRUE(LoadLoose(WeatherFile({ { Zone(1, 0, 0, 1000, 60, { { 20, 1 } }) } })));
    EXPECT_EQ(KindAt(1200, 0, 0), 1);
    EXPECT_EQ(KindAt(1201, 0, 0), -1);
    EXPECT_EQ(KindAt(3599, 0, 0), -1);
    EXPECT_EQ(KindAt(3600, 0, 0), 1);
}

TEST_F(WeatherTest, TheNearestCentreDecidesEvenWhenThePointIsOutsideItsRadius)
{
    // At x = 400 the first centre is 400 away and the second 600, so the first zone is chosen; its
    // radius of 100 then rules the point out, although the second zone's 5000 would cover it.
    ASSERT_TRUE(LoadLoose(WeatherFile({
        { Zone(1, 0, 0, 100, 60, { { 60, 1 } }), Zone(1, 1000, 0, 5000, 60, { { 60, 2 } }) },
        { Zone(1, 1000, 0, 5000, 60, { { 60, 0 } }) },   // as near as the second: the earlier zone wins
    })));
    ASSERT_EQ(m_kTable.GetZoneList(1).size(), 3u);
    EXPECT_EQ(KindAt(10, 99, 0), 1);
    EXPECT_EQ(KindAt(10, 100, 0), -1) << "exactly at the radius of the nearest zone";
    EXPECT_EQ(KindAt(10, 400, 0), -1) << "nearer the first zone's centre, outside its radius";
    EXPECT_EQ(KindAt(10, 600, 0), 2);
    EXPECT_EQ(KindAt(10, 600, 300), 2);
    EXPECT_EQ(CsWeatherMng::GetPhase(m_kTable.GetZoneList(2), 10, 0, 0), nullptr) << "no zones";
}

TEST_F(WeatherTest, ZonesTakeTheirPhasesFromTheFileAndACycleOfZeroHasNone)
{
    ASSERT_TRUE(LoadLoose(WeatherFile({ { Zone(1, 0, 0, 1000, 0, { { 10, 2 } }), Zone(3, 0, 0, 1000, 30, {}) } })));
    EXPECT_EQ(KindAt(0, 0, 0), -1) << "a cycle of no length has no phase";

    const CsWeatherMng::ZoneList& kZones = m_kTable.GetZoneList(3);
    ASSERT_EQ(kZones.size(), 1u);
    EXPECT_TRUE(kZones[0].vecPhase.empty());
    EXPECT_EQ(CsWeatherMng::GetPhase(kZones, 0, 0, 0), nullptr);
    // The phase of map 1 is stored despite the zero cycle, so the -1 above comes from the cycle
    // length and not from an empty phase list.
    EXPECT_EQ(m_kTable.GetZoneList(1)[0].vecPhase[0].nLevel, 20);
    EXPECT_EQ(m_kTable.GetCheckInterval(), 1500u);
    EXPECT_EQ(m_kTable.GetLastCheckTime(), 0u);
}

TEST_F(WeatherTest, APhaseCountBeyondTheFileFailsCleanly)
{
    table_test::WeatherZone kZone = Zone(1, 0, 0, 1000, 90, { { 30, 1 } });
    // The zone's record now promises three phases while only one follows, so reading the second
    // runs off the end of the data.
    kZone.kInfo.nPhaseCount = 3;
    EXPECT_FALSE(LoadLoose(WeatherFile({ { kZone } })));
    EXPECT_TRUE(m_kTable.GetZoneList(1).empty());
}

TEST(CsWeatherMng, AddPhaseCountsThePhasesAndGetPhaseWalksThem)
{
    CsWeatherMng::sZONE kZone;
    kZone.SetInfo({ 1, 2, 3, 4, 99, 60 });
    EXPECT_EQ(kZone.kInfo.nPhaseCount, 99);
    kZone.AddPhase({ 1, 0, 1, 0, 0 });
    kZone.AddPhase({ 2, 0, 2, 0, 0 });
    EXPECT_EQ(kZone.kInfo.nPhaseCount, 2);
    // Kind 1 lasts one minute and holds up to second 60; kind 2 lasts two minutes and holds from
    // 61 to 60 + 120 = 180.
    EXPECT_EQ(kZone.GetPhase(60)->nKind, 1);
    EXPECT_EQ(kZone.GetPhase(61)->nKind, 2);
    EXPECT_EQ(kZone.GetPhase(180)->nKind, 2);
    EXPECT_EQ(kZone.GetPhase(181), nullptr);
}
