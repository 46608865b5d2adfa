// The modifier and emitter controllers on the NIF stream: an effect written by the engine and read
// back, the current blocks byte for byte, the blocks of files before 10.1.0.104 and their
// conversion, malformed links, and a loaded effect that emits as its settings predict.
#include "ControllerTestSupport.h"
#include "ParticleTestSupport.h"

#include "support/NifFileBuilder.h"
#include "support/engine/EngineMemory.h"

#include "engine/animation/keys/AnimKey.h"
#include "engine/animation/interpolators/NiBoolInterpolator.h"
#include "engine/animation/interpolators/NiBoolTimelineInterpolator.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/main/scene/NiNode.h"
#include "engine/particle/NiPSysAgeDeathModifier.h"
#include "engine/particle/NiPSysAirFieldModifier.h"
#include "engine/particle/NiPSysBoxEmitter.h"
#include "engine/particle/NiPSysEmitterCtlr.h"
#include "engine/particle/NiPSysEmitterCtlrData.h"
#include "engine/particle/NiPSysEmitterFloatCtlrs.h"
#include "engine/particle/NiPSysForceFloatCtlrs.h"
#include "engine/particle/NiPSysGravityFieldModifier.h"
#include "engine/particle/NiPSysGravityModifier.h"
#include "engine/particle/NiPSysModifierActiveCtlr.h"
#include "engine/particle/NiPSysPositionModifier.h"
#include "engine/particle/NiPSysRotationFloatCtlrs.h"
#include "engine/particle/NiPSysRotationModifier.h"
#include "engine/particle/NiPSysUpdateCtlr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using test::NifBytes;
using test::NifFileSpec;

