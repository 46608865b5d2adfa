// The engine facade's post effects on the test display: the Gaussian sample constants, the bloom's
// passes and targets in their order, the blur parameter, the rebuild after a device reset, the depth
// of field's background, and creation failing without non-power-of-two textures.
//
// The post-effect shaders are data found by name through the shader registry. Here a shader library
// of the test hands out shaders named like the game's that each write one constant colour (an
// assembled ps_2_0 program) and write down where and with which sample offsets they drew.
#include "EngineTestSupport.h"

#include "client/app/AppFlowHost.h"
#include "client/shell/ShellGlobals.h"

#include "engine/dx9/NiD3DShader.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/main/NiShaderAttributeInfo.h"
#include "engine/main/NiShaderLibrary.h"
#include "engine/main/NiShaderLibraryDescription.h"
#include "engine/main/NiShaderRegistry.h"

#include "support/d3d9/ComRef.h"
#include "support/d3d9/FakeDirect3D9.h"

#include <gtest/gtest.h>

#include <d3dx9.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using app_test::EngineTest;

// One draw of a test shader.
struct sDRAW
{
    std::string strShader;
    const NiRenderTargetGroup* pTarget;
    NiPoint2 kFirstOffset; // "g_SampleOffsets" pair 1 at the time of the draw
};
std::vector<sDRAW> g_kDraws;

NiPoint2 SentOffset(uint32_t uIndex)
{
    uint32_t uSize = 0;
    const void* pvData = nullptr;
    NiPoint2 kPoint;
    if (NiShaderRegistry::GetGlobalConstant(NiSharedString("g_SampleOffsets"), uSize, pvData) && pvData != nullptr &&
        uSize >= (uIndex + 1) * sizeof(NiPoint2))
        std::memcpy(&kPoint, static_cast<const NiPoint2*>(pvData) + uIndex, sizeof(kPoint));
    return kPoint;
}

// One pass that writes a constant colour over whatever it covers.
class ColourShader : public NiD3DShader
{
public:
    ColourShader(const char* pcName, uint32_t uRgb, IDirect3DDevice9* pDevice)
    {
        SetName(NiSharedString(pcName));
        NiD3DShaderPass* pPass = nullptr;
        NiD3DShaderPass::CreateNewPass(pPass);
        AddD3DPass(pPass);
        pPass->DecRefCount(); // the shader's reference remains
        SetPassCount(1);

        // Each channel fully on or off.
        char acSource[96];
        std::snprintf(acSource, sizeof(acSource), "ps_2_0\ndef c0, %d, %d, %d, 1\nmov oC0, c0\n",
                      (uRgb & 0xFF0000u) != 0 ? 1 : 0, (uRgb & 0x00FF00u) != 0 ? 1 : 0, (uRgb & 0x0000FFu) != 0 ? 1 : 0);
        ID3DXBuffer* pCode = nullptr;
        ID3DXBuffer* pErrors = nullptr;
        if (SUCCEEDED(D3DXAssembleShader(acSource, static_cast<UINT>(std::strlen(acSource)), nullptr, nullptr, 0,
                                         &pCode, &pErrors)) &&
            pCode != nullptr && pDevice != nullptr)
            pDevice->CreatePixelShader(static_cast<const DWORD*>(pCode->GetBufferPointer()), &m_pPixelShader);
        if (pCode != nullptr)
            pCode->Release();
        if (pErrors != nullptr)
            pErrors->Release();
    }
    ~ColourShader() override
    {
        if (m_pPixelShader != nullptr)
            m_pPixelShader->Release();
    }
    bool IsValid() const { return m_pPixelShader != nullptr; }

