/*
 * Gives the game flows one interface to the world managers: it creates and releases them, updates
 * and draws them part by part, picks objects under the mouse, and resets them between maps. The
 * managers live in global pointers, and a null pointer means the service is absent, so requests
 * made too early or too late do nothing or return an empty answer. Create comes first and Release
 * last; the clearing methods in between empty a manager but keep it. The caller decides the order
 * of parts, since each call handles just one. Installing the single static object saves the
 * services it replaces, for removal to restore.
 */
#include "client/app/AppGameServices.h"

#include "client/app/AppTerrainServices.h"
#include "client/app/GameServices.h"
#include "client/map/CsGBCamera.h"
#include "client/map/CsGBSortList.h"
#include "client/map/nsCSGBFUNC.h"
#include "client/object/CEventSceneMng.h"
#include "client/object/CsC_LoadMng.h"
#include "client/object/SEffectMgr.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/CsWorldMapMng.h"
#include "client/ui/CDamageNumberMng.h"
#include "client/ui/cIcon.h"
#include "client/ui/cQuestArrow.h"
#include "client/windows/hud/cMessageBox.h"
#include "client/windows/hud/cNoticeLines.h"
#include "client/windows/hud/cTooltipMng.h"
#include "client/windows/system/cAlime.h"
#include "client/world/CCharMng.h"
#include "client/world/CDataMng.h"
#include "client/world/CItemTable.h"
#include "client/world/CKestCenter.h"
#include "client/world/CNpcMng.h"
#include "client/world/CPat_AI_Mng.h"
#include "client/world/cTacticsAni.h"
#include "client/world/cTalkScene.h"

#include "engine/main/render/NiRenderer.h"
#include "engine/main/scene/NiCamera.h"

namespace {

// Null when there is no camera object or it has no active camera, so callers test the result
// before drawing or picking.
NiCamera* ActiveCamera()
{
    return g_pCamera != nullptr ? g_pCamera->GetActiveNiCamera() : nullptr;
}

class AppGameServices final : public CGameServices
{
public:
    // May be called again for a service that exists: the cases that use `new` here keep the
    // present object and skip its set-up. The answer is read back through IsPresent, so it is true
    // for an object made earlier and false for an unknown kind.
    bool Create(eSERVICE eService) override
    {
        switch (eService) {
        case PET_AI:
            if (g_pPatAIMng == nullptr)
                g_pPatAIMng = new CPat_AI_Mng;
            break;
        case BILLBOARDS:
            CDamageNumberMng::Create();
            break;
        case NOTICE_LINES:
            cNoticeLines::CreatePanels();
            break;
        case QUEST_ARROW:
            CreateQuestArrow();
            break;
        case CHAR_MNG:
            if (g_pCharMng == nullptr) {
                // The global is set before InitTables runs, so whatever that call reaches through
                // g_pCharMng already finds the new object. The cases below that have a set-up call
                // follow the same order.
                g_pCharMng = new CCharMng;
                g_pCharMng->InitTables();
            }
            break;
        case TERRAIN_MNG:
            CreateTerrainMng();
            break;
        case NPC_MNG:
            if (g_pNpcObjMng == nullptr) {
                g_pNpcObjMng = new CNpcMng;
                g_pNpcObjMng->Init();
            }
            break;
        case DROP_ITEM_MNG:
            if (g_pDropItemMng == nullptr) {
                g_pDropItemMng = new CItemTable;
                g_pDropItemMng->InitDefault();
            }
            break;
        case TACTICS_ANI:
            cTacticsAni::Create();
            break;
        case TALK_SCENE:
            if (g_pTalkScene == nullptr) {
                g_pTalkScene = new cTalkScene;
                g_pTalkScene->Init();
            }
            break;
        case KEST_CENTER:
            if (g_pKestCenter == nullptr) {
                g_pKestCenter = new CKestCenter;
                // BindContents comes before Init; keep the two in this order when adding set-up
                // steps.
                g_pKestCenter->BindContents();
                g_pKestCenter->Init();
            }
            break;
        default:
            break;
        }
        return IsPresent(eService);
    }

