/*
 * Takes the height from the world's terrain at the given x and y.
 */
#include "client/world/characters/GroundPoint.h"

#include "client/object/CsC_World.h"

NiPoint3 GroundPoint(int32_t nX, int32_t nY)
{
    const float fX = static_cast<float>(nX);
    const float fY = static_cast<float>(nY);
    return NiPoint3(fX, fY, CsC_GetWorld().GetHeight(fX, fY));
}
