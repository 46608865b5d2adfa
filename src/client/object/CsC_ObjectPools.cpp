/*
 * Owns one free list per object class of this layer and hands it out by reference. Each list is a
 * function-local static, so it is built on the first call, whichever file makes it, and needs no
 * start-up order between source files.
 */
#include "client/object/CsC_ObjectPools.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_CardObject.h"
#include "client/object/CsC_EffectObject.h"
#include "client/object/CsC_EventObject.h"
#include "client/object/CsC_EventTamerObject.h"
#include "client/object/CsC_PartObject.h"

const CsC_ClassRTTI CsC_CardObject::ms_kRTTI = { CSC_CARDOBJECT, &CsC_AvObject::ms_kRTTI };

CsC_FreeList<CsC_AvObject>& CsC_AvObjectPool()
{
    static CsC_FreeList<CsC_AvObject> s_kList;
    return s_kList;
}

CsC_FreeList<CsC_PartObject>& CsC_PartObjectPool()
{
    static CsC_FreeList<CsC_PartObject> s_kList;
    return s_kList;
}

CsC_FreeList<CsC_EventObject>& CsC_EventObjectPool()
{
    static CsC_FreeList<CsC_EventObject> s_kList;
    return s_kList;
}

CsC_FreeList<CsC_EventTamerObject>& CsC_EventTamerObjectPool()
{
    static CsC_FreeList<CsC_EventTamerObject> s_kList;
    return s_kList;
}

CsC_FreeList<CsC_CardObject>& CsC_CardObjectPool()
{
    static CsC_FreeList<CsC_CardObject> s_kList;
    return s_kList;
}

CsC_FreeList<CsC_EffectObject>& CsC_EffectObjectPool()
{
    static CsC_FreeList<CsC_EffectObject> s_kList;
    return s_kList;
}

// Only objects lying on a list at this moment are reached. A list that nobody used yet is built by
// its accessor here and has nothing to destroy.
void CsC_DestroyObjectPools()
{
    CsC_EffectObjectPool().Destroy();
    CsC_EventObjectPool().Destroy();
    CsC_EventTamerObjectPool().Destroy();
    CsC_PartObjectPool().Destroy();
    CsC_CardObjectPool().Destroy();
    CsC_AvObjectPool().Destroy();
}
