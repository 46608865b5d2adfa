#include "client/app/WorldEngineSeam.h"

#include "client/app/CEngine.h"
#include "client/map/CGeometry.h"
#include "client/map/CsGBActiveCamera.h"
#include "client/map/CsGBSortList.h"
#include "client/map/CsGBWorld.h"
#include "client/map/nsCSGBFUNC.h"

#include "engine/main/NiCamera.h"

namespace {

CsGBWorld s_kWorld;
NiPointer<NiCamera> s_spSortCamera; // the active camera as the sorted draw sees it

// The post-effect pass's first step: the frame's deferred entries, far to near.
void RenderSortList()
{
    if (s_spSortCamera == nullptr || !GetActiveCamera(*s_spSortCamera))
        return;
    g_SortList.Render(s_spSortCamera);
}

} // namespace

void InstallWorldEngine()
{
    nsCSGBFUNC::CreatePickers(0, 1, true, false);
    g_SortList.Init();
    s_spSortCamera = new NiCamera();
    CEngine::SetSortListRenderer(&RenderSortList);
    CsC_SetWorld(&s_kWorld);
}

void RemoveWorldEngine()
{
    if (&CsC_GetWorld() == &s_kWorld)
        CsC_SetWorld(nullptr);
    CEngine::SetSortListRenderer(nullptr);
    s_spSortCamera = nullptr;
    g_SortList.Clear();
    nsCSGBFUNC::DeletePickers();
    DestroyGeometryPools();
}
