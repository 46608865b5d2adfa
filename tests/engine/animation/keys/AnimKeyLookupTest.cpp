// The two time lookups: the per-frame hinted search and the clamped plain lookup.
#include "KeyTestSupport.h"

#include "engine/animation/keys/BoolKey.h"
#include "engine/animation/keys/ColorKey.h"
#include "engine/animation/keys/PositionKey.h"
#include "engine/animation/keys/RotationKey.h"

#include <gtest/gtest.h>

#include <vector>

using test::MakeFloatKey;
using test::OwnedKeys;

namespace {

// The tests evaluate small key arrays at chosen times and check both the value and the index that
// the search leaves behind. The hinted lookup starts at the index the caller passes in and writes
// back where it stopped, so the hint is state that travels from one call to the next; the plain
// lookup takes no hint. Short arrays cover the edges: no keys, one key, times outside the range
// and stale hints. An Euler array keeps such indices inside its key, one per axis, and leaves the
// caller's hint alone.
constexpr AnimKeyType LINEAR = AnimKeyType::Linear;

} // namespace

TEST(AnimKeyLookup, HintedAndPlainLookupsOverTwoLinearFloatKeys)
{
    // One row holds the expected results of both lookups for the same time. The hint columns apply
    // only to the hinted one.
    struct Case {
        float t;
        uint32_t hintIn;
        float hinted;
        uint32_t hintOut;
        float plain;
        const char* what;
    };
    // The lookups differ before the first key. At t = -1 the hinted one gets u = -1 and
    // extrapolates to 0 + (-1) * 10 = -10, while the plain one returns the first value, 0. After
    // the last key both hold 10.
    const Case cases[] = {
        {0.5f, 0, 5.0f, 0, 5.0f, "between the keys"},
        {1.0f, 0, 10.0f, 0, 10.0f, "on the second key: pair (0, 1) at u = 1"},
        {-1.0f, 0, -10.0f, 0, 0.0f, "before the first key: extrapolated, plain clamps"},
        {2.0f, 0, 10.0f, 1, 10.0f, "after the last key: the walk ends on the last key"},
        {0.5f, 5, 5.0f, 0, 5.0f, "a stale hint beyond the array restarts at 0"},
        {0.5f, 1, 5.0f, 0, 5.0f, "a hint later than t restarts at 0"},
        {0.0f, 0, 0.0f, 0, 0.0f, "on the first key"},
    };
    OwnedKeys keys(LINEAR, {MakeFloatKey(0, 0), MakeFloatKey(1, 10)});
    for (const Case& c : cases) {
        // The lookup overwrites its hint, so each row works on a copy of its starting value.
        uint32_t hint = c.hintIn;
        EXPECT_FLOAT_EQ(FloatKey::KeyValueAtWithHint(c.t, keys.Keys(), LINEAR, 2, hint, 8), c.hinted) << c.what;
        EXPECT_EQ(hint, c.hintOut) << c.what;
        EXPECT_FLOAT_EQ(FloatKey::KeyValueAt(c.t, keys.Keys(), LINEAR, 2, 8), c.plain) << c.what;
    }
}

TEST(AnimKeyLookup, TheWalkMovesForwardFromTheHint)
{
    // The slopes of the three segments are 1, 3 and 5, so a lookup that picks the wrong segment
    // also returns a wrong value.
    OwnedKeys keys(LINEAR, {MakeFloatKey(0, 0), MakeFloatKey(1, 1), MakeFloatKey(2, 4), MakeFloatKey(3, 9)});
    // The hint lives outside the loop and is carried from one time to the next, as in playback.
    uint32_t hint = 0;
    // The first four times run forward: 2.75 stays in segment 2 and gives 4 + 0.75 * 5 = 7.75. The
    // last time lies before the key at the hint, so the search starts again at 0.
    const float times[] = {0.5f, 1.5f, 2.5f, 2.75f, 0.25f};
    const uint32_t hints[] = {0, 1, 2, 2, 0};
    const float values[] = {0.5f, 2.5f, 6.5f, 7.75f, 0.25f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(FloatKey::KeyValueAtWithHint(times[i], keys.Keys(), LINEAR, 4, hint, 8), values[i]);
        EXPECT_EQ(hint, hints[i]) << "t = " << times[i];
    }
}

