/*
 * Float key block that installs key arrays and copies time ranges, treating type None as no keys
 * at all.
 */
#include "engine/animation/keys/NiFloatData.h"

NI_IMPLEMENT_RTTI(NiFloatData, NiKeyTrackData);

void NiFloatData::ReplaceKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    if (type == AnimKeyType::None) {
        m_kKeys.Clear();
        return;
    }
    m_kKeys.Replace(keys, count, type);
}

void NiFloatData::TakeKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    // The count is forced to 0 for None, so Take installs no array.
    m_kKeys.Take(keys, type == AnimKeyType::None ? 0 : count, type);
}

NiPointer<NiFloatData> NiFloatData::CopyForTimeRange(float begin, float end) const
{
    NiPointer<NiFloatData> copy(new NiFloatData());
    CopyKeysInRangeTo(begin, end, *copy);
    return copy;
}
