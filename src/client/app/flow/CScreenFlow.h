#pragma once
// The base of the flows that own a screen fade and, most of them, one screen object (IFlowScreen): both
// exist from Initialize to Uninitialize. The first fade is a fade-in over a new overlay; every later one
// (the fade-outs on requests, the fade-in when the flow is uncovered) keeps that overlay. A running fade
// suspends the flow manager, so a requested change runs only after the screen has faded out.

#include "client/app/flow/IFlowScreen.h"
#include "client/shell/flow/CFlow.h"
#include "client/ui/CFade.h"

#include <cstdint>
#include <memory>

namespace Flow {

class CScreenFlow : public CFlow
{
public:
    explicit CScreenFlow(int nFlowID);
    ~CScreenFlow() override;

    IFlowScreen* GetScreen() const { return m_pScreen.get(); }
    CFade* GetFade() const { return m_pFade.get(); }

protected:
    // The screen of this flow id from the screen factory (none: the flow runs without one).
    void CreateScreen();
    // The screen's set-up; when it answers true, its load.
    void LoadScreen();
    void DeleteScreen() { m_pScreen.reset(); }
    void CreateFade(); // and its fade-in
    void DeleteFade() { m_pFade.reset(); }
    void FadeOut(); // CFade::Restart, mode 2
    void FadeIn();  // CFade::Restart, mode 1

    // --- the steps of a framed screen ---
    // The open message box's update, or else the screen's logic step.
    void UpdateScreenOrBoxes();
    // The screen's message, unless a message box is open.
    void PassMessageToScreen(const App::sAPP_MESSAGE& kMessage);
    // Contents, the first notice panel, the fade, the screen (frame time, current time), the tooltips.
    void UpdateScreenFrame();
    // Camera on the renderer, the screen's 3D part, the sorted list and post effect.
    void RenderScreen3D();
    // Screen-space camera, the screen's interface, tooltips, the first notice panel, message boxes, last
    // the fade (which also ends a finished fade).
    void RenderScreenOverlay();

private:
    uint32_t m_uWord = 0;
    std::unique_ptr<IFlowScreen> m_pScreen;
    std::unique_ptr<CFade> m_pFade;
};

} // namespace Flow
