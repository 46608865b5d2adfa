#include "client/map/CGeometry.h"

#include "client/map/CsGBCamera.h"
#include "client/map/sNODE_SHADER.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/object/NiSharedString.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The distance and alpha last written to "OutLineSize".
float s_fLastDistance = FLT_MAX;
float s_fLastAlpha = FLT_MAX;

} // namespace

void ResetOutlineSizeCache()
{
    s_fLastDistance = FLT_MAX;
    s_fLastAlpha = FLT_MAX;
}

float CGeomCharOutLine::GetDistance()
{
    if (m_pGeometry == nullptr)
        return m_fDistance;
    const NiCamera* pCamera = g_pCamera != nullptr ? g_pCamera->GetCamera() : nullptr;
    const NiPoint3 kEye = pCamera != nullptr ? pCamera->GetWorldTranslate() : NiPoint3(0.0f, 0.0f, 0.0f);
    const NiPoint3 kOffset = m_pGeometry->GetWorldTranslate() - kEye;
    m_fDistance = std::sqrt(kOffset.x * kOffset.x + kOffset.y * kOffset.y + kOffset.z * kOffset.z);
    return m_fDistance;
}

void CGeomCharOutLine::Render()
{
    for (sNODE_SHADER_BASE* pEffect : m_kEffects)
        pEffect->Apply(this);
    if ((m_fDistance != s_fLastDistance || m_fAlpha != s_fLastAlpha) && m_fDistance > 0.0f) {
        // Thicker lines far away: the shader scales by the logarithm of the clamped distance factor.
        const float fScale = std::clamp(m_fDistance * 0.004f, 1.5f, 4.7f);
        const float afSize[4] = {std::log(fScale), m_fAlpha, 0.0f, 0.0f};
        // A constant no loaded shader registered is refused; drawing goes on and the next draw tries again.
        if (NiShaderRegistry::SetGlobalConstant(NiSharedString("OutLineSize"), sizeof afSize, afSize)) {
            s_fLastDistance = m_fDistance;
            s_fLastAlpha = m_fAlpha;
        }
    }
    DrawGeometry();
}
