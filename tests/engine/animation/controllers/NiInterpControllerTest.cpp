// Interpolating controllers through a test controller over the float base: the update protocol and
// the skip test, manager control, key-time bounds, the manager-control byte and the interpolator
// link of old files, pose interpolators, the single-interpolator queries, equality, cloning, streams
// and debug lines.
#include "InterpTestSupport.h"

#include "engine/animation/interpolators/NiBoolInterpolator.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

using test::MakeFloatKey;
using test::NewKeys;
using test::NifBytes;
using test::NifFileSpec;
using test::TestFloatController;
using test::TestFloatTarget;
using test::TestProbeInterpolator;

namespace {

using T = AnimKeyType;

// These bits go both into SetFlags and straight into the 16-bit flags word of hand-built file
// blocks, so a test can compare what was set in memory with what the file carries.
constexpr uint16_t ACTIVE = NiTimeController::ACTIVE_MASK;
constexpr uint16_t MANAGED = NiTimeController::MANAGER_CONTROLLED_MASK;
constexpr uint16_t SCALED = NiTimeController::COMPUTE_SCALED_TIME_MASK;
constexpr uint16_t FORCE = NiTimeController::FORCE_UPDATE_MASK;

// A target animated by a test controller over [0, 10] that asks a probe interpolator.
struct Rig {
    // The probe answers 4 and records each time it is asked for, while the target counts the
    // writes it receives. With both, a test can tell an update that never asked from one that
    // asked and got no value.
    NiPointer<TestFloatTarget> target{new TestFloatTarget()};
    NiPointer<TestFloatController> controller{new TestFloatController()};
    NiPointer<TestProbeInterpolator> probe{new TestProbeInterpolator(4.0f)};

    // The range 0 to 10 covers the times that the tests pass to an unmanaged rig, so clamping
    // leaves them alone: Update(1) reaches the probe as 1.
    Rig()
    {
        controller->SetKeyTimes(0.0f, 10.0f);
        controller->PutInterpolator(probe, 0);
        controller->SetTarget(target);
    }
    // Takes the controller off its target while both are still alive. The members are released
    // only after this body has run, in reverse order of declaration.
    ~Rig() { controller->SetTarget(nullptr); }
};

// Builds a block of linear keys. The key type is given twice, once to lay out the array and once
// to tell the block how to read it, and the two must match.
NiPointer<NiFloatData> FloatData(std::initializer_list<FloatKey> keys)
{
    NiPointer<NiFloatData> data(new NiFloatData());
    data->ReplaceKeys(NewKeys(T::Linear, keys), static_cast<uint32_t>(keys.size()), T::Linear);
    return data;
}

// The NiTimeController fields of an old block, after the load-group id.
NifBytes OldControllerBlock(const NifFileSpec& spec, uint16_t flags)
{
    NifBytes block = spec.NewBlock();
    block.U32(0);                                    // load-group id
    block.I32(-1).U16(flags).F32(1).F32(0).F32(0).F32(1).I32(-1);  // next, flags, times, target
    return block;
}

} // namespace

// One rig runs through all the steps, so the counts of asks and writes add up and the order of the
// updates matters.
TEST(NiInterpController, UpdatesAskTheInterpolatorAtTheScaledTimeAndWriteOnlyValidValues)
{
    Rig rig;
    rig.controller->Update(1.0f);
    ASSERT_EQ(rig.probe->m_kTimes, std::vector<float>({1.0f}));
    EXPECT_EQ(rig.target->m_fValue, 4.0f);
    EXPECT_EQ(rig.target->m_uiWrites, 1u);

    rig.controller->Update(1.0f);
    EXPECT_EQ(rig.probe->m_kTimes.size(), 1u) << "an unchanged time is skipped";

    // The time is still 1, so only the interpolator's wish for every frame can bring about this
    // second ask. It also writes again, which is why the write count below is 2 and not 1.
    rig.probe->m_bEveryFrame = true;
    rig.controller->Update(1.0f);
    EXPECT_EQ(rig.probe->m_kTimes.size(), 2u) << "unless the interpolator wants every frame";
    EXPECT_EQ(rig.probe->m_kTimes.back(), 1.0f);
    rig.probe->m_bEveryFrame = false;

    // The probe is given a different value as well as being made invalid. If the controller
    // ignored the failed answer, the target would read 9 instead of 4.
    rig.probe->m_bValid = false;
    rig.probe->m_fValue = 9.0f;
    rig.controller->Update(2.0f);
    EXPECT_EQ(rig.probe->m_kTimes.back(), 2.0f);
    EXPECT_EQ(rig.target->m_fValue, 4.0f) << "no value, no write";
    EXPECT_EQ(rig.target->m_uiWrites, 2u);

    // With slot 0 emptied, the update has to pass over the missing interpolator without a call and
    // without a write.
    rig.controller->PutInterpolator(nullptr, 0);
    rig.controller->Update(3.0f);  // nothing to ask
    EXPECT_EQ(rig.target->m_uiWrites, 2u);
}