    // Create returns this answer, so a new service needs a case here as well as in Create and
    // Release; without one, Create would report false even after making the object.
    bool IsPresent(eSERVICE eService) override
    {
        switch (eService) {
        case PET_AI:
            return g_pPatAIMng != nullptr;
        case BILLBOARDS:
            return g_pDamageNumberMng != nullptr;
        case NOTICE_LINES:
            // One panel is enough, so true does not promise both; the code that uses a panel still
            // tests its own pointer.
            return g_pNoticeLines[0] != nullptr || g_pNoticeLines[1] != nullptr;
        case QUEST_ARROW:
            return g_pQuestArrow != nullptr;
        case CHAR_MNG:
            return g_pCharMng != nullptr;
        case TERRAIN_MNG:
            return IsTerrainMngPresent();
        case NPC_MNG:
            return g_pNpcObjMng != nullptr;
        case DROP_ITEM_MNG:
            return g_pDropItemMng != nullptr;
        case TACTICS_ANI:
            return g_pTacticsAni != nullptr;
        case TALK_SCENE:
            return g_pTalkScene != nullptr;
        case KEST_CENTER:
            return g_pKestCenter != nullptr;
        default:
            return false;
        }
    }

    // Ends a service for good. Where the object is deleted here, its own clean-up runs first,
    // while the global still points to it, and the pointer is set to null last. That makes a
    // second Release harmless and lets a later Create build a new object.
    void Release(eSERVICE eService) override
    {
        switch (eService) {
        case PET_AI:
            if (g_pPatAIMng != nullptr) {
                g_pPatAIMng->Destroy();
                delete g_pPatAIMng;
                g_pPatAIMng = nullptr;
            }
            break;
        case BILLBOARDS:
            CDamageNumberMng::Destroy();
            break;
        case NOTICE_LINES:
            cNoticeLines::DestroyPanels();
            break;
        case QUEST_ARROW:
            DestroyQuestArrow();
            break;
        case CHAR_MNG:
            if (g_pCharMng != nullptr) {
                // Clear is used for the final release, while RemoveCharacters calls ResetAll on a
                // manager that goes on living.
                g_pCharMng->Clear();
                delete g_pCharMng;
                g_pCharMng = nullptr;
            }
            break;
        case TERRAIN_MNG:
            ReleaseTerrainMng();
            break;
        case NPC_MNG:
            if (g_pNpcObjMng != nullptr) {
                g_pNpcObjMng->Destroy();
                delete g_pNpcObjMng;
                g_pNpcObjMng = nullptr;
            }
            break;
        case DROP_ITEM_MNG:
            if (g_pDropItemMng != nullptr) {
                g_pDropItemMng->Destroy();
                delete g_pDropItemMng;
                g_pDropItemMng = nullptr;
            }
            break;
        case TACTICS_ANI:
            cTacticsAni::Destroy();
            break;
        case TALK_SCENE:
            if (g_pTalkScene != nullptr) {
                g_pTalkScene->Release();
                delete g_pTalkScene;
                g_pTalkScene = nullptr;
            }
            break;
        case KEST_CENTER:
            if (g_pKestCenter != nullptr) {
                // Exit and ReleaseSprites both need the living object, so they come before the
                // delete, with Exit first.
                g_pKestCenter->Exit();
                g_pKestCenter->ReleaseSprites();
                delete g_pKestCenter;
                g_pKestCenter = nullptr;
            }
            break;
        default:
            break;
        }
    }

    // The data manager has no eSERVICE case in Create, IsPresent or Release, so it is released
    // through this separate call.
    void ReleaseDataMng() override { DestroyDataMng(); }

