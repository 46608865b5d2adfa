// Model previews on the recording renderer: camera distances and targets, the draw modes, the blink,
// the map's colour after a preview and a target the renderer cannot make.
#include "WorldQuadTestSupport.h"

#include "client/ui/cRenderTex.h"

#include <cmath>

namespace test {
namespace {

// Describes one loaded object at (10, 20, 30) that faces -y, and opens a frame in SetUp so that
// the previews can switch render targets. The view and camera fakes record what cRenderTex asks
// for, and the tests compare those records.
class cRenderTexTest : public WorldQuadTest<UITest> {
protected:
    void SetUp() override
    {
        WorldQuadTest<UITest>::SetUp();
        // This is the camera a placement yields; setting it to null makes placements fail.
        m_kCamera.pPlacedCamera = m_spCamera;
        m_kView.kObject.bLoaded = true;
        m_kView.kObject.kPos = NiPoint3(10.0f, 20.0f, 30.0f);
        m_kView.kObject.kFacing = NiPoint3(0.0f, -1.0f, 0.0f);
        m_kView.kObject.fBaseHeight = 100.0f;
        m_kView.kObject.fScale = 1.0f;
        m_kView.kObject.fHeight = 80.0f;
        ASSERT_TRUE(m_spRenderer->BeginFrame());
    }

