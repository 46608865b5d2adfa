// The modifier controllers: the name lookup on the target system, the field each concrete class
// writes, the target tests, pose interpolators, resets and copies.
#include "ControllerTestSupport.h"
#include "ParticleTestSupport.h"

#include "engine/animation/interpolators/NiBlendInterpolator.h"
#include "engine/animation/interpolators/NiBoolInterpolator.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysAirFieldModifier.h"
#include "engine/particle/NiPSysBoxEmitter.h"
#include "engine/particle/NiPSysEmitterFloatCtlrs.h"
#include "engine/particle/NiPSysForceFloatCtlrs.h"
#include "engine/particle/NiPSysGravityFieldModifier.h"
#include "engine/particle/NiPSysGravityModifier.h"
#include "engine/particle/NiPSysModifierActiveCtlr.h"
#include "engine/particle/NiPSysPositionModifier.h"
#include "engine/particle/NiPSysRotationFloatCtlrs.h"
#include "engine/particle/NiPSysRotationModifier.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace {

// Creates the controller through the stream's registry of class names, so the tests also cover
// registration. An unregistered name gives null, which the table tests assert on before using the
// result.
NiPointer<NiPSysModifierFloatCtlr> MakeFloatCtlr(const char* className)
{
    NifStream::CreateFunction create = NifStream::FindCreateFunction(className);
    if (!create) {
        return nullptr;
    }
    return NiTypeCastTo<NiPSysModifierFloatCtlr>(create());
}

// A float controller named `className` over a constant interpolator, driving modifier `name`, with
// key times 0 to 10 (a controller without a key range clamps every time to the same value).
NiPointer<NiPSysModifierFloatCtlr> AttachFloatCtlr(const char* className, NiParticleSystem* system, const char* name,
                                                   float value)
{
    NiPointer<NiPSysModifierFloatCtlr> controller = MakeFloatCtlr(className);
    if (controller) {
        // Name, key times and interpolator are in place before the target is set, so the
        // controller is complete when it joins the system and can resolve its modifier there.
        controller->SetModifierName(name);
        controller->SetKeyTimes(0.0f, 10.0f);
        controller->PutInterpolator(NiPointer<NiFloatInterpolator>(new NiFloatInterpolator(value)), 0);
        controller->SetTarget(system);
    }
    return controller;
}

// Takes a newly made modifier and returns a counted pointer of its concrete type. The system holds
// its own reference, so callers may drop the result. Name and order are set before the modifier is
// added, so the system has both when it takes it in.
template <class T>
NiPointer<T> AddModifier(NiParticleSystem* system, T* modifier, const char* name, uint32_t order = 0)
{
    modifier->SetName(name);
    modifier->SetOrder(order);
    system->AddModifier(modifier);
    return NiPointer<T>(modifier);
}

// Plain functions, so that a table row can hold a pointer to one and each pass of the loop gets a
// fresh modifier with default fields.
NiPSysModifier* NewEmitter() { return new NiPSysBoxEmitter(); }
NiPSysModifier* NewRotation() { return new NiPSysRotationModifier(); }
NiPSysModifier* NewGravity() { return new NiPSysGravityModifier(); }
// Stands in for the field modifiers in general: the rows that use it read through
// NiPSysFieldModifier, the base that holds the shared fields.
NiPSysModifier* NewField() { return new NiPSysGravityFieldModifier(); }
NiPSysModifier* NewAirField() { return new NiPSysAirFieldModifier(); }

// The getter is a template argument, so every instance is an ordinary function of one signature
// that FloatRow can store. The cast is unchecked: M must be the class of the modifier passed in,
// or a base of it.
template <class M, float (M::*GET)() const>
float Read(const NiPSysModifier* modifier)
{
    return (static_cast<const M*>(modifier)->*GET)();
}

// One controller class, a maker for the modifier it drives, and a reader for the field it writes.
// Maker and reader must agree on the class, because Read casts without a check.
struct FloatRow {
    const char* m_pcController;
    NiPSysModifier* (*m_pfnMakeModifier)();
    float (*m_pfnRead)(const NiPSysModifier*);
};

