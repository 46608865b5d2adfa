// The render sort list: deferred alpha entries drawn far to near, model buckets drawn part by part,
// pass lists, flushes that keep or clear, the model-index range and indexes outside it.
#include "MapTestSupport.h"

#include "client/map/CGeometry.h"
#include "client/map/CsGBSortList.h"
#include "client/map/CsNodeObj.h"
#include "client/map/MapGlobals.h"

#include "engine/main/scene/NiCamera.h"

#include <climits>
#include <list>
#include <string>
#include <utility>

using namespace map_test;

namespace {

// Entries built by Object go to one sort list through Submit or AddNodeObj, and nodes are compared
// in the order the test renderer recorded them in m_kDrawn. Blended entries wait for Render, while
// bucketed ones wait for FlushAll or FlushPass. Bucket tests call LoadRange first, because
// AddNodeObj draws opaque entries at once and returns -1 while no buckets exist. The load mode is
// a global shared with other tests, so the destructor sets it back.
class SortList : public MapTest {
protected:
    SortList()
    {
        m_kList.Init();
        m_spCamera = new NiCamera(); // looks along +x
    }
    ~SortList() override
    {
        g_nLoadMode = 0;
        // Released here in the destructor body, while the sort list, the camera and the base
        // fixture still exist.
        for (CsNodeObj& object : m_kObjects)
            object.Release();
    }

    // A node object over plain entries of triangles named `names` at their depths along x.
    CsNodeObj& Object(std::initializer_list<std::pair<const char*, float>> parts, bool blended = false)
    {
        NiPointer<NiNode> root = Node("Model");
        for (const auto& [name, depth] : parts) {
            NiTriShape* shape = Triangle(name, depth);
            if (blended)
                Blend(shape);
            root->AttachChild(shape);
        }
        // World bounds must be current before the entries are collected, since the depths the
        // tests compare are read from them.
        root->Update(0.0f);
        // A std::list keeps its elements in place, so references returned earlier stay valid when
        // a test builds a second object.
        m_kObjects.emplace_back();
        m_kObjects.back().SetNode(root, CGeometry::DATA, false);
        return m_kObjects.back();
    }

    // Registered range 3-7, buckets allocated as for a map the game enters.
    void LoadRange()
    {
        // Registered high index first, so both ends of the range have to move: 7 raises the
        // maximum, then 3 lowers the minimum.
        m_kList.RegisterIndex(7);
        m_kList.RegisterIndex(3);
        // Must be set before AllocBuckets, which picks the bucket count by the mode: 3 uses the
        // registered range, 1 a fixed 100000.
        g_nLoadMode = 3;
        m_kList.AllocBuckets();
    }

    CsGBSortList m_kList;
    NiPointer<NiCamera> m_spCamera;
    std::list<CsNodeObj> m_kObjects;
};

TEST_F(SortList, RenderWithoutAlphaEntriesDrawsNothingAndKeepsTheKeyArrays)
{
    m_kList.Render(m_spCamera);
    EXPECT_TRUE(m_pRenderer->m_kDrawn.empty());
    EXPECT_EQ(m_kList.GetKeyCapacity(), 100);
    EXPECT_EQ(m_kList.GetSortedCount(), 0);
}

TEST_F(SortList, AlphaEntriesAreDrawnFarToNearAlongTheViewDirection)
{
    // The order 5, 1, 3 is neither the expected result nor its reverse, so passing needs a real
    // sort.
    CsNodeObj& object = Object({{"Five", 5.0f}, {"One", 1.0f}, {"Three", 3.0f}}, true);
    for (int32_t i = 0; i < object.GetEntryCount(); ++i)
        m_kList.Submit(object.GetEntry(i));
    EXPECT_TRUE(m_pRenderer->m_kDrawn.empty()) << "all deferred";
    m_kList.Render(m_spCamera);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Five", "Three", "One"}));
    EXPECT_EQ(m_kList.GetAlphaCount(), 0);
}

TEST_F(SortList, MoreAlphaEntriesThanKeysGrowTheKeyArrays)
{
    // Built by hand because Object takes an initializer list, which a loop cannot fill.
    NiPointer<NiNode> root = Node("Model");
    for (int i = 0; i < 150; ++i) {
        // 37 and 150 share no factor, so the depths are 0 to 149 once each in mixed order: 0, 37,
        // 74, 111, 148, 35 and so on.
        NiTriShape* shape = Triangle(std::to_string(i).c_str(), static_cast<float>((i * 37) % 150));
        Blend(shape);
        root->AttachChild(shape);
    }
    root->Update(0.0f);
    CsNodeObj& object = m_kObjects.emplace_back();
    object.SetNode(root, CGeometry::DATA, false);
    for (int32_t i = 0; i < object.GetEntryCount(); ++i)
        m_kList.Submit(object.GetEntry(i));
    m_kList.Render(m_spCamera);
    // Init gives 100 keys; 150 entries grow the arrays to exactly the number needed.
    EXPECT_EQ(m_kList.GetKeyCapacity(), 150);
    ASSERT_EQ(m_pRenderer->m_kDrawn.size(), 150u);
    float previous = 1e9f;
    for (const void* drawn : m_pRenderer->m_kDrawn) {
        const float depth = static_cast<const NiTriShape*>(drawn)->GetWorldBound().GetCenter().x;
        EXPECT_LE(depth, previous);
        previous = depth;
    }
}

TEST_F(SortList, InstancesOfOneModelAreDrawnPartByPart)
{
    LoadRange();
    CsNodeObj& first = Object({{"FirstHead", 0.0f}, {"FirstBody", 0.0f}});
    CsNodeObj& second = Object({{"SecondHead", 0.0f}, {"SecondBody", 0.0f}});
    m_kList.AddNodeObj(&first, 5, 0);
    m_kList.AddNodeObj(&second, 5, 0);
    EXPECT_TRUE(m_pRenderer->m_kDrawn.empty());
    m_kList.FlushAll(true);
    // Drawing object by object would give FirstHead, FirstBody, SecondHead, SecondBody instead.
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"FirstHead", "SecondHead", "FirstBody", "SecondBody"}));
}

