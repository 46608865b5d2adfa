// The math value types: rotations, inverse, Euler angles, eigenvectors, transforms, bounds,
// quaternions, planes, the fast square root, the batch routines and their stream and debug forms.
#include "NamedTestClasses.h"

#include "engine/main/math/NiDequantizeShorts.h"
#include "engine/main/math/NiFastSqrtTable.h"
#include "engine/main/math/NiMath.h"
#include "engine/main/math/NiPointArrays.h"
#include "engine/main/object/NiProcessorKind.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Degrees times this factor give radians, which the rotation functions expect: 90 * DEG is half of
// pi.
constexpr float DEG = NI_PI / 180.0f;

void ExpectNear(const NiPoint3& actual, const NiPoint3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const NiMat3& actual, const NiMat3& expected, float tolerance)
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(actual.GetEntry(r, c), expected.GetEntry(r, c), tolerance) << "entry " << r << c;
        }
    }
}

// The comparison is component by component, so q and -q count as different although they stand for
// the same rotation. Callers must expect the right sign.
void ExpectNear(const NiQuaternion& actual, const NiQuaternion& expected, float tolerance)
{
    EXPECT_NEAR(actual.m_fW, expected.m_fW, tolerance);
    EXPECT_NEAR(actual.m_fX, expected.m_fX, tolerance);
    EXPECT_NEAR(actual.m_fY, expected.m_fY, tolerance);
    EXPECT_NEAR(actual.m_fZ, expected.m_fZ, tolerance);
}

// Takes over the buffer that DebugString returns, copies it and releases it with NiMemFree. The
// caller must not use the pointer afterwards. A null result shows up as a readable text in the
// failure message.
std::string TakeText(char* text)
{
    std::string result = text ? text : "<null>";
    NiMemFree(text);
    return result;
}

// The triple product of the columns. For perpendicular unit columns it is +1 if they form a
// right-handed frame and -1 if they are mirrored.
float Determinant(const NiMat3& m)
{
    return m.GetCol(0).Dot(m.GetCol(1).Cross(m.GetCol(2)));
}

} // namespace

