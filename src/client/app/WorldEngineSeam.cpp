#include "client/app/WorldEngineSeam.h"

#include "client/app/CEngine.h"
#include "client/map/CameraViewMap.h"
#include "client/map/CGeometry.h"
#include "client/map/CsGBCamera.h"
#include "client/map/CsGBSortList.h"
#include "client/map/CsGBWorld.h"
#include "client/map/sUDD.h"
#include "client/world/cData_Quest.h"

namespace {

CsGBWorld s_kWorld;

// The post-effect pass's first step: the frame's deferred entries, far to near, seen by the active camera.
void RenderSortList()
{
    NiCamera* pCamera = g_pCamera != nullptr ? g_pCamera->GetActiveNiCamera() : nullptr;
    if (pCamera == nullptr)
        return;
    g_SortList.Render(pCamera);
}

} // namespace

void InstallWorldEngine()
{
    // The sort list is initialised with the rest of the world engine by the terrain manager's start-up.
    CEngine::SetSortListRenderer(&RenderSortList);
    CsC_SetWorld(&s_kWorld);
    InstallCameraView();
    // The map's quest objects show by the player's completed quests.
    CsGBSetQuestCheck(&IsQuestCompleted);
}

void RemoveWorldEngine()
{
    if (CsGBGetQuestCheck() == &IsQuestCompleted)
        CsGBSetQuestCheck(nullptr);
    RemoveCameraView();
    if (&CsC_GetWorld() == &s_kWorld)
        CsC_SetWorld(nullptr);
    CEngine::SetSortListRenderer(nullptr);
    g_SortList.Clear();
    DestroyGeometryPools();
}
