// The engine the UI needs, started once for every test of the event windows; the rich text's element
// pools that the pages' lines fill go before the engine's leak check.
#include "support/ui/UIEngineEnvironment.h"

#include "client/ui/cString.h"

namespace {
[[maybe_unused]] testing::Environment* const s_pkEnvironment =
    test::AddUIEngineEnvironment([] { cString::DestroyElementPools(); });
}
