/*
 * Computes with plain float arithmetic the values that the drawn fragments are compared with. Each
 * function depends on its arguments alone, keeps no state and can be called in any order. The
 * lighting and the normal maps are built from the small vector helpers, while the transforms go
 * through RowTimes, which fixes the convention of a row vector times a matrix stored row after
 * row. Arguments are not checked, so the caller has to keep divisors such as end - start or a
 * projected w away from zero.
 */
#include "StandardFragmentReference.h"

#include <algorithm>
#include <cmath>

namespace test::reference {

namespace {

float Dot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec3 Scaled(const Vec3& v, float s)
{
    return {v[0] * s, v[1] * s, v[2] * s};
}

Vec3 Sum(const Vec3& a, const Vec3& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

// The vector must not be zero: its length would give an infinite factor, and infinity times 0 is
// not a number.
Vec3 Normalized(const Vec3& v)
{
    return Scaled(v, 1.0f / std::sqrt(Dot(v, v)));
}

float Saturate(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// Element (row, column) lies at row * 4 + column, so the translation sits at 12 to 14 and is
// weighted by v[3]: a w of 1 applies it, a w of 0 drops it.
Vec4 RowTimes(const Vec4& v, const Matrix& m)
{
    Vec4 out{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            out[column] += v[row] * m[row * 4 + column];
        }
    }
    return out;
}

} // namespace

float Fog(int fogType, bool fogRange, const Vec4& viewPosition, float density, float start, float end)
{
    // w stays out of the length. For (0.6, 0, 0.8, 1) the range is 1.0 and the depth 0.8.
    const float distance = fogRange ? std::sqrt(viewPosition[0] * viewPosition[0] + viewPosition[1] * viewPosition[1] +
                                                viewPosition[2] * viewPosition[2])
                                    : viewPosition[2];
    switch (fogType) {
    case 0:
        return 1.0f;
    case 1:
        return 1.0f / std::exp(distance * density);
    case 2:
        return 1.0f / std::exp(std::pow(distance * density, 2.0f));
    // Any type other than 0, 1 and 2 is linear fog. With start 0.5 and end 2.5, a distance of 1
    // gives 1.5 / 2 = 0.75.
    default:
        return Saturate((end - distance) / (end - start));
    }
}

LightSums Light(const LightInputs& in)
{
    Vec3 toLight;
    float attenuate = in.shadow;
    if (in.type == 0) {
        // The direction points the way the light shines, so it is turned round to point from the
        // surface to the light.
        toLight = Scaled(in.direction, -1.0f);
    } else {
        toLight = {in.lightPos[0] - in.worldPos[0], in.lightPos[1] - in.worldPos[1], in.lightPos[2] - in.worldPos[2]};
        const float distanceSquared = Dot(toLight, toLight);
        const float distance = std::sqrt(distanceSquared);
        toLight = Normalized(toLight);
        attenuate = in.attenuation[0] + in.attenuation[1] * distance + in.attenuation[2] * distanceSquared;
        // The floor of 1 keeps a near light from being brightened and also rules out a division by
        // zero.
        attenuate = 1.0f / std::max(1.0f, attenuate) * in.shadow;
        if (in.type == 2) {
            float cone = Dot(Scaled(toLight, -1.0f), in.direction);
            // The first value is the cosine where full light begins, the second the one where it
            // ends; they must differ. A cosine of 0.8 between 1 and 0.6 gives 0.2 / 0.4 = 0.5,
            // which an exponent of 2 turns into 0.25.
            cone = Saturate((cone - in.spotAttenuation[1]) / (in.spotAttenuation[0] - in.spotAttenuation[1]));
            attenuate *= std::pow(cone, in.spotAttenuation[2]);
        }
    }
    const float nDotL = Dot(toLight, in.worldNormal);
    const float intensity = std::max(0.0f, nDotL);
    LightSums sums;
    sums.diffuse = Sum(in.diffuseAccum, Scaled(in.diffuse, intensity * attenuate));
    // Ambient light fades with distance, cone and shadow but not with the angle to the surface.
    sums.ambient = Sum(in.ambientAccum, Scaled(in.ambient, attenuate));
    sums.specular = in.specularAccum;
    if (in.specularEnable) {
        const Vec3 half = Normalized(Sum(toLight, in.viewVector));
        // Uses the unclamped N.L, because N.H can be large even when the light is behind the
        // surface.
        const float facing = nDotL > 0.0f ? 1.0f : 0.0f;
        const float s =
            std::pow(std::max(0.0f, Dot(in.worldNormal, half)), in.specularPower[0]) * attenuate * facing;
        sums.specular = Sum(in.specularAccum, Scaled(in.specular, s));
    }
    return sums;
}

bool AlphaTestPasses(AlphaFunction function, float value, float reference)
{
    switch (function) {
    case AlphaFunction::Less:
        return value < reference;
    case AlphaFunction::Equal:
        return value == reference;
    case AlphaFunction::LessEqual:
        return value <= reference;
    case AlphaFunction::Greater:
        return value > reference;
    case AlphaFunction::GreaterEqual:
        return value >= reference;
    case AlphaFunction::NotEqual:
        return value != reference;
    case AlphaFunction::Always:
        return true;
    case AlphaFunction::Never:
        return false;
    }
    return false;
}

float ClipScalar(const Vec4& plane, const Vec4& worldPos, bool invert)
{
    // The plane constant is subtracted: plane (0, 0, 1, 2) and z = 3 give 1. A point on the plane
    // counts as not in front, so it gives 0, or 1 when inverted.
    const float distance = plane[0] * worldPos[0] + plane[1] * worldPos[1] + plane[2] * worldPos[2] - plane[3];
    const float inFront = distance > 0.0f ? 1.0f : 0.0f;
    return invert ? 1.0f - inFront : inFront;
}

Vec3 NormalFromColor(const Vec4& sample, int type, const Vec3& tangent, const Vec3& binormal, const Vec3& normal)
{
    Vec4 n = {sample[0] * 2 - 1, sample[1] * 2 - 1, sample[2] * 2 - 1, sample[3] * 2 - 1};
    // Must come before z is rebuilt, which uses the new x. The rebuilt z needs x * x + y * y of at
    // most 1, or the root is not a number.
    if (type == 2) {
        n[0] = n[3];
    }
    if (type == 1 || type == 2) {
        n[2] = std::sqrt(1.0f - n[0] * n[0] - n[1] * n[1]);
    }
    return Normalized(Sum(Sum(Scaled(tangent, n[0]), Scaled(binormal, n[1])), Scaled(normal, n[2])));
}

Vec3 TransformNormal(const Vec3& normal, const Matrix& world)
{
    const Vec4 out = RowTimes({normal[0], normal[1], normal[2], 0.0f}, world);
    return {out[0], out[1], out[2]};
}

Skinned SkinPosition(const Vec3& position, const std::array<int, 4>& indices, const Vec4& weights,
                     const Matrix4x3* bones, const Matrix& skinToWorld)
{
    // weights[3] is not read; the last weight is what the first three leave of 1.
    const float w[4] = {weights[0], weights[1], weights[2], 1.0f - weights[0] - weights[1] - weights[2]};
    Skinned out{};
    for (int bone = 0; bone < 4; ++bone) {
        for (int i = 0; i < 12; ++i) {
            out.blended[i] += bones[indices[bone]][i] * w[bone];
        }
    }
    Vec4 skinned = {0, 0, 0, 1};
    const float p[4] = {position[0], position[1], position[2], 1.0f};
    for (int column = 0; column < 3; ++column) {
        skinned[column] = 0;
        for (int row = 0; row < 4; ++row) {
            skinned[column] += p[row] * out.blended[row * 3 + column];
        }
    }
    out.worldPos = RowTimes(skinned, skinToWorld);
    return out;
}

float DirectionalShadow(int lightType, const Vec4& worldPos, const Matrix& worldToLight, float storedDepth,
                        float bias)
{
    // Lights other than type 0 count as fully shadowed, whatever the stored depth.
    if (lightType != 0) {
        return 0.0f;
    }
    const Vec4 p = RowTimes(worldPos, worldToLight);
    const float u = 0.5f * p[0] / p[3] + 0.5f;
    // v runs downwards, so y is flipped: y = 0.2 gives 0.4, where x = 0.2 gives u = 0.6.
    const float v = 1.0f - (0.5f * p[1] / p[3] + 0.5f);
    const float depth = p[2] / p[3];
    const bool outside = u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f;
    return (storedDepth > depth - bias || outside) ? 1.0f : 0.0f;
}

} // namespace test::reference