namespace {

constexpr uint32_t OLD_VERSION = NifPackVersion(10, 1, 0, 103);
constexpr uint16_t FLAGS = 0x004C;  // active, clamp, scaled time
constexpr auto LINEAR = static_cast<uint32_t>(AnimKeyType::Linear);

// The NiTimeController part of a block of a file before 10.1.0.104 (no interpolator link follows).
NifBytes OldControllerBlock(const NifFileSpec& spec)
{
    // Callers append the part of the derived class: the modifier name as inline text, then one
    // link to the data block. Links are block indices, with -1 for none.
    NifBytes block = spec.NewBlock();
    block.U32(0);                                                // load-group id
    block.I32(-1).U16(FLAGS).F32(1).F32(0).F32(0).F32(2).I32(-1);  // next, flags, times, target
    return block;
}

// Sets name and order before the modifier joins the system. Controllers refer to their modifier by
// this name, so it has to match the one given to Attach. The returned pointer lets a caller go on
// configuring the modifier.
template <class T>
NiPointer<T> Add(NiParticleSystem* system, T* modifier, const char* name, uint32_t order)
{
    modifier->SetName(name);
    modifier->SetOrder(order);
    system->AddModifier(modifier);
    return NiPointer<T>(modifier);
}

// Fills slot 0, which for the emitter controller is the birth rate; its second slot has to be
// filled separately. The target is set last, when name, times and interpolator are in place, and
// this links the controller in at the front of the system's chain.
void Attach(NiPSysModifierCtlr* controller, NiParticleSystem* system, const char* name, NiInterpolator* interpolator)
{
    controller->SetModifierName(name);
    controller->SetKeyTimes(0.0f, 2.0f);
    controller->PutInterpolator(interpolator, 0);
    controller->SetTarget(system);
}

// A node holding a system whose modifiers every controller class of the library drives.
NiPointer<NiNode> MakeAnimatedEffect()
{
    NiPointer<NiNode> node = new NiNode();
    node->SetName("effect");
    NiParticleSystemPtr system = test::MakeSystem(8, false, true, true);  // a load gives radii and sizes
    system->SetName("sparks");
    // Two live particles give the particle arrays some content to carry through the save and the
    // load.
    test::AddLiveParticles(system->GetPSysData(), 2);
    node->AttachChild(system);
    Add(system.Get(), new NiPSysBoxEmitter(), "emitter", 0);
    Add(system.Get(), new NiPSysRotationModifier(), "spin", 1);
    Add(system.Get(), new NiPSysGravityModifier(), "gravity", 2);
    Add(system.Get(), new NiPSysGravityFieldModifier(), "field", 3);
    Add(system.Get(), new NiPSysAirFieldModifier(), "air", 4);
    Add(system.Get(), new NiPSysPositionModifier(), "move", 5);

    // Attached first on purpose: later controllers go in front of it, so it ends up last in the
    // chain, which the round-trip test checks.
    NiPointer<NiPSysUpdateCtlr> update = new NiPSysUpdateCtlr();
    update->SetTarget(system);
    // Pairs of controller class and name of the modifier it drives. The 18 entries plus the active
    // and emitter controllers below make the 20 modifier controllers counted after the load.
    const std::pair<const char*, const char*> floats[] = {
        {"NiPSysEmitterSpeedCtlr", "emitter"},        {"NiPSysEmitterDeclinationCtlr", "emitter"},
        {"NiPSysEmitterDeclinationVarCtlr", "emitter"}, {"NiPSysEmitterPlanarAngleCtlr", "emitter"},
        {"NiPSysEmitterPlanarAngleVarCtlr", "emitter"}, {"NiPSysEmitterInitialRadiusCtlr", "emitter"},
        {"NiPSysEmitterLifeSpanCtlr", "emitter"},     {"NiPSysInitialRotSpeedCtlr", "spin"},
        {"NiPSysInitialRotSpeedVarCtlr", "spin"},     {"NiPSysInitialRotAngleCtlr", "spin"},
        {"NiPSysInitialRotAngleVarCtlr", "spin"},     {"NiPSysGravityStrengthCtlr", "gravity"},
        {"NiPSysFieldMagnitudeCtlr", "field"},        {"NiPSysFieldAttenuationCtlr", "field"},
        {"NiPSysFieldMaxDistanceCtlr", "field"},      {"NiPSysAirFieldAirFrictionCtlr", "air"},
        {"NiPSysAirFieldInheritVelocityCtlr", "air"}, {"NiPSysAirFieldSpreadCtlr", "air"},
    };
    // Each controller gets its own constant, from 0.125 up to 18 * 0.125 = 2.25, so interpolators
    // swapped between two controllers would change the result. Multiples of 1/8 are exact as
    // floats.
    float value = 0.125f;
    for (const auto& [className, modifier] : floats) {
        // Creating by class name goes through the stream's own factory table, the one a load
        // depends on. The cast is unchecked, so a name added to the table must be registered and
        // belong to a class derived from NiPSysModifierCtlr.
        auto* controller = static_cast<NiPSysModifierCtlr*>(NifStream::FindCreateFunction(className)());
        Attach(controller, system, modifier, NiPointer<NiInterpolator>(new NiFloatInterpolator(value)));
        value += 0.125f;
    }
    Attach(NiPointer<NiPSysModifierCtlr>(new NiPSysModifierActiveCtlr()), system, "move",
           NiPointer<NiInterpolator>(new NiBoolTimelineInterpolator(test::MakeBoolData({{0, true}, {1, false}}))));

    NiPointer<NiPSysEmitterCtlr> emitter = new NiPSysEmitterCtlr();
    // The active keys go into their own slot here, since Attach fills only slot 0 with the birth
    // rate.
    emitter->PutInterpolator(NiPointer<NiInterpolator>(new NiBoolInterpolator(test::MakeBoolData({{0, true}, {1.5f, false}}))),
                             NiPSysEmitterCtlr::EMITTER_ACTIVE_INDEX);
    // Attached last, so this controller heads the chain; the round-trip test relies on finding it
    // there.
    Attach(emitter, system, "emitter",
           NiPointer<NiInterpolator>(new NiFloatInterpolator(test::MakeFloatData({{0, 10}, {2, 20}}))));
    return node;
}

// Looks only at the first child. It gives null when the top object is no node or that child is no
// particle system. The pointer is not owning: the top object has to stay alive.
NiParticleSystem* SystemOf(NiObject* top)
{
    auto* node = NiTypeCastTo<NiNode>(top);
    return node ? NiTypeCastTo<NiParticleSystem>(node->GetAt(0)) : nullptr;
}

} // namespace

