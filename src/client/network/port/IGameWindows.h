#pragma once
// What the game protocol's handlers need of the game's windows above them: windows by type, the in-game
// message boxes, the label mark, the pop-up menu and the boss-gate warning scene. Start-up installs the
// implementation (SetGameWindows); tests install fakes. Every operation of this base answers as if no
// window manager existed: no window is shown and nothing changes. Main thread only.
//
// An operation is added here by the first handler that needs it.

#include <cstdint>

struct sBOSS_ENTRY;

namespace net {

class IGameWindows
{
public:
    virtual ~IGameWindows() = default;

    // --- windows by type ---
    virtual bool IsShowWindow(int32_t nType);
    virtual void CloseWindow(int32_t nType);
    // The refresh of a shown window, with its two arguments.
    virtual void RefreshWindow(int32_t nType, int32_t nArg1, int32_t nArg2);

    // --- boxes, marks and menus ---
    // An in-game message box (cMessageBox) of a kind with its title and text; never a modal box.
    virtual void ShowMessageBox(int32_t nKind, const wchar_t* szTitle, const wchar_t* szText);
    // The label mark value each own tamer created later shows on its overhead label.
    virtual void SetLabelMark(uint8_t nMark);
    virtual void ClearPopUpTarget(); // cPopUpWindow's target

    // --- the boss-gate warning scene (cBossScene) ---
    virtual void ClearBossList();
    virtual void AddBoss(const sBOSS_ENTRY& kEntry);
};

IGameWindows& GetGameWindows();
// Installs the windows (null restores the do-nothing ones) and returns the ones it replaces (or null).
IGameWindows* SetGameWindows(IGameWindows* pWindows);

} // namespace net
