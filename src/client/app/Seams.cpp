#include "client/app/Seams.h"

#include "client/app/AppFlowHost.h"
#include "client/app/AppHostHooks.h"

void InstallSeams()
{
    App::InstallFlowHost();
    InstallHostHooks();
}

void RemoveSeams()
{
    RemoveHostHooks();
    App::RemoveFlowHost();
}
