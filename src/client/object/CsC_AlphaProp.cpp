/*
 * Keeps an object's alpha and moves it over time towards 0 or 1. PostUpdate first lets the camera
 * distance choose the fade direction, then advances the current mode by one frame and passes the
 * alpha to the owner's geometry.
 */
#include "client/object/CsC_AlphaProp.h"

#include "client/object/CsC_AvObject.h"
#include "client/ui/ICameraView.h"

CsC_AlphaProp::CsC_AlphaProp() : CsC_Property(ALPHA) {}

void CsC_AlphaProp::Reset()
{
    m_pOwner = nullptr;
}

void CsC_AlphaProp::FreeResource()
{
    // The mode is set before the alpha: under FADE_NONE, an alpha of 0 would switch to
    // FADE_APPLY_ONCE and the object would stay invisible.
    m_eFadeMode = FADE_IN;
    SetAlphaValue(0.0f);
}

void CsC_AlphaProp::OnLoaded()
{
    SetAlphaValue(m_fAlpha);
}

void CsC_AlphaProp::Init(CsC_AvObject* pOwner, int32_t eMode, float fAlpha)
{
    m_fAlpha = fAlpha;
    m_pOwner = pOwner;
    m_fFadeTime = kFadeTime;
    m_eFadeMode = eMode;
    m_bDistanceFade = 0;
    m_bOutOfRange = 1;
}

void CsC_AlphaProp::SetAlpha(int32_t eMode, float fAlpha)
{
    m_eFadeMode = eMode;
    SetAlphaValue(fAlpha);
}

void CsC_AlphaProp::SetAlphaValue(float fAlpha)
{
    m_fAlpha = fAlpha;
    if (m_eFadeMode == FADE_NONE && fAlpha < 1.0f)
        m_eFadeMode = FADE_APPLY_ONCE;
    if (m_fAlpha >= 1.0f)
        m_fAlpha = 1.0f;
    ApplyAlpha();
}

void CsC_AlphaProp::ApplyAlpha()
{
    // Skipping here loses nothing, because m_fAlpha is kept and OnLoaded applies it later.
    if (m_pOwner == nullptr || !m_pOwner->IsLoaded())
        return;
    CsC_NodeHolder* pHolder = m_pOwner->GetNodeHolder();
    if (pHolder == nullptr)
        return;
    for (int32_t i = 0; i < pHolder->GetEntryCount(); ++i) {
        CsC_GeomEntry* pEntry = pHolder->GetEntry(i);
        if (pEntry == nullptr)
            continue;
        const int32_t nKind = pEntry->GetKind();
        if (nKind >= 2 && nKind <= 5)
            pEntry->SetAlpha(m_fAlpha);
    }
}

void CsC_AlphaProp::PostUpdate(float fDeltaTime)
{
    m_bOutOfRange = 0;
    if (m_bDistanceFade != 0 && m_pOwner != nullptr) {
        const NiPoint3 kOffset = UI::GetCameraView().GetCameraPos() - m_pOwner->GetPos();
        const float fDistance = kOffset.Length();
        const float fFadeDistance = m_pOwner->GetFadeDistance();
        // With a fade distance of 1000, fading out starts beyond 1000 and fading in below 900; in
        // between the current mode goes on.
        if (fFadeDistance < fDistance) {
            if (m_fAlpha > 0.0f)
                m_eFadeMode = FADE_OUT;
            m_bOutOfRange = 1;
        } else if (fFadeDistance - kDistanceBand > fDistance && m_fAlpha < 1.0f) {
            m_eFadeMode = FADE_IN;
        }
    }

    switch (m_eFadeMode) {
    case FADE_APPLY_ONCE:
        m_eFadeMode = FADE_NONE;
        if (m_fAlpha != 1.0f)
            ApplyAlpha();
        break;
    case FADE_IN:
        // At the default 0.8 s, a frame of 0.08 s adds 0.1, so a full fade takes about ten such
        // frames.
        m_fAlpha += fDeltaTime / m_fFadeTime;
        if (m_fAlpha >= 1.0f) {
            m_fAlpha = 1.0f;
            m_eFadeMode = FADE_NONE;
        }
        ApplyAlpha();
        break;
    case FADE_OUT:
        m_fAlpha -= fDeltaTime / m_fFadeTime;
        if (m_fAlpha <= 0.0f) {
            m_fAlpha = 0.0f;
            m_eFadeMode = FADE_NONE;
        }
        ApplyAlpha();
        break;
    default:
        break;
    }
}
