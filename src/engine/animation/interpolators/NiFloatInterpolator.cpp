/*
 * Answers float queries by passing the update and key replacement to the shared key-interpolator
 * body.
 */
#include "engine/animation/interpolators/NiFloatInterpolator.h"

#include "engine/animation/keys/FloatKey.h"
#include "engine/animation/interpolators/NiTKeyInterpolator_impl.h"

template class NiTKeyInterpolator<NiFloatInterpolator, NiFloatInterpolatorTraits>;

NI_IMPLEMENT_RTTI(NiFloatInterpolator, NiKeyBasedInterpolator);

void NiFloatInterpolator::ReplaceKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    // The member pointer tells the shared body which function of the data block takes the keys.
    InstallKeys(keys, count, type, &NiFloatData::ReplaceKeys);
}

bool NiFloatInterpolator::UpdateFloat(float time, NiObjectNET*, float& value)
{
    return UpdateValue(time, value);
}

bool NiFloatInterpolator::SupportsFloat() const
{
    return true;
}
