#pragma once
// A shared block of float keys, read by float interpolators and float controllers.

#include "engine/animation/keys/NiKeyTrackData.h"

class NiFloatData : public NiKeyTrackData {
    NI_DECLARE_STREAMABLE(NiFloatData)

public:
    NiFloatData() : NiKeyTrackData(AnimKeyContent::Float) {}  // no keys

    // Releases the keys held, then takes `keys` when keys, count and type are all non-zero (the block
    // owns them from now on); otherwise the block is left without keys.
    void ReplaceKeys(AnimKey* keys, uint32_t count, AnimKeyType type);
    // ReplaceKeys without releasing the keys held: for a block just made, which holds none.
    void TakeKeys(AnimKey* keys, uint32_t count, AnimKeyType type);
    // A new block holding copies of the keys inside [begin, end], their times made relative to begin.
    NiPointer<NiFloatData> CopyForTimeRange(float begin, float end) const;
};

using NiFloatDataPtr = NiPointer<NiFloatData>;
