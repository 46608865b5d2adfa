#pragma once
// What the world library needs of the code above it: the world marks and the in-game controller of the
// application, the windows, speech, the tutorial and the scene player. The application installs its
// implementation at start-up (SetWorldHooks) and removes it at shutdown; tests install fakes. Every
// operation has a default that answers as if the service were absent, so callers never test for it.
// The world engine itself is reached through the object layer's CsC_World, never through here.
// Main thread only.

class sWORLD_HOOKS
{
public:
    virtual ~sWORLD_HOOKS() = default;
};

// The installed hooks, or the ones that answer "absent".
sWORLD_HOOKS& GetWorldHooks();
// Installs hooks (null restores the defaults) and returns the ones they replace (or null). The hooks
// must outlive their installation.
sWORLD_HOOKS* SetWorldHooks(sWORLD_HOOKS* pHooks);
