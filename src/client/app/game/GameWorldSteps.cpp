/*
 * Passes each step of a world frame or a map change on to one global manager and keeps no state of
 * its own. Every step tests its manager's pointer first, so a step taken while that pointer is
 * null is skipped without an error. Frame times and the UI result pass through unchanged, and the
 * order of the steps is left to the caller. The sort list and the pick ray also need the active
 * camera, which both take from one helper.
 */
#include "client/app/game/GameWorldSteps.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBSortList.h"
#include "client/map/nsCSGBFUNC.h"
#include "client/object/CEventSceneMng.h"
#include "client/table/CsWorldMapMng.h"
#include "client/ui/CDamageNumberMng.h"
#include "client/ui/cQuestArrow.h"
#include "client/windows/common/cNoticeLines.h"
#include "client/windows/system/cAlime.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CItemTable.h"
#include "client/world/scenes/CKestCenter.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/scenes/cTacticsAni.h"
#include "client/world/scenes/cTalkScene.h"

#include "engine/main/scene/NiCamera.h"

namespace {

NiCamera* ActiveCamera()
{
    // Null stands both for no game camera and for a game camera without an active one, so callers
    // need a single test.
    return g_pCamera != nullptr ? g_pCamera->GetActiveNiCamera() : nullptr;
}

} // namespace

void RemoveCharacters()
{
    if (g_pCharMng != nullptr)
        g_pCharMng->ResetAll();
}

void ReleaseNpcObjects()
{
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->ResetInteraction();
}

void RemoveDropItems()
{
    if (g_pDropItemMng != nullptr)
        g_pDropItemMng->RemoveAll();
}

void ClearNoticeLines()
{
    // Each slot is tested on its own, so one missing panel does not keep the other's lines from
    // expiring.
    for (cNoticeLines* pPanel : g_pNoticeLines)
        if (pPanel != nullptr)
            pPanel->ExpireAll();
}

void ResetEventScenes()
{
    if (g_pEventSceneMng != nullptr)
        g_pEventSceneMng->DeleteScene();
}

void SetTalkSceneMap(uint32_t nMapID)
{
    if (g_pTalkScene != nullptr)
        g_pTalkScene->SetMap(nMapID);
}

bool GetAreaBlur(uint32_t nMapID, float afBlur[3])
{
    // The table is asked with a 16-bit id. Without the range test, 65537 would be cut to 1 by the
    // cast and answer with another map's record.
    if (g_pWorldMapMng == nullptr || nMapID > 0xFFFFu)
        return false;
    const CsWorldMapMng::sAREA* pArea = g_pWorldMapMng->GetArea(static_cast<uint16_t>(nMapID));
    if (pArea == nullptr)
        return false;
    // The caller's array is written only here, after both tests, so it keeps its old values when
    // the answer is false.
    for (int i = 0; i < 3; ++i)
        afBlur[i] = pArea->afScale[i];
    return true;
}

bool IsPcRoom()
{
    return g_pDataMng != nullptr && g_pDataMng->GetPcRoom().nFlag == 1;
}

void ShowAlarm(int32_t nKind, int32_t nWidth)
{
    // The order turns round here: AddAlarm takes the width first, then the kind. Both are int32_t
    // in this function, so a mix-up would compile.
    if (g_pAlime != nullptr)
        g_pAlime->AddAlarm(nWidth, nKind);
}

void UpdateCharacters(float fFrameTime)
{
    if (g_pCharMng != nullptr)
        g_pCharMng->UpdateAll(fFrameTime);
}

void UpdateNpcs(float fFrameTime)
{
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->Update(fFrameTime);
}

void UpdateDropItems(float fFrameTime)
{
    if (g_pDropItemMng != nullptr)
        g_pDropItemMng->UpdateAll(fFrameTime);
}

void UpdateQuestArrow()
{
    if (g_pQuestArrow != nullptr)
        g_pQuestArrow->Update();
}

void UpdateBillboards(float fFrameTime)
{
    if (g_pDamageNumberMng != nullptr)
        g_pDamageNumberMng->Update(fFrameTime);
}

void UpdateTalkScene(float fFrameTime)
{
    if (g_pTalkScene != nullptr)
        g_pTalkScene->Update(fFrameTime);
}

void UpdateCapture(float fFrameTime)
{
    if (g_pTacticsAni != nullptr)
        g_pTacticsAni->Update(fFrameTime);
}

void UpdateKestCenter(float fFrameTime, int32_t nUIResult)
{
    if (g_pKestCenter != nullptr)
        g_pKestCenter->Update(fFrameTime, nUIResult);
}

void RenderCharacters()
{
    if (g_pCharMng != nullptr)
        g_pCharMng->RenderAll();
}

void RenderCharactersSecondPass()
{
    if (g_pCharMng != nullptr)
        g_pCharMng->RenderLateAll();
}

void RenderNpcs()
{
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->Render();
}

void RenderNpcLabels()
{
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->RenderLabels();
}

void RenderDropItems()
{
    if (g_pDropItemMng != nullptr)
        g_pDropItemMng->RenderAll();
}

void RenderQuestArrow()
{
    if (g_pQuestArrow != nullptr)
        g_pQuestArrow->Render();
}

void RenderBillboards()
{
    if (g_pDamageNumberMng != nullptr)
        g_pDamageNumberMng->Render();
}

void RenderCapture()
{
    if (g_pTacticsAni != nullptr)
        g_pTacticsAni->Render();
}

void RenderKestCenter()
{
    if (g_pKestCenter != nullptr)
        g_pKestCenter->Render();
}

void RenderSortList()
{
    if (NiCamera* pCamera = ActiveCamera())
        g_SortList.Render(pCamera);
}

bool IsEventSceneRunning()
{
    // State 1 is the running scene. RenderSceneShadows makes the same test on its own, so the two
    // must change together.
    return g_pEventSceneMng != nullptr && g_pEventSceneMng->m_nSceneState == 1;
}

bool MakePickRay(int32_t nX, int32_t nY, NiPoint3& kOrigin, NiPoint3& kDir)
{
    NiCamera* pCamera = ActiveCamera();
    // Negative coordinates are refused before the casts below, where -1 would become 4294967295.
    // There is no upper limit here.
    if (pCamera == nullptr || nX < 0 || nY < 0)
        return false;
    // Set only after the checks, so a refused point leaves the shared pick options as they were.
    nsCSGBFUNC::SetPickOptions(true, 0, true, false);
    return pCamera->PickRayFromScreen(static_cast<uint32_t>(nX), static_cast<uint32_t>(nY), kOrigin, kDir);
}
