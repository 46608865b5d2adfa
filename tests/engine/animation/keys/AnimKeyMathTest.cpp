// The interpolation formulas and derived values of the key kinds, and the moving frame of a path.
#include "KeyTestSupport.h"

#include "engine/animation/keys/BezierFloatKey.h"
#include "engine/animation/keys/BezierPositionKey.h"
#include "engine/animation/keys/BezierRotationKey.h"
#include "engine/animation/keys/BoolKey.h"
#include "engine/animation/keys/ColorKey.h"
#include "engine/animation/keys/TcbFloatKey.h"
#include "engine/animation/keys/TcbPositionKey.h"
#include "engine/animation/keys/TcbRotationKey.h"

#include <gtest/gtest.h>

#include <cmath>

using test::MakeFloatKey;
using test::OwnedKeys;

namespace {

// The tests call the interpolation functions of the key kinds directly with a fraction u from 0 to
// 1 and compare the results with values worked out by hand. Kinds with derived fields first go
// through FillDerived over the whole array, since tangents, coefficients and control quaternions
// depend on the neighbouring keys. For paths, the tests also check the tangent, normal, binormal
// and curvature at a point, including the cases where the path is straight or does not move.
// Outputs are often preset to an impossible value, so a function that writes nothing is noticed.
constexpr AnimKeyContent POSITION = AnimKeyContent::Position;

// The tolerance applies to each coordinate on its own, not to the distance between the points.
void ExpectPoint(const NiPoint3& actual, const NiPoint3& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Compares component by component, so q and -q count as different although they describe the same
// rotation. Expected values must have the right sign.
void ExpectQuat(const NiQuaternion& actual, const NiQuaternion& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.m_fW, expected.m_fW, tolerance) << what;
    EXPECT_NEAR(actual.m_fX, expected.m_fX, tolerance) << what;
    EXPECT_NEAR(actual.m_fY, expected.m_fY, tolerance) << what;
    EXPECT_NEAR(actual.m_fZ, expected.m_fZ, tolerance) << what;
}

// A quaternion holds half the angle: a turn of 1 radian becomes cos 0.5 and sin 0.5.
NiQuaternion AboutZ(float angle)
{
    return NiQuaternion(std::cos(angle * 0.5f), 0, 0, std::sin(angle * 0.5f));
}

// Leaves the coefficients unset, so FillDerived has to run over the array before a segment made
// from these keys is evaluated.
BezierPositionKey BezierPoint(float time, const NiPoint3& point, const NiPoint3& in, const NiPoint3& out)
{
    BezierPositionKey key;
    key.m_fTime = time;
    key.m_kPos = point;
    key.m_kInTan = in;
    key.m_kOutTan = out;
    return key;
}

} // namespace

TEST(AnimKeyMath, FloatKindsBlendAsTheirFormulasSay)
{
    // The left key keeps time 0 and value 0. With a rise of 3 and both tangents 3, A = 3 * 3 - (2
    // * 3 + 3) = 0 and B = 3 + 3 - 2 * 3 = 0, which leaves only the linear term.
    BezierFloatKey b0;
    b0.m_fOutTan = 3;
    BezierFloatKey b1;
    b1.m_fTime = 1;
    b1.m_fValue = 3;
    b1.m_fInTan = 3;
    for (float u : {0.0f, 0.25f, 0.5f, 1.0f}) {
        // No expected value is -1, so a call that leaves the output alone fails even at u = 0.
        float value = -1;
        BezierFloatKey::Interpolate(u, &b0, &b1, &value);
        EXPECT_FLOAT_EQ(value, 3 * u) << "A = B = 0 leaves the straight line, u = " << u;
    }
    b1.m_fInTan = 0;
    b0.m_fOutTan = 0;
    float eased = 0;
    BezierFloatKey::Interpolate(0.25f, &b0, &b1, &eased);
    // In numbers: 3 * (0.1875 - 0.03125) = 0.46875, well below the 0.75 of a straight line.
    EXPECT_FLOAT_EQ(eased, 3 * (3 * 0.0625f - 2 * 0.015625f)) << "flat ends give the smooth step";

    const FloatKey f0 = MakeFloatKey(0, 2);
    const FloatKey f1 = MakeFloatKey(1, 6);
    float linear = 0;
    FloatKey::InterpolateLinear(0.25f, &f0, &f1, &linear);
    EXPECT_FLOAT_EQ(linear, 3);
    float untouched = 42;
    // This holds for floats only. The None functions for positions, colours, rotations and bools
    // do write a fixed value, so a caller that blends floats must set the output itself.
    FloatKey::InterpolateNone(0.5f, &f0, &f1, &untouched);
    EXPECT_EQ(untouched, 42) << "None leaves the output as it was";
}