    CsC_AvObject* const m_pObject = reinterpret_cast<CsC_AvObject*>(0x1000);  // only handed on
    // Made-up addresses like these serve only for comparison; reading through them would crash.
    CsGBSubCamera* const m_pSlot = reinterpret_cast<CsGBSubCamera*>(0x2000);
};

struct sDISTANCE_CASE
{
    float fScale;
    float fZoom;
    float fDistance;
};

// The minimum is applied before the zoom: at zoom 2 the result is 250 * 2 = 500, whereas 82.2 * 2
// would still lie under 250. At scale 4 the formula exceeds the minimum and counts by itself.
TEST_F(cRenderTexTest, CharacterDistanceHasAMinimumAndFollowsTheZoom)
{
    const sDISTANCE_CASE akCases[] = {
        {1.0f, 1.0f, 250.0f},  // the formula gives 82.2
        {1.0f, 2.0f, 500.0f},
        {4.0f, 1.0f, 657.267f},
    };
    cRenderTex kPreview;
    ASSERT_TRUE(kPreview.Init(256, 256, nullptr));
    for (const sDISTANCE_CASE& kCase : akCases) {
        m_kView.kObject.fScale = kCase.fScale;
        kPreview.m_fZoom = kCase.fZoom;
        kPreview.BeginRender();
        kPreview.RenderCharacter(m_pSlot, m_pObject, true);
        ASSERT_FALSE(m_kCamera.kPlacements.empty());
        EXPECT_NEAR(m_kCamera.kPlacements.back().kPlacement.fDistance, kCase.fDistance, 0.01f)
            << "scale " << kCase.fScale << " zoom " << kCase.fZoom;
        ASSERT_FALSE(m_kView.kPreviewDraws.empty());
        EXPECT_EQ(m_kView.kPreviewDraws.back().eMode, UI::ePREVIEW_DRAW::WITH_VALUE);
        // With the last argument true, the draw also receives the camera distance as its value.
        EXPECT_FLOAT_EQ(m_kView.kPreviewDraws.back().fValue, m_kCamera.kPlacements.back().kPlacement.fDistance);
        kPreview.EndRender(m_pSlot, 0, 0);
    }
}

TEST_F(cRenderTexTest, CharacterTargetStandsInFrontRaisedByHalfTheScaledHeight)
{
    cRenderTex kPreview;
    ASSERT_TRUE(kPreview.Init(256, 128, nullptr));
    kPreview.m_fHeightScale = 0.5f;
    m_kView.kObject.fScale = 2.0f;
    kPreview.BeginRender();
    kPreview.RenderCharacter(m_pSlot, m_pObject, false);
    ASSERT_EQ(m_kCamera.kPlacements.size(), 1u);
    const UI::sSUB_CAMERA_PLACEMENT& kPlaced = m_kCamera.kPlacements[0].kPlacement;
    EXPECT_EQ(m_kCamera.kPlacements[0].pCamera, m_pSlot);
    EXPECT_FLOAT_EQ(kPlaced.kTarget.x, 10.0f);
    // The object faces -y, so 100 in front of it is y = 20 - 100 = -80, and the camera looks back
    // along +y.
    EXPECT_FLOAT_EQ(kPlaced.kTarget.y, 20.0f - 100.0f);
    // Base height 100 at scale 2 gives 200; the height scale of 0.5 and the half make that 50, so
    // z = 30 + 50 = 80.
    EXPECT_FLOAT_EQ(kPlaced.kTarget.z, 30.0f + 200.0f * 0.5f * 0.5f);
    EXPECT_TRUE(kPlaced.bLookAlong);
    EXPECT_EQ(kPlaced.kLookDir, NiPoint3(0.0f, 1.0f, 0.0f));
    // The aspect follows the size of the target, 256 to 128.
    EXPECT_FLOAT_EQ(kPlaced.fAspectWidth / kPlaced.fAspectHeight, 2.0f);
    ASSERT_EQ(m_kView.kPreviewDraws.size(), 1u);
    EXPECT_EQ(m_kView.kPreviewDraws[0].eMode, UI::ePREVIEW_DRAW::EXCEPT_FLAG_5);
    EXPECT_FALSE(m_kView.kPreviewDraws[0].bEffects);
    EXPECT_TRUE(m_spRenderer->WasCalled("Do_SetCameraData")) << "the placed camera goes to the renderer";
}

TEST_F(cRenderTexTest, EachPlacementHasItsTargetAndDrawMode)
{
    cRenderTex kPreview;
    ASSERT_TRUE(kPreview.Init(256, 256, nullptr));
    kPreview.BeginRender();
    kPreview.RenderObjectRot(m_pSlot, m_pObject, 300.0f, 1.0f);
    kPreview.RenderObjectCentre(m_pSlot, m_pObject, 200.0f);
    kPreview.RenderObjectDir(m_pSlot, m_pObject, 100.0f);
    ASSERT_EQ(m_kCamera.kPlacements.size(), 3u);
    const auto& kRot = m_kCamera.kPlacements[0].kPlacement;
    EXPECT_FALSE(kRot.bLookAlong);
    EXPECT_FLOAT_EQ(kRot.fYaw, 1.0f);
    EXPECT_FLOAT_EQ(kRot.fPitch, -0.3f);
    EXPECT_FLOAT_EQ(kRot.fDistance, 300.0f);
    // Half of the object's height of 80 is added to its z: 30 + 40 = 70.
    EXPECT_FLOAT_EQ(kRot.kTarget.z, 30.0f + 40.0f);
    const auto& kCentre = m_kCamera.kPlacements[1].kPlacement;
    // The centre variant ignores where the object stands and aims at half its height above the
    // origin.
    EXPECT_EQ(kCentre.kTarget, NiPoint3(0.0f, 0.0f, 40.0f));
    const auto& kDir = m_kCamera.kPlacements[2].kPlacement;
    EXPECT_TRUE(kDir.bLookAlong);
    EXPECT_FLOAT_EQ(kDir.kTarget.y, 20.0f - 100.0f);
    ASSERT_EQ(m_kView.kPreviewDraws.size(), 3u);
    EXPECT_EQ(m_kView.kPreviewDraws[0].eMode, UI::ePREVIEW_DRAW::EXCEPT_FLAG_5);
    EXPECT_TRUE(m_kView.kPreviewDraws[0].bEffects);
    EXPECT_EQ(m_kView.kPreviewDraws[1].eMode, UI::ePREVIEW_DRAW::WITH_VALUE);
    EXPECT_FLOAT_EQ(m_kView.kPreviewDraws[1].fValue, 1.0f);
    EXPECT_EQ(m_kView.kPreviewDraws[2].eMode, UI::ePREVIEW_DRAW::EXCEPT_FLAG_0);
    EXPECT_FALSE(m_kView.kPreviewDraws[2].bEffects);
}

// The two failures stop at different points. An object that is not loaded ends the call before a
// camera is placed; a failed placement is still recorded, but nothing is drawn after it.
TEST_F(cRenderTexTest, AnObjectNotLoadedOrACameraNotPlacedDrawsNoModel)
{
    cRenderTex kPreview;
    ASSERT_TRUE(kPreview.Init(256, 256, nullptr));
    kPreview.BeginRender();
    m_kView.kObject.bLoaded = false;
    kPreview.RenderCharacter(m_pSlot, m_pObject, true);
    EXPECT_TRUE(m_kCamera.kPlacements.empty());
    m_kView.kObject.bLoaded = true;
    m_kCamera.pPlacedCamera = nullptr;
    kPreview.RenderCharacter(m_pSlot, m_pObject, true);
    EXPECT_EQ(m_kCamera.kPlacements.size(), 1u);
    EXPECT_TRUE(m_kView.kPreviewDraws.empty());
}

TEST_F(cRenderTexTest, EndRenderDrawsTheSortedListAndPutsBackTheMapsColour)
{
    cRenderTex kPreview;
    ASSERT_TRUE(kPreview.Init(256, 256, nullptr));
    m_spRenderer->SetBackgroundColor(NiColorRGBA(0.1f, 0.2f, 0.3f, 1.0f));
    // The default group must be active before the preview, so that the check after EndRender can
    // tell that it was brought back.
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    kPreview.BeginRender();
    NiColorRGBA kColor;
    m_spRenderer->GetBackgroundColor(kColor);
    // BeginRender replaces the colour by transparent black for the preview, which is why EndRender
    // has to put one back.
    EXPECT_EQ(kColor, NiColorRGBA(0.0f, 0.0f, 0.0f, 0.0f));
    kPreview.EndRender(m_pSlot, 5, 6);
    EXPECT_EQ(m_kCamera.kSortLists, (std::vector<CsGBSubCamera*>{m_pSlot}));
    m_spRenderer->GetBackgroundColor(kColor);
    EXPECT_EQ(kColor, NiColorRGBA(0.1f, 0.2f, 0.3f, 1.0f)) << "no map: the colour before the preview";
    EXPECT_TRUE(m_spRenderer->IsRenderTargetGroupActive()) << "back on the default target";

    // With a map colour present, EndRender sets that one instead of the colour found before the
    // preview. The null slot shows that the colour is restored without a sub camera too.
    m_kView.kMapBackground = NiColorRGBA(0.5f, 0.5f, 1.0f, 1.0f);
    kPreview.BeginRender();
    kPreview.EndRender(nullptr, 0, 0);
    m_spRenderer->GetBackgroundColor(kColor);
    EXPECT_EQ(kColor, NiColorRGBA(0.5f, 0.5f, 1.0f, 1.0f));
}

TEST_F(cRenderTexTest, BlinkClimbsTurnsAtTheMaximumAndFallsAgain)
{
    cRenderTex kPreview;
    WriteTga("Back.tga", 4, 4);
    ASSERT_TRUE(kPreview.Init(256, 256, "Back.tga"));
    // Starts at the minimum 0.3 with maximum 1 and speed 2, so a tick of 0.1 moves the value by
    // 0.2. The fourth tick would reach 1.1, is held at 1.0 and turns the direction, and the fifth
    // gives 0.8. The value is also the alpha of the background, which is why this test needs an
    // image.
    kPreview.SetBlink(0.3f, 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(kPreview.GetBlinkValue(), 0.3f);
    for (float fExpected : {0.5f, 0.7f, 0.9f, 1.0f, 0.8f}) {
        kPreview.UpdateBlink(0.1f);
        EXPECT_NEAR(kPreview.GetBlinkValue(), fExpected, 1e-5f);
        EXPECT_NEAR(kPreview.GetBackground()->GetColor().a, fExpected, 1e-5f);
    }
}

TEST_F(cRenderTexTest, ATargetTheAdapterCannotMakeLeavesEveryOperationANoOp)
{
    m_spRenderer->m_uiFlags = 0;  // no sizes but powers of two
    cRenderTex kPreview;
    EXPECT_FALSE(kPreview.Init(300, 200, nullptr));
    EXPECT_EQ(kPreview.GetTarget(), nullptr);
    // Init may have called the renderer while trying; clearing the record here leaves only the
    // calls made by the operations below.
    m_spRenderer->m_kCalls.clear();
    kPreview.BeginRender();
    kPreview.BeginRenderColor(NiColorRGBA(1.0f, 0.0f, 0.0f, 1.0f), NiRenderer::CLEAR_ALL);
    kPreview.RenderCharacter(m_pSlot, m_pObject, true);
    kPreview.RenderObjectRot(m_pSlot, m_pObject, 100.0f, 0.0f);
    kPreview.RenderObjectCentre(m_pSlot, m_pObject, 100.0f);
    kPreview.RenderObjectDir(m_pSlot, m_pObject, 100.0f);
    kPreview.EndRender(m_pSlot, 0, 0);
    EXPECT_TRUE(m_spRenderer->m_kCalls.empty());
    // Not even the object's description is asked for, so the check for a target comes before all
    // other work.
    EXPECT_EQ(m_kView.nDescribes, 0);
    EXPECT_TRUE(m_kCamera.kPlacements.empty());
    EXPECT_TRUE(m_kCamera.kSortLists.empty());
}

} // namespace
} // namespace test
