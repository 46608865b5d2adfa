// The visibility, roll and texture-transform controllers on small scenes made in code, their
// stream forms (current files by the engine writer, old files by the NIF byte builder), clones and
// debug lines.
#include "InterpTestSupport.h"

#include "engine/animation/keys/FloatKey.h"
#include "engine/animation/keys/NiBoolData.h"
#include "engine/animation/interpolators/NiBoolInterpolator.h"
#include "engine/animation/keys/NiFloatData.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/animation/controllers/NiRollController.h"
#include "engine/animation/controllers/NiTextureTransformController.h"
#include "engine/animation/controllers/NiVisController.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/image/NiTextureTransform.h"
#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using test::MakeBoolKey;
using test::MakeFloatKey;
using test::NewKeys;
using test::NifBytes;
using test::NifFileSpec;
using test::TestProbeInterpolator;

namespace {

using T = AnimKeyType;

// The NiTimeController fields of a block in an old file, after the load-group id.
NifBytes OldControllerBlock(const NifFileSpec& spec, int32_t target)
{
    NifBytes block = spec.NewBlock();
    block.U32(0);
    // The fields have no tags, so their order and widths must match the reader: next controller
    // (-1 for none), flags, frequency 1, phase 0, key times 0 to 2, then the target link. A caller
    // appends the fields of the derived class after these.
    block.I32(-1).U16(NiTimeController::DEFAULT_FLAGS).F32(1).F32(0).F32(0).F32(2).I32(target);
    return block;
}

NiPointer<NiFloatData> LinearFloats(std::initializer_list<FloatKey> keys)
{
    NiPointer<NiFloatData> data(new NiFloatData());
    // The count is passed apart from the keys and must match the list, which is why both are taken
    // from the same argument.
    data->ReplaceKeys(NewKeys(T::Linear, keys), static_cast<uint32_t>(keys.size()), T::Linear);
    return data;
}

// A texturing property with maps in base slots 0 and 3 and in shader slot 0.
NiPointer<NiTexturingProperty> PropertyWithMaps()
{
    // The gap between base slots 0 and 3 shows that a map's index is its slot and not its rank
    // among the maps present. Shader slot 0 shares its number with base slot 0, so only the shader
    // flag tells the two apart.
    NiPointer<NiTexturingProperty> property(new NiTexturingProperty());
    property->SetMap(0, new NiTexturingProperty::Map());
    property->SetMap(3, new NiTexturingProperty::Map());
    property->SetShaderMap(0, new NiTexturingProperty::ShaderMap());
    return property;
}

} // namespace

// --- NiVisController ---

TEST(NiVisController, FalseHidesTheNodeAndTrueShowsItAgain)
{
    NiPointer<NiNode> node(new NiNode());
    NiPointer<NiVisController> controller(new NiVisController());
    // Kept in a pointer of its own, because the test changes the constant later while the
    // controller goes on using the same interpolator.
    NiPointer<NiBoolInterpolator> interpolator(new NiBoolInterpolator(false));
    controller->PutInterpolator(interpolator, 0);
    // A constant has no keys to take a time range from, so the range is set by hand, wide enough
    // for all the update times below.
    controller->SetKeyTimes(0.0f, 10.0f);
    controller->SetTarget(node);
    controller->Update(1.0f);
    // The sense is reversed on the way to the node: the controller animates visibility while the
    // node stores a culled flag, so false becomes true here and ReadTargetValue turns it back.
    EXPECT_TRUE(node->GetAppCulled());
    // Starts as the opposite of the expected answer, so the check fails if ReadTargetValue leaves
    // it unwritten.
    bool visible = true;
    controller->ReadTargetValue(visible);
    EXPECT_FALSE(visible);

    interpolator->SetConstantValue(true);
    controller->Update(2.0f);
    EXPECT_FALSE(node->GetAppCulled());
    controller->ReadTargetValue(visible);
    EXPECT_TRUE(visible);

    // An inactive controller never updates; a forced update runs even at the last time.
    interpolator->SetConstantValue(false);
    // The value is already false at this point, so an update that did run would cull the node.
    // That it stays shown proves that the call at 3.0 was skipped.
    controller->SetActive(false);
    controller->Update(3.0f);
    EXPECT_FALSE(node->GetAppCulled());
    controller->SetActive(true);
    controller->SetForceUpdate(true);
    // The last update that ran was at 2.0, so an ordinary call with that time would be skipped and
    // the node would stay shown. Forcing it applies the waiting false.
    controller->Update(2.0f);
    EXPECT_TRUE(node->GetAppCulled());

    EXPECT_TRUE(controller->AcceptsTarget(node));
    NiPointer<NiTexturingProperty> property(new NiTexturingProperty());
    // The controller works on a culled flag, which a texturing property does not have, so the
    // target check has to turn it down.
    EXPECT_FALSE(controller->AcceptsTarget(property));
    controller->SetTarget(nullptr);
}

