#pragma once
// The effect rule of point and line geometry, which texture effects cannot reach: such geometry
// keeps a state only of its lights.

#include "engine/main/scene/NiDynamicEffectState.h"

// `state` itself when it holds no texture effect (no projected light or shadow, no environment or
// fog map), else a new state with only its lights, in the order of its light list. Null for null.
NiDynamicEffectStatePtr NiLightsOnlyEffectState(NiDynamicEffectState* state);
