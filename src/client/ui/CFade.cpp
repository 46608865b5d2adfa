// CFade: start, advance, draw and end a screen fade.
#include "client/ui/CFade.h"

#include "client/shell/ClientTick.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/flow/CFlowMgr.h"

namespace {

// Runs a timed black overlay and holds the flows while it lasts. Start or Restart resets the clock
// and suspends the flows, Update only counts the time down, and Render turns the time left into
// alpha. The end is detected in Render, so a fade that is updated but not drawn never resumes the
// flows.
void SuspendFlows()
{
    if (g_pFlowMgr != nullptr)
        g_pFlowMgr->SuspendAll();
}

void ResumeFlows()
{
    if (g_pFlowMgr != nullptr)
        g_pFlowMgr->ResumeAll();
}

void Announce(int nEvent)
{
    FireGameEvent(nEvent, nullptr);
}

} // namespace

CFade::CFade() = default;

CFade::~CFade() = default;

void CFade::Begin(int nMode, float fDuration)
{
    m_uLastTick = GetClientTick();
    m_fRemaining = fDuration;
    m_fTotal = fDuration;
    m_nMode = nMode;
    m_bFinished = 0;
}

void CFade::Start(int nMode, float fDuration)
{
    Begin(nMode, fDuration);
    m_kOverlay.InitColor(nullptr, 0, 0, g_nScreenWidth, g_nScreenHeight, 0.0f, 0.0f, 0.0f, 1.0f, false);
    SuspendFlows();
}

void CFade::Restart(int nMode, float fDuration)
{
    Begin(nMode, fDuration);
    m_kOverlay.SetColor(0.0f, 0.0f, 0.0f);
    SuspendFlows();
}

void CFade::Update()
{
    if (m_bFinished)
        return;
    const uint32_t uNow = GetClientTick();
    // Unsigned subtraction keeps the step right when the tick counter wraps past its maximum;
    // 0.001 turns milliseconds into seconds.
    m_fLastStep = static_cast<float>(uNow - m_uLastTick) * 0.001f;
    m_uLastTick = uNow;
    m_fRemaining -= m_fLastStep;
    if (m_fRemaining < 0.0f)
        m_fRemaining = 0.0f;
}

void CFade::Render()
{
    if (m_bFinished)
        return;
    // A fade of no length has nothing to show between its ends: its first frame is its last (and
    // 0 / 0 would give no alpha at all).
    float a = m_fTotal > 0.0f ? m_fRemaining / m_fTotal : 0.0f;
    // With 0.5 of 2 seconds left the ratio is 0.25: a fade in draws at 0.25, a fade out at 0.75.
    if (m_nMode == MODE_OUT)
        a = 1.0f - a;
    if (m_nMode == MODE_IN && a <= 0.0f) {
        m_bFinished = 1;
        ResumeFlows();
        Announce(GE_FADE_IN_DONE);
        a = 0.0f;
    } else if (m_nMode == MODE_OUT && a >= 1.0f) {
        // Marked finished before the event goes out, so a listener that restarts this fade does
        // not have its cleared flag overwritten.
        m_bFinished = 1;
        ResumeFlows();
        Announce(GE_FADE_OUT_DONE);
        a = 1.0f;
    }
    m_kOverlay.SetAlpha(a);
    m_kOverlay.Render();
}