    // Empties the manager but keeps it, so IsPresent(CHAR_MNG) still answers true and no new
    // Create is needed for the next map.
    void RemoveCharacters() override
    {
        if (g_pCharMng != nullptr)
            g_pCharMng->ResetAll();
    }

    // Resets the interaction only; the manager itself goes in Release(NPC_MNG).
    void ReleaseNpcObjects() override
    {
        if (g_pNpcObjMng != nullptr)
            g_pNpcObjMng->ResetInteraction();
    }

    void RemoveDropItems() override
    {
        if (g_pDropItemMng != nullptr)
            g_pDropItemMng->RemoveAll();
    }

    void LoadMapNpcs(uint32_t nMapID) override
    {
        if (g_pNpcObjMng != nullptr)
            g_pNpcObjMng->LoadMapNpcs(nMapID);
    }

    void ClearNoticeLines() override
    {
        // The two panels are tested one by one, because one can exist without the other.
        for (cNoticeLines* pPanel : g_pNoticeLines)
            if (pPanel != nullptr)
                pPanel->ExpireAll();
    }

    void ResetEventScenes() override
    {
        if (g_pEventSceneMng != nullptr)
            g_pEventSceneMng->DeleteScene();
    }

    void LoadMap(uint32_t nMapID) override { LoadTerrainMap(nMapID); }
    void ResetWeather() override { ResetTerrainWeather(); }
    void UpdateSkyAndWeather(float fFrameTime) override
    {
        // The weather gets the address of the tamer's position, or null when there is no manager
        // or no tamer. The pointer leads into the tamer object, so it is good only while that
        // object lives.
        const CsC_AvObject* pPlayer = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
        UpdateTerrainWeather(fFrameTime, pPlayer != nullptr ? &pPlayer->GetPos() : nullptr);
    }

    void SetTalkSceneMap(uint32_t nMapID) override
    {
        if (g_pTalkScene != nullptr)
            g_pTalkScene->SetMap(nMapID);
    }

    void ScaleFog(float fRatio) override { ScaleTerrainFog(fRatio); }

    // Only characters, NPCs and dropped items have shaders to apply again; any other service value
    // is ignored.
    void RefreshShaders(eSERVICE eManager) override
    {
        // Each test joins the kind with its pointer. If characters are asked for without a
        // manager, the later tests fail on the kind, so no other manager is refreshed by mistake.
        if (eManager == CHAR_MNG && g_pCharMng != nullptr)
            g_pCharMng->ApplyShadersAll();
        else if (eManager == NPC_MNG && g_pNpcObjMng != nullptr)
            g_pNpcObjMng->ApplyShadersAll();
        else if (eManager == DROP_ITEM_MNG && g_pDropItemMng != nullptr)
            g_pDropItemMng->ApplyShadersAll();
    }

    // `afBlur` is written only when the answer is true; on false the caller's three values stay as
    // they were.
    bool GetAreaBlur(uint32_t nMapID, float afBlur[3]) override
    {
        // The area table is keyed by 16 bits, so larger ids are refused before the cast: 65537
        // would otherwise become 1 and give the values of area 1.
        if (g_pWorldMapMng == nullptr || nMapID > 0xFFFFu)
            return false;
        const CsWorldMapMng::sAREA* pArea = g_pWorldMapMng->GetArea(static_cast<uint16_t>(nMapID));
        if (pArea == nullptr)
            return false;
        for (int i = 0; i < 3; ++i)
            afBlur[i] = pArea->afScale[i];
        return true;
    }

    void UpdatePlayerData() override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->Update();
    }

    void UpdateShaderEffects(float fFrameTime) override
    {
        if (g_pSEffectMgr != nullptr)
            g_pSEffectMgr->Update(fFrameTime);
    }

