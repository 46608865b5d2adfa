// Start-up and shutdown of the world engine: the pools with their first counts, the settings the
// terrain reads, the "CsNiNode" loader and the shadow map; and nothing left after shutdown, every pooled
// element a loaded map took given back first.
#include "client/map/CsGBTerrainMng.h"

#include "MapTestSupport.h"
#include "TerrainMapTest.h"

#include "client/map/CsGBObjOpt.h"
#include "client/map/CsGBObjProp.h"
#include "client/map/CsGBObject.h"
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
#include "client/map/sUSER_PROP.h"

#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/object/NifStream.h"
#include "support/CriticalLogCapture.h"
#include "support/map/TestMapBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using StartUpTest = map_test::MapTest;

// A null pool counts as 0, so the helper also works when the pools do not exist. A 0 alone
// therefore does not tell a missing pool from a used-up one.
template <class T> size_t FreeIn(const CsGBPool<T>* pPool)
{
    return pPool ? pPool->GetFreeCount() : 0;
}

// The free elements of the pools in the order of the start-up table.
std::vector<size_t> FreeCounts()
{
    // The order matters: the tests compare the whole list and also pick entries by index, 2 for
    // g_pPropMapPool, 3 for g_pOptMapPool and 9 for g_pPropAlphaPool.
    return {FreeIn(g_pUserDefinePool), FreeIn(g_pUserPropPool),  FreeIn(g_pPropMapPool),
            FreeIn(g_pOptMapPool),     FreeIn(g_pDarkMapPool),   FreeIn(g_pObjectPool),
            FreeIn(g_pPortalPool),     FreeIn(g_pRotPool),       FreeIn(g_pEffPool),
            FreeIn(g_pPropAlphaPool),  FreeIn(g_pPropABVPool),   FreeIn(g_pPropAvCapPool),
            FreeIn(g_pPropAvTbpPool),  FreeIn(g_pPropSoundPool), FreeIn(g_pPropActorPool)};
}

TEST_F(StartUpTest, InitMakesThePoolsAndStoresTheSettings)
{
    CsGBTerrainMng kMng;
    // The 8 comes back as g_uSamplerCount and the third argument as g_bShaderSupport;
    // g_bCharShaderOn is expected on because the fourth is true as well.
    kMng.Init(m_pRenderer, 8, true, true);
    EXPECT_EQ(g_pTerrainMng, &kMng);
    // Read these against FreeCounts: the sixth, 256, is g_pObjectPool and the last, 4, is
    // g_pPropActorPool. A changed first count at start-up has to be changed here too.
    EXPECT_EQ(FreeCounts(), (std::vector<size_t>{128, 16, 128, 128, 16, 256, 10, 3, 5, 32, 32, 8, 8, 16, 4}));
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
    EXPECT_EQ(FreeCounts(), std::vector<size_t>(15, 0)) << "every pool is gone";
    // These flags are globals that outlive kMng, so the test clears them by hand for the tests
    // that follow.
    g_bShaderSupport = false;
    g_bCharShaderOn = false;
}

TEST_F(StartUpTest, ShadersForCharactersNeedBothSupportAndTheEffectOption)
{
    CsGBTerrainMng kMng;
    // Only the fourth argument differs from the test above: with shader support on but the effect
    // option off, character shaders stay off.
    kMng.Init(m_pRenderer, 8, true, false);
    EXPECT_FALSE(g_bCharShaderOn);
    EXPECT_FALSE(g_bShaderEffect);
    kMng.Shutdown();
    g_bShaderEffect = true;
    g_bShaderSupport = false;
}

using ShutdownTest = map_test::TerrainMapTest;

TEST_F(ShutdownTest, EveryElementALoadedMapTookIsBackBeforeThePoolsAreFreed)
{
    // Two fading objects ("ca": a fade and a bound volume each, in one property map).
    NiNode* pModel = map_test::Node("Scene Root", {map_test::Triangle("Box")});
    pModel->GetAt(0)->AddExtraData(NiSharedString("UserPropBuffer"), new NiStringExtraData(NiSharedString("ca")));
    ASSERT_TRUE(map_test::SaveModelFile("Map\\Faded.nif", pModel));
    test::TestMapBuilder kMap = LoadableMap();
    // Both objects use the same model file, yet the counts below fall by 2, so these pooled
    // elements are taken per object and not per model. Object 20001 lands at x = 100 with a bound
    // from 90 to 110, object 20002 at x = 200 with 190 to 210.
    for (int32_t nID : {20001, 20002}) {
        test::TestMapObject kObject;
        kObject.id = nID;
        kObject.path = "Map\\Faded.nif";
        kObject.position = {100.0f * static_cast<float>(nID - 20000), 100.0f, 0.0f};
        kObject.bound = {kObject.position[0] - 10.0f, 90.0f, kObject.position[0] + 10.0f, 110.0f};
        kMap.Leaf(0, 0).objects.push_back(kObject);
    }
    ASSERT_TRUE(kMap.Save(MAP_A));
    // The fixture has already run Init, so this is the state before any map is loaded, the base
    // for the differences below.
    const std::vector<size_t> kStarted = FreeCounts();
    ASSERT_TRUE(m_kMng.ChangeMap(1));
    const std::vector<size_t> kLoaded = FreeCounts();
    EXPECT_EQ(kLoaded[2], kStarted[2] - 2) << "a property map for each object";
    EXPECT_EQ(kLoaded[3], kStarted[3]) << "no option, no option map";
    EXPECT_EQ(kLoaded[9], kStarted[9] - 2) << "a fade for each object";

    std::string strLog;
    {
        test::CriticalLogCapture kLog; // where a pool reports elements never given back
        // The fixture's destructor calls Shutdown once more, so it must also cope with an engine
        // that is already down.
        m_kMng.Shutdown();
        strLog = kLog.Text();
    }
    EXPECT_EQ(strLog, "") << "every element was back when its pool was freed";
    EXPECT_EQ(FreeCounts(), std::vector<size_t>(15, 0));
    EXPECT_EQ(g_pTerrainRoot, nullptr);
}

} // namespace