// A new float controller is covered by adding a row here. The modifier must not be a position
// modifier, since the test uses one as the modifier of the wrong class.
const FloatRow FLOAT_ROWS[] = {
    {"NiPSysEmitterSpeedCtlr", NewEmitter, Read<NiPSysEmitter, &NiPSysEmitter::GetSpeed>},
    {"NiPSysEmitterDeclinationCtlr", NewEmitter, Read<NiPSysEmitter, &NiPSysEmitter::GetDeclination>},
    {"NiPSysEmitterDeclinationVarCtlr", NewEmitter, Read<NiPSysEmitter, &NiPSysEmitter::GetDeclinationVar>},
    {"NiPSysEmitterPlanarAngleCtlr", NewEmitter, Read<NiPSysEmitter, &NiPSysEmitter::GetPlanarAngle>},
    {"NiPSysEmitterPlanarAngleVarCtlr", NewEmitter, Read<NiPSysEmitter, &NiPSysEmitter::GetPlanarAngleVar>},
    {"NiPSysEmitterInitialRadiusCtlr", NewEmitter, Read<NiPSysEmitter, &NiPSysEmitter::GetInitialRadius>},
    {"NiPSysEmitterLifeSpanCtlr", NewEmitter, Read<NiPSysEmitter, &NiPSysEmitter::GetLifeSpan>},
    {"NiPSysInitialRotSpeedCtlr", NewRotation,
     Read<NiPSysRotationModifier, &NiPSysRotationModifier::GetInitialRotSpeed>},
    {"NiPSysInitialRotSpeedVarCtlr", NewRotation,
     Read<NiPSysRotationModifier, &NiPSysRotationModifier::GetInitialRotSpeedVar>},
    {"NiPSysInitialRotAngleCtlr", NewRotation,
     Read<NiPSysRotationModifier, &NiPSysRotationModifier::GetInitialRotAngle>},
    {"NiPSysInitialRotAngleVarCtlr", NewRotation,
     Read<NiPSysRotationModifier, &NiPSysRotationModifier::GetInitialRotAngleVar>},
    {"NiPSysGravityStrengthCtlr", NewGravity, Read<NiPSysGravityModifier, &NiPSysGravityModifier::GetStrength>},
    {"NiPSysFieldMagnitudeCtlr", NewField, Read<NiPSysFieldModifier, &NiPSysFieldModifier::GetMagnitude>},
    {"NiPSysFieldAttenuationCtlr", NewField, Read<NiPSysFieldModifier, &NiPSysFieldModifier::GetAttenuation>},
    {"NiPSysFieldMaxDistanceCtlr", NewField, Read<NiPSysFieldModifier, &NiPSysFieldModifier::GetMaxDistance>},
    {"NiPSysAirFieldAirFrictionCtlr", NewAirField,
     Read<NiPSysAirFieldModifier, &NiPSysAirFieldModifier::GetAirFriction>},
    {"NiPSysAirFieldInheritVelocityCtlr", NewAirField,
     Read<NiPSysAirFieldModifier, &NiPSysAirFieldModifier::GetInheritVelocity>},
    {"NiPSysAirFieldSpreadCtlr", NewAirField, Read<NiPSysAirFieldModifier, &NiPSysAirFieldModifier::GetSpread>},
};

// Counts the system's reset notifications.
class ResetCountingCtlr : public NiPSysModifierActiveCtlr {
public:
    // Only counts the call and does not pass it on to the base class, which is enough to see
    // whether the system notifies its controllers.
    void OnSystemReset() override { ++m_iResets; }
    int m_iResets = 0;
};

} // namespace

