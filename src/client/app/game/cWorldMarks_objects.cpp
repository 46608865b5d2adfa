// Objects leaving the world (the loader's delete thread, the dead-monster queue) and the object under the
// mouse.
#include "client/app/game/cWorldMarks.h"
#include "client/app/game/CInGameMng.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_LoadMng.h"
#include "client/object/sTCUnit.h"
#include "client/shell/cResist.h"
#include "client/ui/CCursor.h"
#include "client/windows/common/cToolTip_Right.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/IWorldHost.h"

namespace {

constexpr int32_t kDeadMonsterFade = 1;

// Only the exact value 1 counts as on; 0, 2 or any other value reads as off.
bool IsOn(uint32_t nSetting)
{
    return nSetting == 1;
}

} // namespace

void cWorldMarks::DeleteObject(CsC_AvObject* pObject)
{
    QueueObjectDelete(pObject);
}

void cWorldMarks::QueueLoaderUnit(sTCUnit* pUnit)
{
    if (pUnit == nullptr)
        return;
    // Without a load manager there is no queue to take the unit, so it is released at once.
    if (g_pCsCLoadMng == nullptr) {
        sTCUnit::Release(pUnit);
        return;
    }
    g_pCsCLoadMng->PushLoad(pUnit);
}

// True means the unit was passed to RecycleCharacter. False means it was left untouched, because
// it is null, has no owner, or its owner's class lies outside the character range, whose two ends
// are included.
bool cWorldMarks::RecycleObject(sTCUnit* pUnit)
{
    if (pUnit == nullptr || pUnit->pOwner == nullptr)
        return false;
    const int32_t nClassID = pUnit->pOwner->GetClassID();
    if (nClassID < CHAR_CLASS_FIRST || nClassID > CHAR_CLASS_LAST)
        return false;
    RecycleCharacter(pUnit);
    return true;
}

void cWorldMarks::FlushDeadMonsters()
{
    while (!m_kDeadMonsters.empty()) {
        CsC_AvObject* pObject = m_kDeadMonsters.front();
        // The entry leaves the queue before the monster is deleted, so the queue never keeps a
        // pointer to an object already handed over. Entries that are not monsters are dropped
        // without a delete, and the queue empties even when there is no character manager.
        m_kDeadMonsters.pop_front();
        if (pObject->GetClassID() == CHAR_CLASS_MONSTER && g_pCharMng != nullptr)
            g_pCharMng->DeleteMonster(pObject->m_nIDX, kDeadMonsterFade);
    }
}

bool cWorldMarks::IsMouseOverSuppressed(CsC_AvObject* pObject)
{
    if (pObject == nullptr || g_pResist == nullptr)
        return false;
    const sGLOBAL_OPTION& kGlobal = g_pResist->m_Global;
    switch (pObject->GetClassID()) {
    case CHAR_CLASS_PELKO:
        return IsOn(kGlobal.bSimplePartners);
    case CHAR_CLASS_TAMER:
        // An open shop is judged by the store setting first, then by the tamer setting. With
        // stores simple and tamers not, a tamer with an open shop is suppressed while one without
        // a shop is not.
        if (IsOn(kGlobal.nSimplePersonalStores) &&
            static_cast<CTamer*>(pObject)->GetStateFlags()->Has(cStateFlags::SHOP_OPEN))
            return true;
        return IsOn(kGlobal.bSimpleTamers);
    case CHAR_CLASS_EMPLOYMENT:
        return IsOn(kGlobal.nSimplePersonalStores);
    default:
        return false;
    }
}

CsC_AvObject* cWorldMarks::PickUnderCursor(int32_t nUIResult)
{
    if (!IsWorldUnderCursor(nUIResult) || g_pInGameMng == nullptr || g_pCursor == nullptr)
        return nullptr;
    const CsPoint kPos = g_pCursor->GetPos();
    uint32_t nTypeWord = 0;
    // The pick result only tells whether something was hit; the object returned is the character
    // looked up from the type word that the pick filled in, so the result is still null if no
    // character matches.
    if (g_pInGameMng->PickObject(&nTypeWord, kPos.x, kPos.y, false) == nullptr)
        return nullptr;
    return g_pInGameMng->FindCharacterByUID(nTypeWord);
}

// Every path calls SetMouseOver exactly once with the frame time, passing null when nothing may be
// highlighted.
void cWorldMarks::UpdateMouseOver(int32_t nUIResult, CsC_AvObject* pUnderCursor, float fFrameTime)
{
    if (!IsWorldUnderCursor(nUIResult) || pUnderCursor == nullptr) {
        SetMouseOver(nullptr, fFrameTime);
        if (g_pCursor != nullptr)
            g_pCursor->SetShape(CCursor::SHAPE_DEFAULT);
        return;
    }
    // The bottom-right panel describes the object while the player's setting shows it.
    if (g_pResist != nullptr && g_pResist->m_Global.nBottomRightTooltip != 0 && g_pTooltipMng != nullptr &&
        g_pTooltipMng->GetRightTooltip() != nullptr)
        g_pTooltipMng->GetRightTooltip()->SetTargetInfo(pUnderCursor);
    if (g_pCursor != nullptr)
        g_pCursor->SetShapeByTarget(pUnderCursor);
    // Checked after the panel and the cursor shape are set, so a suppressed object still gets both
    // and loses only its mouse-over state.
    if (IsMouseOverSuppressed(pUnderCursor)) {
        SetMouseOver(nullptr, fFrameTime);
        return;
    }
    SetMouseOver(pUnderCursor, fFrameTime);
}
