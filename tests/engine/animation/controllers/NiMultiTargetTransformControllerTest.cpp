// The multi-target transform controller: channels and their embedded blends, the update of flagged
// targets (valid parts only, the scale as its absolute value), the interpolator queries, cloning a
// subtree and the controller alone, the stream block, the targets a load may keep, the targets of a
// target that goes, equality and debug lines.
#include "InterpTestSupport.h"

#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/animation/controllers/NiMultiTargetTransformController.h"
#include "engine/animation/interpolators/NiQuatTransform.h"
#include "engine/animation/interpolators/NiTransformInterpolator.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using test::NifBytes;
using test::NifFileSpec;
using test::RotationAboutZ;

namespace {

using Controller = NiMultiTargetTransformController;

// Update looks for this bit on a channel's target before it evaluates the channel's blend. A node
// without it keeps its transform, whatever items its blend holds.
constexpr uint16_t ANIMATED = NiAVObject::SELECTIVE_UPDATE_MASK;

// The node comes back as a raw pointer that nobody owns yet, so the caller has to put it into an
// NiPointer at once. Passing 0 for the flags leaves the constructor's flags alone, which gives a
// node that the controller skips.
NiNode* NamedNode(const char* name, uint16_t extraFlags = ANIMATED)
{
    auto* node = new NiNode();
    node->SetName(NiSharedString(name));
    // The bit is added to the flags the constructor set, not put in their place. The cast is
    // needed because | promotes both operands to int.
    node->SetFlags(static_cast<uint16_t>(node->GetFlags() | extraFlags));
    return node;
}

// A root with children "Bip01" and "Hand", animated by a controller on the root whose two channels
// drive the children.
struct Skeleton {
    // These members hold references of their own beside those of the scene, so a test that wants
    // to see the scene die must clear them as well.
    NiPointer<NiNode> root{NamedNode("Root")};
    NiPointer<NiNode> body{NamedNode("Bip01")};
    NiPointer<NiNode> hand{NamedNode("Hand")};
    NiPointer<Controller> controller{new Controller()};

    // The nodes form a chain: the hand hangs below the body, not directly below the root. Tests
    // that look for the hand in a copied or loaded scene therefore take the first child of the
    // first child.
    Skeleton()
    {
        root->AttachChild(body);
        body->AttachChild(hand);
        // The channels must exist before targets are bound, because SetChannelTarget refuses an
        // index beyond the channel count.
        controller->AllocateChannels(2);
        controller->SetChannelTarget(0, body);
        controller->SetChannelTarget(1, hand);
        // This also puts the controller into the root's controller list, which is how cloning or
        // saving the root reaches the controller.
        controller->SetTarget(root);
    }
};

// Builds an interpolator with one constant transform and no key data. Components never set in the
// value stay absent, and Update then leaves them alone on the target. The result has no owner, so
// callers hand it straight to AddItem.
NiTransformInterpolator* Pose(const NiQuatTransform& value)
{
    return new NiTransformInterpolator(value);
}

} // namespace

// With a count of zero even index 0 is out of range. Each query has to check the index and answer
// with null, false or INVALID_INDEX instead of reading the empty array.
TEST(NiMultiTargetTransformController, WithoutChannelsItHasNothingAndUpdatesNothing)
{
    NiPointer<Controller> controller(new Controller());
    controller->AllocateChannels(0);
    EXPECT_EQ(controller->GetChannelCount(), 0u);
    EXPECT_EQ(controller->CountInterpolators(), 0u);
    EXPECT_EQ(controller->GetBlendInterpolator(0), nullptr);
    EXPECT_EQ(controller->InterpolatorAt(0), nullptr);
    EXPECT_EQ(controller->MakeBlendInterpolator(0, true, false, 0, 2), nullptr);
    EXPECT_EQ(controller->MakePoseInterpolator(0), nullptr);
    EXPECT_EQ(controller->InterpolatorNameAt(0), nullptr);
    EXPECT_EQ(controller->FindInterpolatorIndex("Bip01"), NiInterpController::INVALID_INDEX);
    EXPECT_FALSE(controller->SetChannelTarget(0, nullptr));
    controller->Update(1.0f);
    // A range of 3 to 4 is set first so that the refresh has something to reset; without it the
    // zeros below could just be the initial values.
    controller->SetKeyTimes(3.0f, 4.0f);
    controller->RefreshKeyTimeBounds();
    EXPECT_EQ(controller->GetBeginKeyTime(), 0.0f);
    EXPECT_EQ(controller->GetEndKeyTime(), 0.0f);
}

