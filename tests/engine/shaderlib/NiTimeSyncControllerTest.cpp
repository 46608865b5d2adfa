// The controller that writes the current time into a geometry's time extra data for the shaders.
#include "engine/shaderlib/NiTimeSyncController.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeData.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Drives the controller by hand and watches the float extra data it writes. SetTarget binds a
// float already stored under UPDATE_TIME_NAME or else creates one, and Update then stores the
// given time in it while a target is set. Controller and geometry share that object, so the tests
// read it from both sides: through GetTimeValue, and through this helper, which finds it on the
// geometry by name and casts it to the float type.
NiFloatExtraData* TimeValueOf(const NiObjectNET& object)
{
    return NiTypeCastTo<NiFloatExtraData>(object.FindExtraDataByName(NiShaderTimeController::UPDATE_TIME_NAME));
}

} // namespace

TEST(NiTimeSyncController, StartsWithZeroKeyTimesAndNoScaledTime)
{
    NiTimeSyncControllerPtr controller = new NiTimeSyncController;
    EXPECT_EQ(controller->GetBeginKeyTime(), 0.0f);
    EXPECT_EQ(controller->GetEndKeyTime(), 0.0f);
    EXPECT_FALSE(controller->GetComputeScaledTime());
    EXPECT_TRUE(controller->GetActive());
    EXPECT_EQ(controller->GetTimeValue(), nullptr);
    EXPECT_TRUE(NiIsKindOf(NiShaderTimeController::ms_kRTTI, controller));
    EXPECT_STREQ(NiShaderTimeController::UPDATE_TIME_NAME, "KVR_UpdateTime");
}

TEST(NiTimeSyncController, SetTargetBindsAnExistingTimeValueOrAddsOne)
{
    NiTriShapePtr carrying = new NiTriShape(new NiTriShapeData());
    NiPointer<NiFloatExtraData> existing = new NiFloatExtraData(4.0f);
    ASSERT_TRUE(carrying->AddExtraData(NiShaderTimeController::UPDATE_TIME_NAME, existing));
    NiTimeSyncControllerPtr bound = new NiTimeSyncController;
    bound->SetTarget(carrying);
    // Identity matters here, not the number 4.0: the controller must write into the object the
    // geometry already carries.
    EXPECT_EQ(bound->GetTimeValue(), existing);
    EXPECT_EQ(carrying->GetExtraDataCount(), 1u) << "nothing added";
    // SetTarget also enters the controller in the geometry's controller list, so no separate
    // attach call is needed.
    EXPECT_EQ(carrying->GetControllers(), bound);

    NiTriShapePtr bare = new NiTriShape(new NiTriShapeData());
    NiTimeSyncControllerPtr adding = new NiTimeSyncController;
    adding->SetTarget(bare);
    ASSERT_EQ(bare->GetExtraDataCount(), 1u);
    ASSERT_NE(TimeValueOf(*bare), nullptr);
    EXPECT_EQ(TimeValueOf(*bare), adding->GetTimeValue());
    EXPECT_EQ(TimeValueOf(*bare)->GetValue(), 0.0f);

    adding->Update(2.5f);
    EXPECT_EQ(TimeValueOf(*bare)->GetValue(), 2.5f);
    // Begin and end key times are both 0 by default, so clamping to them would store 0 here
    // instead of -7.
    adding->Update(-7.0f);
    EXPECT_EQ(TimeValueOf(*bare)->GetValue(), -7.0f) << "the time as given: no key range applies";

    adding->SetTarget(nullptr);
    // Since the value stays bound after detaching, the missing target alone is what stops the next
    // Update: 9 is not stored and -7 remains.
    EXPECT_EQ(adding->GetTimeValue(), TimeValueOf(*bare)) << "detaching keeps the bound value";
    adding->Update(9.0f);
    EXPECT_EQ(TimeValueOf(*bare)->GetValue(), -7.0f) << "no update without a target";
}

TEST(NiTimeSyncController, ATimeNameOfAnotherKindIsNotBound)
{
    NiTriShapePtr shape = new NiTriShape(new NiTriShapeData());
    NiPointer<NiStringExtraData> text = new NiStringExtraData("not a time");
    ASSERT_TRUE(shape->AddExtraData(NiShaderTimeController::UPDATE_TIME_NAME, text));
    NiTimeSyncControllerPtr controller = new NiTimeSyncController;
    controller->SetTarget(shape);
    // The name is taken by a string, so the controller falls back to a float that a lookup by that
    // name does not find. The string is left in place, and the time is read through the controller
    // instead.
    ASSERT_NE(controller->GetTimeValue(), nullptr) << "a value of its own";
    controller->Update(1.0f);
    EXPECT_EQ(controller->GetTimeValue()->GetValue(), 1.0f);
    EXPECT_EQ(shape->FindExtraDataByName(NiShaderTimeController::UPDATE_TIME_NAME), text);
}

TEST(NiTimeSyncController, AcceptsOnlyGeometry)
{
    NiTimeSyncControllerPtr controller = new NiTimeSyncController;
    NiTriShapePtr shape = new NiTriShape(new NiTriShapeData());
    NiNodePtr node = new NiNode;
    EXPECT_TRUE(controller->AcceptsTarget(shape));
    EXPECT_FALSE(controller->AcceptsTarget(node));
    // Null is refused as a target to accept, yet SetTarget(nullptr) is how a controller is
    // detached, so the two answers must not be confused.
    EXPECT_FALSE(controller->AcceptsTarget(nullptr));
}

TEST(NiTimeSyncController, ACloneDoesNotShareTheBoundValue)
{
    NiTriShapePtr shape = new NiTriShape(new NiTriShapeData());
    NiTimeSyncControllerPtr controller = new NiTimeSyncController;
    controller->SetTarget(shape);
    controller->SetFrequency(2.0f);

    NiCloneContext context;
    NiTimeSyncControllerPtr copy = static_cast<NiTimeSyncController*>(controller->CreateClone(context));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, controller);
    // A copied pointer would let the clone write into the original's geometry before it had a
    // target of its own.
    EXPECT_EQ(copy->GetTimeValue(), nullptr);
    EXPECT_EQ(copy->GetFrequency(), 2.0f) << "the time-controller fields are copied";

    // The shape already carries a float under the name, so the clone binds that one and both
    // controllers now write to the same value.
    copy->SetTarget(shape);
    EXPECT_EQ(copy->GetTimeValue(), controller->GetTimeValue()) << "it binds again when given a target";
    EXPECT_TRUE(copy->IsEqualTo(controller));
    copy->SetTarget(nullptr);
}

TEST(NiTimeSyncController, DebugStringsAreOneLineAndNothingIsSaved)
{
    NiTimeSyncControllerPtr controller = new NiTimeSyncController;
    NiDebugStringList strings;
    controller->CollectDebugStrings(strings);
    ASSERT_EQ(strings.GetSize(), 1u);
    EXPECT_STREQ(strings.GetAt(0), "--- NiTimeSyncController ---");
    // The collected strings are released by the caller, and only after the last read of them.
    FreeDebugStrings(strings);
    EXPECT_FALSE(controller->WritesToStream());
}
