// The controller base: local time by cycle type, start and stop, targets and chains, its stream
// block, cloning and debug lines; the shader time controller's key range.
#include "NamedTestClasses.h"
#include "support/NifFileBuilder.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/render/NiShaderTimeController.h"
#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using test::NifBytes;
using test::NifFileSpec;
using test::TestController;
using test::TestNamedObject;

namespace {

constexpr float NOT_SET = NiTimeController::TIME_NOT_SET;

// Gathers the object's debug strings and copies each into a std::string before FreeDebugStrings
// releases the list, so the returned lines outlive it. A null entry becomes "<null>", because
// building a std::string from a null pointer is undefined.
std::vector<std::string> DebugLines(const NiObject* object)
{
    NiDebugStringList list;
    object->CollectDebugStrings(list);
    std::vector<std::string> lines;
    for (unsigned int i = 0; i < list.GetSize(); ++i) {
        lines.emplace_back(list.GetAt(i) ? list.GetAt(i) : "<null>");
    }
    FreeDebugStrings(list);
    return lines;
}

// The caller owns the stream, so after a failed load it can still ask that stream for the error
// code, the error text and the top objects.
bool Load(NifStream& stream, const std::vector<uint8_t>& bytes)
{
    return stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Builds a controller with a set key range. Frequency, phase and direction keep their defaults of
// 1, 0 and forwards, so in application time the scaled time is the plain time after cycling.
NiPointer<TestController> MakeController(uint16_t cycle, float low, float high, bool appInit = false)
{
    NiPointer<TestController> controller(new TestController());
    controller->SetCycleType(cycle);
    controller->SetKeyTimes(low, high);
    controller->SetAnimType(appInit ? NiTimeController::APP_INIT : NiTimeController::APP_TIME);
    return controller;
}

} // namespace

TEST(NiTimeController, StartsWithTheDocumentedDefaults)
{
    NiPointer<TestController> controller(new TestController());
    // 0x4C has bits 2, 3 and 6 set. The getters below check the same word piece by piece:
    // clamping, active, and computing scaled time.
    EXPECT_EQ(controller->GetFlags(), 0x004C);
    EXPECT_EQ(controller->GetAnimType(), NiTimeController::APP_TIME);
    EXPECT_EQ(controller->GetCycleType(), NiTimeController::CLAMP);
    EXPECT_TRUE(controller->GetActive());
    EXPECT_TRUE(controller->GetComputeScaledTime());
    EXPECT_EQ(controller->GetFrequency(), 1.0f);
    EXPECT_EQ(controller->GetPhase(), 0.0f);
    // The default range is inverted, with begin at the largest float and end at the lowest. No
    // time can lie inside it, which is how a controller without key times is recognised.
    EXPECT_EQ(controller->GetBeginKeyTime(), 3.4028235e38f);
    EXPECT_EQ(controller->GetEndKeyTime(), -3.4028235e38f);
    EXPECT_EQ(controller->GetStartTime(), NOT_SET);
    EXPECT_EQ(controller->GetLastTime(), NOT_SET);
    EXPECT_EQ(controller->GetScaledTime(), 0.0f);
    EXPECT_EQ(controller->GetLastScaledTime(), NOT_SET);
    EXPECT_EQ(controller->GetTarget(), nullptr);
    EXPECT_FALSE(controller->AffectsTransform());
    EXPECT_FALSE(controller->ChangesVertices());
}

TEST(NiTimeController, ScaledTimeFollowsTheCycleTypeOverTheKeyRange)
{
    struct Step {
        float time;
        float expected;
    };
    // One row of the table: the controller's settings, then the times to feed it in order with the
    // local time expected for each.
    struct Case {
        const char* name;
        uint16_t cycle;
        float low;
        float high;
        bool appInit;
        bool backwards;
        float frequency;
        float phase;
        std::vector<Step> steps;
    };
    // Some rows traced. Looping over 0..4 sends 9 to 1, and 12 to 0, since the end wraps to low.
    // Reversing over 0..2 has a period of 4, so 3 gives 4 - 3 = 1 and -3.5 mirrors to 0.5.
    // Backwards over 0..4 turns 1 into 0 + 4 - 1 = 3. Frequency 2 and phase 5 turn 10 into 10 * 2
    // + 5 = 25, so the phase is added after scaling. A span of zero must give low, as a remainder
    // by zero would be NaN.
    const Case cases[] = {
        // Application-init: the first update is local time 0, 1 + fmod(-1, 2) = 0 lies below low.
        {"loop from start", NiTimeController::LOOP, 1, 3, true, false, 1, 0, {{10, 2}, {15, 1}, {15.5f, 1.5f}}},
        {"loop application time", NiTimeController::LOOP, 0, 4, false, false, 1, 0, {{9, 1}, {10, 2}, {12, 0}}},
        {"reverse", NiTimeController::REVERSE, 0, 2, false, false, 1, 0, {{3, 1}, {5, 1}, {1, 1}, {3.5f, 0.5f}}},
        {"reverse below zero", NiTimeController::REVERSE, 0, 2, false, false, 1, 0, {{-1, 1}, {-3.5f, 0.5f}}},
        {"clamp", NiTimeController::CLAMP, 1, 3, false, false, 1, 0, {{2, 2}, {7, 3}, {-4, 1}}},
        {"cycle type 3 clamps", 3, 1, 3, false, false, 1, 0, {{0.5f, 1}, {2.5f, 2.5f}}},
        {"backwards", NiTimeController::CLAMP, 0, 4, false, true, 1, 0, {{1, 3}, {4, 0}}},
        {"frequency and phase", NiTimeController::CLAMP, 0, 100, false, false, 2, 5, {{10, 25}, {11, 27}}},
        {"empty span loops to low", NiTimeController::LOOP, 2, 2, false, false, 1, 0, {{7, 2}}},
        {"empty span reverses to low", NiTimeController::REVERSE, 2, 2, false, false, 1, 0, {{7, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NiPointer<TestController> controller = MakeController(c.cycle, c.low, c.high, c.appInit);
        controller->SetPlayBackwards(c.backwards);
        controller->SetFrequency(c.frequency);
        controller->SetPhase(c.phase);
        // For an application-init controller the first step's time becomes local 0, so in the
        // first row 15 means local 5: 1 + fmod(4, 2) = 1. Application-time rows use the step times
        // as they are.
        controller->Start(c.steps.front().time);
        // All steps run on the same controller, so each result must also hold after the earlier
        // updates, including when time runs backwards as in the reverse row.
        for (const Step& step : c.steps) {
            EXPECT_FLOAT_EQ(controller->ComputeScaledTime(step.time), step.expected) << "at " << step.time;
        }
    }
}

// A new controller still has its inverted range, so each cycle type must return the marker instead
// of looping, reflecting or clamping against meaningless bounds.
TEST(NiTimeController, UnsetKeyTimesGiveTheNotSetMarker)
{
    for (uint16_t cycle : {NiTimeController::LOOP, NiTimeController::REVERSE, NiTimeController::CLAMP}) {
        NiPointer<TestController> controller(new TestController());
        controller->SetCycleType(cycle);
        EXPECT_EQ(controller->ComputeScaledTime(5.0f), NOT_SET) << cycle;
    }
}

TEST(NiTimeController, TheSharedMemoGivesEveryControllerItsOwnAnswer)
{
    // Two controllers with the same key range alternate; the memo of the last computation must not
    // hand one controller the other's result.
    NiPointer<TestController> a = MakeController(NiTimeController::LOOP, 0, 10);
    NiPointer<TestController> b = MakeController(NiTimeController::LOOP, 0, 10);
    b->SetPhase(3.0f);
    // The two controllers get the same time, range and cycle type and differ in phase alone: a
    // gives 4, b gives 4 + 3 = 7, and a must give 4 again straight after b. A memo that ignored
    // the phase would repeat the previous answer.
    EXPECT_FLOAT_EQ(a->ComputeScaledTime(4), 4);
    EXPECT_FLOAT_EQ(b->ComputeScaledTime(4), 7);
    EXPECT_FLOAT_EQ(a->ComputeScaledTime(4), 4);
    b->SetPlayBackwards(true);
    // The direction counts too: b's 7 played backwards over 0..10 is 0 + 10 - 7 = 3.
    EXPECT_FLOAT_EQ(b->ComputeScaledTime(4), 3);
}

TEST(NiTimeController, StartAndStopResetTheClock)
{
    NiPointer<TestController> init = MakeController(NiTimeController::CLAMP, 0, 100, true);
    // Controllers start out active, so stopping first makes the later check on Start meaningful.
    init->Stop();
    EXPECT_FALSE(init->GetActive());
    init->Start(20.0f);
    EXPECT_TRUE(init->GetActive());
    EXPECT_EQ(init->GetStartTime(), 20.0f);
    EXPECT_FLOAT_EQ(init->ComputeScaledTime(20.0f), 0.0f);
    EXPECT_FLOAT_EQ(init->ComputeScaledTime(23.0f), 3.0f);
    // The last time holds the raw time passed in, 23, and not the local time 3.
    EXPECT_EQ(init->GetLastTime(), 23.0f);
    // For application-init, Stop forgets both times. The next run therefore takes its origin from
    // its first update: Start(50) followed by an update at 51 gives 0, not 1.
    init->Stop();
    EXPECT_EQ(init->GetLastTime(), NOT_SET);
    EXPECT_EQ(init->GetStartTime(), NOT_SET);
    init->Start(50.0f);
    EXPECT_FLOAT_EQ(init->ComputeScaledTime(51.0f), 0.0f) << "the local clock restarts at the first update";

    NiPointer<TestController> app = MakeController(NiTimeController::CLAMP, 0, 100, false);
    app->Start(20.0f);
    EXPECT_EQ(app->GetStartTime(), NOT_SET) << "application time keeps no start time";
    EXPECT_FLOAT_EQ(app->ComputeScaledTime(30.0f), 30.0f);
    EXPECT_EQ(app->GetStartTime(), 30.0f) << "set by the first conversion";
    // In application time Stop leaves the recorded start time alone, unlike the application-init
    // case above.
    app->Stop();
    EXPECT_EQ(app->GetStartTime(), 30.0f);
}

TEST(NiTimeController, SetTargetMovesTheControllerBetweenChains)
{
    NiPointer<TestNamedObject> first(new TestNamedObject());
    NiPointer<TestNamedObject> second(new TestNamedObject());
    NiPointer<TestController> other(new TestController());
    NiPointer<TestController> controller(new TestController());
    // Puts another controller on the second object beforehand, so that the move below shows where
    // in an existing chain the newcomer lands.
    other->SetTarget(second);

    controller->SetTarget(first);
    EXPECT_EQ(controller->GetTarget(), first.Get());
    EXPECT_EQ(first->GetControllers(), controller.Get());
    // The count includes the reference held by the first object's chain. Setting the same target
    // again must neither add a reference nor link the controller a second time, so the chain
    // length stays 1.
    const uint32_t references = controller->GetRefCount();
    controller->SetTarget(first);
    EXPECT_EQ(controller->GetRefCount(), references) << "the same target changes nothing";
    EXPECT_EQ(NiTimeController::CountChain(first->GetControllers()), 1u);

    controller->SetTarget(second);
    EXPECT_EQ(first->GetControllers(), nullptr);
    EXPECT_EQ(second->GetControllers(), controller.Get()) << "prepended";
    EXPECT_EQ(controller->GetNext(), other.Get());
    EXPECT_EQ(NiTimeController::CountChain(second->GetControllers()), 2u);

    // A null target takes the controller out of the chain: the object's head moves on to the next
    // controller, the removed one drops its next link, and the chain's reference is released.
    controller->SetTarget(nullptr);
    EXPECT_EQ(controller->GetTarget(), nullptr);
    EXPECT_EQ(second->GetControllers(), other.Get());
    EXPECT_EQ(controller->GetNext(), nullptr);
    EXPECT_EQ(controller->GetRefCount(), 1u) << "only the test holds it now";
}

TEST(NiTimeController, AVertexChangingControllerMarksItsNewTarget)
{
    // The callback is a lambda without captures, so it can reach this list only because the list
    // is static. Being static it also survives a repeated run of the test, hence the clear.
    static std::vector<NiObjectNET*> s_kMarked;
    s_kMarked.clear();
    NiTimeController::SetMarkVerticesVolatileFunction([](NiObjectNET* target) { s_kMarked.push_back(target); });
    NiPointer<TestNamedObject> target(new TestNamedObject());
    NiPointer<TestController> plain(new TestController());
    NiPointer<TestController> morph(new TestController());
    morph->m_bChangesVertices = true;
    // Both controllers go to the same object, so a list of exactly one entry shows that the plain
    // controller marked nothing.
    plain->SetTarget(target);
    morph->SetTarget(target);
    // The callback is shared by all controllers, so it is removed before the checks to keep later
    // tests from adding to this list.
    NiTimeController::SetMarkVerticesVolatileFunction(nullptr);
    ASSERT_EQ(s_kMarked.size(), 1u);
    EXPECT_EQ(s_kMarked[0], target.Get());
}

TEST(NiTimeController, ATargetThatGoesFirstLeavesNoDanglingPointer)
{
    NiPointer<TestController> controller(new TestController());
    {
        // The target dies at the end of this scope although the controller still points to it, so
        // the back pointer holds no reference. The dying target must clear that pointer and
        // release its chain's reference, which leaves the test's own as the last one.
        NiPointer<TestNamedObject> target(new TestNamedObject());
        controller->SetTarget(target);
    }
    EXPECT_EQ(controller->GetTarget(), nullptr);
    EXPECT_EQ(controller->GetRefCount(), 1u);
}

TEST(NiTimeController, DebugLinesNameTheTypesAndTheUnknownCycle)
{
    NiPointer<TestController> controller(new TestController());
    // The anim type, cycle type and direction are moved off their defaults, so the lines below
    // must come from the current state.
    controller->SetAnimType(NiTimeController::APP_INIT);
    controller->SetCycleType(3);
    controller->SetPlayBackwards(true);
    const std::vector<std::string> lines = DebugLines(controller);
    ASSERT_EQ(lines.size(), 12u) << "no NiObject lines";
    EXPECT_EQ(lines[0], "--- NiTimeController ---");
    EXPECT_EQ(lines[1], "m_fFrequency = 1");
    // A search with rfind from position 0 is a "starts with" test. The rest of the line describes
    // the target and is not compared.
    EXPECT_EQ(lines[7].rfind("m_pkTarget = ", 0), 0u);
    EXPECT_EQ(lines[8], "anim type = APP_INIT");
    EXPECT_EQ(lines[9], "cycle type = UNKNOWN!!!");
    EXPECT_EQ(lines[10], "Active = true");
    EXPECT_EQ(lines[11], "Play Backwards = true");
    controller->SetCycleType(NiTimeController::REVERSE);
    EXPECT_EQ(DebugLines(controller)[9], "cycle type = REVERSE");
}

TEST(NiTimeController, AChainSavesWithoutItsUnsavedControllersAndReloads)
{
    NiPointer<TestNamedObject> object(new TestNamedObject());
    object->SetName("animated");
    NiPointer<TestController> last(new TestController());
    NiPointer<TestController> unsaved(new TestController());
    NiPointer<TestController> first(new TestController());
    // Makes this controller decline to be saved. It sits in the middle of the chain, so saving has
    // to link its predecessor to its successor.
    unsaved->m_bWrites = false;
    // Each SetTarget prepends, so attaching in reverse gives the order first, unsaved, last.
    last->SetTarget(object);
    unsaved->SetTarget(object);
    first->SetTarget(object);
    first->SetFrequency(2.0f);
    first->SetPhase(0.5f);
    first->SetKeyTimes(1.0f, 9.0f);
    // This flag and the next are set opposite to what a load leaves behind, so the checks after
    // the copy show that loading overrides the saved values.
    first->SetForceUpdate(true);
    first->SetComputeScaledTime(false);
    last->SetCycleType(NiTimeController::LOOP);
    ASSERT_EQ(NiTimeController::CountChain(object->GetControllers()), 3u);

    // Writes the object out and reads it back. The smart pointer keeps the copy alive while the
    // raw pointers below are used.
    NiPointer<NiObject> copy = object->StreamCopy();
    auto* loaded = NiTypeCastTo<TestNamedObject>(copy);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(NiTimeController::CountChain(loaded->GetControllers()), 2u);
    auto* loadedFirst = static_cast<TestController*>(loaded->GetControllers());
    auto* loadedLast = static_cast<TestController*>(loadedFirst->GetNext());
    EXPECT_EQ(loadedFirst->GetTarget(), loaded);
    EXPECT_EQ(loadedLast->GetTarget(), loaded);
    EXPECT_EQ(loadedFirst->GetFrequency(), 2.0f);
    EXPECT_EQ(loadedFirst->GetPhase(), 0.5f);
    EXPECT_EQ(loadedFirst->GetBeginKeyTime(), 1.0f);
    EXPECT_EQ(loadedFirst->GetEndKeyTime(), 9.0f);
    EXPECT_FALSE(loadedFirst->GetForceUpdate()) << "cleared by every load";
    EXPECT_TRUE(loadedFirst->GetComputeScaledTime()) << "set by every load";
    EXPECT_EQ(loadedLast->GetCycleType(), NiTimeController::LOOP);
    EXPECT_FALSE(loaded->IsEqualTo(object)) << "the unsaved controller and the flags differ";
    // Removes each known difference in turn: the two flags that loading overrides, then the
    // controller that was not saved. After that the original and the copy must compare equal.
    first->SetForceUpdate(false);
    first->SetComputeScaledTime(true);
    unsaved->SetTarget(nullptr);
    EXPECT_TRUE(loaded->IsEqualTo(object));
}

namespace {

// A named object (block 0) whose controller (block 1) targets it, in a file of `version`.
NifFileSpec OldControllerFile(uint32_t version, uint16_t flags)
{
    NifFileSpec spec;
    spec.version = version;
    spec.types = {"TestNamedObject", "TestController"};
    NifBytes object = spec.NewBlock();
    NifBytes controller = spec.NewBlock();
    if (version <= NIF_VERSION_10_1_0_113) {
        object.U32(0);
        controller.U32(0);
    }
    if (version >= NIF_VERSION_20_1_0_1) {
        spec.strings = {"old"};
        object.U32(0);
    } else {
        object.Text("old");
    }
    // The closing 1 links the object to its controller, block 1.
    object.U32(0).U32(1);
    // The fields in order: the next controller, the flags, frequency 1, phase 0, key range 0 to 2,
    // and the target, which is block 0.
    controller.U32(NifStream::NULL_LINK).U16(flags).F32(1.0f).F32(0.0f).F32(0.0f).F32(2.0f).U32(0);
    // The number given to AddBlock is an index into spec.types, while links use the order in which
    // blocks are added. The two happen to agree here.
    spec.AddBlock(0, object);
    spec.AddBlock(1, controller);
    spec.tops = {0};
    return spec;
}

// Loads one generated file and returns the flags its controller ends up with, after checking that
// the name and the target link were read at the right offsets for that version.
uint16_t LoadedFlags(uint32_t version, uint16_t flags)
{
    NifStream stream;
    const bool loaded = Load(stream, test::BuildNif(OldControllerFile(version, flags)));
    EXPECT_TRUE(loaded) << stream.GetLastErrorText();
    auto* object = NiTypeCastTo<TestNamedObject>(stream.GetTopObjectAt(0));
    // The ASSERT macros need a void function, so this one reports the failure itself and returns 0
    // instead of following a null pointer.
    if (!loaded || !object || !object->GetControllers()) {
        ADD_FAILURE() << "no controller";
        return 0;
    }
    EXPECT_EQ(object->GetControllers()->GetTarget(), object);
    EXPECT_STREQ(object->GetName().CStr(), "old");
    return object->GetControllers()->GetFlags();
}

} // namespace

TEST(NiTimeController, LoadingAdjustsTheFlagBitsByVersion)
{
    // 0xAB has bits 0, 1, 3, 5 and 7. Every load clears bit 7 and sets bit 6, which gives 0x6B;
    // this older version also loses bit 5, which gives 0x4B.
    EXPECT_EQ(LoadedFlags(NifPackVersion(10, 1, 0, 108), 0x00AB), 0x004B) << "bit 5 cleared before 10.1.0.109";
    EXPECT_EQ(LoadedFlags(NifPackVersion(10, 1, 0, 109), 0x00AB), 0x006B) << "bit 5 kept";
    EXPECT_EQ(LoadedFlags(NIF_VERSION_20_1_0_1, 0x0001), 0x0041);
    // With all bits set, just bit 7 goes, so loading passes the remaining bits through unchanged.
    EXPECT_EQ(LoadedFlags(NIF_VERSION_CURRENT, 0xFFFF), 0xFF7F);
}

TEST(NiTimeController, MalformedChainsAndLinksAreRefused)
{
    // A chain that loops back: controller 1 -> 2 -> 1.
    {
        NifFileSpec spec;
        spec.types = {"TestNamedObject", "TestController"};
        spec.strings = {"loop"};
        spec.AddBlock(0, spec.NewBlock().U32(0).U32(0).U32(1));
        spec.AddBlock(1, spec.NewBlock().U32(2).U16(0x4C).F32(1).F32(0).F32(0).F32(1).U32(0));
        spec.AddBlock(1, spec.NewBlock().U32(1).U16(0x4C).F32(1).F32(0).F32(0).F32(1).U32(0));
        spec.tops = {0};
        NifStream stream;
        EXPECT_FALSE(Load(stream, test::BuildNif(spec)));
        EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
        // A refused file must not offer its partly linked objects to the caller.
        EXPECT_EQ(stream.GetTopObjectCount(), 0u);
    }
    // The same loop in a file whose link pass then fails (a later controller targets extra data): the
    // loop is never reached by the load's last step, yet it must not keep its controllers alive.
    {
        // The count is taken before the stream exists and compared after it is destroyed, so an
        // object kept alive by the looping references would show as a difference.
        const uint32_t before = NiRefObject::GetTotalObjectCount();
        NifFileSpec spec;
        spec.types = {"TestNamedObject", "TestController", "NiStringExtraData"};
        spec.strings = {"loop", "x"};
        spec.AddBlock(0, spec.NewBlock().U32(0).U32(0).U32(1));
        spec.AddBlock(1, spec.NewBlock().U32(2).U16(0x4C).F32(1).F32(0).F32(0).F32(1).U32(0));
        spec.AddBlock(1, spec.NewBlock().U32(1).U16(0x4C).F32(1).F32(0).F32(0).F32(1).U32(0));
        // Block 3 is well formed except for its target, block 4, which is the string extra data
        // added next and cannot carry controllers.
        spec.AddBlock(1, spec.NewBlock().U32(NifStream::NULL_LINK).U16(0x4C).F32(1).F32(0).F32(0).F32(1).U32(4));
        spec.AddBlock(2, spec.NewBlock().U32(1).U32(1));
        spec.tops = {0};
        {
            NifStream stream;
            EXPECT_FALSE(Load(stream, test::BuildNif(spec)));
            EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
        }
        EXPECT_EQ(NiRefObject::GetTotalObjectCount(), before) << "a refused load leaves nothing alive";
    }
    // A controller whose next link names extra data.
    {
        NifFileSpec spec;
        spec.types = {"TestController", "NiStringExtraData"};
        spec.strings = {"x"};
        // The target is left null, so the next link to block 1 is the one wrong link in this file.
        spec.AddBlock(0, spec.NewBlock().U32(1).U16(0x4C).F32(1).F32(0).F32(0).F32(1).U32(NifStream::NULL_LINK));
        spec.AddBlock(1, spec.NewBlock().U32(0).U32(0));
        spec.tops = {0};
        NifStream stream;
        EXPECT_FALSE(Load(stream, test::BuildNif(spec)));
        EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
    }
    // A controller whose target does not hold it keeps no target (the target would be free to go).
    {
        NifFileSpec spec;
        spec.types = {"TestNamedObject", "TestController"};
        spec.strings = {"holder", "stranger"};
        // The holder, block 0, has the controller, block 2, in its chain. The controller names
        // block 1, the stranger, as its target, and the stranger's own chain is empty.
        spec.AddBlock(0, spec.NewBlock().U32(0).U32(0).U32(2));
        spec.AddBlock(0, spec.NewBlock().U32(1).U32(0).U32(NifStream::NULL_LINK));
        spec.AddBlock(1, spec.NewBlock().U32(NifStream::NULL_LINK).U16(0x4C).F32(1).F32(0).F32(0).F32(1).U32(1));
        spec.tops = {0};
        NifStream stream;
        // Unlike the cases above this file loads. The controller stays in the holder's chain, but
        // its target is dropped instead of being redirected to the holder.
        ASSERT_TRUE(Load(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
        auto* holder = NiTypeCastTo<TestNamedObject>(stream.GetTopObjectAt(0));
        ASSERT_NE(holder, nullptr);
        ASSERT_NE(holder->GetControllers(), nullptr);
        EXPECT_EQ(holder->GetControllers()->GetTarget(), nullptr);
    }
}

TEST(NiTimeController, ClonesFollowTheirTargetsCopy)
{
    NiPointer<TestNamedObject> object(new TestNamedObject());
    object->SetName("walker");
    NiPointer<TestController> second(new TestController());
    NiPointer<TestController> first(new TestController());
    second->SetTarget(object);
    first->SetTarget(object);
    first->SetPhase(4.0f);
    // Gives the original a last time of 3, so the checks can tell copied playback state from that
    // of a new controller.
    first->ComputeScaledTime(3.0f);

    NiCloneContext context;
    // With this copy type the clone's name differs from the original's by an appended "$".
    context.m_uiCopyType = NiCloneContext::COPY_UNIQUE;
    NiPointer<NiObject> copy = object->CloneWith(context);
    auto* cloned = NiTypeCastTo<TestNamedObject>(copy);
    ASSERT_NE(cloned, nullptr);
    EXPECT_STREQ(cloned->GetName().CStr(), "walker$");
    ASSERT_EQ(NiTimeController::CountChain(cloned->GetControllers()), 2u);
    NiTimeController* clonedFirst = cloned->GetControllers();
    EXPECT_NE(clonedFirst, first.Get());
    EXPECT_EQ(clonedFirst->GetTarget(), cloned);
    // The whole chain is cloned and each clone has to point at the copied object, not just the
    // head.
    EXPECT_EQ(clonedFirst->GetNext()->GetTarget(), cloned);
    EXPECT_EQ(clonedFirst->GetPhase(), 4.0f);
    EXPECT_EQ(clonedFirst->GetScaledTime(), first->GetScaledTime());
    EXPECT_EQ(clonedFirst->GetLastTime(), 3.0f);
    // The context records the originals it has handled, including controllers reached through the
    // object's chain.
    EXPECT_TRUE(context.IsProcessed(first));
    EXPECT_TRUE(context.IsProcessed(second));

    // A controller cloned on its own has no target copy to follow.
    NiPointer<NiObject> alone = first->Clone();
    EXPECT_EQ(static_cast<NiTimeController*>(alone.Get())->GetTarget(), nullptr);
    // Cloning a controller also clones what follows it: first brings a copy of second along, so
    // the chain counts 2 even without a target.
    EXPECT_EQ(NiTimeController::CountChain(static_cast<NiTimeController*>(alone.Get())), 2u);
}

namespace {

// Gives Update and AcceptsTarget trivial bodies, so the test can create one and look at the key
// range it inherits.
class TimeForShaders : public NiShaderTimeController {
public:
    void Update(float) override {}
    bool AcceptsTarget(NiObjectNET*) const override { return true; }
};

} // namespace

TEST(NiShaderTimeController, IsActiveAtEveryTime)
{
    NiPointer<TimeForShaders> controller = new TimeForShaders;
    // The reverse of the base default: begin is hugely negative and end hugely positive, so
    // ordinary times lie inside the range without any SetKeyTimes call.
    EXPECT_FLOAT_EQ(controller->GetBeginKeyTime(), -3.402823e38f);
    EXPECT_FLOAT_EQ(controller->GetEndKeyTime(), 3.402823e38f);
    EXPECT_TRUE(NiIsKindOf(NiShaderTimeController::ms_kRTTI, controller));
}
