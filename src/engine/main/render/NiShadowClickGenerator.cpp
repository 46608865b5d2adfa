/*
 * Sends a shadow generator to the handler for its light's kind and returns that handler's answer.
 * The base handlers do nothing and return false, so subclasses override those they support.
 */
#include "engine/main/render/NiShadowClickGenerator.h"

#include "engine/main/scene/NiDynamicEffect.h"
#include "engine/main/render/NiShadowGenerator.h"

bool NiShadowClickGenerator::HandleSpotLight(NiShadowGenerator*)
{
    return false;
}

bool NiShadowClickGenerator::HandlePointLight(NiShadowGenerator*)
{
    return false;
}

bool NiShadowClickGenerator::HandleDirectionalLight(NiShadowGenerator*)
{
    return false;
}

bool NiShadowClickGenerator::DispatchByLightType(NiShadowGenerator* generator)
{
    // A null generator and one without an assigned effect are treated alike: no handler runs.
    const NiDynamicEffect* effect = generator ? generator->GetAssignedDynamicEffect() : nullptr;
    if (!effect) {
        return false;
    }
    switch (effect->GetEffectType()) {
    // A light's plain and shadow-casting types share one handler.
    case NiDynamicEffect::POINT_LIGHT:
    case NiDynamicEffect::SHADOW_POINT_LIGHT:
        return HandlePointLight(generator);
    case NiDynamicEffect::DIR_LIGHT:
    case NiDynamicEffect::SHADOW_DIR_LIGHT:
        return HandleDirectionalLight(generator);
    case NiDynamicEffect::SPOT_LIGHT:
    case NiDynamicEffect::SHADOW_SPOT_LIGHT:
        return HandleSpotLight(generator);
    default:
        return false;
    }
}
