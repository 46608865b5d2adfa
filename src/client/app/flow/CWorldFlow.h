#pragma once
// The base of the flows shown while the player is in the world (in-game, organisation centre, data
// trade centre, battle registration, battle, battle result, server relocation). Unlike the lobby flows
// they update and draw the world objects, the window manager and the game input every frame; the steps
// they share are here, each flow puts them together as its own screen needs.
//
// Files: CWorldFlow.cpp (frame steps), CInGameFlow.cpp, CSideScreenFlows.cpp (organisation centre, data
// trade centre, battle), CBattleScreenFlow.cpp (registration, result, relocation).

#include "client/app/flow/CScreenFlow.h"

namespace Flow {

class CWorldFlow : public CScreenFlow
{
public:
    explicit CWorldFlow(int nFlowID);
    // The world's input: the game input gets the message (the cursor had it from the flow manager).
    intptr_t MsgProc(const App::sAPP_MESSAGE& kMessage) override;

protected:
    // What a world update drives besides the shared steps.
    enum eDRIVE : int {
        DRIVE_WORLD,  // the game input and the in-game controller, then the shared elements
        DRIVE_SCREEN, // the screen, with the window manager's mouse answer
        DRIVE_KEST,   // the game input and the in-game controller; the tooltips after the window manager
    };
    // Contents, notice panels, tooltips, fade, the frame's server time, the window manager (and what
    // eDrive says), the camera, the sky and weather.
    void UpdateWorld(eDRIVE eDrive);
    // The in-game controller's render (with the shadow pass when the world's shadow flag is set) and the
    // sorted list and post effect, while the post-effect mode is below 2.
    void RenderWorld3D();
    // Screen-space camera, the controller's post pass, windows, both notice panels, the notice banner,
    // tooltips, message boxes, fade.
    void RenderWorldOverlay();
    // Screen-space camera, windows, tooltips, the controller's post pass (bPost), the first notice panel,
    // the notice banner (bBanner), message boxes, fade.
    void RenderSpecialOverlay(bool bPost, bool bBanner);
    // The mini map (13) and the tracked-quest list (63) shown, the simplified view (130) opened and shown.
    static void SetUpWorldWindows();
    // Every shown window told of the flow change, the closed ones deleted, the others hidden for a
    // special screen; and the way back.
    static void EnterSpecialScreen();
    static void LeaveSpecialScreen();
    // The notice banner window drawn again on top when it is shown.
    static void RenderNoticeBanner();
};

} // namespace Flow
