/*
 * Supplies empty notification bodies and the holder of the current hooks object, so a notification
 * with nothing installed simply has no effect.
 */
#include "client/shell/ResistHooks.h"

#include "base/InstalledSeam.h"

void ResistHooks::KeyBindingsLoaded(sMACRO_KEY* /*pBindings*/) {}

void ResistHooks::ResetKeyState() {}

void ResistHooks::ShowOwnTamerCostume() {}

namespace {
InstalledSeam<ResistHooks> s_kResistHooks;
}

ResistHooks& GetResistHooks()
{
    return s_kResistHooks.Get();
}

ResistHooks* SetResistHooks(ResistHooks* pHooks)
{
    return s_kResistHooks.Set(pHooks);
}
