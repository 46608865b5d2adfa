/*
 * Filters without changing the state passed in, so that state may be shared; when there is nothing
 * to filter, the caller gets another reference to the same object.
 */
#include "engine/main/scene/NiLightsOnlyEffectState.h"

NiDynamicEffectStatePtr NiLightsOnlyEffectState(NiDynamicEffectState* state)
{
    if (!state || (!state->GetProjLightList() && !state->GetProjShadowList() && !state->GetEnvironmentMap() &&
                   !state->GetFogMap())) {
        return state;
    }
    NiDynamicEffectStatePtr lights = new NiDynamicEffectState();
    for (const NiDynamicEffectState::ListItem* item = state->GetLightList(); item; item = item->m_pkNext) {
        lights->AddEffect(item->m_pkItem);
    }
    return lights;
}
