#pragma once
// The application object: its initialisation creates the client's managers in a fixed order, its main
// loop interleaves the network pump, the window messages and the frames, and its shutdown frees the
// managers in a fixed order. One instance (g_pGameApp). Main thread only.
//
// Initialisation, in order (a step whose owner is not in the program yet is left out):
//   10. the window gets the stored size and mode (g_nScreenWidth/Height follow it)
//   11. in pack mode, the engine reads files through the archive hooks

#include "client/app/CWin32App.h"

#include "base/CSingleton.h"

namespace App {

class CGameApp : public CWin32App, public CSingleton<CGameApp>
{
public:
    CGameApp();
    ~CGameApp() override;

    // Init, then the main loop until WM_QUIT arrives, then Shutdown (also when Init failed). Returns the
    // quit message's wParam (the process exit code), 0 when Init failed.
    int Run();

    bool Init() override;
    void OnIdle() override;
    void UpdateNetwork() override;
    void Shutdown() override;
    LRESULT MsgProc(const sAPP_MESSAGE& kMessage) override;
};

} // namespace App

inline App::CGameApp*& g_pGameApp = CSingleton<App::CGameApp>::Slot();