TEST(NiPSysModifierFloatCtlr, EachControllerWritesItsFieldOfItsModifierClassOnly)
{
    for (const FloatRow& row : FLOAT_ROWS) {
        SCOPED_TRACE(row.m_pcController);
        NiParticleSystemPtr system = test::MakeSystem(4);
        NiPointer<NiPSysModifier> target = AddModifier(system.Get(), row.m_pfnMakeModifier(), "target", 1);
        // A second modifier of an unrelated class, to which the controller is redirected further
        // down.
        AddModifier(system.Get(), new NiPSysPositionModifier(), "mover", 2);

        // 0.625 is exact in binary, so the checks can compare for equality after the value has
        // passed through interpolator, controller and field.
        NiPointer<NiPSysModifierFloatCtlr> controller = AttachFloatCtlr(row.m_pcController, system, "target", 0.625f);
        ASSERT_TRUE(controller) << "registered as a float modifier controller";
        EXPECT_STREQ(controller->GetType()->GetName(), row.m_pcController);
        EXPECT_EQ(controller->GetModifier(), target.Get());
        EXPECT_TRUE(controller->AcceptsTarget(system));
        // As the only controller attached, it is the head of the system's controller list.
        EXPECT_EQ(system->GetControllers(), controller.Get());

        controller->Update(1.0f);
        EXPECT_EQ(row.m_pfnRead(target), 0.625f);
        float value = 0.0f;
        // Reads the field back through the controller, the counterpart of the direct read above.
        ASSERT_TRUE(controller->GetTargetValue(value));
        EXPECT_EQ(value, 0.625f);

        controller->SetModifierName("mover");
        EXPECT_FALSE(controller->AcceptsTarget(system)) << "the named modifier is of another class";
        // The name now leads to a modifier of the wrong class, so the write must go nowhere. The
        // former target keeping 0.625 shows that the old modifier is no longer driven either.
        controller->SetTargetValue(0.25f);
        EXPECT_EQ(row.m_pfnRead(target), 0.625f);

        const std::vector<std::string> lines = test::DebugLines(controller);
        EXPECT_TRUE(test::HasLine(lines, std::string("--- ") + row.m_pcController + " ---"));
        EXPECT_TRUE(test::HasLine(lines, "Modifier Name = mover"));
    }
}

TEST(NiPSysModifierFloatCtlr, WrittenValuesFollowTheFieldsRules)
{
    struct Case {
        const char* m_pcController;
        float m_fWritten;
        float m_fStored;
    };
    // The three air field values are held to 0..1: 1.5 is stored as 1, -0.2 as 0, and 0.5 passes
    // unchanged. The magnitude row shows that the limit belongs to those fields and not to the
    // controllers, as 1.5 stays 1.5.
    const Case cases[] = {
        {"NiPSysAirFieldSpreadCtlr", 1.5f, 1.0f},          {"NiPSysAirFieldSpreadCtlr", -0.2f, 0.0f},
        {"NiPSysAirFieldAirFrictionCtlr", 2.0f, 1.0f},     {"NiPSysAirFieldInheritVelocityCtlr", -1.0f, 0.0f},
        {"NiPSysAirFieldInheritVelocityCtlr", 0.5f, 0.5f}, {"NiPSysFieldMagnitudeCtlr", 1.5f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_pcController << " " << c.m_fWritten);
        NiParticleSystemPtr system = test::MakeSystem(4);
        auto air = AddModifier(system.Get(), new NiPSysAirFieldModifier(), "air");
        NiPointer<NiPSysModifierFloatCtlr> controller = AttachFloatCtlr(c.m_pcController, system, "air", c.m_fWritten);
        ASSERT_TRUE(controller);
        controller->Update(0.5f);
        float stored = 0.0f;
        // The stored value is read back through the controller, so one table can serve fields of
        // different classes.
        ASSERT_TRUE(controller->GetTargetValue(stored));
        EXPECT_EQ(stored, c.m_fStored);
    }

    NiParticleSystemPtr system = test::MakeSystem(4);
    auto field = AddModifier(system.Get(), new NiPSysGravityFieldModifier(), "field");
    // Starts from 10, whose square is 100. A controller that wrote the distance without refreshing
    // its square would leave 100 where 9 is expected.
    field->SetMaxDistance(10.0f);
    NiPointer<NiPSysModifierFloatCtlr> controller = AttachFloatCtlr("NiPSysFieldMaxDistanceCtlr", system, "field", 3.0f);
    controller->Update(0.5f);
    EXPECT_EQ(field->GetMaxDistance(), 3.0f);
    EXPECT_EQ(field->GetMaxDistanceSquared(), 9.0f);
}

TEST(NiPSysModifierCtlr, TwoModifiersOfOneNameDriveTheFirstInOrder)
{
    NiParticleSystemPtr system = test::MakeSystem(4);
    // Added first but with the higher order, so a lookup that went by the order of adding would
    // find this one and fail.
    auto later = AddModifier(system.Get(), new NiPSysBoxEmitter(), "twin", 5);
    auto earlier = AddModifier(system.Get(), new NiPSysBoxEmitter(), "twin", 2);
    NiPointer<NiPSysModifierFloatCtlr> controller = AttachFloatCtlr("NiPSysEmitterSpeedCtlr", system, "twin", 7.0f);
    EXPECT_EQ(controller->GetModifier(), earlier.Get());
    controller->Update(1.0f);
    EXPECT_EQ(earlier->GetSpeed(), 7.0f);
    // The twin keeps its initial speed of 0, so one name never drives two modifiers.
    EXPECT_EQ(later->GetSpeed(), 0.0f);
}

