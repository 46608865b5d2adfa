#pragma once
// The window message as the window procedure hands it to the application (App::CGameApp::MsgProc) and
// the application to the top flow (CFlowMgr::MsgProc). Lower libraries that only pass it on forward
// declare it.

#include <windows.h>

#include <cstdint>

namespace App {

struct sAPP_MESSAGE
{
    HWND hWnd;
    UINT uMessage;
    WPARAM wParam;
    LPARAM lParam;
    uint32_t aReserved[3]; // 0
};

} // namespace App
