// Start-up and shutdown of the world engine: the pools with their first counts, the settings the
// terrain reads, the "CsNiNode" loader and the shadow map; and nothing left after shutdown.
#include "client/map/CsGBTerrainMng.h"

#include "MapTestSupport.h"

#include "client/map/CsGBObjOpt.h"
#include "client/map/CsGBObjProp.h"
#include "client/map/CsGBObj_Eff.h"
#include "client/map/CsGBObj_Portal.h"
#include "client/map/CsGBObj_Rot.h"
#include "client/map/CsGBObjectResMng.h"
#include "client/map/CsGBShadowMap.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsNiNode.h"
#include "client/map/CsPathEngine.h"
#include "client/map/MapGlobals.h"
#include "client/map/sUSER_DEFINE.h"

#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using StartUpTest = map_test::MapTest;

template <class T> size_t FreeIn(const CsGBPool<T>* pPool)
{
    return pPool ? pPool->GetFreeCount() : 0;
}

std::vector<size_t> FreeCounts()
{
    return {FreeIn(g_pUserDefinePool), FreeIn(g_pDarkMapPool), FreeIn(g_pObjectPool),
            FreeIn(g_pPortalPool),     FreeIn(g_pRotPool),     FreeIn(g_pEffPool),
            FreeIn(g_pPropAlphaPool),  FreeIn(g_pPropABVPool), FreeIn(g_pPropAvCapPool),
            FreeIn(g_pPropAvTbpPool),  FreeIn(g_pPropSoundPool), FreeIn(g_pPropActorPool)};
}

TEST_F(StartUpTest, InitMakesThePoolsAndStoresTheSettings)
{
    CsGBTerrainMng kMng;
    kMng.Init(m_pRenderer, 8, true, true);
    EXPECT_EQ(g_pTerrainMng, &kMng);
    EXPECT_EQ(FreeCounts(), (std::vector<size_t>{128, 16, 256, 10, 3, 5, 32, 32, 8, 8, 16, 4}));
    EXPECT_FLOAT_EQ(g_fTerrainDetailDistance, 15000.0f);
    EXPECT_FLOAT_EQ(g_fTerrainViewDistance, 56000.0f);
    EXPECT_EQ(g_nLoadMode, 0);
    EXPECT_EQ(g_uSamplerCount, 8u);
    EXPECT_TRUE(g_bShaderSupport);
    EXPECT_TRUE(g_bCharShaderOn);
    EXPECT_EQ(g_pTerrainRenderer, m_pRenderer);
    ASSERT_NE(g_pPathEngine, nullptr);
    EXPECT_NE(g_pShadowMap, nullptr);
    const NifStream::CreateFunction pCreate = NifStream::FindCreateFunction("CsNiNode");
    ASSERT_NE(pCreate, nullptr) << "the loader is registered by name";
    NiPointer<NiObject> spNode = pCreate();
    EXPECT_NE(dynamic_cast<CsNiNode*>(spNode.Get()), nullptr);

    kMng.Shutdown();
    EXPECT_EQ(g_pTerrainMng, nullptr);
    EXPECT_EQ(g_pPathEngine, nullptr);
    EXPECT_EQ(g_pShadowMap, nullptr);
    EXPECT_EQ(g_pTerrainRoot, nullptr);
    EXPECT_EQ(g_pTerrainRenderer, nullptr);
    EXPECT_EQ(FreeCounts(), std::vector<size_t>(12, 0)) << "every pool is gone";
    g_bShaderSupport = false;
    g_bCharShaderOn = false;
}

TEST_F(StartUpTest, ShadersForCharactersNeedBothSupportAndTheEffectOption)
{
    CsGBTerrainMng kMng;
    kMng.Init(m_pRenderer, 8, true, false);
    EXPECT_FALSE(g_bCharShaderOn);
    EXPECT_FALSE(g_bShaderEffect);
    kMng.Shutdown();
    g_bShaderEffect = true;
    g_bShaderSupport = false;
}

} // namespace
