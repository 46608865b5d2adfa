/*
 * Binds the shared key-interpolator body to points: it holds the one explicit instantiation that
 * the header's extern template relies on and forwards the virtual update to UpdateValue.
 */
#include "engine/animation/interpolators/NiPoint3Interpolator.h"

#include "engine/animation/interpolators/NiTKeyInterpolator_impl.h"
#include "engine/animation/keys/PositionKey.h"

template class NiTKeyInterpolator<NiPoint3Interpolator, NiPoint3InterpolatorTraits>;

NI_IMPLEMENT_RTTI(NiPoint3Interpolator, NiKeyBasedInterpolator);

void NiPoint3Interpolator::SetKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    // The member pointer tells the shared body which setter of the data block receives the keys.
    InstallKeys(keys, count, type, &NiPosData::SetKeys);
}

bool NiPoint3Interpolator::UpdatePoint3(float time, NiObjectNET*, NiPoint3& value)
{
    return UpdateValue(time, value);
}

bool NiPoint3Interpolator::SupportsPoint3() const
{
    return true;
}
