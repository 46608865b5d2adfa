// The engine the UI needs, started once for every test of the event windows. Before the engine's leak check
// the rich text's element pools that the pages' lines fill go, and the pools of the battle rooms'
// characters.
#include "support/client/GamePools.h"
#include "support/ui/UIEngineEnvironment.h"

#include "client/ui/cString.h"

namespace {
[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddUIEngineEnvironment([] {
    cString::DestroyElementPools();
    test::DestroyGamePools();
});
}
