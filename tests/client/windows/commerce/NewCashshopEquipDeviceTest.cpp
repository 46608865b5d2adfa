// The avatar preview drawn by the window manager on the device and read back: while the avatar's model
// still loads the render texture shows its background where the panel stands; once the demo tamer (a
// small model written by the engine's writer) has loaded on the loader's threads, a frame draws it.
#include "CashshopWindowTestSupport.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_LoadMng.h"
#include "client/ui/IWorldView.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cRenderTex.h"
#include "client/windows/commerce/NewCashshopEquipViewer.h"
#include "client/windows/commerce/NewCashshopViewer.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/CharacterPools.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/scene/NiNode.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeLoaderHost.h"
#include "support/client/FakeWorld.h"
#include "support/install/DemoContent.h"
#include "support/ui/DeviceTestSupport.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace test {
namespace {

constexpr uint32_t kShopColour = 0x2050C0;
constexpr uint32_t kPreviewColour = 0x30B060;
// The panel's place on the screen and a point of it that no column or button covers.
constexpr CsPoint kPanelAt{707, 137};
constexpr CsPoint kOpenPoint{707 + 150, 137 + 100};

// Slot camera 3 looks along +y from its distance in front of the target it is given.
class PreviewCamera : public FakeCameraView
{
public:
    PreviewCamera()
    {
        NiMat3 kRotate;
        kRotate.SetCol(0, NiPoint3(0.0f, 1.0f, 0.0f));  // direction
        kRotate.SetCol(1, NiPoint3(0.0f, 0.0f, 1.0f));  // up
        kRotate.SetCol(2, NiPoint3(-1.0f, 0.0f, 0.0f)); // right
        spCamera->SetRotate(kRotate);
        spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 10000.0f, false));
        pSubCamera = reinterpret_cast<CsGBSubCamera*>(0x3000); // only handed on
    }
    NiCamera* PlaceSubCamera(CsGBSubCamera* pCamera, const UI::sSUB_CAMERA_PLACEMENT& kPlace) override
    {
        FakeCameraView::PlaceSubCamera(pCamera, kPlace);
        spCamera->SetTranslate(kPlace.kTarget - NiPoint3(0.0f, kPlace.fDistance, 0.0f));
        spCamera->Update(0.0f);
        return spCamera;
    }

    NiPointer<NiCamera> spCamera = new NiCamera;
};

// The world's view of a preview: the object's load state (under its lock) and place, and its geometry
// drawn at once.
class PreviewWorldView : public UI::IWorldView
{
public:
    PreviewWorldView() : m_pReplaced(UI::SetWorldView(this)) {}
    ~PreviewWorldView() override { UI::SetWorldView(m_pReplaced); }
    PreviewWorldView(const PreviewWorldView&) = delete;
    PreviewWorldView& operator=(const PreviewWorldView&) = delete;

    UI::sPREVIEW_OBJECT DescribePreviewObject(const CsC_AvObject* pConstObject) override
    {
        UI::sPREVIEW_OBJECT kOut;
        auto* pObject = const_cast<CsC_AvObject*>(pConstObject);
        if (pObject == nullptr)
            return kOut;
        kOut.bLoaded = pObject->IsLoaded();
        kOut.kPos = pObject->GetPos();
        kOut.kFacing = pObject->GetDir();
        kOut.fHeight = 180.0f;
        return kOut;
    }
    void RenderPreviewObject(CsC_AvObject* pObject, UI::ePREVIEW_DRAW, float, bool) override
    {
        ++nDraws;
        Draw(pObject->GetRoot());
    }

    int nDraws = 0;

private:
    static void Draw(NiAVObject* pObject)
    {
        if (pObject == nullptr || pObject->GetAppCulled())
            return;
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

class NewCashshopEquipDeviceTest : public DeviceTest<CashshopWindowTest, 1024, 768>
{
protected:
    void SetUp() override
    {
        DeviceTest<CashshopWindowTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "Cash\\NewCashShop\\Store_bg.tga", 1024, 768,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kShopColour; });
        WriteTgaOf(m_kFolder, "Cash\\NewCashShop\\Store_bg_char.tga", 64, 64,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kPreviewColour; });
        ASSERT_TRUE(demo::WriteDemoModels(m_kModels.Path()));
        std::ofstream(m_kModels.Path() / "Data" / "Model.dat", std::ios::binary) << demo::DemoModelTable();
        m_pCwd = std::make_unique<ScopedCurrentDirectory>(m_kModels.Path());
        m_kLoaderHost.fnReleaseGameObject = &RecycleCharacter;
        sCSC_LOADER_TIMING kTiming;
        kTiming.dwFlushIntervalMs = 50;
        CsC_CreateLoadMng(kTiming);
        m_kTamer.m_nModelID = demo::kTamerType;
    }
    void TearDown() override
    {
        if (g_pGameIF != nullptr)
            g_pGameIF->Destroy(); // the avatar to the delete thread, the textures before the device
        if (g_pCsCLoadMng != nullptr)
            CsC_DestroyLoadMng();
        m_pCwd.reset();
        DeviceTest<CashshopWindowTest, 1024, 768>::TearDown();
    }

    FakeWorld m_kWorld;
    FakeLoaderHost m_kLoaderHost;
    PreviewCamera m_kCamera;
    PreviewWorldView m_kView;
    TempDir m_kModels;
    std::unique_ptr<ScopedCurrentDirectory> m_pCwd;
};

TEST_F(NewCashshopEquipDeviceTest, TheBackgroundShowsWhileTheAvatarLoadsAndTheLoadedAvatarDraws)
{
    UseCatalogue(GridCatalogue(Caps(1)), std::nullopt);
    NewCashshopViewer* pShop = OpenShopWindow();
    ASSERT_NE(pShop, nullptr);
    auto* pEquip = dynamic_cast<NewCashshopEquipViewer*>(pShop->GetAvatarViewer());
    ASSERT_NE(pEquip, nullptr);
    ASSERT_TRUE(pEquip->IsVisible()) << "the home page of an edition without banners";
    ASSERT_NE(pEquip->GetRenderTex(), nullptr);
    CTamer* pAvatar = pEquip->GetAvatar();
    ASSERT_NE(pAvatar, nullptr);

    // No frame has run the avatar's update yet: it cannot count as loaded.
    ASSERT_FALSE(pAvatar->IsLoaded());
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [] { g_pGameIF->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, kOpenPoint.x, kOpenPoint.y, kPreviewColour, 3)) << "the preview's background";
    EXPECT_TRUE(PixelNear(*spPixels, kPanelAt.x + 3, kPanelAt.y + 388, kPreviewColour, 3)) << "its bottom-left corner";
    EXPECT_TRUE(PixelNear(*spPixels, kPanelAt.x - 4, kPanelAt.y + 100, kShopColour, 3)) << "the shop beside it";
    EXPECT_EQ(m_kView.nDraws, 0);

    // Frames run the avatar's update until its model and parts have arrived from the loader's thread.
    bool bLoaded = false;
    for (int i = 0; i < 2000 && !bLoaded; ++i) {
        float fElapsed = 0.0f;
        g_pGameIF->Update(&fElapsed);
        bLoaded = pAvatar->IsLoaded();
        if (!bLoaded)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(bLoaded) << "the demo tamer loads";
    spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [] { g_pGameIF->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_EQ(m_kView.nDraws, 1) << "the loaded avatar is drawn through slot camera 3";
    EXPECT_TRUE(PixelNear(*spPixels, kPanelAt.x - 4, kPanelAt.y + 100, kShopColour, 3));
}

} // namespace
} // namespace test
