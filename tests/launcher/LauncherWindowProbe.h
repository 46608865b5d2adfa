#pragma once
// Test helpers for the launcher window: a dialog that records what it hands to the rest of the
// launcher and runs no patch sequence, a plausible configuration, and mouse and key input posted as
// the system would.

#include "launcher/CVelquistDlg.h"
#include "launcher/sCONFIG_INFO.h"

#include <windows.h>

namespace test {

class LauncherWindowProbe : public CVelquistDlg
{
public:
    int gameStarts = 0;
    int optionOpens = 0;
    int backgroundErases = 0;

protected:
    // The window alone: no worker thread and no patch sequence.
    void StartWorker() override {}
    void StartPatchSequence() override {}
    void StartGame() override { ++gameStarts; }
    void OpenOptionDialog() override { ++optionOpens; }
    BOOL OnEraseBkgnd(HDC dc) override
    {
        ++backgroundErases;
        return CVelquistDlg::OnEraseBkgnd(dc);
    }
};

// A complete configuration, open, with a main page for the web view.
sCONFIG_INFO MakeLauncherConfig();

// Input posted to a window (client coordinates), as the system queues it.
void PostMouse(HWND window, UINT message, int x, int y);
void PostClick(HWND window, int x, int y); // press and release
void PostKey(HWND window, WPARAM key);     // key down and up

// Keeps the real pointer away from the windows under test, so nothing but posted input moves them.
void ParkCursor();

} // namespace test
