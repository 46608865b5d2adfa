// The transform controller: a node driven through Update at sampled times (valid parts only, the
// scale as its absolute value), pose and blend interpolators, SetConstantValue on the transform
// interpolator, the data link of 10.1.0.103 files and the saved form of empty transform data.
#include "InterpTestSupport.h"

#include "engine/animation/interpolators/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/interpolators/NiBlendTransformInterpolator.h"
#include "engine/animation/controllers/NiTransformController.h"
#include "engine/animation/interpolators/NiTransformInterpolator.h"
#include "engine/animation/keys/PositionKey.h"
#include "engine/animation/keys/RotationKey.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using test::MakeFloatKey;
using test::MakeKey;
using test::NewKeys;
using test::NifBytes;
using test::NifFileSpec;
using test::RotationAboutZ;

namespace {

using T = AnimKeyType;

// The caller owns the returned node. Its rotation stays as the NiNode constructor left it, so the
// tests compare only translation and scale against known starting values.
NiPointer<NiNode> NodeAt(const NiPoint3& translate, float scale)
{
    NiPointer<NiNode> node(new NiNode());
    node->SetTranslate(translate);
    node->SetScale(scale);
    return node;
}

// A controller on `node` over `data`, its key times taken from the data.
NiTransformController* Drive(NiNode* node, NiTransformData* data)
{
    // The function returns a plain pointer, so after SetTarget the controller's life depends on
    // its place in the node's controller list; callers must keep the node alive while they use the
    // result.
    auto* controller = new NiTransformController();
    controller->PutInterpolator(new NiTransformInterpolator(data), 0);
    // This must follow PutInterpolator, because the time bounds are read from the keys of the
    // interpolator that was put in. Without it the controller would keep its initial bounds
    // instead of the 0 to 1 of the test keys.
    controller->RefreshKeyTimeBounds();
    controller->SetTarget(node);
    return controller;
}

} // namespace

// Two nodes are driven side by side, one with only a rotation track and one with only a scale
// track. Whatever a track does not supply must come through every Update unchanged, so each node
// starts with a translation that no default value could imitate.
TEST(NiTransformController, WritesOnlyTheValidPartsAndTheScaleAsItsMagnitude)
{
    // A rotation-only track: translation and scale stay as the node had them.
    NiPointer<NiNode> turning = NodeAt({1, 2, 3}, 1.5f);
    NiPointer<NiTransformData> rotation(new NiTransformData());
    // The angle grows from 0 to 1 radian over one second, so the expected angle at a sample equals
    // its time. The count passed next to the array must match the number of keys in the list.
    rotation->ReplaceRotationKeys(NewKeys(T::Linear, {MakeKey<RotationKey>(0, RotationAboutZ(0)),
                                                      MakeKey<RotationKey>(1, RotationAboutZ(1))}),
                                  2, T::Linear);
    NiTransformController* turner = Drive(turning, rotation);

    // A scale track through negative values: written as their magnitude.
    NiPointer<NiNode> scaling = NodeAt({4, 5, 6}, 1.0f);
    NiPointer<NiTransformData> scale(new NiTransformData());
    // The interpolated scale is 1 - 3t, which turns negative after t = 1/3. At 0.5 it is -0.5 and
    // at 0.75 it is -1.25, and the node must receive 0.5 and 1.25.
    scale->ReplaceScaleKeys(NewKeys(T::Linear, {MakeFloatKey(0, 1), MakeFloatKey(1, -2)}), 2, T::Linear);
    NiTransformController* scaler = Drive(scaling, scale);

    // The times run from the first key to the last, both included. The last three rows lie where
    // the raw scale is negative, so they fail if the sign is written through.
    const struct {
        float time;
        float angle;  // of the turning node
        float scale;  // of the scaling node
    } samples[] = {{0.0f, 0.0f, 1.0f}, {0.5f, 0.5f, 0.5f}, {0.75f, 0.75f, 1.25f}, {1.0f, 1.0f, 2.0f}};
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.time);
        turner->Update(sample.time);
        scaler->Update(sample.time);
        NiQuaternion turned;
        turned.FromMatrix(turning->GetRotate());
        // A quaternion and its negative describe the same rotation, and the conversion from the
        // matrix may return either one. Comparing magnitudes of the z component accepts both; for
        // 1 radian that component is sin(0.5), about 0.479.
        EXPECT_NEAR(std::abs(turned.m_fZ), std::abs(RotationAboutZ(sample.angle).m_fZ), 1e-3f);
        EXPECT_EQ(turning->GetTranslate(), NiPoint3(1, 2, 3)) << "no position track";
        EXPECT_EQ(turning->GetScale(), 1.5f) << "no scale track";
        EXPECT_NEAR(scaling->GetScale(), sample.scale, 1e-5f);
        EXPECT_EQ(scaling->GetTranslate(), NiPoint3(4, 5, 6));
    }

    // A failing interpolator (no value at all) leaves the node alone.
    NiPointer<NiNode> still = NodeAt({7, 8, 9}, 3.0f);
    NiPointer<NiTransformController> idle(new NiTransformController());
    // An interpolator built without arguments has neither data nor a constant value, so its update
    // has nothing to deliver and the controller must skip the write altogether.
    idle->PutInterpolator(new NiTransformInterpolator(), 0);
    idle->SetTarget(still);
    idle->Update(0.5f);
    EXPECT_EQ(still->GetTranslate(), NiPoint3(7, 8, 9));
    EXPECT_EQ(still->GetScale(), 3.0f);
    // The answer concerns the kind of controller, not its current output: it is true although the
    // update just before wrote nothing.
    EXPECT_TRUE(idle->AffectsTransform());
    for (NiNode* node : {turning.Get(), scaling.Get(), still.Get()}) {
        // Each node carries exactly one controller here, so the head of its list is the one to
        // release. Clearing the target undoes the link made by SetTarget while node and controller
        // both still exist.
        node->GetControllers()->SetTarget(nullptr);
    }
}

