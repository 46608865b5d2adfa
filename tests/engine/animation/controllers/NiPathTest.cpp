// Path animation: the segment search with and without constant velocity, the follow frame (world
// up, blend zones at the closing segment, axis, flip, bank), a single-key path, clones, streams,
// and the controller agreeing with the interpolator.
#include "InterpTestSupport.h"

#include "engine/animation/controllers/NiPathController.h"
#include "engine/animation/interpolators/NiPathInterpolator.h"
#include "engine/animation/keys/PositionKey.h"
#include "engine/animation/keys/TcbPositionKey.h"
#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Absolute tolerance, not a relative one. It suits the small coordinates and the 0 to 1 parameters
// compared here, but would be too tight for floats in the thousands.
constexpr float EPS = 1e-4f;

// Uses the non-fatal checks, so a mismatch in one axis still reports the others and lets a case
// loop run on. A failure is located in this helper and not at the call, so the text in what is the
// clue to which comparison broke.
void ExpectNear(const NiPoint3& a, const NiPoint3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, EPS) << what;
    EXPECT_NEAR(a.y, b.y, EPS) << what;
    EXPECT_NEAR(a.z, b.z, EPS) << what;
}

// Frames are compared as matrices because q and -q are the same rotation: a component check on the
// quaternion could fail on a correct result. Column i is the image of the object's axis i.
NiMat3 Matrix(const NiQuaternion& q)
{
    NiMat3 m;
    q.ToMatrix(m);
    return m;
}

// Linear position keys at the given points, key times spread evenly over [0, 1].
NiPosDataPtr LinearPath(std::initializer_list<NiPoint3> points)
{
    test::OwnedKeys keys(AnimKeyContent::Position, AnimKeyType::Linear);
    // The count has to be in place before CreateKeys, which takes it as the number of keys to
    // make.
    keys.Count() = static_cast<uint32_t>(points.size());
    keys.Keys() = AnimKeyOps::CreateKeys(AnimKeyContent::Position, AnimKeyType::Linear, keys.Count());
    uint32_t i = 0;
    for (const NiPoint3& point : points) {
        PositionKey& key = keys.At<PositionKey>(i);
        // Three points get the times 0, 0.5 and 1. A single point would divide 0 by 0, so it takes
        // time 0 instead.
        key.m_fTime = points.size() > 1 ? static_cast<float>(i) / static_cast<float>(points.size() - 1) : 0.0f;
        key.m_kPos = point;
        ++i;
    }
    NiPosDataPtr data(new NiPosData());
    // Read ahead of the call: function arguments are evaluated in no fixed order, so a Count()
    // written beside Release() could run after the keys were given up.
    const uint32_t count = keys.Count();
    data->ReplaceKeys(keys.Release(), count, AnimKeyType::Linear);
    return data;
}

// A curved path through TCB keys (derived tangents filled in).
NiPosDataPtr CurvedPath()
{
    // The points bend within the xy plane, which gives the path a curvature above zero. The
    // banking test depends on that; a path of straight segments would not do.
    test::OwnedKeys keys(AnimKeyType::Tcb, {test::MakeKey<TcbPositionKey>(0.0f, NiPoint3(0, 0, 0)),
                                            test::MakeKey<TcbPositionKey>(0.5f, NiPoint3(2, 1, 0)),
                                            test::MakeKey<TcbPositionKey>(1.0f, NiPoint3(3, 4, 0))});
    // Must run while the keys are still held here and complete, as the derived values depend on
    // neighbouring keys; the next step hands the array over.
    AnimKeyOps::FillDerived(AnimKeyContent::Position, AnimKeyType::Tcb, keys.Keys(), keys.Count(), keys.Size());
    NiPosDataPtr data(new NiPosData());
    const uint32_t count = keys.Count();
    data->ReplaceKeys(keys.Release(), count, AnimKeyType::Tcb);
    return data;
}

// Percentage keys equal to the animation time over [0, 1].
NiFloatDataPtr IdentityPercent()
{
    NiFloatDataPtr data(new NiFloatData());
    // Linear keys from (0, 0) to (1, 1) make time 0.3 yield percentage 0.3, so a test can pass a
    // path percentage straight in as the time.
    data->ReplaceKeys(test::NewKeys<FloatKey>(AnimKeyType::Linear,
                                              {test::MakeFloatKey(0.0f, 0.0f), test::MakeFloatKey(1.0f, 1.0f)}),
                      2, AnimKeyType::Linear);
    return data;
}