TEST(NiMat3, ElementaryRotationsTurnClockwiseSeenFromTheAxis)
{
    struct Case {
        const char* name;
        NiMat3 matrix;
        NiPoint3 input;
        NiPoint3 expected;
    };
    NiMat3 rx;
    NiMat3 ry;
    NiMat3 rz;
    NiMat3 axisZ;
    NiMat3 axisX;
    rx.MakeXRotation(90.0f * DEG);
    ry.MakeYRotation(90.0f * DEG);
    rz.MakeZRotation(90.0f * DEG);
    axisZ.MakeRotation(90.0f * DEG, NiPoint3::UNIT_Z);
    axisX.MakeRotation(90.0f * DEG, 1.0f, 0.0f, 0.0f);
    // Vectors are columns on the right of the matrix, so the first row also says that the first
    // column of the z rotation is (0, -1, 0). A counter-clockwise convention would give (0, 1, 0)
    // there. The axis rows repeat two of the turns through MakeRotation, which must follow the
    // same direction.
    const Case cases[] = {
        {"z +90", rz, {1, 0, 0}, {0, -1, 0}},
        {"z +90 of y", rz, {0, 1, 0}, {1, 0, 0}},
        {"x +90", rx, {0, 1, 0}, {0, 0, -1}},
        {"y +90", ry, {0, 0, 1}, {-1, 0, 0}},
        {"axis z +90", axisZ, {1, 0, 0}, {0, -1, 0}},
        {"axis x +90", axisX, {0, 1, 0}, {0, 0, -1}},
        {"transpose undoes", rz.Transpose(), {0, -1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(c.matrix * c.input, c.expected, 1e-6f);
    }
    ExpectNear(axisZ, rz, 1e-6f);
    // This takes the vector back without building the transposed matrix first. It undoes the turn
    // because the inverse of a rotation is its transpose.
    ExpectNear(rz.TransposeMulVec({0, -1, 0}), {1, 0, 0}, 1e-6f);
    ExpectNear(rz.TransposeTimes(rz), NiMat3::IDENTITY, 1e-6f);
}

TEST(NiMat3, InverseRefusesANearlySingularMatrixAndInvertsOthers)
{
    NiMat3 inverse = NiMat3::IDENTITY;
    NiMat3 flat;
    flat.MakeDiagonal(1e-07f, 1.0f, 1.0f);
    EXPECT_FALSE(flat.Inverse(inverse)) << "determinant 1e-07";
    EXPECT_FALSE(NiMat3::ZERO.Inverse(inverse));

    // The determinant is 2 * (3 * 4 - 1 * 0) - 1 * (0 * 4 - 1 * 1) = 25, far from the limit. The
    // matrix is not a rotation, so a transpose in place of a real inverse would fail here.
    const NiMat3 m(2, 1, 0, 0, 3, 1, 1, 0, 4);
    ASSERT_TRUE(m.Inverse(inverse));
    ExpectNear(m * inverse, NiMat3::IDENTITY, 1e-6f);
    ExpectNear(inverse * m, NiMat3::IDENTITY, 1e-6f);

    NiMat3 rotation;
    rotation.FromEulerAnglesZXY(0.3f, -0.7f, 1.1f);
    ASSERT_TRUE(rotation.Inverse(inverse));
    ExpectNear(inverse, rotation.Transpose(), 1e-6f);
}

TEST(NiMat3, EulerAnglesComeBackWithinTheFastArctangentsAccuracy)
{
    // The angles are in the order z, x, y. The x angles stay inside plus or minus pi / 2, up to
    // 1.5 in size, because only there is the split into three angles unique and the input can be
    // expected back.
    const float angles[][3] = {
        {0.0f, 0.0f, 0.0f}, {0.5f, 0.3f, -0.2f},  {-2.5f, 1.2f, 3.0f}, {3.0f, -1.5f, -3.0f},
        {1.0f, -0.01f, 2.0f}, {-0.1f, 0.7f, 0.05f},
    };
    for (const auto& a : angles) {
        SCOPED_TRACE(testing::Message() << a[0] << " " << a[1] << " " << a[2]);
        NiMat3 m;
        m.FromEulerAnglesZXY(a[0], a[1], a[2]);
        NiMat3 expected;
        NiMat3 rz;
        NiMat3 rx;
        NiMat3 ry;
        rz.MakeZRotation(a[0]);
        rx.MakeXRotation(a[1]);
        ry.MakeYRotation(a[2]);
        // This comparison is exact, so FromEulerAnglesZXY has to multiply in this order to round
        // in the same way. Only the way back from the matrix gets a tolerance.
        EXPECT_EQ(m, rz * rx * ry);
        // 9 is larger than any angle that can come back, so an output that was not written cannot
        // pass.
        float z = 9.0f;
        float x = 9.0f;
        float y = 9.0f;
        EXPECT_TRUE(m.ToEulerAnglesZXY(z, x, y));
        EXPECT_NEAR(z, a[0], 1e-4f);
        EXPECT_NEAR(x, a[1], 1e-4f);
        EXPECT_NEAR(y, a[2], 1e-4f);
    }

    // At a pole the split between z and y is not unique: y becomes 0 and the result is false.
    NiMat3 pole;
    pole.FromEulerAnglesZXY(0.4f, NI_HALF_PI, 0.0f);
    // Entry (2, 1) of z * x * y is -sin(x), which is -1 at a quarter turn. It is set exactly so
    // that the pole is met whatever the sine was rounded to.
    pole.SetEntry(2, 1, -1.0f);
    float z = 0.0f;
    float x = 0.0f;
    float y = 7.0f;
    EXPECT_FALSE(pole.ToEulerAnglesZXY(z, x, y));
    EXPECT_EQ(x, NI_HALF_PI);
    EXPECT_EQ(y, 0.0f);
}

TEST(NiMath, FastArctangentFollowsTheQuadrants)
{
    // The points are stored as x, y, while the function takes y first, hence p[1] before p[0]
    // below. They cover the four quadrants and the axes, with either coordinate the larger one.
    const float points[][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0.001f}, {-1, -1}, {0, -1}, {1, -3}, {0.2f, 5}};
    for (const auto& p : points) {
        EXPECT_NEAR(NiFastATan2(p[1], p[0]), std::atan2(p[1], p[0]), 1e-4f) << p[0] << "," << p[1];
    }
    EXPECT_EQ(NiFastATan2(0.0f, 0.0f), 0.0f);
    EXPECT_NEAR(NiFastATan2(0.0f, -1.0f), NI_PI, 1e-6f) << "(-pi, pi]: the negative x axis is +pi";
    EXPECT_EQ(NiMax(1.0f, 2.0f), 2.0f);
    EXPECT_EQ(NiMax(3.0f, 2.0f), 3.0f);
    // A comparison with NaN is false, so the second argument is returned. With the arguments
    // swapped the result would be the NaN, so their order matters to callers.
    EXPECT_EQ(NiMax(std::nanf(""), 2.0f), 2.0f) << "the first only when it is greater";
}

TEST(NiMat3, EigenSolveGivesARightHandedFrameOfEigenvectors)
{
    const NiMat3 matrices[] = {
        NiMat3(4, 1, 2, 1, 3, 0.5f, 2, 0.5f, 5),  // needs the reduction (m02 != 0)
        NiMat3(2, 1, 0, 1, 2, 0, 0, 0, 7),        // already tridiagonal
        NiMat3(1, 0, 0, 0, 2, 0, 0, 0, 3),
    };
    for (const NiMat3& m : matrices) {
        float values[3] = {};
        NiMat3 frame;
        ASSERT_TRUE(m.EigenSolveSymmetric(values, frame));
        for (int i = 0; i < 3; ++i) {
            const NiPoint3 v = frame.GetCol(i);
            EXPECT_NEAR(v.Length(), 1.0f, 1e-5f);
            // Column i of the frame must belong to values[i]: multiplying by the matrix may only
            // scale the vector by that number. Eigenvalues returned in another order than the
            // columns would fail here.
            ExpectNear(m * v, v * values[i], 1e-4f);
        }
        ExpectNear(frame.TransposeTimes(frame), NiMat3::IDENTITY, 1e-5f);
        // The check before this one also accepts a mirrored frame, since its columns are
        // perpendicular unit vectors too. Only the determinant tells the two apart.
        EXPECT_NEAR(Determinant(frame), 1.0f, 1e-5f) << "right-handed";
    }
}

TEST(NiMat3, SavingSnapsTinyElementsToZeroInTheSource)
{
    NiPointer<test::TestMathObject> object(new test::TestMathObject());
    // The two 1e-09 elements are small enough to be snapped, one from each side of zero, and -0.0
    // is already zero. The other elements must pass through untouched.
    object->m_kMatrix = NiMat3(1e-09f, 2, 3, 4, -1e-09f, 6, 7, 8, -0.0f);
    object->m_kTransform.m_Rotate.SetEntry(0, 1, 5e-09f);
    object->m_kQuaternion = NiQuaternion(1.0f, 1e-09f, 0.5f, -1e-09f);

    NiPointer<NiObject> copy = object->StreamCopy();
    auto* loaded = NiTypeCastTo<test::TestMathObject>(copy);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(object->m_kMatrix.GetEntry(0, 0), 0.0f) << "the matrix being written is changed";
    // 0.0f and -0.0f compare as equal, so the sign bit has to be read to tell that a small
    // negative element became +0.0.
    EXPECT_FALSE(std::signbit(object->m_kMatrix.GetEntry(1, 1))) << "+0.0";
    EXPECT_TRUE(std::signbit(object->m_kMatrix.GetEntry(2, 2))) << "-0.0 is left as it is";
    EXPECT_EQ(loaded->m_kMatrix, object->m_kMatrix);
    EXPECT_EQ(loaded->m_kTransform.m_Rotate.GetEntry(0, 1), 0.0f);
    EXPECT_EQ(loaded->m_kQuaternion, NiQuaternion(1.0f, 0.0f, 0.5f, 0.0f));
    EXPECT_EQ(object->m_kQuaternion.m_fX, 1e-09f) << "a quaternion is snapped only as written";
}

TEST(NiMath, EveryTypeRoundTripsThroughItsStreamForm)
{
    NiPointer<test::TestMathObject> object(new test::TestMathObject());
    object->m_kPoint = {1.5f, -2.0f, 3.25f};
    object->m_kMatrix.FromEulerAnglesZXY(0.1f, 0.2f, 0.3f);
    object->m_kTransform.m_Rotate.MakeYRotation(0.4f);
    object->m_kTransform.m_Translate = {7, 8, 9};
    object->m_kTransform.m_fScale = 2.5f;
    object->m_kQuaternion = NiQuaternion(0.5f, 0.5f, -0.5f, 0.5f);
    object->m_kPlane = NiPlane(NiPoint3::UNIT_Y, 4.0f);
    object->m_kColor = NiColor(0.1f, 0.2f, 0.3f);
    object->m_kColorA = NiColorRGBA(0.4f, 0.5f, 0.6f, 0.7f);

    NiPointer<NiObject> copy = object->StreamCopy();
    auto* loaded = NiTypeCastTo<test::TestMathObject>(copy);
    ASSERT_NE(loaded, nullptr);
    // No value set above is small enough to be snapped, so each member must come back exactly and
    // no tolerance is used.
    EXPECT_EQ(loaded->m_kPoint, object->m_kPoint);
    EXPECT_EQ(loaded->m_kMatrix, object->m_kMatrix);
    EXPECT_EQ(loaded->m_kTransform, object->m_kTransform);
    EXPECT_EQ(loaded->m_kQuaternion, object->m_kQuaternion);
    EXPECT_EQ(loaded->m_kPlane, object->m_kPlane);
    EXPECT_EQ(loaded->m_kColor, object->m_kColor);
    EXPECT_EQ(loaded->m_kColorA, object->m_kColorA);
}

TEST(NiTransform, CompositionAppliesTheRightHandSideFirstAndInvertUndoesIt)
{
    NiTransform parent;
    parent.m_Rotate.MakeZRotation(90.0f * DEG);
    parent.m_Translate = {10, 0, 0};
    parent.m_fScale = 2.0f;
    NiTransform local;
    local.m_Rotate.MakeXRotation(30.0f * DEG);
    local.m_Translate = {1, 2, 3};
    local.m_fScale = 0.5f;

    NiTransform world;
    // The result is the second argument, between the two inputs: world is written, parent and
    // local are read.
    TransformCompose(parent, world, local);
    EXPECT_EQ(world.m_fScale, 1.0f);
    // The parent's quarter turn takes the local translation (1, 2, 3) to (2, -1, 3). Scaling by 2
    // gives (4, -2, 6) and adding (10, 0, 0) gives (14, -2, 6).
    ExpectNear(world.m_Translate, NiPoint3(10 + 2 * 2, 2 * -1, 2 * 3), 1e-5f);
    const NiPoint3 p(0.5f, -1.0f, 2.0f);
    ExpectNear(world.TransformPoint(p), parent.TransformPoint(local.TransformPoint(p)), 1e-5f);

    NiTransform inverse;
    world.Invert(inverse);
    // Invert has to undo scale, rotation and translation together; the product below checks the
    // same from the other side, since a transform after its inverse must give the identity as
    // well.
    ExpectNear(inverse.TransformPoint(world.TransformPoint(p)), p, 1e-5f);
    const NiTransform identity = world * inverse;
    ExpectNear(identity.m_Rotate, NiMat3::IDENTITY, 1e-6f);
    ExpectNear(identity.m_Translate, NiPoint3::ZERO, 1e-5f);
    EXPECT_EQ(NiTransform(), NiTransform::IDENTITY);
    EXPECT_NE(world, NiTransform::IDENTITY);
}

TEST(NiBound, MergeKeepsTheLargerOrGrowsToHoldBoth)
{
    struct Case {
        const char* name;
        NiBound self;
        NiBound other;
        NiBound expected;
    };
    // Where neither sphere holds the other, the result spans both along the line of centres. For
    // the unequal pair that is y from -1 to 13, so the centre is 6 and the radius 7. For the equal
    // pair it is x from -1 to 3, which gives centre 1 and radius 2.
    const Case cases[] = {
        {"into a larger concentric one", {{0, 0, 0}, 5}, {{0, 0, 0}, 1}, {{0, 0, 0}, 5}},
        {"this inside the other", {{1, 0, 0}, 1}, {{0, 0, 0}, 5}, {{0, 0, 0}, 5}},
        {"equal spheres 2 apart", {{0, 0, 0}, 1}, {{2, 0, 0}, 1}, {{1, 0, 0}, 2}},
        {"apart and unequal", {{0, 0, 0}, 1}, {{0, 10, 0}, 3}, {{0, 6, 0}, 7}},
        {"same centre, larger other", {{3, 3, 3}, 1}, {{3, 3, 3}, 2}, {{3, 3, 3}, 2}},
        {"radius 0 is a point like any other", {{0, 0, 0}, 0}, {{4, 0, 0}, 0}, {{2, 0, 0}, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Merge changes the bound in place, so it works on a copy and the table stays as it was.
        NiBound bound = c.self;
        bound.Merge(c.other);
        ExpectNear(bound.GetCenter(), c.expected.GetCenter(), 1e-6f);
        EXPECT_NEAR(bound.GetRadius(), c.expected.GetRadius(), 1e-6f);
    }
}

TEST(NiBound, ComputeFromDataUsesTheBoxCentreAndTheFarthestPoint)
{
    // The bound starts with other contents so that the call with no points has something to reset.
    // With a count of 0 the null array is not read.
    NiBound bound({{5, 5, 5}, 3});
    bound.ComputeFromData(0, nullptr);
    EXPECT_EQ(bound, NiBound());

    const NiPoint3 points[] = {{0, 0, 0}, {4, 0, 0}, {0, 2, 0}, {1, 1, 6}};
    bound.ComputeFromData(4, points);
    // The box runs from (0, 0, 0) to (4, 2, 6), so its centre is (2, 1, 3). The first three points
    // lie at a squared distance of 14 from it and the last at 10, which makes the radius the
    // square root of 14.
    ExpectNear(bound.GetCenter(), {2, 1, 3}, 0.0f);
    EXPECT_FLOAT_EQ(bound.GetRadius(), std::sqrt(4.0f + 1.0f + 9.0f));

    NiTransform transform;
    transform.m_Rotate.MakeZRotation(90.0f * DEG);
    transform.m_Translate = {0, 0, 1};
    transform.m_fScale = 2.0f;
    NiBound moved;
    moved.Transform(bound, transform);
    // The centre (2, 1, 3) turns to (1, -2, 3), doubles to (2, -4, 6) and moves up by 1. The
    // radius takes the scale only.
    ExpectNear(moved.GetCenter(), {2, -4, 7}, 1e-5f);
    EXPECT_FLOAT_EQ(moved.GetRadius(), 2.0f * bound.GetRadius());
}

TEST(NiPoint3, NormalizeAndUnitCrossGiveZeroForDegenerateInput)
{
    NiPoint3 v(3, 0, 4);
    EXPECT_EQ(v.Normalize(), 5.0f);
    ExpectNear(v, {0.6f, 0.0f, 0.8f}, 1e-7f);

    // A length of 1e-07 counts as zero: the vector is cleared and 0 is returned. Callers can use
    // the returned length to recognise a vector that had no usable direction.
    NiPoint3 tiny(1e-07f, 0, 0);
    EXPECT_EQ(tiny.Normalize(), 0.0f);
    EXPECT_EQ(tiny, NiPoint3::ZERO);

    const NiPoint3 parallel = NiPoint3(1, 2, 3).UnitCross(NiPoint3(2, 4, 6));
    EXPECT_EQ(parallel, NiPoint3::ZERO) << "not NaN";
    // The plain cross product is (0, 0, 5); the result is brought to length 1.
    ExpectNear(NiPoint3::UNIT_X.UnitCross(NiPoint3(0, 5, 0)), NiPoint3::UNIT_Z, 1e-7f);
    EXPECT_NE(NiPoint3(1, 2, 3), NiPoint3(1, 2, 4));
}

TEST(NiFastSqrtTable, EntriesHoldTheMantissasOfTheTwoRanges)
{
    ASSERT_TRUE(NiFastSqrtTable::Exists());
    const uint32_t* table = NiFastSqrtTable::GetTable();
    EXPECT_EQ(table[0], 0u) << "sqrt(1)";
    // The entries from 128 on belong to values from 2 up to 4, the ones before to values from 1 up
    // to 2, so entry 64 is 1 + 64 / 128 = 1.5. The mask keeps the 23 mantissa bits and drops sign
    // and exponent.
    EXPECT_EQ(table[128], std::bit_cast<uint32_t>(std::sqrt(2.0f)) & 0x7FFFFFu);
    EXPECT_EQ(table[64], std::bit_cast<uint32_t>(std::sqrt(1.5f)) & 0x7FFFFFu);
    // 4 and 0.25 are even powers of two, so they use entry 0, which is exact. The values below
    // fall between table entries and only have to be within one percent.
    EXPECT_EQ(NiFastSqrtTable::Sqrt(4.0f), 2.0f);
    EXPECT_EQ(NiFastSqrtTable::Sqrt(0.25f), 0.5f);
    for (float value : {2.0f, 3.0f, 10.0f, 1e-3f, 12345.0f, 8.5e9f}) {
        EXPECT_NEAR(NiFastSqrtTable::Sqrt(value), std::sqrt(value), std::sqrt(value) * 0.01f) << value;
    }
}

TEST(NiPoint3, UnitizeFastIsUnitLengthWithinTheTablesAccuracy)
{
    const NiPoint3 vectors[] = {{3, 4, 0}, {0.001f, -0.002f, 0.003f}, {1000, 1, -50}, {1, 1, 1}};
    for (NiPoint3 v : vectors) {
        NiPoint3 exact = v;
        exact.Normalize();
        v.UnitizeFast();
        EXPECT_NEAR(v.Length(), 1.0f, 0.01f);
        // For a unit vector in the same direction the dot product is the length of v. A turned
        // vector would give less, even if its length were right.
        EXPECT_NEAR(v.Dot(exact), v.Length(), 1e-6f) << "the direction is kept";
    }
    NiPoint3 zero;
    zero.UnitizeFast();
    EXPECT_EQ(zero, NiPoint3::ZERO);

    // Every vector of a strided array; the bytes between the vectors stay as they are.
    float records[3][4] = {{3, 4, 0, 99}, {0, 0, 0, 98}, {0, -2, 0, 97}};
    // The last argument is the distance in bytes from one vector to the next, here four floats.
    // The fourth float of each record is a marker that must survive, and the zero vector in the
    // middle must stay zero instead of turning into NaN.
    NiUnitizeVectors(3, records, sizeof(records[0]));
    EXPECT_NEAR(records[0][0], 0.6f, 0.01f);
    EXPECT_EQ(records[1][0] + records[1][1] + records[1][2], 0.0f);
    EXPECT_NEAR(records[2][1], -1.0f, 0.01f);
    EXPECT_EQ(records[0][3] + records[1][3] + records[2][3], 99 + 98 + 97);
}

TEST(NiPointArrays, FastAndPlainTransformsAgreeWithinTheLastBits)
{
    NiTransform transform;
    transform.m_Rotate.FromEulerAnglesZXY(0.3f, -1.1f, 2.0f);
    transform.m_Translate = {1, -2, 3};
    transform.m_fScale = 1.7f;
    std::vector<NiPoint3> input;
    for (int i = 0; i < 7; ++i) {  // one loop of four and a remainder of three
        input.emplace_back(i * 1.5f - 3.0f, 0.25f * i * i, 10.0f - i);
    }
    std::vector<NiPoint3> plain(input.size());
    std::vector<NiPoint3> fast(input.size());
    std::vector<NiPoint3> plainVectors(input.size());
    std::vector<NiPoint3> fastVectors(input.size());

    // The selection is global and stays in force for all later calls. The same input therefore
    // runs once through each version, and the results are kept apart for the comparison.
    NiSelectPointTransforms(NI_PROCESSOR_NO_CPUID);
    EXPECT_FALSE(NiUsesFastPointTransforms());
    NiTransformPoints(7, input.data(), plain.data(), transform);
    NiTransformVectors(7, input.data(), plainVectors.data(), transform.m_Rotate);
    NiSelectPointTransforms(NI_PROCESSOR_SSE);
    EXPECT_TRUE(NiUsesFastPointTransforms());
    NiTransformPoints(7, input.data(), fast.data(), transform);
    NiTransformVectors(7, input.data(), fastVectors.data(), transform.m_Rotate);

    for (size_t i = 0; i < input.size(); ++i) {
        // The plain version must match this formula exactly, with the order rotate, scale,
        // translate. The fast one is compared with a tolerance, since it may round differently in
        // the last bits.
        EXPECT_EQ(plain[i], transform.m_Rotate * input[i] * transform.m_fScale + transform.m_Translate);
        ExpectNear(fast[i], plain[i], 1e-4f);
        EXPECT_EQ(plainVectors[i], transform.m_Rotate * input[i]);
        ExpectNear(fastVectors[i], plainVectors[i], 1e-5f);
    }

    std::vector<NiPoint3> inPlace = input;  // the same array as input and output
    // Each point has to be read completely before it is overwritten. The fast version is still
    // selected, so the result must equal its separate output exactly.
    NiTransformPoints(7, inPlace.data(), inPlace.data(), transform);
    EXPECT_EQ(inPlace, fast);

    std::vector<NiPoint3> sums(input.size(), NiPoint3(1, 1, 1));
    NiAddScaledPoints(7, sums.data(), input.data(), 2.0f);
    // input[3] is (1.5, 2.25, 7), so the sum is (1, 1, 1) + (3, 4.5, 14) = (4, 5.5, 15). The
    // function adds to what the output already holds.
    EXPECT_EQ(sums[3], NiPoint3(1, 1, 1) + input[3] * 2.0f);

    // Puts back the choice that fits this processor, so that the versions forced above do not
    // carry over into other tests.
    NiInstallPointTransforms();
    EXPECT_EQ(NiUsesFastPointTransforms(), NiGetProcessorKind() != NI_PROCESSOR_NO_CPUID);
}

TEST(NiProcessorKind, FeatureWordsClassifyIntoTheSixKinds)
{
    constexpr uint32_t CMOV = 1u << 15;
    constexpr uint32_t MMX = 1u << 23;
    constexpr uint32_t SSE = 1u << 25;
    struct Case {
        bool cpuid;
        uint32_t standard;
        uint32_t extended;
        NiProcessorKind expected;
    };
    // The rows fix an order of precedence. Without the identification instruction the feature
    // words are ignored; then bit 31 of the extended word wins over all standard bits. SSE counts
    // only together with both MMX and CMOV, so MMX with SSE alone is still plain MMX.
    const Case cases[] = {
        {false, MMX | CMOV | SSE, 0, NI_PROCESSOR_NO_CPUID},
        {true, 0, 1u << 31, NI_PROCESSOR_3DNOW},
        {true, MMX | CMOV | SSE, 1u << 31, NI_PROCESSOR_3DNOW},
        {true, 0, 0, NI_PROCESSOR_PLAIN},
        {true, CMOV, 0, NI_PROCESSOR_CMOV},
        {true, MMX, 0, NI_PROCESSOR_MMX},
        {true, MMX | SSE, 0, NI_PROCESSOR_MMX},
        {true, MMX | CMOV, 0, NI_PROCESSOR_MMX_CMOV},
        {true, MMX | CMOV | SSE, 0, NI_PROCESSOR_SSE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NiClassifyProcessor(c.cpuid, c.standard, c.extended), c.expected)
            << std::hex << c.standard << " " << c.extended;
    }
    // Every x86 processor this program runs on has the identification instruction and SSE.
    EXPECT_GE(NiGetProcessorKind(), NI_PROCESSOR_SSE);
    EXPECT_EQ(NiGetProcessorKind(), NiGetProcessorKind());
}

TEST(NiQuaternion, SlerpEndPointsComeBackThroughTheFastNormalisation)
{
    NiQuaternion p(1, 0, 0, 0);
    NiQuaternion q;
    NiMat3 rotation;
    rotation.MakeZRotation(90.0f * DEG);
    q.FromMatrix(rotation);

    const NiQuaternion start = NiQuaternion::Slerp(0.0f, p, q);
    const NiQuaternion end = NiQuaternion::Slerp(1.0f, p, q);
    // The end points are not returned as given but pass through the approximate normalisation, so
    // an exact comparison would be wrong here.
    ExpectNear(start, p, 1e-3f);
    ExpectNear(end, q, 1e-3f);

    // Halfway is the 45-degree rotation, up to the approximation.
    NiMat3 half;
    half.MakeZRotation(45.0f * DEG);
    NiQuaternion expected;
    expected.FromMatrix(half);
    ExpectNear(NiQuaternion::Slerp(0.5f, p, q), expected, 2e-3f);
    // With the inner control points equal to the end points, the curve must start at p and finish
    // at q.
    ExpectNear(NiQuaternion::Squad(0.0f, p, p, q, q), p, 1e-3f);
    ExpectNear(NiQuaternion::Squad(1.0f, p, p, q, q), q, 1e-3f);
}

TEST(NiQuaternion, MatrixConversionsRoundTripOnEveryBranch)
{
    // The half turns about z, x and y make the trace of the matrix -1 or nearly so, which brings w
    // close to 0. The conversion cannot divide by w there and has to start from one of the other
    // components, a different one for each axis.
    const float angles[][3] = {{0.2f, 0.3f, 0.4f}, {NI_PI, 0, 0}, {0, NI_PI - 0.01f, 0}, {0, 0, NI_PI}, {2.0f, 1.0f, -2.5f}};
    for (const auto& a : angles) {
        NiMat3 m;
        m.FromEulerAnglesZXY(a[0], a[1], a[2]);
        NiQuaternion q;
        q.FromMatrix(m);
        EXPECT_NEAR(NiQuaternion::Dot(q, q), 1.0f, 1e-5f);
        NiMat3 back;
        q.ToMatrix(back);
        // The matrices are compared instead of the quaternions, because q and -q give the same
        // matrix and either may come out.
        ExpectNear(back, m, 1e-5f);
    }
}

TEST(NiQuaternion, ProductsLogExpAndAngleAxis)
{
    NiQuaternion qz;
    NiQuaternion qx;
    NiMat3 rz;
    NiMat3 rx;
    rz.MakeZRotation(0.7f);
    rx.MakeXRotation(-0.4f);
    qz.FromMatrix(rz);
    qx.FromMatrix(rx);
    NiMat3 product;
    (qz * qx).ToMatrix(product);
    // Quaternions multiply in the same order as matrices: in both products the x rotation acts
    // first.
    ExpectNear(product, rz * rx, 1e-5f);
    EXPECT_EQ(qz.Conjugate(), NiQuaternion(qz.m_fW, -qz.m_fX, -qz.m_fY, -qz.m_fZ));
    ExpectNear(qz * qz.Conjugate(), NiQuaternion::IDENTITY, 1e-6f);

    ExpectNear(qz.Log().Exp(), qz, 1e-6f);
    EXPECT_EQ(NiQuaternion::IDENTITY.Log(), NiQuaternion(0, 0, 0, 0)) << "w >= 1 gives angle 0";
    // A w of -2 is outside the range of a cosine. The input is accepted all the same, and the w of
    // the result is 0.
    EXPECT_EQ(NiQuaternion(-2, 0, 0, 0).Log().m_fW, 0.0f);

    float angle = 0.0f;
    NiPoint3 axis;
    qz.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 0.7f, 1e-5f);
    ExpectNear(axis, {0, 0, -1}, 1e-5f);  // the engine's rotations turn clockwise
    // A vector part of 0.0005 is too short to give an axis. Both outputs are overwritten with
    // zero, although they still held 0.7 and the z axis from the call above, so callers must be
    // ready for a zero axis.
    NiQuaternion(1, 0.0005f, 0, 0).ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, NiPoint3::ZERO);

    // Three equal keys leave nothing to smooth, so the intermediate value is the key itself.
    ExpectNear(NiQuaternion::Intermediate(qz, qz, qz), qz, 1e-5f);
    NiQuaternion scaled(2, 0, 0, 0);
    scaled.Normalize();
    EXPECT_EQ(scaled, NiQuaternion::IDENTITY);
}

TEST(NiPlane, WhichSideIsZeroOnThePlane)
{
    const NiPlane plane(NiPoint3::UNIT_Z, NiPoint3(7, 8, 2));
    // The constant is the dot product of the normal with the given point, 0 * 7 + 0 * 8 + 1 * 2 =
    // 2. The side is the sign of the same product for the tested point minus this constant: 2.5 -
    // 2 is positive, -2 - 2 negative.
    EXPECT_EQ(plane.GetConstant(), 2.0f);
    EXPECT_EQ(plane.WhichSide({1, 1, 2}), NiPlane::NO_SIDE);
    EXPECT_EQ(plane.WhichSide({1, 1, 2.5f}), NiPlane::POSITIVE_SIDE);
    EXPECT_EQ(plane.WhichSide({1, 1, -2}), NiPlane::NEGATIVE_SIDE);
    EXPECT_EQ(NiPlane(), NiPlane(NiPoint3::ZERO, 0.0f));
}

TEST(NiMath, DebugStringsUseTheirFormats)
{
    // The formats differ from type to type in separators, spaces and decimals, and colours have a
    // fixed three places. The texts are compared in full, so any change of format shows up here.
    EXPECT_EQ(TakeText(NiPoint3(1, 2.5f, -3).DebugString("m_kPos")), "m_kPos = (1,2.5,-3)");
    EXPECT_EQ(TakeText(NiMat3::IDENTITY.DebugString("m_kRot")), "m_kRot = ((1,0,0),(0,1,0),(0,0,1))");
    EXPECT_EQ(TakeText(NiBound({1, 2, 3}, 4).DebugString("m_kBound")), "m_kBound = (1, 2, 3) , 4");
    EXPECT_EQ(TakeText(NiQuaternion(1, 0, 0.5f, 0).DebugString("q")), "q: (w=1,x=0,y=0.5,z=0)");
    EXPECT_EQ(TakeText(NiPlane(NiPoint3::UNIT_Z, 5).DebugString()), "(0,0,1), 5");
    EXPECT_EQ(TakeText(NiColor(0.5f, 1, 0).DebugString("c")), "c = (0.500,1.000,0.000)");
    EXPECT_EQ(TakeText(NiColorRGBA(0.5f, 1, 0, 0.25f).DebugString("c")), "c = (0.500,1.000,0.000,0.250)");
    // A label of 300 characters must come through whole, so the length of the result has to follow
    // the label instead of a fixed limit.
    const std::string longLabel(300, 'L');
    EXPECT_EQ(TakeText(NiPoint3(1, 2, 3).DebugString(longLabel.c_str())), longLabel + " = (1,2,3)");
}

TEST(NiDequantizeShorts, SixteenBitFractionsExpandIntoTheRange)
{
    // Each value becomes 10 + 4 * v / 32767. So 32767 gives 14 and -32767 gives 6, while -32768
    // gives about 5.99988, because the negative side of a 16-bit number reaches one step further.
    const int16_t values[] = {0, 32767, -32767, 16384, -32768};
    // The sixth element is a marker behind the five outputs; it shows that the function stops at
    // the count.
    float out[6] = {0, 0, 0, 0, 0, 99.0f};
    NiDequantizeShorts(values, 10.0f, 4.0f, out, 5);
    EXPECT_FLOAT_EQ(out[0], 10.0f);
    EXPECT_FLOAT_EQ(out[1], 14.0f);
    EXPECT_FLOAT_EQ(out[2], 6.0f);
    EXPECT_FLOAT_EQ(out[3], 10.0f + 4.0f * (16384.0f / 32767.0f));
    EXPECT_FLOAT_EQ(out[4], 10.0f - 4.0f * (32768.0f / 32767.0f)) << "just below the range, as stored";
    EXPECT_EQ(out[5], 99.0f) << "nothing past the count";
}
