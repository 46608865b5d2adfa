#pragma once
// The frame that turns an object towards another, shared by the look-at interpolator and the
// look-at controller, and the rule both apply to the uncounted object they follow after a load.

#include "engine/main/math/NiMat3.h"
#include "engine/main/math/NiPoint3.h"

#include <cstdint>

class NiAVObject;
class NifStream;

namespace LookAtFlags {
constexpr uint16_t FLIP = 0x0001;       // the axis points at the followed object (clear: away from it)
constexpr uint16_t AXIS_MASK = 0x0006;  // which axis points: 0 x, 1 y, 2 z
constexpr uint16_t AXIS_POS = 1;
} // namespace LookAtFlags

// The local rotation that points the chosen axis of an object at local position `position` (under
// `parent`, which may be null) along the line to `followed`'s world position. False, with `frame`
// the identity, when the two are closer than sqrt(0.001): the direction is then undefined.
bool ComputeLookAtFrame(const NiAVObject& followed, const NiAVObject* parent, const NiPoint3& position,
                        uint16_t flags, NiMat3& frame);

// Whether a scene object that a load linked stays alive after the load: only objects inside a scene
// graph the stream hands out as a top object do. A plain pointer to anything else would dangle.
bool IsKeptByLoad(const NifStream& stream, const NiAVObject* object);
