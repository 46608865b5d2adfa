// CInGameMng's map steps: leaving a map, entering one, the world becoming ready, the NPCs of a map and
// the shader refresh of the graphics options.
#include "client/app/game/CInGameMng.h"

#include "client/app/engine/CEngine.h"
#include "client/app/game/GameTerrain.h"
#include "client/app/game/GameWorldSteps.h"
#include "client/app/game/cWorldMarks.h"
#include "client/shell/ClientTick.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CItemTable.h"
#include "client/world/characters/CNpcMng.h"

#include "engine/main/object/NiSharedString.h"
#include "engine/main/render/NiShaderRegistry.h"

namespace {

// The loading screen's progress before each enter step.
void FireMapLoadProgress(int32_t nProgress)
{
    FireGameEvent(CInGameMng::kMapLoadEvent, &nProgress);
}

// The settings' view-distance ratio (1 without settings).
float ViewDistanceRatio()
{
    return g_pResist != nullptr ? g_pResist->m_Global.fViewDistance : 1.0f;
}

} // namespace

void CInGameMng::LoadMapNpcs(uint32_t nMapID)
{
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->LoadMapNpcs(nMapID);
}

void CInGameMng::RefreshObjectShaders()
{
    if (g_pCharMng != nullptr)
        g_pCharMng->ApplyShadersAll();
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->ApplyShadersAll();
    if (g_pDropItemMng != nullptr)
        g_pDropItemMng->ApplyShadersAll();
}

void CInGameMng::ClearMap()
{
    ResetTerrainWeather();
    // The player data keeps no per-map state of its own to clear yet: nothing.
    if (g_pWorldMarks != nullptr)
        g_pWorldMarks->ClearMapState();
    RemoveCharacters();
    ReleaseNpcObjects();
    RemoveDropItems();
    ClearNoticeLines();
    m_nSaveLast = GetClientTick();
}

void CInGameMng::EnterMap(uint32_t nMapID)
{
    FireMapLoadProgress(62);
    ResetEventScenes();
    // The scripted in-game events are not built: nothing to tell of the map.
    FireMapLoadProgress(64);
    FireMapLoadProgress(66);
    SetTalkSceneMap(nMapID);
    FireMapLoadProgress(68);
    LoadTerrainMap(nMapID);
    FireMapLoadProgress(70);
    ScaleTerrainFog(ViewDistanceRatio());
}

void CInGameMng::OnMapLoaded(uint32_t nMapID)
{
    if (g_pWorldMarks != nullptr)
        g_pWorldMarks->ResetMapMarks();
    float afBlur[3] = {};
    if (GetAreaBlur(nMapID, afBlur)) {
        float afValue[4] = {afBlur[0], afBlur[1], afBlur[2], 0.0f};
        if (g_pEngine != nullptr) {
            g_pEngine->SetGaussianValue(afBlur[0], afBlur[1], afBlur[2]);
            afValue[3] = g_pEngine->GetGaussianValue()[3];
        }
        NiShaderRegistry::SetGlobalConstant(NiSharedString("g_GaussianVal"), sizeof(afValue), afValue);
    }
    if (IsPcRoom())
        ShowAlarm(kAlarmPcRoom, kAlarmPcRoomWidth);
}
