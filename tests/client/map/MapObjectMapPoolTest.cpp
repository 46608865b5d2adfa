// The map objects' property maps and option maps: taken from their pools when an object first needs one,
// given back empty when the object is released, more made when a pool runs dry; without the pools an
// object takes neither a property nor an option.
#include "MapObjectFixture.h"

#include "client/map/CsGBObjOpt.h"
#include "client/map/CsGBObjProp.h"

#include "support/CriticalLogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace map_test;

namespace {

using MapObjectMaps = MapObjects;

TEST_F(MapObjectMaps, AnObjectWithoutPropertiesOrOptionsTakesNoMap)
{
    // Counted before the object is made. The checks at the end come after the lookups, so they
    // also show that finding a property or an option, or asking for the save size, takes no map.
    const size_t nProps = g_pPropMapPool->GetFreeCount();
    const size_t nOpts = g_pOptMapPool->GetFreeCount();
    CsGBObject* pObject = Make(1, WriteModel("plain", "table"));
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->FindProperty(CsGBObjProp::SOUND), nullptr);
    EXPECT_EQ(pObject->FindOption(CsGBObjOpt::DARKMAP), nullptr);
    EXPECT_EQ(pObject->GetOptionsSaveSize(), 0);
    EXPECT_EQ(g_pPropMapPool->GetFreeCount(), nProps);
    EXPECT_EQ(g_pOptMapPool->GetFreeCount(), nOpts);
}

TEST_F(MapObjectMaps, ThePropertyMapComesFromItsPoolAndGoesBackEmptyAtRelease)
{
    const size_t nFree = g_pPropMapPool->GetFreeCount();
    CsGBObject* pObject = Make(1, WriteModel("faded", "ca")); // two properties, one map
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(g_pPropMapPool->GetFreeCount(), nFree - 1);
    // The pointer is kept past the release on purpose: the pool keeps its maps alive, so the
    // returned one can still be looked at.
    CsGBObject::PropMap* pMap = pObject->GetPropMap();
    ASSERT_NE(pMap, nullptr);
    EXPECT_EQ(pMap->size(), 2u);

    g_ObjectResMng.ReleaseObject(1);
    EXPECT_EQ(g_pPropMapPool->GetFreeCount(), nFree);
    EXPECT_TRUE(pMap->empty()) << "given back empty";

    // The pool gives out the map returned last, so this object gets the one just used, where any
    // entry left behind would show up.
    CsGBObject* pNext = Make(2, WriteModel("sounding", "sd,5,1,2,a.wav"));
    ASSERT_NE(pNext, nullptr);
    EXPECT_EQ(pNext->GetPropMap(), pMap) << "the last given back is the first taken";
    EXPECT_EQ(pMap->size(), 1u);
    EXPECT_NE(pNext->FindProperty(CsGBObjProp::SOUND), nullptr);
    EXPECT_EQ(pNext->FindProperty(CsGBObjProp::ALPHA), nullptr) << "nothing of the earlier object";
}

TEST_F(MapObjectMaps, TheOptionMapComesFromItsPoolAndGoesBackEmptyAtRelease)
{
    CsGBObject* pObject = Make(1, WriteModel("plain", "table"));
    ASSERT_NE(pObject, nullptr);
    // Counted after Make, which takes no option map for a model without keys.
    const size_t nFree = g_pOptMapPool->GetFreeCount();
    const size_t nDarkMaps = g_pDarkMapPool->GetFreeCount();
    // The kind is checked before a map is taken; otherwise the free count would already have
    // dropped.
    EXPECT_EQ(pObject->AddOption(CsGBObjOpt::DARKMAP + 1), nullptr) << "an unknown kind takes nothing";
    EXPECT_EQ(g_pOptMapPool->GetFreeCount(), nFree);

    ASSERT_NE(pObject->AddOption(CsGBObjOpt::DARKMAP), nullptr);
    EXPECT_EQ(g_pOptMapPool->GetFreeCount(), nFree - 1);
    CsGBObject::OptMap* pMap = pObject->GetOptMap();
    ASSERT_NE(pMap, nullptr);
    EXPECT_EQ(pMap->size(), 1u);

    g_ObjectResMng.ReleaseObject(1);
    EXPECT_EQ(g_pOptMapPool->GetFreeCount(), nFree);
    EXPECT_EQ(g_pDarkMapPool->GetFreeCount(), nDarkMaps);
    EXPECT_TRUE(pMap->empty()) << "given back empty";
}

