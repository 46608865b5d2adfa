// A game frame on Wine's Direct3D 9 device with the map's sky and the weather: a map whose sky box is a
// coloured dome following the player, rain raised to level 2 on the client clock, the game camera
// looking just below the horizon; the top of the frame read back shows the dome's colour.
#include "MapTestSupport.h"

#include "client/map/CGeometry.h"
#include "client/map/CsGBCamera.h"
#include "client/map/CsGBTerrainMng.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsGBWeather.h"
#include "client/map/MapGlobals.h"
#include "client/map/nsCSGBFUNC.h"
#include "client/table/CsMapListMng.h"

#include "engine/dx9/DrawTestSupport.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/client/FakeClientClock.h"
#include "support/d3d9/RendererTestSupport.h"
#include "support/map/TestMapBuilder.h"

#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Used twice, in the map list's entry and when the map is saved; ChangeMap finds the file only if
// the two agree.
constexpr const char* MAP_PATH = "Data\\Map\\Sky.nif";
constexpr const char* SKY_PATH = "Data\\Sky\\Dome.nif";
// The channels 51, 102 and 204 are 0.2, 0.4 and 0.8 of 255, so the colour can be read back and
// compared exactly.
constexpr uint32_t SKY_RGB = 0x3366CC;
constexpr float IDENTITY_VIEW[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A cube of half side fHalf seen from inside and out, its vertices of the sky's colour, following the
// player ("cf").
bool WriteDome(float fHalf)
{
    // Corners 0 to 3 go round the bottom square and 4 to 7 lie above them in the same order; the
    // face table relies on this.
    auto* pVertices = test::EngineArray<NiPoint3>({{-fHalf, -fHalf, -fHalf}, {fHalf, -fHalf, -fHalf},
                                                   {fHalf, fHalf, -fHalf}, {-fHalf, fHalf, -fHalf},
                                                   {-fHalf, -fHalf, fHalf}, {fHalf, -fHalf, fHalf},
                                                   {fHalf, fHalf, fHalf}, {-fHalf, fHalf, fHalf}});
    auto* pColors = test::EngineArray<NiColorRGBA>(
        8, NiColorRGBA(((SKY_RGB >> 16) & 0xFF) / 255.0f, ((SKY_RGB >> 8) & 0xFF) / 255.0f, (SKY_RGB & 0xFF) / 255.0f, 1.0f));
    // Each row walks round the rim of one face, so corners 0, 1, 2 and 0, 2, 3 of a row split it
    // into two triangles without overlap.
    const uint16_t aFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    // Six faces with two triangles in two windings make 6 * 12 = 72 indices, the 24 triangles
    // passed to NiTriShape. The memory comes from the engine's allocator because the shape takes
    // the arrays over and frees them.
    auto* pIndices = static_cast<uint16_t*>(NiMemAlloc(sizeof(uint16_t) * 6 * 12));
    size_t n = 0;
    for (const auto& aFace : aFaces)
    {
        for (const uint16_t nCorner : {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}) // both windings
            pIndices[n++] = aFace[nCorner];
    }
    NiTriShape* pDome = new NiTriShape(8, pVertices, nullptr, pColors, nullptr, 0, 0, 24, pIndices);
    pDome->SetName(NiSharedString("Dome"));
    pDome->AddExtraData("UserPropBuffer", new NiStringExtraData(NiSharedString("cf")));
    auto* pRoot = new NiNode();
    pRoot->AttachChild(pDome);
    return map_test::SaveModelFile(SKY_PATH, pRoot);
}

// The rain's models: small triangles far below their place, out of the view's top (their textures are
// not in the test's files).
bool WriteRain()
{
    const char* aszPaths[] = {"Data\\EtcObject\\Weather\\Rain\\RainSphere0001.nif",
                              "Data\\EtcObject\\Weather\\Rain\\RainPlane0001.nif",
                              "Data\\EtcObject\\Weather\\Rain\\Fog0001.nif",
                              "Data\\EtcObject\\Weather\\Rain\\Rain_Filip0002.nif"};
    for (const char* szPath : aszPaths)
    {
        // Built anew for each file, as each shape owns its arrays.
        auto* pVertices = test::EngineArray<NiPoint3>({{0, 0, -5000}, {1, 0, -5000}, {0, 1, -5000}});
        auto* pIndices = test::EngineArray<uint16_t>({0, 1, 2});
        auto* pRoot = new NiNode();
        pRoot->AttachChild(new NiTriShape(3, pVertices, nullptr, nullptr, nullptr, 0, 0, 1, pIndices));
        if (!map_test::SaveModelFile(szPath, pRoot))
            return false;
    }
    return true;
}

// Member order matters: the current directory is set from m_kDir and, being destroyed first, is
// left before the folder is removed. The relative paths of the models, the map and the table all
// depend on it.
class SkyFrame : public testing::Test
{
protected:
    void SetUp() override
    {
        // Without a device the test is skipped here, before the list, camera and manager are set
        // up.
        m_pReal = std::make_unique<test::RealRenderer>();
        if (!m_pReal->IsValid())
            GTEST_SKIP() << "no Direct3D 9 device on this display: " << m_pReal->Error();

        CsMapListMng::sMAP kMap{};
        // The id that the test later passes to ChangeMap.
        kMap.nMapId = 1;
        std::strcpy(kMap.szMapPath, MAP_PATH);
        test::TableFileSet()
            .Add("Data\\Bin\\MapList.bin", test::TableFileWriter().PlainSection(std::vector{kMap}).Str())
            .WriteLoose(m_kDir.Path());
        ASSERT_TRUE(m_kList.Load("Data\\Bin", FT_FILE));
        m_pSavedList = g_pMapListMng;
        g_pMapListMng = &m_kList;
        m_pCamera = std::make_unique<CsGBCamera>();
        m_kMng.Init(m_pReal->Renderer(), 8, true, true);
        // Tells TearDown that the manager was initialised; gtest calls TearDown after a skip as
        // well, and Shutdown must not run then.
        m_bStarted = true;
        CsGBWeather::Create(); // its step clock on the fake clock
    }
    void TearDown() override
    {
        // Takes things down in the reverse order: the manager goes while the camera and the
        // renderer it was given still exist, and the device goes last.
        if (m_bStarted)
            m_kMng.Shutdown();
        m_pCamera.reset();
        g_pMapListMng = m_pSavedList;
        // These globals outlive the fixture, so they are put back for the next test.
        g_bMapChanged = false;
        g_nLoadMode = 0;
        m_pReal.reset();
    }

    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
    test::FakeClientClock m_kClock{1000};
    std::unique_ptr<test::RealRenderer> m_pReal;
    CsMapListMng m_kList;
    CsMapListMng* m_pSavedList = nullptr;
    std::unique_ptr<CsGBCamera> m_pCamera;
    CsGBTerrainMng m_kMng;
    bool m_bStarted = false;
};

TEST_F(SkyFrame, TheTopOfTheFrameShowsTheSkyDomeWhileItRains)
{
    // All files have to be on disk before ChangeMap, which loads the sky along with the map. With
    // a half side of 10000 the cube still encloses a camera 1500 from its target.
    ASSERT_TRUE(WriteDome(10000.0f));
    ASSERT_TRUE(WriteRain());
    test::TestMapBuilder kMap(1);
    kMap.SetPathExtra(test::PathExtraBytes({}, {}));
    kMap.SetSkyBoxInfo(test::SkyBoxInfoBytes(SKY_PATH, 0.0f));
    // The farthest corner of the dome is about 17300 from its centre, so fog that begins at 100000
    // does not tint the colour being checked.
    kMap.Info().fFogStart = 100000.0f;
    kMap.Info().fFogEnd = 150000.0f;
    kMap.Info().fFogEndTerrain = 150000.0f;
    // The index runs over the leaves (0,0), (1,0), (0,1) and (1,1).
    for (int32_t i = 0; i < 4; ++i) // flat ground
        kMap.Leaf(i % 2, i / 2).heights.assign(static_cast<size_t>(kMap.VertexCount()), 0.0f);
    ASSERT_TRUE(kMap.Save(MAP_PATH));
    ASSERT_TRUE(m_kMng.ChangeMap(1));
    ASSERT_EQ(g_pTerrainRoot->GetSkyBox().GetChildren().size(), 1u);
    // The dome draws its vertex colours (the test has no sky shaders).
    NiPointer<test::VertexColorShader> spShader = new test::VertexColorShader();
    ASSERT_TRUE(spShader->Initialize());
    // The sky's record exists only once the map is loaded, so its shader is set after ChangeMap.
    test::DrawWith(g_pTerrainRoot->GetSkyBox().GetChildren()[0]->entry->GetNiGeometry(), spShader);

    sCAMERA_SETUP kSetup;
    kSetup.s_fTargetX = 1000.0f;
    kSetup.s_fTargetY = 1000.0f;
    kSetup.s_fTargetZ = 100.0f;
    kSetup.s_fDist = 1500.0f;
    kSetup.s_fPitch = -0.2f; // just below the horizon: the top of the view is above it
    m_pCamera->Init(m_pReal->Renderer(), &kSetup);

    g_pWeather->SetKind(CsGBWeather::RAIN);
    g_pWeather->SetTextureSet(0);
    g_pWeather->SetLevel(2);
    g_pWeather->SetCentre(NiPoint3(1000.0f, 1000.0f, 0.0f));
    // The level rises with the client clock, not with the 0.1 passed to Update: two steps of 7000
    // take the clock from 1000 to 15000, by which time level 2 must be reached.
    for (int i = 0; i < 2; ++i)
    {
        m_kClock.uNow += 7000;
        g_pWeather->Update(0.1f, IDENTITY_VIEW);
    }
    // Stops here if the rain is not running, since the picture would then say nothing about sky
    // and rain together.
    ASSERT_EQ(g_pWeather->GetLevel(), 2);
    ASSERT_TRUE(g_pWeather->IsActive());

    NiDX9Renderer& kRenderer = *m_pReal->Renderer();
    // The player's position goes in before anything is drawn, so the dome is centred on the player
    // and surrounds the camera.
    g_pTerrainRoot->UpdateDistance(1000.0f, 1000.0f, 0.0f);
    m_pCamera->Update(0.0f);
    g_pTerrainRoot->Update(0.0f);
    g_pWeather->Update(0.1f, IDENTITY_VIEW);
    // Cleared to black, so the sky's colour at the top can only come from something drawn.
    ASSERT_TRUE(test::BeginTestFrame(kRenderer, NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f)));
    // The renderer needs the camera's view before the terrain and the sky are drawn with it.
    nsCSGBFUNC::HandCameraToRenderer(kRenderer, *m_pCamera->GetActiveNiCamera());
    g_pTerrainRoot->BeginRender();
    g_pTerrainRoot->Render(true);
    // Empties the set of visible nodes after Render has used it; done earlier, it would take away
    // what Render draws.
    g_pTerrainRoot->GetRootNode().ClearVisible();
    // Drawn last, over the terrain and the sky, in the same frame that is read back.
    g_pWeather->Render();
    ASSERT_TRUE(test::EndTestFrame(kRenderer));
    EXPECT_FALSE(g_pWeather->GetSplashes().empty()) << "the rain fell";

    // A null rectangle asks for the whole frame, taken after the frame has ended.
    NiPixelDataPtr spFrame = kRenderer.TakeScreenShot(nullptr);
    ASSERT_NE(spFrame, nullptr);
    // Row 4 is sampled near both side edges and in the middle, so a dome that covers just part of
    // the top fails.
    for (const uint32_t nX : {8u, spFrame->GetWidth() / 2, spFrame->GetWidth() - 8})
        EXPECT_EQ(test::RgbAt(*spFrame, nX, 4), SKY_RGB) << std::hex << test::RgbAt(*spFrame, nX, 4) << " at x " << std::dec << nX;
}

} // namespace
