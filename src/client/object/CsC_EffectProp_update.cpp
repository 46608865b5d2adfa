// CsC_EffectProp: removal (every effect leaves through "DeleteChar"), the frame update with the table
// effects' timed sounds, and drawing.
#include "client/object/CsC_EffectProp.h"

#include "client/object/CsC_EffectTable.h"
#include "client/object/CsC_LoadMng.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/sTCUnit.h"

#include <algorithm>

namespace {

bool EndsWithAnimation(const CsC_EffectObject* pEffect)
{
    return (pEffect->GetAttach() & CsC_EffectObject::AT_ANI_MASK) == CsC_EffectObject::AT_ENDS_WITH_ANI;
}

// Searches by value, so the whole map is walked. erase returns the next iterator; advancing the
// erased one would be invalid.
void EraseValue(std::map<int32_t, CsC_EffectObject*>& kMap, const CsC_EffectObject* pEffect)
{
    for (auto it = kMap.begin(); it != kMap.end();) {
        if (it->second == pEffect)
            it = kMap.erase(it);
        else
            ++it;
    }
}

} // namespace

void CsC_EffectProp::ForgetInSlotsAndMaps(const CsC_EffectObject* pEffect)
{
    for (CsC_EffectObject*& pSlot : m_pSlots)
        if (pSlot == pEffect)
            pSlot = nullptr;
    EraseValue(m_kBuffEffects, pEffect);
    EraseValue(m_kKeyedEffects, pEffect);
}

// The caller must already have taken the effect out of its list, since just the slots and maps are
// cleaned here. Afterwards the pointer must not be used: the effect is queued for deletion or back
// in its pool.
void CsC_EffectProp::SendToDelete(CsC_EffectObject* pEffect)
{
    ForgetInSlotsAndMaps(pEffect);
    if (g_pCsCLoadMng != nullptr) {
        sTCUnit* pUnit = sTCUnit::Alloc(sTCUnit::KIND_DELETE, 0);
        pUnit->pOwner = pEffect;
        g_pCsCLoadMng->PushDelete(pUnit);
        return;
    }
    // Without a loader no load was ever queued for the effect: it goes straight back to its pool.
    pEffect->PreDelete();
    pEffect->ResetObject();
    // Released last, because the pool may hand the object out again from this point on.
    CsC_EffectObjectPool().Release(pEffect);
}

void CsC_EffectProp::RemoveEffect(CsC_EffectObject* pEffect)
{
    if (pEffect == nullptr)
        return;
    for (CsC_EffectObject*& pSlot : m_pSlots)
        if (pSlot == pEffect)
            pSlot = nullptr;
    // An effect is in one of the two lists, and that list decides whether it is sent to deletion.
    // A pointer found in neither is not sent, so removing the same effect twice does not queue it
    // twice.
    const auto itFree = std::find(m_kFreeEffects.begin(), m_kFreeEffects.end(), pEffect);
    if (itFree != m_kFreeEffects.end()) {
        m_kFreeEffects.erase(itFree);
        SendToDelete(pEffect);
        return;
    }
    const auto itTable = std::find_if(m_kTableEffects.begin(), m_kTableEffects.end(),
                                      [pEffect](const sTABLE_EFFECT& kEntry) { return kEntry.pEffect == pEffect; });
    if (itTable != m_kTableEffects.end()) {
        m_kTableEffects.erase(itTable);
        SendToDelete(pEffect);
    }
}

void CsC_EffectProp::RemoveEffectAt(int32_t nIndex)
{
    if (nIndex < 0 || nIndex >= GetFreeEffectCount())
        return;
    CsC_EffectObject* pEffect = m_kFreeEffects[static_cast<size_t>(nIndex)];
    m_kFreeEffects.erase(m_kFreeEffects.begin() + nIndex);
    SendToDelete(pEffect);
}

