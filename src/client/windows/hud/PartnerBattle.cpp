/*
 * Asks the character seam for the partner first and reads its battle state only when one exists.
 */
#include "client/windows/hud/PartnerBattle.h"

#include "client/world/CPelko.h"
#include "client/world/cCharacterSeam.h"

bool IsPlayerPartnerInBattle()
{
    cCharacterSeam& kSeam = GetCharacterSeam();
    CsC_AvObject* pPartner = kSeam.GetPlayerPartner();
    return pPartner != nullptr && kSeam.GetBattleState(pPartner) == CPelko::BS_BATTLE;
}
