/*
 * Sorts finished objects by class id, either back onto a free list or to destruction. The recycle
 * table and the lists share one index, the class id minus CHAR_CLASS_FIRST, so id 12 uses entry 3
 * of both.
 */
#include "client/world/characters/CharacterPools.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/sTCUnit.h"

namespace {

constexpr int32_t kClassCount = CHAR_CLASS_LAST - CHAR_CLASS_FIRST + 1;

// The lists are built on the first call, so code that runs during static initialisation can
// already use them.
CsC_FreeList<CsC_AvObject>* Pools()
{
    static CsC_FreeList<CsC_AvObject> s_kPools[kClassCount];
    return s_kPools;
}

bool IsGameClass(int32_t nClassID)
{
    return nClassID >= CHAR_CLASS_FIRST && nClassID <= CHAR_CLASS_LAST;
}

} // namespace

bool IsPooledCharacterClass(int32_t nClassID)
{
    return IsGameClass(nClassID) && kRecycleByClass[nClassID - CHAR_CLASS_FIRST] == eRECYCLE::POOL;
}

CsC_FreeList<CsC_AvObject>& CharacterPool(int32_t nClassID)
{
    return Pools()[nClassID - CHAR_CLASS_FIRST];
}

void RecycleCharacterObject(CsC_Object* pObject)
{
    // The range check comes first because the class id becomes an array index further down.
    if (pObject == nullptr || !IsGameClass(pObject->GetClassID()))
        return;
    const int32_t nClassID = pObject->GetClassID();
    if (IsPooledCharacterClass(nClassID))
        CharacterPool(nClassID).Release(static_cast<CsC_AvObject*>(pObject));
    else
        delete pObject;
}

void RecycleCharacter(sTCUnit* pUnit)
{
    if (pUnit != nullptr)
        RecycleCharacterObject(pUnit->pOwner);
}

void DestroyCharacterPools()
{
    for (int32_t i = 0; i < kClassCount; ++i)
        Pools()[i].Destroy();
}