bool CsC_EffectProp::RemoveBuffEffect(int32_t nID)
{
    const auto it = m_kBuffEffects.find(nID);
    if (it == m_kBuffEffects.end())
        return false;
    CsC_EffectObject* pEffect = it->second;
    // The entry is erased before RemoveEffect, which would erase it too through
    // ForgetInSlotsAndMaps and leave this iterator invalid. The pointer was copied out for the
    // same reason.
    m_kBuffEffects.erase(it);
    RemoveEffect(pEffect);
    return true;
}

bool CsC_EffectProp::RemoveKeyedEffect(int32_t nID)
{
    const auto it = m_kKeyedEffects.find(nID);
    if (it == m_kKeyedEffects.end())
        return false;
    CsC_EffectObject* pEffect = it->second;
    m_kKeyedEffects.erase(it);
    RemoveEffect(pEffect);
    return true;
}

void CsC_EffectProp::RemoveKeyedEffects()
{
    // RemoveKeyedEffect erases the entry before anything else, so each pass shortens the map and
    // the loop ends.
    while (!m_kKeyedEffects.empty())
        RemoveKeyedEffect(m_kKeyedEffects.begin()->first);
}

CsC_EffectObject* CsC_EffectProp::FindKeyedEffect(int32_t nID) const
{
    const auto it = m_kKeyedEffects.find(nID);
    return it != m_kKeyedEffects.end() ? it->second : nullptr;
}

CsC_EffectObject* CsC_EffectProp::FindBuffEffect(int32_t nID) const
{
    const auto it = m_kBuffEffects.find(nID);
    return it != m_kBuffEffects.end() ? it->second : nullptr;
}

void CsC_EffectProp::RemoveAniEffects()
{
    // Runs backwards, so an erase shifts just the entries already visited. The test reads i before
    // lowering it: a size of 3 visits 2, 1, 0, and an empty list visits nothing.
    for (size_t i = m_kFreeEffects.size(); i-- > 0;) {
        CsC_EffectObject* pEffect = m_kFreeEffects[i];
        if (!EndsWithAnimation(pEffect))
            continue;
        m_kFreeEffects.erase(m_kFreeEffects.begin() + static_cast<std::ptrdiff_t>(i));
        SendToDelete(pEffect);
    }
    for (size_t i = m_kTableEffects.size(); i-- > 0;) {
        CsC_EffectObject* pEffect = m_kTableEffects[i].pEffect;
        if (!EndsWithAnimation(pEffect))
            continue;
        m_kTableEffects.erase(m_kTableEffects.begin() + static_cast<std::ptrdiff_t>(i));
        SendToDelete(pEffect);
    }
}

void CsC_EffectProp::RemoveAllEffects()
{
    // Table effects shown in a slot lose the slot here but live on in their own list.
    for (CsC_EffectObject*& pSlot : m_pSlots)
        pSlot = nullptr;
    std::vector<CsC_EffectObject*> kEffects;
    // The list is emptied before the effects are sent off, so the member never holds one already
    // given away. Buff and keyed entries go too, as SendToDelete clears them from the maps.
    kEffects.swap(m_kFreeEffects);
    for (CsC_EffectObject* pEffect : kEffects)
        SendToDelete(pEffect);
}

void CsC_EffectProp::Reset()
{
    m_pOwner = nullptr;
    for (CsC_EffectObject*& pSlot : m_pSlots)
        pSlot = nullptr;
    std::vector<CsC_EffectObject*> kEffects;
    kEffects.swap(m_kFreeEffects);
    std::vector<sTABLE_EFFECT> kTable;
    kTable.swap(m_kTableEffects);
    for (CsC_EffectObject* pEffect : kEffects)
        SendToDelete(pEffect);
    for (const sTABLE_EFFECT& kEntry : kTable)
        SendToDelete(kEntry.pEffect);
    m_kBuffEffects.clear();
    m_kKeyedEffects.clear();
}

CsC_EffectObject* CsC_EffectProp::GetSlotEffect(int32_t nSlot) const
{
    return nSlot >= 0 && nSlot < kSlotCount ? m_pSlots[nSlot] : nullptr;
}