TEST(NiPSysControllerStream, AnEffectWrittenByTheEngineReadsBackEqual)
{
    NiPointer<NiNode> effect = MakeAnimatedEffect();
    const std::vector<uint8_t> bytes = test::SaveNif(effect);
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, bytes)) << stream.GetLastErrorText();
    NiObjectPtr loaded = stream.GetTopObjectAt(0);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsEqualTo(effect));
    // Comparing bytes as well as objects also covers what IsEqualTo might pass over, such as the
    // order of blocks and strings.
    EXPECT_EQ(test::SaveNif(loaded), bytes) << "saved again, the same bytes";

    NiParticleSystem* system = SystemOf(loaded);
    ASSERT_TRUE(system);
    uint32_t modifierControllers = 0;
    for (NiTimeController* controller = system->GetControllers(); controller; controller = controller->GetNext()) {
        auto* modifierController = NiTypeCastTo<NiPSysModifierCtlr>(controller);
        // Only the update controller is no modifier controller, and it has to end the chain.
        if (!modifierController) {
            EXPECT_EQ(controller->GetNext(), nullptr) << "the update controller comes last";
            continue;
        }
        ++modifierControllers;
        SCOPED_TRACE(controller->GetType()->GetName());
        EXPECT_EQ(controller->GetTarget(), system);
        // The file stores just the modifier's name. The pointer has to be found again through the
        // loaded system, so it is compared with a fresh lookup by that name.
        EXPECT_EQ(modifierController->GetModifier(), system->FindModifierByName(modifierController->GetModifierName()))
            << "resolved after the load";
        // Needed beside the comparison above, which would also hold if the lookup and the stored
        // pointer were both null.
        EXPECT_NE(modifierController->GetModifier(), nullptr);
        EXPECT_TRUE(controller->AcceptsTarget(system));
    }
    EXPECT_EQ(modifierControllers, 20u);
    auto* emitter = NiTypeCastTo<NiPSysEmitterCtlr>(system->GetControllers());
    ASSERT_NE(emitter, nullptr) << "the last attached comes first";
    ASSERT_NE(emitter->GetActiveInterpolator(), nullptr);
    EXPECT_EQ(static_cast<NiBoolInterpolator*>(emitter->GetActiveInterpolator())->GetChannelKeyCount(0), 2u);
}

TEST(NiPSysControllerStream, CurrentBlocksAreWrittenByteForByte)
{
    NifFileSpec spec;
    // In the order a save registers them: the controller, the rest of its chain, its interpolators.
    spec.types = {"NiPSysEmitterCtlr", "NiPSysEmitterSpeedCtlr", "NiFloatInterpolator", "NiBoolInterpolator"};
    spec.strings = {"emitter"};
    NifBytes emitter = spec.NewBlock();
    // The first link is to block 1, the speed controller, which makes it the next in the chain.
    // The target link is -1, so the controllers load without a system and the name stays
    // unresolved.
    emitter.I32(1).U16(FLAGS).F32(1).F32(0).F32(0).F32(2).I32(-1);  // next, flags, times, target
    emitter.I32(2).U32(0).I32(3);  // birth-rate link, modifier name (string 0), active link
    spec.AddBlock(0, emitter);
    NifBytes speed = spec.NewBlock();
    speed.I32(-1).U16(FLAGS).F32(1).F32(0).F32(0).F32(2).I32(-1).I32(-1).U32(0);  // no interpolator
    spec.AddBlock(1, speed);
    // A constant interpolator: the value itself, then -1 for no key data. The bool interpolator in
    // the next block has the same form with a one-byte value.
    spec.AddBlock(2, spec.NewBlock().F32(10).I32(-1));
    spec.AddBlock(3, spec.NewBlock().U8(1).I32(-1));
    spec.tops = {0};
    const std::vector<uint8_t> file = test::BuildNif(spec);

    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, file)) << stream.GetLastErrorText();
    auto* controller = NiTypeCastTo<NiPSysEmitterCtlr>(stream.GetTopObjectAt(0));
    ASSERT_NE(controller, nullptr);
    EXPECT_STREQ(controller->GetModifierName().CStr(), "emitter");
    EXPECT_EQ(static_cast<NiFloatInterpolator*>(controller->GetBirthRateInterpolator())->GetFloatValue(), 10.0f);
    EXPECT_EQ(static_cast<NiBoolInterpolator*>(controller->GetActiveInterpolator())->GetBoolValue(), 1u);
    auto* speedController = NiTypeCastTo<NiPSysEmitterSpeedCtlr>(controller->GetNext());
    ASSERT_NE(speedController, nullptr);
    // The -1 link has to stay a null interpolator and not be replaced by a default one.
    EXPECT_EQ(speedController->GetInterpolator(), nullptr);
    // Saving from the controller must rebuild the same type table, string table and block order,
    // so a changed order of registering links shows up here.
    EXPECT_EQ(test::SaveNif(controller), file);
}

