#include "client/app/WorldEngineSeam.h"

#include "client/map/CGeometry.h"
#include "client/map/CsGBWorld.h"
#include "client/map/nsCSGBFUNC.h"

namespace {

CsGBWorld s_kWorld;

} // namespace

void InstallWorldEngine()
{
    nsCSGBFUNC::CreatePickers(0, 1, true, false);
    CsC_SetWorld(&s_kWorld);
}

void RemoveWorldEngine()
{
    if (&CsC_GetWorld() == &s_kWorld)
        CsC_SetWorld(nullptr);
    nsCSGBFUNC::DeletePickers();
    DestroyGeometryPools();
}
