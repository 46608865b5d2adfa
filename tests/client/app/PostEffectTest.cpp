// The engine facade's post effects on the test display: the Gaussian sample constants, the bloom's
// passes and targets in their order, the blur parameter, the rebuild after a device reset, the depth
// of field's background, and creation failing without non-power-of-two textures.
//
// The post-effect shaders are data found by name: an effect file in the test's "Data/Shaders" gives
// techniques named like the game's shaders, loaded through the effect-file library at start-up. Each
// writes one constant colour (this platform's shader compiler has no texture sampling); the quarter
// blur adds a quarter of green, so the quarter target shows how many times it ran.
#include "EngineTestSupport.h"

#include "client/app/services/FlowHostApp.h"
#include "client/shell/ShellGlobals.h"

#include "engine/dx9/NiDX92DBufferData.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NiD3DXEffectShaderLib.h"

#include "support/d3d9/ComRef.h"
#include "support/d3d9/FakeDirect3D9.h"
#include "support/d3d9/RecordingDevice.h"
#include "SortListProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using app_test::EngineTest;

constexpr uint32_t kBrightColour = 0xFF0000;
constexpr uint32_t kComposeColour = 0x0000FF;
constexpr uint32_t kDepthColour = 0xFFFF00;

// The game's post-effect shaders as techniques that write constant colours. The quarter blur adds a
// quarter of green to what is there.
constexpr char kPostEffects[] = R"(
float4 PSBright() : COLOR { return float4(1, 0, 0, 1); }
float4 PSQuarter() : COLOR { return float4(0, 0.25, 0, 1); }
float4 PSCompose() : COLOR { return float4(0, 0, 1, 1); }
float4 PSDepth() : COLOR { return float4(1, 1, 0, 1); }
technique BrightPath
{
    pass P0 { CullMode = None; ZEnable = FALSE; AlphaBlendEnable = FALSE; PixelShader = compile ps_2_0 PSBright(); }
}
technique GaussianBlur_2
{
    pass P0
    {
        CullMode = None; ZEnable = FALSE;
        AlphaBlendEnable = TRUE; SrcBlend = One; DestBlend = One; BlendOp = Add;
        PixelShader = compile ps_2_0 PSQuarter();
    }
}
technique GaussianBlur
{
    pass P0 { CullMode = None; ZEnable = FALSE; AlphaBlendEnable = FALSE; PixelShader = compile ps_2_0 PSCompose(); }
}
technique DepthOfField
{
    pass P0 { CullMode = None; ZEnable = FALSE; AlphaBlendEnable = FALSE; PixelShader = compile ps_2_0 PSDepth(); }
}
)";

// Each channel of two 0xRRGGBB colours within two steps of each other.
bool NearColour(int64_t nExpected, int64_t nActual)
{
    if (nExpected < 0 || nActual < 0)
        return false;
    for (int nShift : {0, 8, 16})
        if (std::abs(static_cast<int>((nExpected >> nShift) & 0xFF) - static_cast<int>((nActual >> nShift) & 0xFF)) > 2)
            return false;
    return true;
}

// The world's sorted list: how often it was drawn and how many device calls of the post effect
// came before it.
test::RecordingDevice* g_pDevice = nullptr;
int g_nSortListDraws = 0;
size_t g_uCallsBeforeSortList = 0;

