#pragma once
// One screen a flow frames: a lobby page, the data trade centre, the battle registration or result, the
// relocation page. The flow owns it from its Initialize to its Uninitialize, asks it to set itself up
// (which also makes it an observer of its content) and, when that answers true, to load its layout and
// textures; then it forwards the frame steps. Every base body is the screen that does nothing, so a flow
// runs the same whether its screen class exists yet or not.

#include <cstdint>

namespace App {
struct sAPP_MESSAGE;
}

namespace Flow {

class IFlowScreen
{
public:
    virtual ~IFlowScreen() = default;

    virtual bool Setup() { return true; } // true: load it
    virtual void Load() {}
    virtual void Update() {} // the logic step (skipped while a message box is open)
    // The frame's update with its length (seconds) and the current game time (seconds).
    virtual void UpdateFrame(float /*fFrameTime*/, double /*dCurrentTime*/) {}
    // A special screen over the world: the frame's length and the window manager's mouse answer.
    virtual void UpdateOverWorld(float /*fFrameTime*/, int /*nMouseResult*/) {}
    virtual intptr_t MsgProc(const App::sAPP_MESSAGE& /*kMessage*/) { return 0; }
    virtual void RenderBackground() {}
    virtual void Render3D() {}
    virtual void RenderScreenUI() {} // the interface pass
    virtual void ResetDevice() {}    // device objects built again after a device reset
};

// A new screen for the flow id, owned by the caller; null when the flow has no screen (or its class does
// not exist yet).
IFlowScreen* CreateFlowScreen(int nFlowID);

using FlowScreenFactoryFn = IFlowScreen* (*)(int nFlowID);
// Installs a factory (null restores the client's own) and returns the one it replaces (null for the
// client's own).
FlowScreenFactoryFn SetFlowScreenFactory(FlowScreenFactoryFn pfnFactory);

} // namespace Flow
