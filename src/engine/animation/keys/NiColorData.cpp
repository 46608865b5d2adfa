/*
 * Hands colour key arrays to the base's track, and fills a fresh block when a time range is
 * copied.
 */
#include "engine/animation/keys/NiColorData.h"

NI_IMPLEMENT_RTTI(NiColorData, NiKeyTrackData);

void NiColorData::ReplaceKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    m_kKeys.Replace(keys, count, type);
}

NiPointer<NiColorData> NiColorData::CopyForTimeRange(float begin, float end) const
{
    NiPointer<NiColorData> copy(new NiColorData());
    CopyKeysInRangeTo(begin, end, *copy);
    return copy;
}
