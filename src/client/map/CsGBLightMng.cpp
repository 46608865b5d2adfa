/*
 * Owns the map's lights, sorts them into lists by what they affect, and passes light values on to
 * the shaders. The Add methods update the counters, create the light and hand it to AddLight,
 * which files it. m_AllLights is the owning list; the object and character lists and m_pMain only
 * point into it, so Clear drops them together. Attaching uses the sorted lists, while brightness
 * changes go over the owning one.
 */
#include "client/map/CsGBLightMng.h"

#include "client/map/CsGBLight_Dir.h"
#include "client/map/CsGBLight_Point.h"
#include "client/map/CsGBShadowMap.h"

#include "engine/main/object/NiSharedString.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/scene/NiNode.h"

#include <cmath>
#include <cstdio>

namespace {

void AttachAll(const CsGBLightMng::LIGHT_LIST& kLights, NiNode* pNode)
{
    if (pNode == nullptr)
        return;
    for (CsGBLight* pLight : kLights) {
        if (NiLight* pNiLight = pLight->GetNiLight())
            pNode->AddEffect(pNiLight); // a light already listed is not added again
    }
}

NiColor Scaled(const float (&afColor)[3], float fRate)
{
    return NiColor(afColor[0] * fRate, afColor[1] * fRate, afColor[2] * fRate);
}

} // namespace

CsGBLightMng::CsGBLightMng()
{
    MakeComboKey();
}

CsGBLightMng::~CsGBLightMng()
{
    Clear();
}

CsGBLight_Dir* CsGBLightMng::AddDirLight(const sLIGHT_INFO& kInfo, const sLIGHT_DIR_INFO& kDirInfo, bool bDefer)
{
    // The limit is tested before anything is counted or created, so a refused light leaves no
    // trace and the caller gets null. The counters go by the flags alone, and a disabled light
    // counts too.
    if (kInfo.s_bAffectsCharacters == 1) {
        if (m_nCharacterDirCount >= kMaxCharacterDirLights)
            return nullptr;
        ++m_nCharacterDirCount;
    }
    if (kInfo.s_bAffectsObjects == 1)
        ++m_nObjectDirCount;
    auto* pLight = new CsGBLight_Dir;
    pLight->Create(kInfo, kDirInfo);
    AddLight(pLight, kInfo, bDefer);
    if (!bDefer)
        WriteLightCount();
    return pLight;
}

CsGBLight_Point* CsGBLightMng::AddPointLight(const sLIGHT_INFO& kInfo, const sLIGHT_POINT_INFO& kPointInfo,
                                             bool bDefer)
{
    if (kInfo.s_bAffectsCharacters != 0)
        ++m_nCharacterPointCount;
    if (kInfo.s_bAffectsObjects != 0)
        m_nObjectPointFlag = 1;
    auto* pLight = new CsGBLight_Point;
    pLight->Create(kInfo, kPointInfo);
    AddLight(pLight, kInfo, bDefer);
    if (!bDefer)
        WriteLightCount();
    return pLight;
}

void CsGBLightMng::AddLight(CsGBLight* pLight, const sLIGHT_INFO& kInfo, bool bDefer)
{
    if (pLight == nullptr)
        return;
    m_AllLights.push_back(pLight);
    // A deferred light leaves m_nLightCount as it was; the next one that is not deferred sets it
    // to the full list size.
    if (!bDefer)
        m_nLightCount = static_cast<int32_t>(m_AllLights.size());
    // A disabled light is owned and still scaled by SetLightRate, but it is never attached to a
    // node or chosen as the main light.
    if (kInfo.s_bEnabled == 0)
        return;
    if (kInfo.s_bAffectsObjects != 0)
        m_ObjectLights.push_back(pLight);
    if (kInfo.s_bAffectsCharacters != 0)
        m_CharacterLights.push_back(pLight);
    // If several enabled lights carry the flag, the last one added wins.
    if (kInfo.s_bMainLight == 1)
        m_pMain = pLight;
}

void CsGBLightMng::AttachObjectLights(NiNode* pNode) const
{
    AttachAll(m_ObjectLights, pNode);
}

void CsGBLightMng::AttachCharacterLights(NiNode* pNode) const
{
    AttachAll(m_CharacterLights, pNode);
}

void CsGBLightMng::SetLightRate(float fRate)
{
    for (CsGBLight* pLight : m_AllLights) {
        NiLight* pNiLight = pLight->GetNiLight();
        if (pNiLight == nullptr)
            continue;
        // Scaling starts from the record, not from the light's current colour, so calls do not
        // build up: 0.8 at rate 0.5 gives 0.4, and rate 1 afterwards gives 0.8 again.
        pNiLight->SetDiffuseColor(Scaled(pLight->GetInfo().s_afDiffuse, fRate));
        pNiLight->SetAmbientColor(Scaled(pLight->GetInfo().s_afAmbient, fRate));
    }
    // An unregistered constant is refused; the lights are scaled all the same.
    NiShaderRegistry::SetGlobalConstant(NiSharedString("g_fLightRate"), sizeof fRate, &fRate);
}

void CsGBLightMng::FadeLightRate(float fStep, float fTarget)
{
    if (m_fLightRate == fTarget)
        return;
    // Stops on the target from either side, never beyond it.
    if (m_fLightRate > fTarget)
        m_fLightRate = std::fmax(m_fLightRate - fStep, fTarget);
    else
        m_fLightRate = std::fmin(m_fLightRate + fStep, fTarget);
    SetLightRate(m_fLightRate);
}

void CsGBLightMng::Clear()
{
    for (CsGBLight* pLight : m_AllLights) {
        // The shadow map points into this list without owning; it must not outlive it.
        if (g_pShadowMap != nullptr)
            g_pShadowMap->ForgetLight(pLight);
        delete pLight;
    }
    m_AllLights.clear();
    m_ObjectLights.clear();
    m_CharacterLights.clear();
    m_pMain = nullptr;
    m_nLightCount = 0;
}

void CsGBLightMng::WriteLightCount() const
{
    const float fCount = static_cast<float>(m_nCharacterDirCount);
    NiShaderRegistry::SetGlobalConstant(NiSharedString("LightCount"), sizeof fCount, &fCount);
}

void CsGBLightMng::MakeComboKey()
{
    // Two directional object lights plus a point light give "21".
    std::snprintf(m_szComboKey, sizeof m_szComboKey, "%d%d", m_nObjectDirCount, m_nObjectPointFlag);
}
