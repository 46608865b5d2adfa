#pragma once
// A shared block of position keys, read by point interpolators and path animation. NIF files carry
// it as an object of its own, linked from the interpolators; clones share it.
//
// Stream form, equality and debug lines are the shared key block's (NiKeyTrackData).

#include "engine/animation/keys/NiKeyTrackData.h"

class NiPosData : public NiKeyTrackData {
    NI_DECLARE_STREAMABLE(NiPosData)

public:
    NiPosData() : NiKeyTrackData(AnimKeyContent::Position) {}  // no keys

    // Releases the keys held, then takes `keys` when keys and count are both non-zero (the block owns
    // them from now on); otherwise the block is left without keys.
    void ReplaceKeys(AnimKey* keys, uint32_t count, AnimKeyType type);
    // ReplaceKeys without releasing the keys held. The caller hands over a fresh array and stays
    // responsible for any array it installed before (the old-file conversion moves arrays this way).
    void SetKeys(AnimKey* keys, uint32_t count, AnimKeyType type);
    // A new block holding copies of the keys with start <= time <= end, their times made relative
    // to start; this block is left as it is.
    NiPointer<NiPosData> CopySubrange(float start, float end) const;
    // Keys at both times (each holding the value there), when the block has keys; may replace the
    // array. A single key at `start` is left alone.
    void EnsureKeysAt(float start, float end);
};

using NiPosDataPtr = NiPointer<NiPosData>;
