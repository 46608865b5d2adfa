// The weighted transform blend both transform blend interpolators use: each part over the
// transforms that have it, a missing translate or scale handing its weight to the others, rotations
// on one hemisphere.
#include "engine/animation/interpolators/NiTransformBlend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One call to blend.Add, so a list of these gives the order and the weights of a whole blend. The
// helpers below set a single part each and leave the others as the default constructor made them,
// which is absent.
struct Part {
    NiQuatTransform transform;
    float weight;
};

NiQuatTransform Translate(float x)
{
    NiQuatTransform t;
    t.SetTranslate(NiPoint3(x, 0.0f, 0.0f));
    return t;
}

NiQuatTransform Scale(float s)
{
    NiQuatTransform t;
    t.SetScale(s);
    return t;
}

NiQuatTransform Rotate(const NiQuaternion& q)
{
    NiQuatTransform t;
    t.SetRotate(q);
    return t;
}

} // namespace

TEST(NiTransformBlend, EachPartIsTheWeightedSumOfTheTransformsThatHaveIt)
{
    struct Case {
        const char* what;
        std::vector<Part> parts;
        bool any;
        bool translate;
        float x;
        bool scale;
        float s;
    };
    const NiQuatTransform none;
    // The expected numbers are weighted means over the weights that carry the part. Two translates
    // give 0.5 * 2 + 0.5 * 4 = 3. A lone translate of weight 0.25 gives 0.25 * 2 / 0.25 = 2, not
    // 0.5. The scales give 0.75 * 1 + 0.25 * 5 = 2.
    const Case cases[] = {
        {"two translates", {{Translate(2), 0.5f}, {Translate(4), 0.5f}}, true, true, 3.0f, false, 0.0f},
        {"a transform without translate gives its weight away", {{Translate(2), 0.25f}, {Scale(3), 0.75f}}, true,
         true, 2.0f, true, 3.0f},
        {"an item without value gives its weight away", {{Translate(6), 0.5f}, {none, 0.5f}}, true, true, 6.0f, false,
         0.0f},
        {"weighted scales", {{Scale(1), 0.75f}, {Scale(5), 0.25f}}, true, false, 0.0f, true, 2.0f},
        {"nothing to blend", {{none, 0.5f}, {none, 0.5f}}, false, false, 0.0f, false, 0.0f},
        {"no transform at all", {}, false, false, 0.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        NiTransformBlend blend;
        for (const Part& part : c.parts) {
            blend.Add(part.transform, part.weight);
        }
        // The target starts with a valid translate and scale of 9, so the checks below also prove
        // that Result clears absent parts, even when it returns false.
        NiQuatTransform value(NiPoint3(9, 9, 9), NiQuaternion(), 9.0f);
        EXPECT_EQ(blend.Result(value), c.any) << c.what;
        EXPECT_EQ(value.IsTranslateValid(), c.translate) << c.what;
        EXPECT_EQ(value.IsScaleValid(), c.scale) << c.what;
        EXPECT_FALSE(value.IsRotateValid()) << c.what;
        if (c.translate) {
            EXPECT_FLOAT_EQ(value.GetTranslate().x, c.x) << c.what;
        }
        if (c.scale) {
            EXPECT_FLOAT_EQ(value.GetScale(), c.s) << c.what;
        }
    }
}

TEST(NiTransformBlend, RotationsAreSummedOnOneHemisphereAndNormalised)
{
    // q and -q are the same turn: the second is flipped before it is added.
    const float half = std::sqrt(0.5f);
    NiTransformBlend blend;
    // Added as they stand, the two halves would cancel to a zero quaternion that can't be
    // normalised. The first one added sets the sign, so the result is expected at +half rather
    // than -half.
    blend.Add(Rotate(NiQuaternion(half, 0.0f, 0.0f, half)), 0.5f);
    blend.Add(Rotate(NiQuaternion(-half, 0.0f, 0.0f, -half)), 0.5f);
    NiQuatTransform value;
    ASSERT_TRUE(blend.Result(value));
    ASSERT_TRUE(value.IsRotateValid());
    EXPECT_NEAR(value.GetRotate().m_fW, half, 1e-6f);
    EXPECT_NEAR(value.GetRotate().m_fZ, half, 1e-6f);
    EXPECT_FALSE(value.IsTranslateValid());
}