// Two straight segments of arc lengths 1 and 3: x to (1, 0, 0), then y to (1, 3, 0).
NiPosDataPtr OneThenThree()
{
    // The lengths differ while the key times are evenly spaced, so the two searches disagree:
    // percentage 0.5 is (1, 1, 0) by arc length but (1, 0, 0) by key time. Equal lengths would
    // hide a mix-up between them.
    return LinearPath({NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(1, 3, 0)});
}

} // namespace

// With this flag a percentage is a share of the total length. The distance is percent * 4, and t
// is that distance less the segment's start, divided by the segment's length: 0.75 gives 3 units,
// so (3 - 1) / 3 = 2/3 in segment 1.
TEST(NiPathInterpolator, ConstantVelocityFollowsArcLength)
{
    PathAnimation path(OneThenThree(), IdentityPercent());
    path.SetFlag(PathFlags::CONSTANT_VELOCITY, true);
    struct Case {
        float percent;
        uint32_t segment;
        float t;
        NiPoint3 position;
    };
    // One path object serves all the rows, so the search also has to go backwards: 0.125 lies in
    // segment 0 and follows 1.0, which ended in segment 1. Exactly 1.0 stays at the end of the
    // curve, while 2.0 wraps to its start.
    const Case cases[] = {
        {0.5f, 1, 1.0f / 3.0f, NiPoint3(1, 1, 0)},   // 2 of 4 units: one unit into the 3-unit segment
        {0.75f, 1, 2.0f / 3.0f, NiPoint3(1, 2, 0)},
        {-0.25f, 1, 2.0f / 3.0f, NiPoint3(1, 2, 0)},  // wraps to 0.75
        {2.0f, 0, 0.0f, NiPoint3(0, 0, 0)},           // wraps to 0
        {0.0f, 0, 0.0f, NiPoint3(0, 0, 0)},
        {1.0f, 1, 1.0f, NiPoint3(1, 3, 0)},
        {0.125f, 0, 0.5f, NiPoint3(0.5f, 0, 0)},
    };
    for (const Case& c : cases) {
        const PathAnimation::Segment segment = path.FindSegment(c.percent);
        EXPECT_EQ(segment.m_uiIndex, c.segment) << c.percent;
        EXPECT_NEAR(segment.m_fT, c.t, EPS) << c.percent;
        ExpectNear(path.ComputePosition(segment), c.position, "position");
    }
    // The test never asks for the length table itself, so the total 1 + 3 = 4 and the start of
    // segment 1 at distance 1 show that it has been built by the time the searches are done.
    EXPECT_FLOAT_EQ(path.GetCurveLength(), 4.0f);
    // Fatal on purpose: the next check indexes the table and would read through a null pointer.
    ASSERT_NE(path.GetSegmentStarts(), nullptr);
    EXPECT_FLOAT_EQ(path.GetSegmentStarts()[1], 1.0f);
    EXPECT_FALSE(path.HasFlag(PathFlags::CURVE_STALE));

    // Through the interpolator: the same position at the animation time 0.5.
    NiPathInterpolatorPtr interpolator(new NiPathInterpolator(OneThenThree(), IdentityPercent()));
    interpolator->GetPath().SetFlag(PathFlags::CONSTANT_VELOCITY, true);
    NiQuatTransform value;
    ASSERT_TRUE(interpolator->UpdateTransform(0.5f, nullptr, value));
    ExpectNear(value.GetTranslate(), NiPoint3(1, 1, 0), "interpolated position");
    // The path remembers where its last search ended. Half of 4 units is past the first segment's
    // single unit, hence index 1.
    EXPECT_EQ(interpolator->GetPath().GetLastSegment(), 1u);
    EXPECT_FALSE(value.IsRotateValid()) << "no rotation without the follow bit";
    EXPECT_FALSE(value.IsScaleValid()) << "the scale is left as it was";
}

