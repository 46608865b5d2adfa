// Render views and render-list processing: the screen-filling views' shared quad data, their
// property and effect rebuilds, their camera set-up, and the base processor that draws a list.
#include "MeshTestSupport.h"
#include "support/engine/TestRenderer.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/render/NiRenderListProcessor.h"
#include "engine/main/render/NiScreenFillingRenderView.h"
#include "engine/main/geometry/NiTriShape.h"

#include <gtest/gtest.h>

namespace {

class RenderViewTest : public test::MeshTest {};

// Lists one shape as often as asked.
class RepeatingRenderView : public NiRenderView {
public:
    // Holds a plain pointer and takes no reference, so the shape must outlive the view. The test
    // below keeps it in a smart pointer for that reason.
    RepeatingRenderView(NiGeometry* geometry, unsigned int count) : m_pkGeometry(geometry), m_uiCount(count) {}
    void SetCameraData(const NiRect<float>&) override {}
    // Appends to the list without clearing it, so a second call would double the entries. The test
    // calls it once to get exactly the requested count.
    void CalculatePVGeometry() override
    {
        for (unsigned int i = 0; i < m_uiCount; ++i) {
            m_kPVGeometry.Add(m_pkGeometry);
        }
    }

private:
    NiGeometry* m_pkGeometry;
    unsigned int m_uiCount;
};

} // namespace