// Covers the parts of the controller that build or check interpolators: which targets and
// interpolators it accepts, the pose taken from the target, and the choice between the two blend
// classes.
TEST(NiTransformController, TargetsPosesAndBlends)
{
    NiPointer<NiTransformController> controller(new NiTransformController());
    NiPointer<NiNode> node = NodeAt({1, 0, 0}, 2.0f);
    NiPointer<NiMaterialProperty> material(new NiMaterialProperty());
    // These checks run before SetTarget, so the answer has to come from the argument alone. Null
    // is refused rather than treated as a target still to be set.
    EXPECT_TRUE(controller->AcceptsInterpTarget(node));
    EXPECT_FALSE(controller->AcceptsInterpTarget(material));
    EXPECT_FALSE(controller->AcceptsInterpTarget(nullptr));
    controller->SetTarget(node);

    // The pose is read from the current target, which is why SetTarget comes first. Translation
    // (1, 0, 0) and scale 2 are the values given to NodeAt above.
    const NiInterpolatorPtr pose(controller->MakePoseInterpolator(0));
    // This is a second view of the object that `pose` owns, so it stays valid as long as `pose`
    // does, and it shows the later change made by MatchPoseToTarget.
    const auto* transformPose = NiTypeCastTo<NiTransformInterpolator>(pose);
    ASSERT_NE(transformPose, nullptr);
    EXPECT_EQ(transformPose->GetTransformValue().GetTranslate(), NiPoint3(1, 0, 0));
    EXPECT_EQ(transformPose->GetTransformValue().GetScale(), 2.0f);
    EXPECT_TRUE(controller->AcceptsInterpolator(pose, 0));
    EXPECT_FALSE(controller->AcceptsInterpolator(NiInterpolatorPtr(new test::TestProbeInterpolator()), 0));

    // MatchPoseToTarget pins a transform interpolator to the node as it is now.
    node->SetTranslate({0, 5, 0});
    // The interpolator made earlier does not follow the node by itself. It holds (1, 0, 0) until
    // this call copies the new translation into it.
    controller->MatchPoseToTarget(pose, 0);
    EXPECT_EQ(transformPose->GetTransformValue().GetTranslate(), NiPoint3(0, 5, 0));

    // The two calls differ only in the third argument, which selects the accumulating class.
    const NiBlendInterpolatorPtr plain(controller->MakeBlendInterpolator(0, true, false, 0, 2));
    const NiBlendInterpolatorPtr accumulating(controller->MakeBlendInterpolator(0, true, true, 0, 2));
    // Comparing the type name is exact, whereas a cast would also succeed for a class derived from
    // the plain blend.
    EXPECT_EQ(plain->GetType()->GetName(), std::string("NiBlendTransformInterpolator"));
    EXPECT_NE(NiTypeCastTo<NiBlendAccumTransformInterpolator>(accumulating), nullptr);
    // Locals are destroyed in reverse order, so `node` is released before `controller`. The link
    // between them is cleared first, while both are alive.
    controller->SetTarget(nullptr);
}

