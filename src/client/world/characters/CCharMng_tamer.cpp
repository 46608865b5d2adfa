// CCharMng's tamers (from the server and local-only) and pets (on a tamer's index or a local-only one).
#include "client/world/characters/CCharMng.h"

#include "client/shell/ShellGlobals.h"
#include "client/object/sTCUnit.h"
#include "client/world/characters/CPat.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/characters/CharacterLoad.h"
#include "client/world/characters/CharacterPools.h"

namespace {

constexpr uint32_t kTamerLoadFlags = 0x1111;
constexpr uint32_t kTamerUserLoadFlags = 0x1121;

// Tamers are neither drawn nor named in play mode 2.
void ApplyPlayMode(CTamer* pTamer)
{
    // The flag is only ever cleared here; in other play modes the value left by the initialisation
    // stands, so both callers run this after InitTamerOnGround.
    if (g_nPlayMode == 2)
        pTamer->m_bEnableRender = 0;
}

} // namespace

CTamer* CCharMng::CreateTamer(uint32_t nIDX, uint32_t nTypeID, int32_t nX, int32_t nY, float fHeading,
                              const wchar_t* pName, const CsC_PartObject::PartSet& kParts, uint32_t nCondition)
{
    CsC_AvObject* pExisting = nullptr;
    // A used index creates nothing. The caller gets the object reported through pExisting, cast to
    // a tamer, and the name, parts and position passed in are not applied to it.
    if (!IsFreeIndex(m_kTamers, nIDX, L"tamer", pExisting))
        return AsTamer(pExisting);
    const CsC_AvObject::sCREATE_INFO kCreate = CharacterCreateInfo(kTamerLoadFlags, kTamerLoadFlags);
    CTamer* pTamer = TakePooled<CTamer>(CHAR_CLASS_TAMER);
    // The tamer enters the table before it is initialised, the reverse of CreatePat, so a lookup
    // made during the initialisation can already meet it.
    m_kTamers.Add(nIDX, pTamer);
    pTamer->InitTamerOnGround(nIDX, nTypeID, nX, nY, fHeading, pName, &kCreate, nCondition);
    pTamer->SetParts(kParts, true);
    ApplyPlayMode(pTamer);
    return pTamer;
}

CTamerUser* CCharMng::CreateTamerUser(uint32_t nIDX, uint32_t nTypeID, int32_t nX, int32_t nY, float fHeading,
                                      const wchar_t* pName, const CsC_PartObject::PartSet& kParts, uint32_t nCondition)
{
    CsC_AvObject* pExisting = nullptr;
    // On a used index m_pMyTamer stays as it was; it changes only when a new object is made below.
    if (!IsFreeIndex(m_kTamers, nIDX, L"own tamer", pExisting))
        return AsTamerUser(pExisting);
    // Only the first argument differs from CreateTamer: 0x1121 has bit 0x20 where 0x1111 has bit
    // 0x10.
    const CsC_AvObject::sCREATE_INFO kCreate = CharacterCreateInfo(kTamerUserLoadFlags, kTamerLoadFlags);
    // The player's tamer is never pooled: the release routing destroys it.
    CTamerUser* pTamer = new CTamerUser;
    // From here the object is reachable two ways, as m_pMyTamer for the stat, targeting and effect
    // code and through m_kTamers for picking and walks. Code that removes it has to keep the two
    // in step.
    m_pMyTamer = pTamer;
    m_kTamers.Add(nIDX, pTamer);
    pTamer->InitTamerOnGround(nIDX, nTypeID, nX, nY, fHeading, pName, &kCreate, nCondition);
    pTamer->SetParts(kParts, true);
    ApplyPlayMode(pTamer);
    return pTamer;
}

int32_t CCharMng::GetMyTamerStatValue() const
{
    const CsC_AvObject::sBASE_STAT* pStat = m_pMyTamer != nullptr ? m_pMyTamer->GetBaseStat() : nullptr;
    // The level, or 0 when there is no own tamer or it has no base stats.
    return pStat != nullptr ? pStat->m_nLevel : 0;
}

CTamer* CCharMng::AddTempTamer(float fX, float fY, float fZ, float fHeading, uint32_t nModelID,
                               const CsC_AvObject::sCREATE_INFO& kCreate, const CsC_PartObject::PartSet& kParts)
{
    CTamer* pTamer = TakePooled<CTamer>(CHAR_CLASS_TAMER);
    // This comes before the initialisation, which is passed the m_nIDX the object holds after
    // being added. On failure the tamer goes straight back to its pool, as nothing else refers to
    // it.
    if (AddTempChar(pTamer) == nullptr) {
        CharacterPool(CHAR_CLASS_TAMER).Release(pTamer);
        return nullptr;
    }
    // A temporary tamer has no name and a condition of 0, and it does not go through
    // ApplyPlayMode.
    pTamer->InitTamer(pTamer->m_nIDX, nModelID, fX, fY, fZ, fHeading, nullptr, &kCreate, 0);
    pTamer->SetParts(kParts, true);
    return pTamer;
}

CsC_AvObject* CCharMng::CreatePat(CsC_AvObject* pOwner, uint32_t nIDX, uint32_t nModelID, float fX, float fY,
                                  float fZ, float fHeading)
{
    const CsC_AvObject::sCREATE_INFO kCreate = CharacterCreateInfo(1, 0x111);
    return CreatePat(nIDX, nModelID, fX, fY, fZ, fHeading, kCreate, pOwner);
}

CsC_AvObject* CCharMng::CreatePat(uint32_t nIDX, uint32_t nModelID, float fX, float fY, float fZ, float fHeading,
                                  const CsC_AvObject::sCREATE_INFO& kCreate, CsC_AvObject* pOwner)
{
    CsC_AvObject* pExisting = nullptr;
    // An existing pet is returned unchanged; it is not moved to pOwner.
    if (!IsFreeIndex(m_kPats, nIDX, L"pet", pExisting))
        return pExisting;
    CPat* pPat = TakePooled<CPat>(CHAR_CLASS_PAT);
    pPat->InitFromTable(pOwner, nIDX, nModelID, fX, fY, fZ, fHeading, &kCreate);
    m_kPats.Add(nIDX, pPat);
    // The path comes from GetModelID(), not from the nModelID argument, so InitFromTable has to
    // run first.
    QueueCharacterLoad(pPat, sTCUnit::KIND_KFM, CharacterModelPath(pPat->GetModelID()));
    return pPat;
}
