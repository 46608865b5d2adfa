// Back-to-front and alpha accumulators: what is drawn at once, what waits, and the order of the
// sorted pass (farthest first along the camera's viewing direction).
#include "support/engine/TestRenderer.h"

#include "engine/main/render/NiAlphaAccumulator.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/scene/NiPropertyState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Names in the order RenderImmediate ran. The list is shared by every test here, so SetUp empties
// it, and a test that draws a second frame clears it again first. It stores bare pointers, which
// is fine for the string literals passed in.
std::vector<const char*> g_kDrawOrder;

// Geometry that records its name when it is drawn.
class DrawRecorder : public NiGeometry {
public:
    // The camera sits at the origin looking along +x, so placing the centre at (depth, 0, 0) makes
    // its depth along the view simply `depth`; -3 lies behind the camera.
    DrawRecorder(const char* name, float depth, float radius, bool blended) : NiGeometry(nullptr), m_pcName(name)
    {
        SetWorldBound(NiBound(NiPoint3(depth, 0, 0), radius));
        NiPointer<NiAlphaProperty> alpha = new NiAlphaProperty();
        alpha->SetAlphaBlending(blended);
        NiPropertyStatePtr state = new NiPropertyState();
        state->SetProperty(alpha);
        // The property is put into the state before the state is handed down, so the geometry has
        // its blending flag by the time an accumulator asks for it.
        UpdatePropertiesDownward(state);
        // Kept so that a test can still change the property after construction, as the "hinted"
        // object does.
        m_spAlpha = alpha;
    }
    void RenderImmediate(NiRenderer* renderer) override
    {
        // A failed ASSERT returns from this void function, so a draw without a renderer also
        // leaves its name out of the order.
        ASSERT_NE(renderer, nullptr);
        g_kDrawOrder.push_back(m_pcName);
    }

    const char* m_pcName;
    NiPointer<NiAlphaProperty> m_spAlpha;
};

class AccumulatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_kDrawOrder.clear();
        m_spCamera = new NiCamera();  // at the origin looking along +x
        m_spCamera->Update(0.0f);
    }

    // Hands `items` over in one visible array.
    void Add(NiAccumulator& accumulator, std::initializer_list<NiGeometry*> items)
    {
        // The array is gone when Add returns, while sorted items are drawn only at
        // EndAccumulation. The accumulator therefore has to hold the items itself and not the
        // array.
        NiVisibleArray visible(4, 4);
        for (NiGeometry* item : items) {
            visible.Add(item);
        }
        accumulator.AddVisibleArray(visible);
    }

    NiPointer<NiCamera> m_spCamera;
};

using Order = std::vector<std::string>;

// Copies into std::string so that EXPECT_EQ compares the text and not the addresses of the
// literals.
Order Drawn()
{
    return Order(g_kDrawOrder.begin(), g_kDrawOrder.end());
}

} // namespace

TEST_F(AccumulatorTest, BackToFrontDrawsFarthestFirst)
{
    NiPointer<test::TestRenderer> renderer = new test::TestRenderer();
    NiPointer<DrawRecorder> items[] = {new DrawRecorder("5", 5, 1, false), new DrawRecorder("10", 10, 1, false),
                                       new DrawRecorder("-3", -3, 1, false), new DrawRecorder("7", 7, 1, false),
                                       new DrawRecorder("1", 1, 1, false)};
    NiPointer<NiBackToFrontAccumulator> accumulator = new NiBackToFrontAccumulator();
    accumulator->BeginAccumulation(m_spCamera);
    Add(*accumulator, {items[0], items[1]});
    // Handed over in a second array on purpose: 7 must land between 10 and 5 from the first one,
    // so the sort has to span all arrays of the frame.
    Add(*accumulator, {items[2], items[3], items[4]});
    EXPECT_TRUE(g_kDrawOrder.empty()) << "nothing is drawn before the finish";
    accumulator->EndAccumulation();

    // The item behind the camera is not culled here; its negative depth just puts it last.
    EXPECT_EQ(Drawn(), (Order{"10", "7", "5", "1", "-3"}));
    EXPECT_EQ(accumulator->GetItemCount(), 0u);
    EXPECT_EQ(accumulator->GetCamera(), nullptr);
    // The sort arrays grew to the five items of this frame and stay allocated, although the item
    // list is empty again.
    EXPECT_EQ(accumulator->GetSortCapacity(), 5);

    // A frame with nothing draws nothing and keeps the arrays.
    g_kDrawOrder.clear();
    accumulator->BeginAccumulation(m_spCamera);
    accumulator->EndAccumulation();
    EXPECT_TRUE(g_kDrawOrder.empty());
    EXPECT_EQ(accumulator->GetSortCapacity(), 5);
}

TEST_F(AccumulatorTest, SortsManyItemsIntoAscendingDepth)
{
    NiPointer<NiBackToFrontAccumulator> accumulator = new NiBackToFrontAccumulator();
    std::vector<NiPointer<DrawRecorder>> items;
    NiVisibleArray visible(64, 64);
    for (int i = 0; i < 200; ++i) {
        // 37 and 101 share no factor, so i = 0 to 100 gives each depth from 0 to 100 once, in
        // mixed order (0, 37, 74, 10, ...). The remaining 99 items repeat earlier depths, which
        // brings ties into the sort.
        items.push_back(new DrawRecorder("x", static_cast<float>((i * 37) % 101), 1, false));
        visible.Add(items.back());
    }
    accumulator->BeginAccumulation(m_spCamera);
    accumulator->AddVisibleArray(visible);
    // Called directly instead of through EndAccumulation, so the sorted arrays can be read before
    // anything is drawn. They ascend, which leaves the farthest item at the end.
    accumulator->SortByDepth();
    ASSERT_EQ(accumulator->GetSortCount(), 200);
    for (int i = 1; i < 200; ++i) {
        // Not a strict comparison, because equal depths occur.
        EXPECT_LE(accumulator->GetSortedDepth(i - 1), accumulator->GetSortedDepth(i)) << i;
        // Depths and items have to be swapped together; a depth that lost its item would show up
        // here.
        EXPECT_EQ(accumulator->GetSortedItem(i)->GetWorldBound().GetCenter().x, accumulator->GetSortedDepth(i));
    }
}