    uint32_t PreProcessPipeline(NiGeometry* pGeometry, NiSkinInstance* pSkin, RenderData* pData,
                                NiPropertyState* pProperties, NiDynamicEffectState* pEffects,
                                const NiTransform& kWorld, const NiBound& kBound) override
    {
        g_kDraws.push_back({GetName().CStr(), GetD3DRenderer()->GetCurrentRenderTargetGroup(), SentOffset(1)});
        if (NiDX9RenderStateManager* pStates = GetD3DRenderState()) {
            pStates->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            pStates->SetRenderState(D3DRS_ZENABLE, FALSE);
            pStates->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        }
        return NiD3DShader::PreProcessPipeline(pGeometry, pSkin, pData, pProperties, pEffects, kWorld, kBound);
    }
    uint32_t SetupShaderPrograms(NiGeometry* pGeometry, NiSkinInstance* pSkin, SkinPartition* pPartition,
                                 RenderData* pData, NiPropertyState* pProperties, NiDynamicEffectState* pEffects,
                                 const NiTransform& kWorld, const NiBound& kBound) override
    {
        const uint32_t uResult = NiD3DShader::SetupShaderPrograms(pGeometry, pSkin, pPartition, pData, pProperties,
                                                                  pEffects, kWorld, kBound);
        GetD3DRenderState()->SetPixelShader(m_pPixelShader);
        return uResult;
    }

private:
    IDirect3DPixelShader9* m_pPixelShader = nullptr;
};

constexpr uint32_t kBrightColour = 0xFF0000;
constexpr uint32_t kQuarterBlurColour = 0x00FF00;
constexpr uint32_t kComposeColour = 0x0000FF;
constexpr uint32_t kDepthColour = 0xFFFF00;

// The game's post-effect shader names, each with its colour.
class PostShaderLibrary : public NiShaderLibrary
{
public:
    PostShaderLibrary() : NiShaderLibrary("PostEffectTest"), m_spDescription(new NiShaderLibraryDescription) {}

    NiShader* GetShader(NiRenderer* pRenderer, const char* pcName, uint32_t /*uImplementation*/) override
    {
        static const std::map<std::string, uint32_t> s_kColours = {{"BrightPath", kBrightColour},
                                                                  {"GaussianBlur_2", kQuarterBlurColour},
                                                                  {"GaussianBlur", kComposeColour},
                                                                  {"DepthOfField", kDepthColour}};
        const auto kFound = s_kColours.find(pcName != nullptr ? pcName : "");
        auto* pDX9 = static_cast<NiDX9Renderer*>(pRenderer);
        if (kFound == s_kColours.end() || pDX9 == nullptr)
            return nullptr;
        NiPointer<ColourShader> spShader = new ColourShader(pcName, kFound->second, pDX9->GetD3DDevice());
        if (!spShader->IsValid())
            return nullptr;
        m_kShaders.push_back(spShader);
        return spShader;
    }
    NiShaderLibraryDescription* GetLibraryDescription() override { return m_spDescription; }
    void SetLibraryDescription(NiShaderLibraryDescription* pDescription) override { m_spDescription = pDescription; }

private:
    NiShaderLibraryDescriptionPtr m_spDescription;
    std::vector<NiShaderPtr> m_kShaders;
};

bool MakePostShaderLibrary(NiRenderer*, int, const char* const*, bool, NiShaderLibrary** ppLibrary)
{
    *ppLibrary = new PostShaderLibrary;
    return true;
}

int g_nSortListDraws = 0;

void CountSortListDraw()
{
    ++g_nSortListDraws;
    EXPECT_TRUE(g_kDraws.empty()) << "the world's list comes first";
}

// The globals the game's shader files register, with values no step sends.
struct sGLOBAL
{
    const char* pcName;
    uint32_t uType;
    uint32_t uSize;
};
constexpr sGLOBAL kGlobals[] = {
    {"g_sampleCount", NiShaderAttributeInfo::ATTRIB_TYPE_FLOAT, 4},
    {"g_SampleOffsets", NiShaderAttributeInfo::ATTRIB_TYPE_ARRAY, 72},
    {"g_SampleWeights", NiShaderAttributeInfo::ATTRIB_TYPE_ARRAY, 36},
    {"g_GaussianVal", NiShaderAttributeInfo::ATTRIB_TYPE_POINT4, 16},
};

