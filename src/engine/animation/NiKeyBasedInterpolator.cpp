/*
 * Answers key and time questions for interpolators of one or more channels, using only the channel
 * methods that derived classes supply. KeyAt finds a single key, and GetKeyTimeRange uses it to
 * merge the spans of the channels.
 */
#include "engine/animation/NiKeyBasedInterpolator.h"

#include <cfloat>

NI_IMPLEMENT_RTTI(NiKeyBasedInterpolator, NiInterpolator);

AnimKey* NiKeyBasedInterpolator::KeyAt(uint32_t index, uint16_t channel) const
{
    // The index must be below the channel's key count. The stride is needed because the size of a
    // key depends on its type.
    return GetKeyAt(GetChannelKeys(channel), index, GetChannelKeyStride(channel));
}

void NiKeyBasedInterpolator::GetKeyTimeRange(float& begin, float& end) const
{
    // The range starts inverted so that the first channel with keys replaces both ends. Channels
    // spanning 0.5 to 2 and 1 to 3 give 0.5 to 3.
    begin = FLT_MAX;
    end = -FLT_MAX;
    const uint16_t channels = GetChannelCount();
    for (uint16_t channel = 0; channel < channels; ++channel) {
        const uint32_t count = GetChannelKeyCount(channel);
        if (!GetChannelKeys(channel) || count == 0) {
            continue;
        }
        // Reading just the first and last key relies on the keys being in time order.
        const float first = KeyAt(0, channel)->m_fTime;
        const float last = KeyAt(count - 1, channel)->m_fTime;
        if (first < begin) {
            begin = first;
        }
        if (last > end) {
            end = last;
        }
    }
    // Both ends still at their starting values means that no channel had keys, and the range
    // becomes 0 to 0.
    if (begin == FLT_MAX && end == -FLT_MAX) {
        begin = 0.0f;
        end = 0.0f;
    }
}

void NiKeyBasedInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
