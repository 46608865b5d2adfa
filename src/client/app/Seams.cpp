#include "client/app/Seams.h"

#include "client/app/AppFlowHost.h"
#include "client/app/AppHostHooks.h"
#include "client/app/AppWorldViewHooks.h"

void InstallSeams()
{
    App::InstallFlowHost();
    InstallHostHooks();
    InstallWorldViewHooks();
}

void RemoveSeams()
{
    RemoveWorldViewHooks();
    RemoveHostHooks();
    App::RemoveFlowHost();
}
