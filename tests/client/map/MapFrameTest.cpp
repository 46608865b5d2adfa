// A loaded map drawn on Wine's Direct3D 9 device the way a game frame draws it: the world engine started
// on the real renderer; the terrain's shaders ("TR_Base", "TR_8", "TR_ZS_8") given by the binary shader
// library compiled from descriptions written into the shader folder, as the game loads its own (without
// them every leaf draws with the error shader); a map of 2 x 2 leaves with four base-map colours, saved
// by the test map builder and loaded through the map list (with or without a textured model placed on
// leaf 0); the game camera above it handed to the renderer; the map updated and rendered through the
// sort list, and read back.
#include "client/map/CsGBCamera.h"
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
#include "engine/main/image/NiStandardImageLoader.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/shaderlib/NSBShaderLib.h"
#include "engine/shaderlib/NSBShaderLoader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* MAP_PATH = "Data\\Map\\Frame.nif";
constexpr const char* SHADER_FOLDER = "Data\\Shaders";
constexpr uint32_t LEAF_COLORS[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00}; // leaf (column, row), 0xRRGGBB
constexpr uint32_t OBJECT_COLOR = 0x00FFFF;                                     // the map object's base map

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

// A model file: a flat square of side 2 x fHalf around the model's origin, both windings, its base map
// one colour (0xRRGGBB) that replaces whatever the lighting gives (the renderer's default material draws it).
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
    // The device is up, and a static texture drops its pixels once uploaded: the file would carry no
    // image. The model keeps them, as the map tools keep theirs, so that they are written.
    const bool bWasReleasing = std::exchange(g_bReleasePixelDataAfterUpload, false);
    NiSourceTexturePtr spBase = NiSourceTexture::CreateFromPixelData(test::SolidImage(0xFF000000 | dwColor));
    g_bReleasePixelDataAfterUpload = bWasReleasing;
    if (!spBase || !spBase->GetSourcePixelData())
        return false;
    pTexturing->SetBaseMap(new NiTexturingProperty::Map(spBase, 0));
    spSquare->AddProperty(pTexturing);
    NiPointer<NiNode> spModel = new NiNode();
    spModel->SetName(NiSharedString("Scene Root"));
    spModel->AttachChild(spSquare);
    std::filesystem::create_directories(std::filesystem::path(strPath).parent_path());
    NifStream kOut;
    kOut.InsertTopObject(spModel);
    return kOut.SaveFile(strPath.c_str());
}