TEST(NiVisController, AnOldFileWithBoolDataAnimatesThroughItsNewInterpolator)
{
    NifFileSpec spec;
    // At this version the controller links straight to its key data, so the loader has to make an
    // interpolator around that data. The file itself holds only the two blocks added below.
    spec.version = NifPackVersion(10, 1, 0, 103);
    spec.types = {"NiVisController", "NiBoolData"};
    spec.AddBlock(0, OldControllerBlock(spec, -1).I32(1));  // no interpolator link; the data link
    // After the load-group id come the key count 2 and then, for each key, a float time and a
    // one-byte value: shown from time 0, hidden from time 1.
    spec.AddBlock(1, spec.NewBlock().U32(0).U32(2).F32(0).U8(1).F32(1).U8(0));
    spec.tops = {0};
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
    auto* controller = NiTypeCastTo<NiVisController>(stream.GetTopObjectAt(0));
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(NiTypeCastTo<NiBoolInterpolator>(controller->GetInterpolator()), nullptr);

    NiPointer<NiNode> node(new NiNode());
    // The file stores -1 as the target, so the node is attached by hand before the first update.
    controller->SetTarget(node);
    controller->Update(0.5f);
    EXPECT_FALSE(node->GetAppCulled());
    // Bool keys hold their value until the next one: 0.5 still has the key at 0, and 1.5 has the
    // key at 1. Both times lie within the stored range of 0 to 2.
    controller->Update(1.5f);
    EXPECT_TRUE(node->GetAppCulled());
    controller->SetTarget(nullptr);

    // A data link naming another class fails the load.
    NifFileSpec wrong = spec;
    // Only the class of block 1 changes. The link still names an existing block, so the load must
    // fail on the type of the linked object and not on a bad index.
    wrong.types = {"NiVisController", "NiFloatData"};
    // The body is replaced by a load-group id and a key count of 0, which is enough for empty
    // float data. The block can then be read, and the wrong link is the one thing left to reject.
    wrong.blocks[1] = {1, spec.NewBlock().U32(0).U32(0).Data(), {}};
    NifStream failing;
    EXPECT_FALSE(test::LoadNif(failing, test::BuildNif(wrong)));
    EXPECT_EQ(failing.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
}

TEST(NiVisController, RoundTripClonesAndDebugLines)
{
    NiPointer<NiNode> node(new NiNode());
    NiPointer<NiBoolData> data(new NiBoolData());
    data->ReplaceKeys(NewKeys(T::Step, {MakeBoolKey(0, true), MakeBoolKey(1, false)}), 2, T::Step);
    NiPointer<NiVisController> controller(new NiVisController());
    controller->PutInterpolator(new NiBoolInterpolator(data), 0);
    // Takes the time range 0 to 1 from the keys, where the constant interpolator of the first test
    // needed it set by hand.
    controller->RefreshKeyTimeBounds();
    controller->SetTarget(node);

    NifStream stream;
    // Only the node is handed to the writer; the controller, its interpolator and the keys get
    // into the file by being linked from it.
    ASSERT_TRUE(test::LoadNif(stream, test::SaveNif({node}))) << stream.GetLastErrorText();
    auto* loaded = NiTypeCastTo<NiNode>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->GetControllers()->IsEqualTo(controller));

    const NiPointer<NiNode> copy(static_cast<NiNode*>(node->Clone()));
    auto* copied = NiTypeCastTo<NiVisController>(copy->GetControllers());
    ASSERT_NE(copied, nullptr);
    // Cloning the node has to point the new controller at the new node. Left on the source, it
    // would hide the wrong object in the checks below.
    EXPECT_EQ(copied->GetTarget(), copy.Get());
    // Time 2 lies past the last key at 1, so the final value, false, is held and the copy is
    // hidden. The source node must stay shown even though both controllers started from the same
    // keys.
    copied->Update(2.0f);
    EXPECT_TRUE(copy->GetAppCulled());
    EXPECT_FALSE(node->GetAppCulled());
    EXPECT_EQ(test::DebugLines(controller).back(), "--- NiVisController ---");
}

