#pragma once
// The base of every flow: one screen state's set-up, per-frame update, input and drawing. The flow
// manager creates a flow when its id goes on the stack, enters it at once, gives it a frame every
// main-loop pass (unless its frame-skip flag is set), passes it the window messages while it is the top,
// and leaves and deletes it when its id leaves the stack.
//
// A frame (RunFrame): UpdateTime (false ends the frame), BeginFrame, Update (skipped while paused),
// PostUpdate, Render. Render: PreRender, the cursor's end of frame, BeginScene and BeginTarget (either
// false ends it), then RenderBackground, Render3D, Render3DExtra, RenderOverlay, the cursor's held icon,
// EndTarget, EndScene, Present. Entering, leaving, being covered and being uncovered reset the cursor
// (a held icon is let go); the flow manager hands each message to the cursor before the top flow's
// MsgProc. The steps that reach the engine, camera, sound, edit box or cursor go through the installed
// IFlowHost.

#include "client/shell/flow/IFlowState.h"

#include <cstdint>

namespace App {
struct sAPP_MESSAGE;
}

namespace Flow {

class CFlow : public IFlowState
{
public:
    explicit CFlow(int nFlowID);
    // A derived flow's destructor runs first; a flow still entered then runs the base's OnLeave and
    // Uninitialize (not the derived ones, which are gone by then).
    ~CFlow() override;

    // --- driven by the flow manager ---
    // When not entered and Initialize succeeds: active = IsActive(), entered, cursor reset.
    void Enter() override;
    // When entered: OnLeave, inactive, Uninitialize, not entered, cursor reset.
    void Leave(int nNextFlowID) override;
    void Frame() override;                // RunFrame
    // The cursor reset; a flow that overrides them calls these first.
    void OnCovered(int nNewFlowID) override;
    void OnUncovered(int nTargetFlowID) override;
    // Nonzero: the message is handled.
    virtual intptr_t MsgProc(const App::sAPP_MESSAGE& kMessage);
    virtual bool IsAvailable(); // true (the manager does not ask)
    // After a device reset (bBefore false) or before it; false refuses the reset.
    virtual bool OnDeviceReset(bool bBefore, void* pUserData);
    // Told to every stacked flow when a request is accepted, before it runs.
    virtual void OnChangeRequested(int nFlowID);
    virtual void OnPushRequested(int nFlowID);
    virtual void OnPopRequested();

protected:
    // --- the flow's own steps ---
    virtual bool Initialize(); // the renderer's stencil clear value becomes 0; true
    virtual void Uninitialize();
    virtual void RunFrame();
    virtual bool IsActive(); // true
    virtual void OnLeave();
    virtual void BeginFrame(); // engine input and timer, camera, sound, edit-box composition
    virtual bool UpdateTime(); // the engine facade's frame timer
    virtual void Update();     // the logic step; skipped while paused
    virtual void PreRender();
    virtual void PostUpdate();
    virtual void Render();
    virtual bool BeginScene();
    virtual bool BeginTarget(); // the logo flow always uses the default group
    virtual void Render3D();
    virtual void Render3DExtra();
    virtual void RenderBackground();
    virtual void RenderOverlay();
    virtual void EndTarget();
    virtual void EndScene();
    virtual void Present();

public:
    int GetFlowID() const { return m_nFlowID; }
    bool IsEntered() const { return m_bEntered != 0; }
    bool IsAlive() const { return m_bAlive != 0; }
    // A flow whose frame-skip flag is set gets no frame (the covered character selection, in-game and
    // battle flows set it).
    bool IsFrameSkipped() const { return m_bFrameSkip != 0; }
    void SetFrameSkip(bool bSkip) { m_bFrameSkip = bSkip ? 1 : 0; }
    bool IsActiveFlow() const { return m_bActive != 0; }
    // Set and cleared by CFlowMgr::SuspendAll and ResumeAll.
    bool IsPaused() const { return m_bPaused != 0; }
    void SetPaused(bool bPaused) { m_bPaused = bPaused ? 1 : 0; }

private:
    int32_t m_nFlowID;
    int32_t m_bEntered = 0;
    int32_t m_bAlive = 1; // 1 from construction to destruction
    int32_t m_bFrameSkip = 0;
    int32_t m_bActive = 0;
    int32_t m_bPaused = 0;
};

} // namespace Flow