TEST(NiPSysControllerStream, OldFloatAndBoolControllersTurnTheirDataIntoInterpolators)
{
    NifFileSpec spec;
    spec.version = OLD_VERSION;
    spec.types = {"NiPSysEmitterSpeedCtlr", "NiFloatData", "NiPSysModifierActiveCtlr", "NiBoolData"};
    spec.AddBlock(0, OldControllerBlock(spec).Text("emitter").I32(1));  // name, then the data link
    // After the load-group id come the key count, the key type and two pairs of time and value: 1
    // at time 0 and 3 at time 2.
    spec.AddBlock(1, spec.NewBlock().U32(0).U32(2).U32(LINEAR).F32(0).F32(1).F32(2).F32(3));
    spec.AddBlock(2, OldControllerBlock(spec).Text("move").I32(3));
    spec.AddBlock(3, spec.NewBlock().U32(0).U32(2).F32(0).U8(1).F32(1).U8(0));  // step keys, no type
    // Both controllers are top objects, as neither links to the other; they come back at positions
    // 0 and 1.
    spec.tops = {0, 2};
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec))) << stream.GetLastErrorText();

    auto* speed = NiTypeCastTo<NiPSysEmitterSpeedCtlr>(stream.GetTopObjectAt(0));
    ASSERT_NE(speed, nullptr);
    EXPECT_STREQ(speed->GetModifierName().CStr(), "emitter");
    auto* floats = NiTypeCastTo<NiFloatInterpolator>(speed->GetInterpolator());
    ASSERT_NE(floats, nullptr) << "a new float interpolator over the data";
    ASSERT_NE(floats->GetFloatData(), nullptr);
    EXPECT_EQ(floats->GetFloatData()->GetNumKeys(), 2u);
    float value = 0.0f;
    // Halfway between the keys the linear value is 1 + (3 - 1) * 1 / 2 = 2, which shows that times
    // and values were read in the right places.
    ASSERT_TRUE(floats->UpdateFloat(1.0f, nullptr, value));
    EXPECT_EQ(value, 2.0f);

    auto* active = NiTypeCastTo<NiPSysModifierActiveCtlr>(stream.GetTopObjectAt(1));
    ASSERT_NE(active, nullptr);
    // The modifier's active controller takes the timeline class, whereas the emitter's active keys
    // become a plain NiBoolInterpolator in the next test.
    auto* timeline = NiTypeCastTo<NiBoolTimelineInterpolator>(active->GetInterpolator());
    ASSERT_NE(timeline, nullptr) << "a timeline interpolator over the bool data";
    ASSERT_NE(timeline->GetBoolData(), nullptr);
    EXPECT_EQ(timeline->GetBoolData()->GetNumKeys(), 2u);
    // The old bool block stores no key type, so the load has to supply Step.
    EXPECT_EQ(timeline->GetBoolData()->GetKeyType(), AnimKeyType::Step);

    // Saved, neither carries the old link; the interpolators travel instead.
    NifStream again;
    ASSERT_TRUE(test::LoadNif(again, test::SaveNif(speed))) << again.GetLastErrorText();
    EXPECT_TRUE(again.GetTopObjectAt(0)->IsEqualTo(speed));
}

