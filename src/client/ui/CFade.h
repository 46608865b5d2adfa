#pragma once
// The screen fade: a black full-screen sprite whose opacity follows the remaining time, darkening the
// screen (fade out) or revealing it (fade in). Each flow that fades owns one. While a fade runs the flow
// manager is suspended; the frame that draws the end resumes it and announces the fade on the game-event
// bus (GE_FADE_IN_DONE, GE_FADE_OUT_DONE). Time comes from the client's millisecond clock. Main thread only.

#include "client/ui/cSprite.h"

#include <cstdint>

class CFade
{
public:
    enum eMODE : int { MODE_NONE = 0, MODE_IN = 1, MODE_OUT = 2 };

    CFade();
    virtual ~CFade();
    CFade(const CFade&) = delete;
    CFade& operator=(const CFade&) = delete;

    // Begins a fade of the duration (seconds) over a new black overlay of the screen's size.
    void Start(int nMode, float fDuration);
    // Begins a fade with the existing overlay, recoloured black (its alpha kept).
    void Restart(int nMode, float fDuration);
    // Advances the time; once a frame. Stops counting at 0.
    void Update();
    // Draws the overlay; the first frame that finds the time run out ends the fade. Once a frame.
    void Render();

    bool IsFinished() const { return m_bFinished != 0; }
    int GetMode() const { return m_nMode; }
    float GetRemaining() const { return m_fRemaining; }
    float GetTotal() const { return m_fTotal; }
    float GetLastStep() const { return m_fLastStep; }

private:
    // Step 1 of Start and Restart: the clock, the times and the mode.
    void Begin(int nMode, float fDuration);

    cSprite m_kOverlay;
    float m_fRemaining = 0.0f;
    float m_fTotal = 0.0f;
    int m_nMode = MODE_NONE;
    int m_bFinished = 1;
    float m_fLastStep = 0.0f;
    uint32_t m_uLastTick = 0;
};
