#include "client/app/startup/GlobalGame.h"

#include "client/app/game/CInGameMng.h"
#include "client/app/startup/GameManagers.h"
#include "client/app/game/GameTerrain.h"
#include "client/app/game/cWorldMarks.h"
#include "client/object/CEventDataMng.h"
#include "client/object/CsC_EffectTable.h"
#include "client/shell/cResist.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/CDamageNumberMng.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cQuestArrow.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/common/cNoticeLines.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/scenes/cTacticsAni.h"

namespace {

bool AreNoticePanelsPresent()
{
    return g_pNoticeLines[0] != nullptr || g_pNoticeLines[1] != nullptr;
}

} // namespace

void GlobalGameInit()
{
    CreatePetAI();
    cStringParser::Create();
    cString::CreateElementPools();
    if (g_pDamageNumberMng == nullptr)
        CDamageNumberMng::Create();
    if (g_pSoundMgr == nullptr)
        CSoundMgr::Create();
    InitInterfaceResources();
    if (!AreNoticePanelsPresent())
        cNoticeLines::CreatePanels();
    if (g_pQuestArrow == nullptr)
        CreateQuestArrow();
    if (g_pTacticsAni == nullptr)
        cTacticsAni::Create();
    if (g_pInGameMng == nullptr)
        g_pInGameMng = new CInGameMng;
    if (g_pWorldMarks == nullptr) {
        g_pWorldMarks = new cWorldMarks;
        g_pWorldMarks->Init();
    }
    CreateCharMng();
    CreateNpcMng();
    CreateDropItemMng();
    // The world engine reads the shader-effects switch once, here; only the graphics options clear its
    // copy later (a device without pixel shader 2.0).
    if (g_pResist != nullptr)
        g_pResist->m_Global.bShaderEffects = 1;
    CreateTerrainMng();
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
    CreateTalkScene();
}

void GlobalGameRelease()
{
    // 1. The small managers, the sound, the player data, the capture animation, the panels, the arrow.
    ReleasePetAI();
    if (g_pDamageNumberMng != nullptr)
        CDamageNumberMng::Destroy();
    CSoundMgr::Destroy();
    DestroyDataMng();
    if (g_pTacticsAni != nullptr)
        cTacticsAni::Destroy();
    if (AreNoticePanelsPresent())
        cNoticeLines::DestroyPanels();
    if (g_pQuestArrow != nullptr)
        DestroyQuestArrow();
    // 2. The object managers, items first.
    ReleaseDropItemMng();
    ReleaseNpcMng();
    ReleaseCharMng();
    // 3. The effect table stays until the loader's threads have stopped (StopCharacterLoader): objects
    //    still queued for deletion hold effect properties that point into it.
    // 4. The scripted in-game events are not built; then the talk scenes.
    ReleaseTalkScene();
    // 5.
    ReleaseKestCenter();
    // 6. The character loader's light pointer and resource cache are not reset here yet: nothing.
    // 7.
    if (g_pWorldMarks != nullptr) {
        g_pWorldMarks->Release();
        delete g_pWorldMarks;
        g_pWorldMarks = nullptr;
    }
    delete g_pEventDataMng;
    g_pEventDataMng = nullptr;
    ReleaseTerrainMng();
    delete g_pInGameMng;
    g_pInGameMng = nullptr;
    // 8. The recycled objects are not destroyed here yet: nothing.
    // The interface's shared sprite properties (set-up step 6) are engine objects: they go with the rest
    // rather than with the program's statics, after the engine has stopped.
    cSprite::DeleteSharedProperties();
}