// One old data block holds both key lists. The load has to split it into a float interpolator and
// a bool interpolator and then let the block go, which the count of live engine blocks verifies.
TEST(NiPSysControllerStream, OldEmitterDataBecomesTwoInterpolatorsAndIsFreedWithTheStream)
{
    NifFileSpec spec;
    spec.version = OLD_VERSION;
    spec.types = {"NiPSysEmitterCtlr", "NiPSysEmitterCtlrData"};
    spec.AddBlock(0, OldControllerBlock(spec).Text("emitter").I32(1));
    NifBytes data = spec.NewBlock();
    data.U32(0);                                                   // load-group id
    data.U32(2).U32(LINEAR).F32(0).F32(10).F32(2).F32(30);        // birth-rate keys
    data.U32(3).F32(0).U8(1).F32(1).U8(0).F32(1.5f).U8(1);        // active keys: no type before 10.1.0.104
    spec.AddBlock(1, data);
    spec.tops = {0};
    const std::vector<uint8_t> file = test::BuildNif(spec);

    {
        NifStream warmUp;  // first-use allocations of the stream machinery stay out of the count
        ASSERT_TRUE(test::LoadNif(warmUp, file)) << warmUp.GetLastErrorText();
    }
    // Taken after the warm-up stream is gone and before anything under test is allocated, so the
    // final count can be compared for equality.
    const uint64_t before = test::LiveEngineBlocks();
    {
        // Declared outside the stream's scope, so the controller outlives the stream. The checks
        // that follow read the keys after the stream is destroyed and would fail if they still
        // belonged to it.
        NiPointer<NiPSysEmitterCtlr> controller;
        {
            NifStream stream;
            ASSERT_TRUE(test::LoadNif(stream, file)) << stream.GetLastErrorText();
            controller = NiTypeCastTo<NiPSysEmitterCtlr>(stream.GetTopObjectAt(0));
        }
        ASSERT_NE(controller, nullptr);
        auto* rate = NiTypeCastTo<NiFloatInterpolator>(controller->GetBirthRateInterpolator());
        ASSERT_NE(rate, nullptr);
        ASSERT_NE(rate->GetFloatData(), nullptr);
        EXPECT_EQ(rate->GetFloatData()->GetNumKeys(), 2u);
        EXPECT_EQ(rate->GetFloatData()->GetKeyType(), AnimKeyType::Linear);
        float value = 0.0f;
        // The keys are 10 at time 0 and 30 at time 2, so the linear rate at 1 is 20.
        ASSERT_TRUE(rate->UpdateFloat(1.0f, nullptr, value));
        EXPECT_EQ(value, 20.0f);
        auto* active = NiTypeCastTo<NiBoolInterpolator>(controller->GetActiveInterpolator());
        ASSERT_NE(active, nullptr);
        ASSERT_NE(active->GetBoolData(), nullptr);
        EXPECT_EQ(active->GetBoolData()->GetNumKeys(), 3u);
        EXPECT_EQ(active->GetBoolData()->GetKeyType(), AnimKeyType::Step);
        // Slot 0 has to be the birth rate and slot 1 the active state, the same slots that
        // PutInterpolator uses in the current form.
        EXPECT_EQ(controller->InterpolatorAt(0), rate);
        EXPECT_EQ(controller->InterpolatorAt(1), active);

        NifStream again;
        ASSERT_TRUE(test::LoadNif(again, test::SaveNif(controller))) << again.GetLastErrorText();
        EXPECT_TRUE(again.GetTopObjectAt(0)->IsEqualTo(controller)) << "saved in the current form";
    }
    // Counted after the inner scope has released the controller and the second stream, so anything
    // still alive here is a leak.
    EXPECT_EQ(test::LiveEngineBlocks(), before) << "nothing of the data block, its keys or the controller is left";
}

