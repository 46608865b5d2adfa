#pragma once
// The free lists the game objects keep for the whole run, emptied as the program's end empties them: a test
// environment calls it before the engine's leak check, so that the check sees only what the tests left.

#include "client/map/CGeometry.h"
#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/CsC_Property.h"
#include "client/object/sTCUnit.h"
#include "client/world/characters/CharacterPools.h"

namespace test {

// The render entries', load requests', character objects', their properties' and attack records' pools.
inline void DestroyGamePools()
{
    DestroyGeometryPools();
    sTCUnit::DestroyPools();
    CsC_DestroyObjectPools();
    CsC_DestroyPropertyPools();
    DestroyCharacterPools();
    CsC_AttackProp::DestroyPools();
}

} // namespace test
