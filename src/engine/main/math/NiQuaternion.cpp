/*
 * Does the arithmetic of rotations held as four floats: products, conversion to and from matrices
 * and angle-axis form, and interpolation between keys. Slerp blends two quaternions linearly with
 * a weight from SlerpWeight and restores the length with FastNormalize. Squad is three Slerps, and
 * Intermediate builds its inner control points through Log and Exp. The conversions and the
 * interpolation expect unit input and do not check it.
 */
#include "engine/main/math/NiQuaternion.h"

#include "engine/main/math/NiMat3.h"
#include "engine/main/math/NiMath.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/EngineServices.h"
#include "engine/system/NiMemObject.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float SNAP_LIMIT = 1e-08f;
constexpr float SMALL_SINE = 0.001f;

// The fast renormalisation: a first-order fit of 1/sqrt(m) around m = 0.959066, refined by Newton
// steps for inputs farther from unit length.
constexpr float FIT_CENTER = 0.959066f;
// The tangent of 1/sqrt(m) lies below the curve, so the factor 1.000311 lifts it and splits the
// error to both sides. At m = 1 the fit gives about 0.99964.
const float FIT_C0 = 1.000311f / std::sqrt(FIT_CENTER);
const float FIT_C1 = -0.5f / (std::sqrt(FIT_CENTER) * FIT_CENTER) * 1.000311f;

// The slerp weight's correction for the angle between the two quaternions (c = their dot product).
float SlerpWeight(float t, float c)
{
    const float d = (1.0f - 0.8227969f * c) * (1.0f - 0.8227969f * c) * 0.5854922f;
    // Equal to t * (1 + d * (1 - t) * (1 - 2t)), so 0 and 0.5 map to themselves for every c. With
    // c = 0, d is about 0.585 and t = 0.25 becomes about 0.305.
    return t * (d * t * (2.0f * t - 3.0f) + d + 1.0f);
}

float AcosClamped(float w)
{
    // Rounding can push w just past 1 or -1, where acos would return NaN.
    if (w <= -1.0f) {
        return NI_PI;
    }
    if (w >= 1.0f) {
        return 0.0f;
    }
    return std::acos(w);
}

float Snap(float value)
{
    return (value != 0.0f && std::fabs(value) <= SNAP_LIMIT) ? 0.0f : value;
}

} // namespace

bool NiQuaternion::operator==(const NiQuaternion& q) const
{
    return m_fW == q.m_fW && m_fX == q.m_fX && m_fY == q.m_fY && m_fZ == q.m_fZ;
}

NiQuaternion NiQuaternion::operator+(const NiQuaternion& q) const
{
    return {m_fW + q.m_fW, m_fX + q.m_fX, m_fY + q.m_fY, m_fZ + q.m_fZ};
}

NiQuaternion NiQuaternion::operator-(const NiQuaternion& q) const
{
    return {m_fW - q.m_fW, m_fX - q.m_fX, m_fY - q.m_fY, m_fZ - q.m_fZ};
}

NiQuaternion NiQuaternion::operator*(const NiQuaternion& q) const
{
    // Under ToMatrix the product turns by q first, then by this.
    return {m_fW * q.m_fW - m_fX * q.m_fX - m_fY * q.m_fY - m_fZ * q.m_fZ,
            m_fW * q.m_fX + m_fX * q.m_fW + m_fY * q.m_fZ - m_fZ * q.m_fY,
            m_fW * q.m_fY + m_fY * q.m_fW + m_fZ * q.m_fX - m_fX * q.m_fZ,
            m_fW * q.m_fZ + m_fZ * q.m_fW + m_fX * q.m_fY - m_fY * q.m_fX};
}

float NiQuaternion::Dot(const NiQuaternion& p, const NiQuaternion& q)
{
    return p.m_fW * q.m_fW + p.m_fX * q.m_fX + p.m_fY * q.m_fY + p.m_fZ * q.m_fZ;
}

void NiQuaternion::Normalize()
{
    const float length = std::sqrt(Dot(*this, *this));
    *this = *this * (1.0f / length);
}

void NiQuaternion::FastNormalize()
{
    const float m = Dot(*this, *this);
    // No division takes place, so a zero quaternion stays zero. The fit drops to 0 near m = 2.88,
    // so m must not lie far above 1.
    float t = (m - FIT_CENTER) * FIT_C1 + FIT_C0;
    if (m <= 0.915212f) {
        // m * t * t is the squared length after scaling by t; the same fit applied to it corrects
        // t. For m = 0.5, t goes 1.266, 1.399, 1.4144, against an exact 1.4142.
        t = t * (FIT_C0 + FIT_C1 * (m * t * t - FIT_CENTER));
        if (m <= 0.6521197f) {
            t = t * (FIT_C0 + FIT_C1 * (m * t * t - FIT_CENTER));
        }
    }
    *this = *this * t;
}

void NiQuaternion::ToMatrix(NiMat3& rotation) const
{
    const float w = m_fW;
    const float x = m_fX;
    const float y = m_fY;
    const float z = m_fZ;
    rotation = NiMat3(1.0f - 2.0f * y * y - 2.0f * z * z, 2.0f * x * y - 2.0f * z * w, 2.0f * x * z + 2.0f * y * w,
                      2.0f * x * y + 2.0f * z * w, 1.0f - 2.0f * x * x - 2.0f * z * z, 2.0f * y * z - 2.0f * x * w,
                      2.0f * x * z - 2.0f * y * w, 2.0f * y * z + 2.0f * x * w, 1.0f - 2.0f * x * x - 2.0f * y * y);
}

