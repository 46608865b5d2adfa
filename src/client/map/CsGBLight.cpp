#include "client/map/CsGBLight.h"

#include "engine/main/scene/NiLight.h"

void CsGBLight::ApplyColors(NiLight& kLight)
{
    kLight.SetAmbientColor(NiColor(m_Info.s_afAmbient[0], m_Info.s_afAmbient[1], m_Info.s_afAmbient[2]));
    kLight.SetDiffuseColor(NiColor(m_Info.s_afDiffuse[0], m_Info.s_afDiffuse[1], m_Info.s_afDiffuse[2]));
    // The ambient and diffuse setters count their own revision; these two do not.
    kLight.SetSpecularColor(NiColor(m_Info.s_afSpecular[0], m_Info.s_afSpecular[1], m_Info.s_afSpecular[2]));
    kLight.IncRevisionID();
    kLight.SetDimmer(m_Info.s_fDimmer);
    kLight.IncRevisionID();
}
