// Editing key arrays: inserting a key, making sure keys exist at both ends of a range, and copying
// the keys of a range.
#include "KeyTestSupport.h"

#include "engine/animation/keys/BezierFloatKey.h"
#include "engine/animation/keys/BezierPositionKey.h"
#include "engine/animation/keys/BoolKey.h"
#include "engine/animation/keys/RotationKey.h"
#include "engine/animation/keys/TcbFloatKey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using test::MakeFloatKey;
using test::OwnedKeys;

namespace {

// These tests change key arrays through three operations (insert one key, ensure keys at both ends
// of a range, copy a range) and then read the arrays back. An edit takes the array pointer and the
// count from an OwnedKeys and can change both, so the tests ask for keys again after each edit and
// do not hold on to old references. Where an edit must not alter the animation, the curve is
// sampled before and after and the two lists are compared. Euler arrays need separate checks
// because their edits act on the key arrays of the single axes, inside one outer key.
constexpr AnimKeyContent FLOAT = AnimKeyContent::Float;
constexpr AnimKeyType LINEAR = AnimKeyType::Linear;
constexpr AnimKeyType BEZIER = AnimKeyType::Bezier;

// Takes the tangents in the order in, out, so Bezier(1, 5, 2, 3) arrives at value 5 with tangent 2
// and leaves with tangent 3.
BezierFloatKey Bezier(float time, float value, float in, float out)
{
    BezierFloatKey key;
    key.m_fTime = time;
    key.m_fValue = value;
    key.m_fInTan = in;
    key.m_fOutTan = out;
    return key;
}

// Sets only time and value. The tangents are derived fields, so they mean nothing until a
// FillDerived or an insertion has run over the whole array.
TcbFloatKey Tcb(float time, float value)
{
    TcbFloatKey key;
    key.m_fTime = time;
    key.m_fValue = value;
    return key;
}

// Samples with the plain lookup, which takes no hint, so the result for one time does not depend
// on the times sampled before it.
std::vector<float> FloatValues(OwnedKeys& keys, const std::vector<float>& times)
{
    std::vector<float> values;
    for (float t : times) {
        // Pointer and count are read anew for each sample, which lets the same helper run after an
        // insertion has replaced the array.
        values.push_back(FloatKey::KeyValueAt(t, keys.Keys(), keys.Type(), keys.Count(), keys.Size()));
    }
    return values;
}

// Passes the array pointer and the count of the OwnedKeys itself, so a successful insertion shows
// up in Keys() and Count(). The return value is false when no key was inserted.
bool Insert(OwnedKeys& keys, float time)
{
    return AnimKeyOps::InsertKey(keys.Content(), keys.Type(), time, keys.Keys(), keys.Count());
}

} // namespace

TEST(AnimKeyInsert, AKeyAtAnExistingTimeIsRefusedAndNothingChanges)
{
    OwnedKeys floats(LINEAR, {MakeFloatKey(0, 0), MakeFloatKey(1, 1)});
    BoolKey b0;
    BoolKey b1;
    b1.m_fTime = 2;
    OwnedKeys bools(AnimKeyType::Step, {b0, b1});
    BezierPositionKey p0;
    OwnedKeys points(BEZIER, {p0});
    // The bool and position keys that get no explicit time start at 0, so each of the three arrays
    // already has a key at the time inserted below.
    for (OwnedKeys* keys : {&floats, &bools, &points}) {
        // Comparing the pointer as well as the count catches an implementation that reallocates
        // first and only then finds the duplicate.
        AnimKey* before = keys->Keys();
        const uint32_t count = keys->Count();
        EXPECT_FALSE(Insert(*keys, 0.0f));
        EXPECT_EQ(keys->Keys(), before) << "the array is not replaced";
        EXPECT_EQ(keys->Count(), count);
    }
    // Each ordered or equal comparison with NaN is false, so such a time is neither before, on nor
    // after a key and has no place in a sorted array.
    EXPECT_FALSE(Insert(floats, std::nanf(""))) << "a time that does not compare is refused too";
}

