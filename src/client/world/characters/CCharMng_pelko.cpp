// CCharMng's partners: creating them (from the server or local-only), and the model changes their
// evolution steps ask for.
#include "client/world/characters/CCharMng.h"

#include "client/object/sTCUnit.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CharacterLoad.h"
#include "client/world/characters/CharacterPools.h"

namespace {

constexpr uint32_t kPartnerLoadFlags = 0x1111;
// Only the first CharacterCreateInfo argument differs for the player's partners. CreatePelkoUser
// passes kPartnerLoadFlags as the second, as CreatePelko does.
constexpr uint32_t kPartnerUserLoadFlags = 0x1121;

// Loads whatever model ID the partner reports at this moment, so call it after the initialisation
// or model change. Called earlier, it would queue the previous model.
void QueuePelkoLoad(CPelko* pPelko)
{
    QueueCharacterLoad(pPelko, sTCUnit::KIND_KFM, CharacterModelPath(pPelko->GetModelID()));
}

// The values of a stat record, the owner kept.
void CopyStat(CsC_AvObject::sBASE_STAT& kTo, const CsC_AvObject::sBASE_STAT& kFrom)
{
    kTo.m_nLevel = kFrom.m_nLevel;
    kTo.m_nHP = kFrom.m_nHP;
    kTo.m_nKV = kFrom.m_nKV;
    kTo.SetMoveSpeed(kFrom.GetMoveSpeed());
    kTo.m_bBattle = kFrom.m_bBattle;
    kTo.SetAttackSpeed(kFrom.GetAttackSpeed());
    kTo.m_bFatigue = kFrom.m_bFatigue;
}

} // namespace

CPelko* CCharMng::CreatePelko(uint32_t nIDX, uint32_t nCreatureID, int32_t nX, int32_t nY, float fHeading,
                              const wchar_t* pName)
{
    CsC_AvObject* pExisting = nullptr;
    // A taken index returns the partner already there, unchanged, and the new name, place and
    // creature ID are ignored.
    if (!IsFreeIndex(m_kPelkos, nIDX, L"partner", pExisting))
        return AsPelko(pExisting);
    const CsC_AvObject::sCREATE_INFO kCreate = CharacterCreateInfo(kPartnerLoadFlags, kPartnerLoadFlags);
    CPelko* pPelko = TakePooled<CPelko>(CHAR_CLASS_PELKO);
    pPelko->InitOnGround(nIDX, nCreatureID, nX, nY, fHeading, pName, &kCreate);
    m_kPelkos.Add(nIDX, pPelko);
    QueuePelkoLoad(pPelko);
    return pPelko;
}

CPelkoUser* CCharMng::CreatePelkoUser(int32_t nSlot, uint32_t nIDX, uint32_t nCreatureID, int32_t nX, int32_t nY,
                                      float fHeading, const wchar_t* pName, uint32_t nBaseID, int32_t nPlaceFlag)
{
    // nSlot indexes m_pMyPelko below, so a value outside 0 to kMyPelkoSlots - 1 has to be refused
    // before anything is created.
    if (nSlot < 0 || nSlot >= kMyPelkoSlots)
        return nullptr;
    CsC_AvObject* pExisting = nullptr;
    if (!IsFreeIndex(m_kPelkos, nIDX, L"own partner", pExisting))
        return AsPelkoUser(pExisting);
    const CsC_AvObject::sCREATE_INFO kCreate = CharacterCreateInfo(kPartnerUserLoadFlags, kPartnerLoadFlags);
    // The player's partners are never pooled: the release routing destroys them.
    CPelkoUser* pPelko = new CPelkoUser;
    // The slot is filled after the duplicate check, so a taken index leaves it as it was. It is
    // filled before the initialisation, so code run from there already finds this partner in the
    // slot.
    m_pMyPelko[nSlot] = pPelko;
    pPelko->InitUserOnGround(nIDX, nCreatureID, nBaseID, nX, nY, fHeading, pName, &kCreate, nSlot, nPlaceFlag);
    m_kPelkos.Add(nIDX, pPelko);
    QueuePelkoLoad(pPelko);
    return pPelko;
}

CPelko* CCharMng::AddTempPelko(const CsC_AvObject::sCREATE_INFO& kCreate, float fX, float fY, float fZ, float fHeading,
                               uint32_t nCreatureID)
{
    CPelko* pPelko = TakePooled<CPelko>(CHAR_CLASS_PELKO);
    // Registration comes before initialisation, because InitFromTable below is given the index the
    // object carries once it is registered.
    if (AddTempChar(pPelko) == nullptr) {
        // A refused partner goes back to the pool it was taken from, as nothing else holds it.
        CharacterPool(CHAR_CLASS_PELKO).Release(pPelko);
        return nullptr;
    }
    pPelko->InitFromTable(pPelko->m_nIDX, nCreatureID, fX, fY, fZ, fHeading, nullptr, &kCreate);
    QueuePelkoLoad(pPelko);
    return pPelko;
}

// Changes the partner in place, so its index and table entry stay valid. An index without a
// partner is ignored.
void CCharMng::ChangePelkoModel(uint32_t nIDX, uint32_t nCreatureID)
{
    CPelko* pPelko = AsPelko(GetPelko(nIDX));
    if (pPelko == nullptr)
        return;
    pPelko->ChangeModel(nCreatureID);
    QueuePelkoLoad(pPelko);
}

void CCharMng::ChangePelkoModelEx(uint32_t nIDX, uint32_t nCreatureID, const wchar_t* pName, float fScale,
                                  CsC_AvObject::sBASE_STAT* pStat)
{
    CPelko* pPelko = AsPelko(GetPelko(nIDX));
    if (pPelko == nullptr)
        return;
    pPelko->ChangeModelEx(nCreatureID, pName);
    // For the player's own partner fScale and pStat are ignored: only the model and name change
    // here.
    if (pPelko->GetClassID() != CHAR_CLASS_PELKO_USER) {
        pPelko->SetScale(fScale);
        // Copying is skipped when the caller passes the partner's own record, since source and
        // target would be the same object.
        if (pStat != nullptr && pPelko->GetBaseStat() != nullptr && pStat != pPelko->GetBaseStat())
            CopyStat(*pPelko->GetBaseStat(), *pStat);
    }
    // Queued last and for both kinds of partner, because the path depends on the model ID that
    // ChangeModelEx has just set.
    QueuePelkoLoad(pPelko);
}
