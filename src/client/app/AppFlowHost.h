#pragma once
// The flows' services above the shell (Flow::IFlowHost), as the application provides them. Today: the
// focused edit box's feed from the input method, and the mouse cursor (g_pCursor), which gets every
// message of the top flow first, ends each frame's button state after the update, draws the held icon
// last, and lets go of a held icon whenever a flow begins, is covered, is uncovered or ends. The other services keep the host's defaults until their owners
// exist. Each service does nothing while its object does not exist.

#include "client/shell/flow/IFlowHost.h"

namespace App {

class AppFlowHost : public Flow::IFlowHost
{
public:
    void UpdateEditComposition() override;  // the focused edit box takes the input method's text
    void CursorMessage(const sAPP_MESSAGE& kMessage) override;
    void CursorEndFrame() override;
    void CursorRenderIcon() override;
    void CursorReset() override;
};

// The one host, installed by the application's initialisation.
AppFlowHost& GetAppFlowHost();

} // namespace App