TEST(AnimKeyInsert, AKeyBeforeTheFirstTakesItsValueAndLeavesTheTangentsAlone)
{
    OwnedKeys keys(BEZIER, {Bezier(1, 5, 2, 3), Bezier(2, 7, 1, 4)});
    ASSERT_TRUE(Insert(keys, 0.0f));
    ASSERT_EQ(keys.Count(), 3u);
    // This reference points into the current array and must not be used after the next insertion,
    // which can replace that array.
    const auto& first = keys.At<BezierFloatKey>(0);
    EXPECT_EQ(first.m_fTime, 0.0f);
    EXPECT_EQ(first.m_fValue, 5.0f);
    // The neighbour has tangents 2 and 3, so the zeros show that only its value was taken over,
    // not the whole key.
    EXPECT_EQ(first.m_fInTan, 0.0f);
    EXPECT_EQ(first.m_fOutTan, 0.0f);
    // The old keys move up by one index and keep their own tangents.
    EXPECT_TRUE(keys.At<BezierFloatKey>(1).Equals(Bezier(1, 5, 2, 3)));
    EXPECT_TRUE(keys.At<BezierFloatKey>(2).Equals(Bezier(2, 7, 1, 4)));

    // The array now holds times 0, 1 and 2, so a key at 3 goes to index 3 and takes the value 7 of
    // the key at 2.
    ASSERT_TRUE(Insert(keys, 3.0f));
    EXPECT_TRUE(keys.At<BezierFloatKey>(3).Equals(Bezier(3, 7, 0, 0))) << "after the last: its value";
}

TEST(AnimKeyInsert, SplittingABezierFloatSegmentKeepsTheCurve)
{
    OwnedKeys straight(BEZIER, {Bezier(0, 0, 0, 3), Bezier(1, 3, 3, 0)});
    // One sample lies in each half and one on the new key. The two outer samples are the ones that
    // show whether the tangents around the split still fit.
    const std::vector<float> times = {0.25f, 0.5f, 0.75f};
    const std::vector<float> before = FloatValues(straight, times);
    ASSERT_TRUE(Insert(straight, 0.5f));
    ASSERT_EQ(straight.Count(), 3u);
    EXPECT_EQ(straight.At<BezierFloatKey>(1).m_fValue, 1.5f);
    // Exact comparison works here because 0.75, 1.5 and 2.25 are all representable in binary
    // floating point.
    EXPECT_EQ(FloatValues(straight, times), before);

    // Two bent segments of different length, 2 and 1, so a split has to cope with a span other
    // than 1.
    OwnedKeys curve(BEZIER, {Bezier(0, 0, 0, 0), Bezier(2, 1, 0.5f, -1), Bezier(3, 5, 2, 1)});
    const std::vector<float> samples = {0.1f, 0.3f, 0.6f, 1.0f, 1.7f, 2.0f, 2.5f, 2.9f};
    const std::vector<float> shape = FloatValues(curve, samples);
    // The time 0.6 is u = 0.3 in the first segment. The second insertion then works on the grown
    // array, where 2.25 is u = 0.25 between the keys at 2 and 3.
    ASSERT_TRUE(Insert(curve, 0.6f));
    ASSERT_TRUE(Insert(curve, 2.25f));
    ASSERT_EQ(curve.Count(), 5u);
    const std::vector<float> after = FloatValues(curve, samples);
    // A bent curve goes through rounding when its tangents are recomputed, so a small tolerance
    // replaces the exact comparison used for the straight line.
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_NEAR(after[i], shape[i], 1e-5f) << "t = " << samples[i];
    }
}

