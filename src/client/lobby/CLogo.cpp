/*
 * Plays a list of centred pictures one after another and then sends the bound content on to the
 * login. Build fills the list and takes its size; Update moves through fade-in, hold and fade-out,
 * writing m_fAlpha and m_nIndex, from which Render draws the current group. Once the index reaches
 * the count, both Update and Render return at once, which also covers the time before Build.
 */
#include "client/lobby/CLogo.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cSprite.h"

#include <cmath>
#include <utility>

CLogo::~CLogo()
{
    m_kPictures.clear();
}

bool CLogo::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void CLogo::Build()
{
    m_fAlpha = 0.0f;
    m_nIndex = 0;
    AddLogo(kLogoFile, kLogoWidth, kLogoHeight);
    m_nState = STATE_FADE_IN;
    // Taken after AddLogo, because Update and Render go by this count and not by the list; a
    // picture added later would not be played.
    m_nCount = static_cast<int>(m_kPictures.size());
}

void CLogo::AddLogo(const char* szFile, int nWidth, int nHeight)
{
    auto pPicture = std::make_unique<sPICTURE>();
    auto pSprite = std::make_unique<cSprite>();
    // On 1024 x 768 the 125 x 87 logo lands at (449, 340), both halves rounded down.
    pSprite->Init(nullptr, (g_nScreenWidth - nWidth) / 2, (g_nScreenHeight - nHeight) / 2, nWidth, nHeight, szFile,
                  false, 1.0f, 1.0f, 1.0f);
    pPicture->kSprites.push_back(std::move(pSprite));
    m_kPictures.push_back(std::move(pPicture));
}

// An index out of range gives null. The picture group keeps ownership of the sprite.
cSprite* CLogo::GetSprite(int nGroup, int nSprite) const
{
    if (nGroup < 0 || nGroup >= static_cast<int>(m_kPictures.size()))
        return nullptr;
    const std::vector<std::unique_ptr<cSprite>>& kSprites = m_kPictures[static_cast<size_t>(nGroup)]->kSprites;
    return nSprite >= 0 && nSprite < static_cast<int>(kSprites.size()) ? kSprites[static_cast<size_t>(nSprite)].get()
                                                                       : nullptr;
}

void CLogo::Update()
{
    if (m_nIndex >= m_nCount)
        return;
    const float fDelta = g_fDeltaTime;
    switch (m_nState) {
    case STATE_FADE_IN:
        FadeIn(fDelta);
        break;
    case STATE_HOLD:
        Hold(fDelta);
        break;
    case STATE_FADE_OUT:
        FadeOut(fDelta);
        break;
    default:
        break;
    }
}

// Each phase ends on the first step whose time exceeds the phase's length; what lies beyond is dropped.
void CLogo::FadeIn(float fDelta)
{
    m_fTime += fDelta;
    // Seconds serve directly as alpha, 0.25 s giving 0.25, which fits only while kFadeInTime is 1.
    // An overshoot is cut to 1 below.
    m_fAlpha = std::fabs(m_fTime);
    if (m_fTime > kFadeInTime) {
        m_nState = STATE_HOLD;
        m_fTime = 0.0f;
        m_fAlpha = 1.0f;
    }
}

void CLogo::Hold(float fDelta)
{
    m_fTime += std::fabs(fDelta);
    if (m_fTime > kHoldTime) {
        m_nState = STATE_FADE_OUT;
        m_fTime = 0.0f;
    }
}

void CLogo::FadeOut(float fDelta)
{
    m_fTime += std::fabs(fDelta);
    m_fAlpha = 1.0f - m_fTime;
    if (m_fTime <= kFadeOutTime)
        return;
    m_fTime = 0.0f;
    m_fAlpha = 0.0f;
    ++m_nIndex;
    // With one logo the index goes from 0 to 1, equal to the count, so GotoLogin is called once
    // and later updates stop at the index test.
    if (m_nIndex < m_nCount) {
        m_nState = STATE_FADE_IN;
        return;
    }
    m_nState = STATE_FINISHED;
    if (m_kContents != nullptr)
        m_kContents->GotoLogin();
}

void CLogo::Render()
{
    if (m_nIndex >= m_nCount)
        return;
    sPICTURE& kPicture = *m_kPictures[static_cast<size_t>(m_nIndex)];
    for (const std::unique_ptr<cSprite>& pSprite : kPicture.kSprites) {
        pSprite->SetAlpha(m_fAlpha);
        pSprite->Render();
    }
    if (kPicture.kLines.GetSize() > 0) {
        kPicture.kLines.SetAlpha(m_fAlpha);
        // Multiplying before dividing matters, since 470 / 768 alone is 0 in integers. A height of
        // 1080 gives y 660.
        kPicture.kLines.Render(g_nScreenWidth / 2, g_nScreenHeight * 470 / 768, kLineGap, cText::ALIGN_CENTER);
    }
}

void CLogo::ResetDevice()
{
    // Covers the groups not on screen too, as they may still be drawn later.
    for (const std::unique_ptr<sPICTURE>& pPicture : m_kPictures) {
        pPicture->kLines.ResetDevice();
        for (const std::unique_ptr<cSprite>& pSprite : pPicture->kSprites)
            pSprite->ResetDevice();
    }
}
