// The engine the UI needs, started once for every test of the event windows. Before the engine's leak check
// the rich text's element pools that the pages' lines fill go, and the game objects' pools the data trade
// centre's models and the battle rooms' characters fill, as the program's end empties them.
#include "support/client/GamePools.h"
#include "support/ui/UIEngineEnvironment.h"

#include "client/ui/cString.h"

namespace {
[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddUIEngineEnvironment([] {
    cString::DestroyElementPools();
    test::DestroyGamePools();
});
}
