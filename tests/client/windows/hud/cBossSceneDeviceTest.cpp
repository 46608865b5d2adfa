// The boss scene drawn on the device and read back: the full-screen red light at the pulse's alpha over a
// black frame, and the gate's close-up: the model drawn through the slot camera over whatever depth the
// frame held, where the camera placed beside it looks.
#include "client/windows/hud/cBossScene.h"

#include "BossSceneTestSupport.h"

#include "client/object/CsC_AvObject.h"
#include "client/ui/IWorldView.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/scene/NiNode.h"
#include "support/client/FakeCameraView.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

namespace test {
namespace {

class cBossSceneDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "Boss\\RedBackLight.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFFFF0000u; });
    }
};

TEST_F(cBossSceneDeviceTest, TheRedLightAtPulseHalfTintsABlackFrameHalfRed)
{
    cBossScene kScene;
    kScene.Create();
    kScene.StartWarning(6000.0f);
    kScene.SetPulse(0.5f);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [&] { kScene.Render(); });
    ASSERT_NE(spPixels, nullptr);
    // Left of the warning animation (drawn from x = 222), where only the light covers the frame.
    EXPECT_TRUE(PixelNear(*spPixels, 40, 40, 0x800000, 3)) << "red near half, green and blue none";
    EXPECT_TRUE(PixelNear(*spPixels, 1000, 740, 0x800000, 3)) << "the light covers the whole screen";
}

// The camera for the close-up: the slot camera looks along +y from its distance behind the target it is
// given (the turn is left out).
class CloseUpCamera : public test::FakeCameraView
{
public:
    CloseUpCamera()
    {
        NiMat3 kRotate;
        kRotate.SetCol(0, NiPoint3(0.0f, 1.0f, 0.0f));  // direction
        kRotate.SetCol(1, NiPoint3(0.0f, 0.0f, 1.0f));  // up
        kRotate.SetCol(2, NiPoint3(-1.0f, 0.0f, 0.0f)); // right
        spCamera->SetRotate(kRotate);
        spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 10000.0f, false));
    }

    CsGBSubCamera* GetSubCamera(int32_t nSlot) override
    {
        nAskedSlot = nSlot;
        return reinterpret_cast<CsGBSubCamera*>(0x2000);  // only handed back
    }
    NiCamera* PlaceSubCamera(CsGBSubCamera*, const UI::sSUB_CAMERA_PLACEMENT& kPlace) override
    {
        spCamera->SetTranslate(kPlace.kTarget - NiPoint3(0.0f, kPlace.fDistance, 0.0f));
        spCamera->Update(0.0f);
        return spCamera;
    }

    int32_t nAskedSlot = -1;
    NiPointer<NiCamera> spCamera = new NiCamera;
};

// The world's view for the close-up: a previewed object's geometry is drawn at once.
class CloseUpWorldView : public UI::IWorldView
{
public:
    CloseUpWorldView() : m_pReplaced(UI::SetWorldView(this)) {}
    ~CloseUpWorldView() override { UI::SetWorldView(m_pReplaced); }

    void RenderPreviewObject(CsC_AvObject* pObject, UI::ePREVIEW_DRAW, float, bool) override
    {
        Draw(pObject->GetRoot());
    }

private:
    static void Draw(NiAVObject* pObject)
    {
        if (auto* pGeometry = NiTypeCastTo<NiGeometry>(pObject)) {
            pGeometry->RenderImmediate(NiRenderer::GetCurrent());
            return;
        }
        if (auto* pNode = NiTypeCastTo<NiNode>(pObject))
            for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
                Draw(pNode->GetAt(i));
    }

    UI::IWorldView* m_pReplaced;
};

TEST_F(cBossSceneDeviceTest, TheGateModelStandsOverTheFramesDepthBelowTheCloseUpCamerasTarget)
{
    constexpr uint32_t kBoss = 1004;
    const NiColorRGBA kBackground(0.2f, 0.4f, 0.6f, 1.0f);
    MonsterSkillTable kMonsters{{}, {}, {BossMonster(kBoss, 54004, 4)}};
    FakeWorldHost kWorld;
    PortraitMaker kPortraits{kWorld};
    CloseUpWorldView kView;
    CloseUpCamera kCamera;
    cBossScene kScene;
    kScene.Create();
    // Without the warning option no red light or emergency is drawn: the frame holds the model alone.
    kScene.BossGate(kBoss, 1);
    CsC_AvObject* pModel = kScene.GetBossModel();
    ASSERT_NE(pModel, nullptr);
    pModel->m_fModelHeight = 100.0f;
    // A square of half size 50 at the origin (bounding radius 70.7: the target 110 above it, distance 400).
    DeliverModel(*pModel, SquareModel(50.0f, NiColor(1.0f, 0.5f, 0.0f)));
    ASSERT_TRUE(pModel->IsLoaded());

    NiPixelDataPtr spFrame = DrawFrame(kBackground, [&] {
        // Depth as near as it gets: only a draw over a cleared depth buffer shows.
        NiRenderer* pRenderer = NiRenderer::GetCurrent();
        pRenderer->SetDepthClear(0.0f);
        pRenderer->ClearBuffer(nullptr, NiRenderer::CLEAR_ZBUFFER);
        pRenderer->SetDepthClear(1.0f);
        kScene.Render();
    });
    ASSERT_NE(spFrame, nullptr);
    EXPECT_EQ(kCamera.nAskedSlot, 12);
    const uint32_t dwBackground = RgbAt(*spFrame, 2, 2);
    EXPECT_TRUE(PixelNear(*spFrame, 2, 2, 0x336699)) << "the cleared corner";
    // The camera's target is 110 above the model's foot and about 538 away: the model fills rows of
    // about 470 to 613 and columns of about 417 to 607.
    EXPECT_NE(RgbAt(*spFrame, 512, 540), dwBackground) << "the model below the middle of the screen";
    EXPECT_EQ(RgbAt(*spFrame, 512, 400), dwBackground) << "nothing at the target's height";
    EXPECT_EQ(RgbAt(*spFrame, 300, 540), dwBackground) << "nothing beside the model";
    kScene.ClearBossEntries();
}

} // namespace
} // namespace test
