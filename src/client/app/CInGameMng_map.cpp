// CInGameMng's map steps: leaving a map, entering one, the world becoming ready, the NPCs of a map and
// the shader refresh of the graphics options.
#include "client/app/CInGameMng.h"

#include "client/app/CEngine.h"
#include "client/app/GameServices.h"
#include "client/app/cWorldMarks.h"
#include "client/shell/ClientTick.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"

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
    GetGameServices().LoadMapNpcs(nMapID);
}

void CInGameMng::RefreshObjectShaders()
{
    CGameServices& kServices = GetGameServices();
    kServices.RefreshShaders(CGameServices::CHAR_MNG);
    kServices.RefreshShaders(CGameServices::NPC_MNG);
    kServices.RefreshShaders(CGameServices::DROP_ITEM_MNG);
}

void CInGameMng::ClearMap()
{
    CGameServices& kServices = GetGameServices();
    kServices.ResetWeather();
    kServices.ClearPlayerMapState();
    if (g_pWorldMarks != nullptr)
        g_pWorldMarks->ClearMapState();
    kServices.RemoveCharacters();
    kServices.ReleaseNpcObjects();
    kServices.RemoveDropItems();
    kServices.ClearNoticeLines();
    m_nSaveLast = GetClientTick();
}

void CInGameMng::EnterMap(uint32_t nMapID)
{
    CGameServices& kServices = GetGameServices();
    FireMapLoadProgress(62);
    kServices.ResetEventScenes();
    // The scripted in-game events are not built: nothing to tell of the map.
    FireMapLoadProgress(64);
    FireMapLoadProgress(66);
    kServices.SetTalkSceneMap(nMapID);
    FireMapLoadProgress(68);
    kServices.LoadMap(nMapID);
    FireMapLoadProgress(70);
    kServices.ScaleFog(ViewDistanceRatio());
}

void CInGameMng::OnMapLoaded(uint32_t nMapID)
{
    CGameServices& kServices = GetGameServices();
    if (g_pWorldMarks != nullptr)
        g_pWorldMarks->ResetMapMarks();
    float afBlur[3] = {};
    if (kServices.GetAreaBlur(nMapID, afBlur)) {
        float afValue[4] = {afBlur[0], afBlur[1], afBlur[2], 0.0f};
        if (g_pEngine != nullptr) {
            g_pEngine->SetGaussianValue(afBlur[0], afBlur[1], afBlur[2]);
            afValue[3] = g_pEngine->GetGaussianValue()[3];
        }
        NiShaderRegistry::SetGlobalConstant(NiSharedString("g_GaussianVal"), sizeof(afValue), afValue);
    }
    if (kServices.IsPcRoom())
        kServices.ShowAlarm(kAlarmPcRoom, kAlarmPcRoomWidth);
}