void NiQuaternion::FromMatrix(const NiMat3& rotation)
{
    const auto& m = rotation.m_afEntry;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    // For a rotation the trace is 4 * w * w - 1, so s is 2|w| and exceeds 1 here, which keeps the
    // division well away from 0.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f);
        m_fW = s * 0.5f;
        const float k = 0.5f / s;
        m_fX = (m[2][1] - m[1][2]) * k;
        m_fY = (m[0][2] - m[2][0]) * k;
        m_fZ = (m[1][0] - m[0][1]) * k;
        return;
    }
    // The largest diagonal element i, with j and k the next indices after it.
    static constexpr int NEXT[3] = {1, 2, 0};
    int i = 0;
    if (m[1][1] > m[0][0]) {
        i = 1;
    }
    if (m[2][2] > m[i][i]) {
        i = 2;
    }
    const int j = NEXT[i];
    const int k = NEXT[j];
    // s is twice the size of component i, at least 1 for a rotation because the largest one is
    // solved first. A half turn about x has the diagonal (1, -1, -1), giving s = 2, x = 1, w = 0.
    const float s = std::sqrt(m[i][i] - m[j][j] - m[k][k] + 1.0f);
    float* vector[3] = {&m_fX, &m_fY, &m_fZ};
    *vector[i] = s * 0.5f;
    const float half = 0.5f / s;
    m_fW = (m[k][j] - m[j][k]) * half;
    *vector[j] = (m[j][i] + m[i][j]) * half;
    *vector[k] = (m[k][i] + m[i][k]) * half;
}

void NiQuaternion::ToAngleAxis(float& angle, NiPoint3& axis) const
{
    const NiPoint3 vector(m_fX, m_fY, m_fZ);
    const float length = vector.Length();
    // The length is the sine of half the angle, so this catches turns near 0 and near a full
    // circle.
    if (length < SMALL_SINE) {
        angle = 0.0f;
        axis = NiPoint3::ZERO;
        return;
    }
    // w is the cosine of half the angle: 0.7071 gives pi/4, a turn of pi/2.
    angle = 2.0f * AcosClamped(m_fW);
    axis = vector / length;
}

NiQuaternion NiQuaternion::Log() const
{
    const float angle = AcosClamped(m_fW);
    const float sine = std::sin(angle);
    // At w = 1 angle and sine are both 0 and their ratio would be NaN; its limit there is 1.
    const float factor = std::fabs(sine) < SMALL_SINE ? 1.0f : angle / sine;
    return {0.0f, m_fX * factor, m_fY * factor, m_fZ * factor};
}

NiQuaternion NiQuaternion::Exp() const
{
    // Ignores w. A zero vector gives the identity.
    const float angle = std::sqrt(m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ);
    const float sine = std::sin(angle);
    const float factor = std::fabs(sine) < SMALL_SINE ? 1.0f : sine / angle;
    return {std::cos(angle), m_fX * factor, m_fY * factor, m_fZ * factor};
}

NiQuaternion NiQuaternion::Slerp(float t, const NiQuaternion& p, const NiQuaternion& q)
{
    const float c = Dot(p, q);
    // The upper half mirrors the lower, and both meet at 0.5. For c = 0, t = 0.75 gives 1 - 0.305
    // = 0.695.
    const float weight = t <= 0.5f ? SlerpWeight(t, c) : 1.0f - SlerpWeight(1.0f - t, c);
    NiQuaternion result = p + (q - p) * weight;
    result.FastNormalize();
    return result;
}

NiQuaternion NiQuaternion::Squad(float t, const NiQuaternion& q0, const NiQuaternion& a, const NiQuaternion& b,
                                 const NiQuaternion& q1)
{
    // The outer weight is 0 at both ends, so the curve runs through q0 and q1; it peaks at 0.5
    // midway, where a and b pull most.
    return Slerp(2.0f * t * (1.0f - t), Slerp(t, q0, q1), Slerp(t, a, b));
}

NiQuaternion NiQuaternion::Intermediate(const NiQuaternion& previous, const NiQuaternion& current,
                                        const NiQuaternion& next)
{
    // The conjugate is the inverse only at unit length.
    const NiQuaternion inverse = current.Conjugate();
    const NiQuaternion sum = (inverse * next).Log() + (inverse * previous).Log();
    return current * (sum * -0.25f).Exp();
}

void NiQuaternion::LoadBinary(NifStream& stream)
{
    stream.Read(m_fW);
    stream.Read(m_fX);
    stream.Read(m_fY);
    stream.Read(m_fZ);
}

void NiQuaternion::SaveBinary(NifStream& stream) const
{
    stream.Write(Snap(m_fW));
    stream.Write(Snap(m_fX));
    stream.Write(Snap(m_fY));
    stream.Write(Snap(m_fZ));
}

char* NiQuaternion::DebugString(const char* label) const
{
    const char* text = label ? label : "";
    // The fixed text takes 15 characters and each %g at most 12, so 15 + 48 + 1 = 64 of the 96
    // bytes suffice.
    const size_t size = std::strlen(text) + 96;
    char* line = static_cast<char*>(NiMemAlloc(size));
    if (line) {
        SafeFormat(line, size, "%s: (w=%g,x=%g,y=%g,z=%g)", text, static_cast<double>(m_fW),
                   static_cast<double>(m_fX), static_cast<double>(m_fY), static_cast<double>(m_fZ));
    }
    return line;
}
