// The NPC close-up on Wine's device: a model written to a file by the engine's writer and read back is
// the target's scene; the close-up draws it through slot camera 9 in the middle of a frame, and the
// frame read back shows it where the camera looks while the rest stays the cleared background.
#include "support/client/NpcTestSupport.h"

#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpcMng.h"

#include "support/TempDir.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeWorld.h"
#include "support/d3d9/RendererTestSupport.h"
#include "support/ui/DeviceTestSupport.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/system/NiMemObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

using namespace npc_test;

namespace {

constexpr float kFrame = 0.11f;
constexpr float kHalf = 50.0f; // the model: a square of 100 units around the target's origin
const NiColorRGBA kBackground(0.2f, 0.4f, 0.6f, 1.0f);

template <class T>
T* EngineCopy(std::initializer_list<T> kValues)
{
    auto* pArray = static_cast<T*>(NiMemAlloc(sizeof(T) * kValues.size()));
    std::copy(kValues.begin(), kValues.end(), pArray);
    return pArray;
}

// A model file: an upright square in the plane y = 0, both windings, glowing orange.
bool WriteModel(const std::string& strPath)
{
    auto* pVertices = EngineCopy<NiPoint3>(
        {{-kHalf, 0.0f, -kHalf}, {kHalf, 0.0f, -kHalf}, {kHalf, 0.0f, kHalf}, {-kHalf, 0.0f, kHalf}});
    auto* pIndices = EngineCopy<uint16_t>({0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});
    NiPointer<NiTriShape> spSquare = new NiTriShape(4, pVertices, nullptr, nullptr, nullptr, 0, 0, 4, pIndices);
    auto* pMaterial = new NiMaterialProperty();
    pMaterial->SetEmittance(NiColor(1.0f, 0.5f, 0.0f));
    spSquare->AddProperty(pMaterial);
    NiPointer<NiNode> spModel = new NiNode();
    spModel->AttachChild(spSquare);
    NifStream kOut;
    kOut.InsertTopObject(spModel);
    return kOut.SaveFile(strPath.c_str());
}

// Draws every geometry of its root at once with the current renderer.
class DrawingHolder : public CsC_RootOnlyNodeHolder
{
public:
    void Render() override { Draw(GetRoot()); }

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
};

// The world whose node holders draw at once.
class DeviceWorld : public test::FakeWorld
{
public:
    std::unique_ptr<CsC_NodeHolder> CreateNodeHolder() override { return std::make_unique<DrawingHolder>(); }
};

// Slot camera 9 looks along +y at the origin from the distance the close-up asks for.
class DeviceCamera : public test::FakeCameraView
{
public:
    DeviceCamera()
    {
        NiMat3 kRotate;
        kRotate.SetCol(0, NiPoint3(0.0f, 1.0f, 0.0f));  // direction
        kRotate.SetCol(1, NiPoint3(0.0f, 0.0f, 1.0f));  // up
        kRotate.SetCol(2, NiPoint3(-1.0f, 0.0f, 0.0f)); // right
        spCamera->SetRotate(kRotate);
        spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1000.0f, false));
        kSlotDirection = NiPoint3(0.0f, 1.0f, 0.0f);
    }
    NiCamera* PlaceSlotCamera(int32_t nSlot, float fDistance, const NiPoint3&) override
    {
        nPlacedSlot = nSlot;
        spCamera->SetTranslate(NiPoint3(0.0f, -fDistance, 0.0f));
        spCamera->Update(0.0f);
        return spCamera;
    }

    int32_t nPlacedSlot = -1;
    NiPointer<NiCamera> spCamera = new NiCamera;
};

// A model standing loaded in the world (its holder made by the world above).
class LoadedObject : public CsC_AvObject
{
public:
    LoadedObject()
    {
        m_nLoadState = kLoadedState;
        m_fModelHeight = 59.0f;
    }
};

class CloseUpDeviceBase : public test::UITest
{
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        m_pPrevious = g_pNpcObjMng;
        m_pPreviousData = g_pDataMng;
        kManager.Init();
        g_pNpcObjMng = &kManager;
        g_pDataMng = &kData;
    }
    void TearDown() override
    {
        kManager.Destroy();
        g_pNpcObjMng = m_pPrevious;
        g_pDataMng = m_pPreviousData;
        test::UITest::TearDown();
    }

    DeviceWorld kWorld;
    DeviceCamera kCamera;
    test::FakeWorldHost kHooks{ npc_test::QueuesNpcsAndItems };
    test::FakeCharacters kSeam;
    CDataMng kData;
    CNpcMng kManager;

private:
    CNpcMng* m_pPrevious = nullptr;
    CDataMng* m_pPreviousData = nullptr;
};

using NpcCloseUpDeviceTest = test::DeviceTest<CloseUpDeviceBase, 256, 256>;

TEST_F(NpcCloseUpDeviceTest, AWrittenModelDrawnByTheCloseUpShowsWhereSlotCameraNineLooks)
{
    test::TempDir kModels;
    const std::string strPath = (kModels.Path() / "npc.nif").string();
    ASSERT_TRUE(WriteModel(strPath));
    NifStream kIn;
    ASSERT_TRUE(kIn.LoadFile(strPath.c_str()));
    ASSERT_EQ(kIn.GetTopObjectCount(), 1u);
    NiPointer<NiNode> spModel = NiTypeCastTo<NiNode>(kIn.GetTopObjectAt(0));
    ASSERT_NE(spModel, nullptr);
    spModel->Update(0.0f);
    spModel->RefreshPropertyState();
    spModel->RefreshEffectState();

    LoadedObject kTarget;
    kTarget.GetNodeHolder()->SetNode(spModel, 0, false);
    kManager.SetTarget(&kTarget);
    kManager.SetWindowType(CNpcMng::kOwnTamerWindow);
    LoadedObject kTamer;
    kSeam.pTamer = &kTamer;
    kSeam.kAnimation[&kTamer] = 901801; // a close-up animation: the view stays open

    const NiPixelDataPtr spFrame = DrawFrame(kBackground, [&] { kManager.RenderCloseUp(kFrame); });
    ASSERT_NE(spFrame, nullptr);
    EXPECT_EQ(kCamera.nPlacedSlot, 9);

    const uint32_t dwBackground = test::RgbAt(*spFrame, 2, 2);
    EXPECT_TRUE(test::PixelNear(*spFrame, 2, 2, 0x336699)) << "the cleared corner";
    const uint32_t dwCentre = test::RgbAt(*spFrame, kWidth / 2, kHeight / 2);
    EXPECT_NE(dwCentre, dwBackground) << "the model covers the middle of the slot camera's view";
    EXPECT_EQ(test::RgbAt(*spFrame, 2, kHeight / 2), dwBackground) << "beside the model the background stays";
    kTarget.GetNodeHolder()->Clear();
}

} // namespace
