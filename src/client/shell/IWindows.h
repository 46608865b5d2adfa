#pragma once
// The window service: the game's windows by type id (shown, open, close, refresh, ...) and whether the
// game's window manager exists at all. The windows and their manager live far above the libraries that
// ask (the protocol's handlers, the message printing), so the manager's library installs an
// implementation at start-up (SetWindows); until one is installed no window manager exists, no window is
// shown and nothing changes. Tests install the recording fake. Main thread only.

#include <cstdint>

class IWindows
{
public:
    virtual ~IWindows() = default;

    // True while the game's window manager exists (the game screens are up).
    virtual bool IsWindowManagerCreated() { return false; }

    // --- windows by type (sub id 0 unless said) ---
    virtual bool IsShowWindow(int32_t /*nType*/) { return false; }
    // A window of the type exists (shown or not).
    virtual bool HasWindow(int32_t /*nType*/) { return false; }
    virtual void OpenWindow(int32_t /*nType*/) {}
    // Opened with an open value, with sound.
    virtual void OpenWindowValue(int32_t /*nType*/, int32_t /*nValue*/) {}
    // Opened with a sub id and an open value, with sound.
    virtual void OpenWindowSub(int32_t /*nType*/, int32_t /*nSubID*/, int32_t /*nValue*/) {}
    // Opened for a place in the world.
    virtual void OpenWindowAt(int32_t /*nType*/, float /*fX*/, float /*fY*/) {}
    // The window is opened again with a sub id (the inventory's bag pages).
    virtual void ReopenWindow(int32_t /*nType*/, int32_t /*nSubID*/) {}
    virtual void CloseWindow(int32_t /*nType*/) {}
    // The refresh of a shown window, with its two arguments.
    virtual void RefreshWindow(int32_t /*nType*/, int32_t /*nArg1*/, int32_t /*nArg2*/) {}
    // The window's contents are emptied; it stays as it is.
    virtual void ClearWindow(int32_t /*nType*/) {}
    // The window stops waiting for the server.
    virtual void EndWindowWait(int32_t /*nType*/) {}
    // The window takes input (true) or ignores it while it waits (false).
    virtual void SetEnableWindow(int32_t /*nType*/, bool /*bEnable*/) {}
};

// The installed implementation, or the default one when none is installed.
IWindows& GetWindows();
// Installs an implementation (null restores the default one) and returns the one it replaces (or null).
IWindows* SetWindows(IWindows* pWindows);

// The installed implementation's answer, as the callers write it.
bool IsWindowManagerCreated();
