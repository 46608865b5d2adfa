// B-spline animation: the cubic basis table, float and quantised channels, the interpolators' time
// mapping, pose fallback, absent channels, the shared basis cache, cloning and streams.
#include "InterpTestSupport.h"

#include "engine/animation/interpolators/NiBSplineColorInterpolator.h"
#include "engine/animation/interpolators/NiBSplineCompColorInterpolator.h"
#include "engine/animation/interpolators/NiBSplineCompFloatInterpolator.h"
#include "engine/animation/interpolators/NiBSplineCompPoint3Interpolator.h"
#include "engine/animation/interpolators/NiBSplineCompTransformInterpolator.h"
#include "engine/animation/interpolators/NiBSplineFloatInterpolator.h"
#include "engine/animation/interpolators/NiBSplinePoint3Interpolator.h"
#include "engine/animation/interpolators/NiBSplineTransformInterpolator.h"
#include "engine/main/object/NiCloneContext.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// Tolerance for weights and curve values that are computed in single precision.
constexpr float EPS = 1e-5f;

// `quantity` is the number of control points the basis spans. A cubic needs at least four, and
// some tests pass three on purpose to get a basis that evaluates nothing.
NiBSplineBasisDataPtr Basis(uint32_t quantity)
{
    NiBSplineBasisDataPtr basis(new NiBSplineBasisData());
    basis->SetQuantity(quantity);
    return basis;
}

// Float and quantised points live in two separate arrays, and either may be empty. Callers often
// pass temporary vectors that die before the data is evaluated, so the setters have to copy what
// they are given.
NiBSplineDataPtr Data(const std::vector<float>& points, const std::vector<int16_t>& compact = {})
{
    NiBSplineDataPtr data(new NiBSplineData());
    data->SetControlPoints(points.data(), static_cast<uint32_t>(points.size()));
    data->SetCompactControlPoints(compact.data(), static_cast<uint32_t>(compact.size()));
    return data;
}

} // namespace

