// The alpha controller: a material fading through a NIF file made in memory, the float data link of
// files before 10.1.0.104, the targets it accepts, updates without a value, pose and blend
// interpolators, cloning and debug lines.
#include "InterpTestSupport.h"

#include "engine/animation/controllers/NiAlphaController.h"
#include "engine/animation/interpolators/NiBlendFloatInterpolator.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using test::MakeFloatKey;
using test::NewKeys;
using test::NifBytes;
using test::NifFileSpec;

namespace {

using T = AnimKeyType;

// A material whose alpha controller fades from 1 to 0 over [0, 2].
NiPointer<NiMaterialProperty> FadingMaterial()
{
    // The returned material is the only thing that keeps the rest alive: it holds the controller,
    // which holds the interpolator and its data.
    NiPointer<NiMaterialProperty> material(new NiMaterialProperty());
    NiPointer<NiFloatData> data(new NiFloatData());
    // The count passed here must match the number of keys in the list.
    data->ReplaceKeys(NewKeys(T::Linear, {MakeFloatKey(0, 1), MakeFloatKey(2, 0)}), 2, T::Linear);
    NiPointer<NiAlphaController> controller(new NiAlphaController());
    controller->PutInterpolator(new NiFloatInterpolator(data), 0);
    // Takes the time range from the interpolator's keys, here 0 to 2. It has to follow
    // PutInterpolator, and later updates past 2 are clamped to this range.
    controller->RefreshKeyTimeBounds();
    controller->SetTarget(material);
    return material;
}

// The NiTimeController fields of a block in a 10.1.0.103 file, after the load-group id.
NifBytes OldControllerBlock(const NifFileSpec& spec, int32_t target)
{
    // The target link is the last field, so callers append the class's own fields straight after
    // it. A link of -1 is null.
    NifBytes block = spec.NewBlock();
    block.U32(0);
    block.I32(-1).U16(NiTimeController::DEFAULT_FLAGS).F32(1).F32(0).F32(0).F32(2).I32(target);
    return block;
}

} // namespace

TEST(NiAlphaController, AMaterialFadesThroughASavedAndReloadedFile)
{
    const NiPointer<NiMaterialProperty> original = FadingMaterial();
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::SaveNif({original}))) << stream.GetLastErrorText();
    auto* material = NiTypeCastTo<NiMaterialProperty>(stream.GetTopObjectAt(0));
    ASSERT_NE(material, nullptr);
    auto* controller = NiTypeCastTo<NiAlphaController>(material->GetControllers());
    ASSERT_NE(controller, nullptr);
    // The target is stored as a link, so it must resolve to the loaded material and not the
    // original.
    EXPECT_EQ(controller->GetTarget(), material);
    EXPECT_TRUE(controller->IsEqualTo(original->GetControllers()));

    const struct {
        float time;
        float alpha;
    } samples[] = {{0.0f, 1.0f}, {0.5f, 0.75f}, {1.0f, 0.5f}, {1.5f, 0.25f}, {2.0f, 0.0f}};
    // Between the keys (0, 1) and (2, 0) alpha is 1 - time / 2, so time 0.5 gives 0.75 and time
    // 1.5 gives 0.25.
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.time);
        // Read again on each pass, since every update raises it by one. At time 0 the alpha is 1
        // before and after, yet the counter still moves: it counts writes, not changed values.
        const uint32_t revision = material->GetRevisionID();
        controller->Update(sample.time);
        EXPECT_FLOAT_EQ(material->GetAlpha(), sample.alpha);
        EXPECT_EQ(material->GetRevisionID(), revision + 1) << "one change per write";
    }
    const uint32_t revision = material->GetRevisionID();
    // Time 3 is clamped to 2, the time of the last sample, so the controller has nothing new to
    // write.
    controller->Update(3.0f);
    EXPECT_EQ(material->GetRevisionID(), revision) << "an unchanged (clamped) time writes nothing";
}

// In this version the controller block ends with a link to float data in place of an interpolator
// link. Loading has to build a float interpolator from that data once the links are resolved.
TEST(NiAlphaController, AnOldFileLinksFloatDataThatBecomesAnInterpolator)
{
    NifFileSpec spec;
    spec.version = NifPackVersion(10, 1, 0, 103);
    spec.types = {"NiAlphaController", "NiFloatData"};
    spec.AddBlock(0, OldControllerBlock(spec, -1).I32(1));  // no interpolator link; the data link
    // One linear key at time 0 with the value 0.25. A single key is constant, so the interpolator
    // keeps just the value and drops the data, as the null check below expects.
    spec.AddBlock(1, spec.NewBlock().U32(0).U32(1).U32(static_cast<uint32_t>(T::Linear)).F32(0).F32(0.25f));
    spec.tops = {0};
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
    const auto* controller = NiTypeCastTo<NiAlphaController>(stream.GetTopObjectAt(0));
    ASSERT_NE(controller, nullptr);
    const auto* interpolator = NiTypeCastTo<NiFloatInterpolator>(controller->GetInterpolator());
    ASSERT_NE(interpolator, nullptr);
    EXPECT_EQ(interpolator->GetFloatData(), nullptr) << "collapsed at once";
    EXPECT_EQ(interpolator->GetFloatValue(), 0.25f);

    // The same file with a link that names no float data fails; a null link leaves no interpolator.
    NifFileSpec wrong = spec;
    // Only the class behind link 1 changes. The replacement is a well-formed bool data block with
    // no keys, so the load fails because of the link's class and not because of the block's
    // contents.
    wrong.types = {"NiAlphaController", "NiBoolData"};
    wrong.blocks[1] = {1, spec.NewBlock().U32(0).U32(0).Data(), {}};
    NifStream failing;
    EXPECT_FALSE(test::LoadNif(failing, test::BuildNif(wrong)));
    EXPECT_EQ(failing.GetLastError(), NifStream::NIF_ERROR_MALFORMED);

    NifFileSpec none;
    none.version = spec.version;
    none.types = {"NiAlphaController"};
    // The last -1 is the data link. Null is legal there, so the file loads and the controller
    // simply has no interpolator.
    none.AddBlock(0, OldControllerBlock(none, -1).I32(-1));
    none.tops = {0};
    NifStream empty;
    ASSERT_TRUE(test::LoadNif(empty, test::BuildNif(none))) << empty.GetLastErrorText();
    EXPECT_EQ(NiTypeCastTo<NiAlphaController>(empty.GetTopObjectAt(0))->GetInterpolator(), nullptr);
}

