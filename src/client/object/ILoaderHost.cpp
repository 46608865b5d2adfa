/*
 * Keeps the loader's host in one installed slot and gives hosts that override nothing empty
 * methods.
 */
#include "client/object/ILoaderHost.h"

#include "base/InstalledSeam.h"

void ILoaderHost::LoadFileTables() {}
void ILoaderHost::ReleaseGameObject(sTCUnit*) {}

namespace {
InstalledSeam<ILoaderHost> s_kHost;
}

ILoaderHost& GetLoaderHost()
{
    return s_kHost.Get();
}

ILoaderHost* SetLoaderHost(ILoaderHost* pHost)
{
    return s_kHost.Set(pHost);
}