// A managed controller passes -FLT_MAX in place of a time, and the skip for an unchanged time does
// not apply: three updates at 5 give three asks and three writes.
TEST(NiInterpController, AManagedControllerAsksAtNoTimeEveryFrame)
{
    Rig rig;
    rig.controller->SetManagerControlled(true);
    EXPECT_TRUE(rig.controller->IsManagerControlled());
    rig.controller->Update(5.0f);
    rig.controller->Update(5.0f);
    rig.controller->Update(5.0f);
    EXPECT_EQ(rig.probe->m_kTimes, std::vector<float>(3, -FLT_MAX));
    EXPECT_EQ(rig.controller->GetLastScaledTime(), -FLT_MAX);
    EXPECT_EQ(rig.target->m_uiWrites, 3u);

    // An unmanaged inactive controller would skip here, as the first case of the SkipUpdate table
    // shows. A managed one still asks, so the probe has a fourth time recorded.
    rig.controller->SetActive(false);
    rig.controller->Update(6.0f);
    EXPECT_EQ(rig.probe->m_kTimes.size(), 4u) << "the controller's own clock plays no part";
}

// Table test of SkipUpdate. Each step depends on the time and scaled time that earlier steps of
// its case left in the controller, so steps cannot be reordered on their own.
TEST(NiInterpController, SkipUpdateFollowsTheActiveFlagTheTimeAndTheScaledTime)
{
    struct Step {
        // One call of SkipUpdate: the time passed in and the answer expected. The flags are added
        // to those already set, not put in their place.
        float time;
        bool skipped;
        uint16_t setFlags;  // set before the step
    };
    // The flags and key range a fresh controller starts with, followed by the steps it goes
    // through in order.
    struct Case {
        const char* what;
        uint16_t flags;
        float low;
        float high;
        std::vector<Step> steps;
    };
    // With the range 0 to 1, times 5 and 6 both clamp to 1, so the second is skipped, while 0.5
    // stays 0.5 and runs. FORCE overrides either kind of skip for one run. In the last case,
    // without SCALED, the repeated 6 is expected to run as well, so an equal time alone causes no
    // skip there.
    const Case cases[] = {
        {"an inactive controller always skips", SCALED, 0, 10, {{1, true, 0}, {2, true, 0}}},
        {"the same time is skipped", ACTIVE | SCALED, 0, 10, {{1, false, 0}, {1, true, 0}, {2, false, 0}}},
        {"a forced update runs at the same time", ACTIVE | SCALED, 0, 10, {{1, false, 0}, {1, false, FORCE}, {1, true, 0}}},
        {"an unchanged scaled time is skipped", ACTIVE | SCALED, 0, 1, {{5, false, 0}, {6, true, 0}, {0.5f, false, 0}}},
        {"a forced update runs at an unchanged scaled time", ACTIVE | SCALED, 0, 1, {{5, false, 0}, {6, false, FORCE}}},
        {"without scaled times only the time counts", ACTIVE, 0, 1, {{5, false, 0}, {6, false, 0}, {6, false, 0}}},
    };
    for (const Case& c : cases) {
        // A new controller for each case, because the last time and last scaled time would
        // otherwise leak from one case into the next.
        NiPointer<TestFloatController> controller(new TestFloatController());
        // Sets the whole word, so ACTIVE and SCALED are on only where the case names them,
        // whatever a new controller starts with.
        controller->SetFlags(c.flags);
        controller->SetKeyTimes(c.low, c.high);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            // The bits are merged into the current flags so that ACTIVE and SCALED survive. FORCE
            // needs no removal afterwards because the run clears it, which lets the next step at
            // the same time be skipped again.
            controller->SetFlags(static_cast<uint16_t>(controller->GetFlags() | step.setFlags));
            EXPECT_EQ(controller->SkipUpdate(step.time), step.skipped) << c.what << ", step " << i;
            // Only a step that runs has to clear the force flag, so a skipped step is not checked
            // for it.
            if (!step.skipped) {
                EXPECT_FALSE(controller->GetForceUpdate()) << c.what << ": a run clears the force flag";
            }
        }
    }

    // The scaled time a run stores is the one handed to interpolators.
    NiPointer<TestFloatController> controller(new TestFloatController());
    // Time 5 lies past the end of the range and is stored as 1.
    controller->SetKeyTimes(0.0f, 1.0f);
    ASSERT_FALSE(controller->SkipUpdate(5.0f));
    EXPECT_EQ(controller->GetLastScaledTime(), 1.0f) << "clamped into the key range";
    // Time 0.25 lies inside the range and would be stored as 0.25 if it were scaled. The stored
    // value staying at 1 shows that the step was left out, although the update itself still runs.
    controller->SetComputeScaledTime(false);
    ASSERT_FALSE(controller->SkipUpdate(0.25f));
    EXPECT_EQ(controller->GetLastScaledTime(), 1.0f) << "not computed without the flag";
}

