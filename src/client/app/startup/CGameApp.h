#pragma once
// The application object: its initialisation creates the client's managers in a fixed order, its main
// loop interleaves the network pump, the window messages and the frames, and its shutdown frees the
// managers in a fixed order. One instance (g_pGameApp). Main thread only.
//
// Initialisation, in order (a step whose owner is not in the program yet is left out):
//    0. every client library's installation in layer order, the application's last (Install<Lib>: the
//       seam implementations and registrations; the world engine among them)
//    1. the game-event bus
//    2. the flow manager
//    3. the option manager (the per-character chat layout)
//    4. the contents registry with every content, connected to each other
//    5. the cursor (g_pCursor), its shapes loaded with the program's instance
//    6. the engine facade (g_pEngine) with the device, the hardware check and the shader system
//    7. the display-mode list (g_pResolution)
//    8. the facade's fonts and input, and the interface's engine services (UiHostApp)
//    9. the stored resolution checked against the display modes
//   10. the window gets the stored size and mode (g_nScreenWidth/Height follow it), and so does the device
//   11. in pack mode, the engine reads files through the archive hooks
//   12. the character loader (its host, LoaderHostApp, loads the tables on a file-table request)
//   13. one file-table request goes to the loader's load thread
//   14. the answer is polled every 100 ms; a failed table load shows "파일테이블이 잘못 되었습니다"
//       (through TranslateKorToEng) and Init fails
//   18. the logo flow is queued: the first frame enters it
// The main loop pumps the network (net::update) before each window message and once after the loop,
// then ends the connections with the quit code (net::exit).
// Shutdown, each step when its object exists: the protocol clients are freed, the contents leave the
// game, the flows are left and deleted with their manager, the contents are destroyed with their
// registry, the option manager and the cursor are deleted, the display-mode list is freed, the tables
// are freed, and the event bus goes last. The engine facade outlives the application (start-up's
// teardown deletes it). The libraries' installations (Remove<Lib>) are removed last, in reverse order.

#include "client/app/startup/CWin32App.h"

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