    // Updates one part per call, so the caller sets the order within a frame. `nUIResult` matters
    // to KEST alone. Parts that are only drawn, such as WEATHER, SORT_LIST and the two SECOND
    // passes, fall to the default and do nothing here.
    void UpdatePart(ePART ePart, float fFrameTime, int32_t nUIResult) override
    {
        switch (ePart) {
        case TERRAIN:
            UpdateTerrain(fFrameTime);
            break;
        case CHARACTERS:
            if (g_pCharMng != nullptr)
                g_pCharMng->UpdateAll(fFrameTime);
            break;
        case NPCS:
            if (g_pNpcObjMng != nullptr)
                g_pNpcObjMng->Update(fFrameTime);
            break;
        case DROP_ITEMS:
            if (g_pDropItemMng != nullptr)
                g_pDropItemMng->UpdateAll(fFrameTime);
            break;
        case QUEST_ARROW_PART:
            // The arrow's update takes no frame time, unlike the other parts.
            if (g_pQuestArrow != nullptr)
                g_pQuestArrow->Update();
            break;
        case BILLBOARDS_PART:
            if (g_pDamageNumberMng != nullptr)
                g_pDamageNumberMng->Update(fFrameTime);
            break;
        case TALK:
            if (g_pTalkScene != nullptr)
                g_pTalkScene->Update(fFrameTime);
            break;
        case CAPTURE:
            if (g_pTacticsAni != nullptr)
                g_pTacticsAni->Update(fFrameTime);
            break;
        case KEST:
            if (g_pKestCenter != nullptr)
                g_pKestCenter->Update(fFrameTime, nUIResult);
            break;
        default:
            break;
        }
    }

    // Draws one part per call; `nFlag` reaches the terrain only. Characters and NPCs have a second
    // pass under their own part values, so the caller can draw other things between the two
    // passes. TALK has no case here, as the talk scene is drawn through RenderTalkScene of the
    // window manager's hooks.
    void RenderPart(ePART ePart, uint32_t nFlag) override
    {
        switch (ePart) {
        case TERRAIN:
            RenderTerrain(nFlag);
            break;
        case CHARACTERS:
            if (g_pCharMng != nullptr)
                g_pCharMng->RenderAll();
            break;
        case CHARACTERS_SECOND:
            if (g_pCharMng != nullptr)
                g_pCharMng->RenderLateAll();
            break;
        case NPCS:
            if (g_pNpcObjMng != nullptr)
                g_pNpcObjMng->Render();
            break;
        case NPCS_SECOND:
            if (g_pNpcObjMng != nullptr)
                g_pNpcObjMng->RenderLabels();
            break;
        case DROP_ITEMS:
            if (g_pDropItemMng != nullptr)
                g_pDropItemMng->RenderAll();
            break;
        case QUEST_ARROW_PART:
            if (g_pQuestArrow != nullptr)
                g_pQuestArrow->Render();
            break;
        case BILLBOARDS_PART:
            if (g_pDamageNumberMng != nullptr)
                g_pDamageNumberMng->Render();
            break;
        case WEATHER:
            RenderTerrainWeather();
            break;
        case SORT_LIST:
            // The sorted list is drawn from a camera's view, so this part is skipped while no
            // camera is active.
            if (NiCamera* pCamera = ActiveCamera())
                g_SortList.Render(pCamera);
            break;
        case CAPTURE:
            if (g_pTacticsAni != nullptr)
                g_pTacticsAni->Render();
            break;
        case KEST:
            if (g_pKestCenter != nullptr)
                g_pKestCenter->Render();
            break;
        default:
            break;
        }
    }

    // Only state 1 counts as running; any other state, or no manager, gives false.
    bool IsEventSceneRunning() override { return g_pEventSceneMng != nullptr && g_pEventSceneMng->m_nSceneState == 1; }

    bool MakePickRay(int32_t nX, int32_t nY, NiPoint3& kOrigin, NiPoint3& kDir) override
    {
        NiCamera* pCamera = ActiveCamera();
        // Negative positions are refused before the casts below, because -1 would turn into
        // 4294967295 as an unsigned value.
        if (pCamera == nullptr || nX < 0 || nY < 0)
            return false;
        // Set only when a ray will really be made, so a refused point leaves the pick options as
        // they were.
        nsCSGBFUNC::SetPickOptions(true, 0, true, false);
        return pCamera->PickRayFromScreen(static_cast<uint32_t>(nX), static_cast<uint32_t>(nY), kOrigin, kDir);
    }