// Goes through three states on one controller: no interpolator, a keyed interpolator, and the same
// interpolator under manager control.
TEST(NiInterpController, RefreshKeyTimeBoundsTakesTheInterpolatorsRangeUnlessManaged)
{
    NiPointer<TestFloatController> controller(new TestFloatController());
    // A range of 7 to 9 matches no interpolator used here, so a refresh that did nothing would be
    // noticed.
    controller->SetKeyTimes(7.0f, 9.0f);
    controller->RefreshKeyTimeBounds();
    EXPECT_EQ(controller->GetBeginKeyTime(), 0.0f) << "no interpolator";
    EXPECT_EQ(controller->GetEndKeyTime(), 0.0f);

    // The new range comes from the first and last key, at 0.5 and 3.
    controller->PutInterpolator(NiPointer<NiFloatInterpolator>(
                                    new NiFloatInterpolator(FloatData({MakeFloatKey(0.5f, 0), MakeFloatKey(3, 1)}))),
                                0);
    controller->RefreshKeyTimeBounds();
    EXPECT_EQ(controller->GetBeginKeyTime(), 0.5f);
    EXPECT_EQ(controller->GetEndKeyTime(), 3.0f);

    // The interpolator still spans 0.5 to 3, so a refresh that ignored manager control would
    // replace 7 and 9 with those.
    controller->SetKeyTimes(7.0f, 9.0f);
    controller->SetManagerControlled(true);
    controller->RefreshKeyTimeBounds();
    EXPECT_EQ(controller->GetBeginKeyTime(), 7.0f) << "a managed controller keeps its range";
    EXPECT_EQ(controller->GetEndKeyTime(), 9.0f);

    // Manager control does not block this call. The interpolator's keys span 0.5 to 3 beforehand,
    // and its own range, read back directly from it, has to reach 0 and 5 afterwards.
    controller->EnsureInterpolatorKeysAtRange(0.0f, 5.0f);
    float begin = 0.0f;
    float end = 0.0f;
    controller->GetInterpolator()->GetKeyTimeRange(begin, end);
    EXPECT_EQ(begin, 0.0f);
    EXPECT_EQ(end, 5.0f) << "keys were added through the controller";
}

