#pragma once
// The world (flow 9): entered once for each stay in the world, after the loading screen; the special
// screens are pushed over it. While covered it skips its frames; uncovered, it fades in again. Leaving
// it ends the stay: the window manager and the protocol clients go and the settings are saved.

#include "client/app/flow/CWorldFlow.h"

namespace Flow {

class CInGameFlow final : public CWorldFlow
{
public:
    CInGameFlow();

    void Enter() override;  // windows set up; contents: OnGameEnter, OnGameShow
    void Leave(int nNextFlowID) override; // contents: OnGameLeave, OnGameHide; camera occlusion dropped
    void OnCovered(int nNewFlowID) override;
    void OnUncovered(int nTargetFlowID) override;
    void OnPushRequested(int nFlowID) override;   // fade out
    void OnChangeRequested(int nFlowID) override; // fade out

protected:
    bool Initialize() override;
    // In this order: the world-left flag, cursor, fade; the player data's world state; the controller's
    // scene mode 0, its enchant-card scene and map; the window manager; the quest arrow, the loader
    // queues, the terrain, the NPC target; the protocol clients (the enter-world routing back on the
    // gate) and the player character; the character's settings files and "OPTION.info"; the
    // settings-saved flag.
    void Uninitialize() override;
    void PreRender() override;
    void Render3D() override;
    void RenderOverlay() override;
};

} // namespace Flow
