#pragma once
// The value of one object mapping (1-29, NiShaderMappingTable's object mappings): a property of one
// light or texture effect of the drawn object, the same for every renderer. Written into 16 floats
// (a 4-vector in the first four, or a row-vector 4x4 matrix: rotation rows scaled, translation in
// the last row).

#include <cstdint>

class NiBound;
class NiDynamicEffect;
class NiTransform;

class NiShaderObjectValue {
public:
    enum Status : uint32_t {
        STATUS_VALUE,           // the value is in `out`
        STATUS_EFFECT_MISSING,  // no effect, or one of the wrong kind: the mapping's stand-in is in `out`
        STATUS_NO_MAPPING,      // not an object mapping: `out` is zeros
    };

    // Mapping `id` of `effect` (null: missing) drawn with that world transform and bound (either
    // may be null).
    static Status Compute(uint32_t id, NiDynamicEffect* effect, const NiTransform* world, const NiBound* worldBound,
                          float (&out)[16]);
    // The stand-in of mapping `id` without its effect.
    static void StoreDefault(uint32_t id, float (&out)[16]);
};