// The three keys have values 0, 1, 0 at times 0, 1, 2, so the curve has its peak at the middle
// key.
TEST(AnimKeyMath, TcbTangentsOfZeroOneZero)
{
    TcbFloatKey k[3];
    k[1].m_fTime = 1;
    k[1].m_fValue = 1;
    k[2].m_fTime = 2;
    OwnedKeys keys(AnimKeyType::Tcb, {k[0], k[1], k[2]});
    TcbFloatKey::FillDerived(keys.Keys(), 3, 28);
    struct Expected {
        float in;
        float out;
    };
    // The end keys have one neighbour and take the plain difference, 1 and -1. The middle key
    // averages the two differences: (1 - 1) / 2 = 0, a level tangent at the peak.
    const Expected expected[3] = {{1, 1}, {0, 0}, {-1, -1}};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(keys.At<TcbFloatKey>(i).m_fInTan, expected[i].in) << "key " << i;
        EXPECT_FLOAT_EQ(keys.At<TcbFloatKey>(i).m_fOutTan, expected[i].out) << "key " << i;
    }
    float top = 0;
    TcbFloatKey::Interpolate(1.0f, &keys.At<TcbFloatKey>(0), &keys.At<TcbFloatKey>(1), &top);
    EXPECT_FLOAT_EQ(top, 1) << "the segment ends on the right key";

    // Tension 1 flattens every tangent; the spans weigh uneven neighbours.
    keys.At<TcbFloatKey>(1).m_fTension = 1;
    TcbFloatKey::FillDerived(keys.Keys(), 3, 28);
    EXPECT_EQ(keys.At<TcbFloatKey>(1).m_fInTan, 0);
    // The keys are copied from k, which was never filled, so this array starts without the
    // tangents computed above.
    OwnedKeys uneven(AnimKeyType::Tcb, {k[0], k[1], k[2]});
    uneven.At<TcbFloatKey>(2).m_fTime = 4;
    uneven.At<TcbFloatKey>(2).m_fValue = 4;  // a straight line through uneven spans
    TcbFloatKey::FillDerived(uneven.Keys(), 3, 28);
    // Tangents are measured per step of u, not per unit of time. The same slope therefore gives 1
    // towards the left and 3 towards the right, and with a single shared tangent the line would
    // bend at this key.
    EXPECT_FLOAT_EQ(uneven.At<TcbFloatKey>(1).m_fInTan, 1.0f) << "slope 1 over a span of 1";
    EXPECT_FLOAT_EQ(uneven.At<TcbFloatKey>(1).m_fOutTan, 3.0f) << "slope 1 over a span of 3";
}

TEST(AnimKeyMath, TheSignFixKeepsABlendOfQAndMinusQConstant)
{
    RotationKey k[3];
    const NiQuaternion q = AboutZ(1.0f);
    k[0].m_kQuat = q;
    k[1].m_fTime = 1;
    // The same rotation as q, but the dot product of the two is -1. A blend between them without
    // the sign fix would leave the rotation instead of resting on it.
    k[1].m_kQuat = -q;
    k[2].m_fTime = 2;
    // The dot product with q is positive, 2 * cos 0.5, so this key is not negated. It shows the
    // clamping of w on its own.
    k[2].m_kQuat = NiQuaternion(2, 0, 0, 0);
    OwnedKeys keys(AnimKeyType::Linear, {k[0], k[1], k[2]});
    // The fix changes the stored keys, so it has to run once over the array before any lookup.
    RotationSignFix(keys.Keys(), 3, 20);
    EXPECT_EQ(keys.At<RotationKey>(1).m_kQuat, q);
    EXPECT_EQ(keys.At<RotationKey>(2).m_kQuat.m_fW, 1.0f) << "w is clamped to [-1, 1]";
    // Both times lie in the first segment, whose two ends are equal after the fix, so the results
    // must agree exactly.
    const NiQuaternion a = RotationKey::KeyValueAt(0.3f, keys.Keys(), AnimKeyType::Linear, 3, 20);
    const NiQuaternion b = RotationKey::KeyValueAt(0.7f, keys.Keys(), AnimKeyType::Linear, 3, 20);
    EXPECT_EQ(a, b);
    // The blend may lose a little length or accuracy, so its distance from q is checked with a
    // tolerance, unlike the comparison of the two results.
    ExpectQuat(a, q, 1e-3f, "the blend stays on q");
}

