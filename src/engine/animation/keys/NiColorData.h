#pragma once
// A shared block of colour keys, read by colour interpolators.

#include "engine/animation/keys/NiKeyTrackData.h"

class NiColorData : public NiKeyTrackData {
    NI_DECLARE_STREAMABLE(NiColorData)

public:
    NiColorData() : NiKeyTrackData(AnimKeyContent::Color) {}  // no keys

    // Releases the keys held, then takes `keys` when keys and count are both non-zero (the block owns
    // them from now on); otherwise the block is left without keys.
    void ReplaceKeys(AnimKey* keys, uint32_t count, AnimKeyType type);
    // A new block holding copies of the keys inside [begin, end], their times made relative to begin.
    NiPointer<NiColorData> CopyForTimeRange(float begin, float end) const;
};

using NiColorDataPtr = NiPointer<NiColorData>;
