#pragma once
// The battle registration and result screens framed as flow screens, through the same adapter as the
// lobby windows: built by Build, the room's characters and node moved on every frame, the mouse in the
// logic step, the room in the 3D pass, the layer in the interface pass, laid out again after a device
// reset. Only the registration screen reads keys (its flow passes it the messages).

#include "client/app/flow/LobbyScreen.h"

#include "client/windows/event/battle/CBattleRegister.h"
#include "client/windows/event/battle/CBattleResult.h"

namespace Flow {

template <class TWindow>
struct sBattleScreenSteps : sCommonSteps<TWindow>
{
    static void Load(TWindow& kWindow) { kWindow.Build(); }
    static void Frame(TWindow& kWindow, float fFrameTime, double dCurrentTime)
    {
        kWindow.Update(fFrameTime, static_cast<float>(dCurrentTime));
    }
    static void Render3D(TWindow& kWindow) { kWindow.Render3D(); }
    static void RenderUI(TWindow& kWindow) { kWindow.Render(); }
    static void ResetDevice(TWindow& kWindow) { kWindow.ResetDevice(); }
};

template <>
struct sWindowSteps<CBattleRegister> : sBattleScreenSteps<CBattleRegister>
{
};

template <>
struct sWindowSteps<CBattleResult> : sBattleScreenSteps<CBattleResult>
{
    static intptr_t Message(CBattleResult& /*kWindow*/, const App::sAPP_MESSAGE& /*kMessage*/) { return 0; }
};

// The battle screen for flow 12 (registration) or 14 (result); null for any other id.
IFlowScreen* CreateBattleScreen(int nFlowID);

} // namespace Flow
