#pragma once
// What the lobby screens need of the layers above them (the windows and the application). The
// application installs its implementation at start-up (SetLobbyHooks) and removes it at shutdown; tests
// install fakes. Every operation has a default that answers as if the service were absent, so callers
// never test for it. Operations join as the lobby screens that call them land. Main thread only.

class sLOBBY_HOOKS
{
public:
    virtual ~sLOBBY_HOOKS() = default;
};

// The installed hooks, or the ones that answer "absent".
sLOBBY_HOOKS& GetLobbyHooks();
// Installs hooks (null restores the defaults) and returns the ones they replace (or null). The hooks must
// outlive their installation.
sLOBBY_HOOKS* SetLobbyHooks(sLOBBY_HOOKS* pHooks);
