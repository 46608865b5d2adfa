#pragma once
// The employee model that stands at a hired personal shop (class 17, kind 7 of the 16-bit object id).
// Its model id is a creature id; the creature record gives the model. Without a record the model is
// the id it was made with. The character manager takes it from its free list (CreateEmployment) and
// removes it with DeleteEmployment. Main thread only.

#include "client/object/CsC_AvObject.h"
#include "client/table/CsPelkoMng.h"

#include "engine/main/math/NiColor.h"

#include <cstdint>

class CEmployment : public CsC_AvObject
{
public:
    static const CsC_ClassRTTI ms_kRTTI;

    CEmployment() = default;
    ~CEmployment() override = default;
    CEmployment(const CEmployment&) = delete;
    CEmployment& operator=(const CEmployment&) = delete;

    // --- the base's operations ---
    int32_t GetClassID() const override;
    const CsC_ClassRTTI* GetClassRTTI() const override;
    // The base release, then the record dropped.
    void PreDelete() override;
    // The creature record of the model id, then the base initialisation.
    void Init(uint32_t nIDX, uint32_t nModelID, float fX, float fY, float fZ, float fHeading,
              const sCREATE_INFO* pCreate) override;
    int32_t GetKind() override { return 7; }
    // Type class 7 and the index.
    int32_t GetID() override;
    // Blue.
    NiColor GetNameColor() override;
    uint32_t GetModelID() override;

    const CsPelkoMng::sINFO* GetTableInfo() const { return m_pTableInfo; }

private:
    const CsPelkoMng::sINFO* m_pTableInfo = nullptr;
};

// The employee class of an object, or null.
CEmployment* AsEmployment(CsC_AvObject* pObject);