// Views have separate quads, but these point to one shared data object that is found through a
// static getter. The test follows that object from the first view to the last and then to a new
// one.
TEST_F(RenderViewTest, ScreenFillingViewsShareOneQuadUntilTheLastGoes)
{
    NiScreenFillingRenderViewPtr first = new NiScreenFillingRenderView();
    NiScreenFillingRenderViewPtr second = new NiScreenFillingRenderView();
    // This extra reference keeps the data alive after both views have gone, so its count can still
    // be read and its address compared.
    NiScreenElementsDataPtr shared = first->GetScreenQuad()->GetScreenData();
    ASSERT_NE(shared, nullptr);
    EXPECT_NE(first->GetScreenQuad(), second->GetScreenQuad()) << "a quad of its own";
    EXPECT_EQ(second->GetScreenQuad()->GetScreenData(), shared.Get()) << "over the same data";
    EXPECT_EQ(NiScreenFillingRenderView::GetSharedQuadData(), shared.Get());

    // The quad covers the unit square with the texture the right way up.
    const NiScreenElementsData::Polygon* quad = shared->GetPolygon(0);
    ASSERT_NE(quad, nullptr);
    // The texture coordinates equal the x and y of the vertices in the same order, so corner (0,1)
    // samples the texture at (0,1).
    EXPECT_EQ(std::vector<NiPoint3>(shared->GetVertices(), shared->GetVertices() + 4),
              (std::vector<NiPoint3>{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}));
    EXPECT_EQ(std::vector<NiPoint2>(shared->GetTextureSet(0), shared->GetTextureSet(0) + 4),
              (std::vector<NiPoint2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    EXPECT_EQ(shared->GetColors(), nullptr);
    EXPECT_EQ(shared->GetNormals(), nullptr);
    // One quad needs four vertices and two triangles of three indices, which gives the steps of 4
    // and 6.
    EXPECT_EQ(shared->GetVertexGrowBy(), 4);
    EXPECT_EQ(shared->GetIndexGrowBy(), 6);

    first = nullptr;
    EXPECT_EQ(NiScreenFillingRenderView::GetSharedQuadData(), shared.Get()) << "one view still uses it";
    second = nullptr;
    // The static getter turns null although the data still exists through this test's pointer:
    // what counts is the number of views, not the life of the data.
    EXPECT_EQ(NiScreenFillingRenderView::GetSharedQuadData(), nullptr);
    EXPECT_EQ(shared->GetRefCount(), 1u) << "only this test holds it: it goes with its last user";

    NiScreenFillingRenderViewPtr third = new NiScreenFillingRenderView();
    // The old data is still held here, so its address cannot have been reused and a different
    // pointer proves that a new object was built.
    EXPECT_NE(third->GetScreenQuad()->GetScreenData(), shared.Get()) << "a view after the last builds anew";
}

TEST_F(RenderViewTest, AViewStartsWithTheDefaultNameAnEmptyListAndNoMarker)
{
    NiScreenFillingRenderViewPtr view = new NiScreenFillingRenderView();
    EXPECT_STREQ(view->GetName().CStr(), "Render View");
    EXPECT_EQ(view->GetName(), NiRenderView::GetDefaultName()) << "the shared handle itself";
    EXPECT_EQ(view->GetViewMarker(), NiRenderView::NO_VIEW_MARKER);
    EXPECT_EQ(view->GetPVGeometry().GetSize(), 0u);
    // Room for 16 entries is reserved while the list is still empty. The test of list calculation
    // grows past this number.
    EXPECT_EQ(view->GetPVGeometry().GetAllocatedSize(), 16u);
    EXPECT_EQ(view->GetType(), &NiScreenFillingRenderView::ms_kRTTI);
    EXPECT_EQ(view->GetType()->GetBaseType(), &NiRenderView::ms_kRTTI);
}

// CalculatePVGeometry hands the view's properties and effects to the quad and appends the quad to
// the list. The entry count therefore carries over from step to step in this test.
TEST_F(RenderViewTest, CalculatingTheListRebuildsWhatChangedThenListsTheQuad)
{
    NiScreenFillingRenderViewPtr view = new NiScreenFillingRenderView();
    NiScreenElements* quad = view->GetScreenQuad();

    NiPointer<NiAlphaProperty> alpha = new NiAlphaProperty();
    view->AttachProperty(alpha);
    view->CalculatePVGeometry();
    // The quad's state is read after the calculation, which is the point where the view passes it
    // on.
    ASSERT_NE(quad->GetPropertyState(), nullptr);
    EXPECT_EQ(quad->GetPropertyState()->GetProperty(NiProperty::TYPE_ALPHA), alpha.Get());
    ASSERT_EQ(view->GetPVGeometry().GetSize(), 1u);
    EXPECT_EQ(view->GetPVGeometry().GetAt(0), quad);

    NiPointer<NiPointLight> light = new NiPointLight();
    view->AddEffect(light);
    view->CalculatePVGeometry();
    NiDynamicEffectState* effects = quad->GetEffectState();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->GetLightList()->m_pkItem, light.Get());
    EXPECT_EQ(view->GetPVGeometry().GetSize(), 2u) << "appended each time";

    // Removing the light makes the third pass. The quad goes back to a null effect state and does
    // not keep an empty one.
    view->RemoveEffect(light);
    view->CalculatePVGeometry();
    EXPECT_EQ(quad->GetEffectState(), nullptr) << "an empty effect list hands the quad no state";

    // Enough passes to grow the list past its first 16 entries.
    for (int i = 0; i < 20; ++i) {
        view->CalculatePVGeometry();
    }
    // Three passes above and twenty in the loop give 23 entries. The capacity of 16 is full after
    // the sixteenth, and the list has grown to 32.
    EXPECT_EQ(view->GetPVGeometry().GetSize(), 23u);
    EXPECT_EQ(view->GetPVGeometry().GetAllocatedSize(), 32u);
}

// The view is not given a renderer. It looks up the current one when called, so the same call is
// repeated as the conditions are met one by one.
TEST_F(RenderViewTest, CameraSetUpUsesTheRenderersScreenSpaceInsideAFrame)
{
    NiScreenFillingRenderViewPtr view = new NiScreenFillingRenderView();
    view->SetCameraData(NiRect<float>(0, 1, 1, 0));  // no renderer: nothing happens

    // Constructing the renderer makes it current, which is all the view needs to find it.
    test::TestRenderer renderer;
    view->SetCameraData(NiRect<float>(0, 1, 1, 0));
    EXPECT_FALSE(renderer.WasCalled("Do_SetScreenSpaceCameraData")) << "outside a frame";
    ASSERT_TRUE(renderer.BeginFrame());
    // A begun frame is not enough: the renderer ignores camera calls until a render-target group
    // is bound.
    ASSERT_TRUE(renderer.BeginUsingDefaultRenderTargetGroup(0));
    view->SetCameraData(NiRect<float>(0, 1, 1, 0));
    EXPECT_TRUE(renderer.WasCalled("Do_SetScreenSpaceCameraData"));
    // Closing runs in the reverse order of opening: the group first, then the frame, then the
    // display.
    ASSERT_TRUE(renderer.EndRenderTargetGroup());
    ASSERT_TRUE(renderer.EndFrame());
    ASSERT_TRUE(renderer.DisplayFrame());
}

TEST_F(RenderViewTest, TheBaseProcessorDrawsEveryGeometryOfTheListInOrder)
{
    NiRenderListProcessorPtr processor = new NiRenderListProcessor();
    NiTriShapePtr a = new NiTriShape(new NiTriShapeData());
    NiTriShapePtr b = new NiTriShape(new NiTriShapeData());
    NiRenderListProcessor::GeometryArray list(4, 4);
    // The result is b at index 0, nothing at 1 and a at 2. Since b was created after a, the drawn
    // order shows that the list decides, not the order of creation.
    list.Add(b);
    list.SetAt(2, a);  // a hole at 1

    processor->PreRenderProcessList(&list, nullptr, nullptr);  // no renderer: nothing to draw with
    test::TestRenderer renderer;
    // A renderer exists now, so this call shows that a null list is skipped as well.
    processor->PreRenderProcessList(nullptr, nullptr, nullptr);
    processor->PreRenderProcessList(&list, nullptr, nullptr);
    processor->PostRenderProcessList(&list, nullptr);
    // Two entries after three calls: the hole and the null list added nothing, and neither did the
    // call after rendering.
    EXPECT_EQ(renderer.m_kDrawn, (std::vector<const void*>{b.Get(), a.Get()}));

    NiRenderListProcessor::CreateDefaultProcessor();
    NiRenderListProcessor* made = g_spDefaultRenderListProcessor;
    ASSERT_NE(made, nullptr);
    // A second call must leave the existing processor in place, or pointers taken in between would
    // go stale.
    NiRenderListProcessor::CreateDefaultProcessor();
    EXPECT_EQ(g_spDefaultRenderListProcessor.Get(), made) << "made once";
    EXPECT_EQ(made->GetType(), &NiRenderListProcessor::ms_kRTTI);
    // The default processor is a global, so it is released here and does not carry over into later
    // tests.
    NiRenderListProcessor::ReleaseDefaultProcessor();
    EXPECT_EQ(g_spDefaultRenderListProcessor.Get(), nullptr);
}

// The count is chosen above the 16-bit range. A 16-bit index or size would wrap 70000 to 70000 -
// 65536 = 4464 and lose the rest of the list.
TEST_F(RenderViewTest, AViewOfMoreThan65535ObjectsHandsThemAllToTheProcessor)
{
    constexpr unsigned int COUNT = 70000;
    NiTriShapePtr shape = new NiTriShape(new NiTriShapeData());
    NiPointer<RepeatingRenderView> view = new RepeatingRenderView(shape, COUNT);
    view->CalculatePVGeometry();
    EXPECT_EQ(view->GetPVGeometry().GetSize(), COUNT);

    NiRenderListProcessorPtr processor = new NiRenderListProcessor();
    test::TestRenderer renderer;
    processor->PreRenderProcessList(&view->GetPVGeometry(), nullptr, nullptr);
    // The size must be right before back() is called, because back() on an empty vector is
    // undefined.
    ASSERT_EQ(renderer.m_kDrawn.size(), COUNT);
    EXPECT_EQ(renderer.m_kDrawn.back(), shape.Get());
}