TEST(NiMultiTargetTransformController, UpdatesWriteTheBlendedTransformIntoFlaggedTargets)
{
    Skeleton skeleton;
    NiPointer<NiNode> still(NamedNode("Still", 0));
    skeleton.root->AttachChild(still);
    // The fixture made two channels. After allocating again all three targets are bound, so the
    // test does not depend on earlier bindings surviving the call.
    skeleton.controller->AllocateChannels(3);
    skeleton.controller->SetChannelTarget(0, skeleton.body);
    skeleton.controller->SetChannelTarget(1, skeleton.hand);
    skeleton.controller->SetChannelTarget(2, still);

    // The starting values differ from what the blends deliver, so a component that Update should
    // leave alone shows up if it is overwritten: scale 2 on the body, translation (7, 8, 9) on the
    // hand.
    skeleton.body->SetScale(2.0f);
    skeleton.hand->SetTranslate({7, 8, 9});
    still->SetTranslate({1, 1, 1});

    // The body gets a translation only; the hand a rotation and a negative scale; the still node
    // has keys but no selective-update flag.
    NiQuatTransform bodyValue;
    // Setting only the translation leaves rotation and scale marked as absent; they do not count
    // as identity and 1.
    bodyValue.SetTranslate({1, 2, 3});
    NiQuatTransform handValue;
    handValue.SetRotate(RotationAboutZ(0.5f));
    handValue.SetScale(-3.0f);
    skeleton.controller->GetBlendInterpolator(0)->AddItem(Pose(bodyValue), 1, 0, 1);
    skeleton.controller->GetBlendInterpolator(1)->AddItem(Pose(handValue), 1, 0, 1);
    skeleton.controller->GetBlendInterpolator(2)->AddItem(Pose(NiQuatTransform({5, 5, 5}, RotationAboutZ(1), 4)), 1,
                                                          0, 1);
    skeleton.controller->SetActive(false);  // not consulted
    skeleton.controller->Update(0.5f);

    EXPECT_EQ(skeleton.body->GetTranslate(), NiPoint3(1, 2, 3));
    EXPECT_EQ(skeleton.body->GetRotate(), NiMat3::IDENTITY) << "an absent rotation is not written";
    EXPECT_EQ(skeleton.body->GetScale(), 2.0f) << "an absent scale is not written";
    // The expected matrix comes from the same quaternion through ToMatrix, so exact comparison is
    // possible without a tolerance.
    NiMat3 turned;
    RotationAboutZ(0.5f).ToMatrix(turned);
    EXPECT_EQ(skeleton.hand->GetRotate(), turned);
    EXPECT_EQ(skeleton.hand->GetScale(), 3.0f) << "the scale's absolute value";
    EXPECT_EQ(skeleton.hand->GetTranslate(), NiPoint3(7, 8, 9));
    EXPECT_EQ(still->GetTranslate(), NiPoint3(1, 1, 1)) << "flag 0x0002 clear: the transform stays";
    EXPECT_EQ(still->GetScale(), 1.0f);
    // The flag is tested before the blend is evaluated. The blend therefore still reports NO_TIME
    // although Update ran with 0.5.
    EXPECT_EQ(skeleton.controller->GetBlendInterpolator(2)->GetLastUpdateTime(), NiInterpolator::NO_TIME)
        << "its blend is not even asked";

    // A blend without a value leaves its target alone.
    skeleton.controller->GetBlendInterpolator(0)->RemoveItem(0);
    // The earlier update left (1, 2, 3) here. Moving the body to the origin makes a repeated write
    // of that old value visible.
    skeleton.body->SetTranslate({0, 0, 0});
    skeleton.controller->Update(0.75f);
    EXPECT_EQ(skeleton.body->GetTranslate(), NiPoint3(0, 0, 0));
}

