/*
 * Supplies do-nothing notifications and the holder of the current listener, so the settings code
 * can notify without testing whether one is installed.
 */
#include "client/shell/IResistHost.h"

#include "base/InstalledSeam.h"

void IResistHost::KeyBindingsLoaded(sMACRO_KEY* /*pBindings*/) {}

void IResistHost::ResetKeyState() {}

void IResistHost::ShowOwnTamerCostume() {}

namespace {
InstalledSeam<IResistHost> s_kResistHost;
}

IResistHost& GetResistHost()
{
    return s_kResistHost.Get();
}

IResistHost* SetResistHost(IResistHost* pHooks)
{
    return s_kResistHost.Set(pHooks);
}
