#pragma once
// What the game windows need of the application that no lower library's seam answers. The application
// installs its implementation at start-up (SetWindowsHooks) and removes it at shutdown; tests install
// fakes. Every operation has a default that answers as if the service were absent, so callers never test
// for it. Operations join as the windows that call them land. Main thread only.

class sWINDOWS_HOOKS
{
public:
    virtual ~sWINDOWS_HOOKS() = default;
};

// The installed hooks, or the ones that answer "absent".
sWINDOWS_HOOKS& GetWindowsHooks();
// Installs hooks (null restores the defaults) and returns the ones they replace (or null). The hooks must
// outlive their installation.
sWINDOWS_HOOKS* SetWindowsHooks(sWINDOWS_HOOKS* pHooks);
