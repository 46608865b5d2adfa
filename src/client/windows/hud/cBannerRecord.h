#pragma once
// One wide banner of the region keeper (cRegionBanner) or the achievement list (cAchieveBannerList): a
// text over a picture, fading in, holding and fading out at twice the fade-in speed. It owns its text and
// picture.

#include "client/ui/cSprite.h"
#include "client/ui/cText.h"

#include <cstdint>
#include <string>

struct sBANNER_RECORD
{
    enum eSTATE : int32_t { STATE_FADE_IN = 0, STATE_HOLD = 1, STATE_FADE_OUT = 2, STATE_DONE = 3 };

    sBANNER_RECORD() = default;
    ~sBANNER_RECORD() { Release(); }
    sBANNER_RECORD(const sBANNER_RECORD&) = delete;
    sBANNER_RECORD& operator=(const sBANNER_RECORD&) = delete;

    // The text (engine's first font, grey 0.98) and, when a file is given, the picture (white).
    void Build(const std::wstring& kText, int nPointSize, const char* szPicture, int nWidth, int nHeight);
    // One step with the frame seconds; the hold lasts fHoldTime once the fade-in ends. True when this
    // step entered the hold; bEnded is set when the fade-out ended (text and picture released; the state
    // is left for the owner to set).
    bool Update(float fElapsed, float fHoldTime, bool& bEnded);
    // Picture at (x, y), text centred at (nTextX, nTextY), both at the banner's alpha.
    void Render(int x, int y, int nTextX, int nTextY);
    void Release();

    cText kText;
    cSprite kPicture;
    bool bPicture = false;
    float fAlpha = 0.0f;
    float fHold = 0.0f;
    int32_t nKind = 0;
    int32_t nState = STATE_FADE_IN;
};