// Checks the four weights and the index window that EvaluateBasis produces for a parameter from 0
// to 1. With n points there are n - 3 curve segments, and the end weights are clamped so that the
// curve starts on its first point and ends on its last.
TEST(NiBSplineBasisData, ClampedCubicBasisTable)
{
    struct Case {
        uint32_t quantity;
        float u;
        int32_t first;
        float values[4];
    };
    // With four points the weights at 0.5 are 1/8, 3/8, 3/8 and 1/8. With seven points there are
    // four segments, so 0.5 falls on the joint at 2.0 and gives first = 2 with 1/6, 2/3, 1/6 and
    // 0. At u = 1 the window stays on the last segment, first = n - 4, instead of stepping past
    // it.
    const Case cases[] = {
        {4, 0.0f, 0, {1.0f, 0.0f, 0.0f, 0.0f}},
        {4, 0.5f, 0, {0.125f, 0.375f, 0.375f, 0.125f}},
        {4, 1.0f, 0, {0.0f, 0.0f, 0.0f, 1.0f}},
        {7, 0.5f, 2, {1.0f / 6.0f, 2.0f / 3.0f, 1.0f / 6.0f, 0.0f}},
        {7, 1.0f, 3, {0.0f, 0.0f, 0.0f, 1.0f}},
        {5, 0.0f, 0, {1.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        NiBSplineBasisDataPtr basis = Basis(c.quantity);
        // -1 is no valid index, so an output that EvaluateBasis forgot to write would show up in
        // the checks.
        int32_t first = -1;
        int32_t last = -1;
        // The window comes back through the arguments, while the weights stay inside the basis and
        // are read with GetValue until the next evaluation replaces them.
        basis->EvaluateBasis(c.u, first, last);
        EXPECT_EQ(first, c.first) << "n=" << c.quantity << " u=" << c.u;
        EXPECT_EQ(last, c.first + 3);
        float sum = 0.0f;
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(basis->GetValue(i), c.values[i], EPS) << "n=" << c.quantity << " u=" << c.u << " i=" << i;
            sum += basis->GetValue(i);
        }
        EXPECT_NEAR(sum, 1.0f, EPS) << "the weights of a B-spline sum to one";
    }
}

// Covers the two inputs outside the normal range: too few points for a cubic, and a parameter
// below 0.
TEST(NiBSplineBasisData, QuantityBelowFourAndNegativeParametersStayInRange)
{
    NiBSplineBasisDataPtr basis = Basis(3);
    int32_t first = -1;
    int32_t last = -1;
    basis->EvaluateBasis(0.5f, first, last);
    EXPECT_EQ(first, 0);
    // The window is still reported as 0 to 3 although three points have no index 3. Callers have
    // to check the point count themselves before they use the window; the interpolators do so by
    // reporting such a channel as absent.
    EXPECT_EQ(last, 3);
    EXPECT_EQ(basis->GetLastParameter(), -1.0f) << "a basis of three points evaluates nothing";

    basis = Basis(6);
    // `first` and `last` still hold the values of the previous basis. Clamping -5 to 0 must put
    // the full weight on point 0, just as u = 0 does.
    basis->EvaluateBasis(-5.0f, first, last);
    EXPECT_EQ(first, 0) << "parameters before the start clamp to 0";
    EXPECT_NEAR(basis->GetValue(0), 1.0f, EPS);
}

// At the ends of the range one control point has weight 1 and the others 0, so the channel must
// return that point itself in all three dimensions.
TEST(NiBSplineData, LastParameterReproducesTheLastControlPoint)
{
    const std::vector<float> points = {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};  // 6 x 3
    NiBSplineDataPtr data = Data(points);
    NiBSplineBasisDataPtr basis = Basis(6);
    float out[3] = {};
    // At u = 1 the window of six points is 2 to 5, and point 5 carries the full weight. With
    // dimension 3 and handle 0 it starts at float 15, which gives (13, 14, 15).
    data->EvalFloatChannel(1.0f, out, 3, basis, 0);
    EXPECT_NEAR(out[0], 13.0f, EPS);
    EXPECT_NEAR(out[1], 14.0f, EPS);
    EXPECT_NEAR(out[2], 15.0f, EPS);
    data->EvalFloatChannel(0.0f, out, 3, basis, 0);
    EXPECT_NEAR(out[0], 0.0f, EPS);
}

// A quantised value v stands for offset + v / 32767 * halfRange, so the 16-bit range from -32767
// to 32767 covers the offset plus and minus the half range.
TEST(NiBSplineData, CompactValuesDecodeAroundTheOffset)
{
    // Channel of dimension 1, four points, at handle 0: only the point with weight 1 counts at the ends.
    struct Case {
        int16_t value;
        float expected;
    };
    // With offset 2 and half range 0.5, the value 32767 gives 2 + 0.5 = 2.5, -32767 gives 1.5 and
    // 0 gives the offset itself.
    const Case cases[] = {{32767, 2.5f}, {-32767, 1.5f}, {0, 2.0f}};
    NiBSplineBasisDataPtr basis = Basis(4);
    for (const Case& c : cases) {
        // The value under test goes into the first point, because the evaluation is at u = 0. The
        // zeros behind it would decode to 2.0 but have no weight there.
        NiBSplineDataPtr data = Data({}, {c.value, 0, 0, 0});
        float out = 0.0f;
        data->EvalCompactChannel(0.0f, &out, 1, basis, 0, 2.0f, 0.5f);
        EXPECT_NEAR(out, c.expected, EPS) << c.value;
    }
}

// Every comparison is between two separate objects, so a comparison by address would fail the true
// cases. The float and the quantised arrays are each tested alone, with a difference in the last
// element.
TEST(NiBSplineData, EqualityComparesTheControlPoints)
{
    EXPECT_TRUE(Data({1, 2, 3, 4})->IsEqualTo(Data({1, 2, 3, 4})));
    EXPECT_FALSE(Data({1, 2, 3, 4})->IsEqualTo(Data({1, 2, 3, 5}))) << "different curves differ";
    EXPECT_FALSE(Data({}, {1, 2})->IsEqualTo(Data({}, {1, 3})));
    EXPECT_TRUE(Data({}, {1, 2})->IsEqualTo(Data({}, {1, 2})));
}

// All five points decode to 2 + 0.5 = 2.5 and the weights sum to one, so the curve has that value
// everywhere. Any other result points to wrong weights, wrong decoding or a parameter outside the
// range.
TEST(NiBSplineFloatInterpolator, CompactChannelOfFullValuesIsConstant)
{
    NiBSplineDataPtr data = Data({}, std::vector<int16_t>(5, 32767));
    NiPointer<NiBSplineCompFloatInterpolator> spline(new NiBSplineCompFloatInterpolator());
    spline->SetData(data, Basis(5));
    spline->SetChannelHandle(0, 0);
    spline->SetOffsetAndHalfRange(2.0f, 0.5f);
    spline->SetTimeRange(0.0f, 4.0f);
    // Times -1 and 9 lie outside the range 0 to 4 and are clamped to its ends, where the update
    // still succeeds.
    for (float t : {-1.0f, 0.0f, 1.3f, 2.0f, 4.0f, 9.0f}) {
        float value = 0.0f;
        ASSERT_TRUE(spline->UpdateFloat(t, nullptr, value));
        EXPECT_NEAR(value, 2.5f, EPS) << t;
    }
}

// A transform spline may drive some parts and take the rest from its pose. Here rotation has a
// channel while translation and scale come from the pose, and the blended quaternion must come out
// with unit length.
TEST(NiBSplineTransformInterpolator, RotationOnlyKeepsThePoseTranslationAndScale)
{
    // Four rotation points (w, x, y, z), not unit length: twice a rotation about z.
    const float c = std::cos(0.3f);
    const float s = std::sin(0.3f);
    // The half angle is 0.3, so the middle two points are a turn of 0.6 radians and the outer two
    // are no turn. All are scaled by 2, which makes a missing normalisation visible.
    NiBSplineDataPtr data = Data({2, 0, 0, 0, 2 * c, 0, 0, 2 * s, 2 * c, 0, 0, 2 * s, 2, 0, 0, 0});
    // 0xFFFF marks a channel that does not exist, so only the rotation handle in the middle refers
    // to points.
    NiBSplineTransformInterpolatorPtr spline(
        new NiBSplineTransformInterpolator(data, 0xFFFF, 0, 0xFFFF, Basis(4)));
    spline->SetTimeRange(1.0f, 3.0f);
    // The pose also holds an identity rotation. It must not win over the existing rotation
    // channel, which the check for a z component above 0.1 confirms.
    spline->SetPoseValue(NiQuatTransform(NiPoint3(1, 2, 3), NiQuaternion::IDENTITY, 4.0f));

    NiQuatTransform value;
    // Time 2 is halfway through 1 to 3, so the weights are 1/8, 3/8, 3/8 and 1/8. Before
    // normalisation w is about 1.933 and z about 0.443; divided by the length 1.983, z becomes
    // about 0.22.
    ASSERT_TRUE(spline->UpdateTransform(2.0f, nullptr, value));
    EXPECT_EQ(value.GetTranslate(), NiPoint3(1, 2, 3));
    EXPECT_EQ(value.GetScale(), 4.0f);
    const NiQuaternion& q = value.GetRotate();
    EXPECT_NEAR(q.m_fW * q.m_fW + q.m_fX * q.m_fX + q.m_fY * q.m_fY + q.m_fZ * q.m_fZ, 1.0f, EPS);
    EXPECT_GT(q.m_fZ, 0.1f);
    EXPECT_NEAR(q.m_fX, 0.0f, EPS);
    EXPECT_TRUE(spline->ChannelUsesPose(NiBSplineTransformInterpolator::POSITION));
    EXPECT_FALSE(spline->ChannelUsesPose(NiBSplineTransformInterpolator::ROTATION));
}

// Without data, basis or pose there is nothing to answer with: the update returns false, the
// output has no valid part, and no update time is left recorded.
TEST(NiBSplineTransformInterpolator, NoValidPartAnswersFalse)
{
    NiBSplineTransformInterpolatorPtr spline(new NiBSplineTransformInterpolator());
    NiQuatTransform value;
    EXPECT_FALSE(spline->UpdateTransform(1.0f, nullptr, value));
    EXPECT_TRUE(value.IsTransformInvalid());
    EXPECT_EQ(spline->GetLastUpdateTime(), NiInterpolator::NO_TIME);
}

// Interpolators can share one basis, and its weights are overwritten by each evaluation. An
// interpolator therefore has to keep its own last result and return it when asked for the same
// time again.
TEST(NiBSplinePoint3Interpolator, SameTimeTwiceLeavesTheSharedBasisAlone)
{
    NiBSplineDataPtr data = Data({0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3});
    NiBSplineBasisDataPtr basis = Basis(4);
    NiBSplinePoint3InterpolatorPtr a(new NiBSplinePoint3Interpolator(data, 0, basis));
    NiBSplinePoint3InterpolatorPtr b(new NiBSplinePoint3Interpolator(data, 0, basis));
    a->SetTimeRange(0.0f, 1.0f);
    b->SetTimeRange(0.0f, 1.0f);
    NiPoint3 first;
    NiPoint3 again;
    NiPoint3 other;
    ASSERT_TRUE(a->UpdatePoint3(0.25f, nullptr, first));
    // This update leaves the shared basis at parameter 0.75. If the next call on `a` evaluated
    // again, the basis would go back to 0.25 and the check on GetLastParameter would fail.
    ASSERT_TRUE(b->UpdatePoint3(0.75f, nullptr, other));
    ASSERT_TRUE(a->UpdatePoint3(0.25f, nullptr, again));
    EXPECT_EQ(basis->GetLastParameter(), 0.75f) << "the repeated time must not evaluate the basis";
    EXPECT_EQ(first, again);
    // The points run evenly from 0 to 3, so the curve is x = 3u, which is 0.75 at u = 0.25.
    EXPECT_NEAR(first.x, 0.75f, EPS) << "a cubic through evenly spaced points is linear";
}

// A channel is absent when its handle is 0xFFFF, when its points do not fit in the array, or when
// the basis has fewer than four points. All three cases must behave alike: use the pose if there
// is one, otherwise fail.
TEST(NiBSplineInterpolator, AbsentChannelsAnswerThePose)
{
    NiBSplineDataPtr data = Data({1, 2, 3, 4});
    // A handle whose points run past the array, a basis of three points, and the 0xFFFF handle.
    NiBSplineFloatInterpolatorPtr pastEnd(new NiBSplineFloatInterpolator(data, 1, Basis(4)));
    // `pastEnd` above needs floats 1 to 4 of an array that ends at index 3. This one has a valid
    // handle but a basis too small for a cubic.
    NiBSplineFloatInterpolatorPtr shortBasis(new NiBSplineFloatInterpolator(data, 0, Basis(3)));
    NiBSplineFloatInterpolatorPtr none(new NiBSplineFloatInterpolator(data, 0xFFFF, Basis(4)));
    for (NiBSplineFloatInterpolator* spline : {pastEnd.Get(), shortBasis.Get(), none.Get()}) {
        spline->SetTimeRange(0.0f, 1.0f);
        EXPECT_EQ(spline->ChannelControlPointCount(0), 0u);
        EXPECT_TRUE(spline->ChannelUsesPose(0));
        // 7 is a marker: a failed update must leave the caller's value untouched.
        float value = 7.0f;
        EXPECT_FALSE(spline->UpdateFloat(0.5f, nullptr, value)) << "no channel and no pose";
        EXPECT_EQ(value, 7.0f);
        // Setting a pose is enough to turn the failure into a success, although the channel itself
        // is still absent.
        spline->SetPoseValue(9.0f);
        EXPECT_TRUE(spline->UpdateFloat(0.5f, nullptr, value));
        EXPECT_EQ(value, 9.0f);
    }
    NiBSplinePoint3InterpolatorPtr point(new NiBSplinePoint3Interpolator());
    NiPoint3 p(5, 5, 5);
    EXPECT_FALSE(point->UpdatePoint3(0.0f, nullptr, p));
    // The default poses differ by class. A new point interpolator has no pose and fails, whereas a
    // new colour interpolator starts with a usable pose and therefore succeeds.
    NiBSplineColorInterpolatorPtr colour(new NiBSplineColorInterpolator());
    NiColorRGBA rgba(1, 1, 1, 1);
    EXPECT_TRUE(colour->UpdateColor(0.0f, nullptr, rgba)) << "the colour pose starts as (0, 0, 0, 0)";
    EXPECT_EQ(rgba, NiColorRGBA(0, 0, 0, 0));
}

// Follows the mapping from time to curve parameter, (time - start) / (end - start) clamped to 0 to
// 1, including the case where start and end are equal and the division would have no result.
TEST(NiBSplineInterpolator, TimeMappingAndRange)
{
    NiBSplineFloatInterpolatorPtr spline(new NiBSplineFloatInterpolator(Data({0, 1, 2, 3}), 0, Basis(4)));
    float begin = -1.0f;
    float end = -1.0f;
    spline->GetKeyTimeRange(begin, end);
    EXPECT_EQ(begin, 0.0f);
    EXPECT_EQ(end, 0.0f);
    EXPECT_EQ(spline->TimeToParameter(5.0f), 0.0f) << "equal start and end map to parameter 0";

    // A range of zero length away from time 0 still has to give a value. It maps to parameter 0,
    // so the first control point, 0, is the answer.
    spline->SetTimeRange(2.0f, 2.0f);
    float value = -1.0f;
    ASSERT_TRUE(spline->UpdateFloat(2.0f, nullptr, value));
    EXPECT_EQ(value, 0.0f);

    spline->SetTimeRange(2.0f, 6.0f);
    spline->GetKeyTimeRange(begin, end);
    EXPECT_EQ(begin, 2.0f);
    EXPECT_EQ(end, 6.0f);
    // (4 - 2) / (6 - 2) = 0.5. The two calls after it lie far outside the range and must land
    // exactly on its ends.
    EXPECT_EQ(spline->TimeToParameter(4.0f), 0.5f);
    EXPECT_EQ(spline->TimeToParameter(-100.0f), 0.0f);
    EXPECT_EQ(spline->TimeToParameter(100.0f), 1.0f);
    // The spline declines to make a copy cut to part of its time range, so callers have to handle
    // a false result.
    EXPECT_FALSE(spline->CopyForTimeRange(2.0f, 3.0f));
    // Four control points of one 4-byte float each make 16 bytes. A float interpolator has just
    // channel 0, so the degree of channel 1 is reported as 0.
    EXPECT_EQ(spline->ChannelByteSize(0), 16u);
    EXPECT_EQ(spline->ChannelDegree(0), 3u);
    EXPECT_EQ(spline->ChannelDegree(1), 0u);
}

// Control points are shared between source and clone, but the basis is duplicated because
// evaluating it changes its weights. Interpolators that shared a basis before cloning must share
// the new one afterwards.
TEST(NiBSplineInterpolator, CloneSharesDataAndCopiesTheBasis)
{
    NiBSplineDataPtr data = Data({0, 1, 2, 3});
    NiBSplineBasisDataPtr basis = Basis(4);
    NiBSplineFloatInterpolatorPtr a(new NiBSplineFloatInterpolator(data, 0, basis));
    NiBSplineFloatInterpolatorPtr b(new NiBSplineFloatInterpolator(data, 0, basis));
    NiCloneContext context;
    // Both calls receive the same context. It remembers the basis copy made for `a`, and the clone
    // of `b` picks up that copy instead of making a second one.
    NiPointer<NiBSplineFloatInterpolator> copyA(static_cast<NiBSplineFloatInterpolator*>(a->CloneWith(context)));
    NiPointer<NiBSplineFloatInterpolator> copyB(static_cast<NiBSplineFloatInterpolator*>(b->CloneWith(context)));
    EXPECT_EQ(copyA->GetData(), data.Get());
    EXPECT_NE(copyA->GetBasisData(), basis.Get());
    EXPECT_EQ(copyA->GetBasisData(), copyB->GetBasisData()) << "one basis copy per clone operation";
    EXPECT_TRUE(copyA->IsEqualTo(a));
}

// Sends each class through a save and a load with a different mix of features: with and without
// data, with and without a channel, and with its own pose or quantisation values.
TEST(NiBSplineInterpolator, EveryClassSavesAndReloadsEqual)
{
    NiBSplineDataPtr data = Data({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {1, -2, 3, -4, 5, 6, 7, 8});
    NiBSplineBasisDataPtr basis = Basis(4);

    // With four points per channel, translation takes floats 0 to 11, rotation 0 to 15 and scale
    // 12 to 15. The overlap does no harm, and the last two end exactly at the end of the 16
    // floats.
    NiBSplineTransformInterpolatorPtr transform(new NiBSplineTransformInterpolator(data, 0, 0, 12, basis));
    transform->SetPoseValue(NiQuatTransform(NiPoint3(1, 2, 3), NiQuaternion(0, 1, 0, 0), 2.0f));
    NiBSplineCompTransformInterpolatorPtr compTransform(new NiBSplineCompTransformInterpolator());
    compTransform->SetData(data, basis);
    compTransform->SetChannelHandle(4, 2);
    compTransform->SetOffsetAndHalfRange(2, 1.5f, 0.25f);
    NiBSplinePoint3InterpolatorPtr point(new NiBSplinePoint3Interpolator(data, 3, basis));
    point->SetPoseValue(NiPoint3(4, 5, 6));
    // No data or basis is set here, so this object also checks that null links survive the file.
    NiBSplineCompPoint3InterpolatorPtr compPoint(new NiBSplineCompPoint3Interpolator());
    compPoint->SetOffsetAndHalfRange(-1.0f, 3.0f);
    NiBSplineFloatInterpolatorPtr floats(new NiBSplineFloatInterpolator(data, 0xFFFF, basis));
    floats->SetPoseValue(0.5f);
    NiBSplineCompFloatInterpolatorPtr compFloat(new NiBSplineCompFloatInterpolator());
    compFloat->SetData(data, basis);
    NiBSplineColorInterpolatorPtr colour(new NiBSplineColorInterpolator(data, 0, basis));
    colour->SetPoseValue(NiColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
    NiBSplineCompColorInterpolatorPtr compColour(new NiBSplineCompColorInterpolator());
    compColour->SetOffsetAndHalfRange(0.5f, 0.5f);

    // These are plain pointers; the smart pointers above own the objects and outlive the loop.
    NiBSplineInterpolator* all[] = {transform, compTransform, point, compPoint, floats, compFloat, colour, compColour};
    float time = 1.0f;
    for (NiBSplineInterpolator* spline : all) {
        // Every object gets its own range, from 1 to 3 for the first up to 8 to 10 for the last,
        // so that start and end times are compared with values other than the defaults.
        spline->SetTimeRange(time, time + 2.0f);
        time += 1.0f;
        const NiObjectPtr loaded = test::RoundTrip(spline);
        ASSERT_TRUE(loaded) << spline->GetType()->GetName();
        EXPECT_STREQ(loaded->GetType()->GetName(), spline->GetType()->GetName());
        EXPECT_TRUE(loaded->IsEqualTo(spline)) << spline->GetType()->GetName();
    }
    EXPECT_FALSE(floats->IsEqualTo(compFloat));
    NiBSplineFloatInterpolatorPtr otherPose(new NiBSplineFloatInterpolator(data, 0xFFFF, basis));
    // The loop gave `floats` the range 5 to 7. Copying it leaves the pose, 0.75 against 0.5, as
    // the one difference that can make the comparison fail.
    otherPose->SetTimeRange(floats->GetStartTime(), floats->GetEndTime());
    otherPose->SetPoseValue(0.75f);
    EXPECT_FALSE(otherPose->IsEqualTo(floats));
}

// An interpolator without a channel depends entirely on its pose, so the pose and the 0xFFFF
// handle must both survive the file. A lost handle would make the update follow the points 1 to 4
// instead.
TEST(NiBSplineFloatInterpolator, LoadedWithoutChannelAnswersItsPose)
{
    NiBSplineFloatInterpolatorPtr spline(new NiBSplineFloatInterpolator(Data({1, 2, 3, 4}), 0xFFFF, Basis(4)));
    spline->SetTimeRange(0.0f, 1.0f);
    spline->SetPoseValue(3.25f);
    const NiObjectPtr loaded = test::RoundTrip(spline);
    auto* reloaded = NiTypeCastTo<NiBSplineFloatInterpolator>(loaded.Get());
    ASSERT_NE(reloaded, nullptr);
    float value = 0.0f;
    EXPECT_TRUE(reloaded->UpdateFloat(0.5f, nullptr, value));
    EXPECT_EQ(value, 3.25f);
    const std::vector<std::string> lines = test::DebugLines(reloaded);
    bool sawHandle = false;
    for (const std::string& line : lines) {
        // The name may appear anywhere in any line, so the check does not depend on the order or
        // layout of the debug output.
        sawHandle = sawHandle || line.find("m_kFloatCPHandle") != std::string::npos;
    }
    EXPECT_TRUE(sawHandle);
}
