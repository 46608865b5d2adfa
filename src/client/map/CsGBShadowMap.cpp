/*
 * Builds and frees the world's shadow map and chooses the light it is cast from. Create makes the
 * global object and Init fills it: texture, target group, then the light camera. Init can stop
 * half-way and leave the object in place, so g_pShadowMap being set does not mean shadows work;
 * BeginShadowPass tests the light and the target group for that. The light is borrowed from the
 * map's list, so ForgetLight has to run before that light is freed.
 */
#include "client/map/CsGBShadowMap.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBLight.h"
#include "client/map/CsGBLightMng.h"
#include "client/map/CsGBSubCamera.h"
#include "client/map/MapGlobals.h"

#include "engine/main/object/NiSharedString.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/material/NiSingleShaderMaterial.h"

#include <algorithm>

CsGBShadowMap* g_pShadowMap = nullptr;

namespace {

// With the vector on the left, x becomes 0.5x + 0.5w and y becomes -0.5y + 0.5w, while z and w
// stay. Clip corner (-1, 1) with w = 1 lands on texture (0, 0), and (1, -1) on (1, 1).
constexpr float kBias[16] = {0.5f, 0.0f, 0.0f, 0.0f, 0.0f, -0.5f, 0.0f, 0.0f,
                             0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.5f,  0.0f, 1.0f};

NiMaterial* CasterMaterial(NiMaterialPtr& spMaterial, const char* szShader)
{
    // A null result is not remembered as a failure: the next call tries to create the material
    // again.
    if (spMaterial == nullptr)
        spMaterial = NiSingleShaderMaterial::Create(szShader, true);
    return spMaterial;
}

} // namespace

CsGBSubCamera* CsGBShadowMap::LightCamera()
{
    return g_pCamera != nullptr ? g_pCamera->GetSubCamera(0) : nullptr;
}

void CsGBShadowMap::Create()
{
    if (g_pShadowMap != nullptr)
        return;
    g_pShadowMap = new CsGBShadowMap;
    g_pShadowMap->Init(kSize, kSize);
}

void CsGBShadowMap::Destroy()
{
    if (g_pShadowMap == nullptr)
        return;
    g_pShadowMap->Release();
    delete g_pShadowMap;
    g_pShadowMap = nullptr;
}

void CsGBShadowMap::Init(uint32_t uWidth, uint32_t uHeight)
{
    std::copy(std::begin(kBias), std::end(kBias), m_afBias);
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    m_spTexture = NiRenderedTexture::Create(uWidth, uHeight, pRenderer);
    if (m_spTexture == nullptr)
        m_spTexture = NiRenderedTexture::Create(uWidth / 2, uHeight / 2, pRenderer);
    if (m_spTexture == nullptr)
        return; // shadows stay off for the run
    m_spRenderTarget = NiRenderTargetGroup::Create(m_spTexture->GetBuffer(), pRenderer,
                                                   /*useDefaultDepthStencil=*/false, /*createDepthStencil=*/true);
    if (m_spRenderTarget == nullptr)
        return;
    // This resets the camera, so SetupCamera must follow it or the orthographic frustum is lost.
    if (CsGBSubCamera* pCamera = LightCamera())
        pCamera->Init(pRenderer, nullptr);
    SetupCamera();
}

void CsGBShadowMap::Release()
{
    m_spCharMaterial = nullptr;
    m_spObjectMaterial = nullptr;
    m_spRenderTarget = nullptr;
    m_spTexture = nullptr;
    m_pLight = nullptr;
}

void CsGBShadowMap::SetupCamera()
{
    if (NiRenderer* pRenderer = NiRenderer::GetCurrent())
        pRenderer->SetSamplerBorderColor(g_uSamplerCount, kBorderColor);
    CsGBSubCamera* pCamera = LightCamera();
    if (pCamera == nullptr)
        return;
    // The view is 6000 units across: about 5.9 units per texel at 1024, 11.7 at the halved 512.
    pCamera->SetOrthoFrustum(kHalfExtent, kHalfExtent);
    pCamera->UpdateNode();
}

void CsGBShadowMap::UpdateLight(const CsGBLightMng& kLights)
{
    // Cleared first, so a map with no suitable light does not keep the previous map's pointer.
    m_pLight = nullptr;
    for (CsGBLight* pLight : kLights.GetAllLights()) {
        if (pLight->GetInfo().s_bEnabled != 0 && pLight->GetInfo().s_bCastShadow == 1) {
            m_pLight = pLight;
            return;
        }
    }
}

void CsGBShadowMap::SetShadowColor(const CsGBLightMng& kLights)
{
    m_pLight = kLights.GetMainLight();
    // Without a main light both shader constants keep their earlier values.
    if (m_pLight == nullptr)
        return;
    const float* pfAmbient = m_pLight->GetInfo().s_afAmbient;
    constexpr uint32_t kColorSize = 3 * sizeof(float);
    NiShaderRegistry::SetGlobalConstant(NiSharedString("g_ZS_ShadowColor"), kColorSize, pfAmbient);
    NiShaderRegistry::SetGlobalConstant(NiSharedString("g_ZS_ShadowColor_TO"), kColorSize, pfAmbient);
}

void CsGBShadowMap::ForgetLight(const CsGBLight* pLight)
{
    if (m_pLight == pLight)
        m_pLight = nullptr;
}

NiMaterial* CsGBShadowMap::GetCharMaterial()
{
    return CasterMaterial(m_spCharMaterial, "ZS_CharObject");
}

NiMaterial* CsGBShadowMap::GetObjectMaterial()
{
    return CasterMaterial(m_spObjectMaterial, "ZS_Object");
}