TEST(NiAlphaController, OnlyAMaterialIsATarget)
{
    NiPointer<NiAlphaController> controller(new NiAlphaController());
    NiPointer<NiMaterialProperty> material(new NiMaterialProperty());
    NiPointer<NiNode> node(new NiNode());
    EXPECT_TRUE(controller->AcceptsInterpTarget(material));
    EXPECT_TRUE(controller->AcceptsTarget(material));
    EXPECT_FALSE(controller->AcceptsInterpTarget(node));
    // Null must be answered with false, since the class of a target is tested here before there is
    // any target to attach.
    EXPECT_FALSE(controller->AcceptsInterpTarget(nullptr));
}

// Two ways to have no value: no interpolator at all, and an interpolator that holds neither keys
// nor a value. Neither may write to the material.
TEST(NiAlphaController, AnUpdateWithoutAValueLeavesAlphaAndCounterAlone)
{
    NiPointer<NiMaterialProperty> material(new NiMaterialProperty());
    // This write is the one the counter shows; a final count of 1 means that both updates added
    // nothing.
    material->SetAlpha(0.4f);
    NiPointer<NiAlphaController> controller(new NiAlphaController());
    controller->SetTarget(material);
    controller->Update(1.0f);  // no interpolator
    controller->PutInterpolator(new NiFloatInterpolator(), 0);  // no value
    // A different time from the first update, because an unchanged time would be skipped before
    // the interpolator is asked.
    controller->Update(2.0f);
    EXPECT_EQ(material->GetAlpha(), 0.4f);
    EXPECT_EQ(material->GetRevisionID(), 1u);
    // Detaches the controller while it and the material are both still alive, before the smart
    // pointers release them.
    controller->SetTarget(nullptr);
}

TEST(NiAlphaController, PoseAndBlendInterpolatorsAreFloats)
{
    NiPointer<NiMaterialProperty> material(new NiMaterialProperty());
    material->SetAlpha(0.3f);
    NiPointer<NiAlphaController> controller(new NiAlphaController());
    // Starts at 1 so that the 0 afterwards proves the call writes its output even without a
    // target.
    float value = 1.0f;
    controller->ReadTargetValue(value);
    EXPECT_EQ(value, 0.0f) << "no target";
    controller->SetTarget(material);
    // The pose interpolator takes the target's current alpha, 0.3, as its constant value, so the
    // target must be set first.
    const NiInterpolatorPtr pose(controller->MakePoseInterpolator(0));
    ASSERT_NE(NiTypeCastTo<NiFloatInterpolator>(pose), nullptr);
    EXPECT_EQ(NiTypeCastTo<NiFloatInterpolator>(pose)->GetFloatValue(), 0.3f);

    // Under manager control a blend from the controller drives the alpha at its items' times.
    const NiBlendInterpolatorPtr blend(controller->MakeBlendInterpolator(0, true, false, 0, 2));
    ASSERT_NE(NiTypeCastTo<NiBlendFloatInterpolator>(blend), nullptr);
    controller->PutInterpolator(blend, 0);
    controller->SetManagerControlled(true);
    // The returned slot identifies the item in the blend and is needed to set its time. Under
    // manager control that time counts, not the one passed to Update.
    const uint8_t slot = blend->AddItem(pose, 1, 0, 1);
    blend->ChangeItemTime(slot, 0.0f);
    // Moves alpha away from the pose, so the 0.3 after the update can only have come through the
    // blend.
    material->SetAlpha(0.9f);
    controller->Update(5.0f);
    EXPECT_EQ(material->GetAlpha(), 0.3f);
    controller->SetTarget(nullptr);
}

TEST(NiAlphaController, ClonesAndDebugLines)
{
    const NiPointer<NiMaterialProperty> material = FadingMaterial();
    // Cloning the material clones its controller too, and the new controller must target the copy.
    const NiPointer<NiMaterialProperty> copy(static_cast<NiMaterialProperty*>(material->Clone()));
    auto* controller = NiTypeCastTo<NiAlphaController>(copy->GetControllers());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetTarget(), copy.Get());
    EXPECT_NE(controller, material->GetControllers());
    EXPECT_TRUE(controller->IsEqualTo(material->GetControllers()));
    // Halfway through the fade the copy reaches 0.5, while the source stays at 1 because only the
    // copy's controller ran.
    controller->Update(1.0f);
    EXPECT_FLOAT_EQ(copy->GetAlpha(), 0.5f);
    EXPECT_EQ(material->GetAlpha(), 1.0f);

    const std::vector<std::string> lines = test::DebugLines(controller);
    // Calling back() on an empty vector is undefined, so an empty list must end the test here.
    ASSERT_FALSE(lines.empty());
    // The base classes add their headers first, so the class's own header comes last and the float
    // base's is somewhere before it.
    EXPECT_EQ(lines.back(), "--- NiAlphaController ---");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "--- NiFloatInterpController ---"), lines.end());
}