TEST(NiPSysModifierCtlr, ANameNoModifierHasLeavesTheControllerUnresolved)
{
    NiParticleSystemPtr system = test::MakeSystem(4);
    auto emitter = AddModifier(system.Get(), new NiPSysBoxEmitter(), "emitter");
    emitter->SetSpeed(2.0f);
    NiPointer<NiPSysModifierFloatCtlr> controller = AttachFloatCtlr("NiPSysEmitterSpeedCtlr", system, "missing", 7.0f);
    EXPECT_EQ(controller->GetModifier(), nullptr);
    EXPECT_FALSE(controller->AcceptsTarget(system));
    // A value that cannot pass for a speed read from the emitter: a failed read must return false
    // and leave the caller's variable as it was.
    float value = -1.0f;
    EXPECT_FALSE(controller->GetTargetValue(value));
    EXPECT_EQ(value, -1.0f);
    controller->Update(1.0f);  // the setter has no modifier to write
    EXPECT_EQ(emitter->GetSpeed(), 2.0f);
    // MakePoseInterpolator hands over a new object, and the counted pointer takes charge of it.
    // Without a modifier it still returns a float interpolator, holding the invalid marker.
    const NiInterpolatorPtr pose(controller->MakePoseInterpolator(0));
    const auto* floatPose = NiTypeCastTo<NiFloatInterpolator>(pose);
    ASSERT_NE(floatPose, nullptr);
    EXPECT_EQ(floatPose->GetFloatValue(), NiInterpolator::INVALID_FLOAT) << "no value to pose";

    // Never given a name or a target, so the refusal comes from the missing name alone.
    NiPointer<NiPSysModifierFloatCtlr> unnamed = MakeFloatCtlr("NiPSysEmitterSpeedCtlr");
    EXPECT_FALSE(unnamed->AcceptsTarget(system)) << "no name";
    NiPointer<NiNode> node = new NiNode();
    // Renaming is enough to recover: the system is still the target, so the controller resolves
    // the emitter without being attached again.
    controller->SetModifierName("emitter");
    EXPECT_FALSE(controller->AcceptsTarget(node)) << "not a particle system";
    EXPECT_FALSE(controller->AcceptsTarget(nullptr));
    EXPECT_TRUE(controller->AcceptsTarget(system));
    EXPECT_EQ(controller->GetModifier(), emitter.Get()) << "a new name is looked up on the target";
}

TEST(NiPSysModifierFloatCtlr, PoseInterpolatorsHoldTheFieldsValue)
{
    NiParticleSystemPtr system = test::MakeSystem(4);
    auto gravity = AddModifier(system.Get(), new NiPSysGravityModifier(), "gravity");
    // The interpolator holds 1 and no update has run, so a pose of 4.5 can only have come from the
    // field itself.
    gravity->SetStrength(4.5f);
    NiPointer<NiPSysModifierFloatCtlr> controller = AttachFloatCtlr("NiPSysGravityStrengthCtlr", system, "gravity", 1.0f);
    const NiInterpolatorPtr pose(controller->MakePoseInterpolator(0));
    ASSERT_TRUE(NiIsKindOf(NiFloatInterpolator::ms_kRTTI, pose));
    EXPECT_EQ(static_cast<NiFloatInterpolator*>(pose.Get())->GetFloatValue(), 4.5f);

    NiPointer<NiFloatInterpolator> keyed = new NiFloatInterpolator(test::MakeFloatData({{0.0f, 1.0f}, {1.0f, 2.0f}}));
    gravity->SetStrength(6.0f);
    // Matching a pose turns a keyed interpolator into a constant one: its key data is dropped and
    // the field's present value, 6, takes its place.
    controller->MatchPoseToTarget(keyed, 0);
    EXPECT_EQ(keyed->GetFloatData(), nullptr);
    EXPECT_EQ(keyed->GetFloatValue(), 6.0f);
    // Holds true beforehand, so the check for 1 afterwards would notice a write that cleared it.
    NiPointer<NiBoolInterpolator> other = new NiBoolInterpolator(true);
    controller->MatchPoseToTarget(other, 0);  // another class is left alone
    EXPECT_EQ(other->GetBoolValue(), 1u);
    EXPECT_TRUE(controller->AcceptsInterpolator(keyed, 0));
    EXPECT_FALSE(controller->AcceptsInterpolator(other, 0));
    // The blend interpolator has to be of the type the controller drives: float here, bool for the
    // active controller below.
    NiPointer<NiBlendInterpolator> blend = controller->MakeBlendInterpolator(0, true, false, 0.0f, 2);
    EXPECT_STREQ(blend->GetType()->GetName(), "NiBlendFloatInterpolator");
}

