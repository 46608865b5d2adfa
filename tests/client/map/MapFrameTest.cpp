// A loaded map drawn on Wine's Direct3D 9 device the way a game frame draws it: the world engine started
// on the real renderer; the terrain's shaders ("TR_Base", "TR_8", "TR_ZS_8") given by the binary shader
// library compiled from descriptions written into the shader folder, as the game loads its own; a map of
// 2 x 2 leaves with four base-map colours and one textured object, saved by the test map builder and
// loaded through the map list; the game camera above it handed to the renderer; the map updated and
// rendered through the sort list. Each leaf's colour and the object's are read back where the camera
// shows them, so a leaf drawn by the error shader (random light colours) or not at all fails.
#include "client/map/CsGBCamera.h"
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBTerrainMng.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapGlobals.h"
#include "client/map/nsCSGBFUNC.h"
#include "client/table/CsMapListMng.h"

#include "engine/dx9/DrawTestSupport.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/d3d9/RendererTestSupport.h"
#include "support/map/TestMapBuilder.h"

#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/shaderlib/NSBShaderLib.h"
#include "engine/shaderlib/NSBShaderLoader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* MAP_PATH = "Data\\Map\\Frame.nif";
constexpr const char* SHADER_FOLDER = "Data\\Shaders";

// A terrain shader: positions times WorldViewProj (rows in c0-c3); every pixel the base map's texel at
// its centre (the test's base maps are one colour each, and the template mesh has no coordinates).
std::string TerrainShaderText(const char* szName)
{
    return std::string("NSFShader ") + szName +
           "\n{\n"
           "    PACKINGDEF Terrain { PDP_POSITION 0 PDT_FLOAT3 }\n"
           "    IMPLEMENTATION Flat\n    {\n"
           "        REQUIREMENTS { VSVERSION = v2.0 PSVERSION = v2.0 }\n"
           "        PACKINGDEF Terrain\n"
           "        PASS\n        {\n"
           "            RENDERSTATES { CULLMODE = NONE LIGHTING = FALSE FOGENABLE = FALSE ZENABLE = ZB_TRUE ZWRITEENABLE = TRUE }\n"
           "            VS_CONSTANTMAP { CM_DEFINED WorldViewProj 0 0 }\n"
           "            VSPROGRAM terrain.vsh\n"
           "            PSPROGRAM terrain.psh\n"
           "            STAGE 0 Base { TSS_TEXTURE = NTM_BASE }\n"
           "        }\n"
           "    }\n"
           "}\n";
}

void WriteText(const std::filesystem::path& kPath, const std::string& strText)
{
    std::filesystem::create_directories(kPath.parent_path());
    std::ofstream(kPath, std::ios::binary) << strText;
}

// The game's shader folder: the three terrain shaders and their programs.
void WriteTerrainShaders(const std::filesystem::path& kFolder)
{
    for (const char* szName : {"TR_Base", "TR_8", "TR_ZS_8"})
        WriteText(kFolder / (std::string(szName) + ".nsf"), TerrainShaderText(szName));
    WriteText(kFolder / "terrain.vsh", "vs_2_0\ndcl_position v0\nmul r0, v0.x, c0\nmad r0, v0.y, c1, r0\n"
                                       "mad r0, v0.z, c2, r0\nmad oPos, v0.w, c3, r0\n");
    WriteText(kFolder / "terrain.psh",
              "ps_2_0\ndef c0, 0.5, 0.5, 0.0, 0.0\ndcl_2d s0\nmov r1, c0\ntexld r0, r1, s0\nmov oC0, r0\n");
}

bool BinaryLibraryCallback(const char*, NiRenderer* pRenderer, int nDirectoryCount, const char* const* ppDirectories,
                           bool bRecurse, NiShaderLibrary** ppLibrary)
{
    *ppLibrary = nullptr;
    return CreateBinaryShaderLibrary(pRenderer, nDirectoryCount, ppDirectories, bRecurse, ppLibrary);
}