TEST(AnimKeyLookup, ASingleKeyAnswersItsValueAtEveryTime)
{
    OwnedKeys floats(LINEAR, {MakeFloatKey(1, 7)});
    PositionKey point;
    point.m_fTime = 1;
    point.m_kPos = NiPoint3(1, 2, 3);
    OwnedKeys points(LINEAR, {point});
    // The times lie before, on and after the only key at 1.
    for (float t : {-5.0f, 1.0f, 9.0f}) {
        // A hint of 3 is outside a one-key array. It must be neither used as an index nor
        // corrected.
        uint32_t hint = 3;
        EXPECT_EQ(FloatKey::KeyValueAtWithHint(t, floats.Keys(), LINEAR, 1, hint, 8), 7.0f);
        EXPECT_EQ(hint, 3u) << "one key: the hint is not touched";
        EXPECT_EQ(FloatKey::KeyValueAt(t, floats.Keys(), LINEAR, 1, 8), 7.0f);
        EXPECT_EQ(PositionKey::KeyValueAtWithHint(t, points.Keys(), LINEAR, 1, hint, 16), NiPoint3(1, 2, 3));
        EXPECT_EQ(PositionKey::KeyValueAt(t, points.Keys(), LINEAR, 1, 16), NiPoint3(1, 2, 3));
    }
}

TEST(AnimKeyLookup, AnArrayWithoutKeysGivesTheContentsEmptyValue)
{
    uint32_t hint = 0;
    // With a count of 0 the null array must not be read, so each content type needs a value of its
    // own to return.
    EXPECT_EQ(FloatKey::KeyValueAt(1, nullptr, LINEAR, 0, 8), 0.0f);
    EXPECT_EQ(PositionKey::KeyValueAt(1, nullptr, LINEAR, 0, 16), NiPoint3(0, 0, 0));
    EXPECT_EQ(RotationKey::KeyValueAt(1, nullptr, LINEAR, 0, 20), NiQuaternion(1, 0, 0, 0));
    // An Euler array is normally answered by its first key, so the check for a count of 0 has to
    // come before that key is read.
    EXPECT_EQ(RotationKey::KeyValueAt(1, nullptr, AnimKeyType::Euler, 0, 72), NiQuaternion(1, 0, 0, 0));
    // The empty colour is opaque black, not all zeros.
    EXPECT_EQ(ColorKey::KeyValueAt(1, nullptr, LINEAR, 0, 20), NiColorRGBA(0, 0, 0, 1));
    EXPECT_FALSE(BoolKey::KeyValueAt(1, nullptr, AnimKeyType::Step, 0, 8));
    EXPECT_EQ(FloatKey::KeyValueAtWithHint(1, nullptr, LINEAR, 0, hint, 8), 0.0f);
}

TEST(AnimKeyLookup, StepKeysHoldTheLeftValueUntilTheNextKeysTime)
{
    OwnedKeys keys(AnimKeyType::Step, {MakeFloatKey(0, 1), MakeFloatKey(1, 2), MakeFloatKey(2, 3)});
    // The pairs at 0.99 and 1.0 pin down the switch: the new value counts from exactly the time of
    // its key. The last pair holds the final value beyond the array.
    const std::vector<std::pair<float, float>> cases = {{0.0f, 1}, {0.99f, 1}, {1.0f, 2},
                                                        {1.5f, 2}, {2.0f, 3},  {5.0f, 3}};
    for (const auto& [t, value] : cases) {
        // Starting each search at 0 makes the later times walk over several keys.
        uint32_t hint = 0;
        EXPECT_EQ(FloatKey::KeyValueAtWithHint(t, keys.Keys(), AnimKeyType::Step, 3, hint, 8), value) << t;
    }
}