TEST(NiPSysModifierActiveCtlr, SwitchesTheFlagOnlyWhenItChanges)
{
    NiParticleSystemPtr system = test::MakeSystem(4);
    // This modifier counts the calls that set its active flag, so the test can tell a skipped
    // write from one that repeats the same value.
    NiPointer<test::CountingModifier> modifier = new test::CountingModifier("counted");
    system->AddModifier(modifier);
    // The test keeps its own pointer to the interpolator, so it can change the constant between
    // updates.
    NiPointer<NiBoolInterpolator> value = new NiBoolInterpolator(true);
    NiPointer<NiPSysModifierActiveCtlr> controller = new NiPSysModifierActiveCtlr();
    controller->SetModifierName("counted");
    // The range covers the update times 1, 2 and 3, so each update is at a new time and is not
    // skipped for an unchanged one.
    controller->SetKeyTimes(0.0f, 10.0f);
    controller->PutInterpolator(value, 0);
    controller->SetTarget(system);
    EXPECT_TRUE(controller->AcceptsTarget(system)) << "any modifier class";

    controller->Update(1.0f);
    EXPECT_EQ(modifier->m_iSetActiveCalls, 0) << "already active";
    // The next update is the first in which value and flag differ, so the count goes from 0 to 1
    // there and stays 1 in the update after it.
    value->SetConstantValue(false);
    controller->Update(2.0f);
    EXPECT_EQ(modifier->m_iSetActiveCalls, 1);
    EXPECT_FALSE(modifier->GetActive());
    controller->Update(3.0f);
    EXPECT_EQ(modifier->m_iSetActiveCalls, 1) << "already inactive";

    const NiInterpolatorPtr pose(controller->MakePoseInterpolator(0));
    ASSERT_TRUE(NiIsKindOf(NiBoolInterpolator::ms_kRTTI, pose));
    // The pose takes the flag as it now stands, switched off by the second update.
    EXPECT_EQ(static_cast<NiBoolInterpolator*>(pose.Get())->GetBoolValue(), 0u);
    NiPointer<NiBlendInterpolator> blend = controller->MakeBlendInterpolator(0, true, false, 0.0f, 2);
    EXPECT_STREQ(blend->GetType()->GetName(), "NiBlendBoolInterpolator");
}

TEST(NiPSysModifierCtlr, AManagedControllerWritesEveryFrameAtNoTime)
{
    NiParticleSystemPtr system = test::MakeSystem(4);
    auto emitter = AddModifier(system.Get(), new NiPSysBoxEmitter(), "emitter");
    NiPointer<NiPSysModifierFloatCtlr> controller = AttachFloatCtlr("NiPSysEmitterLifeSpanCtlr", system, "emitter", 3.0f);
    // Under a manager the controller keeps no scaled time, so the last one stays at -FLT_MAX and
    // gives no ground for skipping an update.
    controller->SetManagerControlled(true);
    controller->Update(1.0f);
    EXPECT_EQ(controller->GetLastScaledTime(), -FLT_MAX);
    EXPECT_EQ(emitter->GetLifeSpan(), 3.0f);
    // Changes the field behind the controller's back. A second update at the same time must write
    // 3 again, although neither time nor interpolator has changed.
    emitter->SetLifeSpan(1.0f);
    controller->Update(1.0f);
    EXPECT_EQ(emitter->GetLifeSpan(), 3.0f) << "not skipped at an unchanged time";
}