TEST(AnimKeyInsert, SplittingABezierPositionSegmentKeepsTheCurve)
{
    // Only the out-tangent of the left key and the in-tangent of the right key shape this segment;
    // the two outer tangents stay at their defaults.
    BezierPositionKey p0;
    p0.m_kOutTan = NiPoint3(1, 0, 0);
    BezierPositionKey p1;
    p1.m_fTime = 1;
    p1.m_kPos = NiPoint3(1, 1, 0.5f);
    p1.m_kInTan = NiPoint3(0, 1, 2);
    OwnedKeys keys(BEZIER, {p0, p1});
    // Position keys are evaluated from stored coefficients, so these must be filled before the
    // first sampling. Without this call the reference points would not describe the curve that the
    // tangents define.
    AnimKeyOps::FillDerived(keys.Content(), BEZIER, keys.Keys(), keys.Count(), keys.Size());
    const float samples[] = {0.1f, 0.3f, 0.45f, 0.8f};
    NiPoint3 before[4];
    for (int i = 0; i < 4; ++i) {
        before[i] = PositionKey::KeyValueAt(samples[i], keys.Keys(), BEZIER, keys.Count(), keys.Size());
    }
    // No FillDerived follows, so the samples below match only if the insertion refreshes the
    // coefficients itself. The sample at 0.3 falls on the new key, 0.1 before it and the other two
    // after it.
    ASSERT_TRUE(Insert(keys, 0.3f));
    for (int i = 0; i < 4; ++i) {
        const NiPoint3 after = PositionKey::KeyValueAt(samples[i], keys.Keys(), BEZIER, keys.Count(), keys.Size());
        EXPECT_NEAR((after - before[i]).Length(), 0.0f, 1e-5f) << "t = " << samples[i];
    }
}

TEST(AnimKeyInsert, InsertionRecomputesTheDerivedFields)
{
    // A key at 1.5 halves the last span and gives the keys at 1 and 2 a new neighbour, so tangents
    // of existing keys have to change as well as those of the new one.
    OwnedKeys keys(AnimKeyType::Tcb, {Tcb(0, 0), Tcb(1, 1), Tcb(2, 0)});
    ASSERT_TRUE(Insert(keys, 1.5f));
    // The four keys are copied and derived again from scratch. If the insertion had left any
    // tangent stale, the copy would differ from the edited array.
    OwnedKeys fresh(AnimKeyType::Tcb, {keys.At<TcbFloatKey>(0), keys.At<TcbFloatKey>(1), keys.At<TcbFloatKey>(2),
                                       keys.At<TcbFloatKey>(3)});
    TcbFloatKey::FillDerived(fresh.Keys(), 4, 28);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(keys.At<TcbFloatKey>(i).Equals(fresh.At<TcbFloatKey>(i))) << "key " << i;
    }
    EXPECT_EQ(keys.At<TcbFloatKey>(2).m_fTension, 0.0f) << "a new key has tension, continuity and bias 0";

    RotationKey q0;
    q0.m_kQuat = NiQuaternion(1, 0, 0, 0);
    RotationKey q1;
    q1.m_fTime = 1;
    // This is a quarter turn about Z with all signs flipped. Its dot product with the identity is
    // -0.7071, so the check below fails unless the insertion negates it.
    q1.m_kQuat = NiQuaternion(-0.70710678f, 0, 0, -0.70710678f);
    OwnedKeys rotations(LINEAR, {q0, q1});
    ASSERT_TRUE(Insert(rotations, 2.0f));
    // The bound i + 1 < 3 gives the pairs (0, 1) and (1, 2) and keeps the second index inside the
    // array.
    for (uint32_t i = 0; i + 1 < 3; ++i) {
        const NiQuaternion& q = rotations.At<RotationKey>(i).m_kQuat;
        EXPECT_GE(NiQuaternion::Dot(q, rotations.At<RotationKey>(i + 1).m_kQuat), 0.0f)
            << "Linear rotations run the sign fix after an insertion";
    }
}

