#pragma once
// What the default frame steps of Flow::CFlow need of the services above the shell: the engine facade
// (renderer frame, render target, frame timer, per-frame input), the camera, the sound manager, the
// focused edit box and the mouse cursor. The top of the client installs one implementation at start-up and overrides the
// services that exist; every default stands for a missing service and is skipped: the steps do
// nothing, the frame timer lets every frame through and no scene is begun.

#include <cstdint>

namespace App {
struct sAPP_MESSAGE;
}

namespace Flow {

class IFlowHost
{
public:
    virtual ~IFlowHost() = default;

    // --- the engine facade ---
    virtual void SetStencilClear(uint32_t /*uValue*/) {} // the renderer's stencil clear value
    virtual void UpdateEngine() {}                       // per-frame input and timer update
    virtual bool UpdateFrameRate() { return true; }      // the facade's frame timer; false skips the frame
    virtual bool BeginScene() { return false; }          // begins the renderer frame; false: no frame
    // Opens the frame's render target with clear flags 7: the post-effect scene target while a post
    // effect is on, else (and always with bDefaultGroup) the renderer's default group.
    virtual bool BeginTarget(bool /*bDefaultGroup*/) { return false; }
    virtual void EndTarget() {}
    virtual void EndScene() {}
    virtual void Present() {}

    // --- the others ---
    virtual void UpdateCamera() {}          // the camera's scene node, at time 0
    virtual void UpdateSound() {}           // the sound manager's per-frame update with the current time
    virtual void UpdateEditComposition() {} // the focused edit box takes the input method's composition

    // --- the mouse cursor ---
    // Every window message that reaches the top flow, before the flow's own handling.
    virtual void CursorMessage(const App::sAPP_MESSAGE& /*kMessage*/) {}
    virtual void CursorEndFrame() {}  // last in the update: the frame's button state ends
    virtual void CursorRenderIcon() {} // last in the render: the held icon
    // A flow begins, is covered, is uncovered or ends: a held icon is let go and the default shape set.
    virtual void CursorReset() {}
};

// The installed host, or a host without any service when none is installed. Never null.
IFlowHost& GetFlowHost();
// Installs a host (null restores the one without services) and returns the one it replaces (or null). The
// host must outlive every flow frame and every flow's entering and leaving (leaving resets the cursor
// through it).
IFlowHost* SetFlowHost(IFlowHost* pHost);

} // namespace Flow
