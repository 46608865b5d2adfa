/*
 * Keeps each group's events sorted by time and its shader records in insertion order, in arrays of
 * pointers that own their entries. InsertEvent finds the place and Insert opens a gap there;
 * DeleteEntries deletes the entries with their arrays.
 */
#include "client/object/sMODEL_GROUP.h"

#include <cstdlib>
#include <cstring>

template <class T> bool sMODEL_GROUP::sLIST<T>::Insert(int32_t nIndex, T* pEntry)
{
    if (nCount == nCapacity) {
        if (nGrowStep == 0)
            nGrowStep = 1;
        int32_t nNewCapacity = nCapacity == 0 ? 1 : (nGrowMode == 1 ? nCapacity * 2 : nCapacity + nGrowStep);
        // The result goes to its own pointer because a failed realloc leaves the old array
        // allocated and still in use.
        void* pNew = std::realloc(ppArray, sizeof(T*) * static_cast<size_t>(nNewCapacity));
        if (pNew == nullptr)
            return false;
        ppArray = static_cast<T**>(pNew);
        nCapacity = nNewCapacity;
    }
    std::memmove(ppArray + nIndex + 1, ppArray + nIndex, sizeof(T*) * static_cast<size_t>(nCount - nIndex));
    ppArray[nIndex] = pEntry;
    ++nCount;
    return true;
}

template <class T> void sMODEL_GROUP::sLIST<T>::DeleteEntries()
{
    for (int32_t i = 0; i < nCount; ++i)
        delete ppArray[i];
    if (nGrowStep == 0)
        return;
    std::free(ppArray);
    ppArray = nullptr;
    nCapacity = 0;
    nGrowStep = 0;
    nCount = 0;
}

template struct sMODEL_GROUP::sLIST<sMODEL_EVENT>;
template struct sMODEL_GROUP::sLIST<sMODEL_SHADER>;

bool sMODEL_GROUP::InsertEvent(sMODEL_EVENT* pEvent)
{
    int32_t nIndex = kEvents.nCount;
    // The strict comparison puts equal times behind each other: with 1, 2, 2 stored, a new 2 goes
    // to index 3 and a 1.5 to index 1.
    while (nIndex > 0 && kEvents[nIndex - 1]->fTime > pEvent->fTime)
        --nIndex;
    return kEvents.Insert(nIndex, pEvent);
}

void sMODEL_GROUP::DeleteEntries()
{
    kEvents.DeleteEntries();
    kShaders.DeleteEntries();
}
