// The transform value: absent parts, composition (with its product-of-scales rule), the part-wise
// and true inverses, the stream record in old and new files, and the debug lines.
#include "InterpTestSupport.h"

#include "engine/animation/interpolators/NiQuatTransform.h"
#include "engine/animation/interpolators/NiTransformInterpolator.h"
#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

using test::RotationAboutZ;

namespace {

// The lowest finite float marks an absent part. Unlike a NaN it compares equal to itself, so the
// tests can look for it with plain equality.
constexpr float INVALID = -FLT_MAX;

// Takes the scale first, whereas the constructor takes it last. Keep the order in mind when adding
// cases.
NiQuatTransform Value(float scale, const NiQuaternion& rotate, const NiPoint3& translate)
{
    return NiQuatTransform(translate, rotate, scale);
}

// Allows a small error per axis because rotated translations are rarely exact. The label names the
// failing case.
void ExpectNear(const NiPoint3& actual, const NiPoint3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// The value a transform interpolator read from a one-block file of `version`.
NiQuatTransform LoadedValue(uint32_t version, const test::NifBytes& record, bool expectLoad = true)
{
    test::NifFileSpec spec;
    spec.version = version;
    spec.types = {"NiTransformInterpolator"};
    test::NifBytes block = spec.NewBlock();
    if (version <= NIF_VERSION_10_1_0_113) {
        block.U32(0);  // the old load-group id
    }
    // The link of -1 means no data block, so the interpolator holds nothing but the value under
    // test.
    block.Bytes(record.Data()).I32(-1);
    spec.AddBlock(0, block);
    spec.tops = {0};
    NifStream stream;
    const bool loaded = test::LoadNif(stream, test::BuildNif(spec));
    EXPECT_EQ(loaded, expectLoad) << stream.GetLastErrorText();
    const auto* interpolator = NiTypeCastTo<NiTransformInterpolator>(stream.GetTopObjectAt(0));
    // The value is returned as a copy, so it outlives the local stream. If the cast gives null,
    // the result has every part absent, which a case expecting absent parts could not tell from a
    // good load; the check on the load result covers that.
    return interpolator ? interpolator->GetTransformValue() : NiQuatTransform();
}

// Lays out eight floats: translation, rotation with w first, then scale. The version-dependent
// bytes before and after them are added by the callers.
test::NifBytes Record(const NiPoint3& t, const NiQuaternion& r, float s)
{
    test::NifBytes bytes;
    bytes.F32(t.x).F32(t.y).F32(t.z).F32(r.m_fW).F32(r.m_fX).F32(r.m_fY).F32(r.m_fZ).F32(s);
    return bytes;
}

} // namespace

TEST(NiQuatTransform, ANewValueHasEveryPartAbsent)
{
    const NiQuatTransform value;
    EXPECT_FALSE(value.IsTranslateValid());
    EXPECT_FALSE(value.IsRotateValid());
    EXPECT_FALSE(value.IsScaleValid());
    EXPECT_TRUE(value.IsTransformInvalid());
    EXPECT_EQ(value.GetTranslate(), NiPoint3(INVALID, INVALID, INVALID));
    EXPECT_EQ(value.GetRotate(), NiQuaternion(INVALID, INVALID, INVALID, INVALID));
    EXPECT_EQ(value.GetScale(), INVALID);

    // Only the marker float counts.
    NiQuatTransform marked(NiPoint3(1, 2, 3), NiQuaternion(1, 0, 0, 0), 1.0f);
    // The marker of a translation is x alone, so (1, INVALID, INVALID) still counts as present.
    marked.SetTranslate(NiPoint3(1, INVALID, INVALID));
    EXPECT_TRUE(marked.IsTranslateValid());
    // The marker of a rotation is x as well, not the leading w: w is 1 here and the part is still
    // absent.
    marked.SetRotate(NiQuaternion(1, INVALID, 0, 0));
    EXPECT_FALSE(marked.IsRotateValid());
    marked.InvalidateTranslate();
    marked.InvalidateScale();
    EXPECT_TRUE(marked.IsTransformInvalid());
    // All three parts are absent by now, but the rotation still holds w = 1 and y = z = 0, where a
    // new value has the marker in every float.
    EXPECT_NE(marked, NiQuatTransform()) << "equality compares every float, not only the markers";
    marked.MakeInvalid();
    EXPECT_EQ(marked, NiQuatTransform());
}

// The resulting translation is a's translation plus b's, turned by a's rotation and multiplied by
// the product of both scales. For scales 2 and 3 that is 1 + 1 * (2 * 3) = 7; using a's scale
// alone would give 3.
TEST(NiQuatTransform, ComposeScalesBsTranslationByBothScales)
{
    struct Case {
        const char* what;
        NiQuatTransform a;
        NiQuatTransform b;
        float scale;  // INVALID: the result's scale is absent
        bool rotateValid;
        NiPoint3 translate;  // x INVALID: absent
    };
    const NiQuaternion id = NiQuaternion::IDENTITY;
    const NiQuaternion none = NiQuatTransform::INVALID_ROTATE;
    const NiQuaternion quarter = RotationAboutZ(1.5707964f);
    // An absent scale on one side drops both factors: with b's scale at 3 the second case still
    // gives 1 + 1 = 2. An absent rotation stops the turning but not the scaling, so the third case
    // gives y = 5 * (2 * 1) = 10.
    const Case cases[] = {
        {"scales 2 and 3", Value(2, id, {1, 0, 0}), Value(3, id, {1, 0, 0}), 6, true, {7, 0, 0}},
        {"a's scale absent: factor 1",
         Value(INVALID, id, {1, 0, 0}),
         Value(3, id, {1, 0, 0}),
         INVALID,
         true,
         {2, 0, 0}},
        {"b's rotation absent: b's translation unrotated",
         Value(2, quarter, {1, 0, 0}),
         Value(1, none, {0, 5, 0}),
         2,
         false,
         {1, 10, 0}},
        {"a's rotation absent: b's translation unrotated",
         Value(1, none, {1, 0, 0}),
         Value(1, quarter, {0, 5, 0}),
         1,
         false,
         {1, 5, 0}},
        {"a's translation absent",
         Value(2, id, {INVALID, INVALID, INVALID}),
         Value(3, id, {1, 0, 0}),
         6,
         true,
         {INVALID, INVALID, INVALID}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NiQuatTransform result = NiQuatTransform::Compose(c.a, c.b);
        // Exact comparison works because the scales are small whole numbers or the untouched
        // marker.
        EXPECT_EQ(result.GetScale(), c.scale);
        EXPECT_EQ(result.IsRotateValid(), c.rotateValid);
        if (c.translate.x == INVALID) {
            EXPECT_FALSE(result.IsTranslateValid());
        } else {
            ExpectNear(result.GetTranslate(), c.translate, c.what);
        }
    }

    // With both rotations valid b's translation is turned by a's rotation (its length kept) and the
    // rotations multiply.
    const NiQuatTransform turned = NiQuatTransform::Compose(Value(1, quarter, {0, 0, 0}), Value(1, quarter, {0, 5, 0}));
    EXPECT_NEAR(turned.GetTranslate().Length(), 5.0f, 1e-5f);
    // The absolute value accepts either direction of turn; the test fixes only that y ends up on
    // the x axis.
    EXPECT_GT(std::fabs(turned.GetTranslate().x), 4.9f) << "a quarter turn about z moves y onto x";
    // Two quarter turns about the same axis add up to a half turn, so w and z must match those of
    // a rotation by pi.
    const NiQuaternion half = RotationAboutZ(3.1415927f);
    EXPECT_NEAR(turned.GetRotate().m_fW, half.m_fW, 1e-6f);
    EXPECT_NEAR(turned.GetRotate().m_fZ, half.m_fZ, 1e-6f);
}

// Unlike Compose, no part influences another: scales multiply to 2 * 4 = 8, translations add, and
// the angles add to 0.75.
TEST(NiQuatTransform, CombineWorksPartByPart)
{
    const NiQuatTransform result = NiQuatTransform::Combine(Value(2, RotationAboutZ(0.5f), {1, 2, 3}),
                                                            Value(4, RotationAboutZ(0.25f), {10, 20, 30}));
    EXPECT_EQ(result.GetScale(), 8.0f);
    EXPECT_EQ(result.GetTranslate(), NiPoint3(11, 22, 33)) << "translations added, never rotated";
    EXPECT_NEAR(result.GetRotate().m_fW, RotationAboutZ(0.75f).m_fW, 1e-6f);
    EXPECT_NEAR(result.GetRotate().m_fZ, RotationAboutZ(0.75f).m_fZ, 1e-6f);

    // One absent side is enough to make that part of the result absent. Here a lacks the scale and
    // b lacks the rotation, while the translations still add up.
    const NiQuatTransform partial = NiQuatTransform::Combine(Value(INVALID, RotationAboutZ(0.5f), {1, 2, 3}),
                                                             Value(4, NiQuatTransform::INVALID_ROTATE, {1, 1, 1}));
    EXPECT_FALSE(partial.IsScaleValid());
    EXPECT_FALSE(partial.IsRotateValid());
    EXPECT_EQ(partial.GetTranslate(), NiPoint3(2, 3, 4));
}

TEST(NiQuatTransform, InversesOfPartsAndOfTheWhole)
{
    // The translation is negated and also divided by the scale: -4 * 0.5 = -2.
    const NiQuatTransform inverse = NiQuatTransform::Invert(Value(2, NiQuaternion::IDENTITY, {4, 0, 0}));
    EXPECT_EQ(inverse.GetScale(), 0.5f);
    EXPECT_EQ(inverse.GetTranslate(), NiPoint3(-2, 0, 0));
    EXPECT_EQ(inverse.GetRotate(), NiQuaternion(1, -0.0f, -0.0f, -0.0f));

    // Undoing a rigid transform: composing it with its inverse leaves nothing.
    const NiQuatTransform rigid = Value(1, RotationAboutZ(0.7f), {3, -1, 2});
    // The scale has to be 1 for the translation to cancel, since Compose applies both scales. With
    // scale 2 and translation 4, the inverse holds -2 and the composition would give 4 - 2 * (2 *
    // 0.5) = 2.
    const NiQuatTransform none = NiQuatTransform::Compose(rigid, NiQuatTransform::Invert(rigid));
    ExpectNear(none.GetTranslate(), NiPoint3(0, 0, 0), "translation undone");
    EXPECT_NEAR(none.GetRotate().m_fW, 1.0f, 1e-6f);
    EXPECT_NEAR(none.GetScale(), 1.0f, 1e-6f);

    // An absent scale counts as 1, an absent rotation as none; both stay absent.
    const NiQuatTransform bare = NiQuatTransform::Invert(Value(INVALID, NiQuatTransform::INVALID_ROTATE, {4, 0, 0}));
    EXPECT_FALSE(bare.IsScaleValid());
    EXPECT_FALSE(bare.IsRotateValid());
    EXPECT_EQ(bare.GetTranslate(), NiPoint3(-4, 0, 0));

    // Each part is inverted on its own, so the translation is not divided by the scale of 4
    // either.
    const NiQuatTransform parts = NiQuatTransform::InvertParts(Value(4, RotationAboutZ(0.5f), {1, -2, 3}));
    EXPECT_EQ(parts.GetScale(), 0.25f);
    EXPECT_EQ(parts.GetTranslate(), NiPoint3(-1, 2, -3)) << "negated, not rotated";
    EXPECT_EQ(parts.GetRotate(), RotationAboutZ(0.5f).Conjugate());
    // An absent part must be passed over, not negated: the negated marker would be a different
    // float and the part would count as present.
    EXPECT_TRUE(NiQuatTransform::InvertParts(NiQuatTransform()).IsTransformInvalid());
}

TEST(NiQuatTransform, OldFilesStoreValidityBytesThatMarkPartsAbsent)
{
    const NiPoint3 t(1, 2, 3);
    const NiQuaternion r(1, 0, 0, 0);
    struct Case {
        const char* what;
        uint32_t version;
        std::vector<uint8_t> flags;  // written after the record
        bool translate, rotate, scale;
    };
    const Case cases[] = {
        {"10.1.0.109, rotation flag false", NIF_VERSION_10_1_0_109, {1, 0, 1}, true, false, true},
        {"10.1.0.109, every flag false", NIF_VERSION_10_1_0_109, {0, 0, 0}, false, false, false},
        {"10.1.0.109, every flag true", NIF_VERSION_10_1_0_109, {1, 1, 1}, true, true, true},
        {"10.1.0.110 stores no flags", NIF_VERSION_10_1_0_110, {}, true, true, true},
        {"the current version stores no flags", NIF_VERSION_CURRENT, {}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::NifBytes record = Record(t, r, 2.0f);
        // The flags go between the record and the link that LoadedValue appends. An empty list
        // adds nothing, which is the newer layout.
        record.Bytes(c.flags);
        const NiQuatTransform value = LoadedValue(c.version, record);
        EXPECT_EQ(value.IsTranslateValid(), c.translate);
        EXPECT_EQ(value.IsRotateValid(), c.rotate);
        EXPECT_EQ(value.IsScaleValid(), c.scale);
        // A part whose flag is false has had its marker overwritten, so its stored floats are
        // compared only when it stays present.
        if (c.translate) {
            EXPECT_EQ(value.GetTranslate(), t);
        }
        if (c.rotate) {
            EXPECT_EQ(value.GetRotate(), r);
        }
    }
    // Only the marker float is overwritten.
    test::NifBytes record = Record(t, r, 2.0f);
    // The flag order follows the record: translation, rotation, scale. Only the rotation is
    // switched off.
    record.U8(1).U8(0).U8(1);
    EXPECT_EQ(LoadedValue(NIF_VERSION_10_1_0_109, record).GetRotate(), NiQuaternion(1, INVALID, 0, 0));
}

TEST(NiQuatTransform, SavingWritesTheThreePartsOnly)
{
    test::NifFileSpec spec;
    spec.types = {"NiTransformInterpolator"};
    // The expected block is put together by hand: eight floats and an empty link, with no flag
    // bytes. The files are compared byte for byte, so one extra byte would fail the test.
    spec.AddBlock(0, spec.NewBlock().Bytes(Record({1, 2, 3}, {1, 0, 0, 0}, INVALID).Data()).I32(-1));
    spec.tops = {0};
    NiPointer<NiTransformInterpolator> interpolator(
        new NiTransformInterpolator(Value(INVALID, NiQuaternion::IDENTITY, {1, 2, 3})));
    EXPECT_EQ(test::SaveNif({interpolator}), test::BuildNif(spec)) << "an absent scale is written as its marker";
}

TEST(NiQuatTransform, DebugLinesUseTheEngineFormats)
{
    NiDebugStringList list;
    Value(2.5f, NiQuaternion(1, 0, 0, 0), {1, -2, 0.5f}).CollectDebugStrings(list);
    // Whole numbers print without decimals, and the rotation line uses a colon where the other two
    // parts use an equals sign. The text is compared exactly.
    EXPECT_EQ(test::TakeDebugLines(list),
              (std::vector<std::string>{"--- NiQuatTransform ---", "m_kTranslate = (1,-2,0.5)",
                                        "m_kRotate: (w=1,x=0,y=0,z=0)", "m_fScale = 2.5"}));
}
