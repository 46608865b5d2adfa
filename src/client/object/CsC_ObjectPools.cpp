#include "client/object/CsC_ObjectPools.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_CardObject.h"

const CsC_ClassRTTI CsC_CardObject::ms_kRTTI = { CSC_CARDOBJECT, &CsC_AvObject::ms_kRTTI };

CsC_FreeList<CsC_AvObject>& CsC_AvObjectPool()
{
    static CsC_FreeList<CsC_AvObject> s_kList;
    return s_kList;
}

CsC_FreeList<CsC_CardObject>& CsC_CardObjectPool()
{
    static CsC_FreeList<CsC_CardObject> s_kList;
    return s_kList;
}

void CsC_DestroyObjectPools()
{
    CsC_AvObjectPool().Destroy();
    CsC_CardObjectPool().Destroy();
}