TEST(NiInterpController, TheManagerByteOfOldFilesSetsTheFlagAndIsNeverWritten)
{
    struct Case {
        uint16_t fileFlags;
        uint8_t managerByte;
        bool managed;
    };
    // The middle case sets the managed bit in the file's flags but leaves the byte at 0 and
    // expects an unmanaged controller. In this version the byte decides and the bit in the flags
    // word is overruled.
    const Case cases[] = {{ACTIVE, 1, true}, {ACTIVE | MANAGED, 0, false}, {ACTIVE, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.fileFlags << ", byte " << int(c.managerByte));
        NifFileSpec spec;
        spec.version = NifPackVersion(10, 1, 0, 105);
        spec.types = {"TestFloatController"};
        // The byte comes before the interpolator link, and the link of -1 refers to no block.
        spec.AddBlock(0, OldControllerBlock(spec, c.fileFlags).U8(c.managerByte).I32(-1));
        spec.tops = {0};
        NifStream stream;
        ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
        auto* controller = NiTypeCastTo<TestFloatController>(stream.GetTopObjectAt(0));
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->IsManagerControlled(), c.managed);

        // The file sets only ACTIVE, and MANAGED in one case, yet a loaded controller is expected
        // to have SCALED too. MANAGED follows the byte, not the bit that was in the file.
        const uint16_t flags = static_cast<uint16_t>(ACTIVE | SCALED | (c.managed ? MANAGED : 0));
        EXPECT_EQ(controller->GetFlags(), flags);
        // The spec keeps its default version here. Its block has no load-group id, and the
        // interpolator link directly follows the target link.
        NifFileSpec current;
        current.types = {"TestFloatController"};
        current.AddBlock(0, current.NewBlock().I32(-1).U16(flags).F32(1).F32(0).F32(0).F32(1).I32(-1).I32(-1));
        current.tops = {0};
        const std::vector<uint8_t> saved = test::SaveNif({controller});
        EXPECT_EQ(saved, test::BuildNif(current)) << "the flag travels in the flags word, no byte follows";
        // Loading the saved bytes once more shows that the flags word alone is enough to restore
        // manager control.
        NifStream again;
        ASSERT_TRUE(test::LoadNif(again, saved));
        EXPECT_EQ(NiTypeCastTo<TestFloatController>(again.GetTopObjectAt(0))->IsManagerControlled(), c.managed);
    }
}

// Puts a float data block right after a controller that has no interpolator link. A loader that
// expected the link would take its four bytes from the data block and misread everything after
// them.
TEST(NiInterpController, FilesBefore10_1_0_104HaveNoInterpolatorLink)
{
    NifFileSpec spec;
    spec.version = NifPackVersion(10, 1, 0, 103);
    spec.types = {"TestFloatController", "NiFloatData"};
    spec.AddBlock(0, OldControllerBlock(spec, ACTIVE));
    // Load-group id 0, one key, linear type, then the key itself: time 0, value 5.
    spec.AddBlock(1, spec.NewBlock().U32(0).U32(1).U32(static_cast<uint32_t>(T::Linear)).F32(0).F32(5));
    // Nothing links to the data block, so it is made a top object of its own to be reachable after
    // the load.
    spec.tops = {0, 1};
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
    const auto* controller = NiTypeCastTo<TestFloatController>(stream.GetTopObjectAt(0));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetInterpolator(), nullptr);
    const auto* data = NiTypeCastTo<NiFloatData>(stream.GetTopObjectAt(1));
    ASSERT_NE(data, nullptr) << "the next block was read from its own first byte";
    ASSERT_EQ(data->GetNumKeys(), 1u);
    EXPECT_EQ(static_cast<const FloatKey*>(data->GetKeys())->m_fValue, 5.0f);
}

// The interpolator link names block 1, which exists but is float data. The load must fail on the
// class of the linked object and not hand out a controller with a pointer of the wrong type.
TEST(NiInterpController, AnInterpolatorLinkMustNameAnInterpolator)
{
    NifFileSpec spec;
    spec.types = {"TestFloatController", "NiFloatData"};
    spec.AddBlock(0, spec.NewBlock().I32(-1).U16(ACTIVE).F32(1).F32(0).F32(0).F32(1).I32(-1).I32(1));
    // A block with zero keys, kept minimal so that the link is what the load fails on.
    spec.AddBlock(1, spec.NewBlock().U32(0));
    spec.tops = {0};
    NifStream stream;
    EXPECT_FALSE(test::LoadNif(stream, test::BuildNif(spec)));
    EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
    // A failed load leaves no top objects, so a caller cannot pick up a half-linked controller.
    EXPECT_EQ(stream.GetTopObjectCount(), 0u);
}