TEST(AnimKeyMath, EulerAnglesBecomeAQuaternion)
{
    const float halfPi = 1.5707963f;
    const auto x = test::MakeEulerKeys({MakeFloatKey(0, halfPi)}, {}, {});
    // Time 3 lies after the only X key at 0, so the track holds pi/2. The axes without keys add no
    // rotation.
    ExpectQuat(EulerToQuaternion(3.0f, x->At<EulerRotationKey>(0)), NiQuaternion(0.70710678f, 0.70710678f, 0, 0),
               1e-6f, "X = pi/2");

    // X then Y: qY * qX, the rotation about X applied first.
    const auto xy = test::MakeEulerKeys({MakeFloatKey(0, halfPi)}, {MakeFloatKey(0, halfPi)}, {});
    const NiQuaternion qx(0.70710678f, 0.70710678f, 0, 0);
    const NiQuaternion qy(0.70710678f, 0, 0.70710678f, 0);
    // The order matters: swapping the factors changes the sign of z and leaves the other three
    // components alike.
    ExpectQuat(EulerToQuaternion(0.0f, xy->At<EulerRotationKey>(0)), qy * qx, 1e-6f, "X and Y");
}

TEST(AnimKeyMath, PositionVelocityAndAccelerationByKind)
{
    PositionKey p0;
    p0.m_kPos = NiPoint3(1, 2, 3);
    PositionKey p1;
    p1.m_fTime = 1;
    p1.m_kPos = NiPoint3(4, 6, 3);
    // The acceleration has no column because it is zero for all three kinds.
    struct Case {
        AnimKeyType type;
        NiPoint3 velocity;
        NiPoint3 value;  // at u = 0.5
    };
    // The difference of the points is (3, 4, 0), which is the linear velocity. Step holds the left
    // point at u = 0.5 yet reports the reversed difference, so its velocity does not describe the
    // motion of its value.
    const Case cases[] = {
        {AnimKeyType::Linear, NiPoint3(3, 4, 0), NiPoint3(2.5f, 4, 3)},
        {AnimKeyType::Step, NiPoint3(-3, -4, 0), NiPoint3(1, 2, 3)},  // from the right key to the left
        {AnimKeyType::None, NiPoint3(0, 0, 0), NiPoint3(0, 0, 0)},
    };
    for (const Case& c : cases) {
        // The same two keys are used for each row; only the table entry chosen by the type decides
        // which functions run.
        const AnimKeyOps::Entry& entry = AnimKeyOps::GetEntry(POSITION, c.type);
        // Presetting all outputs to 9 shows that the functions write their zeros. For positions,
        // None writes the origin, whereas for floats it leaves the output alone.
        NiPoint3 velocity(9, 9, 9);
        NiPoint3 acceleration(9, 9, 9);
        NiPoint3 value(9, 9, 9);
        entry.m_pfnVelocityAt(0.5f, &p0, &p1, velocity);
        entry.m_pfnAccelerationAt(0.5f, &p0, &p1, acceleration);
        entry.m_pfnInterpolate(0.5f, &p0, &p1, &value);
        EXPECT_EQ(velocity, c.velocity) << static_cast<int>(c.type);
        EXPECT_EQ(acceleration, NiPoint3(0, 0, 0));
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(entry.m_pfnMaxCurvature(&p0, 2), 0.0f);
    }
}

