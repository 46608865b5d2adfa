/*
 * Puts the stored display settings into effect, then runs the main loop until WM_QUIT arrives. Run
 * calls the other steps: Init first, then UpdateNetwork before each look at the message queue,
 * OnIdle when that queue is empty, and Shutdown last. The screen size globals and the engine's
 * file hooks are set in Init, before the first pass of the loop.
 */
#include "client/app/CGameApp.h"

#include "client/app/ArchiveHooks.h"
#include "client/app/ClientStartup.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/table/CsTableMng.h"

#include "engine/system/EngineFile.h"

namespace App {

CGameApp::CGameApp() = default;

CGameApp::~CGameApp() = default;

int CGameApp::Run()
{
    int nExitCode = 0;
    if (Init()) {
        MSG kMessage{};
        for (;;) {
            UpdateNetwork();
            // At most one message is taken per pass, so a long queue still lets UpdateNetwork run
            // between two messages.
            if (PeekMessageW(&kMessage, nullptr, 0, 0, PM_REMOVE)) {
                if (kMessage.message == WM_QUIT)
                    break;
                TranslateMessage(&kMessage);
                DispatchMessageW(&kMessage);
            } else {
                OnIdle();
            }
        }
        // The loop ends only on WM_QUIT, so kMessage still holds it here, and its wParam is the
        // code given to PostQuitMessage.
        nExitCode = static_cast<int>(kMessage.wParam);
    }
    UpdateNetwork();
    Shutdown();
    return nExitCode;
}

bool CGameApp::Init()
{
    // The stored display settings (without a settings object the window keeps its size).
    if (g_pResist != nullptr) {
        const sGLOBAL_OPTION& kGlobal = g_pResist->m_Global;
        const bool bFullScreen = kGlobal.bFullScreen != 0;
        SetWindowSize(static_cast<int>(kGlobal.nScreenWidth), static_cast<int>(kGlobal.nScreenHeight), bFullScreen);
        ApplyWindowMode(static_cast<int>(GetClientWidth()), static_cast<int>(GetClientHeight()), bFullScreen, true);
        // Read back from the window object, not copied from the settings, so the globals follow
        // the size it really reports.
        g_nScreenWidth = static_cast<int>(GetClientWidth());
        g_nScreenHeight = static_cast<int>(GetClientHeight());
    }

    if (g_bPackMode) {
        SetEngineFileFactory(&PackFileOpenHook);
        SetEngineFileAccessCheck(&PackPathTestHook);
    }
    return true;
}

// No handles are waited on, so only input or the 10 ms timeout ends the wait. MWMO_INPUTAVAILABLE
// also ends it for input that was already in the queue before the call.
void CGameApp::OnIdle()
{
    // Nothing draws frames yet: wait for the next message (briefly, so the loop keeps turning) instead
    // of spinning.
    MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void CGameApp::UpdateNetwork()
{
}

void CGameApp::Shutdown()
{
    CsTableMng::Delete();
}

LRESULT CGameApp::MsgProc(const sAPP_MESSAGE& kMessage)
{
    if (kMessage.uMessage == WM_DISPLAYCHANGE && !IsFullScreen())
        ReadWorkArea();
    return 0;
}

} // namespace App
