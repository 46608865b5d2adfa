/*
 * Binds the shared key-interpolator body to quaternions: it holds the one explicit instantiation
 * that the header's extern template relies on and forwards the virtual update to UpdateValue.
 */
#include "engine/animation/interpolators/NiQuaternionInterpolator.h"

#include "engine/animation/interpolators/NiTKeyInterpolator_impl.h"
#include "engine/animation/keys/RotationKey.h"

template class NiTKeyInterpolator<NiQuaternionInterpolator, NiQuaternionInterpolatorTraits>;

NI_IMPLEMENT_RTTI(NiQuaternionInterpolator, NiKeyBasedInterpolator);

bool NiQuaternionInterpolator::UpdateQuaternion(float time, NiObjectNET*, NiQuaternion& value)
{
    return UpdateValue(time, value);
}

bool NiQuaternionInterpolator::SupportsQuaternion() const
{
    return true;
}