TEST(AnimKeyMath, AStraightBezierSegmentHasNoCurvatureAndAFallbackNormal)
{
    // Both inner tangents equal the step of 3 along X, so A and B become zero and the velocity is
    // (3, 0, 0) throughout.
    OwnedKeys keys(AnimKeyType::Bezier, {BezierPoint(0, NiPoint3(0, 0, 0), NiPoint3(0, 0, 0), NiPoint3(3, 0, 0)),
                                          BezierPoint(1, NiPoint3(3, 0, 0), NiPoint3(3, 0, 0), NiPoint3(0, 0, 0))});
    BezierPositionKey::FillDerived(keys.Keys(), 2, 64);
    EXPECT_EQ(BezierPositionKey::MaxCurvature(keys.Keys(), 2), 0.0f);
    NiPoint3 tangent;
    NiPoint3 normal;
    NiPoint3 binormal;
    float curvature = -1;
    PositionKeyFrame(0.5f, &keys.At<BezierPositionKey>(0), &keys.At<BezierPositionKey>(1), AnimKeyType::Bezier, tangent,
                     normal, binormal, curvature);
    // Without curvature there is no direction towards a centre, so the normal is built from the
    // tangent alone: T = (1, 0, 0) gives (0, -1, 0). The binormal then follows as their cross
    // product.
    EXPECT_EQ(curvature, 0.0f);
    ExpectPoint(tangent, NiPoint3(1, 0, 0), 1e-6f, "tangent");
    ExpectPoint(normal, NiPoint3(0, -1, 0), 1e-6f, "(T.y, -T.x, 0)");
    ExpectPoint(binormal, NiPoint3(0, 0, -1), 1e-6f, "T x N");

    // Along Z the first fallback has no length; the second is used.
    PositionKey z0;
    PositionKey z1;
    z1.m_fTime = 1;
    z1.m_kPos = NiPoint3(0, 0, 2);
    // The velocity (0, 0, 2) is normalised to (0, 0, 1). Its x and y are zero, which makes (T.y,
    // -T.x, 0) a zero vector that cannot be normalised.
    PositionKeyFrame(0.5f, &z0, &z1, AnimKeyType::Linear, tangent, normal, binormal, curvature);
    ExpectPoint(tangent, NiPoint3(0, 0, 1), 1e-6f, "tangent along z");
    ExpectPoint(normal, NiPoint3(0, -1, 0), 1e-6f, "(0, -T.z, T.y)");
}

TEST(AnimKeyMath, ACurvedBezierSegmentFramesTowardsItsCentre)
{
    OwnedKeys keys(AnimKeyType::Bezier, {BezierPoint(0, NiPoint3(0, 0, 0), NiPoint3(0, 0, 0), NiPoint3(1, 0, 0)),
                                          BezierPoint(1, NiPoint3(1, 1, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 0))});
    BezierPositionKey::FillDerived(keys.Keys(), 2, 64);
    const auto& first = keys.At<BezierPositionKey>(0);
    // From the points and tangents: A = 3 * (1, 1, 0) - 2 * (1, 0, 0) - (0, 1, 0) = (1, 2, 0), and
    // B = (1, 0, 0) + (0, 1, 0) - 2 * (1, 1, 0) = (-1, -1, 0). They are stored in the left key of
    // the segment.
    EXPECT_EQ(first.m_kA, NiPoint3(1, 2, 0));
    EXPECT_EQ(first.m_kB, NiPoint3(-1, -1, 0));
    NiPoint3 tangent;
    NiPoint3 normal;
    NiPoint3 binormal;
    float curvature = 0;
    PositionKeyFrame(0.0f, &first, &keys.At<BezierPositionKey>(1), AnimKeyType::Bezier, tangent, normal, binormal,
                     curvature);
    // At u = 0 the velocity V is the out-tangent and the second derivative Q is 2 * A. Their cross
    // product has length 4.
    EXPECT_FLOAT_EQ(curvature, 4.0f) << "|V x Q| / |V|^2 with V = (1, 0, 0), Q = (2, 4, 0)";
    ExpectPoint(tangent, NiPoint3(1, 0, 0), 1e-6f, "tangent");
    // The normal is the part of Q at right angles to V: (2, 4, 0) loses its x and becomes (0, 1,
    // 0) after normalising. It points to the side the path bends towards.
    ExpectPoint(normal, NiPoint3(0, 1, 0), 1e-6f, "normal");
    ExpectPoint(binormal, NiPoint3(0, 0, 1), 1e-6f, "binormal");

    // MaxCurvature is the largest curvature at u = 0, 1/20, ..., 1.
    float largest = 0;
    // Counting in integers gives exactly 21 samples, both ends included. Adding 1/20 repeatedly
    // would gather rounding errors and could miss u = 1.
    for (int s = 0; s <= 20; ++s) {
        PositionKeyFrame(s * (1.0f / 20), &first, &keys.At<BezierPositionKey>(1), AnimKeyType::Bezier, tangent, normal,
                         binormal, curvature);
        largest = std::max(largest, curvature);
    }
    // The sample at u = 0 alone already has curvature 4, so the maximum cannot be smaller.
    EXPECT_GE(largest, 4.0f);
    EXPECT_FLOAT_EQ(BezierPositionKey::MaxCurvature(keys.Keys(), 2), largest);
    EXPECT_EQ(BezierPositionKey::MaxCurvature(keys.Keys(), 1), 0.0f) << "one key has no segment";
}

