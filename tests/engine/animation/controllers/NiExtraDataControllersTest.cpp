// The float, floats, floats-point and colour extra-data controllers: bounds-tested writes, pose
// interpolators, indexed controller keys and failing interpolators.
#include "InterpTestSupport.h"

#include "engine/animation/controllers/NiColorExtraDataController.h"
#include "engine/animation/interpolators/NiColorInterpolator.h"
#include "engine/animation/controllers/NiFloatExtraDataController.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/animation/controllers/NiFloatsExtraDataController.h"
#include "engine/animation/controllers/NiFloatsExtraDataPoint3Controller.h"
#include "engine/animation/interpolators/NiPoint3Interpolator.h"
#include "engine/main/object/NiColorExtraData.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/object/NiFloatsExtraData.h"
#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A node with floats extra data "Glow" holding {1, 2, 3, 4}.
NiPointer<NiNode> GlowNode()
{
    NiPointer<NiNode> node(new NiNode());
    auto* floats = new NiFloatsExtraData();
    const float values[] = {1, 2, 3, 4};
    // The four values differ from one another and from the values written later, so a write to the
    // wrong element shows up in the comparison.
    floats->SetArray(4, values);
    node->AddExtraData("Glow", floats);
    return node;
}

// Copies the array into a vector so that a test can compare all elements at once. The cast result
// is used without a check, so the node must carry floats extra data named "Glow".
std::vector<float> FloatsOf(NiNode* node)
{
    const auto* floats = NiTypeCastTo<NiFloatsExtraData>(node->FindExtraDataByName("Glow"));
    return std::vector<float>(floats->GetArray(), floats->GetArray() + floats->GetSize());
}

} // namespace

