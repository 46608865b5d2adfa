// The engine as the lobby screens use it: the UI's (the animation library also runs the background's
// controllers); the render entries', load requests', character objects' and their properties' free lists are emptied before shutdown so
// the leak check sees only what the tests left.
#include "client/map/CGeometry.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/CsC_Property.h"
#include "client/object/sTCUnit.h"
#include "client/world/characters/CharacterPools.h"

#include "support/ui/UIEngineEnvironment.h"

namespace {

[[maybe_unused]] testing::Environment* const s_pkEnvironment =
    test::AddUIEngineEnvironment([] {
        DestroyGeometryPools();
        sTCUnit::DestroyPools();
        CsC_DestroyObjectPools();
        CsC_DestroyPropertyPools();
        DestroyCharacterPools();
    });

} // namespace
