/*
 * Rotation key block that leaves array ownership, range copying and boundary keys to the base's
 * track, adding only the typed block that a copy fills.
 */
#include "engine/animation/keys/NiRotData.h"

NI_IMPLEMENT_RTTI(NiRotData, NiKeyTrackData);

void NiRotData::ReplaceKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    m_kKeys.Replace(keys, count, type);
}

NiPointer<NiRotData> NiRotData::CopySubrange(float start, float end) const
{
    NiPointer<NiRotData> copy(new NiRotData());
    CopyKeysInRangeTo(start, end, *copy);
    return copy;
}

void NiRotData::EnsureKeysAt(float start, float end)
{
    EnsureKeysAtRange(start, end);
}
