// Point-box and segment-box squared distances.
//
// Along a line p + u d (box-local coordinates) the squared distance to the box is a sum over the
// axes of how far each coordinate lies outside [-e, e], squared: convex and piecewise quadratic in u,
// with its pieces joined where a coordinate crosses -e or e. Half its derivative,
//     slope(u) = sum of d_i (x_i(u) - clamp_i(x_i(u))),
// is continuous, never decreases and is linear on each piece, so the nearest parameter is found
// exactly by locating the piece on which the slope turns positive and solving the linear equation
// there. Reflecting the axes on which d is negative first makes every d_i >= 0, so that the largest
// minimising parameter is where the line leaves the box.
#include "engine/collision/NiBoxDistance.h"

#include "engine/collision/NiBoxBV.h"

#include <algorithm>

namespace {

// How far the coordinate lies beyond [-extent, extent] (0 inside), with its sign.
float Outside(float coordinate, float extent)
{
    if (coordinate < -extent) {
        return coordinate + extent;
    }
    if (coordinate > extent) {
        return coordinate - extent;
    }
    return 0.0f;
}

// The coordinate clamped to [-extent, extent]; a clamped value is exactly -extent or extent, which
// the contact solvers compare against to find the faces of the nearest point.
float Clamp(float coordinate, float extent)
{
    if (coordinate < -extent) {
        return -extent;
    }
    if (coordinate > extent) {
        return extent;
    }
    return coordinate;
}

// Half the derivative of the squared distance at u.
float Slope(const float (&p)[3], const float (&d)[3], const float (&e)[3], float u)
{
    float slope = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (d[i] > 0.0f) {
            slope += d[i] * Outside(p[i] + u * d[i], e[i]);
        }
    }
    return slope;
}

// The largest parameter of the line p + u d (every d_i >= 0) at which the squared distance to the
// box of extents e is least; 0 for a line that does not move.
float NearestLineParameter(const float (&p)[3], const float (&d)[3], const float (&e)[3])
{
    float breaks[6];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] > 0.0f) {
            breaks[count++] = (-e[i] - p[i]) / d[i];
            breaks[count++] = (e[i] - p[i]) / d[i];
        }
    }
    if (count == 0) {
        return 0.0f;
    }
    // At most six values: an insertion sort (std::sort trips a false array-bounds warning here).
    for (int i = 1; i < count; ++i) {
        const float value = breaks[i];
        int j = i;
        for (; j > 0 && breaks[j - 1] > value; --j) {
            breaks[j] = breaks[j - 1];
        }
        breaks[j] = value;
    }

    // Before the first break every moving coordinate lies below its slab, so the slope is negative
    // there; after the last every one lies above, so it is positive. It therefore turns positive at a
    // break k with 1 <= k < count, or is zero at the last break.
    int k = 0;
    while (k < count && !(Slope(p, d, e, breaks[k]) > 0.0f)) {
        ++k;
    }
    if (k == count) {
        return breaks[count - 1];
    }
    if (k == 0) {
        return breaks[0];  // only rounding (or extents below zero) gets here
    }
    const float low = breaks[k - 1];
    const float high = breaks[k];

    // Between the two breaks slope(u) = a u + b; which coordinates lie outside is read at the middle.
    const float middle = 0.5f * (low + high);
    float a = 0.0f;
    float b = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (!(d[i] > 0.0f)) {
            continue;
        }
        const float x = p[i] + middle * d[i];
        if (x < -e[i]) {
            a += d[i] * d[i];
            b += d[i] * (p[i] + e[i]);
        } else if (x > e[i]) {
            a += d[i] * d[i];
            b += d[i] * (p[i] - e[i]);
        }
    }
    if (!(a > 0.0f)) {
        return low;  // only rounding leaves the slope flat where it turns positive
    }
    return std::clamp(-b / a, low, high);
}

}  // namespace

float SquaredDistancePointBox(const NiPoint3& point, const NiBoxBV& box, float (&boxLocal)[3])
{
    const NiPoint3 local = box.LocalCoordinates(point);
    float distance2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float outside = Outside(local[i], box.GetExtent(i));
        distance2 += outside * outside;
        boxLocal[i] = Clamp(local[i], box.GetExtent(i));
    }
    return distance2;
}

float SquaredDistanceSegmentBox(const NiPoint3& origin, const NiPoint3& vector, const NiBoxBV& box, float& u,
                                float (&boxLocal)[3])
{
    const NiPoint3 localOrigin = box.LocalCoordinates(origin);
    float p[3];
    float d[3];
    float e[3];
    bool reflected[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = localOrigin[i];
        d[i] = vector.Dot(box.GetAxis(i));
        e[i] = box.GetExtent(i);
        reflected[i] = d[i] < 0.0f;
        if (reflected[i]) {
            p[i] = -p[i];
            d[i] = -d[i];
        }
    }

    const float line = NearestLineParameter(p, d, e);
    if (line > 1.0f) {
        u = 1.0f;
        return SquaredDistancePointBox(origin + vector, box, boxLocal);
    }
    if (!(line >= 0.0f)) {
        u = 0.0f;
        return SquaredDistancePointBox(origin, box, boxLocal);
    }

    u = line;
    float distance2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float x = p[i] + line * d[i];
        const float outside = Outside(x, e[i]);
        distance2 += outside * outside;
        const float nearest = Clamp(x, e[i]);
        boxLocal[i] = reflected[i] ? -nearest : nearest;
    }
    return distance2;
}
