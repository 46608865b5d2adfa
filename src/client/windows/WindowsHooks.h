#pragma once
// What the game windows need of the application that no lower library's seam answers. The application
// installs its implementation at start-up (SetWindowsHooks) and removes it at shutdown; tests install
// fakes. Every operation has a default that answers as if the service were absent, so callers never test
// for it. Operations join as the windows that call them land. Main thread only.

class sWINDOWS_HOOKS
{
public:
    virtual ~sWINDOWS_HOOKS() = default;

    // True while one of the player data's busy flags is set (a request under way); default: none.
    virtual bool IsPlayerBusy();
    // The ground-plane distance between the player's tamer and the world object of the 16-bit id;
    // false when either does not exist (the default).
    virtual bool GetTamerDistanceTo(int nObjectId, float& fDistance);
    // Closes the partner-deletion password prompt of the tamer status window when it is open.
    virtual void ClosePartnerDeletePrompt();
    // Ends the program: posts the quit message to the main thread's queue. Default: nothing.
    virtual void PostQuit();
    // Attaches the effect table's effect of the name to the player's tamer. Default: nothing.
    virtual void AddTamerTableEffect(const char* szName);
    // The application's media player (the help window's videos): its per-frame event pump, true while a
    // video goes on (default: no player, false); and its stop, which restores the sound volumes (default:
    // nothing plays).
    virtual bool PumpMediaEvents();
    virtual void StopMediaPlayback();
};

// The installed hooks, or the ones that answer "absent".
sWINDOWS_HOOKS& GetWindowsHooks();
// Installs hooks (null restores the defaults) and returns the ones they replace (or null). The hooks must
// outlive their installation.
sWINDOWS_HOOKS* SetWindowsHooks(sWINDOWS_HOOKS* pHooks);