TEST(AnimKeyLookup, ABoolLookupPastTheLastKeyEndsTheHintOnTheLastInterval)
{
    BoolKey off;
    off.m_fTime = 0;
    BoolKey on;
    on.m_fTime = 1;
    on.m_bValue = true;
    OwnedKeys keys(AnimKeyType::Step, {off, on});
    // The same hint goes through both lookups, so the second one starts where the first one
    // stopped.
    uint32_t hint = 0;
    EXPECT_FALSE(BoolKey::KeyValueAtWithHint(0.5f, keys.Keys(), AnimKeyType::Step, 2, hint, 8));
    EXPECT_EQ(hint, 0u);
    // Time 4 is beyond the last key, and the walk ends on index 1. A caller can compare the hint
    // before and after the call to see that a key was passed.
    EXPECT_TRUE(BoolKey::KeyValueAtWithHint(4.0f, keys.Keys(), AnimKeyType::Step, 2, hint, 8));
    EXPECT_EQ(hint, 1u) << "a timeline learns that the walk passed the key at 1";
}

TEST(AnimKeyLookup, ColorAndRotationKeysBlendBetweenTheirNeighbours)
{
    ColorKey c0;
    c0.m_kColor = NiColorRGBA(0, 1, 0, 1);
    ColorKey c1;
    // With keys at 0 and 2, time 0.5 is u = 0.25. Green goes 1 + 0.25 * (0 - 1) = 0.75, and alpha
    // is blended the same way as the colour channels.
    c1.m_fTime = 2;
    c1.m_kColor = NiColorRGBA(1, 0, 0.5f, 0);
    OwnedKeys colors(LINEAR, {c0, c1});
    uint32_t hint = 0;
    EXPECT_EQ(ColorKey::KeyValueAtWithHint(0.5f, colors.Keys(), LINEAR, 2, hint, 20),
              NiColorRGBA(0.25f, 0.75f, 0.125f, 0.75f));

    RotationKey q0;
    q0.m_kQuat = NiQuaternion(1, 0, 0, 0);
    RotationKey q1;
    q1.m_fTime = 1;
    // A quarter turn about Z. Halfway lies 45 degrees, whose quaternion is cos 22.5 = 0.9239 and
    // sin 22.5 = 0.3827.
    q1.m_kQuat = NiQuaternion(0.70710678f, 0, 0, 0.70710678f);
    OwnedKeys rotations(LINEAR, {q0, q1});
    const NiQuaternion half = RotationKey::KeyValueAt(0.5f, rotations.Keys(), LINEAR, 2, 20);
    EXPECT_EQ(half, NiQuaternion::Slerp(0.5f, q0.m_kQuat, q1.m_kQuat)) << "the engine's own blend";
    // The tolerance is much wider than float rounding, which leaves room for a blend that only
    // approximates the exact spherical one.
    EXPECT_NEAR(half.m_fW, 0.9238795f, 2e-3f);
    EXPECT_NEAR(half.m_fZ, 0.3826834f, 2e-3f);
}

TEST(AnimKeyLookup, AnEulerArrayIsEvaluatedByItsFirstKeyWhateverTheCount)
{
    // Only Z has keys, running from 0 to pi. At 0.5 the angle is pi/2, so w and z are both
    // cos(pi/4) = 0.7071.
    const auto keys = test::MakeEulerKeys({}, {}, {MakeFloatKey(0, 0), MakeFloatKey(1, 3.14159265f)});
    uint32_t hint = 7;
    // The key size is passed as 0, which works because an Euler array is read through its first
    // key and needs no stride.
    const NiQuaternion q = RotationKey::KeyValueAtWithHint(0.5f, keys->Keys(), AnimKeyType::Euler, 1, hint, 0);
    EXPECT_EQ(hint, 7u) << "the Euler key keeps hints of its own";
    EXPECT_NEAR(q.m_fW, 0.70710678f, 1e-6f);
    EXPECT_NEAR(q.m_fZ, 0.70710678f, 1e-6f);
    EXPECT_EQ(keys->At<EulerRotationKey>(0).m_auiLastIdx[2], 0u);
    // The plain lookup moves the axis index too, so evaluating an Euler array changes the key even
    // without a caller's hint. At the last angle, pi, the result is w = cos(pi/2) = 0 and z = 1.
    const NiQuaternion late = RotationKey::KeyValueAt(5.0f, keys->Keys(), AnimKeyType::Euler, 1, 0);
    EXPECT_NEAR(late.m_fW, 0.0f, 1e-6f) << "the axis track clamps at its last key";
    EXPECT_NEAR(late.m_fZ, 1.0f, 1e-6f);
    EXPECT_EQ(keys->At<EulerRotationKey>(0).m_auiLastIdx[2], 1u);
}