TEST(AnimKeyMath, AZeroVelocityGivesNonFiniteResultsWithoutAFault)
{
    PositionKey still;
    NiPoint3 tangent;
    NiPoint3 normal;
    NiPoint3 binormal;
    float curvature = 1;
    // The same key serves as both ends, so the velocity is zero and normalising it divides zero by
    // zero.
    PositionKeyFrame(0.5f, &still, &still, AnimKeyType::Linear, tangent, normal, binormal, curvature);
    // Callers have to expect this: the tangent of a path that stands still is not a usable
    // direction, even though the curvature is reported as 0.
    EXPECT_FALSE(std::isfinite(tangent.x));
    EXPECT_EQ(curvature, 0.0f) << "a curvature that does not compare counts as straight";
}

TEST(AnimKeyMath, TcbPositionKeysDeriveTangentsThenCoefficients)
{
    TcbPositionKey k[3];
    k[1].m_fTime = 1;
    k[1].m_kPos = NiPoint3(1, 2, 0);
    k[2].m_fTime = 2;
    k[2].m_kPos = NiPoint3(2, 0, 0);
    OwnedKeys keys(AnimKeyType::Tcb, {k[0], k[1], k[2]});
    // The tangents have to be ready before the coefficients, because the coefficients of a segment
    // use the in-tangent of its right key as well as values of its left key.
    TcbPositionKey::FillDerived(keys.Keys(), 3, 76);
    const auto& middle = keys.At<TcbPositionKey>(1);
    // Half of (2, 0, 0) - (0, 0, 0) is (1, 0, 0). The middle point's own height of 2 drops out,
    // because its spans are equal.
    ExpectPoint(middle.m_kInTan, NiPoint3(1, 0, 0), 1e-6f, "middle in-tangent: half of next - previous");
    ExpectPoint(middle.m_kOutTan, NiPoint3(1, 0, 0), 1e-6f, "middle out-tangent");
    // At u = 1 the start, tangent and coefficients must add up to the right key. Coefficients
    // computed from outdated tangents would miss it.
    for (float u : {0.0f, 1.0f}) {
        NiPoint3 value;
        TcbPositionKey::Interpolate(u, &keys.At<TcbPositionKey>(0), &middle, &value);
        ExpectPoint(value, u == 0 ? NiPoint3(0, 0, 0) : NiPoint3(1, 2, 0), 1e-6f, "the segment joins its keys");
    }
    // The path rises to y = 2 and falls back, so some sample has to be curved.
    EXPECT_GT(TcbPositionKey::MaxCurvature(keys.Keys(), 3), 0.0f);
}