// Pointer identity is the point here: asking for, making or putting an interpolator at an index
// leads to the same object for the life of the channel array, and different indices give different
// objects.
TEST(NiMultiTargetTransformController, TheBlendOfAnIndexIsOneEmbeddedObject)
{
    Skeleton skeleton;
    NiInterpolator* first = skeleton.controller->InterpolatorAt(1);
    ASSERT_NE(first, nullptr);
    // The call hands back the blend that is already there and ignores the requested size: 8 is
    // passed, yet the array size stays 0.
    EXPECT_EQ(skeleton.controller->MakeBlendInterpolator(1, true, true, 0.5f, 8), first);
    EXPECT_EQ(skeleton.controller->InterpolatorAt(1), first);
    EXPECT_EQ(skeleton.controller->GetBlendInterpolator(1), first);
    EXPECT_NE(skeleton.controller->InterpolatorAt(0), first);
    EXPECT_EQ(skeleton.controller->GetBlendInterpolator(1)->GetArraySize(), 0u) << "nothing was made";
    {
        // The count goes from 1 to 2 and back to 1. Without the reference the array holds, the end
        // of this scope would take the count to 0 and delete an object that lives inside the
        // array.
        NiInterpolatorPtr held(first);  // a sequence holding and letting go of it
        EXPECT_EQ(first->GetRefCount(), 2u);
    }
    EXPECT_EQ(first->GetRefCount(), 1u) << "the array's own reference keeps it";
    // Putting null is what letting go of an interpolator looks like; for an embedded blend it must
    // not empty the slot.
    skeleton.controller->PutInterpolator(nullptr, 1);
    EXPECT_EQ(skeleton.controller->InterpolatorAt(1), first) << "putting changes nothing";
}

// A channel has no name of its own. Its name is that of the bound target, so unbinding or renaming
// a target changes what the lookups find.
TEST(NiMultiTargetTransformController, InterpolatorQueriesGoByTheTargets)
{
    Skeleton skeleton;
    EXPECT_EQ(skeleton.controller->CountInterpolators(), 2u);
    EXPECT_STREQ(skeleton.controller->InterpolatorNameAt(1), "Hand");
    EXPECT_EQ(skeleton.controller->FindInterpolatorIndex("Hand"), 1u);
    char name[] = "Bip01";  // not the shared handle: compared by text
    EXPECT_EQ(skeleton.controller->FindInterpolatorIndex(name), 0u);
    // The comparison is case-sensitive, and a null name matches no channel, not even an unbound
    // one.
    EXPECT_EQ(skeleton.controller->FindInterpolatorIndex("hand"), NiInterpController::INVALID_INDEX);
    EXPECT_EQ(skeleton.controller->FindInterpolatorIndex(nullptr), NiInterpController::INVALID_INDEX);
    // The channel itself remains, but without a target it has no name, can't be found, and gives
    // no pose further down.
    skeleton.controller->SetChannelTarget(0, nullptr);
    EXPECT_EQ(skeleton.controller->InterpolatorNameAt(0), nullptr);
    EXPECT_EQ(skeleton.controller->FindInterpolatorIndex("Bip01"), NiInterpController::INVALID_INDEX);

    skeleton.hand->SetTranslate({1, 2, 3});
    NiMat3 rotation;
    RotationAboutZ(0.25f).ToMatrix(rotation);
    skeleton.hand->SetRotate(rotation);
    skeleton.hand->SetScale(0.5f);
    // MakePoseInterpolator creates a new object from the target's current translation, rotation
    // and scale; the pointer here takes ownership of it.
    const NiInterpolatorPtr pose(skeleton.controller->MakePoseInterpolator(1));
    const auto* transform = NiTypeCastTo<NiTransformInterpolator>(pose);
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->GetTransformValue().GetTranslate(), NiPoint3(1, 2, 3));
    // The rotation went from quaternion to matrix and back, so it is compared with a tolerance. A
    // dot product near 1 means both quaternions agree in sign too; the negated one would give -1.
    EXPECT_NEAR(NiQuaternion::Dot(transform->GetTransformValue().GetRotate(), RotationAboutZ(0.25f)), 1.0f, 1e-6f);
    EXPECT_EQ(transform->GetTransformValue().GetScale(), 0.5f);
    EXPECT_EQ(transform->GetTransformData(), nullptr);
    EXPECT_EQ(skeleton.controller->MakePoseInterpolator(0), nullptr) << "unbound";

    EXPECT_TRUE(skeleton.controller->AcceptsInterpolator(pose, 0));
    // The temporary NiPointer owns the float interpolator until the full expression ends, so it is
    // released after the call.
    EXPECT_FALSE(skeleton.controller->AcceptsInterpolator(NiPointer<NiFloatInterpolator>(new NiFloatInterpolator()), 0));
    EXPECT_TRUE(skeleton.controller->AcceptsTarget(skeleton.root));
    NiPointer<test::TestFloatTarget> other(new test::TestFloatTarget());
    EXPECT_FALSE(skeleton.controller->AcceptsTarget(other));

    // An unmanaged controller takes its bounds from a refresh, and this class has no key times to
    // offer, so 3 to 4 becomes 0 to 0.
    skeleton.controller->SetKeyTimes(3.0f, 4.0f);
    skeleton.controller->RefreshKeyTimeBounds();
    EXPECT_EQ(skeleton.controller->GetBeginKeyTime(), 0.0f);
    EXPECT_EQ(skeleton.controller->GetEndKeyTime(), 0.0f);
    // The refresh above cleared the range, so it has to be set again before the managed case can
    // show that it survives.
    skeleton.controller->SetKeyTimes(3.0f, 4.0f);
    skeleton.controller->SetManagerControlled(true);
    skeleton.controller->RefreshKeyTimeBounds();
    EXPECT_EQ(skeleton.controller->GetBeginKeyTime(), 3.0f) << "a managed controller keeps its range";
}

