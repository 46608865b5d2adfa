// CCharMng's picking and targeting, and the walks that change every character at once.
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamerUser.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/ShellGlobals.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/IWorldHost.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Distance on the ground plane; height is ignored. Offsets of 3 in x and 4 in y give 5 whatever
// the two z values are.
float GroundDistance(const CsC_AvObject* pA, const CsC_AvObject* pB)
{
    const float fDX = pA->GetPos().x - pB->GetPos().x;
    const float fDY = pA->GetPos().y - pB->GetPos().y;
    return std::sqrt(fDX * fDX + fDY * fDY);
}

} // namespace

// --- picking ---

CsC_AvObject* CCharMng::PickIn(cCharSlotTable& kTable, uint32_t uClass, int32_t nOwnClassID, const NiPoint3& kOrigin,
                               const NiPoint3& kDir, cType& kType, float& fBest, bool bIncludeOwn)
{
    // The last object to pass PickTest wins. Nothing is compared here: judging a hit against fBest
    // is left to PickTest. fBest belongs to the caller, so one value can be carried through the
    // tamer, pelko, monster and employment picks in turn. When nothing is hit, kType is not
    // written and the result is null.
    CsC_AvObject* pResult = nullptr;
    kTable.ForEachObject([&](CsC_AvObject* pObject) {
        // Skips the player's own object by its class id, unless the caller asked to include it.
        if (!bIncludeOwn && pObject->GetClassID() == nOwnClassID)
            return;
        if (!pObject->PickTest(kOrigin, kDir, fBest))
            return;
        kType.Set(pObject->m_nIDX, uClass);
        pResult = pObject;
    });
    return pResult;
}

CsC_AvObject* CCharMng::PickTamer(const NiPoint3& kOrigin, const NiPoint3& kDir, cType& kType, float& fBest, bool bIncludeOwn)
{
    return PickIn(m_kTamers, cType::TAMER, CHAR_CLASS_TAMER_USER, kOrigin, kDir, kType, fBest, bIncludeOwn);
}

CsC_AvObject* CCharMng::PickPelko(const NiPoint3& kOrigin, const NiPoint3& kDir, cType& kType, float& fBest, bool bIncludeOwn)
{
    return PickIn(m_kPelkos, cType::PELKO, CHAR_CLASS_PELKO_USER, kOrigin, kDir, kType, fBest, bIncludeOwn);
}

CsC_AvObject* CCharMng::PickMonster(const NiPoint3& kOrigin, const NiPoint3& kDir, cType& kType, float& fBest)
{
    // The 0 for the own class is never compared, because bIncludeOwn is true; the same holds for
    // PickEmployment.
    return PickIn(m_kMonsters, cType::MONSTER, 0, kOrigin, kDir, kType, fBest, true);
}

CsC_AvObject* CCharMng::PickEmployment(const NiPoint3& kOrigin, const NiPoint3& kDir, cType& kType, float& fBest)
{
    return PickIn(m_kEmployments, cType::EMPLOYMENT, 0, kOrigin, kDir, kType, fBest, true);
}

// --- targeting ---

CsC_AvObject* CCharMng::FindNearestTarget(CsC_AvObject* pFrom, CsC_AvObject* pExclude, int32_t nKind, int32_t nTeam)
{
    if (pFrom == nullptr)
        return nullptr;
    cCharSlotTable* pTable = nullptr;
    float fRange = 0.0f;
    if (nKind == TARGET_MONSTERS) {
        pTable = &m_kMonsters;
        fRange = g_nPlayMode == 3 ? kShortMonsterRange : kMonsterRange;
    } else if (nKind == TARGET_PARTNERS) {
        pTable = &m_kPelkos;
        fRange = kPartnerRange;
    } else {
        return nullptr;
    }
    // The excluded object's distance becomes the lower limit, so passing the current target steps
    // outward. With monsters at 5, 8 and 12 and the one at 8 excluded, fMin is 8, the one at 5 is
    // skipped and the one at 12 is returned. Without an exclusion the limit is 0 and the nearest
    // wins.
    const float fMin = pExclude != nullptr ? GroundDistance(pFrom, pExclude) : 0.0f;
    float fBest = FLT_MAX;
    CsC_AvObject* pBest = nullptr;
    pTable->ForEachObject([&](CsC_AvObject* pObject) {
        if (pObject == pExclude || !pObject->IsPickable())
            return;
        // The team matters for partners only; for monsters pPartner stays null and nTeam is
        // ignored.
        const CPelko* pPartner = nKind == TARGET_PARTNERS ? AsPelko(pObject) : nullptr;
        if (pPartner != nullptr && pPartner->GetTeam() == nTeam)
            return;
        const float fDistance = GroundDistance(pFrom, pObject);
        // Both limits are inclusive. The comparison with fBest is strict, so of two objects at the
        // same distance the first one walked is kept.
        if (fDistance < fMin || fDistance > fRange || !(fDistance < fBest))
            return;
        fBest = fDistance;
        pBest = pObject;
    });
    return pBest;
}

