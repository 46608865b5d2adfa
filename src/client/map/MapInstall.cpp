/*
 * Points two seams at the world engine and camera view map, recording both so RemoveMap can undo
 * them.
 */
#include "client/map/MapInstall.h"

#include "client/map/CameraViewMap.h"
#include "client/map/CsGBWorld.h"

#include "base/InstallSteps.h"

namespace {

CsGBWorld s_kWorld;
InstallSteps s_kInstalled;

} // namespace

void InstallMap()
{
    s_kInstalled.Seam(&CsC_SetWorld, s_kWorld);
    s_kInstalled.Seam(&UI::SetCameraView, GetCameraViewMap());
}

void RemoveMap()
{
    s_kInstalled.UndoAll();
}
