#pragma once
// The window service as the game's windows answer it: everything the window manager answers by type
// (WindowsGameInterface), plus what only the windows themselves know: the refresh of the main bar, of the
// two status windows and of the egg trade windows, the partner storage and the egg scan opened at a
// place, and the egg scan's wait and NPC. Installed at start-up by the windows library's install file,
// over the ui library's answer. Main thread only.

#include "client/ui/WindowsGameInterface.h"

class WindowsHud : public WindowsGameInterface
{
public:
    // The partner storage (83) opens through its content, bound to the place, as the portable storage item
    // opens it (the content asks for the storage list first when it has none); the egg scan (58) opens
    // serving the place. Other types: nothing.
    void OpenWindowAt(int32_t nType, float fX, float fY) override;
    // The main bar: button nArg1 enabled (nArg2 not 0) or disabled; the tamer status window: its name and
    // guild lines again; the partner status window: the partner's height again; the egg scan (58): the
    // next scan after an answer's results; the egg sale (57): the answer ends the sale. Others: nothing.
    void RefreshWindow(int32_t nType, int32_t nArg1, int32_t nArg2) override;
    // The egg scan (58) serves no NPC any more. Others: nothing.
    void ClearWindow(int32_t nType) override;
    // The egg scan (58) works again: the server accepted the scan. Others: nothing.
    void EndWindowWait(int32_t nType) override;
};

// The one instance the windows library installs (WindowsInstall.cpp).
WindowsHud& GetWindowsHud();
