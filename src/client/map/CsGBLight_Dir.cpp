/*
 * Builds the engine light from copies of the two records; GetNiLight hands out that light, which
 * is null until Create has run.
 */
#include "client/map/CsGBLight_Dir.h"

void CsGBLight_Dir::Create(const sLIGHT_INFO& kInfo, const sLIGHT_DIR_INFO& kDirInfo)
{
    m_Info = kInfo;
    m_DirInfo = kDirInfo;
    spLight = new NiDirectionalLight;
    ApplyColors(*spLight);
    const float* r = m_DirInfo.s_afRotation;
    spLight->SetRotate(NiMat3(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]));
    spLight->Update(0.0f, false);
}

NiLight* CsGBLight_Dir::GetNiLight() const
{
    return spLight;
}