void CountSortListDraw()
{
    ++g_nSortListDraws;
    g_uCallsBeforeSortList = g_pDevice != nullptr ? g_pDevice->Log().Size() : 0;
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
        Folder().WriteFile("Data/Shaders/PostEffects.fx", kPostEffects);
        SetShaderLibraryCreators({&app_test::MakeEmptyLibrary, &CreateD3DXEffectShaderLibrary});
        g_nSortListDraws = 0;
        // Wine's device behind the recording proxy, which logs the post effect's target changes and draws.
        IDirect3D9* pReal = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(nullptr, pReal);
        m_kD3D = test::ComRef<test::FakeDirect3D9>::Adopt(test::FakeDirect3D9::PassThrough(pReal));
        pReal->Release();
        NiDX9Renderer::UseDirect3D(m_kD3D.Get());
    }
    void TearDown() override
    {
        if (m_bGlobalsAdded)
            for (const sGLOBAL& kGlobal : kGlobals)
                NiShaderRegistry::ReleaseGlobalConstant(NiSharedString(kGlobal.pcName));
        g_pDevice = nullptr;
        delete g_pEngine; // the renderer goes before its Direct3D object
        g_pEngine = nullptr;
        NiDX9Renderer::UseDirect3D(nullptr);
        EngineTest::TearDown();
    }

    // The engine with the settings' blur value, the post effects' global constants registered as the
    // game's shader files declare them, then Init. False: no device.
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

    test::RecordingDevice& Device() { return *m_kD3D->LastDevice(); }

    // A frame through the flow host with the post effect run at the end of the 3D pass; the picture's
    // middle pixel once the post effect ran (0xRRGGBB), or -1. The device's calls of the post effect
    // are kept for DrawTargets.
    int64_t DrawPostEffectFrame()
    {
        CEngine& kEngine = *g_pEngine;
        NiDX9Renderer* pRenderer = kEngine.GetRenderer();
        App::FlowHostApp& kHost = App::GetFlowHostApp();
        if (!kHost.BeginScene() || !kHost.BeginTarget(false))
            return -1;
        EXPECT_EQ(kEngine.GetRenderTarget(), pRenderer->GetCurrentRenderTargetGroup());
        Device().Log().Clear();
        g_pDevice = &Device();
        kEngine.RenderPostEffect();
        m_kPostCalls = Device().Log().Calls();
        m_pGroupAfter = pRenderer->GetCurrentRenderTargetGroup();
        const int64_t nPixel = app_test::MiddlePixel(pRenderer->GetD3DDevice());
        kHost.EndTarget();
        kHost.EndScene();
        kHost.Present();
        return nPixel;
    }

    // The surface each draw of the last post effect went to, in order, named "scene", "quarter",
    // "screen" or "other".
    std::vector<std::string> DrawTargets() const
    {
        const CEngine& kEngine = *g_pEngine;
        const auto SurfaceOf = [](const NiRenderTargetGroup* pGroup) -> int64_t {
            const auto* pData = pGroup != nullptr ? static_cast<NiDX92DBufferData*>(pGroup->GetBufferRendererData(0))
                                                  : nullptr;
            return pData != nullptr ? test::D3D9Arg(pData->GetSurface()) : -1;
        };
        const int64_t nScene = SurfaceOf(kEngine.GetSceneTarget());
        const int64_t nQuarter = SurfaceOf(kEngine.GetBloomTarget());
        const int64_t nScreen = SurfaceOf(kEngine.GetRenderer()->GetDefaultRenderTargetGroup());
        int64_t nCurrent = nScene;
        std::vector<std::string> kTargets;
        for (const test::D3D9Call& kCall : m_kPostCalls) {
            if (kCall.name == "SetRenderTarget" && kCall.args.size() == 2 && kCall.args[0] == 0)
                nCurrent = kCall.args[1];
            else if (kCall.name == "DrawPrimitive" || kCall.name == "DrawIndexedPrimitive")
                kTargets.push_back(nCurrent == nScene     ? "scene"
                                   : nCurrent == nQuarter ? "quarter"
                                   : nCurrent == nScreen  ? "screen"
                                                          : "other");
        }
        return kTargets;
    }

    test::ComRef<test::FakeDirect3D9> m_kD3D;
    std::vector<test::D3D9Call> m_kPostCalls;
    const NiRenderTargetGroup* m_pGroupAfter = nullptr; // in use once the post effect ran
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
    app_test::SortListProbe kProbe(&CountSortListDraw);
    kProbe.Queue();

    EXPECT_TRUE(NearColour(kComposeColour, DrawPostEffectFrame())) << "the composing pass draws last";
    EXPECT_EQ(1, g_nSortListDraws);
    EXPECT_EQ(0u, g_uCallsBeforeSortList) << "the world's list first";
    EXPECT_EQ((std::vector<std::string>{"quarter", "quarter", "quarter", "screen"}), DrawTargets())
        << "bright pass and two blur passes at quarter size, then the composing pass";
    size_t uCopies = 0;
    for (const test::D3D9Call& kCall : m_kPostCalls)
        uCopies += kCall.name == "StretchRect" ? 1 : 0;
    EXPECT_EQ(1u, uCopies) << "the scene copied into its texture once";
    EXPECT_EQ(pRenderer->GetDefaultRenderTargetGroup(), m_pGroupAfter) << "the default group stays in use";
    const auto* pQuarter = static_cast<NiDX92DBufferData*>(kEngine.GetBloomTarget()->GetBufferRendererData(0));
    const int64_t nQuarter = app_test::MiddlePixel(pRenderer->GetD3DDevice(), pQuarter->GetSurface());
    EXPECT_TRUE(NearColour(kBrightColour | 0x008000, nQuarter))
        << "the bright pass, then twice a quarter of green";
    const std::vector<float> kOffsets = SentFloats("g_SampleOffsets");
    ASSERT_LE(4u, kOffsets.size());
    EXPECT_FLOAT_EQ(1.5f / 1024.0f, kOffsets[2]) << "across last, in the full screen's texels";
    EXPECT_EQ(0.0f, kOffsets[3]);
    const NiRenderTargetGroup* pDefault = pRenderer->GetDefaultRenderTargetGroup();

    // The interface draws next into the default group; a frame may also ask for that group at once.
    App::FlowHostApp& kHost = App::GetFlowHostApp();
    ASSERT_TRUE(kHost.BeginScene());
    ASSERT_TRUE(kHost.BeginTarget(true));
    EXPECT_EQ(pDefault, pRenderer->GetCurrentRenderTargetGroup());
    kHost.EndTarget();
    kHost.EndScene();
    kHost.Present();
}