// Here the percentage is looked up among the key times, and t is its share of the gap between two
// keys: 0.75 gives (0.75 - 0.5) / 0.5 = 0.5 in segment 1. Values outside the range are clamped,
// not wrapped: -1 gives the start and 3 the end.
TEST(NiPathInterpolator, KeyTimeSearchWithoutConstantVelocity)
{
    PathAnimation path(OneThenThree(), IdentityPercent());  // key times 0, 0.5, 1
    struct Case {
        float percent;
        uint32_t segment;
        float t;
    };
    const Case cases[] = {
        {0.5f, 1, 0.0f},  // an inner key's time starts its own segment
        {0.25f, 0, 0.5f}, {0.75f, 1, 0.5f}, {-1.0f, 0, 0.0f}, {0.0f, 0, 0.0f}, {1.0f, 1, 1.0f}, {3.0f, 1, 1.0f},
        {0.1f, 0, 0.2f},  // found again from 0 after a search that started at segment 1
    };
    for (const Case& c : cases) {
        const PathAnimation::Segment segment = path.FindSegment(c.percent);
        EXPECT_EQ(segment.m_uiIndex, c.segment) << c.percent;
        EXPECT_NEAR(segment.m_fT, c.t, EPS) << c.percent;
    }
    EXPECT_EQ(path.GetSegmentStarts(), nullptr) << "no length table without constant velocity";
}

TEST(NiPathInterpolator, BlendZoneJoinsTheLastSegmentToTheFirstOnlyOnAClosedCurve)
{
    // Straight segments along x then y: their normals are (0, -1, 0) and (1, 0, 0).
    for (bool closed : {true, false}) {
        // Both passes use the same points, whose ends (0, 0, 0) and (1, 1, 0) do not meet. Whether
        // the curve counts as closed therefore rests on the OPEN_CURVE flag and not on the
        // geometry.
        PathAnimation path(LinearPath({NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(1, 1, 0)}), IdentityPercent());
        path.SetFlags(static_cast<uint16_t>(PathFlags::CURVE_FRAME | PathFlags::FOLLOW |
                                            (closed ? 0 : PathFlags::OPEN_CURVE)));
        // A zone of 0.1 reaches from t = 0.9 to the end of the last segment, so 0.95 falls inside
        // it and the later 0.5 does not.
        path.SetBlendZone(0.1f);
        const NiMat3 frame = path.ComputeFrame({1, 0.95f});
        ExpectNear(frame.GetCol(0), NiPoint3(0, 1, 0), "the tangent is never blended");
        NiPoint3 normal(1, 0, 0);
        if (closed) {
            // Weight (1 - 0.95 + 0.1) / 0.2 = 0.75 on this segment's normal.
            normal = NiPoint3(1, 0, 0) * 0.75f + NiPoint3(0, -1, 0) * 0.25f;
            // The weighted sum (0.75, -0.25, 0) is only about 0.79 long, so it has to be brought
            // back to unit length before it can match a frame column.
            normal.Normalize();
        }
        ExpectNear(frame.GetCol(1), -normal, closed ? "closed: blended" : "open: this segment's own");
        // For the open curve (0, 1, 0) x (1, 0, 0) is (0, 0, -1), so the column is (0, 0, 1). The
        // blended normal is not perpendicular to the tangent, which makes the closed curve's
        // column about 0.95 long; the expected value keeps that length.
        ExpectNear(frame.GetCol(2), -NiPoint3(0, 1, 0).Cross(normal), "binormal from the blended normal");

        // Away from the ends nothing blends, closed or not.
        const NiMat3 middle = path.ComputeFrame({1, 0.5f});
        ExpectNear(middle.GetCol(1), NiPoint3(-1, 0, 0), "middle of the segment");
    }
}

// The axis number picks which object axis runs along the path. Flip negates that axis together
// with a second one, so the frame stays right-handed: with axis 0, (-1, 0, 0) x (0, -1, 0) is
// still (0, 0, 1).
TEST(NiPathInterpolator, AxisAndFlipTurnTheFollowFrame)
{
    struct Case {
        uint16_t axis;
        bool flip;
        NiPoint3 x, y, z;  // images of the object's axes for a path running along +x
    };
    const Case cases[] = {
        {0, false, NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1)},
        {0, true, NiPoint3(-1, 0, 0), NiPoint3(0, -1, 0), NiPoint3(0, 0, 1)},
        {1, false, NiPoint3(0, -1, 0), NiPoint3(1, 0, 0), NiPoint3(0, 0, 1)},  // y runs along the path
        {1, true, NiPoint3(0, 1, 0), NiPoint3(-1, 0, 0), NiPoint3(0, 0, 1)},
        {2, false, NiPoint3(0, 0, -1), NiPoint3(0, 1, 0), NiPoint3(1, 0, 0)},  // z runs along the path
    };
    for (const Case& c : cases) {
        // Every row asks for time 0.5, and a repeated time can be answered from the cache. A new
        // interpolator per row keeps one row's frame from showing up in the next.
        NiPathInterpolatorPtr interpolator(
            new NiPathInterpolator(LinearPath({NiPoint3(0, 0, 0), NiPoint3(2, 0, 0)}), IdentityPercent()));
        PathAnimation& path = interpolator->GetPath();
        path.SetFlag(PathFlags::FOLLOW, true);
        path.SetFlag(PathFlags::FLIP, c.flip);
        path.SetAxis(c.axis);
        NiQuatTransform value;
        ASSERT_TRUE(interpolator->UpdateTransform(0.5f, nullptr, value));
        ExpectNear(value.GetTranslate(), NiPoint3(1, 0, 0), "position");
        const NiMat3 frame = Matrix(value.GetRotate());
        ExpectNear(frame.GetCol(0), c.x, "x");
        ExpectNear(frame.GetCol(1), c.y, "y");
        ExpectNear(frame.GetCol(2), c.z, "z");
    }
}