    // `fNearest` is passed on by reference and is neither set nor reset here, so the caller must
    // give it a starting value. The same holds for PickDoors and PickIn.
    void PickObstacles(const NiPoint3& kOrigin, const NiPoint3& kDir, float& fNearest) override
    {
        PickTerrainObstacles(kOrigin, kDir, fNearest);
    }

    void PickDoors(const NiPoint3& kOrigin, const NiPoint3& kDir, float& fNearest) override
    {
        PickTerrainDoors(kOrigin, kDir, fNearest);
    }

    // Searches a single list per call, so a caller that wants the nearest object of several kinds
    // calls it once for each. `bIncludeOwn` has a meaning only for pelkos and tamers; the other
    // lists ignore it. Null means nothing was picked, the manager is missing or the list is
    // unknown.
    CsC_AvObject* PickIn(ePICK_LIST eList, const NiPoint3& kOrigin, const NiPoint3& kDir, cType& kType,
                         float& fNearest, bool bIncludeOwn) override
    {
        // NPCs and items are handled before the character manager is tested, so they can be picked
        // even when that manager does not exist.
        if (eList == PICK_NPCS)
            return g_pNpcObjMng != nullptr ? g_pNpcObjMng->Pick(kOrigin, kDir, kType, fNearest) : nullptr;
        if (eList == PICK_ITEMS)
            return g_pDropItemMng != nullptr ? g_pDropItemMng->Pick(kOrigin, kDir, kType, fNearest) : nullptr;
        if (g_pCharMng == nullptr)
            return nullptr;
        switch (eList) {
        case PICK_MONSTERS:
            return g_pCharMng->PickMonster(kOrigin, kDir, kType, fNearest);
        case PICK_EMPLOYEES:
            return g_pCharMng->PickEmployment(kOrigin, kDir, kType, fNearest);
        case PICK_PELKOS:
            return g_pCharMng->PickPelko(kOrigin, kDir, kType, fNearest, bIncludeOwn);
        case PICK_TAMERS:
            return g_pCharMng->PickTamer(kOrigin, kDir, kType, fNearest, bIncludeOwn);
        default:
            return nullptr;
        }
    }