// The controller needs only a target and the name of a modifier for this; it has no interpolator,
// because nothing is updated.
TEST(NiPSysModifierCtlr, ASystemResetIsPassedToItsModifierControllers)
{
    NiParticleSystemPtr system = test::MakeSystem(4);
    AddModifier(system.Get(), new NiPSysBoxEmitter(), "emitter");
    NiPointer<ResetCountingCtlr> controller = new ResetCountingCtlr();
    controller->SetModifierName("emitter");
    controller->SetTarget(system);
    system->ResetParticles();
    // Exactly one call: attaching the controller does not count as a reset, and one reset is not
    // passed on twice.
    EXPECT_EQ(controller->m_iResets, 1);
}

TEST(NiPSysModifierCtlr, CopiesDriveTheCopiedModifierOrFindItByName)
{
    NiPointer<NiNode> node = new NiNode();
    NiParticleSystemPtr system = test::MakeSystem(4);
    // The system is placed under a node so that the copy starts from the node and takes system,
    // modifiers and controllers along in one operation.
    node->AttachChild(system);
    AddModifier(system.Get(), new NiPSysBoxEmitter(), "emitter");
    NiPointer<NiPSysModifierFloatCtlr> controller = AttachFloatCtlr("NiPSysEmitterSpeedCtlr", system, "emitter", 5.0f);

    NiPointer<NiNode> nodeCopy = static_cast<NiNode*>(node->Clone());
    auto* systemCopy = NiTypeCastTo<NiParticleSystem>(nodeCopy->GetAt(0));
    ASSERT_NE(systemCopy, nullptr);
    auto* controllerCopy = NiTypeCastTo<NiPSysModifierFloatCtlr>(systemCopy->GetControllers());
    ASSERT_NE(controllerCopy, nullptr);
    // Within such a copy the controller must point at the copied emitter. Were it still bound to
    // the source emitter, updating the copy would change the original system.
    EXPECT_EQ(controllerCopy->GetModifier(), systemCopy->FindModifierByName("emitter"));
    EXPECT_NE(controllerCopy->GetModifier(), controller->GetModifier());
    EXPECT_TRUE(controllerCopy->IsEqualTo(controller));
    controllerCopy->Update(1.0f);
    EXPECT_EQ(static_cast<NiPSysEmitter*>(controllerCopy->GetModifier())->GetSpeed(), 5.0f);
    // Only the copy was updated, so the source emitter still has its initial speed of 0.
    EXPECT_EQ(static_cast<NiPSysEmitter*>(controller->GetModifier())->GetSpeed(), 0.0f);

    // A copy whose target is another system and whose modifier was not copied finds it by name.
    NiParticleSystemPtr other = test::MakeSystem(4);
    auto otherEmitter = AddModifier(other.Get(), new NiPSysBoxEmitter(), "emitter");
    NiCloneContext context;
    // Registers `other` as the copy of `system` but says nothing about the emitter. The target can
    // then be translated through the context, while the modifier has to be looked up by name on
    // the new target.
    context.RegisterClone(system, other);
    NiPointer<NiPSysModifierFloatCtlr> lone = static_cast<NiPSysModifierFloatCtlr*>(controller->CloneWith(context));
    EXPECT_EQ(lone->GetTarget(), other.Get());
    EXPECT_EQ(lone->GetModifier(), otherEmitter.Get());
    // Detaches the copy from `other` before the locals are released.
    lone->SetTarget(nullptr);
}

TEST(NiPSysModifierCtlr, TheModifierIsForgottenWithItsSystem)
{
    // Declared outside the block, so the controller outlives the system it was attached to.
    NiPointer<NiPSysModifierFloatCtlr> controller;
    {
        NiParticleSystemPtr system = test::MakeSystem(4);
        AddModifier(system.Get(), new NiPSysBoxEmitter(), "emitter");
        controller = AttachFloatCtlr("NiPSysEmitterSpeedCtlr", system, "emitter", 5.0f);
        // Confirms that the modifier was resolved, since otherwise the null check after the block
        // would prove nothing.
        ASSERT_NE(controller->GetModifier(), nullptr);
    }
    EXPECT_EQ(controller->GetTarget(), nullptr);
    // The modifier goes away with its system, so a pointer kept past this point would dangle. It
    // has to be cleared together with the target for the update below to write nothing.
    EXPECT_EQ(controller->GetModifier(), nullptr);
    controller->Update(2.0f);  // nothing left to write
}