std::vector<float> SentFloats(const char* pcName)
{
    uint32_t uSize = 0;
    const void* pvData = nullptr;
    if (!NiShaderRegistry::GetGlobalConstant(NiSharedString(pcName), uSize, pvData) || pvData == nullptr)
        return {};
    std::vector<float> kValues(uSize / sizeof(float));
    std::memcpy(kValues.data(), pvData, kValues.size() * sizeof(float));
    return kValues;
}

class PostEffectTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        SetShaderLibraryCreators({&app_test::MakeEmptyLibrary, &MakePostShaderLibrary});
        g_kDraws.clear();
        g_nSortListDraws = 0;
    }
    void TearDown() override
    {
        for (const sGLOBAL& kGlobal : kGlobals)
            if (m_bGlobalsAdded)
                NiShaderRegistry::ReleaseGlobalConstant(NiSharedString(kGlobal.pcName));
        CEngine::SetSortListRenderer(nullptr);
        EngineTest::TearDown();
    }

    // The engine with the settings' blur value; its globals registered, then Init. False: no device.
    bool MakeEngine(uint32_t uBlur)
    {
        m_pResist->m_Global.nBlur = uBlur;
        if (!CreateEngine())
            return false;
        const std::vector<float> kUnsent(18, -1.0f);
        for (const sGLOBAL& kGlobal : kGlobals)
            NiShaderRegistry::AddGlobalConstant(NiSharedString(kGlobal.pcName), kGlobal.uType, kGlobal.uSize,
                                                kUnsent.data());
        m_bGlobalsAdded = true;
        test::MessageBoxRecorder kBoxes;
        const bool bInit = g_pEngine->Init();
        EXPECT_EQ(0u, kBoxes.Count());
        return bInit;
    }

    // A frame through the flow host with the post effect run at the end of the 3D pass; the picture's
    // middle pixel once the post effect ran (0xRRGGBB), or -1.
    int64_t DrawPostEffectFrame()
    {
        CEngine& kEngine = *g_pEngine;
        NiDX9Renderer* pRenderer = kEngine.GetRenderer();
        App::AppFlowHost& kHost = App::GetAppFlowHost();
        if (!kHost.BeginScene() || !kHost.BeginTarget(false))
            return -1;
        EXPECT_EQ(kEngine.GetRenderTarget(), pRenderer->GetCurrentRenderTargetGroup());
        kEngine.RenderPostEffect();
        const int64_t nPixel = app_test::MiddlePixel(pRenderer->GetD3DDevice());
        kHost.EndTarget();
        kHost.EndScene();
        kHost.Present();
        return nPixel;
    }

    bool m_bGlobalsAdded = false;
};