void CCharMng::SelectNextTarget()
{
    IWorldHost& kHooks = GetWorldHost();
    CsC_AvObject* pFrom = nullptr;
    int32_t nKind = 0;
    int32_t nClassID = 0;
    int32_t nTeam = 0;
    // The play mode decides who searches and for what: modes 1 and 3 look for monsters from the
    // player's tamer, mode 2 for partners of another team from the player's first pelko. If that
    // searcher is null, both searches below return null and the target stays.
    if (g_nPlayMode == 1 || g_nPlayMode == 3) {
        pFrom = m_pMyTamer;
        nKind = TARGET_MONSTERS;
        nClassID = CHAR_CLASS_MONSTER;
    } else if (g_nPlayMode == 2) {
        pFrom = m_pMyPelko[0];
        nKind = TARGET_PARTNERS;
        nClassID = CHAR_CLASS_PELKO;
        if (const CPelko* pOwn = AsPelko(pFrom))
            nTeam = pOwn->GetTeam();
    } else {
        // Any other mode has nothing to cycle through, so the target is dropped together with the
        // pending one.
        ClearPendingAttackTarget();
        kHooks.SetTarget(nullptr, true);
        return;
    }
    CsC_AvObject* pCurrent = kHooks.GetTarget();
    // A target of another class must not set the minimum distance; without it the search starts
    // again at the nearest object.
    if (pCurrent != nullptr && pCurrent->GetClassID() != nClassID)
        pCurrent = nullptr;
    CsC_AvObject* pCandidate = FindNearestTarget(pFrom, pCurrent, nKind, nTeam);
    // Wraps round when nothing lies farther out. With monsters at 5, 8 and 12 and the one at 12
    // selected, the first search finds none and this one returns the one at 5. A lone monster in
    // range is selected again.
    if (pCandidate == nullptr)
        pCandidate = FindNearestTarget(pFrom, nullptr, nKind, nTeam);
    // With no candidate at all, the current target and the tamer's pending action target are both
    // kept.
    if (pCandidate == nullptr)
        return;
    ClearPendingAttackTarget();
    kHooks.SetTarget(pCandidate, true);
}

void CCharMng::ClearPendingAttackTarget()
{
    if (CTamerUser* pTamer = AsTamerUser(m_pMyTamer))
        pTamer->SetActionTarget(nullptr);
}

CsC_AvObject* CCharMng::GetNearestMonsterOfType(uint32_t nTypeID)
{
    // Only the single nearest pickable monster is tested against the type. With type 3 at distance
    // 4 and type 7 at distance 10, asking for type 7 gives null.
    CsC_AvObject* pMonster = FindNearestTarget(m_pMyTamer, nullptr, TARGET_MONSTERS, 0);
    return pMonster != nullptr && pMonster->m_nModelID == nTypeID ? pMonster : nullptr;
}

// --- walks over every character ---

bool CCharMng::AddTamerEffect(uint32_t nUID, const char* szFile, float fScale, uint32_t dwAttachFlags, bool bUrgent)
{
    CsC_AvObject* pTamer = FindTamerByUID(nUID);
    // The player's own UID still resolves to m_pMyTamer when the lookup by UID finds nothing.
    if (pTamer == nullptr && IsMyTamerUID(nUID))
        pTamer = m_pMyTamer;
    // False means that there was no such tamer or that it has no effect property to attach to.
    if (pTamer == nullptr || pTamer->GetEffectProp() == nullptr)
        return false;
    return pTamer->AddEffect(szFile, fScale, dwAttachFlags, bUrgent);
}

void CCharMng::ApplyShadersAll()
{
    auto fnApply = [](CsC_AvObject* pObject) {
        // An object still loading is skipped, so its node holder is not touched before the model
        // is there.
        if (pObject != nullptr && pObject->IsLoaded())
            pObject->GetNodeHolder()->ApplyShaders();
    };
    for (cCharSlotTable* pTable : { &m_kTamers, &m_kPelkos, &m_kMonsters, &m_kEmployments, &m_kPats, &m_kTempChars })
        pTable->ForEachObject(fnApply);
    // Fading objects and dummies are kept outside the six tables above and need their own walks.
    for (CsC_AvObject* pObject : m_kFading)
        fnApply(pObject);
    m_kDummies.ForEachObject(fnApply);
}

bool CCharMng::IsHighlightType(uint32_t nTypeID) const
{
    return std::find(m_kHighlightTypes.begin(), m_kHighlightTypes.end(), nTypeID) != m_kHighlightTypes.end();
}

void CCharMng::SetMonsterTypeHighlight(uint32_t nTypeID, bool bOn)
{
    if (bOn) {
        // Keeps each type in the list once, however often it is switched on.
        if (!IsHighlightType(nTypeID))
            m_kHighlightTypes.push_back(nTypeID);
    } else {
        m_kHighlightTypes.remove(nTypeID);
    }
    // The walk changes just the monsters present now. The list keeps the type beyond them, and
    // IsHighlightType answers from it.
    m_kMonsters.ForEachObject([&](CsC_AvObject* pObject) {
        if (pObject->m_nModelID != nTypeID)
            return;
        if (bOn)
            pObject->SetHighlightOutline();
        else
            pObject->RemoveShaderEffect();
    });
}
