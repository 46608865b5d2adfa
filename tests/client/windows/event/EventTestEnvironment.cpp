// The engine the UI needs, started once for every test of the event windows. The data trade centre's
// models and their effects come from the engine's memory: before shutdown the pooled objects, properties
// and requests are emptied, as the loader's shutdown does in the program; the rich text's element pools
// that the pages' lines fill go too.
#include "support/ui/UIEngineEnvironment.h"

#include "client/object/CsC_ObjectPools.h"
#include "client/object/CsC_Property.h"
#include "client/object/sTCUnit.h"
#include "client/ui/cString.h"

namespace {
[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddUIEngineEnvironment([] {
    sTCUnit::DestroyPools();
    CsC_DestroyObjectPools();
    CsC_DestroyPropertyPools();
    cString::DestroyElementPools();
});
}