    // --- what the flows frame and draw ---
    bool IsMessageBoxOpen() override { return g_MessageBoxList.GetCount() > 0; }
    // Takes the global frame time, as do the notice panels and tooltips, because these calls get
    // none from the flow. The window manager's hooks reach the same list through UpdateMessageBox,
    // with a time of their own.
    void UpdateMessageBoxes() override { g_MessageBoxList.CloseLastBox(g_fDeltaTime); }
    void RenderMessageBoxes() override { g_MessageBoxList.RenderAll(); }
    void UpdateNoticePanel(int32_t nPanel) override
    {
        // A missing panel and a number out of range both come back as null, so one test covers
        // them.
        if (cNoticeLines* const pPanel = NoticePanel(nPanel))
            pPanel->Update(g_fDeltaTime);
    }
    void RenderNoticePanel(int32_t nPanel) override
    {
        if (cNoticeLines* const pPanel = NoticePanel(nPanel))
            pPanel->Render();
    }
    // The tooltip set (made at start-up) after the flows' windows; the icon renderer's blink.
    void UpdateTooltips() override
    {
        if (g_pTooltipMng != nullptr)
            g_pTooltipMng->Update(g_fDeltaTime);
    }
    void RenderTooltips() override
    {
        if (g_pTooltipMng != nullptr)
            g_pTooltipMng->Render();
    }
    void UpdateSharedElements() override { UpdateIcon(); }
    void SetCameraOnRenderer() override
    {
        // Both ends are needed: without an active camera or a current renderer, the renderer keeps
        // the camera it had.
        NiCamera* pCamera = ActiveCamera();
        NiRenderer* pRenderer = NiRenderer::GetCurrent();
        if (pCamera != nullptr && pRenderer != nullptr)
            nsCSGBFUNC::HandCameraToRenderer(*pRenderer, *pCamera);
    }
    void UpdateCamera(float fFrameTime) override
    {
        if (g_pCamera != nullptr)
            g_pCamera->Update(fFrameTime);
    }
    void SaveCameraState() override
    {
        if (g_pCamera != nullptr)
            g_pCamera->SaveState();
    }
    void RestoreCameraState() override
    {
        if (g_pCamera != nullptr)
            g_pCamera->RestoreState();
    }
    void ClearCameraOcclusion() override
    {
        if (g_pCamera != nullptr)
            g_pCamera->ClearOccluders();
    }
    // The map is ready: the opened maps refresh, then the player's characters are built on it.
    void RefreshPlayerMapData() override
    {
        if (g_pDataMng == nullptr)
            return;
        // The order matters: the characters are built only after the opened maps are refreshed.
        g_pDataMng->RefreshMapOpen();
        g_pDataMng->GetPostLoad().BuildCharacters();
    }
    void DropPlayerWorldState() override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->ResetForWorld();
    }
    // Hands null to the manager for the tamer and for each pelko slot from 0 to kMyPelkoSlots - 1.
    // Nothing is deleted here and the other characters are not touched; RemoveCharacters handles
    // those.
    void ClearPlayerCharacter() override
    {
        if (g_pCharMng == nullptr)
            return;
        g_pCharMng->SetMyTamer(nullptr);
        for (int32_t nSlot = 0; nSlot < CCharMng::kMyPelkoSlots; ++nSlot)
            g_pCharMng->SetMyPelko(nSlot, nullptr);
    }
    void ClearLoaderQueues() override
    {
        if (g_pCsCLoadMng != nullptr)
            g_pCsCLoadMng->ResetQueues();
    }
    void ClearNpcTarget() override
    {
        if (g_pNpcObjMng != nullptr)
            g_pNpcObjMng->ReleaseTarget();
    }
    // Lets go of the loaded map only; the terrain manager itself ends in Release(TERRAIN_MNG).
    void ReleaseTerrain() override { ReleaseTerrainMap(); }
    void ShowAlarm(int32_t nKind, int32_t nWidth) override
    {
        // The two values change places here: AddAlarm takes the width first and the kind second.
        // Both are int32_t, so the compiler would not notice a mix-up.
        if (g_pAlime != nullptr)
            g_pAlime->AddAlarm(nWidth, nKind);
    }
    // Releases the arrow but keeps the g_pQuestArrow object, which goes in Release(QUEST_ARROW).
    void StopQuestArrow() override
    {
        if (g_pQuestArrow != nullptr)
            g_pQuestArrow->ReleaseArrow();
    }

private:
    // Guards the array index: 0 and 1 give that panel, which may be null, and any other number,
    // such as -1 or 2, gives null instead of reading outside the array.
    static cNoticeLines* NoticePanel(int32_t nPanel)
    {
        return nPanel == 0 || nPanel == 1 ? g_pNoticeLines[nPanel] : nullptr;
    }
};

// A static object, so the pointer handed to SetGameServices stays valid until the program ends.
AppGameServices s_kServices;
CGameServices* s_pReplaced = nullptr;

} // namespace

void InstallGameServices()
{
    // Call once per removal: a second call would overwrite the saved services, and the first ones
    // could not be restored.
    s_pReplaced = SetGameServices(&s_kServices);
}

void RemoveGameServices()
{
    // The earlier services go back in before the saved pointer is cleared, since the call needs
    // its value.
    SetGameServices(s_pReplaced);
    s_pReplaced = nullptr;
}