// The value passed in acts part by part. A valid part replaces the stored constant and empties the
// matching key track; an invalid part leaves both as they are. Two calls with complementary parts
// show this from both sides.
TEST(NiTransformInterpolator, SetConstantValueClearsOnlyTheTracksOfValidParts)
{
    NiPointer<NiTransformData> data(new NiTransformData());
    data->ReplacePositionKeys(
        NewKeys(T::Linear, {MakeKey<PositionKey>(0, {0, 0, 0}), MakeKey<PositionKey>(1, {1, 1, 1})}), 2, T::Linear);
    data->ReplaceRotationKeys(NewKeys(T::Linear, {MakeKey<RotationKey>(0, RotationAboutZ(0)),
                                                  MakeKey<RotationKey>(1, RotationAboutZ(1))}),
                              2, T::Linear);
    data->ReplaceScaleKeys(NewKeys(T::Linear, {MakeFloatKey(0, 1), MakeFloatKey(1, 2)}), 2, T::Linear);
    // The interpolator works on this very data object, not on a copy, so the test can watch the
    // key counts through `data` after each call.
    NiPointer<NiTransformInterpolator> interpolator(new NiTransformInterpolator(data));

    // A new NiQuatTransform has no valid part, and SetTranslate makes just the translation valid.
    // Only the position track may therefore lose its keys.
    NiQuatTransform translateOnly;
    translateOnly.SetTranslate({3, 4, 5});
    interpolator->SetConstantValue(translateOnly);
    EXPECT_EQ(data->GetNumPosKeys(), 0u);
    EXPECT_EQ(data->GetNumRotKeys(), 2u);
    EXPECT_EQ(data->GetNumScaleKeys(), 2u);
    EXPECT_EQ(interpolator->GetTransformValue().GetTranslate(), NiPoint3(3, 4, 5));
    // Rotation is still driven by its two keys, so no constant rotation has been stored yet.
    EXPECT_FALSE(interpolator->GetTransformValue().IsRotateValid());

    // Translation is left invalid here, so the second call must keep the (3, 4, 5) stored by the
    // first one.
    NiQuatTransform rest;
    rest.SetRotate(RotationAboutZ(0.5f));
    rest.SetScale(4.0f);
    interpolator->SetConstantValue(rest);
    EXPECT_EQ(data->GetNumRotKeys(), 0u);
    EXPECT_EQ(data->GetNumScaleKeys(), 0u);
    NiQuatTransform value;
    // All three tracks are empty now, yet the update succeeds because each part has a constant to
    // fall back on. Time 0.5 lies between the former keys, where leftover keys would give (0.5,
    // 0.5, 0.5) and 1.5 instead.
    ASSERT_TRUE(interpolator->UpdateTransform(0.5f, nullptr, value));
    EXPECT_EQ(value.GetTranslate(), NiPoint3(3, 4, 5));
    EXPECT_EQ(value.GetScale(), 4.0f);
}

