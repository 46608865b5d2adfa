#pragma once
// A shared block of rotation keys, read by quaternion interpolators. NIF files carry it as an
// object of its own, linked from the interpolators; clones share it.
//
// An Euler block holds one key whose three float tracks (X, Y, Z angles) the key owns: releasing
// the keys releases those tracks first. Stream form, equality and debug lines are the shared key
// block's (NiKeyTrackData); only time and quaternion of a key are streamed, the derived fields are
// computed again on load.

#include "engine/animation/keys/NiKeyTrackData.h"

class NiRotData : public NiKeyTrackData {
    NI_DECLARE_STREAMABLE(NiRotData)

public:
    NiRotData() : NiKeyTrackData(AnimKeyContent::Rotation) {}  // no keys

    // Releases the keys held (an Euler key's axis tracks with them), then takes `keys` when keys and
    // count are both non-zero (the block owns them from now on); otherwise the block is left without
    // keys.
    void ReplaceKeys(AnimKey* keys, uint32_t count, AnimKeyType type);
    // A new block holding copies of the keys with start <= time <= end, their times made relative
    // to start (an Euler block: one key holding each axis's range); this block is left as it is.
    NiPointer<NiRotData> CopySubrange(float start, float end) const;
    // Keys at both times (each holding the value there; an Euler block: on each axis with keys),
    // when the block has keys; may replace the array.
    void EnsureKeysAt(float start, float end);
};

using NiRotDataPtr = NiPointer<NiRotData>;
