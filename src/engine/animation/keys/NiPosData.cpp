/*
 * Position key block whose methods pass straight to the shared key track: one releases the old
 * array before taking the new, one only takes, and the others copy or extend a time range.
 */
#include "engine/animation/keys/NiPosData.h"

NI_IMPLEMENT_RTTI(NiPosData, NiKeyTrackData);

void NiPosData::ReplaceKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    m_kKeys.Replace(keys, count, type);
}

void NiPosData::SetKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    m_kKeys.Take(keys, count, type);
}

NiPointer<NiPosData> NiPosData::CopySubrange(float start, float end) const
{
    NiPointer<NiPosData> copy(new NiPosData());
    CopyKeysInRangeTo(start, end, *copy);
    return copy;
}

void NiPosData::EnsureKeysAt(float start, float end)
{
    EnsureKeysAtRange(start, end);
}
