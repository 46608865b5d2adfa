#pragma once
// The free lists of the object classes of this layer. The game layer keeps its own lists for its
// classes. Released objects come back as they were; the loader's shutdown destroys what is left.

#include "client/object/CsC_FreeList.h"

class CsC_AvObject;
class CsC_CardObject;
class CsC_EffectObject;
class CsC_EventObject;
class CsC_EventTamerObject;
class CsC_PartObject;

CsC_FreeList<CsC_AvObject>& CsC_AvObjectPool();
CsC_FreeList<CsC_PartObject>& CsC_PartObjectPool();
CsC_FreeList<CsC_CardObject>& CsC_CardObjectPool();
CsC_FreeList<CsC_EffectObject>& CsC_EffectObjectPool();
CsC_FreeList<CsC_EventObject>& CsC_EventObjectPool();
CsC_FreeList<CsC_EventTamerObject>& CsC_EventTamerObjectPool();

// Destroys every object on the lists above (shutdown, after the loader threads stopped).
void CsC_DestroyObjectPools();
