// The shadow map on Wine's Direct3D 9 device (behind the recording proxy): its texture and the
// fallback size, the light camera and the samplers' border colour, the choice of the shadow light by
// load mode, the light matrices and shadow colour handed to the shaders, the caster materials, and
// one pass that leaves the texture white.
#include "MapLightSupport.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBLight.h"
#include "client/map/CsGBLightMng.h"
#include "client/map/CsGBShadowMap.h"
#include "client/map/CsGBSubCamera.h"
#include "client/map/MapGlobals.h"

#include "support/d3d9/RendererTestSupport.h"
#include "support/engine/TestShaderRegistry.h"

#include "engine/dx9/NiDX9BaseTextureData.h"
#include "engine/main/scene/NiLight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace map_test;

namespace {

// Kept small and fixed so that the border test can also look at the sampler just past the count.
constexpr uint32_t kSamplers = 8;

// D3DMATRIX stores its 16 floats row by row, so element (r, c) is found at r * 4 + c.
std::vector<float> Row(const D3DMATRIX& kMatrix)
{
    std::vector<float> kValues(16);
    std::memcpy(kValues.data(), &kMatrix, sizeof kMatrix);
    return kValues;
}

// Multiplies two row-ordered 4 x 4 matrices. With Direct3D's row vectors the left one is applied
// first, so view times projection is Times(view, projection).
std::vector<float> Times(const std::vector<float>& kLeft, const std::vector<float>& kRight)
{
    std::vector<float> kOut(16, 0.0f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                kOut[r * 4 + c] += kLeft[r * 4 + k] * kRight[k * 4 + c];
    return kOut;
}

void ExpectNear(const std::vector<float>& kActual, const std::vector<float>& kExpected, const char* szWhat)
{
    // A fatal failure leaves this helper but not the calling test. It protects the loop from
    // reading past the shorter vector.
    ASSERT_EQ(kActual.size(), kExpected.size()) << szWhat;
    // The tolerance grows with the expected value: 1e-5 for values up to 1, and 0.5 for a value of
    // 50000.
    for (size_t i = 0; i < kActual.size(); ++i)
        EXPECT_NEAR(kActual[i], kExpected[i], 1e-5f * std::max(1.0f, std::fabs(kExpected[i]))) << szWhat << " [" << i << "]";
}

// Texel (0, 0) of a render-target texture as 0xAARRGGBB with its format (copied to system memory first).
struct Texel {
    // Neither this value nor the unknown format can be mistaken for a white texel, so a failed
    // read shows up as one.
    uint32_t uValue = 0xDEADBEEF;
    D3DFORMAT eFormat = D3DFMT_UNKNOWN;
};
// Walks from the engine texture to its Direct3D surface, copies that surface to system memory and
// reads the first four bytes. Any step that fails leads to the default Texel.
Texel FirstTexel(const NiTexture* pTexture)
{
    Texel kTexel;
    auto* pData = static_cast<NiDX9BaseTextureData*>(pTexture->GetRendererData());
    auto* pD3DTexture = pData ? static_cast<IDirect3DTexture9*>(pData->GetD3DTexture()) : nullptr;
    IDirect3DSurface9* pTarget = nullptr;
    if (pD3DTexture == nullptr || FAILED(pD3DTexture->GetSurfaceLevel(0, &pTarget)))
        return kTexel;
    D3DSURFACE_DESC kDesc{};
    IDirect3DDevice9* pDevice = nullptr;
    IDirect3DSurface9* pCopy = nullptr;
    // The copy takes the target's size and format because GetRenderTargetData requires both to
    // match. The chain stops at the first failure, leaving later pointers null, which the cleanup
    // below relies on.
    if (SUCCEEDED(pTarget->GetDesc(&kDesc)) && SUCCEEDED(pTarget->GetDevice(&pDevice)) &&
        SUCCEEDED(pDevice->CreateOffscreenPlainSurface(kDesc.Width, kDesc.Height, kDesc.Format, D3DPOOL_SYSTEMMEM,
                                                       &pCopy, nullptr)) &&
        SUCCEEDED(pDevice->GetRenderTargetData(pTarget, pCopy))) {
        D3DLOCKED_RECT kLocked{};
        if (SUCCEEDED(pCopy->LockRect(&kLocked, nullptr, D3DLOCK_READONLY))) {
            std::memcpy(&kTexel.uValue, kLocked.pBits, 4);
            kTexel.eFormat = kDesc.Format;
            pCopy->UnlockRect();
        }
    }
    // GetSurfaceLevel, GetDevice and the surface creation each hand out a reference that must be
    // released. The texture pointer itself is borrowed from the renderer data and is not released.
    if (pCopy)
        pCopy->Release();
    if (pDevice)
        pDevice->Release();
    pTarget->Release();
    return kTexel;
}

class ShadowMap : public testing::Test {
protected:
    void SetUp() override
    {
        // Without a usable device the test is skipped. The skip also leaves SetUp at once, so the
        // camera is not initialised with a missing renderer.
        if (!m_kReal.IsValid())
            GTEST_SKIP() << m_kReal.Error();
        m_kCamera.Init(m_kReal.Renderer(), nullptr);
        g_uSamplerCount = kSamplers;
    }
    void TearDown() override
    {
        // The shadow map goes before the lights, since it points at one of them. The globals are
        // then reset for the next test.
        CsGBShadowMap::Destroy();
        m_kLights.Clear();
        g_uSamplerCount = 0;
        g_nLoadMode = 0;
    }

    NiDX9Renderer* Renderer() const { return m_kReal.Renderer(); }
    CsGBSubCamera* LightCamera() const { return m_kCamera.GetSubCamera(0); }
    void LoadLights(const std::string& kBlock, int32_t nLoadMode)
    {
        // Removes the lights of an earlier call, so that indices into GetAllLights refer to the
        // new block.
        m_kLights.Clear();
        // Set before loading, because the mode decides which light the shadow map picks.
        g_nLoadMode = nLoadMode;
        m_kLights.LoadLights(MapRoot(kBlock), 1);
    }
    // One frame: the default group, then the shadow pass (nothing drawn) back into it. False when the
    // pass did not begin.
    bool RunPass()
    {
        NiRenderer& kRenderer = *Renderer();
        if (!kRenderer.BeginFrame())
            return false;
        kRenderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
        // The three numbers are the point the light camera is aimed at. The pass test works out
        // the expected eye position from them.
        const bool bBegun = g_pShadowMap->BeginShadowPass(10.0f, 20.0f, 30.0f);
        // A pass that did not begin must not be ended, so the main target group simply stays in
        // use.
        if (bBegun)
            g_pShadowMap->EndShadowPass(kRenderer.GetDefaultRenderTargetGroup());
        // Recorded while the frame is still open, before the group is ended below.
        m_bMainTargetBack = kRenderer.GetCurrentRenderTargetGroup() == kRenderer.GetDefaultRenderTargetGroup();
        // The light camera's matrices, as the renderer makes them.
        const NiCamera& kLight = *LightCamera()->GetCamera();
        // Makes the renderer compute view and projection for the light camera by its own route,
        // giving the test a reference to compare the shader constants with.
        kRenderer.SetCameraData(kLight.GetWorldLocation(), kLight.GetWorldDirection(), kLight.GetWorldUpVector(),
                                kLight.GetWorldRightVector(), kLight.GetViewFrustum(), kLight.GetViewPort());
        m_kLightVP = Times(Row(Renderer()->GetViewMatrix()), Row(Renderer()->GetProjectionMatrix()));
        kRenderer.EndRenderTargetGroup();
        kRenderer.EndFrame();
        kRenderer.DisplayFrame();
        return bBegun;
    }

    NiPointer<test::TestShaderRegistry> m_spRegistry = new test::TestShaderRegistry();
    // The numbers are float counts: 16 for a matrix, 3 for a colour and 1 for a single value.
    ScopedConstants m_kConstants{{"LightCount", 1},     {"g_fLightRate", 1},        {"g_LightVP", 16},
                                 {"g_LightVPT", 16},    {"g_LightVP_TO", 16},       {"g_LightVPT_TO", 16},
                                 {"g_ZS_ShadowColor", 3}, {"g_ZS_ShadowColor_TO", 3}};
    // Declared before the camera and the lights, so it is destroyed after them.
    test::RealRenderer m_kReal;
    CsGBCamera m_kCamera;
    CsGBLightMng m_kLights;
    bool m_bMainTargetBack = false;
    std::vector<float> m_kLightVP;
};

TEST_F(ShadowMap, TheTextureIs1024Square)
{
    CsGBShadowMap::Create();
    ASSERT_NE(g_pShadowMap, nullptr);
    ASSERT_NE(g_pShadowMap->GetTexture(), nullptr);
    EXPECT_EQ(g_pShadowMap->GetTexture()->GetWidth(), 1024u);
    EXPECT_EQ(g_pShadowMap->GetTexture()->GetHeight(), 1024u);
    EXPECT_NE(g_pShadowMap->GetRenderTarget(), nullptr);
    // Turns clip coordinates from -1..1 into texture coordinates from 0..1. The last row holds the
    // offset: x = -1 gives 0 and x = 1 gives 1, while y is flipped, so y = 1 gives 0. Depth is
    // unchanged.
    const float afBias[16] = {0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1};
    EXPECT_TRUE(std::equal(afBias, afBias + 16, g_pShadowMap->GetBias()));
}

TEST_F(ShadowMap, ARefusedTextureFallsBackToHalfTheSizeAndThenToNoShadows)
{
    // Fails one creation and lets the next succeed, so the second attempt, at 512, gets its
    // texture.
    m_kReal.Device()->Script().QueueResult("CreateTexture", D3DERR_OUTOFVIDEOMEMORY);
    CsGBShadowMap::Create();
    ASSERT_NE(g_pShadowMap->GetTexture(), nullptr);
    EXPECT_EQ(g_pShadowMap->GetTexture()->GetWidth(), 512u);
    CsGBShadowMap::Destroy();

    // Fails each creation until the result is cleared, so the smaller size is refused as well.
    m_kReal.Device()->Script().SetResult("CreateTexture", D3DERR_OUTOFVIDEOMEMORY);
    CsGBShadowMap::Create();
    m_kReal.Device()->Script().ClearResult("CreateTexture");
    EXPECT_EQ(g_pShadowMap->GetTexture(), nullptr);
    EXPECT_EQ(g_pShadowMap->GetRenderTarget(), nullptr);
    // A main light is loaded so that a light has been chosen, and the refused pass can be put down
    // to the lack of a texture.
    LoadLights(LightBlock(1).Directional({.mainLight = 1}).Str(), 3);
    ASSERT_NE(g_pShadowMap->GetLight(), nullptr);
    EXPECT_FALSE(RunPass()) << "shadows stay off";
}

TEST_F(ShadowMap, SetupWhitensTheBorderOfEverySamplerBelowTheCountAndGivesTheLightCameraItsFrustum)
{
    CsGBShadowMap::Create();
    IDirect3DDevice9* pDevice = Renderer()->GetD3DDevice();
    // Goes one past the count on purpose: sampler 8 must keep the device's default border of 0.
    // With a white border, lookups outside the shadow texture read as white.
    for (uint32_t i = 0; i <= kSamplers; ++i) {
        DWORD uColor = 0;
        pDevice->GetSamplerState(i, D3DSAMP_BORDERCOLOR, &uColor);
        EXPECT_EQ(uColor, i < kSamplers ? 0xFFFFFFFFu : 0u) << "sampler " << i;
    }
    const NiFrustum& kFrustum = LightCamera()->GetCamera()->GetViewFrustum();
    EXPECT_TRUE(kFrustum.m_bOrtho);
    EXPECT_EQ(kFrustum.m_fLeft, -3000.0f);
    EXPECT_EQ(kFrustum.m_fRight, 3000.0f);
    EXPECT_EQ(kFrustum.m_fTop, 3000.0f);
    EXPECT_EQ(kFrustum.m_fBottom, -3000.0f);
    // Near and far come from the light camera's own setup, unlike the fixed extent of 3000 to each
    // side.
    EXPECT_EQ(LightCamera()->GetOrthoFrustum().m_fNear, LightCamera()->GetSetup().s_fNear);
    EXPECT_EQ(LightCamera()->GetOrthoFrustum().m_fFar, LightCamera()->GetSetup().s_fFar);
}

TEST_F(ShadowMap, InTheGamesLoadModeTheMainLightIsChosenAndItsAmbientIsTheShadowColour)
{
    CsGBShadowMap::Create();
    sLIGHT_INFO kMain = LightInfo(sLIGHT_INFO::DIRECTIONAL, {.mainLight = 1});
    kMain.s_afAmbient[0] = 0.1f;
    kMain.s_afAmbient[1] = 0.2f;
    kMain.s_afAmbient[2] = 0.3f;
    // The shadow caster comes first and the main light second, so picking the first light or the
    // first caster would give the wrong one.
    LoadLights(LightBlock(2).Directional({.castShadow = 1}).Record(kMain).Raw(std::string(52, '\0')).Str(), 3);
    ASSERT_EQ(m_kLights.GetAllLights().size(), 2u);
    EXPECT_EQ(g_pShadowMap->GetLight(), m_kLights.GetAllLights()[1]);
    EXPECT_EQ(ScopedConstants::Read("g_ZS_ShadowColor"), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(ScopedConstants::Read("g_ZS_ShadowColor_TO"), (std::vector<float>{0.1f, 0.2f, 0.3f}));

    // The light chosen before no longer exists after this reload. The choice must become null
    // instead of keeping the old pointer, and a caster without the main flag does not replace it.
    LoadLights(LightBlock(1).Directional({.castShadow = 1}).Str(), 3);
    EXPECT_EQ(g_pShadowMap->GetLight(), nullptr) << "no main light";
    EXPECT_FALSE(RunPass());
}

// In load mode 1 the enabled and cast-shadow flags decide, and the list order breaks ties. The
// disabled caster is skipped, the point light comes next and is taken, and the main flag on the
// third light gives it no priority.
TEST_F(ShadowMap, InARebuildTheFirstEnabledShadowLightIsChosen)
{
    CsGBShadowMap::Create();
    LoadLights(LightBlock(3)
                   .Directional({.enabled = 0, .castShadow = 1})
                   .Point({.castShadow = 1})
                   .Directional({.castShadow = 1, .mainLight = 1})
                   .Str(),
               1);
    EXPECT_EQ(g_pShadowMap->GetLight(), m_kLights.GetAllLights()[1]);

    // The main light here casts no shadow, so it is not used in place of the disabled caster.
    LoadLights(LightBlock(2).Directional({.enabled = 0, .castShadow = 1}).Directional({.mainLight = 1}).Str(), 1);
    EXPECT_EQ(g_pShadowMap->GetLight(), nullptr) << "the only shadow light is disabled";
}

TEST_F(ShadowMap, APassWritesTheLightMatricesAndGivesTheMapBackgroundBack)
{
    CsGBShadowMap::Create();
    // Chosen before the pass so that the test can tell whether the pass puts the map's background
    // back when it ends.
    g_pShadowMap->SetMapBackgroundColor(NiColor(0.2f, 0.4f, 0.6f));
    sLIGHT_DIR_INFO kDir;
    // Read row by row, the first column is (0, 0.6, -0.8), a unit vector since 0.36 + 0.64 = 1. It
    // is the light's direction, and none of the map's axes.
    const float afDown[9] = {0.0f, 0.0f, 1.0f, 0.6f, 0.8f, 0.0f, -0.8f, 0.6f, 0.0f}; // x axis pointing down-ish
    std::copy(std::begin(afDown), std::end(afDown), kDir.s_afRotation);
    LoadLights(LightBlock(1).Directional({.mainLight = 1}, kDir).Str(), 3);
    ASSERT_TRUE(RunPass());
    EXPECT_TRUE(m_bMainTargetBack) << "the main group is in use again";

    const std::vector<float> kVP = ScopedConstants::Read("g_LightVP");
    const std::vector<float> kVPT = ScopedConstants::Read("g_LightVPT");
    ExpectNear(kVP, m_kLightVP, "g_LightVP");
    // The second matrix is the first followed by the bias, so it leads straight to texture
    // coordinates. The bias must be the right-hand factor.
    ExpectNear(kVPT, Times(m_kLightVP, std::vector<float>(g_pShadowMap->GetBias(), g_pShadowMap->GetBias() + 16)),
               "g_LightVPT");
    // Makes sure the bias was applied, as two copies of one matrix would be wrong.
    EXPECT_NE(kVP, kVPT);
    EXPECT_EQ(ScopedConstants::Read("g_LightVP_TO"), kVP);
    EXPECT_EQ(ScopedConstants::Read("g_LightVPT_TO"), kVPT);

    NiColorRGBA kBackground;
    Renderer()->GetBackgroundColor(kBackground);
    // The tolerance of 0.003 is a little less than one step of an 8-bit channel, 1 / 255.
    EXPECT_NEAR(kBackground.r, 0.2f, 0.003f);
    EXPECT_NEAR(kBackground.g, 0.4f, 0.003f);
    EXPECT_NEAR(kBackground.b, 0.6f, 0.003f);
    EXPECT_EQ(kBackground.a, 1.0f);

    // The light camera looks along the light at the point, from 50000 away.
    const NiPoint3 kEye = LightCamera()->GetCamera()->GetWorldTranslate();
    const NiPoint3 kLight = m_kLights.GetMainLight()->GetNiLight()->GetWorldRotate().GetCol(0);
    // For the direction above this is (10, -29980, 40030): 50000 units back along the light from
    // the point given in RunPass.
    const NiPoint3 kExpected = NiPoint3(10.0f, 20.0f, 30.0f) - kLight * 50000.0f;
    EXPECT_NEAR(kEye.x, kExpected.x, 1.0f);
    EXPECT_NEAR(kEye.y, kExpected.y, 1.0f);
    EXPECT_NEAR(kEye.z, kExpected.z, 1.0f);
}

TEST_F(ShadowMap, OnePassWithNothingDrawnLeavesTheTextureOpaqueWhite)
{
    CsGBShadowMap::Create();
    LoadLights(LightBlock(1).Directional({.mainLight = 1}).Str(), 3);
    ASSERT_TRUE(RunPass());
    const Texel kTexel = FirstTexel(g_pShadowMap->GetTexture());
    // The format is set only after a successful read, so this stops the test before the
    // placeholder value is compared.
    ASSERT_NE(kTexel.eFormat, D3DFMT_UNKNOWN);
    if (kTexel.eFormat == D3DFMT_A8R8G8B8)
        EXPECT_EQ(kTexel.uValue, 0xFFFFFFFFu);
    else
        EXPECT_EQ(kTexel.uValue & 0xFFFFFF, 0xFFFFFFu);
}

// Off the device: the caster materials need no texture.
TEST(ShadowCasters, TheCasterMaterialsAreFetchedOnceAndKeptUntilRelease)
{
    // Built directly instead of through Create, so no renderer or texture is involved.
    CsGBShadowMap kShadowMap;
    NiMaterial* pChar = kShadowMap.GetCharMaterial();
    NiMaterial* pObject = kShadowMap.GetObjectMaterial();
    ASSERT_NE(pChar, nullptr);
    ASSERT_NE(pObject, nullptr);
    EXPECT_STREQ(pChar->GetName(), "ZS_CharObject");
    EXPECT_STREQ(pObject->GetName(), "ZS_Object");
    // A second request returns the same object. The first call fetches the material and later
    // calls reuse it.
    EXPECT_EQ(kShadowMap.GetCharMaterial(), pChar);
    EXPECT_EQ(kShadowMap.GetObjectMaterial(), pObject);
    // The plain pointers in this test hold no reference, so a count of 1 means the shadow map is
    // the sole owner.
    EXPECT_EQ(pChar->GetRefCount(), 1u) << "the shadow map holds it";
    kShadowMap.Release();
    // Releasing that last reference destroys the material and takes its name out of the lookup.
    // From here on pChar and pObject must not be used.
    EXPECT_EQ(NiMaterial::FindMaterial(NiSharedString("ZS_CharObject")), nullptr);
    EXPECT_EQ(NiMaterial::FindMaterial(NiSharedString("ZS_Object")), nullptr);
}

} // namespace
