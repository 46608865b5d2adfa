// The engine as the lobby screens use it: the UI's (the animation library also runs the background's
// controllers); the game objects' free lists are emptied before shutdown so the leak check sees only what
// the tests left.
#include "support/client/GamePools.h"
#include "support/ui/UIEngineEnvironment.h"

namespace {

[[maybe_unused]] testing::Environment* const s_pkEnvironment =
    test::AddUIEngineEnvironment([] { test::DestroyGamePools(); });

} // namespace