TEST(NiPathInterpolator, BankingScalesWithCurvatureAndSurvivesCloning)
{
    NiPathInterpolatorPtr source(new NiPathInterpolator(CurvedPath(), IdentityPercent()));
    PathAnimation& path = source->GetPath();
    path.SetFlags(PathFlags::DEFAULT | PathFlags::FOLLOW | PathFlags::BANK);
    path.SetBankLimit(0.5f);
    EXPECT_EQ(path.GetCurvatureLimit(), 0.0f) << "made in code: no limit until a link step";

    // Saving and loading is what runs the link step, so the loaded object has a curvature limit
    // that source lacks. The pointer loaded must outlive original, which is a plain pointer into
    // the same object.
    NiObjectPtr loaded = test::RoundTrip(source);
    auto* original = NiTypeCastTo<NiPathInterpolator>(loaded);
    ASSERT_NE(original, nullptr);
    // They compare equal although one has a limit of 0 and the other a positive one: the derived
    // limit takes no part in equality.
    EXPECT_TRUE(original->IsEqualTo(source));
    const float limit = original->GetPath().GetCurvatureLimit();
    ASSERT_GT(limit, 0.0f) << "the link step takes the path's largest curvature";

    NiPathInterpolatorPtr clone(static_cast<NiPathInterpolator*>(original->Clone()));
    // A clone goes through no link step, so it has to copy the limit. With 0 it would bank by the
    // full angle, as source does below.
    EXPECT_EQ(clone->GetPath().GetCurvatureLimit(), limit);
    NiQuatTransform fromOriginal;
    NiQuatTransform fromClone;
    NiQuatTransform fullBank;
    ASSERT_TRUE(original->UpdateTransform(0.3f, nullptr, fromOriginal));
    ASSERT_TRUE(clone->UpdateTransform(0.3f, nullptr, fromClone));
    ASSERT_TRUE(source->UpdateTransform(0.3f, nullptr, fullBank));  // limit 0: the full angle
    const NiMat3 a = Matrix(fromOriginal.GetRotate());
    const NiMat3 b = Matrix(fromClone.GetRotate());
    const NiMat3 full = Matrix(fullBank.GetRotate());
    for (int c = 0; c < 3; ++c) {
        ExpectNear(a.GetCol(c), b.GetCol(c), "the clone banks as its source");
    }
    // Both frames share the path, time and bank limit; only the curvature limit differs. With a
    // positive limit the bank angle shrinks with the local curvature, so column 1 ends up in a
    // different place.
    EXPECT_GT((a.GetCol(1) - full.GetCol(1)).Length(), 1e-3f) << "a gentle bend banks less than fully";
    ExpectNear(a.GetCol(0), full.GetCol(0), "banking turns about the tangent");
}