// A pose interpolator is a constant without key data, filled with the value the target has at the
// moment of the call.
TEST(NiInterpController, PoseInterpolatorsHoldTheTargetsValue)
{
    Rig rig;
    rig.target->m_fValue = 0.75f;
    const NiInterpolatorPtr pose(rig.controller->MakePoseInterpolator(0));
    const auto* floatPose = NiTypeCastTo<NiFloatInterpolator>(pose);
    ASSERT_NE(floatPose, nullptr);
    EXPECT_EQ(floatPose->GetFloatValue(), 0.75f);
    EXPECT_EQ(floatPose->GetFloatData(), nullptr);

    // Matching turns a keyed interpolator into a constant: it lets go of its key block and takes
    // the target's current 1.5, so the keyed values 1 and 2 no longer play a part.
    NiPointer<NiFloatInterpolator> keyed(new NiFloatInterpolator(FloatData({MakeFloatKey(0, 1), MakeFloatKey(1, 2)})));
    rig.target->m_fValue = 1.5f;
    rig.controller->MatchPoseToTarget(keyed, 0);
    EXPECT_EQ(keyed->GetFloatData(), nullptr);
    EXPECT_EQ(keyed->GetFloatValue(), 1.5f);
    // The target is at 1.5 while the probe keeps its 4, so matching changes only an interpolator
    // of the class the controller expects.
    rig.controller->MatchPoseToTarget(rig.probe, 0);
    EXPECT_EQ(rig.probe->m_fValue, 4.0f) << "another class is left alone";

    EXPECT_TRUE(rig.controller->AcceptsInterpolator(keyed, 0));
    // The bool interpolator does hold a value, but its class does not fit a float controller. Null
    // is refused in the same way and not treated as an empty slot.
    EXPECT_FALSE(rig.controller->AcceptsInterpolator(NiPointer<NiBoolInterpolator>(new NiBoolInterpolator(true)), 0));
    EXPECT_FALSE(rig.controller->AcceptsInterpolator(nullptr, 0));
    EXPECT_TRUE(rig.controller->AcceptsTarget(rig.target));
    NiPointer<NiNode> node(new NiNode());
    EXPECT_FALSE(rig.controller->AcceptsTarget(node));
    EXPECT_FALSE(rig.controller->AcceptsInterpTarget(nullptr));
}

// With a single slot there is nothing to search: the slot has no name, and looking up an arbitrary
// name still gives index 0.
TEST(NiInterpController, ASingleControllerAnswersForItsOneInterpolator)
{
    Rig rig;
    EXPECT_EQ(rig.controller->CountInterpolators(), 1u);
    EXPECT_EQ(rig.controller->InterpolatorNameAt(0), nullptr);
    EXPECT_EQ(rig.controller->FindInterpolatorIndex("anything"), 0u);
    EXPECT_EQ(rig.controller->InterpolatorAt(0), rig.probe.Get());
    EXPECT_EQ(rig.controller->GetControllerKey(), nullptr);
    EXPECT_FALSE(rig.controller->IsManagerControlled()) << "a new controller is not managed";
    // Replacing the interpolator must drop the controller's reference to the old one. The count of
    // 1 that remains is the rig's own pointer.
    NiPointer<TestProbeInterpolator> other(new TestProbeInterpolator());
    rig.controller->PutInterpolator(other, 0);
    EXPECT_EQ(rig.controller->InterpolatorAt(0), other.Get());
    EXPECT_EQ(rig.probe->GetRefCount(), 1u) << "the old interpolator was released";
}