TEST_F(PostEffectTest, GaussianSamplesSendNormalisedWeightsAndOffsetsAtOddHalfSteps)
{
    ASSERT_TRUE(MakeEngine(0)) << NiDX9Renderer::GetLastErrorString();
    CEngine& kEngine = *g_pEngine;
    const float fStep = 1.0f / 768.0f;

    kEngine.SetGaussianSamples(0.0f, fStep, 9);
    EXPECT_EQ(std::vector<float>{9.0f}, SentFloats("g_sampleCount"));
    const std::vector<float> kWeights = SentFloats("g_SampleWeights");
    ASSERT_EQ(9u, kWeights.size());
    const float afExpected[] = {0.118723f, 0.117518f, 0.113975f, 0.108306f, 0.10084f};
    EXPECT_NEAR(afExpected[0], kWeights[0], 1e-6f);
    float fSum = kWeights[0];
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(afExpected[i], kWeights[2 * i - 1], 1e-6f);
        EXPECT_EQ(kWeights[2 * i - 1], kWeights[2 * i]) << "a pair weighs the same";
        fSum += kWeights[2 * i - 1] + kWeights[2 * i];
    }
    EXPECT_NEAR(1.0f, fSum, 1e-6f);
    const std::vector<float> kOffsets = SentFloats("g_SampleOffsets");
    ASSERT_EQ(18u, kOffsets.size());
    EXPECT_EQ(0.0f, kOffsets[0]);
    EXPECT_EQ(0.0f, kOffsets[1]);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const float fSteps = static_cast<float>(2 * i) - 0.5f; // 1.5, 3.5, 5.5, 7.5
        EXPECT_EQ(0.0f, kOffsets[4 * i - 2]);
        EXPECT_FLOAT_EQ(fSteps * fStep, kOffsets[4 * i - 1]);
        EXPECT_EQ(0.0f, kOffsets[4 * i]);
        EXPECT_FLOAT_EQ(-fSteps * fStep, kOffsets[4 * i + 1]);
    }

    kEngine.SetGaussianSamples(0.5f, 0.25f, 1);
    EXPECT_EQ(std::vector<float>{1.0f}, SentFloats("g_sampleCount"));
    // A constant keeps its size; what is sent replaces its start only.
    const std::vector<float> kCentre = SentFloats("g_SampleWeights");
    ASSERT_EQ(9u, kCentre.size());
    EXPECT_EQ(1.0f, kCentre[0]) << "only the centre, weighing 1";
    EXPECT_EQ(kWeights[1], kCentre[1]) << "nothing sent past the centre";
    const std::vector<float> kCentreOffset = SentFloats("g_SampleOffsets");
    ASSERT_EQ(18u, kCentreOffset.size());
    EXPECT_EQ(0.0f, kCentreOffset[0]);
    EXPECT_EQ(0.0f, kCentreOffset[1]);
    EXPECT_EQ(kOffsets[3], kCentreOffset[3]);
}

TEST_F(PostEffectTest, TheBlurParameterIsSentOnlyOnceTheBloomExists)
{
    ASSERT_TRUE(MakeEngine(0)) << NiDX9Renderer::GetLastErrorString();
    CEngine& kEngine = *g_pEngine;
    EXPECT_EQ(CEngine::POST_NONE, kEngine.GetPostEffectMode()) << "blur value 0";

    kEngine.SetGaussianValue(0.9f, 0.25f, 0.3f);
    EXPECT_EQ((std::vector<float>{0.9f, 0.25f, 0.3f, 0.0f}),
              std::vector<float>(kEngine.GetGaussianValue(), kEngine.GetGaussianValue() + 4));
    EXPECT_EQ(std::vector<float>(4, -1.0f), SentFloats("g_GaussianVal")) << "stored only";

    kEngine.SetPostEffect(CEngine::POST_BLOOM);
    ASSERT_NE(nullptr, kEngine.GetBloomTarget());
    kEngine.SetGaussianValue(0.5f, 0.75f, 1.0f);
    EXPECT_EQ((std::vector<float>{0.5f, 0.75f, 1.0f, 0.0f}), SentFloats("g_GaussianVal"));
}