TEST_F(MapObjectMaps, ADryPoolMakesABlockTwiceItsLastOne)
{
    // The fixture's pools start with two maps each.
    ASSERT_EQ(g_pPropMapPool->GetCapacity(), 2u);
    std::set<CsGBObject::PropMap*> kMaps;
    // The pool holds two maps, so the third object finds it dry and a second block of 2 * 2 = 4 is
    // made.
    for (int32_t nID = 1; nID <= 3; ++nID) {
        CsGBObject* pObject = Make(nID, WriteModel(("plain" + std::to_string(nID)).c_str(), "table"));
        ASSERT_NE(pObject, nullptr);
        // The text "table" gives no property, so this call is what takes the map.
        ASSERT_NE(pObject->AddProperty(CsGBObjProp::SOUND), nullptr) << nID;
        // A set keeps equal pointers once, so three entries prove three different maps.
        kMaps.insert(pObject->GetPropMap());
    }
    EXPECT_EQ(kMaps.size(), 3u) << "a map of its own for every object";
    EXPECT_EQ(g_pPropMapPool->GetCapacity(), 6u) << "two, then four";
    EXPECT_EQ(g_pPropMapPool->GetBlockCount(), 2u);
    // 2 + 4 = 6 maps, three of them in use.
    EXPECT_EQ(g_pPropMapPool->GetFreeCount(), 3u);

    for (int32_t nID = 1; nID <= 3; ++nID)
        g_ObjectResMng.ReleaseObject(nID);
    EXPECT_EQ(g_pPropMapPool->GetFreeCount(), 6u) << "every map is back";
}

TEST_F(MapObjectMaps, WithoutTheMapPoolsNoPropertyOrOptionIsAddedAndNoneIsLost)
{
    CsGBObject* pObject = Make(1, WriteModel("plain", "table"));
    ASSERT_NE(pObject, nullptr);
    // Taken away only after the object exists, so just the two Add calls below meet the missing
    // pools.
    auto* pPropMaps = std::exchange(g_pPropMapPool, nullptr);
    auto* pOptMaps = std::exchange(g_pOptMapPool, nullptr);
    const size_t nSounds = g_pPropSoundPool->GetFreeCount();
    const size_t nDarkMaps = g_pDarkMapPool->GetFreeCount();
    std::string strLog;
    {
        // The capture covers only the two calls, and its text is copied out before it ends.
        test::CriticalLogCapture kLog;
        EXPECT_EQ(pObject->AddProperty(CsGBObjProp::SOUND), nullptr);
        EXPECT_EQ(pObject->AddOption(CsGBObjOpt::DARKMAP), nullptr);
        strLog = kLog.Text();
    }
    EXPECT_EQ(pObject->FindProperty(CsGBObjProp::SOUND), nullptr);
    EXPECT_EQ(pObject->FindOption(CsGBObjOpt::DARKMAP), nullptr);
    // The two calls differ on the way: the property is taken from its pool and returned, while for
    // the option the missing map is noticed first. Both free counts end unchanged.
    EXPECT_EQ(g_pPropSoundPool->GetFreeCount(), nSounds) << "the property went back to its pool";
    EXPECT_EQ(g_pDarkMapPool->GetFreeCount(), nDarkMaps) << "no dark map was taken";
    EXPECT_EQ(strLog, "Map object map pool missing\r\nMap object map pool missing\r\n");
    // The pools must be back before the fixture ends, since it deletes them through these globals
    // and would leak them if they were null. Only EXPECT checks stand in between, so a failure
    // cannot skip this.
    g_pPropMapPool = pPropMaps;
    g_pOptMapPool = pOptMaps;
}

} // namespace