TEST(NiPSysControllerStream, TheEmitterDataBlockReadsAndWritesItsKeyLists)
{
    NiPointer<NiPSysEmitterCtlrData> data = new NiPSysEmitterCtlrData();
    data->ReplaceBirthRateKeys(test::NewFloatKeys({{0, 1}, {1, 2}}), 2, AnimKeyType::Linear);
    data->ReplaceActiveKeys(test::NewBoolKeys({{0, true}}), 1, AnimKeyType::Step);

    NifFileSpec spec;
    spec.types = {"NiPSysEmitterCtlrData"};
    // Each list is its count, its key type and its pairs of time and value. Unlike the old layout,
    // the current one has no load-group id and stores a type for the active keys too.
    spec.AddBlock(0, spec.NewBlock().U32(2).U32(LINEAR).F32(0).F32(1).F32(1).F32(2).U32(1).U32(5).F32(0).U8(1));
    spec.tops = {0};
    EXPECT_EQ(test::SaveNif(data), test::BuildNif(spec)) << "both lists with their types";

    const std::vector<std::string> lines = test::DebugLines(data);
    for (const char* line : {"--- NiPSysEmitterCtlrData ---", "Num Birth Rate Keys = 2", "Birth Rate Key Type = LINKEY",
                             "Num Emitter Active Keys = 1"}) {
        EXPECT_TRUE(test::HasLine(lines, line)) << line;
    }
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
    // The block is also read on its own in the current version, where no controller is there to
    // convert it, so its keys have to stay in place.
    EXPECT_TRUE(stream.GetTopObjectAt(0)->IsEqualTo(data));

    NiPointer<NiPSysEmitterCtlrData> empty = new NiPSysEmitterCtlrData();
    EXPECT_FALSE(empty->IsEqualTo(data));
    // Without keys there is no key type to name, and the dump has to cope with that.
    EXPECT_TRUE(test::HasLine(test::DebugLines(empty), "Birth Rate Key Type = Unknown"));
}

// Every case starts from a block layout that would load and breaks one thing in it: the class a
// link points to, a key count or a key type.
TEST(NiPSysControllerStream, MalformedLinksAndCountsFailTheLoad)
{
    struct Case {
        const char* m_pcName;
        NifFileSpec m_kSpec;
    };
    std::vector<Case> cases;
    {
        NifFileSpec spec;  // the active link names float data
        spec.types = {"NiPSysEmitterCtlr", "NiFloatData"};
        spec.strings = {"emitter"};
        spec.AddBlock(0, spec.NewBlock().I32(-1).U16(FLAGS).F32(1).F32(0).F32(0).F32(2).I32(-1).I32(-1).U32(0).I32(1));
        spec.AddBlock(1, spec.NewBlock().U32(0));
        spec.tops = {0};
        // The spec is copied into the list, so it can be altered below for the next case without
        // touching this one.
        cases.push_back({"active link to float data", spec});
        spec.types = {"NiPSysEmitterCtlr", "NiFloatInterpolator"};
        // Only block 1 is replaced, and its leading 1 selects the second entry of the types. The
        // emitter block and its link stay as they were: an interpolator is now at the far end, but
        // one of the wrong kind.
        spec.blocks[1] = {1, spec.NewBlock().F32(1).I32(-1).Data(), {}};
        cases.push_back({"active link to a float interpolator", spec});
    }
    {
        NifFileSpec spec;  // the emitter's old data link names bool data
        spec.version = OLD_VERSION;
        spec.types = {"NiPSysEmitterCtlr", "NiBoolData"};
        spec.AddBlock(0, OldControllerBlock(spec).Text("emitter").I32(1));
        spec.AddBlock(1, spec.NewBlock().U32(0).U32(0));
        spec.tops = {0};
        cases.push_back({"emitter data link to bool data", spec});
        // Block 0 can be reused under another class because the old emitter, float and bool
        // controllers share one layout: base part, name and a single data link.
        spec.types = {"NiPSysEmitterSpeedCtlr", "NiBoolData"};
        cases.push_back({"float data link to bool data", spec});
        spec.types = {"NiPSysModifierActiveCtlr", "NiFloatData"};
        spec.blocks[1] = {1, spec.NewBlock().U32(0).U32(0).Data(), {}};
        cases.push_back({"bool data link to float data", spec});
        spec.types = {"NiPSysEmitterCtlr", "NiPSysEmitterCtlrData"};
        // The count promises a million keys but the block holds one. The count has to be checked
        // against the remaining bytes before the keys are read.
        spec.blocks[1] = {1, spec.NewBlock().U32(0).U32(1000000).U32(LINEAR).F32(0).F32(1).Data(), {}};
        cases.push_back({"more birth-rate keys than bytes", spec});
        // The birth-rate list is empty and has no type, so the next number is the active count. At
        // 5 bytes a key, 0x40000000 keys need 0x140000000 bytes, more than 32 bits can hold, so
        // the size must not be computed in 32 bits.
        spec.blocks[1] = {1, spec.NewBlock().U32(0).U32(0).U32(0x40000000).F32(0).U8(1).Data(), {}};
        cases.push_back({"more active keys than bytes", spec});
        // The bytes are complete for one ordinary key and an empty active list, so the key type
        // alone has to cause the refusal.
        spec.blocks[1] = {1, spec.NewBlock().U32(0).U32(1).U32(4).F32(0).F32(1).U32(0).Data(), {}};
        cases.push_back({"Euler birth-rate keys", spec});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        NifStream stream;
        EXPECT_FALSE(test::LoadNif(stream, test::BuildNif(c.m_kSpec)));
        EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
        // A failed load must not leave a partly built object behind for the caller to pick up.
        EXPECT_EQ(stream.GetTopObjectCount(), 0u);
    }
}