// --- NiRollController ---

TEST(NiRollController, AnglesAccumulateOntoTheTargetsRotation)
{
    NiPointer<NiNode> node(new NiNode());
    NiPointer<NiRollController> controller(new NiRollController());
    controller->SetFloatData(LinearFloats({MakeFloatKey(0, 0.1f), MakeFloatKey(1, 0.1f), MakeFloatKey(2, 0.2f)}));
    controller->SetKeyTimes(0.0f, 2.0f);
    // The same time, 0.5, is used again once the target is set and has to take effect then. A call
    // without a target must not cause the later one to be skipped as a repeat.
    controller->Update(0.5f);  // nothing without a target
    EXPECT_EQ(node->GetRotate(), NiMat3::IDENTITY);
    controller->SetTarget(node);
    controller->Update(0.5f);  // 0.1
    // Each update multiplies the whole angle at its time onto the current rotation, not the change
    // since the last one. The result is 0.1 + 0.2 = 0.3 and depends on which times were visited.
    controller->Update(2.0f);  // 0.2
    // A reference into the node, so it shows the rotation as it stands after both updates.
    const NiMat3& r = node->GetRotate();
    const float c = std::cos(0.3f);
    const float s = std::sin(0.3f);
    EXPECT_NEAR(r.GetEntry(0, 0), c, 1e-5f);
    EXPECT_NEAR(r.GetEntry(0, 1), -s, 1e-5f);
    EXPECT_NEAR(r.GetEntry(1, 0), s, 1e-5f);
    EXPECT_NEAR(r.GetEntry(1, 1), c, 1e-5f);
    EXPECT_NEAR(r.GetEntry(2, 2), 1.0f, 1e-6f);
    // Skipping matters more here than for a controller that sets an absolute value: applying 0.2
    // again would bring the total to 0.5.
    controller->Update(2.0f);  // the same time: skipped
    EXPECT_NEAR(node->GetRotate().GetEntry(1, 0), s, 1e-5f);

    // The roll post-multiplies: a turned node keeps its turn on the left.
    NiPointer<NiNode> turned(new NiNode());
    NiMat3 base;
    // A turn about x does not commute with a roll about z, so base * roll and roll * base differ.
    // A node that starts at identity could not show which side the roll goes on.
    base.MakeXRotation(0.7f);
    turned->SetRotate(base);
    NiPointer<NiRollController> second(new NiRollController());
    // A single key gives the angle 0.4 at any time, and the first update must apply it even though
    // its time is 0.
    second->SetFloatData(LinearFloats({MakeFloatKey(0, 0.4f)}));
    second->SetKeyTimes(0.0f, 1.0f);
    second->SetTarget(turned);
    second->Update(0.0f);
    // Spelled out entry by entry, so the direction of the roll is fixed by the test itself: -sin
    // at row 0, column 1, as in the checks above.
    NiMat3 roll(std::cos(0.4f), -std::sin(0.4f), 0, std::sin(0.4f), std::cos(0.4f), 0, 0, 0, 1);
    const NiMat3 expected = base * roll;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(turned->GetRotate().GetEntry(i, j), expected.GetEntry(i, j), 1e-5f) << i << j;
        }
    }
    controller->SetTarget(nullptr);
    second->SetTarget(nullptr);
}