TEST_F(SortList, ABucketIsRecordedOnceInItsPassList)
{
    LoadRange();
    CsNodeObj& object = Object({{"Part", 0.0f}});
    // The result is the bucket's place in the pass list: index 4 gets 0 and keeps it when added
    // again, index 6 gets 1.
    EXPECT_EQ(m_kList.AddNodeObj(&object, 4, 1), 0);
    EXPECT_EQ(m_kList.AddNodeObj(&object, 4, 1), 0);
    EXPECT_EQ(m_kList.AddNodeObj(&object, 6, 1), 1);
    EXPECT_EQ(m_kList.GetPassListSize(1), 2);
    EXPECT_EQ(m_kList.GetPassListSize(2), 0);
}

TEST_F(SortList, AKeptPassIsDrawnAgainAndAClearedOneIsEmptied)
{
    LoadRange();
    CsNodeObj& object = Object({{"Part", 0.0f}});
    m_kList.AddNodeObj(&object, 4, 1);
    // The flag false draws and keeps the pass, the next flush draws it again and clears it, and
    // the third finds it empty: two draws from three flushes.
    m_kList.FlushPass(1, false);
    m_kList.FlushPass(1, true);
    m_kList.FlushPass(1, true);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Part", "Part"}));
    EXPECT_EQ(m_kList.GetPassListSize(1), 0);
}

TEST_F(SortList, FlushingAnUnknownPassDrawsNothing)
{
    LoadRange();
    CsNodeObj& object = Object({{"Part", 0.0f}});
    m_kList.AddNodeObj(&object, 4, 2);
    // The object waits in pass 2, so a flush that strayed into that list would draw or clear it
    // and fail one of the checks below.
    for (int32_t pass : {0, 3, -1})
        m_kList.FlushPass(pass, true);
    EXPECT_TRUE(m_pRenderer->m_kDrawn.empty());
    m_kList.FlushPass(2, true);
    EXPECT_EQ(DrawnNames(), std::vector<std::string>{"Part"});
}

TEST_F(SortList, BlendedBucketEntriesWaitForTheSortedDraw)
{
    LoadRange();
    CsNodeObj& object = Object({{"Glass", 2.0f}}, true);
    m_kList.AddNodeObj(&object, 3, 0);
    // The flush empties the bucket but hands its blended entry on to the alpha list, where Render
    // finds it.
    m_kList.FlushAll(true);
    EXPECT_TRUE(m_pRenderer->m_kDrawn.empty());
    m_kList.Render(m_spCamera);
    EXPECT_EQ(DrawnNames(), std::vector<std::string>{"Glass"});
}

TEST_F(SortList, TheIndexRangeDecidesTheBucketCount)
{
    EXPECT_EQ(m_kList.GetMinIndex(), INT_MAX);
    EXPECT_EQ(m_kList.GetMaxIndex(), 0);
    LoadRange();
    EXPECT_EQ(m_kList.GetMinIndex(), 3);
    EXPECT_EQ(m_kList.GetMaxIndex(), 7);
    // Both ends count: 7 - 3 + 1 = 5.
    EXPECT_EQ(m_kList.GetBucketCount(), 5);

    m_kList.Init();
    g_nLoadMode = 1;
    m_kList.AllocBuckets();
    EXPECT_EQ(m_kList.GetBucketCount(), 100000);
    EXPECT_EQ(m_kList.GetMinIndex(), 0);
    EXPECT_EQ(m_kList.GetMaxIndex(), 0);
}

TEST_F(SortList, AnIndexOutsideTheBucketsIsDrawnUnbatched)
{
    CsNodeObj& early = Object({{"BeforeBuckets", 0.0f}});
    EXPECT_EQ(m_kList.AddNodeObj(&early, 5, 1), -1);
    LoadRange();
    CsNodeObj& object = Object({{"Outside", 0.0f}, {"OutsideGlass", 1.0f}});
    // Blending is added after the entries were collected, so Recollect has to run before the list
    // sees the second part as blended.
    Blend(object.GetEntry(1)->GetNiGeometry());
    object.Recollect(CGeometry::DATA);
    // One index above 7, one just below 3, and INT_MIN, from which subtracting the minimum 3 would
    // overflow.
    for (int32_t index : {9, 2, INT_MIN})
        EXPECT_EQ(m_kList.AddNodeObj(&object, index, 1), -1) << index;
    EXPECT_EQ(m_kList.GetPassListSize(1), 0);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"BeforeBuckets", "Outside", "Outside", "Outside"}));
    EXPECT_EQ(m_kList.GetAlphaCount(), 3) << "blended entries still wait for the sorted draw";
    m_kList.FlushAll(true);
    m_kList.FlushPass(1, true);
    EXPECT_EQ(m_pRenderer->m_kDrawn.size(), 4u) << "nothing was put in a bucket";
}

} // namespace
