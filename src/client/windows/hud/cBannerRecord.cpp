/*
 * Builds, times and draws one banner, with a single alpha shared by its text and picture. After
 * Build the owner calls Update and Render each frame, and nState selects the step Update takes.
 * When the fade-out ends, the contents are released but nState stays as it was, so the owner has
 * to move it on before the next Update.
 */
#include "client/windows/hud/cBannerRecord.h"

void sBANNER_RECORD::Build(const std::wstring& kString, int nPointSize, const char* szPicture, int nWidth, int nHeight)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nPointSize, 0.98f, 0.98f, 0.98f);
    kInfo.uAlign = cText::ALIGN_CENTER;
    kInfo.SetText(kString);
    kText.Init(nullptr, 0, 0, kInfo, false);
    bPicture = szPicture != nullptr;
    if (bPicture)
        kPicture.Init(nullptr, 0, 0, nWidth, nHeight, szPicture, false, 1.0f, 1.0f, 1.0f);
}

bool sBANNER_RECORD::Update(float fElapsed, float fHoldTime, bool& bEnded)
{
    bEnded = false;
    switch (nState) {
    case STATE_FADE_IN:
        fAlpha += fElapsed;
        // The overshoot past 1 is dropped, and the hold starts with its full time.
        if (fAlpha > 1.0f) {
            fAlpha = 1.0f;
            nState = STATE_HOLD;
            fHold = fHoldTime;
            return true;
        }
        return false;
    case STATE_HOLD:
        fHold -= fElapsed;
        if (fHold < 0.0f)
            nState = STATE_FADE_OUT;
        return false;
    case STATE_FADE_OUT:
        fAlpha -= 2.0f * fElapsed;
        if (fAlpha < 0.0f) {
            Release();
            bEnded = true;
        }
        return false;
    default:
        return false;
    }
}

void sBANNER_RECORD::Render(int x, int y, int nTextX, int nTextY)
{
    if (bPicture) {
        kPicture.SetAlpha(fAlpha);
        kPicture.RenderAt(x, y);
    }
    kText.SetAlpha(fAlpha);
    kText.RenderAlign(nTextX, nTextY, cText::ALIGN_CENTER);
}

void sBANNER_RECORD::Release()
{
    kText.Delete();
    kPicture.Delete();
    bPicture = false;
}
