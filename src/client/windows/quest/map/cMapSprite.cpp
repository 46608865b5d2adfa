/*
 * Gives map sprites direct control of texture rectangle, edge clamping and rotation. The two
 * texture methods do nothing until the sprite has its screen quad, so the sprite must be
 * initialised before they are called.
 */
#include "client/windows/quest/map/cMapSprite.h"

#include "engine/main/scene/NiTexturingProperty.h"

void cMapSprite::SetTexRect(float fLeft, float fTop, float fRight, float fBottom)
{
    if (GetScreen() == nullptr)
        return;
    m_fTexU = fLeft;
    m_fTexV = fTop;
    SetQuadTexRect(fLeft, fTop, fRight, fBottom);
}

void cMapSprite::SetClampedTexture(const char* szPath)
{
    if (GetScreen() == nullptr)
        return;
    NiTexturePtr spTexture = LoadTexture("", szPath);
    SetInvTexSize(spTexture);
    BindTexture(spTexture);
    auto* pTexturing =
        static_cast<NiTexturingProperty*>(GetScreen()->GetPropertyByType(NiProperty::TYPE_TEXTURING));
    if (pTexturing != nullptr && pTexturing->GetBaseMap() != nullptr)
        pTexturing->GetBaseMap()->SetClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
    GetScreen()->RefreshPropertyState();
}

void cMapSprite::RotateAboutCentre(float fAngle)
{
    const CsPoint kClient = m_ptClient;
    // The position is moved by half the size just for the SetRotation call and then put back;
    // otherwise every frame's call would push the sprite further along.
    m_ptClient.x += m_ptSize.x / 2;
    m_ptClient.y += m_ptSize.y / 2;
    SetRotation(fAngle, static_cast<float>(m_ptSize.x) * 0.5f, static_cast<float>(m_ptSize.y) * 0.5f);
    m_ptClient = kClient;
}