// Cloning the root copies nodes, controller and blends, then redirects each channel from the
// source node to that node's copy. A channel still pointing at the source would make the copy
// animate the wrong scene.
TEST(NiMultiTargetTransformController, CloningASubtreeRebindsTheTargetsToTheirCopies)
{
    Skeleton skeleton;
    skeleton.controller->GetBlendInterpolator(1)->AddItem(Pose(NiQuatTransform({4, 0, 0}, RotationAboutZ(0), 1)), 1, 0,
                                                          1);
    // Clone returns a new object, and this pointer takes ownership of the whole copied subtree.
    const NiPointer<NiNode> root(static_cast<NiNode*>(skeleton.root->Clone()));
    ASSERT_NE(root, nullptr);
    auto* copy = NiTypeCastTo<Controller>(root->GetControllers());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, skeleton.controller.Get());
    EXPECT_EQ(copy->GetTarget(), root.Get());
    ASSERT_EQ(copy->GetChannelCount(), 2u);
    auto* body = NiTypeCastTo<NiNode>(root->GetAt(0));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(copy->GetChannelTarget(0), body);
    EXPECT_EQ(copy->GetChannelTarget(1), body->GetAt(0));
    EXPECT_NE(copy->GetChannelTarget(1), skeleton.hand.Get());

    // The copy's blends are its own, with copies of the items.
    NiBlendTransformInterpolator* blend = copy->GetBlendInterpolator(1);
    EXPECT_NE(blend, skeleton.controller->GetBlendInterpolator(1));
    EXPECT_EQ(blend->GetInterpCount(), 1u);
    EXPECT_NE(blend->GetInterpolator(0), skeleton.controller->GetBlendInterpolator(1)->GetInterpolator(0));
    // The blend keeps a direct pointer to its only item. After cloning it must name the copied
    // item, not the one in the source blend.
    EXPECT_EQ(blend->GetSingleInterpolator(), blend->GetInterpolator(0));
    copy->Update(1.0f);
    EXPECT_EQ(copy->GetChannelTarget(1)->GetTranslate(), NiPoint3(4, 0, 0));
    EXPECT_EQ(skeleton.hand->GetTranslate(), NiPoint3(0, 0, 0)) << "the source scene is untouched";
    // The raw pointer copy owns nothing, so it must not be used once the controller is detached
    // here.
    copy->SetTarget(nullptr);
}