// The two keyed controllers have separate interpolators with the same value, so equality compares
// contents and not pointers. A missing interpolator is tried on both sides, since either operand
// can be the one without.
TEST(NiInterpController, EqualityAndClonesFollowTheInterpolator)
{
    NiPointer<TestFloatController> keyed(new TestFloatController());
    keyed->PutInterpolator(NiPointer<NiFloatInterpolator>(new NiFloatInterpolator(2.0f)), 0);
    NiPointer<TestFloatController> alike(new TestFloatController());
    alike->PutInterpolator(NiPointer<NiFloatInterpolator>(new NiFloatInterpolator(2.0f)), 0);
    NiPointer<TestFloatController> bare(new TestFloatController());
    NiPointer<TestFloatController> otherBare(new TestFloatController());
    EXPECT_TRUE(keyed->IsEqualTo(alike));
    EXPECT_FALSE(keyed->IsEqualTo(bare));
    EXPECT_FALSE(bare->IsEqualTo(keyed));
    EXPECT_TRUE(bare->IsEqualTo(otherBare));

    // Cloning a target clones its controller, and the controller's interpolator with it.
    NiPointer<TestFloatTarget> target(new TestFloatTarget());
    keyed->SetTarget(target);
    keyed->SetKeyTimes(0.0f, 10.0f);
    // Only the target is cloned by the test. Its controller comes along through the controller
    // list and has to point at the copied target, not at the original.
    const NiPointer<TestFloatTarget> targetCopy(static_cast<TestFloatTarget*>(target->Clone()));
    auto* controllerCopy = NiTypeCastTo<TestFloatController>(targetCopy->GetControllers());
    ASSERT_NE(controllerCopy, nullptr);
    EXPECT_EQ(controllerCopy->GetTarget(), targetCopy.Get());
    ASSERT_NE(controllerCopy->GetInterpolator(), nullptr);
    // The interpolator is a separate object that still compares equal, so changing the copy's
    // animation cannot alter the original's.
    EXPECT_NE(controllerCopy->GetInterpolator(), keyed->GetInterpolator());
    EXPECT_TRUE(controllerCopy->IsEqualTo(keyed));
    controllerCopy->Update(1.0f);
    EXPECT_EQ(targetCopy->m_fValue, 2.0f);
    EXPECT_EQ(target->m_uiWrites, 0u) << "the copy writes into the copied target";
    // There are now two linked pairs, and each controller is detached from its own target.
    keyed->SetTarget(nullptr);
    controllerCopy->SetTarget(nullptr);
}

// Only the target is handed to the save. The controller, its interpolator and the key data get
// into the file because they can be reached from it.
TEST(NiInterpController, AnimatedTargetsRoundTripThroughAFile)
{
    NiPointer<TestFloatTarget> target(new TestFloatTarget());
    NiPointer<TestFloatController> controller(new TestFloatController());
    controller->PutInterpolator(
        NiPointer<NiFloatInterpolator>(new NiFloatInterpolator(FloatData({MakeFloatKey(0, 1), MakeFloatKey(2, 5)}))), 0);
    controller->SetTarget(target);
    controller->SetKeyTimes(0.0f, 2.0f);
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::SaveNif({target}))) << stream.GetLastErrorText();
    auto* loaded = NiTypeCastTo<TestFloatTarget>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    auto* loadedController = NiTypeCastTo<TestFloatController>(loaded->GetControllers());
    ASSERT_NE(loadedController, nullptr);
    EXPECT_TRUE(loadedController->IsEqualTo(controller));
    EXPECT_EQ(loadedController->GetTarget(), loaded);
    // Time 1 is halfway between the keys (0, 1) and (2, 5), so the result is 1 + 0.5 * 4 = 3.
    loadedController->Update(1.0f);
    EXPECT_EQ(loaded->m_fValue, 3.0f);
    controller->SetTarget(nullptr);
    loadedController->SetTarget(nullptr);
}

