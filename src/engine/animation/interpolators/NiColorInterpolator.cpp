/*
 * Answers colour queries by passing the update and key replacement to the shared key-interpolator
 * body.
 */
#include "engine/animation/interpolators/NiColorInterpolator.h"

#include "engine/animation/keys/ColorKey.h"
#include "engine/animation/interpolators/NiTKeyInterpolator_impl.h"

// Pairs with the header's extern declaration, so the template's bodies are instantiated here once
// for users of the header.
template class NiTKeyInterpolator<NiColorInterpolator, NiColorInterpolatorTraits>;

NI_IMPLEMENT_RTTI(NiColorInterpolator, NiKeyBasedInterpolator);

void NiColorInterpolator::ReplaceKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    InstallKeys(keys, count, type, &NiColorData::ReplaceKeys);
}

bool NiColorInterpolator::UpdateColor(float time, NiObjectNET*, NiColorRGBA& value)
{
    return UpdateValue(time, value);
}

bool NiColorInterpolator::SupportsColor() const
{
    return true;
}
