// The engine the UI needs, started once for every test of the character windows. The player's tamer the
// windows read comes from the engine's memory: before shutdown the game objects' pools are emptied, as the
// loader's shutdown does in the program; the rich text's element pools and the model entries' pools go too.
#include "support/client/GamePools.h"
#include "support/ui/UIEngineEnvironment.h"

#include "client/ui/cString.h"

namespace {
[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddUIEngineEnvironment([] {
    test::DestroyGamePools();
    cString::DestroyElementPools();
});
}
