// CCharMng's per-frame walks: update and draw every character in a fixed order, with the simplified
// display options (other players' characters keep moving but are not animated and stand as figures).
#include "client/world/characters/CCharMng.h"

#include "client/object/CEventSceneMng.h"
#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/world/characters/CMoveControl.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/cCharLabel.h"
#include "client/world/IWorldHost.h"

namespace {

// Both passes read the options through this one structure, because what the update replaces by a
// figure the render pass must leave out.
struct sSIMPLIFY
{
    bool bTamers = false;
    bool bPartners = false;
    // 0 shows all shops in full. 1 simplifies tamers' open shops and the hired employees. Another
    // value, such as 2, simplifies only the employees, because the tamer walks test for 1 and the
    // employee walks for anything but 0.
    uint32_t nShops = 0;
};

sSIMPLIFY ReadSimplify()
{
    sSIMPLIFY kOptions;
    // Without the settings object the defaults apply, so characters get the full update and
    // drawing.
    if (g_pResist == nullptr)
        return kOptions;
    kOptions.bTamers = g_pResist->m_Global.bSimpleTamers != 0;
    kOptions.bPartners = g_pResist->m_Global.bSimplePartners != 0;
    kOptions.nShops = g_pResist->m_Global.nSimplePersonalStores;
    return kOptions;
}

// Saves the animation switch, turns it off, and puts it back when it goes.
class cAnimationOff
{
public:
    // The switch is global, so it stays off for whatever updates while this object lives. Declare
    // it only after the early return for the unsimplified case, or that walk would lose its
    // animation too.
    cAnimationOff() : m_bSaved(g_bAniUpdateVisible) { g_bAniUpdateVisible = 0; }
    ~cAnimationOff() { Restore(); }
    cAnimationOff(const cAnimationOff&) = delete;
    cAnimationOff& operator=(const cAnimationOff&) = delete;
    void Restore() { g_bAniUpdateVisible = m_bSaved; }

private:
    uint8_t m_bSaved;
};

// A simplified update: no animation, and a figure in its place when in view.
void UpdateSimplified(CsC_AvObject* pObject, float fDeltaTime, int32_t nFigure)
{
    // The update runs for characters out of view as well, so they keep their place in the world.
    // Only the figure below depends on visibility.
    pObject->Update(fDeltaTime, 0);
    if (pObject->m_bVisible == 0)
        return;
    const CsC_AniProp* pAni = pObject->GetAniProp();
    // The figure carries the character's animation time so that it can follow the motion. Without
    // an animation property the time is 0.
    GetWorldHost().AddFigure(pObject->GetPos(), pObject->GetRotation(), pAni != nullptr ? pAni->GetAniTime() : 0.0f, nFigure);
}

// A tamer whose state flags show its personal shop open.
bool IsShopOpen(CsC_AvObject* pObject)
{
    // An object that is not a tamer gives false here, so callers may pass whatever the table
    // holds.
    CTamer* pTamer = AsTamer(pObject);
    return pTamer != nullptr && pTamer->GetStateFlags()->Has(cStateFlags::SHOP_OPEN);
}

// The player's own tamer has the class CHAR_CLASS_TAMER_USER and fails this test, which keeps it
// out of the simplified paths.
bool IsOtherTamer(const CsC_AvObject* pObject)
{
    return pObject->GetClassID() == CHAR_CLASS_TAMER;
}

// Only scene state 1 counts as playing. A missing scene manager counts as no scene.
bool IsEventScenePlaying()
{
    return g_pEventSceneMng != nullptr && g_pEventSceneMng->m_nSceneState == 1;
}

} // namespace

// --- update ---

void CCharMng::UpdateAll(float fDeltaTime)
{
    cCharLabel::UpdateLabelScale();
    // The options are read once per update, so all the walks below work from the same values.
    const sSIMPLIFY kOptions = ReadSimplify();
    UpdatePartners(fDeltaTime, kOptions.bPartners);
    UpdateTamers(fDeltaTime, kOptions.bTamers, kOptions.nShops == 1);
    m_kMonsters.ForEachObject([&](CsC_AvObject* pObject) { pObject->Update(fDeltaTime, 1); });
    UpdateEmployments(fDeltaTime, kOptions.nShops != 0);
    UpdatePats(fDeltaTime, kOptions.bTamers);
    UpdateFading(fDeltaTime);
    UpdateDummies(fDeltaTime);
    // Last, once every character moved: the camera follows the steered one.
    if (g_pMoveControl != nullptr)
        g_pMoveControl->UpdateCamera();
}