// The targets are not part of what is cloned, so no copies exist to bind to. The channels stay,
// with their blends, but their targets become null instead of pointing into the source scene.
TEST(NiMultiTargetTransformController, CloningTheControllerAloneLeavesItsTargetsUnbound)
{
    Skeleton skeleton;
    const NiPointer<Controller> copy(static_cast<Controller*>(skeleton.controller->Clone()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetChannelCount(), 2u);
    EXPECT_EQ(copy->GetChannelTarget(0), nullptr);
    EXPECT_EQ(copy->GetChannelTarget(1), nullptr);
    EXPECT_EQ(copy->GetTarget(), nullptr);
    EXPECT_NE(copy->GetBlendInterpolator(0), nullptr);
}

TEST(NiMultiTargetTransformController, TheBlockRoundTripsWithTheScene)
{
    Skeleton skeleton;
    skeleton.controller->SetManagerControlled(true);
    NifStream stream;
    // The stream owns the loaded objects, so the raw pointers taken from it below are valid only
    // while it lives.
    ASSERT_TRUE(test::LoadNif(stream, test::SaveNif({skeleton.root}))) << stream.GetLastErrorText();
    auto* root = NiTypeCastTo<NiNode>(stream.GetTopObjectAt(0));
    ASSERT_NE(root, nullptr);
    auto* controller = NiTypeCastTo<Controller>(root->GetControllers());
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->IsManagerControlled());
    ASSERT_EQ(controller->GetChannelCount(), 2u);
    EXPECT_EQ(controller->GetChannelTarget(0), root->GetAt(0));
    EXPECT_STREQ(controller->InterpolatorNameAt(1), "Hand");
    EXPECT_EQ(controller->GetBlendInterpolator(0)->GetArraySize(), 0u) << "the blends are not streamed";
    EXPECT_TRUE(controller->IsEqualTo(skeleton.controller));
    EXPECT_TRUE(root->IsEqualTo(skeleton.root));
}

namespace {

// The saved bytes with the last top object left out (the top list ends the file).
std::vector<uint8_t> WithoutLastTop(std::vector<uint8_t> bytes)
{
    // The file ends with the top count and two 4-byte entries, 12 bytes together. For a file of N
    // bytes the count is at N-12 and the entries at N-8 and N-4. Writing 1 and cutting 4 bytes
    // removes the second entry only; its block stays in the file and can still be linked to.
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + bytes.size() - 12, 4);
    // The offset of 12 holds only for two top objects. EXPECT is used because ASSERT macros return
    // without a value and don't compile in a function that returns one.
    EXPECT_EQ(count, 2u);
    count = 1;
    std::memcpy(bytes.data() + bytes.size() - 12, &count, 4);
    bytes.resize(bytes.size() - 4);
    return bytes;
}

} // namespace

TEST(NiMultiTargetTransformController, ALoadKeepsOnlyTargetsUnderTheControllersTarget)
{
    // A channel naming a node outside the controller's target: that node lives only as long as the
    // file's other top object does, so the channel is unbound.
    Skeleton skeleton;
    NiPointer<NiNode> outside(NamedNode("Outside"));
    skeleton.controller->SetChannelTarget(0, outside);
    NifStream stream;
    // The outside node is saved as a second top object, so the channel's link names a real block
    // and the unbinding is not caused by a missing one.
    ASSERT_TRUE(test::LoadNif(stream, test::SaveNif({skeleton.root, outside})));
    auto* root = NiTypeCastTo<NiNode>(stream.GetTopObjectAt(0));
    auto* controller = NiTypeCastTo<Controller>(root->GetControllers());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetChannelTarget(0), nullptr);
    ASSERT_NE(controller->GetChannelTarget(1), nullptr);
    EXPECT_STREQ(controller->InterpolatorNameAt(1), "Hand");

    // The controller kept by the file while its target is not: the target goes at the end of the
    // load and takes the channels' targets with it.
    Skeleton second;
    // The order matters: the controller is listed first so that the entry cut off is the root's.
    // The root is still loaded, but no top object keeps it.
    const std::vector<uint8_t> bytes = WithoutLastTop(test::SaveNif({second.controller, second.root}));
    NifStream again;
    ASSERT_TRUE(test::LoadNif(again, bytes)) << again.GetLastErrorText();
    ASSERT_EQ(again.GetTopObjectCount(), 1u);
    auto* alone = NiTypeCastTo<Controller>(again.GetTopObjectAt(0));
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->GetTarget(), nullptr);
    EXPECT_EQ(alone->GetChannelTarget(0), nullptr);
    EXPECT_EQ(alone->GetChannelTarget(1), nullptr);
    // With its target and both channel targets gone, an update must pass over the channels without
    // touching a node.
    alone->Update(1.0f);
}