TEST_F(PostEffectTest, BloomDrawsSceneQuarterAndScreenInOrderAndLeavesTheDefaultGroup)
{
    ASSERT_TRUE(MakeEngine(1)) << NiDX9Renderer::GetLastErrorString();
    CEngine& kEngine = *g_pEngine;
    NiDX9Renderer* pRenderer = kEngine.GetRenderer();
    ASSERT_EQ(CEngine::POST_BLOOM, kEngine.GetPostEffectMode()) << "blur value 1";
    ASSERT_NE(nullptr, kEngine.GetSceneTarget());
    EXPECT_EQ(1024u, kEngine.GetSceneTexture()->GetWidth());
    EXPECT_EQ(768u, kEngine.GetSceneTexture()->GetHeight());
    ASSERT_NE(nullptr, kEngine.GetBloomTarget());
    EXPECT_EQ(256u, kEngine.GetBloomTarget()->GetWidth(0)) << "a quarter of the screen";
    EXPECT_EQ(192u, kEngine.GetBloomTarget()->GetHeight(0));
    EXPECT_EQ(kEngine.GetSceneTarget(), kEngine.GetRenderTarget());
    CEngine::SetSortListRenderer(&CountSortListDraw);

    EXPECT_EQ(kComposeColour, DrawPostEffectFrame()) << "the composing pass draws last";
    EXPECT_EQ(1, g_nSortListDraws);
    const NiRenderTargetGroup* pBloom = kEngine.GetBloomTarget();
    const NiRenderTargetGroup* pDefault = pRenderer->GetDefaultRenderTargetGroup();
    ASSERT_EQ(4u, g_kDraws.size());
    EXPECT_EQ("BrightPath", g_kDraws[0].strShader);
    EXPECT_EQ(pBloom, g_kDraws[0].pTarget);
    EXPECT_EQ("GaussianBlur_2", g_kDraws[1].strShader);
    EXPECT_EQ(pBloom, g_kDraws[1].pTarget);
    EXPECT_EQ(0.0f, g_kDraws[1].kFirstOffset.x) << "down the screen first";
    EXPECT_FLOAT_EQ(1.5f / 768.0f, g_kDraws[1].kFirstOffset.y) << "the full screen's texels";
    EXPECT_EQ("GaussianBlur_2", g_kDraws[2].strShader);
    EXPECT_EQ(pBloom, g_kDraws[2].pTarget);
    EXPECT_FLOAT_EQ(1.5f / 1024.0f, g_kDraws[2].kFirstOffset.x) << "then across";
    EXPECT_EQ(0.0f, g_kDraws[2].kFirstOffset.y);
    EXPECT_EQ("GaussianBlur", g_kDraws[3].strShader);
    EXPECT_EQ(pDefault, g_kDraws[3].pTarget);

    // The interface draws next into the default group; a frame may also ask for that group at once.
    g_kDraws.clear();
    App::AppFlowHost& kHost = App::GetAppFlowHost();
    ASSERT_TRUE(kHost.BeginScene());
    ASSERT_TRUE(kHost.BeginTarget(true));
    EXPECT_EQ(pDefault, pRenderer->GetCurrentRenderTargetGroup());
    kHost.EndTarget();
    kHost.EndScene();
    kHost.Present();
}

TEST_F(PostEffectTest, AResetRebuildsTheEffectAtTheNewSize)
{
    ASSERT_TRUE(MakeEngine(1)) << NiDX9Renderer::GetLastErrorString();
    CEngine& kEngine = *g_pEngine;
    NiRenderTargetGroupPtr spOldBloom = kEngine.GetBloomTarget(); // kept, so a new one cannot take its place
    ASSERT_NE(nullptr, spOldBloom);

    g_nScreenWidth = 512;
    g_nScreenHeight = 384;
    ASSERT_EQ(2, kEngine.SetDisplayMode(false, 512, 384));
    ASSERT_EQ(CEngine::POST_BLOOM, kEngine.GetPostEffectMode());
    ASSERT_NE(nullptr, kEngine.GetBloomTarget());
    EXPECT_NE(spOldBloom, kEngine.GetBloomTarget()) << "made again";
    spOldBloom = nullptr; // its surface would outlive its texture and block the next reset
    EXPECT_EQ(512u, kEngine.GetSceneTexture()->GetWidth());
    EXPECT_EQ(128u, kEngine.GetBloomTarget()->GetWidth(0));
    EXPECT_EQ(96u, kEngine.GetBloomTarget()->GetHeight(0));
    EXPECT_EQ(kComposeColour, DrawPostEffectFrame());
    EXPECT_EQ(4u, g_kDraws.size());

    // The depth of field is made again after a reset just like the bloom.
    kEngine.SetPostEffect(CEngine::POST_DEPTH_OF_FIELD);
    ASSERT_NE(nullptr, kEngine.GetDepthOfFieldFullTarget());
    g_nScreenWidth = 1024;
    g_nScreenHeight = 768;
    ASSERT_EQ(2, kEngine.SetDisplayMode(false, 1024, 768));
    ASSERT_EQ(CEngine::POST_DEPTH_OF_FIELD, kEngine.GetPostEffectMode());
    ASSERT_NE(nullptr, kEngine.GetDepthOfFieldQuarterTarget());
    EXPECT_EQ(256u, kEngine.GetDepthOfFieldQuarterTarget()->GetWidth(0));
    ASSERT_NE(nullptr, kEngine.GetDepthOfFieldFullTarget());
    EXPECT_EQ(1024u, kEngine.GetDepthOfFieldFullTarget()->GetWidth(0));
}

