#include "client/app/Seams.h"

#include "client/app/AppFlowHost.h"
#include "client/app/AppGameInterfaceHooks.h"
#include "client/app/AppHostHooks.h"
#include "client/app/AppWorldHooks.h"

void InstallSeams()
{
    App::InstallFlowHost();
    InstallHostHooks();
    InstallGameInterfaceHooks();
    InstallWorldHooks();
}

void RemoveSeams()
{
    RemoveWorldHooks();
    RemoveGameInterfaceHooks();
    RemoveHostHooks();
    App::RemoveFlowHost();
}