TEST(AnimKeyMath, BezierAndTcbRotationsBuildTheirControlQuaternions)
{
    // Keys evenly spaced about one axis: the controls of the middle key fall on the key itself.
    BezierRotationKey b[3];
    TcbRotationKey t[3];
    for (int i = 0; i < 3; ++i) {
        b[i].m_fTime = t[i].m_fTime = static_cast<float>(i);
        // The angles are 0, 0.5 and 1 radian. With equal steps on both sides, the influences of
        // the two neighbours on the middle key cancel out.
        b[i].m_kQuat = t[i].m_kQuat = AboutZ(0.5f * i);
    }
    OwnedKeys bezier(AnimKeyType::Bezier, {b[0], b[1], b[2]});
    BezierRotationKey::FillDerived(bezier.Keys(), 3, 36);
    ExpectQuat(bezier.At<BezierRotationKey>(1).m_kIntermediate, AboutZ(0.5f), 1e-5f, "intermediate");
    // The tolerance is 0 because both sides come from the same function with the same inputs, the
    // first key being passed twice: as its own predecessor and as the key itself.
    ExpectQuat(bezier.At<BezierRotationKey>(0).m_kIntermediate,
               NiQuaternion::Intermediate(AboutZ(0), AboutZ(0), AboutZ(0.5f)), 0.0f,
               "the first key stands in for its missing neighbour");
    NiQuaternion q;
    BezierRotationKey::Interpolate(0.0f, &bezier.At<BezierRotationKey>(0), &bezier.At<BezierRotationKey>(1), &q);
    // The blend is compared more loosely than the control quaternions, which leaves room for an
    // approximate spherical blend.
    ExpectQuat(q, AboutZ(0), 2e-3f, "squad starts on the left key");

    OwnedKeys tcb(AnimKeyType::Tcb, {t[0], t[1], t[2]});
    TcbRotationKey::FillDerived(tcb.Keys(), 3, 64);
    ExpectQuat(tcb.At<TcbRotationKey>(1).m_kA, AboutZ(0.5f), 1e-5f, "A");
    ExpectQuat(tcb.At<TcbRotationKey>(1).m_kB, AboutZ(0.5f), 1e-5f, "B");
    // This runs over the second segment, from 0.5 to 1 radian, so u = 1 must give the last key.
    TcbRotationKey::Interpolate(1.0f, &tcb.At<TcbRotationKey>(1), &tcb.At<TcbRotationKey>(2), &q);
    ExpectQuat(q, AboutZ(1.0f), 2e-3f, "squad ends on the right key");
}

TEST(AnimKeyMath, ASingleTcbRotationKeyIsLeftUntouched)
{
    TcbRotationKey key;
    // A w of 2 would be clamped to 1 if the sign fix ran, so it reveals any processing of the lone
    // key.
    key.m_kQuat = NiQuaternion(2, 0, 0, 0);
    OwnedKeys keys(AnimKeyType::Tcb, {key});
    TcbRotationKey::FillDerived(keys.Keys(), 1, 64);
    EXPECT_TRUE(keys.At<TcbRotationKey>(0).Equals(key)) << "no sign fix (w stays 2), no control quaternions";
    BezierRotationKey bezier;
    bezier.m_kQuat = NiQuaternion(-3, 0, 0, 0);
    OwnedKeys single(AnimKeyType::Bezier, {bezier});
    // The Bezier kind follows the same rule: with one key there is no segment, so even w = -3
    // stays as it is.
    BezierRotationKey::FillDerived(single.Keys(), 1, 36);
    EXPECT_TRUE(single.At<BezierRotationKey>(0).Equals(bezier));
}

TEST(AnimKeyMath, NoneKindsAnswerTheirFixedValues)
{
    ColorKey c;
    // The presets of 5 match no expected component, so each one has to be written by the function.
    NiColorRGBA color(5, 5, 5, 5);
    ColorKey::InterpolateNone(0.5f, &c, &c, &color);
    EXPECT_EQ(color, NiColorRGBA(0, 0, 0, 1));
    RotationKey r;
    NiQuaternion q(5, 5, 5, 5);
    RotationKey::InterpolateNone(0.5f, &r, &r, &q);
    EXPECT_EQ(q, NiQuaternion(1, 0, 0, 0));
    BoolKey b;
    // Both the key and the output start as true, so the false can only come from the function
    // itself, not from the key or from an untouched output.
    b.m_bValue = true;
    bool value = true;
    BoolKey::InterpolateNone(0.5f, &b, &b, &value);
    EXPECT_FALSE(value);
}
