// The engine the UI needs, started once for every test of the character windows. The player's tamer the
// windows read comes from the engine's memory: before shutdown the pooled parts are emptied, as the
// loader's shutdown does in the program; the rich text's element pools and the model entries' pools go too.
#include "support/ui/UIEngineEnvironment.h"

#include "client/map/CGeometry.h"
#include "client/object/CsC_AttackProp.h"
#include "client/ui/cString.h"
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
    cString::DestroyElementPools();
    DestroyGeometryPools();  // the seal card view's model entries
});
}