TEST(AnimKeyInsert, AnEulerKeyInsertsOnlyOnAxesThatHaveKeys)
{
    // The three lists are the X, Y and Z tracks. Only Y has keys here, so only axis 1 can accept
    // an insertion.
    const auto keys = test::MakeEulerKeys({}, {MakeFloatKey(0, 0), MakeFloatKey(1, 1)}, {});
    auto& key = keys->At<EulerRotationKey>(0);
    // The remembered index starts at a value other than 0 so that its reset by the insertion can
    // be seen.
    key.m_auiLastIdx[1] = 1;
    ASSERT_TRUE(Insert(*keys, 0.5f));
    // The outer array still holds its one Euler key; the growth from 2 to 3 happens in the key
    // array of axis 1.
    EXPECT_EQ(keys->Count(), 1u);
    EXPECT_EQ(key.m_auiNumKeys[0], 0u);
    EXPECT_EQ(key.m_apkKeys[0], nullptr);
    EXPECT_EQ(key.m_auiNumKeys[2], 0u);
    ASSERT_EQ(key.m_auiNumKeys[1], 3u);
    EXPECT_EQ(key.m_apkKeys[1][1].m_fTime, 0.5f);
    // The new key gets the linear blend halfway between 0 and 1.
    EXPECT_EQ(key.m_apkKeys[1][1].m_fValue, 0.5f);
    EXPECT_EQ(key.m_auiLastIdx[1], 0u);
    EXPECT_FALSE(Insert(*keys, 0.5f)) << "the axis has that time already";

    // For an Euler array a false result does not mean that nothing changed: the outer key is
    // created before it turns out that no axis has keys.
    OwnedKeys empty(AnimKeyContent::Rotation, AnimKeyType::Euler);
    EXPECT_FALSE(Insert(empty, 1.0f)) << "no axis has keys";
    EXPECT_EQ(empty.Count(), 1u) << "but the array now holds one empty Euler key";
    ASSERT_NE(empty.Keys(), nullptr);
}

TEST(AnimKeyInsert, InsertKeysAtMakesSureKeysExistAtBothEnds)
{
    PositionKey a;
    a.m_fTime = 2;
    a.m_kPos = NiPoint3(1, 1, 1);
    PositionKey b;
    b.m_fTime = 5;
    b.m_kPos = NiPoint3(4, 4, 4);
    OwnedKeys points(LINEAR, {a, b});
    // The range reaches past the keys at 2 and 5 on both sides, so one key is added at each end,
    // with the value of the nearest existing key.
    InsertKeysAt(points.Content(), LINEAR, points.Keys(), points.Count(), 0.0f, 10.0f);
    ASSERT_EQ(points.Count(), 4u);
    EXPECT_EQ(points.At<PositionKey>(0).m_fTime, 0.0f);
    EXPECT_EQ(points.At<PositionKey>(0).m_kPos, NiPoint3(1, 1, 1));
    EXPECT_EQ(points.At<PositionKey>(3).m_fTime, 10.0f);
    EXPECT_EQ(points.At<PositionKey>(3).m_kPos, NiPoint3(4, 4, 4));

    OwnedKeys single(LINEAR, {MakeFloatKey(3, 1)});
    AnimKey* before = single.Keys();
    // No key is added at 8. A lone key gives its value at every time, so a second one would not
    // change the animation.
    InsertKeysAt(FLOAT, LINEAR, single.Keys(), single.Count(), 3.0f, 8.0f);
    EXPECT_EQ(single.Keys(), before) << "one key at the start time: nothing to do";
    EXPECT_EQ(single.Count(), 1u);

    const auto euler = test::MakeEulerKeys({MakeFloatKey(1, 1), MakeFloatKey(2, 2)}, {}, {});
    // The X track with times 1 and 2 grows to 0, 1, 2 and 3, while an axis without keys stays
    // empty because it has no value to extend.
    InsertKeysAt(AnimKeyContent::Rotation, AnimKeyType::Euler, euler->Keys(), euler->Count(), 0.0f, 3.0f);
    const auto& key = euler->At<EulerRotationKey>(0);
    ASSERT_EQ(key.m_auiNumKeys[0], 4u);
    EXPECT_EQ(key.m_apkKeys[0][0].m_fTime, 0.0f);
    EXPECT_EQ(key.m_apkKeys[0][3].m_fTime, 3.0f);
    EXPECT_EQ(key.m_aucKeySize[0], 8u);
    EXPECT_EQ(key.m_auiNumKeys[1], 0u);
}

