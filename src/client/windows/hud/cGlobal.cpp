/*
 * Gives announcements their common parts: making and centring texts, and two separate fades, one
 * per text line and one for the animated background. Both go through fade in, hold and fade out by
 * elapsed time. A new line restarts the background's fade through StartLine, while each line's own
 * opacity, hold and state are passed in by the caller.
 */
#include "client/windows/hud/cGlobal.h"

#include "client/shell/ShellGlobals.h"

cGlobal::~cGlobal()
{
    m_kBackground.Delete();
}

bool cGlobal::StepLineFade(float& fAlpha, float& fHold, int32_t& nState, float fElapsed)
{
    switch (nState) {
    case STATE_FADE_IN:
        fAlpha = fAlpha + fElapsed;
        if (fAlpha > 1.0f) {
            fAlpha = 1.0f;
            fHold = kLineHold;
            nState = STATE_HOLD;
        }
        return false;
    case STATE_HOLD:
        fHold = fHold - fElapsed;
        if (fHold < 0.0f)
            nState = STATE_FADE_OUT;
        return false;
    case STATE_FADE_OUT:
        fAlpha = fAlpha - 2.0f * fElapsed;
        if (fAlpha < 0.0f) {
            nState = STATE_DONE;
            return true;
        }
        return false;
    default:
        return false;
    }
}

std::unique_ptr<cText> cGlobal::MakeText(const std::wstring& kText, int nPointSize, const float (&afColor)[3])
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nPointSize, afColor[0], afColor[1], afColor[2]);
    kInfo.SetText(kText);
    auto pText = std::make_unique<cText>();
    pText->Init(nullptr, 0, 0, kInfo, false);
    return pText;
}

void cGlobal::PlaceRow(const std::unique_ptr<cText>* apTexts, int nCount, int y)
{
    int nTotal = 0;
    for (int i = 0; i < nCount; ++i)
        if (apTexts[i] != nullptr)
            nTotal += apTexts[i]->GetWidth();
    // Texts of 100 and 60 pixels on a 1024-wide screen start at 512 - 80 = 432 and 532. Null
    // entries take no room.
    int x = g_nScreenWidth / 2 - nTotal / 2;
    for (int i = 0; i < nCount; ++i) {
        if (apTexts[i] == nullptr)
            continue;
        apTexts[i]->SetPos(x, y);
        x += apTexts[i]->GetWidth();
    }
}

void cGlobal::RenderTexts(const std::unique_ptr<cText>* apTexts, int nCount, float fAlpha)
{
    for (int i = 0; i < nCount; ++i) {
        if (apTexts[i] == nullptr)
            continue;
        apTexts[i]->SetAlpha(fAlpha);
        apTexts[i]->Render();
    }
}

void cGlobal::InitBackground(const char* szBase, int nWidth, int nHeight, int x, int y)
{
    m_kBackground.Init(cSpriteAni::PLAY_LOOP, nullptr, x, y, nWidth, nHeight, szBase, "tga", kBackgroundFrames, false,
                       0, 0, cSpriteAni::SOURCE_FILES, 0);
    m_kBackground.SetFrameTime(kBackgroundFrameTime);
    m_kBackground.SetAlpha(0.0f);
}

void cGlobal::StartLine(bool bCountHold, bool bFirstLine)
{
    // The first line sets the hold and later ones extend it. Opacity is not reset, so a background
    // caught fading out at 0.4 rises again from 0.4.
    if (bCountHold)
        m_fHold = bFirstLine ? kBackgroundHold : m_fHold + kBackgroundHold;
    m_bActive = true;
    m_nBackState = STATE_FADE_IN;
}

void cGlobal::UpdateBackground(float fElapsed, float fAnimationTime, bool bHoldAtFadeIn, bool bClearHoldAtEnd)
{
    if (!m_bActive)
        return;
    switch (m_nBackState) {
    case STATE_FADE_IN:
        m_fBackAlpha += fElapsed;
        if (m_fBackAlpha > 1.0f) {
            m_fBackAlpha = 1.0f;
            m_nBackState = STATE_HOLD;
            // This overwrites any hold that StartLine added up.
            if (bHoldAtFadeIn)
                m_fHold = kBackgroundHold;
        }
        break;
    case STATE_HOLD:
        m_fHold -= fElapsed;
        // The hold ends at 1, not 0, and the fade-out then uses up about that last unit.
        if (m_fHold < 1.0f)
            m_nBackState = STATE_FADE_OUT;
        break;
    case STATE_FADE_OUT:
        m_fBackAlpha -= fElapsed;
        if (m_fBackAlpha < 0.0f) {
            m_fBackAlpha = 0.0f;
            m_nBackState = STATE_DONE;
            if (bClearHoldAtEnd)
                m_fHold = 0.0f;
        }
        break;
    default:
        // Reached one update after the fade-out ends; from then on nothing is updated or drawn
        // until StartLine.
        m_bActive = false;
        break;
    }
    m_kBackground.SetAlpha(m_fBackAlpha);
    float fStep = fAnimationTime;
    m_kBackground.Update(&fStep);
}

void cGlobal::RenderBackground()
{
    if (m_bActive)
        m_kBackground.Render();
}
