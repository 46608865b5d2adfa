#pragma once
// Scalar helpers of the engine's math types: constants, the larger of two floats and the fast
// two-argument arctangent that Euler-angle extraction uses.

constexpr float NI_PI = 3.1415926535897932f;
constexpr float NI_HALF_PI = 1.5707963267948966f;
constexpr float NI_TWO_PI = 6.2831853071795865f;
constexpr float NI_INFINITY = 3.402823466e+38f;  // the largest float; its negation marks "not set"

// The first when it is greater than the second, else the second (so a NaN first gives the second).
inline float NiMax(float a, float b)
{
    return a > b ? a : b;
}

// atan2(y, x) from the Abramowitz-Stegun 4.4.49 polynomial on the ratio of magnitude at most 1,
// folded into (-pi, pi] by quadrant. About 1e-5 radians from the exact value; 0 for (0, 0).
float NiFastATan2(float y, float x);
