#pragma once
// Helpers of the equipment and mercenary tests: the player's characters given to the character seam's
// fake, and partner records made for a test. (Their world hooks are the shared fake with the first bag
// window shown: bInventoryShown.)

#include "client/world/playerdata/sCHAR_INFO.h"

#include "support/client/FakeCharacters.h"
#include "support/client/FakeWorldHost.h"

#include <cstdint>

namespace world_test {

// The player's characters as the equipment and mercenary tests give them to the character seam: the
// tamer and the partner, every character playing an idle animation.
constexpr int32_t kIdleAnimation = 901001;
inline void SetPlayerCharacters(test::FakeCharacters& kSeam, CsC_AvObject* pTamer, CsC_AvObject* pPartner = nullptr)
{
    kSeam.pTamer = pTamer;
    kSeam.pPartner = pPartner;
    kSeam.kAnimation.kOther = kIdleAnimation;
}

// A zeroed record of a partner: model, base evolution unit and level.
sCHAR_INFO PartnerRecord(uint32_t nModel, uint32_t nBaseEvoUnit, int16_t nLevel = 1);

} // namespace world_test
