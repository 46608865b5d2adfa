/*
 * Ties a hired-shop model to its creature record. Init looks the record up by the id it is given,
 * GetModelID answers from it, and PreDelete drops it again, so the pointer is valid only between
 * those two calls.
 */
#include "client/world/characters/CEmployment.h"

#include "client/table/CsPelkoMng_records.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/cType.h"

const CsC_ClassRTTI CEmployment::ms_kRTTI = { CHAR_CLASS_EMPLOYMENT, &CsC_AvObject::ms_kRTTI };

CEmployment* AsEmployment(CsC_AvObject* pObject)
{
    return dynamic_cast<CEmployment*>(pObject);
}

int32_t CEmployment::GetClassID() const { return ms_kRTTI.nClassID; }
const CsC_ClassRTTI* CEmployment::GetClassRTTI() const { return &ms_kRTTI; }

void CEmployment::Init(uint32_t nIDX, uint32_t nModelID, float fX, float fY, float fZ, float fHeading,
                       const sCREATE_INFO* pCreate)
{
    // Looked up before the base initialisation, so that GetModelID() already answers with the
    // record's model if it is asked during that call.
    m_pTableInfo = g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), nModelID) : nullptr;
    CsC_AvObject::Init(nIDX, nModelID, fX, fY, fZ, fHeading, pCreate);
}

void CEmployment::PreDelete()
{
    CsC_AvObject::PreDelete();
    m_pTableInfo = nullptr;
}

int32_t CEmployment::GetID()
{
    // Index 5 gives 0x7005. The mask keeps a larger index out of the class bits.
    return static_cast<int32_t>((static_cast<uint32_t>(cType::EMPLOYMENT) << 12) | (m_nIDX & 0xFFFu));
}

NiColor CEmployment::GetNameColor()
{
    return NiColor(0.0f, 0.0f, 1.0f);
}

uint32_t CEmployment::GetModelID()
{
    return m_pTableInfo != nullptr ? m_pTableInfo->nModelId : m_nModelID;
}
