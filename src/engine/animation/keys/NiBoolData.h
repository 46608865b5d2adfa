#pragma once
// A shared block of bool keys (step keys in practice), read by bool interpolators.

#include "engine/animation/keys/NiKeyTrackData.h"

class NiBoolData : public NiKeyTrackData {
    NI_DECLARE_STREAMABLE(NiBoolData)

public:
    NiBoolData() : NiKeyTrackData(AnimKeyContent::Bool) {}  // no keys

    // Releases the keys held, then takes `keys` when keys and count are both non-zero (the block owns
    // them from now on); otherwise the block is left without keys.
    void ReplaceKeys(AnimKey* keys, uint32_t count, AnimKeyType type);
    // A new block holding copies of the keys inside [begin, end], their times made relative to begin.
    NiPointer<NiBoolData> CopyForTimeRange(float begin, float end) const;

    // Files before 10.1.0.104 store no key type: their keys are step keys.
    void LoadFromStream(NifStream& stream) override;
};

using NiBoolDataPtr = NiPointer<NiBoolData>;