TEST(AnimKeyInsert, CopyKeysInRangeCopiesTheKeysOfTheRangeFromTimeZero)
{
    // Each value is the time plus 10, so a copied key still tells which source key it came from
    // after its time has been shifted.
    OwnedKeys keys(LINEAR, {MakeFloatKey(0, 10), MakeFloatKey(1, 11), MakeFloatKey(2, 12), MakeFloatKey(3, 13)});
    OwnedKeys copy(FLOAT, LINEAR);
    // Both ends of the range are inclusive: the keys at 1 and 2 are copied and their times become
    // 0 and 1.
    CopyKeysInRange(FLOAT, LINEAR, keys.Keys(), keys.Count(), 1.0f, 2.0f, copy.Keys(), copy.Count());
    ASSERT_EQ(copy.Count(), 2u);
    EXPECT_TRUE(copy.At<FloatKey>(0).Equals(MakeFloatKey(0, 11)));
    EXPECT_TRUE(copy.At<FloatKey>(1).Equals(MakeFloatKey(1, 12)));
    EXPECT_TRUE(keys.At<FloatKey>(1).Equals(MakeFloatKey(1, 11))) << "the source is unchanged";

    // No keys are made up at the ends of the range, so a range that falls between two keys yields
    // a null array and a count of 0.
    OwnedKeys none(FLOAT, LINEAR);
    CopyKeysInRange(FLOAT, LINEAR, keys.Keys(), keys.Count(), 1.2f, 1.8f, none.Keys(), none.Count());
    EXPECT_EQ(none.Keys(), nullptr);
    EXPECT_EQ(none.Count(), 0u);

    const auto euler = test::MakeEulerKeys({MakeFloatKey(0, 1), MakeFloatKey(1, 2), MakeFloatKey(2, 3)},
                                           {MakeFloatKey(0.5f, 7), MakeFloatKey(1.25f, 8), MakeFloatKey(3, 9)}, {});
    OwnedKeys cropped(AnimKeyContent::Rotation, AnimKeyType::Euler);
    // Each axis is cropped on its own. X keeps its key at 1, which moves to 0, and Y keeps the one
    // at 1.25.
    CopyKeysInRange(AnimKeyContent::Rotation, AnimKeyType::Euler, euler->Keys(), euler->Count(), 1.0f, 1.5f,
                    cropped.Keys(), cropped.Count());
    ASSERT_EQ(cropped.Count(), 1u);
    const auto& key = cropped.At<EulerRotationKey>(0);
    ASSERT_EQ(key.m_auiNumKeys[0], 1u);
    EXPECT_TRUE(key.m_apkKeys[0][0].Equals(MakeFloatKey(0, 2)));
    ASSERT_EQ(key.m_auiNumKeys[1], 1u);
    // The shift is the start of the range, not the time of the first kept key: 1.25 - 1.0 gives
    // 0.25, so the axes stay in step with each other.
    EXPECT_TRUE(key.m_apkKeys[1][0].Equals(MakeFloatKey(0.25f, 8)));
    EXPECT_EQ(key.m_auiNumKeys[2], 0u);
    EXPECT_EQ(key.m_aucKeySize[0], 8u);
    // An axis without keys has key size 0, while a filled linear axis has the size of its float
    // keys.
    EXPECT_EQ(key.m_aucKeySize[2], 0u);
}