// The error shader draws light random colours: every channel at least 128.
bool IsErrorShaderColor(uint32_t dwColor)
{
    return ((dwColor >> 16) & 0xFF) >= 128 && ((dwColor >> 8) & 0xFF) >= 128 && (dwColor & 0xFF) >= 128;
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
        // The game's image loader, as the engine start installs it: the base maps' pixels are converted
        // to a device format (without it every texture is the renderer's error image).
        m_spSavedLoader = NiImageLoader::GetInstance();
        NiImageLoader::SetInstance(new NiStandardImageLoader);
        m_bLoaderSet = true;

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
        if (m_bLoaderSet)
            NiImageLoader::SetInstance(m_spSavedLoader);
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

    // The map of 2 x 2 flat leaves of 1000 units, each its own base-map colour (LEAF_COLORS), the
    // objects in leaf 0, saved where the map list finds it.
    static bool SaveMap(const std::vector<test::TestMapObject>& kObjectsOfLeaf0)
    {
        test::TestMapBuilder kMap(1);
        kMap.SetPathExtra(test::PathExtraBytes({}, {}));
        kMap.Info().fFogStart = 100000.0f; // the fog begins far behind the map
        kMap.Info().fFogEnd = 150000.0f;
        kMap.Info().fFogEndTerrain = 150000.0f;
        for (int32_t i = 0; i < 4; ++i)
        {
            test::TestMapLeaf& kLeaf = kMap.Leaf(i % 2, i / 2);
            kLeaf.heights.assign(static_cast<size_t>(kMap.VertexCount()), 0.0f);
            kLeaf.color = 0xFF000000 | LEAF_COLORS[i];
        }
        kMap.Leaf(0, 0).objects = kObjectsOfLeaf0;
        return kMap.Save(MAP_PATH);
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
    NiImageLoaderPtr m_spSavedLoader;
    bool m_bLoaderSet = false;
};

// Every leaf point the camera sees shows its own leaf's base-map colour: the leaves drew with the
// library's terrain shader (the error shader draws light random colours, every channel at least 128)
// and each with its own base map.
TEST_F(MapFrame, TheLeavesDrawWithTheTerrainShadersOfTheShaderLibrary)
{
    ASSERT_TRUE(SaveMap({}));

    LookDownAt(1000.0f, 1000.0f, 1500.0f);
    ASSERT_TRUE(m_kMng.ChangeMap(1));
    ASSERT_NE(g_pTerrainRoot, nullptr);

    NiPixelDataPtr spFrame = DrawFrame(1000.0f, 1000.0f);
    ASSERT_NE(spFrame, nullptr);
    const NiCamera& kCamera = *m_pCamera->GetActiveNiCamera();
    const uint32_t nWidth = spFrame->GetWidth();
    const uint32_t nHeight = spFrame->GetHeight();
    // A point inside each leaf, 400 units from the map's centre on both axes, in leaf order.
    const NiPoint3 akInside[4] = {NiPoint3(600.0f, 600.0f, 0.0f), NiPoint3(1400.0f, 600.0f, 0.0f),
                                  NiPoint3(600.0f, 1400.0f, 0.0f), NiPoint3(1400.0f, 1400.0f, 0.0f)};
    for (int32_t i = 0; i < 4; ++i)
    {
        const NiPoint3& kPoint = akInside[i];
        const sPIXEL kPixel = PixelOf(kCamera, kPoint, nWidth, nHeight);
        ASSERT_LT(kPixel.x, nWidth) << kPoint.x << ", " << kPoint.y;
        ASSERT_LT(kPixel.y, nHeight) << kPoint.x << ", " << kPoint.y;
        const uint32_t dwColor = test::RgbAt(*spFrame, kPixel.x, kPixel.y);
        EXPECT_EQ(dwColor, LEAF_COLORS[i]) << std::hex << dwColor << " at " << std::dec << kPoint.x << ", "
                                             << kPoint.y << " (leaf " << i << ")";
    }
}

// A model placed on the map (a square of 200 units, 50 above the middle of leaf 0) reaches the frame
// through the leaf's object list and the sort list: where it stands the frame no longer shows the red of
// the leaf under it and the object drew with the renderer's default material, not the error shader,
// while the leaf around it stays red.
TEST_F(MapFrame, AnObjectOnALeafCoversTheLeafWhereItStands)
{
    ASSERT_TRUE(WriteSquareModel("Data\\Map\\Square.nif", 100.0f, OBJECT_COLOR));
    test::TestMapObject kObject;
    kObject.id = 20001;
    kObject.path = "Data\\Map\\Square.nif";
    kObject.bound = {400.0f, 400.0f, 600.0f, 600.0f};
    kObject.position = {500.0f, 500.0f, 50.0f};
    ASSERT_TRUE(SaveMap({kObject}));

    LookDownAt(1000.0f, 1000.0f, 1500.0f);
    ASSERT_TRUE(m_kMng.ChangeMap(1));
    ASSERT_NE(g_pTerrainRoot, nullptr);

    // The map change's occluder walk takes every object's pass mark, so the first frame's update passes
    // the objects by; the mark set before that frame's draw lets the next frame put them in the sort list.
    ASSERT_NE(DrawFrame(1000.0f, 1000.0f), nullptr);
    NiPixelDataPtr spFrame = DrawFrame(1000.0f, 1000.0f);
    ASSERT_NE(spFrame, nullptr);
    const NiCamera& kCamera = *m_pCamera->GetActiveNiCamera();
    const struct
    {
        NiPoint3 kPoint;
        bool bObject;
    } kCases[] = {
        {NiPoint3(500.0f, 500.0f, 50.0f), true},  // the object's centre
        {NiPoint3(560.0f, 450.0f, 50.0f), true},  // inside the square, off its centre
        {NiPoint3(700.0f, 700.0f, 0.0f), false},  // the leaf beside the object
        {NiPoint3(650.0f, 450.0f, 0.0f), false},
    };
    for (const auto& kCase : kCases)
    {
        const sPIXEL kPixel = PixelOf(kCamera, kCase.kPoint, spFrame->GetWidth(), spFrame->GetHeight());
        ASSERT_LT(kPixel.x, spFrame->GetWidth()) << kCase.kPoint.x << ", " << kCase.kPoint.y;
        ASSERT_LT(kPixel.y, spFrame->GetHeight()) << kCase.kPoint.x << ", " << kCase.kPoint.y;
        const uint32_t dwColor = test::RgbAt(*spFrame, kPixel.x, kPixel.y);
        // The object's base map replaces the lit colour: its texel comes out as it is.
        EXPECT_EQ(dwColor, kCase.bObject ? OBJECT_COLOR : LEAF_COLORS[0])
            << std::hex << dwColor << " at " << std::dec << kCase.kPoint.x << ", " << kCase.kPoint.y;
        if (kCase.bObject) {
            EXPECT_FALSE(IsErrorShaderColor(dwColor))
                << std::hex << dwColor << ": the object drew with the renderer's default material";
        }
    }
}

} // namespace
