// The engine as the world library's tests need it: the engine as the game starts it for the interface
// (the labels draw on the device too; the player data's textures, the character manager's dummies and
// load requests come from the engine's memory, checked for leaks at the end). Before shutdown the pooled
// requests and objects are emptied, as the loader's shutdown does in the program.
#include "support/ui/UIEngineEnvironment.h"

#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/CsC_Property.h"
#include "client/object/sTCUnit.h"
#include "client/world/characters/CharacterPools.h"

namespace {

[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddUIEngineEnvironment([] {
    sTCUnit::DestroyPools();
    CsC_DestroyObjectPools();
    CsC_DestroyPropertyPools();
    DestroyCharacterPools();
    CsC_AttackProp::DestroyPools();
});

} // namespace
