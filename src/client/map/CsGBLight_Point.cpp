/*
 * Builds the engine light from copies of the two records; GetNiLight hands out that light, which
 * is null until Create has run.
 */
#include "client/map/CsGBLight_Point.h"

void CsGBLight_Point::Create(const sLIGHT_INFO& kInfo, const sLIGHT_POINT_INFO& kPointInfo)
{
    m_Info = kInfo;
    m_PointInfo = kPointInfo;
    spLight = new NiPointLight;
    ApplyColors(*spLight);
    const float* p = m_PointInfo.s_afPosition;
    spLight->SetTranslate(NiPoint3(p[0], p[1], p[2]));
    spLight->SetConstantAttenuation(m_PointInfo.s_fConstant);
    spLight->IncRevisionID();
    spLight->SetLinearAttenuation(m_PointInfo.s_fLinear);
    spLight->IncRevisionID();
    spLight->SetQuadraticAttenuation(m_PointInfo.s_fQuadratic);
    spLight->IncRevisionID();
    // The update comes last so that the world position follows from the translation set above.
    spLight->Update(0.0f, false);
}

NiLight* CsGBLight_Point::GetNiLight() const
{
    return spLight;
}