// A 4 x 4 image of one colour (0xRRGGBB), opaque.
NiPixelData* SolidImage(uint32_t dwColor)
{
    auto* pImage = new NiPixelData(4, 4, NiPixelFormat::RGBA32);
    uint8_t* pPixels = pImage->GetPixels();
    for (uint32_t i = 0; i < 16; ++i)
    {
        pPixels[4 * i + 0] = static_cast<uint8_t>(dwColor >> 16);
        pPixels[4 * i + 1] = static_cast<uint8_t>(dwColor >> 8);
        pPixels[4 * i + 2] = static_cast<uint8_t>(dwColor);
        pPixels[4 * i + 3] = 0xFF;
    }
    return pImage;
}

// A model file: a flat square of side 2 x fHalf around the model's origin, both windings, its base map
// one colour that replaces whatever the lighting gives (the renderer's default material draws it).
bool WriteSquareModel(const std::string& strPath, float fHalf, uint32_t dwColor)
{
    auto* pVertices = test::EngineArray<NiPoint3>(
        {{-fHalf, -fHalf, 0.0f}, {fHalf, -fHalf, 0.0f}, {fHalf, fHalf, 0.0f}, {-fHalf, fHalf, 0.0f}});
    auto* pUVs = test::EngineArray<NiPoint2>({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    auto* pIndices = test::EngineArray<uint16_t>({0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});
    NiPointer<NiTriShape> spSquare = new NiTriShape(4, pVertices, nullptr, nullptr, pUVs, 1, 0, 4, pIndices);
    spSquare->SetName(NiSharedString("Square"));
    auto* pTexturing = new NiTexturingProperty();
    pTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    pTexturing->SetBaseMap(new NiTexturingProperty::Map(NiSourceTexture::CreateFromPixelData(SolidImage(dwColor)), 0));
    spSquare->AddProperty(pTexturing);
    NiPointer<NiNode> spModel = new NiNode();
    spModel->SetName(NiSharedString("Scene Root"));
    spModel->AttachChild(spSquare);
    std::filesystem::create_directories(std::filesystem::path(strPath).parent_path());
    NifStream kOut;
    kOut.InsertTopObject(spModel);
    return kOut.SaveFile(strPath.c_str());
}

// The pixel where the camera shows a world point, in a frame of the size.
struct sPIXEL
{
    uint32_t x;
    uint32_t y;
};
sPIXEL PixelOf(const NiCamera& kCamera, const NiPoint3& kPoint, uint32_t nWidth, uint32_t nHeight)
{
    const NiPoint3 kOffset = kPoint - kCamera.GetWorldLocation();
    const float fDepth = kOffset.Dot(kCamera.GetWorldDirection());
    const float fRight = kOffset.Dot(kCamera.GetWorldRightVector()) / fDepth;
    const float fUp = kOffset.Dot(kCamera.GetWorldUpVector()) / fDepth;
    const NiFrustum& kFrustum = kCamera.GetViewFrustum();
    const float fX = (fRight - kFrustum.m_fLeft) / (kFrustum.m_fRight - kFrustum.m_fLeft);
    const float fY = (kFrustum.m_fTop - fUp) / (kFrustum.m_fTop - kFrustum.m_fBottom);
    return {static_cast<uint32_t>(fX * static_cast<float>(nWidth)),
            static_cast<uint32_t>(fY * static_cast<float>(nHeight))};
}

class MapFrame : public testing::Test
{
protected:
    void SetUp() override
    {
        // The renderer's own default material (the default shader) draws the map object.
        const NiRenderer::InitialMaterialFactory pfnSaved = NiRenderer::GetInitialDefaultMaterialFactory();
        NiRenderer::SetInitialDefaultMaterialFactory(nullptr);
        m_pReal = std::make_unique<test::RealRenderer>();
        NiRenderer::SetInitialDefaultMaterialFactory(pfnSaved);
        if (!m_pReal->IsValid())
            GTEST_SKIP() << "no Direct3D 9 device on this display: " << m_pReal->Error();

        const std::vector<CsMapListMng::sMAP> kMaps = {MapRecord(1, MAP_PATH)};
        test::TableFileSet()
            .Add("Data\\Bin\\MapList.bin", test::TableFileWriter().PlainSection(kMaps).Str())
            .WriteLoose(m_kDir.Path());
        ASSERT_TRUE(m_kList.Load("Data\\Bin", FT_FILE));
        m_pSavedList = g_pMapListMng;
        g_pMapListMng = &m_kList;

        WriteTerrainShaders(m_kDir / SHADER_FOLDER);
        CompileShaderDirectory(SHADER_FOLDER, true);
        NiShaderRegistry::AddProgramDirectory(SHADER_FOLDER);
        NiShaderRegistry::SetLibraryCreateCallback(BinaryLibraryCallback);
        const char* aszFolders[] = {SHADER_FOLDER};
        ASSERT_TRUE(NiShaderRegistry::LoadAndRegisterShaderLibrary("NSBShaderLib", 1, aszFolders, true));

        m_pCamera = std::make_unique<CsGBCamera>();
        m_kMng.Init(m_pReal->Renderer(), 8, true, true);
        m_bStarted = true;
    }
    void TearDown() override
    {
        if (m_bStarted)
            m_kMng.Shutdown();
        m_pCamera.reset();
        g_pMapListMng = m_pSavedList;
        g_bMapChanged = false;
        g_nLoadMode = 0;
        NiShaderRegistry::RemoveAllShaders();
        NiShaderRegistry::RemoveAllLibraries();
        NiShaderRegistry::SetLibraryCreateCallback(nullptr);
        NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
        m_pReal.reset();
    }

    static CsMapListMng::sMAP MapRecord(int32_t nID, const char* szPath)
    {
        CsMapListMng::sMAP kMap{};
        kMap.nMapId = nID;
        std::strcpy(kMap.szMapPath, szPath);
        std::wcscpy(kMap.szName, L"Frame");
        return kMap;
    }

    // The game's camera straight above the point, at the distance.
    void LookDownAt(float fX, float fY, float fDistance)
    {
        sCAMERA_SETUP kSetup;
        kSetup.s_fTargetX = fX;
        kSetup.s_fTargetY = fY;
        kSetup.s_fTargetZ = 100.0f; // the player's height above the ground
        kSetup.s_fDist = fDistance;
        m_pCamera->Init(m_pReal->Renderer(), &kSetup);
    }

    // One game frame: the view centre, the camera and the map updated, the camera handed to the
    // renderer, the map rendered; the frame read back.
    NiPixelDataPtr DrawFrame(float fX, float fY)
    {
        NiDX9Renderer& kRenderer = *m_pReal->Renderer();
        g_pTerrainRoot->UpdateDistance(fX, fY, 0.0f);
        m_pCamera->Update(0.0f);
        g_pTerrainRoot->Update(0.0f);
        if (!test::BeginTestFrame(kRenderer, NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f)))
            return nullptr;
        nsCSGBFUNC::HandCameraToRenderer(kRenderer, *m_pCamera->GetActiveNiCamera());
        g_pTerrainRoot->BeginRender();
        g_pTerrainRoot->Render(true);
        g_pTerrainRoot->GetRootNode().ClearVisible();
        if (!test::EndTestFrame(kRenderer))
            return nullptr;
        return kRenderer.TakeScreenShot(nullptr);
    }

    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
    std::unique_ptr<test::RealRenderer> m_pReal;
    CsMapListMng m_kList;
    CsMapListMng* m_pSavedList = nullptr;
    std::unique_ptr<CsGBCamera> m_pCamera;
    CsGBTerrainMng m_kMng;
    bool m_bStarted = false;
};

TEST_F(MapFrame, TheLeavesAndTheObjectShowTheirColoursWhereTheCameraSeesThem)
{
    // Leaf (column, row) colours; the object, a cyan square of 200 units, 50 above the middle of leaf 0.
    const uint32_t adwLeafColors[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    const uint32_t dwObjectColor = 0x00FFFF;
    ASSERT_TRUE(WriteSquareModel("Data\\Map\\Square.nif", 100.0f, dwObjectColor));

    test::TestMapBuilder kMap(1);
    kMap.SetPathExtra(test::PathExtraBytes({}, {}));
    kMap.Info().fFogStart = 100000.0f; // the fog begins far behind the map
    kMap.Info().fFogEnd = 150000.0f;
    kMap.Info().fFogEndTerrain = 150000.0f;
    for (int32_t i = 0; i < 4; ++i)
    {
        test::TestMapLeaf& kLeaf = kMap.Leaf(i % 2, i / 2);
        kLeaf.heights.assign(static_cast<size_t>(kMap.VertexCount()), 0.0f);
        kLeaf.color = 0xFF000000 | adwLeafColors[i];
    }
    test::TestMapObject kObject;
    kObject.id = 20001;
    kObject.path = "Data\\Map\\Square.nif";
    kObject.bound = {400.0f, 400.0f, 600.0f, 600.0f};
    kObject.position = {500.0f, 500.0f, 50.0f};
    kMap.Leaf(0, 0).objects = {kObject};
    ASSERT_TRUE(kMap.Save(MAP_PATH));

    LookDownAt(1000.0f, 1000.0f, 6000.0f);
    ASSERT_TRUE(m_kMng.ChangeMap(1));
    ASSERT_NE(g_pTerrainRoot, nullptr);

    NiPixelDataPtr spFrame = DrawFrame(1000.0f, 1000.0f);
    ASSERT_NE(spFrame, nullptr);
    const NiCamera& kCamera = *m_pCamera->GetActiveNiCamera();
    {
        const NiPoint3 l = kCamera.GetWorldLocation(), d = kCamera.GetWorldDirection(), u = kCamera.GetWorldUpVector(), r = kCamera.GetWorldRightVector();
        const NiFrustum& f = kCamera.GetViewFrustum();
        printf("DBG loc %f %f %f dir %f %f %f up %f %f %f right %f %f %f fr %f %f %f %f %f %f %d\n", l.x, l.y, l.z, d.x, d.y, d.z, u.x, u.y, u.z, r.x, r.y, r.z, f.m_fLeft, f.m_fRight, f.m_fTop, f.m_fBottom, f.m_fNear, f.m_fFar, int(f.m_bOrtho));
        for (int i = 0; i < 4; ++i) {
            NiGeometry* g = static_cast<CsGBTerrainLeaf*>(g_pTerrainRoot->GetRootNode().GetChild(i))->GetGeometry();
            auto* t = static_cast<NiTexturingProperty*>(g->GetPropertyByType(NiProperty::TYPE_TEXTURING));
            NiPropertyStatePtr ps = g->GetPropertyState();
            auto* t2 = ps ? ps->GetProperty(NiProperty::TYPE_TEXTURING) : nullptr;
            const NiPoint3 w = g->GetWorldTranslate();
            printf("DBG leaf %d geo %p tex %p base %p state-tex %p world %f %f %f bound %f %f %f r %f mat %p\n", i, (void*)g, (void*)t, t && t->GetBaseMap() ? (void*)t->GetBaseMap()->GetTexture() : nullptr, (void*)t2, w.x, w.y, w.z, g->GetWorldBound().GetCenter().x, g->GetWorldBound().GetCenter().y, g->GetWorldBound().GetCenter().z, g->GetWorldBound().GetRadius(), (void*)g->GetActiveMaterial());
        }
        for (int yy = 0; yy < 256; yy += 32) { for (int xx = 0; xx < 256; xx += 32) printf("%06x ", test::RgbAt(*spFrame, xx, yy)); printf("\n"); }
    }
    const uint32_t nWidth = spFrame->GetWidth();
    const uint32_t nHeight = spFrame->GetHeight();
    auto colorAt = [&](float fX, float fY, float fZ) {
        const sPIXEL kPixel = PixelOf(kCamera, NiPoint3(fX, fY, fZ), nWidth, nHeight);
        EXPECT_LT(kPixel.x, nWidth);
        EXPECT_LT(kPixel.y, nHeight);
        return kPixel.x < nWidth && kPixel.y < nHeight ? test::RgbAt(*spFrame, kPixel.x, kPixel.y) : 0xDEADu;
    };
    // Points of each leaf away from the object and from the leaf borders.
    const struct
    {
        float fX, fY;
        uint32_t dwColor;
    } kCases[] = {
        {250.0f, 250.0f, adwLeafColors[0]},   {1500.0f, 500.0f, adwLeafColors[1]},
        {500.0f, 1500.0f, adwLeafColors[2]},  {1500.0f, 1500.0f, adwLeafColors[3]},
        {750.0f, 300.0f, adwLeafColors[0]},
    };
    for (const auto& kCase : kCases)
        EXPECT_EQ(colorAt(kCase.fX, kCase.fY, 0.0f), kCase.dwColor) << std::hex << "leaf at " << kCase.fX << ", "
                                                                    << kCase.fY;
    EXPECT_EQ(colorAt(500.0f, 500.0f, 50.0f), dwObjectColor) << std::hex << "the object over leaf 0";
}

} // namespace