// Builds the older layout by hand, in which the controller links its transform data directly.
// Loading must wrap that data in an interpolator, and the variants below cover a null link and a
// link to the wrong kind of object.
TEST(NiTransformController, AnOldFileLinksTransformDataThatBecomesAnInterpolator)
{
    NifFileSpec spec;
    spec.version = NifPackVersion(10, 1, 0, 103);
    spec.types = {"NiTransformController", "NiTransformData"};
    NifBytes controller = spec.NewBlock();
    // Every hand-made block in this test starts with one zero word ahead of the class's own
    // fields; leaving it out would shift everything that follows.
    controller.U32(0);
    controller.I32(-1).U16(NiTimeController::DEFAULT_FLAGS).F32(1).F32(0).F32(0).F32(1).I32(-1);
    // Links are block indices, so 1 refers to the data block added second. A null link is written
    // as -1, as in the controller fields above.
    controller.I32(1);  // the data link
    spec.AddBlock(0, controller);
    NifBytes data = spec.NewBlock();
    data.U32(0);
    data.U32(0);                                                                  // no rotation keys
    // Each key is a time followed by x, y and z, so the track runs from (0, 0, 0) at time 0 to (2,
    // 0, 0) at time 1. A track with no keys has no key type word, which is why this count follows
    // the zero rotation count directly.
    data.U32(2).U32(static_cast<uint32_t>(T::Linear)).F32(0).F32(0).F32(0).F32(0)  // position keys
        .F32(1).F32(2).F32(0).F32(0);
    data.U32(1).U32(static_cast<uint32_t>(T::Linear)).F32(0).F32(3);              // one scale key
    spec.AddBlock(1, data);
    spec.tops = {0};

    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
    // The stream stays in scope for the rest of the test, because this plain pointer refers to an
    // object the stream loaded.
    auto* loaded = NiTypeCastTo<NiTransformController>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    auto* interpolator = NiTypeCastTo<NiTransformInterpolator>(loaded->GetInterpolator());
    ASSERT_NE(interpolator, nullptr);
    ASSERT_NE(interpolator->GetTransformData(), nullptr) << "the position track is not constant";
    EXPECT_EQ(interpolator->GetTransformData()->GetNumPosKeys(), 2u);
    // A track with a single key never changes, so loading turns it into the constant 3 and drops
    // the key. The position track has two different keys and has to stay.
    EXPECT_EQ(interpolator->GetTransformData()->GetNumScaleKeys(), 0u) << "collapsed at once";
    EXPECT_EQ(interpolator->GetTransformValue().GetScale(), 3.0f);

    // Saved again: the current form, the interpolator linked and no data link after it.
    const std::vector<uint8_t> saved = test::SaveNif({loaded});
    NifStream again;
    ASSERT_TRUE(test::LoadNif(again, saved)) << again.GetLastErrorText();
    auto* reloaded = NiTypeCastTo<NiTransformController>(again.GetTopObjectAt(0));
    ASSERT_NE(reloaded, nullptr);
    // Equality across the two loads shows that the conversion loses nothing: what was built from
    // the old layout equals what is read from the current one.
    EXPECT_TRUE(reloaded->IsEqualTo(loaded));
    EXPECT_NE(NiTypeCastTo<NiTransformInterpolator>(reloaded->GetInterpolator()), nullptr);

    // A null data link still gives an interpolator (without data); a link of another kind fails.
    NifFileSpec none = spec;
    // Dropping the second block leaves just the controller. The type table is cut to match below,
    // since the block refers to its type by index 0.
    none.blocks.resize(1);
    NifBytes nullLink = spec.NewBlock();
    // The fields are those of the first controller, except that the final data link is -1 instead
    // of 1.
    nullLink.U32(0).I32(-1).U16(NiTimeController::DEFAULT_FLAGS).F32(1).F32(0).F32(0).F32(1).I32(-1).I32(-1);
    none.blocks[0] = {0, nullLink.Data(), {}};
    none.types = {"NiTransformController"};
    NifStream empty;
    ASSERT_TRUE(test::LoadNif(empty, test::BuildNif(none))) << empty.GetLastErrorText();
    auto* bare = NiTypeCastTo<NiTransformController>(empty.GetTopObjectAt(0));
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(NiTypeCastTo<NiTransformInterpolator>(bare->GetInterpolator()), nullptr);
    EXPECT_EQ(NiTypeCastTo<NiTransformInterpolator>(bare->GetInterpolator())->GetTransformData(), nullptr);

    NifFileSpec wrong = spec;
    // Block 0 keeps its link to index 1, but that block is now a NiFloatData. The link resolves to
    // an existing object of a class the controller cannot use.
    wrong.types = {"NiTransformController", "NiFloatData"};
    // The leading word and a zero key count form a complete, empty NiFloatData, so the load fails
    // because of the link and not because the block is cut short.
    wrong.blocks[1] = {1, spec.NewBlock().U32(0).U32(0).Data(), {}};
    NifStream failing;
    EXPECT_FALSE(test::LoadNif(failing, test::BuildNif(wrong)));
    EXPECT_EQ(failing.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
}

// Pins the byte layout of transform data with no keys: one zero count for each track, with no key
// type word behind it.
TEST(NiTransformData, ThreeEmptyTracksSaveAsThreeZeroWords)
{
    NiPointer<NiTransformData> data(new NiTransformData());
    const std::vector<uint8_t> saved = test::SaveNif({data});
    // The only block ends the object section, just before the top-object list (a count and a link).
    ASSERT_GE(saved.size(), 20u);
    // The last 8 bytes are the top-object list, a 4-byte count and one 4-byte link. The 12 bytes
    // before them are the three key counts.
    EXPECT_EQ(std::vector<uint8_t>(saved.end() - 20, saved.end() - 8), std::vector<uint8_t>(12, 0));
    const NiObjectPtr reloaded = test::RoundTrip(data);
    auto* empty = NiTypeCastTo<NiTransformData>(reloaded);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetNumRotKeys(), 0u);
    EXPECT_EQ(empty->GetNumPosKeys(), 0u);
    EXPECT_EQ(empty->GetNumScaleKeys(), 0u);
    EXPECT_TRUE(empty->IsEqualTo(data));

    // The same file with one more key count: the block is exactly three words.
    NiPointer<NiTransformData> keyed(new NiTransformData());
    // The count word exists in both files, so one scale key adds only the 4-byte key type and 8
    // bytes for its time and value, 12 in total.
    keyed->ReplaceScaleKeys(NewKeys(T::Linear, {MakeFloatKey(0, 1)}), 1, T::Linear);
    const std::vector<uint8_t> longer = test::SaveNif({keyed});
    EXPECT_EQ(longer.size() - saved.size(), 4u + 8u) << "a key type word and one (time, value) key";
}