// In simplified mode only objects of class CHAR_CLASS_PELKO become figures. The player's partners
// have another class and take the ordinary update in the same walk.
void CCharMng::UpdatePartners(float fDeltaTime, bool bSimple)
{
    if (!bSimple) {
        m_kPelkos.ForEachObject([&](CsC_AvObject* pObject) { pObject->Update(fDeltaTime, 1); });
        return;
    }
    cAnimationOff kOff;
    m_kPelkos.ForEachObject([&](CsC_AvObject* pObject) {
        if (pObject->GetClassID() == CHAR_CLASS_PELKO)
            UpdateSimplified(pObject, fDeltaTime, IWorldHost::FIGURE_PARTNER);
        else
            pObject->Update(fDeltaTime, 1);
    });
}

void CCharMng::UpdateTamers(float fDeltaTime, bool bSimple, bool bShops)
{
    if (!bSimple && !bShops) {
        m_kTamers.ForEachObject([&](CsC_AvObject* pObject) { pObject->Update(fDeltaTime, 1); });
        return;
    }
    cAnimationOff kOff;
    if (!bSimple) {
        // Only the shops are simplified: every other tamer animates.
        m_kTamers.ForEachObject([&](CsC_AvObject* pObject) {
            // The class test comes first, so the player's own open shop is still shown as a tamer.
            if (IsOtherTamer(pObject) && IsShopOpen(pObject)) {
                UpdateSimplified(pObject, fDeltaTime, IWorldHost::FIGURE_SHOP);
                return;
            }
            kOff.Restore();
            pObject->Update(fDeltaTime, 1);
        });
        return;
    }
    m_kTamers.ForEachObject([&](CsC_AvObject* pObject) {
        if (!IsOtherTamer(pObject)) {
            pObject->Update(fDeltaTime, 1);
            return;
        }
        // Reached only with simplified tamers, where other players' tamers become figures in any
        // case. The shop option merely picks the figure: with nShops at 1 an open shop gets
        // FIGURE_SHOP, with 0 or 2 the same tamer gets FIGURE_TAMER.
        const bool bFigureShop = bShops && IsShopOpen(pObject);
        UpdateSimplified(pObject, fDeltaTime, bFigureShop ? IWorldHost::FIGURE_SHOP : IWorldHost::FIGURE_TAMER);
    });
}

// Employees have no exempt class: in simplified mode each one becomes the same figure as a tamer's
// open shop.
void CCharMng::UpdateEmployments(float fDeltaTime, bool bSimple)
{
    if (!bSimple) {
        m_kEmployments.ForEachObject([&](CsC_AvObject* pObject) { pObject->Update(fDeltaTime, 1); });
        return;
    }
    cAnimationOff kOff;
    m_kEmployments.ForEachObject(
        [&](CsC_AvObject* pObject) { UpdateSimplified(pObject, fDeltaTime, IWorldHost::FIGURE_SHOP); });
}

// Pets take the full update in both modes, and the option only adds a figure for those in view.
// The player's pet is recognised by its index, not by its class, and gets no figure because
// RenderAll still draws it.
void CCharMng::UpdatePats(float fDeltaTime, bool bSimple)
{
    m_kPats.ForEachObject([&](CsC_AvObject* pObject) {
        pObject->Update(fDeltaTime, 1);
        if (!bSimple || IsTamerUser(pObject->m_nIDX) || pObject->m_bVisible == 0)
            return;
        const CsC_AniProp* pAni = pObject->GetAniProp();
        GetWorldHost().AddFigure(pObject->GetPos(), pObject->GetRotation(), pAni != nullptr ? pAni->GetAniTime() : 0.0f,
                                  IWorldHost::FIGURE_PET);
    });
}

void CCharMng::UpdateFading(float fDeltaTime)
{
    // The iterator moves in two ways: by hand while the character is still fading, and through
    // erase once it is done. Advancing in the loop header as well would skip the entry after an
    // erased one.
    for (auto it = m_kFading.begin(); it != m_kFading.end();) {
        CsC_AvObject* pObject = *it;
        pObject->Update(fDeltaTime, 1);
        if (pObject->IsDeleting(fDeltaTime)) {
            ++it;
            continue;
        }
        // IsDeleting has turned false, so the fade is over. The object goes first and its list
        // entry right after, before RenderAll can meet the dead pointer.
        GetWorldHost().DeleteObject(pObject);
        it = m_kFading.erase(it);
    }
}

