#pragma once
// Squared distances from a point and from a segment to an oriented box, with the box-local
// coordinates of the nearest box point (its offset from the centre along the box's axes). The box
// tests reduce to these: a sphere moving against a box sweeps a segment.

#include "engine/main/math/NiPoint3.h"

class NiBoxBV;

// Each local coordinate is clamped to [-extent, extent]; the squared distance is what the clamping
// removed.
float SquaredDistancePointBox(const NiPoint3& point, const NiBoxBV& box, float (&boxLocal)[3]);

// The segment is origin + u vector, 0 <= u <= 1; `u` gets the parameter of the nearest segment point.
// Exact: the line's distance is minimised first and then restricted to the segment. Where the nearest
// line point is not unique (the line passes through the box, or runs beside it parallel to a face or
// an edge), the largest such parameter is taken, where the line leaves the box (or the box's shadow
// along the line). A zero vector is measured as its origin with u = 0.
float SquaredDistanceSegmentBox(const NiPoint3& origin, const NiPoint3& vector, const NiBoxBV& box, float& u,
                                float (&boxLocal)[3]);
