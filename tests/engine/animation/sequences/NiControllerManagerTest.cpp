// The controller manager on an animated model: KF clips written and loaded again, bound under the
// manager and moving the model's nodes and properties; the sequence table and its name map; binding
// rules (property targets, exact controller types, binding twice); the blend, morph and cross-fade
// transitions; the manager's own NIF form; cloning a model with its manager.
#include "InterpTestSupport.h"

#include "engine/animation/controllers/NiAlphaController.h"
#include "engine/animation/sequences/NiControllerManager.h"
#include "engine/animation/controllers/NiMultiTargetTransformController.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"
#include "support/TempDir.h"
#include "support/animation/AnimatedModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using test::AnimatedModel;
using test::BuildAnimatedModel;
using test::BuildClip;
using test::ClipSpec;

namespace {

using Sequence = NiControllerSequence;
using Manager = NiControllerManager;

// "Walk": 0..2, clamped; "Bip01" moves from 0 to (10,0,0), "Arm" from 0 to (0,4,0), the alpha of
// "Body" goes from 1 to 0. Keys "start", "hit" (0.5), "end".
ClipSpec WalkSpec()
{
    ClipSpec spec("Walk");
    spec.begin = 0.0f;
    spec.end = 2.0f;
    // A track runs from its first point to its second over the clip's time. The track marked true
    // drives a property, and its value sits in the first component, so the alpha goes from 1 to 0.
    spec.tracks = {{"Bip01", {0, 0, 0}, {10, 0, 0}},
                   {"Arm", {0, 0, 0}, {0, 4, 0}},
                   {"Body", {1, 0, 0}, {0, 0, 0}, true}};
    spec.textKeys = {{0.0f, "start"}, {0.5f, "hit"}, {2.0f, "end"}};
    return spec;
}

// "Run": 0..1, looping; "Bip01" moves from 0 to (0,0,6).
ClipSpec RunSpec()
{
    ClipSpec spec("Run");
    spec.begin = 0.0f;
    spec.end = 1.0f;
    // Walk leaves the cycle type at its default, which clamps. Run has to ask for looping.
    spec.cycle = Sequence::LOOP;
    spec.tracks = {{"Bip01", {0, 0, 0}, {0, 0, 6}}};
    spec.textKeys = {{0.0f, "start"}, {1.0f, "end"}};
    return spec;
}

// The tolerance allows for rounding in the interpolated values. Each coordinate is an EXPECT of
// its own, so one wrong axis does not hide the others.
void ExpectPoint(const NiPoint3& actual, const NiPoint3& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The weight a sequence's entry `index` has in its blend.
float ItemWeight(const Sequence& sequence, uint32_t index)
{
    // Returns -1 when the entry is unbound or its blend has no such item. The weights expected in
    // these tests lie between 0 and 1, so a missing item cannot pass for a weight of 0. Binding
    // may reorder the entries, so the index should come from EntryFor when a sequence has several.
    const NiBlendInterpolator* blend = sequence.GetBlendInterpolatorAt(index);
    const NiBlendInterpolator::InterpArrayItem* item = blend ? blend->GetItem(sequence.GetBlendIndexAt(index)) : nullptr;
    return item ? item->m_fWeight : -1.0f;
}

// The entry whose target ID names `object`; the entry count when none does.
uint32_t EntryFor(const Sequence& sequence, const char* object)
{
    // Binding sorts the entries by the address of their blend, so a track's position in the spec
    // says nothing about its index afterwards. The returned entry count is not a valid index.
    uint32_t i = 0;
    while (i < sequence.GetEntryCount() && sequence.GetTargetIDAt(i).m_kAVObjectName != NiSharedString(object)) {
        ++i;
    }
    return i;
}

// A model file of an older layout, made byte by byte: "Root" (block 0) with the manager (block 1)
// and child "Bip01" (block 2); the manager lists the sequence "Walk" (block 3) which moves "Bip01"
// from 0 to (10,0,0) over 0..2 with transform data (block 4). From 10.1.0.113 on the sequence names
// its targets through a string palette (block 5) and plays an interpolator (block 6), and the manager
// has an object palette (block 7); before 10.1.0.104 the sequence lists a keyframe controller
// (block 5) instead. The manager comes before the sequence in the file.
std::vector<uint8_t> OlderModelFile(uint32_t version)
{
    // Packed versions compare as plain integers. This one switch picks the sequence's layout, the
    // manager's extra link and the blocks that follow the transform data.
    const bool old = version < NifPackVersion(10, 1, 0, 104);
    test::NifFileSpec spec;
    spec.version = version;
    // AddBlock takes an index into this table, not a block number. NiNode serves blocks 0 and 2,
    // so from block 2 on the type index is one less than the block number, apart from the node
    // itself: the sequence is block 3 with type 2.
    spec.types = {"NiNode", "NiControllerManager", "NiControllerSequence", "NiTransformData",
                  old ? "NiKeyframeController" : "NiStringPalette", "NiTransformInterpolator",
                  "NiDefaultAVObjectPalette"};
    const auto node = [&spec](const char* name, int32_t controller, int32_t child) {
        test::NifBytes bytes = spec.NewBlock();
        bytes.U32(0).Text(name).U32(0).I32(controller);
        bytes.U16(NiAVObject::DEFAULT_FLAGS).F32(0).F32(0).F32(0);
        for (int i = 0; i < 9; ++i) {
            // The indexes 0, 4 and 8 are the diagonal of the 3x3 rotation matrix, so this writes
            // the identity.
            bytes.F32(i % 4 == 0 ? 1.0f : 0.0f);
        }
        bytes.F32(1.0f).U32(0).I32(-1);  // scale, no properties, no collision
        // A child of -1 writes a count of 0 with no link after it. A count of 1 with a none link
        // would be a different block.
        if (child >= 0) {
            bytes.U32(1).I32(child);
        } else {
            bytes.U32(0);
        }
        return bytes.U32(0);  // no effects
    };
    spec.AddBlock(0, node("Root", 1, 2));

    test::NifBytes manager = spec.NewBlock();
    // The values after the flags are frequency 1, phase 0 and the times 0 to 2. The closing link 0
    // makes "Root" the target.
    manager.U32(0).I32(-1).U16(NiTimeController::DEFAULT_FLAGS).F32(1).F32(0).F32(0).F32(2).I32(0);
    manager.U8(0).U32(1).I32(3);  // not cumulative, one sequence
    if (!old) {
        // The link to the object palette in block 7. The older layout has neither the link nor the
        // block.
        manager.I32(7);
    }
    spec.AddBlock(1, manager);
    spec.AddBlock(0, node("Bip01", -1, -1));

    test::NifBytes sequence = spec.NewBlock();
    if (old) {
        // The old sequence holds its name, no text keys, and one entry made of the target's name
        // and the link to the controller in block 5. It stores no times or cycle type, so what the
        // test reads for them has to come from that controller.
        sequence.U32(0).Text("Walk").Text("").I32(-1).U32(1).Text("Bip01").I32(5);
    } else {
        constexpr uint32_t NONE = 0xFFFFFFFF;
        // One entry with the interpolator in block 6 and no controller link. Its target must
        // therefore be found through the names given by palette offsets.
        sequence.U32(0).Text("Walk").U32(1).U32(0).I32(6).I32(-1);
        // Link 5 is the string palette and the numbers after it are byte offsets into its text.
        // "Bip01" starts at 0 and takes five characters and a zero, so "NiTransformController"
        // starts at 6. NONE marks a name that is not given.
        sequence.I32(5).U32(0).U32(NONE).U32(6).U32(NONE).U32(NONE);  // "Bip01", "NiTransformController"
        // Weight 1, no text keys, clamped, frequency 1, phase 0 and the times 0 to 2.
        sequence.F32(1).I32(-1).U32(Sequence::CLAMP).F32(1).F32(0).F32(0).F32(2);
        sequence.I32(1).Text("").I32(5);  // owner, accumulation root, string palette
    }
    spec.AddBlock(2, sequence);

    test::NifBytes data = spec.NewBlock();
    data.U32(0).U32(0);  // no rotation keys
    // Two keys of type 1, each a time followed by a point: time 0 at the origin and time 2 at
    // (10,0,0). Halfway, at time 1, the node has to stand at (5,0,0).
    data.U32(2).U32(1).F32(0).F32(0).F32(0).F32(0).F32(2).F32(10).F32(0).F32(0);  // linear positions
    data.U32(0);  // no scale keys
    spec.AddBlock(3, data);

    if (old) {
        test::NifBytes controller = spec.NewBlock();
        // The controller has no target of its own, so the node is found by the name in the
        // sequence's entry. Its clamp flag and its times 0 to 2 are what the sequence reports
        // after loading. The last link is the transform data.
        controller.U32(0).I32(-1).U16(0x000C).F32(1).F32(0).F32(0).F32(2).I32(-1).I32(4);  // clamp, active
        spec.AddBlock(4, controller);
    } else {
        // The explicit length keeps the zeros inside the text; without it the string would end
        // after "Bip01". It is 6 bytes for the first name with its zero and 22 for the second.
        const std::string texts("Bip01\0NiTransformController\0", 28);
        test::NifBytes palette = spec.NewBlock();
        palette.U32(0).U32(static_cast<uint32_t>(texts.size()));
        // The text is written between two copies of its size, and both have to be 28.
        palette.Bytes(std::vector<uint8_t>(texts.begin(), texts.end())).U32(static_cast<uint32_t>(texts.size()));
        spec.AddBlock(4, palette);
        test::NifBytes interpolator = spec.NewBlock();
        // The pose is translation 0, the identity quaternion with w first, and scale 1. The last
        // link leads to the transform data in block 4.
        interpolator.U32(0).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).I32(4);
        spec.AddBlock(5, interpolator);
        spec.AddBlock(6, spec.NewBlock().U32(0).I32(0).U32(0));  // over "Root", nothing remembered
    }
    spec.tops = {0};
    return test::BuildNif(spec);
}

// A model with a manager on its root.
struct Rig {
    AnimatedModel model = BuildAnimatedModel();
    // Declared after the model because members are initialized in order and the manager needs the
    // finished root. Constructing it also puts it on the root's controller list.
    NiPointer<Manager> manager{new Manager(model.root, false)};