// An index outside the array must neither write nor fail: the update leaves the array alone and
// the pose falls back to 0.
TEST(NiFloatsExtraDataController, WritesInsideTheArrayOnly)
{
    // The indices -1 and 4 lie just outside the four elements, 0 and 3 are the first and the last.
    // For index 3 the pose is the old element 4, and the update turns {1, 2, 3, 4} into {1, 2, 3,
    // 9}.
    const struct {
        int32_t index;
        std::vector<float> expected;
        float pose;
    } cases[] = {{-1, {1, 2, 3, 4}, 0}, {0, {9, 2, 3, 4}, 1}, {3, {1, 2, 3, 9}, 4}, {4, {1, 2, 3, 4}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // A fresh node for each case keeps one case's write out of the next one's expected array.
        NiPointer<NiNode> node = GlowNode();
        NiPointer<NiFloatsExtraDataController> controller(new NiFloatsExtraDataController("Glow", c.index));
        controller->SetTarget(node);
        // The pose is taken before the update, so it captures the element's original value and not
        // the 9 written below.
        const NiInterpolatorPtr pose(controller->MakePoseInterpolator(0));
        ASSERT_NE(NiTypeCastTo<NiFloatInterpolator>(pose), nullptr);
        EXPECT_EQ(NiTypeCastTo<NiFloatInterpolator>(pose)->GetFloatValue(), c.pose);
        controller->PutInterpolator(new NiFloatInterpolator(9.0f), 0);
        controller->RefreshKeyTimeBounds();
        controller->Update(1.0f);
        EXPECT_EQ(FloatsOf(node), c.expected);
        controller->SetTarget(nullptr);
    }
}

// The point's x, y and z go to index, index + 1 and index + 2, and each position is tested
// separately. A point that hangs over either end of the array is written in part, not dropped as a
// whole.
TEST(NiFloatsExtraDataPoint3Controller, TestsEachOfTheThreeWritesOnItsOwn)
{
    // Index 2 puts 7 and 8 into the last two elements and drops 9. Index -1 drops 7 and puts 8 and
    // 9 into elements 0 and 1.
    const struct {
        int32_t index;
        std::vector<float> expected;
    } cases[] = {{0, {7, 8, 9, 4}}, {1, {1, 7, 8, 9}}, {2, {1, 2, 7, 8}}, {3, {1, 2, 3, 7}}, {-1, {8, 9, 3, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        NiPointer<NiNode> node = GlowNode();
        NiPointer<NiFloatsExtraDataPoint3Controller> controller(
            new NiFloatsExtraDataPoint3Controller("Glow", c.index));
        controller->SetTarget(node);
        controller->PutInterpolator(new NiPoint3Interpolator(NiPoint3(7, 8, 9)), 0);
        controller->RefreshKeyTimeBounds();
        controller->Update(1.0f);
        EXPECT_EQ(FloatsOf(node), c.expected);
        controller->SetTarget(nullptr);
    }
}

TEST(NiExtraDataControllers, KeysPosesAndFailingInterpolators)
{
    NiPointer<NiFloatsExtraDataController> floats(new NiFloatsExtraDataController("Glow", 3));
    EXPECT_STREQ(floats->GetControllerKey(), "Glow[3]");
    // Compares addresses: the composed key must be the shared string's handle, so that equal keys
    // can be matched by pointer.
    EXPECT_EQ(floats->GetControllerKey(), NiSharedString("Glow[3]").CStr());
    NiPointer<NiFloatsExtraDataPoint3Controller> points(new NiFloatsExtraDataPoint3Controller("Glow", -1));
    // The index is printed as it stands, even a negative one that lies outside any array.
    EXPECT_STREQ(points->GetControllerKey(), "Glow[-1]");
    NiPointer<NiFloatsExtraDataController> unnamed(new NiFloatsExtraDataController());
    // Without a name there is no key at all, rather than a bare index in brackets.
    EXPECT_EQ(unnamed->GetControllerKey(), nullptr);

    // The colour controller: a failing interpolator leaves the colour; a working one writes it.
    NiPointer<NiNode> node(new NiNode());
    // The raw pointer stays usable for the checks below because the node holds the extra data for
    // the length of the test.
    auto* color = new NiColorExtraData();
    color->SetValue(0.1f, 0.2f, 0.3f, 0.4f);
    node->AddExtraData("Tint", color);
    auto* scalar = new NiFloatExtraData(5.0f);
    node->AddExtraData("Level", scalar);

    NiPointer<NiColorExtraDataController> tint(new NiColorExtraDataController("Tint"));
    // An interpolator built without a colour has no value to give. Update must then skip the
    // write, or the stored colour would be overwritten with something meaningless.
    tint->PutInterpolator(new NiColorInterpolator(), 0);
    tint->RefreshKeyTimeBounds();  // no value
    tint->SetTarget(node);
    tint->Update(1.0f);
    EXPECT_EQ(color->GetRed(), 0.1f);
    EXPECT_EQ(color->GetAlpha(), 0.4f);
    // The pose is built from the target's present colour, so comparing it also covers green and
    // blue, which the two checks above leave out.
    const NiInterpolatorPtr colorPose(tint->MakePoseInterpolator(0));
    EXPECT_EQ(NiTypeCastTo<NiColorInterpolator>(colorPose)->GetColorValue(), NiColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
    tint->SetTarget(nullptr);
    tint = new NiColorExtraDataController("Tint");  // a fresh clock: the first one already ran at this time
    // Interpolator and target may be set in either order: here the interpolator comes first, in
    // the floats tests above the target does.
    tint->PutInterpolator(new NiColorInterpolator(NiColorRGBA(1, 0.5f, 0.25f, 0)), 0);
    tint->RefreshKeyTimeBounds();
    tint->SetTarget(node);
    tint->Update(1.0f);
    EXPECT_EQ(color->GetGreen(), 0.5f);
    EXPECT_EQ(color->GetAlpha(), 0.0f);
    // A controller without an index uses the plain name as its key.
    EXPECT_STREQ(tint->GetControllerKey(), "Tint");

    NiPointer<NiFloatExtraDataController> level(new NiFloatExtraDataController("Level"));
    level->SetTarget(node);
    // Taken before the interpolator goes in, so the pose holds the scalar's starting value 5 and
    // not the 6.5 written below.
    const NiInterpolatorPtr floatPose(level->MakePoseInterpolator(0));
    EXPECT_EQ(NiTypeCastTo<NiFloatInterpolator>(floatPose)->GetFloatValue(), 5.0f);
    level->PutInterpolator(new NiFloatInterpolator(6.5f), 0);
    level->RefreshKeyTimeBounds();
    level->Update(1.0f);
    EXPECT_EQ(scalar->GetValue(), 6.5f);

    // Index and name survive a save and load.
    floats->PutInterpolator(new NiFloatInterpolator(1.0f), 0);
    floats->RefreshKeyTimeBounds();
    // This controller has had no target in this test, so the equality below covers what it stores
    // itself, such as name, index and interpolator.
    const NiObjectPtr reloaded = test::RoundTrip(floats);
    auto* copy = NiTypeCastTo<NiFloatsExtraDataController>(reloaded);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFloatsExtraDataIndex(), 3);
    EXPECT_TRUE(copy->IsEqualTo(floats));
    tint->SetTarget(nullptr);
    level->SetTarget(nullptr);
}
