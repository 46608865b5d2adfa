/*
 * Builds the configuration the window tests run on and posts mouse and key input to a window's
 * queue, so the input takes effect only once the test pumps messages.
 */
#include "LauncherWindowProbe.h"

namespace test {

sCONFIG_INFO MakeLauncherConfig()
{
    sCONFIG_INFO config;
    config.ServerInfo.Maintenance = false;
    config.PatchInfo.DownloadUrl = L"http://127.0.0.1/patch/";
    config.PatchInfo.PatchVersion = 9;
    for (sCONFIG_INFO::sPROGRAM_INFO* program :
         {static_cast<sCONFIG_INFO::sPROGRAM_INFO*>(&config.LanuncherInfo), &config.UMInfo}) {
        program->CurrentVersion = 1;
        program->DownloadPath = L"http://127.0.0.1/program/";
        program->ExeFileName = L"Program.exe";
        program->RunExeFileName = L"Orvanta.exe";
    }
    // Replaces the name the loop gave both programs, so it must follow it.
    config.UMInfo.ExeFileName = L"UpdateManager.exe";
    config.MainUrl[L"KTX"].MainPageUrl = L"about:blank";
    return config;
}

void PostMouse(HWND window, UINT message, int x, int y)
{
    const WPARAM keys = message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE ? MK_LBUTTON : 0;
    PostMessageW(window, message, keys, MAKELPARAM(x, y));
}

void PostClick(HWND window, int x, int y)
{
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void PostKey(HWND window, WPARAM key)
{
    PostMessageW(window, WM_KEYDOWN, key, 1);
    // Bits 30 and 31 mark a key that was down and is now released.
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

void ParkCursor()
{
    SetCursorPos(0, 0);
}

} // namespace test