TEST_F(AccumulatorTest, WithoutRendererTheItemsWaitForTheNextFinish)
{
    NiPointer<DrawRecorder> a = new DrawRecorder("a", 5, 1, true);
    NiPointer<DrawRecorder> b = new DrawRecorder("b", 10, 1, true);
    NiPointer<NiAlphaAccumulator> accumulator = new NiAlphaAccumulator();
    // The case needs no current renderer, so none may have survived from an earlier test.
    ASSERT_EQ(NiRenderer::GetCurrent(), nullptr);
    accumulator->BeginAccumulation(m_spCamera);
    Add(*accumulator, {a});
    // Without a renderer the finish neither draws nor resets: item and camera both stay for a
    // later call.
    accumulator->EndAccumulation();
    EXPECT_TRUE(g_kDrawOrder.empty());
    EXPECT_EQ(accumulator->GetItemCount(), 1u);
    EXPECT_EQ(accumulator->GetCamera(), m_spCamera.Get());

    NiPointer<test::TestRenderer> renderer = new test::TestRenderer();
    // There is no second BeginAccumulation. `b` joins the waiting `a`, and both are sorted
    // together, 10 before 5.
    Add(*accumulator, {b});
    accumulator->EndAccumulation();
    EXPECT_EQ(Drawn(), (Order{"b", "a"}));
}

TEST_F(AccumulatorTest, AlphaDrawsOpaqueAtOnceAndSortsBlended)
{
    NiPointer<test::TestRenderer> renderer = new test::TestRenderer();
    NiPointer<DrawRecorder> near = new DrawRecorder("blended 5", 5, 1, true);
    NiPointer<DrawRecorder> far = new DrawRecorder("blended 10", 10, 1, true);
    NiPointer<DrawRecorder> opaque = new DrawRecorder("opaque", 20, 1, false);
    NiPointer<DrawRecorder> noSort = new DrawRecorder("no sort", 30, 1, true);
    // Two separate ways out of sorting: this flag sits on the geometry, the one below on its alpha
    // property. Only the second depends on SetObserveNoSortHint.
    noSort->SetNoSort(true);
    NiPointer<DrawRecorder> hinted = new DrawRecorder("hinted", 1, 1, true);
    hinted->m_spAlpha->SetNoSorter(true);

    NiPointer<NiAlphaAccumulator> accumulator = new NiAlphaAccumulator();
    accumulator->BeginAccumulation(m_spCamera);
    // Unsorted items are drawn inside this call, so the renderer has to exist already.
    Add(*accumulator, {near, opaque, far, noSort, hinted});
    EXPECT_EQ(Drawn(), (Order{"opaque", "no sort", "hinted"})) << "in array order, before any sorted one";
    accumulator->EndAccumulation();
    EXPECT_EQ(Drawn(), (Order{"opaque", "no sort", "hinted", "blended 10", "blended 5"}));

    // With the hint not honoured the hinted object is sorted.
    g_kDrawOrder.clear();
    accumulator->SetObserveNoSortHint(false);
    accumulator->BeginAccumulation(m_spCamera);
    Add(*accumulator, {hinted, far});
    EXPECT_TRUE(g_kDrawOrder.empty());
    accumulator->EndAccumulation();
    EXPECT_EQ(Drawn(), (Order{"blended 10", "hinted"}));
}

TEST_F(AccumulatorTest, NearPointDepthLetsABigFarSphereDrawAfterASmallNearerOne)
{
    NiPointer<test::TestRenderer> renderer = new test::TestRenderer();
    NiPointer<DrawRecorder> small = new DrawRecorder("small", 8, 1, true);
    NiPointer<DrawRecorder> big = new DrawRecorder("big", 10, 5, true);
    NiPointer<NiAlphaAccumulator> accumulator = new NiAlphaAccumulator();

    accumulator->BeginAccumulation(m_spCamera);
    Add(*accumulator, {small, big});
    accumulator->EndAccumulation();
    // By centre, 10 is farther than 8, so the big sphere comes first.
    EXPECT_EQ(Drawn(), (Order{"big", "small"}));

    g_kDrawOrder.clear();
    // Depth is now centre minus radius: 8 - 1 = 7 for the small sphere and 10 - 5 = 5 for the big
    // one, so the order turns round.
    accumulator->SetSortByClosestPoint(true);
    NiPointer<NiObject> clone = accumulator->Clone();
    // The sorting mode has to survive cloning.
    ASSERT_TRUE(static_cast<NiAlphaAccumulator*>(clone.Get())->GetSortByClosestPoint());
    accumulator->BeginAccumulation(m_spCamera);
    Add(*accumulator, {small, big});
    accumulator->EndAccumulation();
    EXPECT_EQ(Drawn(), (Order{"small", "big"}));
}
