// CInGameMng's drawing: the world frame in each scene mode, the shadow pass before it, the screen pass
// after it, and the characters drawn into the shadow map.
#include "client/app/CInGameMng.h"

#include "client/app/GameServices.h"
#include "client/app/cWorldMarks.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/cResist.h"
#include "client/world/CCharMng.h"

#include <initializer_list>

namespace {

// Draws strictly in list order, so the order written at each call is the draw order.
void RenderParts(std::initializer_list<CGameServices::ePART> kParts, uint32_t nFlag)
{
    CGameServices& kServices = GetGameServices();
    for (CGameServices::ePART ePart : kParts)
        kServices.RenderPart(ePart, nFlag);
}

} // namespace

// Mode 1 has no case here: it is drawn like mode 0, although UpdateWorld updates a different set
// of parts for it. The sorted list comes last in every mode, after all the parts that precede it.
void CInGameMng::Render(uint32_t nFlag)
{
    CGameServices& kServices = GetGameServices();
    switch (GetSceneMode()) {
    case 2:
        RenderParts({CGameServices::TERRAIN, CGameServices::NPCS, CGameServices::EFFECTS}, nFlag);
        break;
    case 3:
        RenderParts({CGameServices::KEST}, nFlag);
        break;
    default:
        RenderParts({CGameServices::TERRAIN}, nFlag);
        // A running event scene draws its own actors.
        if (!kServices.IsEventSceneRunning()) {
            RenderParts({CGameServices::CHARACTERS, CGameServices::NPCS, CGameServices::DROP_ITEMS}, nFlag);
            if (g_pWorldMarks != nullptr)
                g_pWorldMarks->Render();
            RenderParts({CGameServices::QUEST_ARROW_PART, CGameServices::NPCS_SECOND, CGameServices::CHARACTERS_SECOND},
                        nFlag);
            // The second passes follow the same order as the first ones, characters before marks,
            // and billboards and weather come after both.
            if (g_pWorldMarks != nullptr)
                g_pWorldMarks->RenderSecondPass();
            RenderParts({CGameServices::BILLBOARDS_PART, CGameServices::WEATHER}, nFlag);
        }
        break;
    }
    kServices.RenderPart(CGameServices::SORT_LIST, nFlag);
}

void CInGameMng::RenderWithShadow(uint32_t nFlag)
{
    const int32_t nMode = GetSceneMode();
    // GetSceneMode reports mode 4 as 0, so that mode gets shadows as well.
    if (nMode == 0 || nMode == 1) {
        CGameServices& kServices = GetGameServices();
        NiPoint3 kCentre;
        // BeginShadow is tried only when there is a centre, and EndShadow is called only after
        // BeginShadow returned 1. In every other case the frame is still drawn, just without a new
        // shadow pass.
        if (kServices.GetShadowCentre(kCentre) && kServices.BeginShadow(kCentre) == 1) {
            RenderShadowCasters();
            kServices.EndShadow();
        }
    }
    Render(nFlag);
}

void CInGameMng::RenderPost()
{
    CGameServices& kServices = GetGameServices();
    // The capture part is updated in UpdateWorld but drawn only here, not in Render. The sorted
    // list is then drawn once more, after it.
    if (GetSceneMode() == 2)
        kServices.RenderPart(CGameServices::CAPTURE, 0);
    kServices.RenderPart(CGameServices::SORT_LIST, 0);
}

void CInGameMng::RenderShadowCasters()
{
    CGameServices& kServices = GetGameServices();
    // A true result means the scene has dealt with its own shadows, so none of the world's lists
    // is walked.
    if (kServices.RenderSceneShadows())
        return;
    // Without a settings object all three options are off and the full lists cast. With only
    // bSimpleTamers set, the own tamer, all pelkos, visible monsters, NPCs, employments and
    // temporary characters cast, while the other tamers and all pats are left out.
    const bool bSimpleTamers = g_pResist != nullptr && g_pResist->m_Global.bSimpleTamers != 0;
    const bool bSimplePartners = g_pResist != nullptr && g_pResist->m_Global.bSimplePartners != 0;
    const bool bSimpleStores = g_pResist != nullptr && g_pResist->m_Global.nSimplePersonalStores != 0;
    auto fnCast = [this](CsC_AvObject* pObject) { RenderShadowCaster(pObject); };
    if (g_pCharMng == nullptr) {
        kServices.RenderNpcShadows();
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
    // Monsters are the only list filtered by m_bVisible here; the others rely on the load check in
    // RenderShadowCaster alone.
    g_pCharMng->Monsters().ForEachObject([this](CsC_AvObject* pMonster) {
        if (pMonster->m_bVisible != 0)
            RenderShadowCaster(pMonster);
    });
    kServices.RenderNpcShadows();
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
    GetGameServices().DrawShadowCaster(pObject);
}