    // With bind false the sequence only enters the table, which is enough for tests on slots and
    // names. A refused sequence is reported, but the pointer is still returned.
    NiPointer<Sequence> Add(const ClipSpec& spec, bool bind = true)
    {
        NiPointer<Sequence> sequence = BuildClip(spec);
        EXPECT_TRUE(manager->AddSequence(sequence, nullptr, bind)) << spec.name;
        return sequence;
    }
    // Updating from the root reaches the manager in the root's controller list as well as the
    // nodes and properties below it.
    void Update(float time) { model.root->Update(time, true); }
};

} // namespace

// --- KF files under a manager ---

TEST(NiControllerManager, KfClipsLoadBindAndMoveTheModelAlongTheirKeys)
{
    test::TempDir dir;
    const std::string path = (dir / "walk.kf").string();
    {
        // The clips live in an inner scope, so they are released before the file is read. What
        // follows works on the loaded objects.
        NiPointer<Sequence> walk = BuildClip(WalkSpec());
        NiPointer<Sequence> run = BuildClip(RunSpec());
        ASSERT_TRUE(test::WriteNifFile(path, {walk, run}));
    }
    NifStream stream;
    ASSERT_TRUE(stream.LoadFile(path.c_str())) << stream.GetLastErrorText();
    ASSERT_EQ(stream.GetTopObjectCount(), 2u);
    NiPointer<Sequence> walk = NiTypeCastTo<Sequence>(stream.GetTopObjectAt(0));
    NiPointer<Sequence> run = NiTypeCastTo<Sequence>(stream.GetTopObjectAt(1));
    ASSERT_NE(walk, nullptr);
    ASSERT_NE(run, nullptr);
    // The comparison is with a clip freshly built from the same spec, since the one that was
    // written is gone.
    EXPECT_TRUE(walk->IsEqualTo(BuildClip(WalkSpec())));

    AnimatedModel model = BuildAnimatedModel();
    NiPointer<Manager> manager(new Manager(model.root, false));
    EXPECT_EQ(model.root->GetControllers(), manager.Get()) << "first in the root's list";
    ASSERT_TRUE(manager->AddSequence(walk, nullptr, true));
    ASSERT_TRUE(manager->AddSequence(run, nullptr, true));
    EXPECT_EQ(walk->GetOwner(), manager.Get());
    EXPECT_EQ(walk->GetAccumRootName(), NiSharedString("Scene Root")) << "defaulted to the target's name";
    EXPECT_EQ(walk->GetAccumRoot(), model.root.Get());

    auto* multi = NiTypeCastTo<NiMultiTargetTransformController>(manager->GetNext());
    ASSERT_NE(multi, nullptr) << "directly behind the manager";
    // The two clips have three transform tracks but name two nodes, "Bip01" and "Arm", and a
    // channel belongs to a node. The alpha track needs no channel, as it goes through the
    // property's own controller.
    EXPECT_EQ(multi->GetChannelCount(), 2);
    EXPECT_EQ(run->GetBlendInterpolatorAt(0), walk->GetBlendInterpolatorAt(EntryFor(*walk, "Bip01")))
        << "both clips share Bip01's channel";
    const uint32_t alphaEntry = EntryFor(*walk, "Body");
    // EntryFor returns the entry count when it finds nothing, so the index is checked before it is
    // used.
    ASSERT_LT(alphaEntry, walk->GetEntryCount());
    EXPECT_EQ(walk->GetControllerAt(alphaEntry), model.material->GetControllers()) << "the property's controller";
    EXPECT_NE(walk->GetBlendInterpolatorAt(alphaEntry), nullptr);

    ASSERT_TRUE(walk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    struct Sample {
        float time;
        NiPoint3 bip, arm;
        float alpha;
    };
    // Walk lasts 2 seconds, so at 0.5 a quarter has passed: 10 * 0.25 = 2.5, 4 * 0.25 = 1 and 1 -
    // 0.25 = 0.75. The sample at 3.0 lies past the end and shows that the clamped clip holds its
    // last values.
    const Sample samples[] = {
        {0.0f, {0, 0, 0}, {0, 0, 0}, 1.0f},   {0.5f, {2.5f, 0, 0}, {0, 1, 0}, 0.75f},
        {1.0f, {5, 0, 0}, {0, 2, 0}, 0.5f},   {1.5f, {7.5f, 0, 0}, {0, 3, 0}, 0.25f},
        {2.0f, {10, 0, 0}, {0, 4, 0}, 0.0f},  {3.0f, {10, 0, 0}, {0, 4, 0}, 0.0f},
    };
    for (const Sample& s : samples) {
        // The first update after Activate fixes where the sequence's local time begins. As it
        // comes at time 0, local time and update time are equal in the samples.
        model.root->Update(s.time, true);
        const std::string at = "at " + std::to_string(s.time);
        ExpectPoint(model.bip->GetTranslate(), s.bip, "Bip01 " + at);
        ExpectPoint(model.arm->GetTranslate(), s.arm, "Arm " + at);
        // "Arm" hangs below "Bip01", so its world position is the sum of the two translations. At
        // time 1 that is (5,2,0).
        ExpectPoint(model.arm->GetWorldTranslate(), s.bip + s.arm, "Arm in the world " + at);
        EXPECT_NEAR(model.material->GetAlpha(), s.alpha, 1e-4f) << at;
        ExpectPoint(model.body->GetTranslate(), {0, 0, 0}, "the property moves, not its node, " + at);
    }
}

TEST(NiControllerManager, AControllerTypeDifferingInCaseDoesNotBind)
{
    Rig rig;
    ClipSpec spec = WalkSpec();
    // The last field names the controller type, here with a small c in "controller". The sequence
    // is still accepted and rig.Add reports nothing; a type that does not match exactly leaves
    // just this entry unbound.
    spec.tracks = {{"Body", {1, 0, 0}, {0, 0, 0}, true, "NiAlphacontroller"}};
    NiPointer<Sequence> walk = rig.Add(spec);
    EXPECT_EQ(walk->GetBlendInterpolatorAt(0), nullptr);
    EXPECT_EQ(walk->GetControllerAt(0), nullptr);

    ASSERT_TRUE(walk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    rig.Update(0.0f);
    rig.Update(1.0f);
    // Compared exactly, because nothing may write to the alpha. A bound entry would have brought
    // it to 0.5 by time 1.
    EXPECT_EQ(rig.model.material->GetAlpha(), 1.0f) << "the entry does not animate";
}

TEST(NiControllerManager, BindingTwiceLeavesBoundEntriesAndSortsAgain)
{
    Rig rig;
    NiPointer<Sequence> walk = rig.Add(WalkSpec());
    std::vector<NiBlendInterpolator*> blends;
    for (uint32_t i = 0; i < walk->GetEntryCount(); ++i) {
        blends.push_back(walk->GetBlendInterpolatorAt(i));
        ASSERT_NE(blends.back(), nullptr) << i;
        if (i > 0) {
            // The addresses are compared as integers, since the order of unrelated pointers under
            // the built-in < is not specified by the language.
            EXPECT_LT(reinterpret_cast<uintptr_t>(blends[i - 1]), reinterpret_cast<uintptr_t>(blends[i]))
                << "ascending blend addresses";
        }
    }
    const NiInterpController* alphaController = walk->GetControllerAt(EntryFor(*walk, "Body"));

    // Disturbs the sorted order by hand. The second bind has to restore it while keeping the
    // blends and controllers that the entries already have.
    walk->SwapEntries(0, 2);
    ASSERT_TRUE(walk->BindToManager(rig.model.root));
    for (uint32_t i = 0; i < walk->GetEntryCount(); ++i) {
        EXPECT_EQ(walk->GetBlendInterpolatorAt(i), blends[i]) << "same blends, sorted again: " << i;
    }
    EXPECT_EQ(walk->GetControllerAt(EntryFor(*walk, "Body")), alphaController);
    // The two are the manager and the multi-target controller made by the first bind.
    EXPECT_EQ(NiTimeController::CountChain(rig.model.root->GetControllers()), 2u) << "no second multi-target controller";
}

// --- the sequence table ---

TEST(NiControllerManager, RemovingLeavesAnEmptySlotThatTheNextSequenceFills)
{
    Rig rig;
    NiPointer<Sequence> a = rig.Add(ClipSpec("A"), false);
    NiPointer<Sequence> b = rig.Add(ClipSpec("B"), false);
    NiPointer<Sequence> c = rig.Add(ClipSpec("C"), false);
    ASSERT_EQ(rig.manager->GetSequenceCount(), 3u);

    NiPointer<Sequence> removed = rig.manager->RemoveSequence(a);
    EXPECT_EQ(removed, a);
    EXPECT_EQ(a->GetOwner(), nullptr);
    EXPECT_EQ(rig.manager->GetSequenceAt(0), nullptr) << "an empty slot, not a shift";
    EXPECT_EQ(rig.manager->GetSequenceAt(1), b.Get());
    // The count is the size of the array including empty slots, so a loop up to it must expect
    // null sequences.
    EXPECT_EQ(rig.manager->GetSequenceCount(), 3u);
    EXPECT_EQ(rig.manager->GetSequenceByName("A"), nullptr);
    EXPECT_EQ(rig.manager->RemoveSequence(a), nullptr) << "not in the manager any more";

    // The table was empty, B, C and becomes D, B, C. Slots get reused, so a slot index kept by a
    // caller may later mean another sequence.
    NiPointer<Sequence> d = rig.Add(ClipSpec("D"), false);
    EXPECT_EQ(rig.manager->GetSequenceAt(0), d.Get()) << "the first empty slot";
    EXPECT_EQ(rig.manager->GetSequenceSlotByName("D"), 0u);

    // C sits in the last slot, so the array can shrink from 3 to 2 without moving a sequence that
    // stays.
    rig.manager->RemoveSequence(c);
    EXPECT_EQ(rig.manager->GetSequenceCount(), 2u) << "only a trailing slot shrinks the count";
    EXPECT_EQ(rig.manager->GetSequenceByName("B"), b.Get());
}

TEST(NiControllerManager, TheNameMapFollowsTheLaterSequenceOfOneName)
{
    Rig rig;
    NiPointer<Sequence> first = rig.Add(ClipSpec("Idle"), false);
    NiPointer<Sequence> second = rig.Add(ClipSpec("Idle"), false);
    EXPECT_EQ(rig.manager->GetSequenceByName("Idle"), second.Get());

    // The map holds one entry per name, and the second "Idle" took it over from the first.
    // Removing the second erases that entry without looking for another sequence of the name, so
    // the first can then be reached only by its slot.
    rig.manager->RemoveSequence(second);
    EXPECT_EQ(rig.manager->GetSequenceByName("Idle"), nullptr) << "no entry although the first stays";
    EXPECT_EQ(rig.manager->GetSequenceAt(0), first.Get());

    // A name given to AddSequence replaces the sequence's; renaming later keeps the old entry valid.
    NiPointer<Sequence> third = BuildClip(ClipSpec("Temporary"));
    ASSERT_TRUE(rig.manager->AddSequence(third, "Attack", false));
    EXPECT_EQ(third->GetName(), NiSharedString("Attack"));
    // The map is keyed by the name the sequence had when it was added. Changing the name on the
    // sequence does not reach the map.
    third->SetName(NiSharedString("Renamed"));
    EXPECT_EQ(rig.manager->GetSequenceByName("Attack"), third.Get());
    EXPECT_EQ(rig.manager->GetSequenceByName("Renamed"), nullptr);
}

TEST(NiControllerManager, AnOwnedSequenceIsRefused)
{
    Rig rig;
    NiPointer<Sequence> walk = rig.Add(WalkSpec(), false);
    // The refusal has to come before the new name is applied: the sequence is still called "Walk"
    // after the attempt to add it as "Again".
    EXPECT_FALSE(rig.manager->AddSequence(walk, "Again", false)) << "owned by this manager";
    Rig other;
    EXPECT_FALSE(other.manager->AddSequence(walk, nullptr, true)) << "owned by another";
    EXPECT_EQ(walk->GetOwner(), rig.manager.Get());
    EXPECT_EQ(walk->GetName(), NiSharedString("Walk"));
    EXPECT_EQ(rig.manager->GetSequenceCount(), 1u);
    // A null sequence is refused with false as well.
    EXPECT_FALSE(rig.manager->AddSequence(nullptr, nullptr, true));
}

TEST(NiControllerManager, RemovingDropsTheControllersAndDestroyingForgetsTheOwner)
{
    // Declared outside the block so that the sequence outlives the manager, whose destruction is
    // what this test looks at.
    NiPointer<Sequence> walk;
    {
        Rig rig;
        walk = rig.Add(WalkSpec());
        ASSERT_NE(walk->GetControllerAt(0), nullptr);
        // Removal undoes the binding as well as the table entry. Each entry loses its controller
        // and its blend, so the sequence can be bound afresh by the next AddSequence.
        NiPointer<Sequence> removed = rig.manager->RemoveSequence(walk);
        for (uint32_t i = 0; i < walk->GetEntryCount(); ++i) {
            EXPECT_EQ(walk->GetControllerAt(i), nullptr);
            EXPECT_EQ(walk->GetBlendInterpolatorAt(i), nullptr);
        }
        ASSERT_TRUE(rig.manager->AddSequence(walk, nullptr, true));
        EXPECT_NE(walk->GetBlendInterpolatorAt(0), nullptr) << "bound again";
        // Takes the manager off the root's list, which leaves rig.manager holding it until the
        // block ends.
        rig.model.root->RemoveAllControllers();
    }
    EXPECT_EQ(walk->GetOwner(), nullptr) << "the manager is gone";
    Rig fresh;
    // This works only because the owner was cleared. A sequence that still named the destroyed
    // manager would be refused as owned.
    EXPECT_TRUE(fresh.manager->AddSequence(walk, nullptr, true));
}

TEST(NiControllerManager, AnInactiveManagerDoesNotAdvanceItsSequences)
{
    Rig rig;
    NiPointer<Sequence> walk = rig.Add(WalkSpec());
    ASSERT_TRUE(walk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    rig.Update(0.0f);
    rig.Update(0.5f);
    ExpectPoint(rig.model.bip->GetTranslate(), {2.5f, 0, 0}, "active");

    // While the manager is inactive, an update does not reach its sequences. Local time stays at
    // 0.5 although the update time moves to 1.5, and the node keeps the values from the last
    // active update.
    rig.manager->SetActive(false);
    rig.Update(1.5f);
    ExpectPoint(rig.model.bip->GetTranslate(), {2.5f, 0, 0}, "inactive: the last pushed values stay");
    EXPECT_FLOAT_EQ(walk->GetLastLocalTime(), 0.5f);

    rig.manager->Start(2.0f);  // does nothing
    rig.manager->SetTarget(nullptr);  // does nothing
    EXPECT_FALSE(rig.manager->GetActive());
    EXPECT_EQ(rig.manager->GetTarget(), rig.model.root.Get());
    // A node other than the current target is acceptable, while a property is not.
    EXPECT_TRUE(rig.manager->AcceptsTarget(rig.model.bip));
    EXPECT_FALSE(rig.manager->AcceptsTarget(rig.model.material));
}

TEST(NiControllerManager, DeactivateAllStopsEverySequence)
{
    Rig rig;
    NiPointer<Sequence> walk = rig.Add(WalkSpec());
    NiPointer<Sequence> run = rig.Add(RunSpec());
    ASSERT_TRUE(walk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    ASSERT_TRUE(run->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    rig.manager->DeactivateAll(0.5f);
    EXPECT_EQ(walk->GetState(), Sequence::EASINGOUT);
    EXPECT_EQ(run->GetState(), Sequence::EASINGOUT);
    // No update runs between the two calls, so both sequences are still easing out. A duration of
    // 0 ends that at once instead of leaving them to finish their first ease.
    rig.manager->DeactivateAll(0.0f);
    EXPECT_EQ(walk->GetState(), Sequence::INACTIVE);
    EXPECT_EQ(run->GetState(), Sequence::INACTIVE);
}

// --- transitions ---

TEST(NiControllerManager, CrossFadeWeightsCrossOverTheDuration)
{
    Rig rig;
    NiPointer<Sequence> walk = rig.Add(WalkSpec());
    NiPointer<Sequence> run = rig.Add(RunSpec());
    // A cross-fade needs an active source and an inactive destination. Here neither clip has been
    // started yet, so the source is at fault.
    EXPECT_FALSE(rig.manager->StartCrossFade(walk, run, 1.0f, 0, true, 1.0f, nullptr)) << "the source is inactive";
    ASSERT_TRUE(walk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    rig.Update(0.0f);
    // With the same sequence on both sides the source is fine, but the destination is active by
    // the same token.
    EXPECT_FALSE(rig.manager->StartCrossFade(walk, walk, 1.0f, 0, true, 1.0f, nullptr)) << "the destination is active";

    ASSERT_TRUE(rig.manager->StartCrossFade(walk, run, 1.0f, 0, true, 1.0f, nullptr));
    EXPECT_EQ(walk->GetState(), Sequence::TRANSSOURCE);
    EXPECT_EQ(run->GetState(), Sequence::TRANSDEST);
    const uint32_t walkBip = EntryFor(*walk, "Bip01");
    struct Weights {
        float time, source, destination;
    };
    // The fade begins at the first update after the call, here at 1.0, and not at the update at 0
    // before it. It lasts 1 second, so at 1.25 a quarter is done and the weights are 0.75 and
    // 0.25. In this fade they add up to 1.
    for (const Weights& w : {Weights{1.0f, 1.0f, 0.0f}, Weights{1.25f, 0.75f, 0.25f}, Weights{1.5f, 0.5f, 0.5f},
                             Weights{1.75f, 0.25f, 0.75f}}) {
        rig.Update(w.time);
        EXPECT_NEAR(ItemWeight(*walk, walkBip), w.source, 1e-5f) << "at " << w.time;
        EXPECT_NEAR(ItemWeight(*run, 0), w.destination, 1e-5f) << "at " << w.time;
    }
    // The fade started at 1.0 and lasts 1 second, so an update exactly at its end already
    // completes it.
    rig.Update(2.0f);
    EXPECT_EQ(walk->GetState(), Sequence::INACTIVE);
    EXPECT_EQ(run->GetState(), Sequence::ANIMATING);
}

TEST(NiControllerManager, BlendFreezesTheSourceAndHoldsTheDestinationAtItsKey)
{
    struct Case {
        const char* what;
        const char* key;
        float duration;
        // Where the destination is held during the blend: the time of the named text key, or 0
        // when the key is missing or no name is given. "hit" lies at 0.5 in Walk.
        float destinationFrame;
        // The blend time actually used. Durations of 0 and -1 are both replaced by SHORTEST_BLEND.
        float blendTime;
    };
    const Case cases[] = {
        {"at the key", "hit", 0.5f, 0.5f, 0.5f},
        {"a missing key starts at 0", "nowhere", 0.5f, 0.0f, 0.5f},
        {"no key starts at 0", nullptr, 0.5f, 0.0f, 0.5f},
        {"duration 0", "hit", 0.0f, 0.5f, Manager::SHORTEST_BLEND},
        {"negative duration", "hit", -1.0f, 0.5f, Manager::SHORTEST_BLEND},
    };
    for (const Case& c : cases) {
        // Each case gets a rig of its own, so no sequence state carries over from one to the next.
        SCOPED_TRACE(c.what);
        Rig rig;
        ClipSpec runSpec = RunSpec();
        runSpec.cycle = Sequence::CLAMP;
        NiPointer<Sequence> run = rig.Add(runSpec);
        ClipSpec walkSpec = WalkSpec();
        NiPointer<Sequence> walk = rig.Add(walkSpec);
        ASSERT_TRUE(run->Activate(0, true, 1.0f, 0.0f, nullptr, false));
        rig.Update(0.0f);
        rig.Update(0.5f);  // run at local 0.5

        // For the case without a key, c.key is null and gives a null string, which counts as no
        // key name.
        ASSERT_TRUE(rig.manager->StartBlend(run, walk, c.duration, NiSharedString(c.key), 0, 1.0f, 1.0f, nullptr));
        EXPECT_EQ(run->GetState(), Sequence::TRANSSOURCE);
        EXPECT_EQ(walk->GetState(), Sequence::TRANSDEST);
        EXPECT_FLOAT_EQ(run->GetDestinationFrame(), 0.5f) << "the source's reached frame";
        EXPECT_FLOAT_EQ(walk->GetDestinationFrame(), c.destinationFrame);
        // Until an update supplies the current time, the end time field holds a length and not a
        // point in time. Code that reads it between StartBlend and the next update must not
        // compare it with the clock.
        EXPECT_FLOAT_EQ(run->GetEndTime(), c.blendTime) << "the duration until the next update";
        EXPECT_FLOAT_EQ(walk->GetEndTime(), c.blendTime);

        rig.Update(0.6f);  // the blend starts here and ends at 0.6 + its time
        EXPECT_FLOAT_EQ(run->GetLastLocalTime(), 0.5f) << "frozen";
        EXPECT_FLOAT_EQ(walk->GetLastLocalTime(), c.destinationFrame) << "held";
        EXPECT_EQ(walk->GetState(), Sequence::TRANSDEST);

        // With a blend time of 0.5 this is the update at 1.1. Reaching the end time exactly is
        // enough to finish the blend.
        rig.Update(0.6f + c.blendTime);
        EXPECT_EQ(run->GetState(), Sequence::INACTIVE);
        EXPECT_EQ(walk->GetState(), Sequence::ANIMATING);
        // The destination's time runs again from the frame where it was held, not from its
        // beginning. In the first case that is 0.5 + 0.25 = 0.75, and in the cases that start at 0
        // it is 0.25.
        rig.Update(0.6f + c.blendTime + 0.25f);
        EXPECT_NEAR(walk->GetLastLocalTime(), c.destinationFrame + 0.25f, 1e-4f) << "plays on from the frame";
    }
}

TEST(NiControllerManager, BlendFailsWithTheSourceAlreadyStopped)
{
    Rig rig;
    NiPointer<Sequence> walk = rig.Add(WalkSpec());
    NiPointer<Sequence> run = rig.Add(RunSpec());
    ASSERT_TRUE(walk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    ASSERT_TRUE(run->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    rig.Update(0.0f);
    rig.Update(1.0f);
    // A false result does not mean that nothing happened. The source is stopped and re-entered at
    // the frame it had reached, here 1.0, before the active destination makes the call fail, so
    // callers cannot count on an untouched source.
    EXPECT_FALSE(rig.manager->StartBlend(walk, run, 0.5f, NiSharedString(), 0, 1.0f, 1.0f, nullptr))
        << "the destination is active";
    EXPECT_EQ(walk->GetState(), Sequence::ANIMATING) << "stopped, then re-entered at its frame";
    EXPECT_FLOAT_EQ(walk->GetDestinationFrame(), 1.0f);
    // A null source is refused too.
    EXPECT_FALSE(rig.manager->StartBlend(nullptr, run, 0.5f, NiSharedString(), 0, 1.0f, 1.0f, nullptr));
}

TEST(NiControllerManager, MorphStartsTheDestinationAtTheMatchingPhase)
{
    Rig rig;
    ClipSpec walkSpec = WalkSpec();  // 0..2 with morph keys at 0 and 1
    // The two clips use the same morph key names at different times. The keys define the phase, so
    // the destination can be placed at the matching point even though the clips differ in length.
    walkSpec.textKeys = {{0.0f, "morph:a"}, {1.0f, "morph:b"}};
    ClipSpec runSpec = RunSpec();  // 0..4 with the same keys at 0 and 2
    runSpec.end = 4.0f;
    runSpec.textKeys = {{0.0f, "morph:a"}, {2.0f, "morph:b"}};
    NiPointer<Sequence> walk = rig.Add(walkSpec);
    NiPointer<Sequence> run = rig.Add(runSpec);
    ASSERT_TRUE(walk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    rig.Update(0.0f);
    rig.Update(0.5f);  // walk at local 0.5, halfway from morph:a to morph:b

    // Walk stands at 0.5 between its keys at 0 and 1, which is halfway. Halfway between Run's keys
    // at 0 and 2 is 1.0, and that is where Run has to start.
    ASSERT_TRUE(rig.manager->StartMorph(walk, run, 1.0f, 0, 1.0f, 1.0f));
    EXPECT_EQ(walk->GetState(), Sequence::MORPHSOURCE);
    EXPECT_EQ(run->GetState(), Sequence::TRANSDEST);
    EXPECT_EQ(walk->GetPartner(), run.Get());

    // The update time has not moved since the call. This update still matters, as it computes the
    // destination's starting time and starts the clock of the transition.
    rig.Update(0.5f);
    EXPECT_EQ(walk->GetState(), Sequence::TRANSSOURCE) << "the first update turns the morph source into a source";
    EXPECT_NEAR(run->GetLastLocalTime(), 1.0f, 1e-5f) << "halfway from 0 to 2";
    // Half a second later Run has played on from 1.0 to 1.5. Half of the 1 second transition is
    // over, so its weight is 0.5.
    rig.Update(1.0f);
    EXPECT_NEAR(run->GetLastLocalTime(), 1.5f, 1e-5f);
    EXPECT_NEAR(ItemWeight(*run, 0), 0.5f, 1e-5f);
}

TEST(NiControllerManager, MorphFailsWithoutSharedKeysWithTheSourceStopped)
{
    Rig rig;
    NiPointer<Sequence> walk = rig.Add(WalkSpec());
    NiPointer<Sequence> run = rig.Add(RunSpec());
    ASSERT_TRUE(walk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    rig.Update(0.0f);
    // Both clips have keys named "start" and "end", but these do not count as matching morph keys.
    // The failure still stops the source, and unlike in a failed blend it stays inactive
    // afterwards.
    EXPECT_FALSE(rig.manager->StartMorph(walk, run, 1.0f, 0, 1.0f, 1.0f));
    EXPECT_EQ(walk->GetState(), Sequence::INACTIVE);
    EXPECT_EQ(run->GetState(), Sequence::INACTIVE);
}

// --- streams and cloning ---

TEST(NiControllerManager, AModelWithItsManagerSavesAndLoadsEqualAndBound)
{
    Rig rig;
    NiPointer<Sequence> walk = rig.Add(WalkSpec());
    NiPointer<Sequence> run = rig.Add(RunSpec());
    // Only the root is named for saving. The manager, its sequences and their interpolators have
    // to follow through the links from it.
    const std::vector<uint8_t> bytes = test::SaveNif({rig.model.root});

    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, bytes)) << stream.GetLastErrorText();
    AnimatedModel loaded = AnimatedModel::Wrap(NiTypeCastTo<NiNode>(stream.GetTopObjectAt(0)));
    ASSERT_NE(loaded.bip, nullptr);
    auto* manager = NiTypeCastTo<Manager>(loaded.root->GetControllers());
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsEqualTo(rig.manager));
    EXPECT_NE(manager->GetObjectPalette(), nullptr);
    Sequence* loadedWalk = manager->GetSequenceByName("Walk");
    ASSERT_NE(loadedWalk, nullptr);
    EXPECT_EQ(loadedWalk->GetOwner(), manager);
    // No bind call was made on the loaded model, so loading itself must have connected the entries
    // to its controllers.
    EXPECT_NE(loadedWalk->GetBlendInterpolatorAt(0), nullptr) << "bound after loading";

    ASSERT_TRUE(loadedWalk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    loaded.root->Update(0.0f, true);
    loaded.root->Update(1.0f, true);
    ExpectPoint(loaded.bip->GetTranslate(), {5, 0, 0}, "the loaded model plays");
    EXPECT_NEAR(loaded.material->GetAlpha(), 0.5f, 1e-5f);
}

TEST(NiControllerManager, OlderModelFilesBindTheirSequencesAfterLoading)
{
    for (const uint32_t version : {NifPackVersion(10, 1, 0, 113), NifPackVersion(10, 1, 0, 0)}) {
        SCOPED_TRACE(testing::Message() << std::hex << version);
        NifStream stream;
        // The sequence, and the names it gives its targets, come later in the file than the
        // manager. Binding can therefore not happen while the manager itself is being read.
        ASSERT_TRUE(test::LoadNif(stream, OlderModelFile(version))) << stream.GetLastErrorText();
        auto* root = NiTypeCastTo<NiNode>(stream.GetTopObjectAt(0));
        ASSERT_NE(root, nullptr);
        auto* manager = NiTypeCastTo<Manager>(root->GetControllers());
        ASSERT_NE(manager, nullptr);
        // The older file contains no object palette, so in that pass the manager must have made
        // one during loading.
        EXPECT_NE(manager->GetObjectPalette(), nullptr);
        Sequence* walk = manager->GetSequenceByName("Walk");
        ASSERT_NE(walk, nullptr);
        EXPECT_EQ(walk->GetTargetIDAt(0).m_kAVObjectName, NiSharedString("Bip01"));
        // The older file does not give a controller type in the sequence's entry. The name has to
        // be supplied on loading, or the entry would find no controller to bind to.
        EXPECT_EQ(walk->GetTargetIDAt(0).m_kCtlrType, NiSharedString("NiTransformController"));
        EXPECT_EQ(walk->GetCycleType(), static_cast<uint32_t>(Sequence::CLAMP));
        EXPECT_EQ(walk->GetBeginKeyTime(), 0.0f);
        EXPECT_EQ(walk->GetEndKeyTime(), 2.0f);
        ASSERT_NE(walk->GetBlendInterpolatorAt(0), nullptr) << "bound with its resolved names";

        ASSERT_TRUE(walk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
        root->Update(0.0f, true);
        root->Update(1.0f, true);
        auto* bip = NiTypeCastTo<NiAVObject>(root->FindByName(NiSharedString("Bip01")));
        ASSERT_NE(bip, nullptr);
        ExpectPoint(bip->GetTranslate(), {5, 0, 0}, "moved");
    }
}

TEST(NiControllerManager, AnEmptySlotIsSavedAsANoneLinkAndKeepsTheArraySize)
{
    Rig rig;
    NiPointer<Sequence> walk = rig.Add(WalkSpec());
    NiPointer<Sequence> run = rig.Add(RunSpec());
    // Walk held slot 0, which is now empty, and Run keeps slot 1. The count stays at 2 because the
    // gap is not at the end.
    rig.manager->RemoveSequence(walk);
    ASSERT_EQ(rig.manager->GetSequenceCount(), 2u);

    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::SaveNif({rig.model.root}))) << stream.GetLastErrorText();
    auto* manager = NiTypeCastTo<Manager>(NiTypeCastTo<NiNode>(stream.GetTopObjectAt(0))->GetControllers());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetSequenceCount(), 2u) << "the same array size";
    EXPECT_NE(manager->GetSequenceByName("Run"), nullptr);
    EXPECT_EQ(manager->GetSequenceByName("Walk"), nullptr);
    // The file's none link leaves a hole; the linked sequence takes the first empty slot.
    EXPECT_EQ(manager->GetSequenceAt(0), manager->GetSequenceByName("Run"));
    // Before saving, the empty slot was 0 and Run was in 1; after loading it is the other way
    // round. Slot indexes do not survive a save, so a sequence should be looked up by name.
    EXPECT_EQ(manager->GetSequenceAt(1), nullptr);
}

TEST(NiControllerManager, ACloneDrivesTheClonedNodesOnly)
{
    Rig rig;
    NiPointer<Sequence> walk = rig.Add(WalkSpec());
    NiCloneContext context;
    // An exact copy keeps the names unchanged, and the lookup of "Walk" in the cloned manager
    // depends on that.
    context.m_uiCopyType = NiCloneContext::COPY_EXACT;
    NiPointer<NiNode> copyRoot = static_cast<NiNode*>(rig.model.root->CloneWith(context));
    AnimatedModel copy = AnimatedModel::Wrap(copyRoot);
    ASSERT_NE(copy.bip, nullptr);
    ASSERT_NE(copy.bip, rig.model.bip);

    auto* manager = NiTypeCastTo<Manager>(copy.root->GetControllers());
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager, rig.manager.Get());
    EXPECT_EQ(manager->GetTarget(), copy.root.Get());
    Sequence* copyWalk = manager->GetSequenceByName("Walk");
    ASSERT_NE(copyWalk, nullptr);
    ASSERT_NE(copyWalk, walk.Get());
    EXPECT_EQ(copyWalk->GetOwner(), manager);
    EXPECT_EQ(copyWalk->GetAccumRoot(), copy.root.Get());
    for (uint32_t i = 0; i < copyWalk->GetEntryCount(); ++i) {
        EXPECT_NE(copyWalk->GetBlendInterpolatorAt(i), nullptr) << i;
        // A blend shared with the original would let either sequence move both models, so each
        // cloned entry needs a blend of its own.
        EXPECT_NE(copyWalk->GetBlendInterpolatorAt(i), walk->GetBlendInterpolatorAt(i)) << i;
    }

    ASSERT_TRUE(copyWalk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    for (const float time : {0.0f, 1.0f}) {
        copy.root->Update(time, true);
        // The original is updated to the same times with its own sequence inactive. If the clone
        // still drove a node or property of the original, it would show as movement in the checks
        // below.
        rig.Update(time);
    }
    ExpectPoint(copy.bip->GetTranslate(), {5, 0, 0}, "the clone moves");
    ExpectPoint(copy.arm->GetTranslate(), {0, 2, 0}, "the clone's arm moves");
    EXPECT_NEAR(copy.material->GetAlpha(), 0.5f, 1e-5f);
    ExpectPoint(rig.model.bip->GetTranslate(), {0, 0, 0}, "the original stays");
    EXPECT_EQ(rig.model.material->GetAlpha(), 1.0f);
}

TEST(NiControllerManager, ASequenceListedBeforeItsManagerStaysInTheManager)
{
    Rig rig;
    NiPointer<Sequence> walk = rig.Add(WalkSpec());
    // A sequence that names the manager as its owner without being in its array.
    NiPointer<Sequence> stray = BuildClip(RunSpec());
    // Sets one side of the link only. AddSequence would also put the sequence into the manager's
    // array and refuse it if it already had an owner.
    stray->SetOwner(rig.manager);

    // The sequences come first in the file: their owner links are resolved before the manager's.
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::SaveNif({walk, stray, rig.model.root}))) << stream.GetLastErrorText();
    // Takes back the owner set by hand above. The manager does not have this sequence in its
    // array, so it has no record of the link.
    stray->SetOwner(nullptr);
    auto* loadedWalk = NiTypeCastTo<Sequence>(stream.GetTopObjectAt(0));
    auto* loadedStray = NiTypeCastTo<Sequence>(stream.GetTopObjectAt(1));
    auto* root = NiTypeCastTo<NiNode>(stream.GetTopObjectAt(2));
    ASSERT_NE(loadedWalk, nullptr);
    ASSERT_NE(loadedStray, nullptr);
    ASSERT_NE(root, nullptr);
    auto* manager = NiTypeCastTo<Manager>(root->GetControllers());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetSequenceByName("Walk"), loadedWalk) << "taken in although its owner link came first";
    EXPECT_EQ(loadedWalk->GetOwner(), manager);
    EXPECT_NE(loadedWalk->GetBlendInterpolatorAt(0), nullptr);
    EXPECT_EQ(manager->GetSequenceCount(), 1u);
    // The manager's array decides who belongs to it. After loading, an owner link counts only if
    // the manager lists the sequence too, so the count stays at 1 and the stray is free.
    EXPECT_EQ(loadedStray->GetOwner(), nullptr) << "an owner that does not hold the sequence is dropped";
}

TEST(NiControllerManager, AnEntrysOwnControllerJoinsOnlyATargetItCanDrive)
{
    AnimatedModel model = BuildAnimatedModel();
    // With its own controller in place the property would be driven through that one. Removing it
    // makes binding fall back on the controller carried by the sequence's entry.
    model.material->RemoveAllControllers();  // the property has no alpha controller of its own now
    NiPointer<Manager> manager(new Manager(model.root, false));

    ClipSpec spec("Fade");
    spec.tracks = {{"Body", {1, 0, 0}, {0, 0, 0}, true}, {"Bip01", {1, 0, 0}, {0, 0, 0}, true}};
    NiPointer<Sequence> fade = BuildClip(spec);
    // Clears the property type in the target ID, so the entry addresses the node "Bip01" and not a
    // property on it. An alpha controller does not accept a node as its target.
    fade->GetTargetIDAt(1).m_kPropertyType.Release();  // the second names the node itself
    for (uint32_t i = 0; i < 2; ++i) {
        // Each entry gets a separate controller with the entry's interpolator in slot 0, so the
        // two cannot be mistaken for each other in the checks.
        NiPointer<NiAlphaController> own(new NiAlphaController());
        own->PutInterpolator(fade->GetInterpolatorAt(i), 0);
        fade->GetEntryAt(i).m_spInterpCtlr = own;
    }
    // Fetched before AddSequence because binding sorts the entries, after which index 0 may belong
    // to "Bip01".
    NiInterpController* forBody = fade->GetControllerAt(0);
    // Adding succeeds although one of the two entries cannot be bound. The return value does not
    // tell whether everything will animate.
    ASSERT_TRUE(manager->AddSequence(fade, nullptr, true));

    const uint32_t body = EntryFor(*fade, "Body");
    const uint32_t bip = EntryFor(*fade, "Bip01");
    EXPECT_EQ(fade->GetControllerAt(body), forBody);
    EXPECT_EQ(model.material->GetControllers(), forBody) << "attached to the property";
    // Joining the property also puts the controller under the manager's control, so it takes its
    // value from the blend that the sequence feeds.
    EXPECT_TRUE(forBody->IsManagerControlled());
    EXPECT_NE(fade->GetBlendInterpolatorAt(body), nullptr);
    EXPECT_EQ(fade->GetBlendInterpolatorAt(bip), nullptr) << "an alpha controller cannot drive a node";
    // The rejected controller must not be left on the node either.
    EXPECT_EQ(model.bip->GetControllers(), nullptr);

    ASSERT_TRUE(fade->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    model.root->Update(0.0f, true);
    model.root->Update(0.5f, true);
    // The alpha falls from 1 to 0 and is at 0.5 after half a second, in line with a clip span of 0
    // to 1. This shows that the attached controller really drives the property.
    EXPECT_NEAR(model.material->GetAlpha(), 0.5f, 1e-5f);
}