TEST(NiRollController, RoundTripClonesAndDebugLines)
{
    NiPointer<NiNode> node(new NiNode());
    NiPointer<NiRollController> controller(new NiRollController());
    controller->SetFloatData(LinearFloats({MakeFloatKey(0, 0.5f), MakeFloatKey(1, 1.0f)}));
    controller->SetTarget(node);
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::SaveNif({node}))) << stream.GetLastErrorText();
    auto* loaded = NiTypeCastTo<NiNode>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    auto* roll = NiTypeCastTo<NiRollController>(loaded->GetControllers());
    ASSERT_NE(roll, nullptr);
    // Equality goes by content: the loaded controller has float data of its own, read from the
    // file, unlike the clone below, which shares the source's object.
    EXPECT_TRUE(roll->IsEqualTo(controller));

    const NiPointer<NiNode> copy(static_cast<NiNode*>(node->Clone()));
    auto* copied = NiTypeCastTo<NiRollController>(copy->GetControllers());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetFloatData(), controller->GetFloatData()) << "the data is shared";
    EXPECT_TRUE(copied->AcceptsTarget(copy));
    const std::vector<std::string> lines = test::DebugLines(controller);
    EXPECT_EQ(lines.back(), "--- NiRollController ---");
    controller->SetTarget(nullptr);
}

// --- NiTextureTransformController ---

