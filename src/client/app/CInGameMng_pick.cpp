// CInGameMng's look-ups: the object under the mouse and the world characters by key or name.
#include "client/app/CInGameMng.h"

#include "client/app/GameServices.h"
#include "client/world/FindCharacterByName.h"
#include "client/world/FindObjectByUID16.h"
#include "client/world/cType.h"

#include <cfloat>
#include <initializer_list>

CsC_AvObject* CInGameMng::FindCharacterByUID(uint32_t nTypeKey)
{
    cType kKey;
    kKey = nTypeKey;
    return FindObjectByUID16(static_cast<uint16_t>(kKey.GetUID()));
}

CsC_AvObject* CInGameMng::FindCharacterByName(int32_t nKind, const wchar_t* szName)
{
    return ::FindCharacterByName(nKind, szName);
}

CsC_AvObject* CInGameMng::PickObject(uint32_t* pTypeWord, int32_t nX, int32_t nY, bool bIncludeOwn)
{
    if (pTypeWord == nullptr)
        return nullptr;
    CGameServices& kServices = GetGameServices();
    float fNearest = FLT_MAX;
    NiPoint3 kOrigin;
    NiPoint3 kDir;
    cType kType;
    kType = *pTypeWord;
    if (kServices.MakePickRay(nX, nY, kOrigin, kDir)) {
        // Walls and closed doors lower the nearest distance first, so they hide what stands behind them.
        kServices.PickObstacles(kOrigin, kDir, fNearest);
        kServices.PickDoors(kOrigin, kDir, fNearest);
        // The first list that answers ends the search, even when a later one holds a nearer object.
        for (CGameServices::ePICK_LIST eList :
             {CGameServices::PICK_MONSTERS, CGameServices::PICK_NPCS, CGameServices::PICK_ITEMS,
              CGameServices::PICK_EMPLOYEES, CGameServices::PICK_PELKOS, CGameServices::PICK_TAMERS}) {
            CsC_AvObject* pHit = kServices.PickIn(eList, kOrigin, kDir, kType, fNearest, bIncludeOwn);
            if (pHit != nullptr) {
                *pTypeWord = kType.GetKey();
                return pHit;
            }
        }
    }
    *pTypeWord &= ~kKindIndexBits;
    return nullptr;
}
