/*
 * Runs a two-way alpha ramp on one owned sprite. Init makes the sprite and restarts the ramp,
 * Update moves it and hands the alpha over, and Render draws it. Without a sprite the drawing
 * calls do nothing.
 */
#include "client/windows/common/cButtonGlow.h"

#include "client/ui/cSprite.h"
#include "engine/main/scene/NiAlphaProperty.h"

cButtonGlow::cButtonGlow() = default;

cButtonGlow::~cButtonGlow()
{
    Delete();
}

void cButtonGlow::Init(cWindow* pParent, int x, int y, int nWidth, int nHeight)
{
    // Lets Init run again: the old sprite is released before its replacement is made.
    Delete();
    m_pSprite = std::make_unique<cSprite>();
    m_pSprite->Init(pParent, x, y, nWidth, nHeight, kTexture, false, 1.0f, 1.0f, 1.0f);
    if (NiAVObject* pQuad = m_pSprite->GetScreen()) {
        if (auto* pAlpha = static_cast<NiAlphaProperty*>(pQuad->GetPropertyByType(NiProperty::TYPE_ALPHA)))
            pAlpha->SetFlags(static_cast<uint16_t>(pAlpha->GetFlags() & kFlagMask));
    }
    m_fAlpha = 0.0f;
    m_bRising = true;
    m_pSprite->SetAlpha(m_fAlpha);
}

void cButtonGlow::Delete()
{
    if (m_pSprite != nullptr)
        m_pSprite->Delete();
    m_pSprite.reset();
}

void cButtonGlow::Update(float fElapsed)
{
    if (m_bRising) {
        m_fAlpha += fElapsed * kRiseSpeed;
        // Overshoot is cut off: at 0.2, a frame of 0.4 seconds gives 0.3, which becomes 0.25, and
        // the fall starts next frame.
        if (m_fAlpha >= kTop) {
            m_fAlpha = kTop;
            m_bRising = false;
        }
    } else {
        m_fAlpha -= fElapsed * kFallSpeed;
        if (m_fAlpha <= 0.0f) {
            m_fAlpha = 0.0f;
            m_bRising = true;
        }
    }
    if (m_pSprite != nullptr)
        m_pSprite->SetAlpha(m_fAlpha);
}

void cButtonGlow::Render()
{
    if (m_pSprite != nullptr)
        m_pSprite->Render();
}

void cButtonGlow::ResetDevice()
{
    if (m_pSprite != nullptr)
        m_pSprite->ResetDevice();
}