TEST_F(PostEffectTest, TheSceneTargetIsMultisampledLikeTheSettingsAskAndResolvedIntoItsTexture)
{
    m_pResist->m_Global.nAntiAlias = 0x30000; // 4 samples, which this display offers
    ASSERT_TRUE(MakeEngine(1)) << NiDX9Renderer::GetLastErrorString();
    CEngine& kEngine = *g_pEngine;
    ASSERT_NE(nullptr, kEngine.GetSceneTarget());
    EXPECT_EQ(0x30000u, kEngine.GetSceneAntiAliasing());
    const auto* pScene = static_cast<NiDX92DBufferData*>(kEngine.GetSceneTarget()->GetBufferRendererData(0));
    ASSERT_NE(nullptr, pScene);
    D3DSURFACE_DESC kDesc{};
    ASSERT_TRUE(SUCCEEDED(pScene->GetSurface()->GetDesc(&kDesc)));
    EXPECT_EQ(D3DMULTISAMPLE_4_SAMPLES, kDesc.MultiSampleType);
    EXPECT_EQ(0u, kDesc.MultiSampleQuality) << "the renderer's mode asks for no quality level";
    EXPECT_EQ(1024u, kDesc.Width);

    kEngine.SetBackgroundColor(1.0f, 0.0f, 1.0f, 1.0f); // what the scene target is cleared to
    EXPECT_TRUE(NearColour(kComposeColour, DrawPostEffectFrame()));
    EXPECT_EQ((std::vector<std::string>{"quarter", "quarter", "quarter", "screen"}), DrawTargets());
    const auto* pTexture = static_cast<NiDX92DBufferData*>(kEngine.GetSceneTexture()->GetBuffer()->GetRendererData());
    ASSERT_NE(nullptr, pTexture);
    const int64_t nScene = app_test::MiddlePixel(kEngine.GetRenderer()->GetD3DDevice(), pTexture->GetSurface());
    EXPECT_TRUE(NearColour(0xFF00FF, nScene)) << "the scene resolved into its texture";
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
    EXPECT_TRUE(NearColour(kComposeColour, DrawPostEffectFrame()));
    EXPECT_EQ((std::vector<std::string>{"quarter", "quarter", "quarter", "screen"}), DrawTargets());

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

    EXPECT_TRUE(NearColour(kDepthColour, DrawPostEffectFrame()));
    EXPECT_EQ(std::vector<std::string>{"screen"}, DrawTargets()) << "one composing pass";
    EXPECT_EQ(pRenderer->GetDefaultRenderTargetGroup(), m_pGroupAfter);
    NiColorRGBA kBackground;
    pRenderer->GetBackgroundColor(kBackground);
    EXPECT_EQ(NiColorRGBA(0.0f, 1.0f, 1.0f, 1.0f), kBackground) << "later clears keep the renderer's colour";
}

TEST_F(PostEffectTest, WithoutNonPowerOfTwoTexturesPostEffectsTurnOffSilently)
{
    m_kD3D->Answer().capsEditor = [](D3DDEVTYPE, D3DCAPS9& kCaps) {
        kCaps.TextureCaps |= D3DPTEXTURECAPS_POW2;
        kCaps.TextureCaps &= ~static_cast<DWORD>(D3DPTEXTURECAPS_NONPOW2CONDITIONAL);
    };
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
}

} // namespace
