// The engine as the game starts it for the UI (support/ui/UIEngineEnvironment.h).
#include "support/ui/UIEngineEnvironment.h"

namespace {

[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddUIEngineEnvironment();

} // namespace
