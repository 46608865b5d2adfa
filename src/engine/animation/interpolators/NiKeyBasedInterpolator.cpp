/*
 * Works out the time span of an interpolator from its channels, using just the virtual channel
 * accessors that subclasses supply. GetKeyTimeRange visits each channel, reads its first and last
 * key through KeyAt and widens one running range. Rotation channels with Euler keys take a detour
 * through their axis tracks. Keys must be in ascending time order, since the ones in between are
 * not looked at.
 */
#include "engine/animation/interpolators/NiKeyBasedInterpolator.h"

#include "engine/animation/keys/EulerRotationKey.h"

#include <cfloat>

NI_IMPLEMENT_RTTI(NiKeyBasedInterpolator, NiInterpolator);

namespace {

void Widen(float first, float last, float& begin, float& end)
{
    if (first < begin) {
        begin = first;
    }
    if (last > end) {
        end = last;
    }
}

// An Euler key's own time says nothing: its axis tracks carry the times.
void WidenByEulerAxes(const EulerRotationKey& key, float& begin, float& end)
{
    for (uint32_t axis = 0; axis < EulerRotationKey::AXIS_COUNT; ++axis) {
        const uint32_t count = key.m_auiNumKeys[axis];
        // Skipping an empty track also keeps the unsigned `count - 1` below from wrapping around.
        if (count == 0 || !key.m_apkKeys[axis]) {
            continue;
        }
        const uint8_t size = key.m_aucKeySize[axis];
        Widen(GetKeyAt(key.m_apkKeys[axis], 0, size)->m_fTime, GetKeyAt(key.m_apkKeys[axis], count - 1, size)->m_fTime,
              begin, end);
    }
}

} // namespace

AnimKey* NiKeyBasedInterpolator::KeyAt(uint32_t index, uint16_t channel) const
{
    return GetKeyAt(GetChannelKeys(channel), index, GetChannelKeyStride(channel));
}

void NiKeyBasedInterpolator::GetKeyTimeRange(float& begin, float& end) const
{
    // The range starts inside out, so the first key found replaces both ends: keys from 0.5 to 2
    // give begin 0.5 and end 2.
    begin = FLT_MAX;
    end = -FLT_MAX;
    const uint16_t channels = GetChannelCount();
    for (uint16_t channel = 0; channel < channels; ++channel) {
        const uint32_t count = GetChannelKeyCount(channel);
        if (!GetChannelKeys(channel) || count == 0) {
            continue;
        }
        if (GetChannelKeyContent(channel) == AnimKeyContent::Rotation &&
            GetChannelKeyType(channel) == AnimKeyType::Euler) {
            // Key 0 alone is read here, because that one Euler key holds the tracks of all axes.
            WidenByEulerAxes(*static_cast<const EulerRotationKey*>(KeyAt(0, channel)), begin, end);
            continue;
        }
        Widen(KeyAt(0, channel)->m_fTime, KeyAt(count - 1, channel)->m_fTime, begin, end);
    }
    // Both ends still at their start values means that no key was found.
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
