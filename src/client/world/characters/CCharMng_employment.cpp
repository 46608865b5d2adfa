// CCharMng's hired-shop employees: made as the server announces a hired shop.
#include "client/world/characters/CCharMng.h"

#include "base/CsLogFile.h"
#include "client/object/sTCUnit.h"
#include "client/table/CsBaseMng.h"
#include "client/world/characters/CEmployment.h"
#include "client/world/characters/CharacterLoad.h"
#include "client/world/characters/CharacterPools.h"

namespace {

// Null stands for two cases here, a table manager that does not exist yet and an ID with no
// record, so the caller needs just one test.
const CsBaseMng::sEMPLOYMENT* FindEmploymentRecord(uint32_t nEmploymentID)
{
    return g_pBaseMng != nullptr ? FindRecord(g_pBaseMng->GetPersonStore().mapEmployment, nEmploymentID) : nullptr;
}

} // namespace

CEmployment* CCharMng::CreateEmployment(uint32_t nIDX, uint32_t nEmploymentID, float fX, float fY, float fZ,
                                        float fHeading)
{
    CsC_AvObject* pExisting = nullptr;
    if (!IsFreeIndex(m_kEmployments, nIDX, L"employee", pExisting))
        return AsEmployment(pExisting);
    // The record is looked up before an object leaves the pool, so the early return for an unknown
    // ID has no object to give back and no table entry to undo.
    const CsBaseMng::sEMPLOYMENT* pRecord = FindEmploymentRecord(nEmploymentID);
    if (pRecord == nullptr) {
        WriteTextLog(g_pCriticalLog, L"Characters: no hired-shop model %u", nEmploymentID);
        return nullptr;
    }
    const CsC_AvObject::sCREATE_INFO kCreate = CharacterCreateInfo(1, 0x111);
    CEmployment* pEmployment = TakePooled<CEmployment>(CHAR_CLASS_EMPLOYMENT);
    pEmployment->Init(nIDX, static_cast<uint32_t>(pRecord->nModelId), fX, fY, fZ, fHeading, &kCreate);
    pEmployment->SetScale(pRecord->fScale, true);
    m_kEmployments.Add(nIDX, pEmployment);
    // The path is built from the model ID the employee itself reports, so this has to follow Init,
    // which hands it pRecord->nModelId.
    QueueCharacterLoad(pEmployment, sTCUnit::KIND_KFM, CharacterModelPath(pEmployment->GetModelID()));
    return pEmployment;
}
