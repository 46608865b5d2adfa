// The engine the UI needs, started once for every test of the HUD windows.
#include "support/ui/UIEngineEnvironment.h"

namespace {
[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddUIEngineEnvironment();
}
