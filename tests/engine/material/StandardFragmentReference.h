#pragma once
// CPU evaluations of what the standard fragments compute, written from their documented formulas,
// for comparison with what the fragments draw on the device. Row vectors times matrices, as in the
// fragments: a matrix is given row after row.

#include <array>

namespace test::reference {

using Vec3 = std::array<float, 3>;
using Vec4 = std::array<float, 4>;
using Matrix = std::array<float, 16>;  // 4x4, rows
using Matrix4x3 = std::array<float, 12>;  // 4 rows of 3

// "CalculateFog": the fog factor (1 = no fog).
float Fog(int fogType, bool fogRange, const Vec4& viewPosition, float density, float start, float end);

// "Light": one light added to the running sums.
struct LightInputs {
    int type = 0;
    bool specularEnable = false;
    float shadow = 1.0f;
    Vec4 worldPos = {0, 0, 0, 1};
    Vec3 worldNormal = {0, 0, 1};
    Vec3 viewVector = {0, 0, 0};
    Vec4 lightPos = {0, 0, 0, 0};
    Vec3 ambient = {1, 1, 1};
    Vec3 diffuse = {1, 1, 1};
    Vec3 specular = {1, 1, 1};
    Vec3 attenuation = {0, 1, 0};
    Vec3 spotAttenuation = {-1, -1, 0};
    Vec3 direction = {1, 0, 0};
    Vec4 specularPower = {1, 1, 1, 1};
    Vec3 ambientAccum = {0, 0, 0};
    Vec3 diffuseAccum = {0, 0, 0};
    Vec3 specularAccum = {0, 0, 0};
};
struct LightSums {
    Vec3 ambient;
    Vec3 diffuse;
    Vec3 specular;
};
LightSums Light(const LightInputs& in);

// "ApplyAlphaTest": the comparisons its function vectors select, and whether a value passes one.
enum class AlphaFunction { Less, Equal, LessEqual, Greater, GreaterEqual, NotEqual, Always, Never };
bool AlphaTestPasses(AlphaFunction function, float value, float reference);

// "ClippingPlaneTest": 1 in front of the plane (normal, constant), 0 on or behind it; inverted.
float ClipScalar(const Vec4& plane, const Vec4& worldPos, bool invert);

// "CalculateNormalFromColor": the world normal from a normal-map sample of that type.
Vec3 NormalFromColor(const Vec4& sample, int type, const Vec3& tangent, const Vec3& binormal, const Vec3& normal);

// "TransformNormal": the normal times the upper-left 3x3 of the world matrix, not normalised.
Vec3 TransformNormal(const Vec3& normal, const Matrix& world);

// "TransformSkinnedPosition": the blended bone transform (weights w0..w2, the fourth implied) and
// the world position it and the skin-to-world transform give.
struct Skinned {
    Matrix4x3 blended;
    Vec4 worldPos;
};
Skinned SkinPosition(const Vec3& position, const std::array<int, 4>& indices, const Vec4& weights,
                     const Matrix4x3* bones, const Matrix& skinToWorld);

// "ShadowMap" for one stored depth: 1 lit, 0 shadowed.
float DirectionalShadow(int lightType, const Vec4& worldPos, const Matrix& worldToLight, float storedDepth,
                        float bias);

} // namespace test::reference