bool CsC_EffectProp::HoldsEvents() const
{
    return std::any_of(m_kFreeEffects.begin(), m_kFreeEffects.end(),
                       [](const CsC_EffectObject* pEffect) { return pEffect->m_bHoldEvents == 1; });
}

CsC_AvObject* CsC_EffectProp::AddAttackEffect(const char* szFile, const CsC_EffectObject::sEVENT* pEvent,
                                              const CsC_SequencePlayer::sPLAY_STATE* pPlayState, float fScale)
{
    return AddAttackEffect(szFile, pEvent, pPlayState != nullptr ? CsC_FlightOfPlayState(*pPlayState) : CsC_EffectObject::sFLIGHT{},
                           fScale);
}

bool CsC_EffectProp::CanDeleteEffects()
{
    // True for an empty list. Table effects are not asked.
    return std::all_of(m_kFreeEffects.begin(), m_kFreeEffects.end(),
                       [](CsC_EffectObject* pEffect) { return pEffect->CanDelete(); });
}

void CsC_EffectProp::Update(float fDeltaTime)
{
    for (int32_t i = 0; i < GetFreeEffectCount();) {
        CsC_EffectObject* pEffect = m_kFreeEffects[static_cast<size_t>(i)];
        pEffect->Update(fDeltaTime, 1);
        // The index stays after a removal, because the next effect has moved into its place. With
        // effects A, B and C and B finished, index 1 then holds C. A finished effect is gone
        // before the frame is drawn.
        if (pEffect->IsFinished())
            RemoveEffectAt(i);
        else
            ++i;
    }
    for (size_t i = 0; i < m_kTableEffects.size();) {
        CsC_EffectObject* pEffect = m_kTableEffects[i].pEffect;
        pEffect->Update(fDeltaTime, 1);
        if (pEffect->IsFinished()) {
            RemoveEffect(pEffect);
            continue;
        }
        // The reference is taken after the effect's own update and the removal test, as a change
        // to the vector before this point could leave it dangling.
        sTABLE_EFFECT& kEntry = m_kTableEffects[i];
        kEntry.fElapsed += fDeltaTime;
        const std::vector<sEFFECT_SOUND*>& kSounds = kEntry.pInfo->kSounds;
        // Stops at the first sound that is not due, so the sounds must be in time order. With
        // sounds at 0.1, 0.5 and 0.6, a frame that takes the elapsed time from 0.4 to 0.7 plays
        // the last two.
        while (static_cast<size_t>(kEntry.nSoundsPlayed) < kSounds.size() &&
               kSounds[static_cast<size_t>(kEntry.nSoundsPlayed)]->fTime < kEntry.fElapsed) {
            if (m_pOwner != nullptr)
                m_pOwner->PlaySound(kSounds[static_cast<size_t>(kEntry.nSoundsPlayed)]->szFile);
            // Counted without an owner as well, so a sound that had no one to play it is dropped,
            // not played late.
            ++kEntry.nSoundsPlayed;
        }
        ++i;
    }
}

void CsC_EffectProp::Render()
{
    for (CsC_EffectObject* pEffect : m_kFreeEffects)
        pEffect->Render();
    for (const sTABLE_EFFECT& kEntry : m_kTableEffects)
        kEntry.pEffect->Render();
}

void CsC_EffectProp::RenderNodes()
{
    // Goes past the effect's own Render to its node holder, so the load state has to be checked
    // here.
    for (CsC_EffectObject* pEffect : m_kFreeEffects)
        if (pEffect->GetLoadState() == CsC_AvObject::kLoadedState)
            pEffect->GetNodeHolder()->Render();
    for (const sTABLE_EFFECT& kEntry : m_kTableEffects)
        if (kEntry.pEffect->GetLoadState() == CsC_AvObject::kLoadedState)
            kEntry.pEffect->GetNodeHolder()->Render();
}