TEST(NiTextureTransformController, IdsNameFlagIndexAndOperation)
{
    NiPointer<NiTexturingProperty> property = PropertyWithMaps();
    // The key joins the shader flag, the slot and the operation's name: shader slot 0 with
    // TT_SCALE_V gives "1-0-TT_SCALE_V". An operation outside the named ones, such as 7, gives an
    // empty key.
    const struct {
        NiTexturingProperty::Map* map;
        uint32_t operation;
        const char* id;
    } cases[] = {
        {property->GetMap(3), NiTextureTransformController::TT_ROTATE, "0-3-TT_ROTATE"},
        {property->GetShaderMap(0), NiTextureTransformController::TT_SCALE_V, "1-0-TT_SCALE_V"},
        {property->GetMap(0), NiTextureTransformController::TT_TRANSLATE_U, "0-0-TT_TRANSLATE_U"},
        {property->GetMap(3), NiTextureTransformController::TT_TRANSLATE_V, "0-3-TT_TRANSLATE_V"},
        {property->GetMap(3), NiTextureTransformController::TT_SCALE_U, "0-3-TT_SCALE_U"},
        {property->GetMap(3), 7, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        NiPointer<NiTextureTransformController> controller(new NiTextureTransformController(
            property, c.map, static_cast<NiTextureTransformController::Operation>(c.operation)));
        // The constructor is handed a map and the getter gives the same one back, for base and
        // shader slots alike.
        EXPECT_EQ(controller->GetAffectedMap(), c.map);
        EXPECT_STREQ(controller->GetControllerKey(), c.id);
        // Compares addresses and not text, since both sides are plain character pointers. It holds
        // because equal shared strings have the same storage.
        EXPECT_EQ(controller->GetControllerKey(), NiSharedString(c.id).CStr()) << "a shared-string handle";
        // The property is reused by every case, so the controller is taken off before the next one
        // is attached.
        controller->SetTarget(nullptr);
    }
}

TEST(NiTextureTransformController, TheFirstUpdateCreatesTheTransformAndSetsOneComponent)
{
    NiPointer<NiTexturingProperty> property = PropertyWithMaps();
    NiTexturingProperty::Map* map = property->GetMap(3);
    ASSERT_EQ(map->GetTextureTransform(), nullptr);
    NiPointer<TestProbeInterpolator> probe(new TestProbeInterpolator(0.25f));
    NiPointer<NiTextureTransformController> controller(
        new NiTextureTransformController(property, map, NiTextureTransformController::TT_TRANSLATE_U));
    controller->PutInterpolator(probe, 0);
    controller->SetKeyTimes(0.0f, 20.0f);
    controller->Update(1.0f);
    const NiTextureTransform* transform = map->GetTextureTransform();
    ASSERT_NE(transform, nullptr);
    // Apart from the animated component, the new transform is neutral: scale 1 and no shift in v.
    // The first update therefore alters the texture by the animated value alone.
    EXPECT_EQ(transform->GetCenter(), NiPoint2(0.5f, 0.5f));
    EXPECT_EQ(transform->GetTransformMethod(), 2u);
    EXPECT_EQ(transform->GetScale(), NiPoint2(1.0f, 1.0f));
    EXPECT_EQ(transform->GetTranslate(), NiPoint2(0.25f, 0.0f));
    float value = 0.0f;
    controller->ReadTargetValue(value);
    EXPECT_EQ(value, 0.25f);

    // Translate U keeps v; the others set their own component only.
    map->GetTextureTransform()->SetTranslate(NiPoint2(0.25f, 0.6f));
    probe->m_fValue = 0.75f;
    controller->Update(2.0f);
    EXPECT_EQ(transform->GetTranslate(), NiPoint2(0.75f, 0.6f));
    const struct {
        NiTextureTransformController::Operation operation;
        float value;
    } steps[] = {{NiTextureTransformController::TT_TRANSLATE_V, 0.1f},
                 {NiTextureTransformController::TT_ROTATE, 1.5f},
                 {NiTextureTransformController::TT_SCALE_U, 2.0f},
                 {NiTextureTransformController::TT_SCALE_V, 3.0f}};
    float time = 3.0f;
    for (const auto& step : steps) {
        // Each operation gets its own controller on the same map, so their results pile up in one
        // transform and the checks after the loop can see all of them together.
        NiPointer<NiTextureTransformController> other(new NiTextureTransformController(property, map, step.operation));
        other->PutInterpolator(new TestProbeInterpolator(step.value), 0);
        other->SetKeyTimes(0.0f, 20.0f);
        // The time is raised before it is passed, so the four updates run at 4, 5, 6 and 7.
        other->Update(time += 1.0f);
        float read = 0.0f;
        other->ReadTargetValue(read);
        EXPECT_EQ(read, step.value) << step.operation;
        other->SetTarget(nullptr);
    }
    // u is still the 0.75 from the first controller, while v went from 0.6 to 0.1 through the
    // TT_TRANSLATE_V step.
    EXPECT_EQ(transform->GetTranslate(), NiPoint2(0.75f, 0.1f));
    EXPECT_EQ(transform->GetRotate(), 1.5f);
    EXPECT_EQ(transform->GetScale(), NiPoint2(2.0f, 3.0f));

    // A value equal to the current one leaves the matrix clean.
    (void)transform->GetMatrix();
    probe->m_fValue = 0.75f;
    // Time 10 is new to this controller, so the update does run and reaches the comparison with
    // the current 0.75, rather than being skipped as a repeated time.
    controller->Update(10.0f);
    EXPECT_FALSE(transform->IsMatrixDirty());
    controller->SetTarget(nullptr);
}

TEST(NiTextureTransformController, NoMapNoValueOrNoTargetChangesNothing)
{
    NiPointer<NiTexturingProperty> property = PropertyWithMaps();
    NiPointer<NiTextureTransformController> controller(
        new NiTextureTransformController(property, nullptr, NiTextureTransformController::TT_ROTATE));
    // A null map falls back to base slot 0, which this property does fill. The missing transform
    // below is therefore due to the missing value and not to a missing map.
    EXPECT_EQ(controller->GetMapIndex(), 0u);
    EXPECT_FALSE(controller->IsShaderMap());
    NiPointer<TestProbeInterpolator> probe(new TestProbeInterpolator(1.0f));
    // Makes the probe report that it has no value. The transform is created only once there is
    // something to store in it, so slot 0 must stay without one.
    probe->m_bValid = false;
    controller->PutInterpolator(probe, 0);
    controller->SetKeyTimes(0.0f, 20.0f);
    controller->Update(1.0f);
    EXPECT_EQ(property->GetMap(0)->GetTextureTransform(), nullptr) << "no value";

    // A property without maps resolves to no map.
    NiPointer<NiTexturingProperty> bare(new NiTexturingProperty());
    NiPointer<NiTextureTransformController> unmapped(
        new NiTextureTransformController(bare, nullptr, NiTextureTransformController::TT_ROTATE));
    // The controller keeps a slot number and looks the map up on its target. Slot 0 of a bare
    // property is empty, so the answer is null, and the update below has to cope with that.
    EXPECT_EQ(unmapped->GetAffectedMap(), nullptr);
    unmapped->PutInterpolator(new TestProbeInterpolator(1.0f), 0);
    unmapped->Update(1.0f);
    controller->SetTarget(nullptr);
    unmapped->SetTarget(nullptr);
    EXPECT_EQ(unmapped->GetAffectedMap(), nullptr) << "no target";
}

TEST(NiTextureTransformController, OldFilesShiftStoredMapIndicesAboveFive)
{
    const struct {
        uint32_t version;
        uint32_t stored;
        uint32_t loaded;
    } cases[] = {
        {NifPackVersion(20, 1, 0, 4), 5, 5},
        {NifPackVersion(20, 1, 0, 4), 6, 8},
        {NifPackVersion(20, 1, 0, 5), 5, 5},
        {NifPackVersion(20, 1, 0, 5), 6, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version << std::dec << " " << c.stored);
        NifFileSpec spec;
        spec.version = c.version;
        spec.types = {"NiTextureTransformController"};
        NifBytes block = spec.NewBlock();
        // No load-group id is written first, unlike in OldControllerBlock: files of these versions
        // do not have that field.
        block.I32(-1).U16(NiTimeController::DEFAULT_FLAGS).F32(1).F32(0).F32(0).F32(2).I32(-1);
        block.I32(-1);  // no interpolator
        // The class's own fields, in reading order: the shader flag as one byte, the stored slot,
        // then the operation.
        block.U8(0).U32(c.stored).U32(NiTextureTransformController::TT_ROTATE);
        spec.AddBlock(0, block);
        spec.tops = {0};
        NifStream stream;
        ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
        const auto* controller = NiTypeCastTo<NiTextureTransformController>(stream.GetTopObjectAt(0));
        ASSERT_NE(controller, nullptr);
        // With no target in the file there is no property to look the map up on, so the slot
        // number itself is checked.
        EXPECT_EQ(controller->GetMapIndex(), c.loaded);
    }
}

TEST(NiTextureTransformController, RoundTripEqualityAndClones)
{
    NiPointer<NiTexturingProperty> property = PropertyWithMaps();
    NiPointer<NiTextureTransformController> controller(new NiTextureTransformController(
        property, property->GetShaderMap(0), NiTextureTransformController::TT_SCALE_U));
    controller->PutInterpolator(new NiFloatInterpolator(LinearFloats({MakeFloatKey(0, 1), MakeFloatKey(1, 2)})), 0);

    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::SaveNif({property}))) << stream.GetLastErrorText();
    auto* loaded = NiTypeCastTo<NiTexturingProperty>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    auto* reloaded = NiTypeCastTo<NiTextureTransformController>(loaded->GetControllers());
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->IsEqualTo(controller));
    EXPECT_TRUE(reloaded->IsShaderMap());
    // The file holds the flag and slot rather than a map pointer, so the lookup has to land on the
    // loaded property's own shader map.
    EXPECT_EQ(reloaded->GetAffectedMap(), loaded->GetShaderMap(0));

    const NiPointer<NiTexturingProperty> copy(static_cast<NiTexturingProperty*>(property->Clone()));
    auto* copied = NiTypeCastTo<NiTextureTransformController>(copy->GetControllers());
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->IsEqualTo(controller));
    EXPECT_EQ(copied->GetAffectedMap(), copy->GetShaderMap(0)) << "resolved on the copy's maps";
    // The clone was equal a moment ago and only its link changes here, so the link is what breaks
    // the equality.
    copied->SetLinkedObject(property);
    EXPECT_FALSE(copied->IsEqualTo(controller)) << "the link field is compared";

    NiPointer<NiTextureTransformController> otherIndex(new NiTextureTransformController(
        property, property->GetMap(3), NiTextureTransformController::TT_SCALE_U));
    EXPECT_FALSE(otherIndex->IsEqualTo(controller));
    EXPECT_EQ(test::DebugLines(controller).back(), "--- NiTextureTransformController ---");
    otherIndex->SetTarget(nullptr);
}