TEST_F(PostEffectTest, DepthOfFieldComposesOntoTheScreenAndGivesTheBackgroundBack)
{
    ASSERT_TRUE(MakeEngine(0)) << NiDX9Renderer::GetLastErrorString();
    CEngine& kEngine = *g_pEngine;
    NiDX9Renderer* pRenderer = kEngine.GetRenderer();
    kEngine.SetPostEffect(CEngine::POST_DEPTH_OF_FIELD);
    ASSERT_EQ(CEngine::POST_DEPTH_OF_FIELD, kEngine.GetPostEffectMode());
    EXPECT_EQ(nullptr, kEngine.GetBloomTarget());
    kEngine.SetBackgroundColor(0.0f, 1.0f, 1.0f, 1.0f);

    EXPECT_EQ(kDepthColour, DrawPostEffectFrame());
    ASSERT_EQ(1u, g_kDraws.size());
    EXPECT_EQ("DepthOfField", g_kDraws[0].strShader);
    EXPECT_EQ(pRenderer->GetDefaultRenderTargetGroup(), g_kDraws[0].pTarget);
    NiColorRGBA kBackground;
    pRenderer->GetBackgroundColor(kBackground);
    EXPECT_EQ(NiColorRGBA(0.0f, 1.0f, 1.0f, 1.0f), kBackground) << "later clears keep the renderer's colour";
}

TEST_F(PostEffectTest, WithoutNonPowerOfTwoTexturesPostEffectsTurnOffSilently)
{
    IDirect3D9* pReal = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(nullptr, pReal);
    auto kD3D = test::ComRef<test::FakeDirect3D9>::Adopt(test::FakeDirect3D9::PassThrough(pReal));
    pReal->Release();
    kD3D->Answer().capsEditor = [](D3DDEVTYPE, D3DCAPS9& kCaps) {
        kCaps.TextureCaps |= D3DPTEXTURECAPS_POW2;
        kCaps.TextureCaps &= ~static_cast<DWORD>(D3DPTEXTURECAPS_NONPOW2CONDITIONAL);
    };
    NiDX9Renderer::UseDirect3D(kD3D.Get());
    g_nScreenWidth = 1366;
    g_nScreenHeight = 768;
    {
        test::MessageBoxRecorder kBoxes;
        const bool bMade = MakeEngine(1);
        EXPECT_TRUE(bMade) << NiDX9Renderer::GetLastErrorString();
        if (bMade) {
            CEngine& kEngine = *g_pEngine;
            EXPECT_EQ(0u, kEngine.GetRenderer()->GetFlags() &
                              (NiRenderer::CAPS_NONPOW2_TEXT | NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT));
            EXPECT_EQ(CEngine::POST_NONE, kEngine.GetPostEffectMode());
            EXPECT_FALSE(kEngine.ArePostEffectsAvailable());
            EXPECT_EQ(nullptr, kEngine.GetSceneTexture());
            EXPECT_EQ(nullptr, kEngine.GetSceneTarget());
            EXPECT_EQ(kEngine.GetRenderer()->GetDefaultRenderTargetGroup(), kEngine.GetRenderTarget());
            kEngine.SetPostEffect(CEngine::POST_BLOOM);
            EXPECT_EQ(CEngine::POST_NONE, kEngine.GetPostEffectMode()) << "off for the rest of the run";
        }
        EXPECT_EQ(0u, kBoxes.Count());
    }
    delete g_pEngine; // the renderer goes before its Direct3D object
    g_pEngine = nullptr;
    NiDX9Renderer::UseDirect3D(nullptr);
}

} // namespace
