// CInGameMng's look-ups: the object under the mouse and the world characters by key or name.
#include "client/app/game/CInGameMng.h"

#include "client/app/game/GameTerrain.h"
#include "client/app/game/GameWorldSteps.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CItemTable.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/characters/FindCharacterByName.h"
#include "client/world/characters/FindObjectByUID16.h"
#include "client/world/characters/cType.h"

#include "engine/main/math/NiPoint3.h"

#include <cfloat>

namespace {

// The lists in the order the controller asks them, each while its manager exists: the first that hits
// an object nearer than fNearest (lowered to it, the object's kind and index written into kType) ends the
// search, even when a later one holds a nearer object.
CsC_AvObject* PickInLists(const NiPoint3& kOrigin, const NiPoint3& kDir, cType& kType, float& fNearest,
                          bool bIncludeOwn)
{
    CsC_AvObject* pHit = nullptr;
    if (g_pCharMng != nullptr)
        pHit = g_pCharMng->PickMonster(kOrigin, kDir, kType, fNearest);
    if (pHit == nullptr && g_pNpcObjMng != nullptr)
        pHit = g_pNpcObjMng->Pick(kOrigin, kDir, kType, fNearest);
    if (pHit == nullptr && g_pDropItemMng != nullptr)
        pHit = g_pDropItemMng->Pick(kOrigin, kDir, kType, fNearest);
    if (pHit == nullptr && g_pCharMng != nullptr)
        pHit = g_pCharMng->PickEmployment(kOrigin, kDir, kType, fNearest);
    if (pHit == nullptr && g_pCharMng != nullptr)
        pHit = g_pCharMng->PickPelko(kOrigin, kDir, kType, fNearest, bIncludeOwn);
    if (pHit == nullptr && g_pCharMng != nullptr)
        pHit = g_pCharMng->PickTamer(kOrigin, kDir, kType, fNearest, bIncludeOwn);
    return pHit;
}

} // namespace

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
    float fNearest = FLT_MAX;
    NiPoint3 kOrigin;
    NiPoint3 kDir;
    cType kType;
    kType = *pTypeWord;
    if (MakePickRay(nX, nY, kOrigin, kDir)) {
        // Walls and closed doors lower the nearest distance first, so they hide what stands behind them.
        PickTerrainObstacles(kOrigin, kDir, fNearest);
        PickTerrainDoors(kOrigin, kDir, fNearest);
        if (CsC_AvObject* pHit = PickInLists(kOrigin, kDir, kType, fNearest, bIncludeOwn)) {
            *pTypeWord = kType.GetKey();
            return pHit;
        }
    }
    *pTypeWord &= ~kKindIndexBits;
    return nullptr;
}
