#pragma once
// What the settings (cResist) tell the layers above the shell: the key-binding manager and the own tamer.
// Their owners install an implementation (SetResistHost); tests install the recording fake. By default
// nobody listens. Main thread only.

struct sMACRO_KEY;

class IResistHost
{
public:
    virtual ~IResistHost() = default;

    // A character's bindings were read: the key-binding manager matches keys against them from now on.
    virtual void KeyBindingsLoaded(sMACRO_KEY* pBindings);
    // The hot-key block ended: the key-binding manager forgets the modifier it holds.
    virtual void ResetKeyState();
    // The interface defaults were applied: the own tamer's display flags are cleared, so its costume shows.
    virtual void ShowOwnTamerCostume();
};

// The installed implementation, or the do-nothing one when none is installed.
IResistHost& GetResistHost();
// Installs an implementation (null restores the do-nothing one) and returns the one it replaces (or null).
IResistHost* SetResistHost(IResistHost* pHooks);
