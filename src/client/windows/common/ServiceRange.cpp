/*
 * Tells a service window whether it may go on serving, by the NPC's range or by the place of item
 * use.
 */
#include "client/windows/common/ServiceRange.h"

#include "client/windows/common/PartnerBattle.h"
#include "client/world/ICharacters.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"

#include <cmath>

namespace ServiceRange {

bool IsInReach(int nWindowType, CNpc* pNpc, float fOriginX, float fOriginY)
{
    if (pNpc != nullptr) {
        if (g_pNpcObjMng != nullptr)
            g_pNpcObjMng->SetWindowType(nWindowType);
        return pNpc->IsInRange(kNpcRange);
    }
    NiPoint3 kTamer(0.0f, 0.0f, 0.0f);
    // An unknown tamer place ends the test early and leaves bAway false. Offsets of 600 and 800
    // give 1000, still near.
    const bool bAway =
        GetCharacters().GetMyTamerPos(kTamer) && std::hypot(kTamer.x - fOriginX, kTamer.y - fOriginY) > kItemRange;
    return !bAway && !IsPlayerPartnerInBattle();
}

} // namespace ServiceRange
