#pragma once
// One on-screen announcement of the global message list (cGlobalMessage): an animated background that
// fades in, holds and fades out, with its text lines fading in, holding and fading out over it. The three
// kinds (cFileBless, cLevelUpMsg, cRandomRegen) share this layout; each builds its own line of texts.
//
// States of the background and of every line: 0 fading in, 1 holding, 2 fading out, 3 done.

#include "client/ui/cSpriteAni.h"
#include "client/ui/cText.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>

class cGlobal
{
public:
    enum eSTATE : int32_t { STATE_FADE_IN = 0, STATE_HOLD = 1, STATE_FADE_OUT = 2, STATE_DONE = 3 };
    static constexpr int kBackgroundFrames = 20;
    static constexpr float kBackgroundFrameTime = 0.05f;
    static constexpr float kLineHold = 4.0f;       // seconds a line stays at full opacity
    static constexpr float kBackgroundHold = 5.0f; // the hold counter one line adds
    // The colours of the announcement texts.
    static constexpr float kGrey[3] = {0.98f, 0.98f, 0.98f};
    static constexpr float kBlue[3] = {0.0f, 0.0f, 1.0f};
    static constexpr float kGold[3] = {0.871f, 0.8f, 0.188f};
    static constexpr float kCream[3] = {0.984f, 0.957f, 0.741f};
    static constexpr int kPointSize = 15;

    cGlobal() = default;
    virtual ~cGlobal();
    cGlobal(const cGlobal&) = delete;
    cGlobal& operator=(const cGlobal&) = delete;

    // One frame of the announcement; answers the background state after it.
    virtual int Update(float fElapsed) = 0;
    // Draws the background (while active) and the lines; false when it has no line.
    virtual bool Render() = 0;

    int GetBackgroundState() const { return m_nBackState; }
    float GetBackgroundAlpha() const { return m_fBackAlpha; }
    float GetHoldCounter() const { return m_fHold; }
    bool IsActive() const { return m_bActive; }
    const cSpriteAni& GetBackground() const { return m_kBackground; }

    // One step of a line's fade (single precision, each value stored before it is compared, at most one
    // transition a step, the time left over at a transition dropped): in 1 s, held 4 s, out in 0.5 s.
    // True when this step ended the fade-out (the caller releases the line's texts).
    static bool StepLineFade(float& fAlpha, float& fHold, int32_t& nState, float fElapsed);
    // A text of the engine's first font (shadowed) at the point size and colour; the caller owns it.
    static std::unique_ptr<cText> MakeText(const std::wstring& kText, int nPointSize, const float (&afColor)[3]);
    // Places texts side by side on one row at y, the group centred on the screen's middle (integer
    // halves); null entries are skipped.
    static void PlaceRow(const std::unique_ptr<cText>* apTexts, int nCount, int y);
    // Draws the texts at the alpha; null entries are skipped.
    static void RenderTexts(const std::unique_ptr<cText>* apTexts, int nCount, float fAlpha);

protected:
    // The background animation at a screen place, from numbered frames "<base>01.tga" on.
    void InitBackground(const char* szBase, int nWidth, int nHeight, int x, int y);
    // A line was added: the hold counter is set to 5 for the first line, else raised by 5 (when the kind
    // counts it that way), the announcement becomes active and its background starts fading in.
    void StartLine(bool bCountHold, bool bFirstLine);
    // The background's step (the animation advances by fAnimationTime). bHoldAtFadeIn: the hold counter
    // becomes 5 when the fade-in ends; bClearHoldAtEnd: it becomes 0 when the fade-out ends.
    void UpdateBackground(float fElapsed, float fAnimationTime, bool bHoldAtFadeIn, bool bClearHoldAtEnd);
    void RenderBackground();

    int32_t m_nBackState = STATE_FADE_IN;
    float m_fBackAlpha = 0.0f;
    float m_fHold = 0.0f;
    bool m_bActive = false;
    cSpriteAni m_kBackground;
};

// A line of an announcement: its texts (owned; a field is null once released), the opacity they are
// drawn with, the time left at full opacity (set to 4 when the fade-in ends) and the state.
template <int N> struct TGlobalLine
{
    static constexpr int kTextCount = N;

    // One fade step with the frame time; answers the state after it. The step that ends the fade-out
    // releases the texts.
    int32_t UpdateFade(const float* pfElapsed)
    {
        if (cGlobal::StepLineFade(fAlpha, fHold, nState, *pfElapsed))
            ReleaseTexts();
        return nState;
    }
    // Deletes every text still held and sets the opacity to 0; the state stays. Safe to call again.
    void ReleaseTexts()
    {
        for (std::unique_ptr<cText>& pText : apText)
            pText.reset();
        fAlpha = 0.0f;
    }

    std::unique_ptr<cText> apText[N];
    float fAlpha = 0.0f;
    float fHold = 0.0f;
    int32_t nState = cGlobal::STATE_FADE_IN;
};

// The line walk every kind shares. A line in state 2 lets the walk go on (the next one fades in while
// it fades out), a finished line is released and unlinked, a line in state 0 or 1 ends the walk.
template <class LINE> void UpdateGlobalLines(std::list<std::unique_ptr<LINE>>& kLines, float fElapsed)
{
    for (auto it = kLines.begin(); it != kLines.end();) {
        LINE* pLine = it->get();
        const int nState = pLine->UpdateFade(&fElapsed);
        if (nState == cGlobal::STATE_DONE) {
            pLine->ReleaseTexts();
            it = kLines.erase(it);
            continue;
        }
        if (nState != cGlobal::STATE_FADE_OUT)
            return;
        ++it;
    }
}

// Draws the lines from the oldest, up to and including the first in state 0 or 1.
template <class LINE> void RenderGlobalLines(const std::list<std::unique_ptr<LINE>>& kLines)
{
    for (const std::unique_ptr<LINE>& pLine : kLines) {
        cGlobal::RenderTexts(pLine->apText, LINE::kTextCount, pLine->fAlpha);
        if (pLine->nState == cGlobal::STATE_FADE_IN || pLine->nState == cGlobal::STATE_HOLD)
            return;
    }
}

// The kinds' common body: the lines of texts of N texts each, the walk that advances them, the drawing and
// the release of the lines left.
template <int N> class TGlobalAnnouncement : public cGlobal
{
public:
    using sLINE = TGlobalLine<N>;

    bool Render() override
    {
        RenderBackground();
        RenderGlobalLines(m_kLines);
        return !m_kLines.empty();
    }
    const std::list<std::unique_ptr<sLINE>>& GetLines() const { return m_kLines; }

protected:
    // The line (opacity 0, fading in) joins the end and the background starts fading in.
    void AppendLine(std::unique_ptr<sLINE> pLine, bool bCountHold)
    {
        const bool bFirst = m_kLines.empty();
        m_kLines.push_back(std::move(pLine));
        StartLine(bCountHold, bFirst);
    }
    // The background's step with its own time, then the lines' with the frame time.
    int UpdateAll(float fElapsed, float fBackgroundTime, bool bHoldAtFadeIn, bool bClearHoldAtEnd)
    {
        UpdateBackground(fBackgroundTime, fBackgroundTime, bHoldAtFadeIn, bClearHoldAtEnd);
        UpdateGlobalLines(m_kLines, fElapsed);
        return m_nBackState;
    }

    std::list<std::unique_ptr<sLINE>> m_kLines;
};