void CCharMng::UpdateDummies(float fDeltaTime)
{
    for (sDUMMY_SLOT* pSlot = m_kDummies.First(); pSlot != m_kDummies.End();) {
        // The next slot is read first, because RemoveDummyEntry may take the current slot out of
        // the table and its link with it.
        sDUMMY_SLOT* pNext = pSlot->pNext;
        if (pSlot->pObject != nullptr)
            pSlot->pObject->Update(fDeltaTime, 1);
        // The timer runs even for a slot without an object. With 0.05 left and a frame of 0.1 the
        // value drops to -0.05, and the entry is removed in that same frame.
        if (pSlot->bTimed != 0) {
            if (pSlot->fTimeToLive > 0.0f)
                pSlot->fTimeToLive -= fDeltaTime;
            if (pSlot->fTimeToLive < 0.0f)
                RemoveDummyEntry(pSlot->nIDX);
        }
        pSlot = pNext;
    }
}

// --- render ---

void CCharMng::RenderAll()
{
    const sSIMPLIFY kOptions = ReadSimplify();
    // With simplified tamers the other players' tamers already stand as figures added during the
    // update, so only the player's own model is drawn.
    if (kOptions.bTamers) {
        if (m_pMyTamer != nullptr)
            m_pMyTamer->Render();
    } else {
        m_kTamers.ForEachObject([&](CsC_AvObject* pObject) {
            // These are the same tests as in UpdateTamers. They must stay in step, or a shop would
            // show both as model and as figure, or not at all.
            if (kOptions.nShops == 1 && IsOtherTamer(pObject) && IsShopOpen(pObject))
                return;
            pObject->Render();
        });
    }
    if (!kOptions.bPartners) {
        m_kPelkos.ForEachObject([](CsC_AvObject* pObject) { pObject->Render(); });
    } else {
        // Other players' partners lose their model here but keep their effects. The player's
        // partners are skipped, and the one in slot 0 is drawn in full after the walk.
        m_kPelkos.ForEachObject([](CsC_AvObject* pObject) {
            if (pObject->GetClassID() == CHAR_CLASS_PELKO_USER)
                return;
            if (CsC_EffectProp* pEffects = pObject->GetEffectProp())
                pEffects->Render();
        });
        if (m_pMyPelko[0] != nullptr)
            m_pMyPelko[0]->Render();
    }
    m_kMonsters.ForEachObject([](CsC_AvObject* pObject) { pObject->Render(); });
    // Any value but 0 hides the employees' models, matching the condition under which UpdateAll
    // turns them into figures.
    if (kOptions.nShops == 0)
        m_kEmployments.ForEachObject([](CsC_AvObject* pObject) { pObject->Render(); });
    if (g_nPlayMode != 2) {
        if (!kOptions.bTamers)
            m_kPats.ForEachObject([](CsC_AvObject* pObject) { pObject->Render(); });
        else if (CsC_AvObject* pPet = OwnPet())
            pPet->Render();
    }
    // Fading characters are drawn in full whatever the options say, as UpdateFading makes no
    // figures for them.
    for (CsC_AvObject* pObject : m_kFading)
        pObject->Render();
    m_kDummies.ForEachObject([](CsC_AvObject* pObject) {
        if (pObject != nullptr)
            pObject->Render();
    });
}

// Null means there is no pet to draw, and RenderAll then skips it.
CsC_AvObject* CCharMng::OwnPet() const
{
    CTamer* pTamer = AsTamer(m_pMyTamer);
    return pTamer != nullptr ? pTamer->GetPet() : nullptr;
}

// The late pass covers the four character tables and the fading list, and leaves out the dummies.
// A playing event scene suppresses it entirely.
void CCharMng::RenderLateAll()
{
    if (IsEventScenePlaying())
        return;
    for (cCharSlotTable* pTable : { &m_kTamers, &m_kPelkos, &m_kMonsters, &m_kEmployments })
        pTable->ForEachObject([](CsC_AvObject* pObject) { pObject->RenderLate(); });
    m_kPats.ForEachObject([&](CsC_AvObject* pObject) {
        if (IsTamerUser(pObject->m_nIDX))
            pObject->Render();
    });
    for (CsC_AvObject* pObject : m_kFading)
        pObject->RenderLate();
}
