// The engine the UI needs, started once for every test of the HUD windows. The world objects the
// tooltips describe come from the engine's memory: before shutdown their pooled parts are emptied, as the
// loader's shutdown does in the program.
#include "support/ui/UIEngineEnvironment.h"

#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/CsC_Property.h"
#include "client/object/sLOAD_RESULT.h"
#include "client/object/sTCUnit.h"
#include "client/world/characters/CharacterPools.h"

namespace {
[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddUIEngineEnvironment([] {
    sTCUnit::DestroyPools();
    CsC_DestroyLoadRecordPools();
    CsC_DestroyObjectPools();
    CsC_DestroyPropertyPools();
    DestroyCharacterPools();
    CsC_AttackProp::DestroyPools();
});
}
