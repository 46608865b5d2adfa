#include "engine/main/math/NiMath.h"

#include <cmath>

namespace {

// atan(t) for |t| <= 1.
float FastATanUnit(float t)
{
    const float t2 = t * t;
    return t * (0.9998660f + t2 * (-0.3302995f + t2 * (0.1801410f + t2 * (-0.0851330f + t2 * 0.0208351f))));
}

} // namespace

float NiFastATan2(float y, float x)
{
    if (x == 0.0f && y == 0.0f) {
        return 0.0f;
    }
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    float angle;
    if (ax >= ay) {
        angle = FastATanUnit(ay / ax);
    } else {
        angle = NI_HALF_PI - FastATanUnit(ax / ay);
    }
    // `angle` lies in [0, pi/2] for the first quadrant; fold by the signs.
    if (x < 0.0f) {
        angle = NI_PI - angle;
    }
    return y < 0.0f ? -angle : angle;
}