TEST(NiInterpController, DebugLinesStackTheClassesAndTheInterpolator)
{
    NiPointer<TestFloatController> controller(new TestFloatController());
    controller->PutInterpolator(NiPointer<NiFloatInterpolator>(new NiFloatInterpolator(2.5f)), 0);
    const std::vector<std::string> lines = test::DebugLines(controller);
    // Gives the index of the first line that matches exactly, or -1. A missing line therefore
    // fails the greater-than checks below.
    auto at = [&](const std::string& line) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == line) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    // Base classes print first, so the order of the headings follows the class chain downwards,
    // with the interpolator's lines nested before the last heading.
    ASSERT_EQ(lines.front(), "--- NiTimeController ---");
    const int interp = at("--- NiInterpController ---");
    // Has to stop the test on failure, because the index is used to read the lines that follow.
    ASSERT_GT(interp, 0);
    EXPECT_EQ(lines[interp + 1], "IsManagerControlled = false");
    EXPECT_EQ(lines[interp + 2], "--- NiSingleInterpController ---");
    EXPECT_EQ(lines[interp + 3], "--- NiObject ---") << "the interpolator's own lines follow";
    EXPECT_GT(at("m_fFloatValue = 2.5"), interp);
    EXPECT_EQ(lines.back(), "--- NiFloatInterpController ---");
}

TEST(NiFloatController, TheKeyBlockIsLinkedSharedAndViewed)
{
    NiPointer<test::TestFloatKeyController> controller(new test::TestFloatKeyController());
    // The outputs start with values that cannot be right for an empty controller, so the call has
    // to overwrite them even when it returns null.
    uint32_t count = 7;
    AnimKeyType type = T::Linear;
    uint8_t stride = 7;
    EXPECT_EQ(controller->KeyArrayView(count, type, stride), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(type, T::None);
    EXPECT_EQ(stride, 0u);

    NiPointer<NiFloatData> data = FloatData({MakeFloatKey(0, 0), MakeFloatKey(1, 10), MakeFloatKey(2, 20)});
    controller->SetFloatData(data);
    // The view is the data block's own array and not a copy. The stride of 8 is two four-byte
    // floats, the time and the value of a linear key.
    EXPECT_EQ(controller->KeyArrayView(count, type, stride), data->GetKeys());
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(type, T::Linear);
    EXPECT_EQ(stride, 8u);

    controller->SetKeyTimes(0.0f, 2.0f);
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::SaveNif({controller}))) << stream.GetLastErrorText();
    auto* loaded = NiTypeCastTo<test::TestFloatKeyController>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsEqualTo(controller));
    ASSERT_NE(loaded->GetFloatData(), nullptr);
    EXPECT_TRUE(loaded->GetFloatData()->IsEqualTo(data));
    EXPECT_FALSE(controller->IsEqualTo(NiPointer<test::TestFloatKeyController>(new test::TestFloatKeyController())));

    NiPointer<TestFloatTarget> target(new TestFloatTarget());
    controller->SetTarget(target);
    // Time 1.5 lies between the keys (1, 10) and (2, 20), which gives 15. The remembered index 1
    // is the lower key of that pair.
    controller->Update(1.5f);
    EXPECT_EQ(controller->m_fLastValue, 15.0f);
    EXPECT_EQ(controller->GetLastKeyIndex(), 1u);

    // Unlike an interpolator, which is cloned with its controller, the key block stays shared. The
    // remembered key index is not carried over: the original is at 1 and the copy starts at 0.
    NiCloneContext context;
    const NiPointer<test::TestFloatKeyController> copy(
        static_cast<test::TestFloatKeyController*>(controller->CloneWith(context)));
    EXPECT_EQ(copy->GetFloatData(), data.Get()) << "the block is shared";
    EXPECT_EQ(copy->GetLastKeyIndex(), 0u) << "the search of the copy starts at the first key";
    EXPECT_EQ(test::DebugLines(controller).back(), "--- NiFloatController ---");
    controller->SetTarget(nullptr);
}

// The same check for the data link: color data in block 1 is a valid block but the wrong class, so
// the load ends as malformed.
TEST(NiFloatController, ADataLinkMustNameFloatData)
{
    NifFileSpec spec;
    spec.types = {"TestFloatKeyController", "NiColorData"};
    spec.AddBlock(0, spec.NewBlock().I32(-1).U16(ACTIVE).F32(1).F32(0).F32(0).F32(1).I32(-1).I32(1));
    spec.AddBlock(1, spec.NewBlock().U32(0));
    spec.tops = {0};
    NifStream stream;
    EXPECT_FALSE(test::LoadNif(stream, test::BuildNif(spec)));
    EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
}