// One key makes no segment, so there is no direction to follow, no length to measure and no bend
// to bank into. The update still succeeds with the position and marks the rotation invalid, even
// with all three flags set.
TEST(NiPathInterpolator, SingleKeyPathGivesItsPositionAndNoRotation)
{
    NiPathInterpolatorPtr interpolator(new NiPathInterpolator(LinearPath({NiPoint3(4, 5, 6)}), IdentityPercent()));
    interpolator->GetPath().SetFlags(PathFlags::DEFAULT | PathFlags::FOLLOW | PathFlags::CONSTANT_VELOCITY |
                                     PathFlags::BANK);
    for (float time : {0.25f, 0.25f, 0.75f}) {  // the second asks the cache
        NiQuatTransform value;
        ASSERT_TRUE(interpolator->UpdateTransform(time, nullptr, value)) << time;
        ExpectNear(value.GetTranslate(), NiPoint3(4, 5, 6), "the key's position");
        EXPECT_FALSE(value.IsRotateValid()) << time;
    }

    NiPointer<NiNode> node(new NiNode());
    NiPathControllerPtr controller(new NiPathController());
    controller->GetPath().SetPathData(LinearPath({NiPoint3(4, 5, 6)}));
    controller->GetPath().SetPercentData(IdentityPercent());
    controller->GetPath().SetFlag(PathFlags::FOLLOW, true);
    // With scaling off, the time given to Update is used as it is.
    controller->SetComputeScaledTime(false);
    controller->SetTarget(node);
    NiMat3 turn;
    // A turn other than identity, so that a rotation wrongly written by the controller would show
    // up in the exact comparison below.
    turn.MakeZRotation(0.5f);
    node->SetRotate(turn);
    controller->Update(0.5f);
    ExpectNear(node->GetTranslate(), NiPoint3(4, 5, 6), "controller position");
    EXPECT_EQ(node->GetRotate(), turn) << "the rotation is left alone";
}

TEST(NiPathInterpolator, MissingKeysAndTheCache)
{
    NiPathInterpolatorPtr interpolator(new NiPathInterpolator(OneThenThree(), nullptr));
    NiQuatTransform value;
    EXPECT_FALSE(interpolator->UpdateTransform(0.5f, nullptr, value));
    // Replaces the null data with an object that holds no keys; both states have to make the
    // update fail.
    interpolator->GetPath().SetPercentData(new NiFloatData());
    EXPECT_FALSE(interpolator->UpdateTransform(0.5f, nullptr, value)) << "percentage data without keys";
    // Both start at 1 so that the zeros checked below can only come from the call. The path's own
    // keys span 0 to 1, so the empty range also shows that the percentage keys decide it.
    float begin = 1.0f;
    float end = 1.0f;
    interpolator->GetKeyTimeRange(begin, end);
    EXPECT_EQ(begin, 0.0f);
    EXPECT_EQ(end, 0.0f);

    // A time never evaluated while the cache is empty: everything invalid and false.
    NiPathInterpolatorPtr fresh(new NiPathInterpolator(OneThenThree(), IdentityPercent()));
    // Begins with all its parts valid, so the checks below prove that the failed update cleared
    // them. Passing back the interpolator's own last update time makes the call take the cached
    // route while nothing is cached yet.
    NiQuatTransform pose(NiPoint3(1, 1, 1), NiQuaternion(1, 0, 0, 0), 2.0f);
    EXPECT_FALSE(fresh->UpdateTransform(fresh->GetLastUpdateTime(), nullptr, pose));
    EXPECT_FALSE(pose.IsTranslateValid());
    EXPECT_FALSE(pose.IsScaleValid());

    fresh->GetKeyTimeRange(begin, end);
    EXPECT_EQ(begin, 0.0f);
    EXPECT_EQ(end, 1.0f);
    // Channel 0 is the path's positions and channel 1 the percentages. Index 2 is one past the end
    // and must answer with None, 0 and null.
    EXPECT_EQ(fresh->GetChannelCount(), 2);
    EXPECT_EQ(fresh->GetChannelKeyContent(0), AnimKeyContent::Position);
    EXPECT_EQ(fresh->GetChannelKeyContent(1), AnimKeyContent::Float);
    EXPECT_EQ(fresh->GetChannelKeyContent(2), AnimKeyContent::None);
    EXPECT_EQ(fresh->GetChannelKeyCount(0), 3u);
    EXPECT_EQ(fresh->GetChannelKeyCount(2), 0u);
    EXPECT_EQ(fresh->GetChannelKeys(2), nullptr);
    EXPECT_FALSE(fresh->IsChannelConstant(0));
}

TEST(NiPathInterpolator, CopyForTimeRangeCutsOnlyThePercentages)
{
    NiPosDataPtr pathData = OneThenThree();
    NiPathInterpolatorPtr interpolator(new NiPathInterpolator(pathData, IdentityPercent()));
    NiInterpolatorPtr copy = interpolator->CopyForTimeRange(0.25f, 0.75f);
    auto* pathCopy = NiTypeCastTo<NiPathInterpolator>(copy);
    ASSERT_NE(pathCopy, nullptr);
    EXPECT_EQ(pathCopy->GetPath().GetPathData(), pathData.Get()) << "the path stays shared";
    // The cut keys need a data object of their own, or cutting them would change the source
    // interpolator as well.
    ASSERT_NE(pathCopy->GetPath().GetPercentData(), interpolator->GetPath().GetPercentData());
    // The copy starts its key search at the first key. An index carried over from a longer key
    // list could point past the end of the cut one.
    EXPECT_EQ(pathCopy->GetPath().GetLastPercentKey(), 0u);
}

