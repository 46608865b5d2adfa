#pragma once
// The class type record of the object classes of the character layer: a class id and the base class's
// record (null for the root), so a caller can walk the base chain. Ids: 1 CsC_Object, 2 CsC_AvObject,
// 3 CsC_PartObject, 4 CsC_CardObject, 5 CsC_EffectObject, 7 CsC_EventObject, 8 CsC_EventTamerObject; the
// game classes go on from 9.

#include <cstdint>

struct CsC_ClassRTTI
{
    int32_t nClassID;
    const CsC_ClassRTTI* pBase;

    // Whether this record is `kOther` or derives from it.
    bool IsKindOf(const CsC_ClassRTTI& kOther) const
    {
        for (const CsC_ClassRTTI* p = this; p != nullptr; p = p->pBase)
            if (p == &kOther)
                return true;
        return false;
    }
    // Whether this record or one of its bases has the class id.
    bool IsKindOf(int32_t nOtherID) const
    {
        for (const CsC_ClassRTTI* p = this; p != nullptr; p = p->pBase)
            if (p->nClassID == nOtherID)
                return true;
        return false;
    }
};

enum eCSC_CLASS_ID : int32_t {
    CSC_OBJECT = 1,
    CSC_AVOBJECT = 2,
    CSC_PARTOBJECT = 3,
    CSC_CARDOBJECT = 4,
    CSC_EFFECTOBJECT = 5,
    CSC_EVENTOBJECT = 7,
    CSC_EVENTTAMEROBJECT = 8,
};