// At 20 particles a second, each living 1.5 seconds, a steady system holds 20 * 1.5 = 30. The test
// runs a saved and reloaded effect, so it fails if the rate, the life span, a link or a modifier
// is lost on the way.
TEST(NiPSysControllerStream, ALoadedEffectHoldsTheParticlesItsRateAndLifeSpanPredict)
{
    NiPointer<NiNode> effect = new NiNode();
    // A capacity of 64 is about twice the expected 30, so the count is limited by rate and life
    // span and not by a full system.
    NiParticleSystemPtr system = test::MakeSystem(64);
    effect->AttachChild(system);
    auto box = Add(system.Get(), new NiPSysBoxEmitter(), "box", 0);
    box->SetLifeSpan(1.5f);
    box->SetSpeed(1.0f);
    box->SetEmitterObj(effect);
    Add(system.Get(), new NiPSysAgeDeathModifier(), "age", 1);
    Add(system.Get(), new NiPSysPositionModifier(), "move", 2);
    NiPointer<NiPSysUpdateCtlr> update = new NiPSysUpdateCtlr();
    update->SetTarget(system);
    NiPointer<NiPSysEmitterCtlr> emitter = new NiPSysEmitterCtlr();
    emitter->PutInterpolator(NiPointer<NiInterpolator>(new NiBoolInterpolator(true)),
                             NiPSysEmitterCtlr::EMITTER_ACTIVE_INDEX);
    Attach(emitter, system, "box", NiPointer<NiInterpolator>(new NiFloatInterpolator(20.0f)));
    // Replaces the end time of 2 set by Attach, so that the whole run of 6 seconds lies inside the
    // controller's range.
    emitter->SetKeyTimes(0.0f, 100.0f);

    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::SaveNif(effect))) << stream.GetLastErrorText();
    // An owning pointer to the loaded root; the system pointer taken from it below is valid only
    // as long as this root.
    NiPointer<NiNode> loaded = NiTypeCastTo<NiNode>(stream.GetTopObjectAt(0));
    NiParticleSystem* loadedSystem = SystemOf(loaded);
    ASSERT_NE(loadedSystem, nullptr);
    ASSERT_NE(NiTypeCastTo<NiPSysEmitterCtlr>(loadedSystem->GetControllers()), nullptr);

    test::ScriptedRandom random;  // the draws do not matter: no variation is set
    // 1/32 is exact in binary, so every frame time is exact and no rounding error builds up over
    // the run.
    const float frame = 1.0f / 32.0f;
    int counted = 0;
    for (int i = 0; i <= 32 * 6; ++i) {
        loaded->Update(static_cast<float>(i) * frame);
        // Counting starts at 3 seconds, twice the life span. By then the first particles have died
        // and births and deaths balance.
        if (i >= 32 * 3) {
            const int live = loadedSystem->GetPSysData()->GetActiveVertexCount();
            // One particle either way is allowed, as a birth and a death need not fall in the same
            // frame.
            EXPECT_GE(live, 29) << "frame " << i;
            EXPECT_LE(live, 31) << "frame " << i;
            ++counted;
        }
    }
    // Frames 96 to 192 inclusive make 97 checks. This guards against the loop passing because it
    // checked nothing.
    EXPECT_EQ(counted, 32 * 3 + 1);
}