TEST(NiPathInterpolator, StreamsWithConstantVelocityAndBuildsTheTableOnLoad)
{
    NiPathInterpolatorPtr interpolator(new NiPathInterpolator(OneThenThree(), IdentityPercent()));
    PathAnimation& path = interpolator->GetPath();
    path.SetFlags(PathFlags::DEFAULT | PathFlags::CONSTANT_VELOCITY | PathFlags::FOLLOW | PathFlags::FLIP);
    path.SetBankSign(-1);
    path.SetBankLimit(0.25f);
    path.SetBlendZone(0.2f);
    path.SetAxis(2);
    path.RefreshCurveLength();
    EXPECT_FALSE(path.HasFlag(PathFlags::CURVE_STALE));

    NiObjectPtr loaded = test::RoundTrip(interpolator);
    auto* copy = NiTypeCastTo<NiPathInterpolator>(loaded);
    ASSERT_NE(copy, nullptr);
    // Checked before the copy is evaluated, so the length 1 + 3 = 4 has to come from the load and
    // not from a segment search.
    EXPECT_FLOAT_EQ(copy->GetPath().GetCurveLength(), 4.0f);
    EXPECT_EQ(copy->GetPath().GetBankSign(), -1);
    EXPECT_EQ(copy->GetPath().GetAxis(), 2);
    EXPECT_TRUE(copy->IsEqualTo(interpolator));
    // Changed only after the two compared equal, so the blend zone is the single difference left
    // to explain the next result.
    path.SetBlendZone(0.3f);
    EXPECT_FALSE(copy->IsEqualTo(interpolator)) << "the blend zone is compared";
}

TEST(NiPathController, AgreesWithTheInterpolatorAndStreams)
{
    for (bool scaled : {false, true}) {
        NiPathInterpolatorPtr interpolator(new NiPathInterpolator(CurvedPath(), IdentityPercent()));
        interpolator->GetPath().SetFlags(PathFlags::DEFAULT | PathFlags::FOLLOW | PathFlags::CONSTANT_VELOCITY);
        NiPointer<NiNode> node(new NiNode());
        NiPathControllerPtr controller(new NiPathController());
        // Both sides use the same data objects and flags, so any disagreement must come from how
        // the controller evaluates the path or applies the result.
        controller->GetPath().SetPathData(interpolator->GetPath().GetPathData());
        controller->GetPath().SetPercentData(interpolator->GetPath().GetPercentData());
        controller->GetPath().SetFlags(interpolator->GetPath().GetFlags());
        controller->SetComputeScaledTime(scaled);
        controller->SetKeyTimes(0.0f, 1.0f);
        EXPECT_TRUE(controller->AffectsTransform());
        EXPECT_TRUE(controller->AcceptsTarget(node));
        controller->SetTarget(node);
        controller->Update(0.4f);
        // In the scaled pass the controller maps 0.4 to a time of its own before it evaluates the
        // path. The interpolator does no such mapping, so it is given the time that the controller
        // reports.
        const float time = scaled ? controller->GetLastScaledTime() : 0.4f;
        NiQuatTransform value;
        ASSERT_TRUE(interpolator->UpdateTransform(time, nullptr, value));
        ExpectNear(node->GetTranslate(), value.GetTranslate(), "same position");
        const NiMat3 frame = Matrix(value.GetRotate());
        for (int c = 0; c < 3; ++c) {
            ExpectNear(node->GetRotate().GetCol(c), frame.GetCol(c), "same frame");
        }

        NiObjectPtr loaded = test::RoundTrip(controller);
        auto* copy = NiTypeCastTo<NiPathController>(loaded);
        ASSERT_NE(copy, nullptr);
        // The link step fills in the curvature limit for a controller's path as it does for an
        // interpolator's.
        EXPECT_TRUE(copy->GetPath().GetCurvatureLimit() > 0.0f);
        EXPECT_TRUE(copy->GetPath().IsEqualTo(controller->GetPath())) << "the copy has no target to compare";
    }
}
