/*
 * Forwards the steps of a world flow to the global managers that carry them out, testing each
 * pointer first, so a flow can call them whichever managers exist. No state is kept here: the
 * functions share only those globals.
 */
#include "client/app/flow/WorldFlowSteps.h"

#include "client/app/game/GameTerrain.h"
#include "client/map/CsGBCamera.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_LoadMng.h"
#include "client/ui/cQuestArrow.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpcMng.h"

#include <cstdint>

namespace Flow {

void RefreshPlayerMapData()
{
    if (g_pDataMng == nullptr)
        return;
    g_pDataMng->RefreshMapOpen();
    g_pDataMng->GetPostLoad().BuildCharacters();
}

void DropPlayerWorldState()
{
    if (g_pDataMng != nullptr)
        g_pDataMng->ResetForWorld();
}

void ClearPlayerCharacter()
{
    if (g_pCharMng == nullptr)
        return;
    g_pCharMng->SetMyTamer(nullptr);
    // Every partner slot from 0 to kMyPelkoSlots - 1 is set to null, not just slot 0.
    for (int32_t nSlot = 0; nSlot < CCharMng::kMyPelkoSlots; ++nSlot)
        g_pCharMng->SetMyPelko(nSlot, nullptr);
}

void ClearLoaderQueues()
{
    if (g_pCsCLoadMng != nullptr)
        g_pCsCLoadMng->ResetQueues();
}

void ClearNpcTarget()
{
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->ReleaseTarget();
}

void StopQuestArrow()
{
    if (g_pQuestArrow != nullptr)
        g_pQuestArrow->ReleaseArrow();
}

void UpdateCamera(float fFrameTime)
{
    if (g_pCamera != nullptr)
        g_pCamera->Update(fFrameTime);
}

void SaveCameraState()
{
    if (g_pCamera != nullptr)
        g_pCamera->SaveState();
}

void RestoreCameraState()
{
    if (g_pCamera != nullptr)
        g_pCamera->RestoreState();
}

void ClearCameraOcclusion()
{
    if (g_pCamera != nullptr)
        g_pCamera->ClearOccluders();
}

void UpdateSkyAndWeather(float fFrameTime)
{
    // Either the manager or the tamer may be missing. Both cases give a null centre, with which
    // UpdateTerrainWeather still advances the weather but leaves its centre where it was.
    const CsC_AvObject* pPlayer = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
    UpdateTerrainWeather(fFrameTime, pPlayer != nullptr ? &pPlayer->GetPos() : nullptr);
}

} // namespace Flow
