#include "client/app/GlobalGame.h"

#include "client/app/CInGameMng.h"
#include "client/app/GameServices.h"
#include "client/app/cWorldMarks.h"
#include "client/object/CEventDataMng.h"
#include "client/object/CsC_EffectTable.h"
#include "client/shell/cResist.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"

namespace {

// Makes a neighbour through the services unless it exists already.
void CreateService(CGameServices::eSERVICE eService)
{
    CGameServices& kServices = GetGameServices();
    if (!kServices.IsPresent(eService))
        kServices.Create(eService);
}

void ReleaseService(CGameServices::eSERVICE eService)
{
    CGameServices& kServices = GetGameServices();
    if (kServices.IsPresent(eService))
        kServices.Release(eService);
}

} // namespace

void GlobalGameInit()
{
    CreateService(CGameServices::PET_AI);
    cStringParser::Create();
    cString::CreateElementPools();
    CreateService(CGameServices::BILLBOARDS);
    if (g_pSoundMgr == nullptr)
        CSoundMgr::Create();
    InitInterfaceResources();
    CreateService(CGameServices::NOTICE_LINES);
    CreateService(CGameServices::QUEST_ARROW);
    CreateService(CGameServices::TACTICS_ANI);
    if (g_pInGameMng == nullptr)
        g_pInGameMng = new CInGameMng;
    if (g_pWorldMarks == nullptr) {
        g_pWorldMarks = new cWorldMarks;
        g_pWorldMarks->Init();
    }
    CreateService(CGameServices::CHAR_MNG);
    CreateService(CGameServices::NPC_MNG);
    CreateService(CGameServices::DROP_ITEM_MNG);
    // The world engine reads the shader-effects switch once, here; only the graphics options clear its
    // copy later (a device without pixel shader 2.0).
    if (g_pResist != nullptr)
        g_pResist->m_Global.bShaderEffects = 1;
    CreateService(CGameServices::TERRAIN_MNG);
    if (g_pEffectTable == nullptr) {
        // A missing or damaged "Data\EffectSound.dat" leaves the table empty: table effects are then
        // not shown, nothing else changes.
        g_pEffectTable = new CsC_EffectTable;
        g_pEffectTable->Load();
    }
    if (g_pEventDataMng == nullptr) {
        g_pEventDataMng = new CEventDataMng;
        g_pEventDataMng->Load();
    }
    // The scripted in-game events are not built (nothing reads what they would make).
    CreateService(CGameServices::TALK_SCENE);
}

void GlobalGameRelease()
{
    CGameServices& kServices = GetGameServices();
    // 1. The small managers, the sound, the player data, the capture animation, the panels, the arrow.
    ReleaseService(CGameServices::PET_AI);
    ReleaseService(CGameServices::BILLBOARDS);
    CSoundMgr::Destroy();
    kServices.ReleaseDataMng();
    ReleaseService(CGameServices::TACTICS_ANI);
    ReleaseService(CGameServices::NOTICE_LINES);
    ReleaseService(CGameServices::QUEST_ARROW);
    // 2. The object managers, items first.
    ReleaseService(CGameServices::DROP_ITEM_MNG);
    ReleaseService(CGameServices::NPC_MNG);
    ReleaseService(CGameServices::CHAR_MNG);
    // 3. The effect table stays until the loader's threads have stopped (StopCharacterLoader): objects
    //    still queued for deletion hold effect properties that point into it.
    // 4. The scripted in-game events are not built; then the talk scenes.
    ReleaseService(CGameServices::TALK_SCENE);
    // 5.
    ReleaseService(CGameServices::KEST_CENTER);
    // 6.
    kServices.ResetLoaderCache();
    // 7.
    if (g_pWorldMarks != nullptr) {
        g_pWorldMarks->Release();
        delete g_pWorldMarks;
        g_pWorldMarks = nullptr;
    }
    delete g_pEventDataMng;
    g_pEventDataMng = nullptr;
    ReleaseService(CGameServices::TERRAIN_MNG);
    delete g_pInGameMng;
    g_pInGameMng = nullptr;
    // 8.
    kServices.DrainRecycledObjects();
    // The interface's shared sprite properties (set-up step 6) are engine objects: they go with the rest
    // rather than with the program's statics, after the engine has stopped.
    cSprite::DeleteSharedProperties();
}

void CreateKestCenterScene()
{
    CreateService(CGameServices::KEST_CENTER);
}

void DestroyKestCenterScene()
{
    ReleaseService(CGameServices::KEST_CENTER);
}
