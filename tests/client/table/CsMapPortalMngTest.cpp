/*
 * Exercises the portal table, which files each record under its own map id and keys it by portal
 * id within that group. One test probes the circle around a trigger portal point by point. The
 * other loads two file groups with deliberately clashing records and checks the lookups by portal
 * id, by object key and by NPC key pair.
 */
#include "client/table/CsMapPortalMng.h"

#include "MapTableFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using table_test::GroupedFile;
using table_test::Portal;
using sPORTAL = CsMapPortalMng::sPORTAL;

namespace {

constexpr const char* kBin = "Data\\Bin\\Korea_Tr";

// Starts from a plain portal of map 1 and sets just the fields that the trigger search is tested
// on.
sPORTAL TriggerPortal(int32_t nPortalId, int32_t nTriggerKey, int32_t nX, int32_t nY, int32_t nRadius)
{
    sPORTAL kPortal = Portal(1, nPortalId);
    kPortal.nTriggerKey = nTriggerKey;
    kPortal.nCenterX = nX;
    kPortal.nCenterY = nY;
    kPortal.nRadius = nRadius;
    return kPortal;
}

class PortalTest : public table_test::ManagerTest<CsMapPortalMng> {
protected:
    PortalTest() : ManagerTest(kBin, "MapPortal.bin") {}
};

} // namespace

TEST_F(PortalTest, ATriggerReachesOneThousandBeyondTheRadiusButNotOnIt)
{
    ASSERT_TRUE(LoadLoose(GroupedFile<sPORTAL>({ { TriggerPortal(1, 5, 10000, 20000, 500) } })));
    const CsMapPortalMng::PortalGroup& kGroup = m_kTable.GetGroup(1);

    struct Case {
        int32_t nX;
        int32_t nY;
        bool bHit;
    };
    // The reach is 500 + 1000 = 1500 and the comparison is strict. For the offset (900, 1200) the
    // squares add up to 810000 + 1440000 = 2250000, which is 1500 squared, so it misses. For (899,
    // 1199) they add up to 2245802, so it hits.
    const Case kCases[] = {
        { 10000 + 1500, 20000, false },   // radius + 1000 along x: on the circle
        { 10000 + 1499, 20000, true },    // one unit nearer
        { 10000, 20000 - 1500, false },   // along y
        { 10000, 20000 - 1499, true },
        { 10000 + 900, 20000 + 1200, false }, // a 3-4-5 triangle: exactly 1500 away
        { 10000 + 899, 20000 + 1199, true },
        { 10000, 20000, true },
    };
    for (const Case& c : kCases) {
        const CsMapPortalMng::sPORTAL_ENTRY* pPortal = CsMapPortalMng::FindPortalAt(kGroup, 5, c.nX, c.nY);
        EXPECT_EQ(pPortal != nullptr, c.bHit) << c.nX << ", " << c.nY;
    }
    EXPECT_EQ(CsMapPortalMng::FindPortalAt(kGroup, 6, 10000, 20000), nullptr) << "another trigger key";
    // Map 2 has no portals here. GetGroup still returns a group that can be searched, so a caller
    // needs no check of its own first.
    EXPECT_EQ(CsMapPortalMng::FindPortalAt(m_kTable.GetGroup(2), 5, 10000, 20000), nullptr);
}

TEST_F(PortalTest, PortalsAreGroupedByTheirOwnMapAndFoundByKeys)
{
    // Both NPC portals carry the keys 300 and 301 and differ in kind. The one of the other kind
    // has the lower id, 2, so a search in id order that ignored the kind would return it instead
    // of 9.
    sPORTAL kNpc = Portal(1, 9, 300);
    kNpc.nKind = CsMapPortalMng::kNpcPortalKind;
    kNpc.nNpcKey2 = 301;
    sPORTAL kNpcOtherKind = Portal(1, 2, 300);
    kNpcOtherKind.nNpcKey2 = 301;
    sPORTAL kReplaced = Portal(1, 4, 77);
    kReplaced.nPosX = 1;
    sPORTAL kReplacing = Portal(1, 4, 77);
    kReplacing.nPosX = 2;
    // The file's groups do not decide the map: the record's map id does.
    ASSERT_TRUE(LoadLoose(GroupedFile<sPORTAL>({ { Portal(1, 7, 50), kReplaced, Portal(2, 1, 50) },
                                                 { Portal(1, 3, 50), kNpc, kNpcOtherKind, kReplacing } })));

    EXPECT_EQ(m_kTable.GetGroup(1).size(), 5u) << "portals 2, 3, 4, 7 and 9";
    ASSERT_NE(m_kTable.FindPortal(1, 4), nullptr);
    EXPECT_EQ(m_kTable.FindPortal(1, 4)->kInfo.nPosX, 2) << "a later record of an id replaces the earlier one";
    EXPECT_EQ(m_kTable.FindPortal(1, 4)->nSlot, 0);
    EXPECT_EQ(m_kTable.FindPortal(2, 4), nullptr);
    EXPECT_EQ(m_kTable.FindPortal(3, 1), nullptr);
    EXPECT_TRUE(m_kTable.GetGroup(3).empty()) << "a map without portals has an empty group";
    EXPECT_EQ(m_kTable.GetGroupMap().size(), 2u) << "asking for it adds nothing";

    ASSERT_NE(m_kTable.FindPortalByObject(1, 50), nullptr);
    EXPECT_EQ(m_kTable.FindPortalByObject(1, 50)->kInfo.nPortalId, 3) << "the lower portal id wins";
    EXPECT_EQ(m_kTable.FindPortalByObject(2, 50)->kInfo.nPortalId, 1);
    EXPECT_EQ(m_kTable.FindPortalByObject(1, 51), nullptr);

    ASSERT_NE(m_kTable.FindNpcPortal(1, 300, 301), nullptr);
    EXPECT_EQ(m_kTable.FindNpcPortal(1, 300, 301)->kInfo.nPortalId, 9) << "portal 2 is not of the NPC kind";
    EXPECT_EQ(m_kTable.FindNpcPortal(1, 300, 302), nullptr);
    EXPECT_EQ(m_kTable.FindNpcPortal(2, 300, 301), nullptr);
}