TEST(NiMultiTargetTransformController, ATargetLinkMustNameASceneObject)
{
    NifFileSpec spec;
    spec.types = {"NiMultiTargetTransformController", "NiFloatData"};
    NifBytes block = spec.NewBlock();
    // The controller names neither a next controller nor a target of its own (both -1), which
    // leaves the channel's link as the one under test.
    block.I32(-1).U16(NiTimeController::DEFAULT_FLAGS).F32(1).F32(0).F32(0).F32(1).I32(-1);  // time controller
    block.U16(1).I32(1);  // one channel, naming the float data
    spec.AddBlock(0, block);
    // The float data is valid in itself, with no keys, so the load fails over the type of the
    // linked object.
    spec.AddBlock(1, spec.NewBlock().U32(0));
    spec.tops = {0};
    NifStream stream;
    EXPECT_FALSE(test::LoadNif(stream, test::BuildNif(spec)));
    EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);

    // A channel count the block cannot hold.
    NifFileSpec large;
    large.types = {"NiMultiTargetTransformController"};
    // The count claims 60000 links of 4 bytes, 240000 bytes, while only one link follows. The load
    // has to report a malformed file.
    large.AddBlock(0, large.NewBlock().I32(-1).U16(0).F32(1).F32(0).F32(0).F32(1).I32(-1).U16(60000).I32(-1));
    large.tops = {0};
    NifStream again;
    EXPECT_FALSE(test::LoadNif(again, test::BuildNif(large)));
    EXPECT_EQ(again.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
}

// Channels do not keep their targets alive. When the controller's own target is destroyed, every
// channel must be cleared, or the next update would write to freed nodes.
TEST(NiMultiTargetTransformController, ATargetThatGoesUnbindsEveryChannel)
{
    Skeleton skeleton;
    const NiPointer<Controller> controller = skeleton.controller;
    skeleton.body = nullptr;  // only the scene holds them now
    skeleton.hand = nullptr;
    // The fixture's references are gone, yet the hand still exists through its parents, so the
    // channel is still bound at this point.
    ASSERT_NE(controller->GetChannelTarget(1), nullptr);
    skeleton.root = nullptr;  // the whole scene goes while the controller is held here
    EXPECT_EQ(controller->GetTarget(), nullptr);
    EXPECT_EQ(controller->GetChannelTarget(0), nullptr);
    EXPECT_EQ(controller->GetChannelTarget(1), nullptr);
    controller->Update(1.0f);
}

// Two separately built skeletons count as equal when their channels lead to equal nodes; the
// addresses play no part.
TEST(NiMultiTargetTransformController, EqualityComparesTheTargetsWithoutRecursingForever)
{
    Skeleton a;
    Skeleton b;
    EXPECT_TRUE(a.controller->IsEqualTo(b.controller));
    b.hand->SetName(NiSharedString("Finger"));
    EXPECT_FALSE(a.controller->IsEqualTo(b.controller)) << "the targets are compared, not their slots";
    b.hand->SetName(NiSharedString("Hand"));
    b.controller->SetChannelTarget(1, nullptr);
    EXPECT_FALSE(a.controller->IsEqualTo(b.controller)) << "one bound, one not";
    a.controller->SetChannelTarget(1, nullptr);
    EXPECT_TRUE(a.controller->IsEqualTo(b.controller));

    // The controller's own target among its targets: comparing the root compares the controller,
    // which compares the root again.
    a.controller->SetChannelTarget(1, a.root);
    b.controller->SetChannelTarget(1, b.root);
    EXPECT_TRUE(a.controller->IsEqualTo(b.controller));
    EXPECT_TRUE(a.root->IsEqualTo(b.root));

    NiPointer<Controller> three(new Controller());
    three->AllocateChannels(3);
    EXPECT_FALSE(three->IsEqualTo(a.controller)) << "channel counts differ";
}

TEST(NiMultiTargetTransformController, DebugLinesListTheBoundTargets)
{
    Skeleton skeleton;
    // An unbound channel prints no line, so the only target line left carries index 1: lines are
    // numbered by channel, not by position.
    skeleton.controller->SetChannelTarget(0, nullptr);
    const std::vector<std::string> lines = test::DebugLines(skeleton.controller);
    const auto header = std::find(lines.begin(), lines.end(), "--- NiMultiTargetTransformController ---");
    ASSERT_NE(header, lines.end());
    // The class's own section comes last and has three lines: the header, the channel count and
    // the one bound target.
    ASSERT_EQ(lines.end() - header, 3);
    EXPECT_EQ(header[1], "m_usNumInterps = 2");
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the printed target open.
    EXPECT_EQ(header[2].rfind("Target1 = ", 0), 0u) << header[2];
    EXPECT_NE(std::find(lines.begin(), lines.end(), "--- NiInterpController ---"), lines.end());
}
