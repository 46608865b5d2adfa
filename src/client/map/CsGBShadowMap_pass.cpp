// The shadow pass: the light camera aimed and the shadow texture cleared to white before the casters
// are drawn; the light's matrices written and the main target taken up again after.
#include "client/map/CsGBShadowMap.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBLight.h"
#include "client/map/CsGBSubCamera.h"

#include "engine/main/math/NiColorRGBA.h"
#include "client/map/nsCSGBFUNC.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/scene/NiLight.h"

namespace {

void SetMatrix(const char* szName, const float (&afMatrix)[16])
{
    // An unregistered constant is refused; the pass goes on.
    NiShaderRegistry::SetGlobalConstant(NiSharedString(szName), sizeof afMatrix, afMatrix);
}

void Multiply(const float (&afLeft)[16], const float* pfRight, float (&afOut)[16])
{
    for (int nRow = 0; nRow < 4; ++nRow) {
        for (int nColumn = 0; nColumn < 4; ++nColumn) {
            float fSum = 0.0f;
            for (int k = 0; k < 4; ++k)
                fSum += afLeft[nRow * 4 + k] * pfRight[k * 4 + nColumn];
            afOut[nRow * 4 + nColumn] = fSum;
        }
    }
}

} // namespace

bool CsGBShadowMap::BeginShadowPass(float fX, float fY, float fZ)
{
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    CsGBSubCamera* pCamera = LightCamera();
    NiLight* pLight = m_pLight != nullptr ? m_pLight->GetNiLight() : nullptr;
    if (pLight == nullptr || m_spRenderTarget == nullptr || pRenderer == nullptr || pCamera == nullptr)
        return false;

    if (pRenderer->IsRenderTargetGroupActive())
        pRenderer->EndRenderTargetGroup();
    // A light shines along its world x axis.
    pCamera->LookAlong(pLight->GetWorldRotate().GetCol(0));
    pCamera->SetTargetPos(fX, fY, fZ);
    pCamera->SetDistance(kLightDistance);
    pCamera->UpdateNode();
    pCamera->UpdateFrustumPlanes(true);
    pRenderer->SetBackgroundColor(NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    pRenderer->BeginUsingRenderTargetGroup(m_spRenderTarget, NiRenderer::CLEAR_ALL);
    nsCSGBFUNC::HandCameraToRenderer(*pRenderer, *pCamera->GetCamera());
    return true;
}

void CsGBShadowMap::EndShadowPass(NiRenderTargetGroup* pMainTarget)
{
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    if (pRenderer == nullptr)
        return;
    if (pRenderer->IsRenderTargetGroupActive())
        pRenderer->EndRenderTargetGroup();

    // Slot camera 0 is still the renderer's camera.
    float afLightVP[16];
    pRenderer->GetViewProjectionMatrix(afLightVP);
    float afLightVPT[16];
    Multiply(afLightVP, m_afBias, afLightVPT);
    SetMatrix("g_LightVP", afLightVP);
    SetMatrix("g_LightVPT", afLightVPT);
    SetMatrix("g_LightVP_TO", afLightVP);
    SetMatrix("g_LightVPT_TO", afLightVPT);

    pRenderer->SetBackgroundColor(m_kMapBackground);
    if (pMainTarget == nullptr || !pRenderer->BeginUsingRenderTargetGroup(pMainTarget, 0))
        return;
    if (NiCamera* pCamera = g_pCamera != nullptr ? g_pCamera->GetActiveNiCamera() : nullptr)
        nsCSGBFUNC::HandCameraToRenderer(*pRenderer, *pCamera);
}
