// NiBoxBV: the box fitted to a set of points.
#include "engine/collision/NiBoxBV.h"

#include "engine/main/math/NiMat3.h"

#include <cstdint>

namespace {

// The half-length given to a box along an axis the points do not spread along.
constexpr float FLAT_EXTENT = 0.1f;

} // namespace

NiBoxBV* NiBoxBV::CreateFittedToPoints(unsigned int count, const NiPoint3* points)
{
    const uint16_t pointCount = static_cast<uint16_t>(count);
    if (pointCount == 0 || !points) {
        return nullptr;
    }

    NiPoint3 sum;
    NiPoint3 low = points[0];
    NiPoint3 high = points[0];
    for (uint16_t i = 0; i < pointCount; ++i) {
        const NiPoint3& p = points[i];
        sum += p;
        for (int k = 0; k < 3; ++k) {
            if (p[k] < low[k]) {
                low[k] = p[k];
            }
            if (p[k] > high[k]) {
                high[k] = p[k];
            }
        }
    }
    const NiPoint3 mean = sum * (1.0f / static_cast<float>(pointCount));

    if (low.x == high.x || low.y == high.y || low.z == high.z) {
        // Flat along a coordinate axis: the covariance would be singular, so keep to the coordinate
        // axes. The centre is the middle of the points' span (their mean could leave points outside).
        float extents[3];
        for (int k = 0; k < 3; ++k) {
            extents[k] = (high[k] - low[k]) * 0.5f;
            if (extents[k] <= 0.0f) {
                extents[k] = FLAT_EXTENT;
            }
        }
        return new NiBoxBV(extents, (low + high) * 0.5f, NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z);
    }

    NiMat3 covariance;
    for (uint16_t i = 0; i < pointCount; ++i) {
        const NiPoint3 d = points[i] - mean;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                covariance.m_afEntry[row][col] += d[row] * d[col];
            }
        }
    }
    float eigenvalues[3];
    NiMat3 frame;
    covariance.EigenSolveSymmetric(eigenvalues, frame);  // the frame is usable even when it ran out of steps

    NiPoint3 axes[3] = {frame.GetCol(0), frame.GetCol(1), frame.GetCol(2)};
    float lowAlong[3];
    float highAlong[3];
    for (int k = 0; k < 3; ++k) {
        lowAlong[k] = highAlong[k] = (points[0] - mean).Dot(axes[k]);
    }
    for (uint16_t i = 1; i < pointCount; ++i) {
        const NiPoint3 d = points[i] - mean;
        for (int k = 0; k < 3; ++k) {
            const float along = d.Dot(axes[k]);
            if (along < lowAlong[k]) {
                lowAlong[k] = along;
            }
            if (along > highAlong[k]) {
                highAlong[k] = along;
            }
        }
    }
    NiPoint3 center = mean;
    float extents[3];
    for (int k = 0; k < 3; ++k) {
        center += axes[k] * ((lowAlong[k] + highAlong[k]) * 0.5f);
        extents[k] = (highAlong[k] - lowAlong[k]) * 0.5f;
    }
    return new NiBoxBV(extents, center, axes[0], axes[1], axes[2]);
}
