// CInGameMng's drawing: the world frame in each scene mode, the shadow pass before it, the screen pass
// after it, and the characters drawn into the shadow map.
#include "client/app/game/CInGameMng.h"

#include "client/app/game/GameTerrain.h"
#include "client/app/game/GameWorldSteps.h"
#include "client/app/game/ShadowPass.h"
#include "client/app/game/cWorldMarks.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/cResist.h"
#include "client/world/characters/CCharMng.h"

#include "engine/main/math/NiPoint3.h"

void CInGameMng::Render(uint32_t nFlag)
{
    switch (GetSceneMode()) {
    case 2:
        RenderTerrain(nFlag);
        RenderNpcs();
        // The effect manager's own draw is not wired into this frame: nothing.
        break;
    case 3:
        RenderKestCenter();
        break;
    default:
        RenderTerrain(nFlag);
        // A running event scene draws its own actors.
        if (!IsEventSceneRunning()) {
            RenderCharacters();
            RenderNpcs();
            RenderDropItems();
            if (g_pWorldMarks != nullptr)
                g_pWorldMarks->Render();
            RenderQuestArrow();
            RenderNpcLabels();
            RenderCharactersSecondPass();
            if (g_pWorldMarks != nullptr)
                g_pWorldMarks->RenderSecondPass();
            RenderBillboards();
            RenderTerrainWeather();
        }
        break;
    }
    RenderSortList();
}

void CInGameMng::RenderWithShadow(uint32_t nFlag)
{
    const int32_t nMode = GetSceneMode();
    if (nMode == 0 || nMode == 1) {
        NiPoint3 kCentre;
        if (GetShadowCentre(kCentre) && BeginShadow(kCentre) == 1) {
            RenderShadowCasters();
            EndShadow();
        }
    }
    Render(nFlag);
}

void CInGameMng::RenderPost()
{
    if (GetSceneMode() == 2)
        RenderCapture();
    RenderSortList();
}

void CInGameMng::RenderShadowCasters()
{
    const ShadowCastFn fnCast = [this](CsC_AvObject* pObject) { RenderShadowCaster(pObject); };
    if (RenderSceneShadows(fnCast))
        return;
    const bool bSimpleTamers = g_pResist != nullptr && g_pResist->m_Global.bSimpleTamers != 0;
    const bool bSimplePartners = g_pResist != nullptr && g_pResist->m_Global.bSimplePartners != 0;
    const bool bSimpleStores = g_pResist != nullptr && g_pResist->m_Global.nSimplePersonalStores != 0;
    if (g_pCharMng == nullptr) {
        RenderNpcShadows(fnCast);
        return;
    }
    if (bSimpleTamers)
        RenderShadowCaster(g_pCharMng->GetMyTamer());
    else
        g_pCharMng->Tamers().ForEachObject(fnCast);
    if (bSimplePartners)
        RenderShadowCaster(g_pCharMng->GetMyPelko(0));
    else
        g_pCharMng->Pelkos().ForEachObject(fnCast);
    g_pCharMng->Monsters().ForEachObject([this](CsC_AvObject* pMonster) {
        if (pMonster->m_bVisible != 0)
            RenderShadowCaster(pMonster);
    });
    RenderNpcShadows(fnCast);
    if (!bSimpleStores)
        g_pCharMng->Employments().ForEachObject(fnCast);
    if (!bSimpleTamers)
        g_pCharMng->Pats().ForEachObject(fnCast);
    g_pCharMng->TempChars().ForEachObject(fnCast);
}

void CInGameMng::RenderShadowCaster(CsC_AvObject* pObject)
{
    // The loader threads write the load state; GetLoadState reads it under the object's lock.
    if (pObject == nullptr || pObject->GetLoadState() != kLoadedState)
        return;
    DrawShadowCaster(pObject);
}
