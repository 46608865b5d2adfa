#pragma once
// The base of interpolators that read key arrays. Their keys are described as channels (a float
// interpolator has one, a transform interpolator three); each channel is a key array of one content
// and type, stepped through by its key size, as the key layer holds it (AnimKey.h).

#include "engine/animation/keys/AnimKey.h"
#include "engine/animation/interpolators/NiInterpolator.h"

#include <cstdint>

class NiKeyBasedInterpolator : public NiInterpolator {
    NI_DECLARE_RTTI

public:
    // --- the virtual operations added after NiInterpolator's, in this order ---
    virtual uint16_t GetChannelCount() const = 0;
    virtual uint32_t GetChannelKeyCount(uint16_t channel) const = 0;
    virtual AnimKeyType GetChannelKeyType(uint16_t channel) const = 0;
    virtual AnimKeyContent GetChannelKeyContent(uint16_t channel) const = 0;
    virtual AnimKey* GetChannelKeys(uint16_t channel) const = 0;  // null when the channel has none
    virtual uint8_t GetChannelKeyStride(uint16_t channel) const = 0;
    // True when the channel holds a valid pose value and no keys.
    virtual bool IsChannelConstant(uint16_t channel) const = 0;

    // Key `index` of the channel's array (the array advanced by index key sizes).
    AnimKey* KeyAt(uint32_t index, uint16_t channel) const;

    // The earliest first key and the latest last key over every channel with keys; a rotation
    // channel of Euler keys counts the first and last key of each axis track that has keys. (0, 0)
    // when no channel has any.
    void GetKeyTimeRange(float& begin, float& end) const override;

    // The NiInterpolator lines and the header "NiKeyBasedInterpolator".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiKeyBasedInterpolator() = default;
};
