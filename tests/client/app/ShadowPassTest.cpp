// The world frame's shadow pass through the world engine's own objects: the game camera with its light
// camera, the shadow map with the map's main light, the characters' node holders of the world engine, and
// the in-game controller choosing the casters. A renderer writes down every draw with the material the
// geometry had and whether it went into the shadow map.
#include "client/app/game/CInGameMng.h"
#include "client/app/startup/GameManagers.h"
#include "client/app/game/ShadowPass.h"
#include "client/map/CGeometry.h"
#include "client/map/CsGBCamera.h"
#include "client/map/CsGBLightMng.h"
#include "client/map/CsGBShadowMap.h"
#include "client/map/MapInstall.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CMoveControl.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/characters/CharacterPools.h"

#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/main/render/NiMaterial.h"
#include "engine/main/scene/NiNode.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/animation/SkinnedModel.h"
#include "support/client/FakeClientClock.h"
#include "support/engine/TestRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down each shape drawn into the shadow map as "<shape> <material>".
class ShadowRenderer final : public test::TestRenderer
{
public:
    std::vector<std::string> kIntoShadowMap;

protected:
    void Do_RenderShape(NiTriShape* pShape) override
    {
        TestRenderer::Do_RenderShape(pShape);
        if (g_pShadowMap == nullptr || GetCurrentRenderTargetGroup() != g_pShadowMap->GetRenderTarget())
            return;
        const NiMaterial* pMaterial = pShape->GetActiveMaterial();
        kIntoShadowMap.push_back(std::string(pShape->GetName()) + " " +
                                 (pMaterial != nullptr ? static_cast<const char*>(pMaterial->GetName()) : "none"));
    }
};

// A character of the world whose model the test hands in: a skinned and a rigid triangle, or a rigid one
// alone, under a root placed at kPlace.
template <class BASE> class Caster final : public BASE
{
public:
    Caster(const std::string& strName, const NiPoint3& kPlace, bool bSkinned, bool bLoaded)
    {
        NiPointer<NiNode> spRoot = new NiNode;
        spRoot->SetTranslate(kPlace);
        if (bSkinned) {
            NiTriShape* pSkin = test::NamedTriangle((strName + "Skin").c_str());
            NiSkinInstance* pInstance = test::MakeSkinInstance(spRoot, spRoot);
            pInstance->SetSkinPartition(new NiSkinPartition); // what the engine draws skinned geometry by
            pSkin->SetSkinInstance(pInstance);
            spRoot->AttachChild(pSkin);
        }
        spRoot->AttachChild(test::NamedTriangle((strName + "Rigid").c_str()));
        spRoot->Update(0.0f);
        this->GetNodeHolder()->SetNode(spRoot, 0, true);
        this->GetNodeHolder()->ApplyShaders();
        this->m_bVisible = 1;
        if (bLoaded)
            this->m_nLoadState = CsC_AvObject::kLoadedState;
    }
};

class ShadowPassTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EngineStartup(&m_kHolder);
        InstallMap(); // the characters' node holders are the world engine's
        m_spRenderer = new ShadowRenderer; // current
        m_spRenderer->SetDefaultMaterial(m_spRenderer->GetInitialDefaultMaterial());
        m_spRenderer->SetFrameState(NiRenderer::FRAMESTATE_INTERNAL_FRAME);
        m_pCamera = std::make_unique<CsGBCamera>(); // g_pCamera
        m_pCamera->Init(m_spRenderer, nullptr);
        CsGBShadowMap::Create();
        ASSERT_NE(g_pShadowMap->GetRenderTarget(), nullptr);
        sLIGHT_INFO kMain;
        kMain.s_bMainLight = 1;
        ASSERT_NE(m_kLights.AddDirLight(kMain, sLIGHT_DIR_INFO{}, false), nullptr);
        g_pShadowMap->SetShadowColor(m_kLights);
        ASSERT_NE(g_pShadowMap->GetLight(), nullptr);

        CreateCharMng();
        CreateNpcMng();
        m_pNear = std::make_unique<Caster<CsC_AvObject>>("Near", NiPoint3(100.0f, 0.0f, 0.0f), true, true);
        m_pFar = std::make_unique<Caster<CsC_AvObject>>("Far", NiPoint3(30000.0f, 30000.0f, 30000.0f), false, true);
        m_pUnloaded = std::make_unique<Caster<CsC_AvObject>>("Unloaded", NiPoint3(0.0f, 0.0f, 0.0f), false, false);
        ASSERT_TRUE(g_pCharMng->AddMonster(1, m_pNear.get()));
        ASSERT_TRUE(g_pCharMng->AddMonster(2, m_pFar.get()));
        ASSERT_TRUE(g_pCharMng->AddMonster(3, m_pUnloaded.get()));
        // The NPC table recycles what it holds.
        ASSERT_TRUE(g_pNpcObjMng->Insert(4, new Caster<CNpc>("Npc", NiPoint3(-100.0f, 0.0f, 0.0f), false, true)));
        m_kControl.Init(&m_kDriven);
        CInGameMng::SetSceneMode(0);
    }
    void TearDown() override
    {
        g_pMoveControl = nullptr;
        for (uint32_t nIDX : {1u, 2u, 3u})
            g_pCharMng->Monsters().Remove(nIDX);
        ReleaseNpcMng();
        ReleaseCharMng();
        m_pNear.reset();
        m_pFar.reset();
        m_pUnloaded.reset();
        m_kLights.Clear();
        CsGBShadowMap::Destroy();
        m_pCamera.reset();
        m_spRenderer->SetFrameState(NiRenderer::FRAMESTATE_OUTSIDE_FRAME);
        m_spRenderer = nullptr;
        RemoveMap();
        DestroyCharacterPools();
        CsC_DestroyObjectPools();
        DestroyGeometryPools(); // the holders' entries, made with this engine
        EngineShutdown();
    }

    NiAllocatorHolder m_kHolder{new NiStandardAllocator, true};
    NiPointer<ShadowRenderer> m_spRenderer;
    std::unique_ptr<CsGBCamera> m_pCamera;
    CsGBLightMng m_kLights;
    test::FakeClientClock m_kClock{1000};
    std::unique_ptr<CsC_AvObject> m_pNear;
    std::unique_ptr<CsC_AvObject> m_pFar;
    std::unique_ptr<CsC_AvObject> m_pUnloaded;
    CsC_AvObject m_kDriven; // the player's character, at the origin
    CMoveControl m_kControl;
    CInGameMng m_kMng;
};

TEST_F(ShadowPassTest, TheLoadedCastersNearThePlayerAreDrawnWithTheCasterMaterialsThenTheirOwn)
{
    g_pMoveControl = &m_kControl;
    NiPoint3 kCentre;
    ASSERT_TRUE(GetShadowCentre(kCentre));
    EXPECT_EQ(kCentre, m_kDriven.GetPos());

    m_kMng.RenderWithShadow(1);
    // The far one lies outside the light camera's frustum; the unloaded one is skipped by its load state.
    EXPECT_EQ(m_spRenderer->kIntoShadowMap,
              (std::vector<std::string>{"NearSkin ZS_CharObject", "NearRigid ZS_Object", "NpcRigid ZS_Object"}));
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(), m_spRenderer->GetDefaultRenderTargetGroup())
        << "the frame's target is taken up again";
    const NiNode* pRoot = m_pNear->GetRoot();
    for (unsigned int i = 0; i < pRoot->GetArrayCount(); ++i) {
        const auto* pShape = static_cast<const NiTriShape*>(pRoot->GetAt(i));
        const NiMaterial* pMaterial = pShape->GetActiveMaterial();
        ASSERT_NE(pMaterial, nullptr);
        EXPECT_EQ(std::string(pMaterial->GetName()).rfind("ZS_", 0), std::string::npos)
            << pShape->GetName() << " keeps " << static_cast<const char*>(pMaterial->GetName());
    }
}

TEST_F(ShadowPassTest, WithoutACharacterUnderControlNoPassBegins)
{
    NiPoint3 kCentre;
    EXPECT_FALSE(GetShadowCentre(kCentre));
    m_kMng.RenderWithShadow(1);
    EXPECT_TRUE(m_spRenderer->kIntoShadowMap.empty());
    EXPECT_FALSE(m_spRenderer->WasCalled("Do_BeginUsingRenderTargetGroup"))
        << "the shadow map's target was never taken up";
}

} // namespace
