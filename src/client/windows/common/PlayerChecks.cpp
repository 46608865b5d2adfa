/*
 * Answers two questions about the player from the global data and character managers, treating a
 * missing manager as a plain false.
 */
#include "client/windows/common/PlayerChecks.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/formula/GameFormula.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/FindObjectByUID16.h"

#include <cstdint>

bool IsPlayerDataBusy()
{
    return g_pDataMng != nullptr && g_pDataMng->IsBusy();
}

bool GetTamerDistanceTo(int nObjectId, float& fDistance)
{
    // Zero is also a real distance, so callers must check the result.
    fDistance = 0.0f;
    // Rejected before the cast below, which would wrap 65537 to 1 and find a different object.
    if (nObjectId <= 0 || nObjectId > UINT16_MAX || g_pCharMng == nullptr)
        return false;
    const CsC_AvObject* pTamer = g_pCharMng->GetMyTamer();
    const CsC_AvObject* pObject = FindObjectByUID16(static_cast<uint16_t>(nObjectId));
    if (pTamer == nullptr || pObject == nullptr)
        return false;
    fDistance = GameFormula::GetDistance2D(pTamer, pObject);
    return true;
}
