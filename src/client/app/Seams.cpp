#include "client/app/Seams.h"

#include "client/app/AppFlowHost.h"
#include "client/app/AppHostHooks.h"
#include "client/app/AppWorldHooks.h"

void InstallSeams()
{
    App::InstallFlowHost();
    InstallHostHooks();
    InstallWorldHooks();
}

void RemoveSeams()
{
    RemoveWorldHooks();
    RemoveHostHooks();
    App::RemoveFlowHost();
}
