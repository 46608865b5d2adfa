/*
 * Picks the partner or tamer table by kind and compares names in a single walk over it. The
 * pointer found belongs to the table, not to the caller.
 */
#include "client/world/characters/FindCharacterByName.h"

#include "client/object/CsC_AvObject.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CharacterPools.h"

#include <cwchar>

CsC_AvObject* FindCharacterByName(int32_t nKind, const wchar_t* szName)
{
    if (g_pCharMng == nullptr || szName == nullptr)
        return nullptr;
    cCharSlotTable* pTable = nullptr;
    if (nKind == CHAR_CLASS_PELKO)
        pTable = &g_pCharMng->Pelkos();
    else if (nKind == CHAR_CLASS_TAMER)
        pTable = &g_pCharMng->Tamers();
    else
        return nullptr;
    CsC_AvObject* pFound = nullptr;
    pTable->ForEachObject([&](CsC_AvObject* pObject) {
        // The callback has no way to end the walk, so later objects are passed over; without this
        // the last match would win.
        if (pFound != nullptr)
            return;
        const wchar_t* szOwn = pObject->GetName();
        if (szOwn != nullptr && std::wcscmp(szOwn, szName) == 0)
            pFound = pObject;
    });
    return pFound;
}
