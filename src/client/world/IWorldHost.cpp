/*
 * Holds the world library's installed host and the defaults that must do real work when none is
 * installed: deleting an object and giving back a load request. Deletion goes through the loader's
 * queue when a loader exists, otherwise the object returns to its pool at once.
 */
#include "client/world/IWorldHost.h"

#include "client/object/CsC_PartObject.h"

#include "base/InstalledSeam.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EventTamerObject.h"
#include "client/object/CsC_LoadMng.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/sTCUnit.h"
#include "client/world/characters/CharacterPools.h"

namespace {
InstalledSeam<IWorldHost> s_kWorldHost;
}

void IWorldHost::DeleteObject(CsC_AvObject* pObject)
{
    QueueObjectDelete(pObject);
}

void IWorldHost::QueueLoaderUnit(sTCUnit* pUnit)
{
    // The request is released here because no loader will take it; an override takes over that
    // duty.
    if (pUnit != nullptr)
        sTCUnit::Release(pUnit);
}

IWorldHost& GetWorldHost()
{
    return s_kWorldHost.Get();
}

IWorldHost* SetWorldHost(IWorldHost* pHooks)
{
    return s_kWorldHost.Set(pHooks);
}

void QueueObjectDelete(CsC_AvObject* pObject)
{
    if (pObject == nullptr)
        return;
    if (g_pCsCLoadMng != nullptr) {
        sTCUnit* pUnit = sTCUnit::Alloc(sTCUnit::KIND_DELETE, 0);
        pUnit->pOwner = pObject;
        g_pCsCLoadMng->PushDelete(pUnit);
        return;
    }
    // Without a loader no load was ever queued for the object: it is recycled here.
    pObject->PreDelete();
    // The class id is read after this reset, so ResetObject must leave it intact.
    pObject->ResetObject();
    // Each id must match exactly, which is what makes the static_casts below valid; other classes
    // go to RecycleCharacterObject.
    if (pObject->GetClassID() == CSC_AVOBJECT)
        CsC_AvObjectPool().Release(pObject);
    else if (pObject->GetClassID() == CSC_PARTOBJECT)
        CsC_PartObjectPool().Release(static_cast<CsC_PartObject*>(pObject));
    else if (pObject->GetClassID() == CSC_EVENTOBJECT)
        CsC_EventObjectPool().Release(static_cast<CsC_EventObject*>(pObject));
    else if (pObject->GetClassID() == CSC_EVENTTAMEROBJECT)
        CsC_EventTamerObjectPool().Release(static_cast<CsC_EventTamerObject*>(pObject));
    else
        RecycleCharacterObject(pObject);
}
