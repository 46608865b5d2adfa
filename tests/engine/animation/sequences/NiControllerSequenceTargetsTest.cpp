// The multi-target transform controller that binding sets up for a sequence: its slot count, the
// nodes that become its targets (palette, case of the controller type, accumulation root), the
// shared slots of several sequences, the node's own transform controller, its place behind the
// manager, and a full controller.
#include "InterpTestSupport.h"

#include "engine/animation/sequences/NiControllerSequence.h"
#include "engine/animation/controllers/NiMultiTargetTransformController.h"
#include "engine/animation/controllers/NiTransformController.h"
#include "engine/main/scene/NiDefaultAVObjectPalette.h"
#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using test::TestProbeInterpolator;

namespace {

using Sequence = NiControllerSequence;
using Controller = NiMultiTargetTransformController;

// The tests read this bit from a node's flags: binding sets it on a node that becomes a target and
// leaves it clear on one that does not.
constexpr uint16_t DRIVEN = NiAVObject::SELECTIVE_XFORMS_OVERRIDE_MASK;  // 0x80
// AddTarget and FindTarget answer with this when there is no slot. It is far above the slot
// indexes 0 to 2 used here, so it cannot be mistaken for one.
constexpr uint16_t NONE = 0xFFFF;

// Stands in for the controller manager: a controller on the scene root.
class StandInManager : public NiTimeController {
    NI_DECLARE_RTTI

public:
    // Empty on purpose of the tests: the manager matters for its place in the root's chain and as
    // an argument of the set-up, not for advancing time.
    void Update(float) override {}
    bool AcceptsTarget(NiObjectNET*) const override { return true; }
};

NI_IMPLEMENT_RTTI(StandInManager, NiTimeController);

// The node comes back as a raw pointer with no reference taken, so the caller has to put it into
// an NiPointer, as the members of Scene do.
NiNode* NamedNode(const char* name)
{
    auto* node = new NiNode();
    node->SetName(NiSharedString(name));
    return node;
}

// "Root" with children "A", "B" and "C", a palette over it and a manager on the root.
struct Scene {
    // The scene keeps its own reference to each node, so tests can compare targets with these
    // members whatever the set-up does to the controllers.
    NiPointer<NiNode> root{NamedNode("Root")};
    NiPointer<NiNode> a{NamedNode("A")};
    NiPointer<NiNode> b{NamedNode("B")};
    NiPointer<NiNode> c{NamedNode("C")};
    NiPointer<NiDefaultAVObjectPalette> palette{new NiDefaultAVObjectPalette()};
    NiPointer<StandInManager> manager{new StandInManager()};

    // The tree is complete before the palette gets the root, so name lookups do not depend on when
    // the palette reads the children. The manager then becomes the first controller in the root's
    // chain, which the tests on chain order start from.
    Scene()
    {
        root->AttachChild(a);
        root->AttachChild(b);
        root->AttachChild(c);
        palette->SetScene(root);
        manager->SetTarget(root);
    }

    // True means that a new controller was created. False covers both reuse of an existing one and
    // having nothing to create, so tests look at Multi() or at the entries to tell these apart.
    bool SetUp(Sequence& sequence, bool cumulative = false)
    {
        return sequence.SetUpMultiTargetController(root, palette, cumulative, manager);
    }

    Controller* Multi() const
    {
        // The lookup goes by the RTTI of the very type cast to, so the static cast holds; with no
        // such controller the result is null.
        return static_cast<Controller*>(root->GetController(Controller::ms_kRTTI));
    }
};

// One entry per (object name, controller type), each with its own interpolator.
NiPointer<Sequence> SequenceOf(std::initializer_list<std::pair<const char*, const char*>> targets)
{
    NiPointer<Sequence> sequence(new Sequence());
    // The entries have to exist before the loop addresses them by index. Entry i and target ID i
    // describe the same target and are filled together; the blend interpolator stays unset until
    // the set-up binds it.
    sequence->AllocateEntries(static_cast<uint32_t>(targets.size()), 0);
    uint32_t i = 0;
    for (const auto& [object, type] : targets) {
        sequence->GetEntryAt(i).m_spInterpolator = new TestProbeInterpolator();
        sequence->GetTargetIDAt(i).m_kAVObjectName = object;
        sequence->GetTargetIDAt(i).m_kCtlrType = type;
        ++i;
    }
    return sequence;
}

constexpr const char* TRANSFORM = "NiTransformController";

} // namespace

TEST(NiControllerSequenceTargets, OneSlotPerTransformEntryAndMissingNodesStayEmpty)
{
    Scene scene;
    // Three entries have the transform type, so there are three slots. Entry 0 takes slot 0, entry
    // 1 finds no node and takes none, and entry 2 gets slot 1, the next empty one. Entry 3 has
    // another type and neither counts nor binds.
    NiPointer<Sequence> sequence =
        SequenceOf({{"A", TRANSFORM}, {"Missing", TRANSFORM}, {"B", TRANSFORM}, {"C", "NiVisController"}});

    EXPECT_TRUE(scene.SetUp(*sequence));
    Controller* multi = scene.Multi();
    ASSERT_NE(multi, nullptr);
    EXPECT_TRUE(multi->IsManagerControlled());
    ASSERT_EQ(multi->GetChannelCount(), 3) << "three transform entries";
    EXPECT_EQ(multi->GetChannelTarget(0), scene.a);
    EXPECT_EQ(multi->GetChannelTarget(1), scene.b);
    EXPECT_EQ(multi->GetChannelTarget(2), nullptr) << "the missing node leaves its slot empty";
    EXPECT_TRUE(scene.a->GetFlags() & DRIVEN);
    EXPECT_TRUE(scene.b->GetFlags() & DRIVEN);
    EXPECT_FALSE(scene.c->GetFlags() & DRIVEN);

    // A null blend here means that the entry must have no controller either; the loop derives both
    // expectations from this one field.
    struct Expected {
        uint32_t entry;
        NiBlendInterpolator* blend;
    };
    // Entry and slot numbers part after the missing node: entry 2 is expected to hold the blend
    // interpolator of slot 1.
    const Expected expected[] = {
        {0, multi->GetBlendInterpolator(0)},
        {1, nullptr},
        {2, multi->GetBlendInterpolator(1)},
        {3, nullptr},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(sequence->GetBlendInterpolatorAt(e.entry), e.blend) << "entry " << e.entry;
        EXPECT_EQ(sequence->GetControllerAt(e.entry), e.blend ? multi : nullptr) << "entry " << e.entry;
        if (e.blend) {
            EXPECT_TRUE(e.blend->GetManagerControlled()) << "entry " << e.entry;
        }
    }
    // An empty slot still owns a blend interpolator, but it becomes manager controlled only once
    // an entry is routed into it.
    EXPECT_FALSE(multi->GetBlendInterpolator(2)->GetManagerControlled()) << "nothing routed into slot 2";
}

TEST(NiControllerSequenceTargets, TheNewControllerStandsDirectlyBehindTheManager)
{
    Scene scene;
    NiPointer<NiTransformController> other(new NiTransformController());
    // SetTarget puts a controller at the head of the chain, so this one lands in front of the
    // manager. That makes the head of the chain and the place behind the manager two different
    // places.
    other->SetTarget(scene.root);  // the root's chain: other, manager
    ASSERT_EQ(scene.root->GetControllers(), other.Get());
    NiPointer<Sequence> sequence = SequenceOf({{"A", TRANSFORM}});

    ASSERT_TRUE(scene.SetUp(*sequence));
    EXPECT_EQ(scene.root->GetControllers(), other.Get());
    EXPECT_EQ(other->GetNext(), scene.manager.Get());
    EXPECT_EQ(scene.manager->GetNext(), scene.Multi());
    EXPECT_EQ(scene.Multi()->GetNext(), nullptr);
    EXPECT_EQ(scene.Multi()->GetTarget(), scene.root.Get());
}

TEST(NiControllerSequenceTargets, AControllerForAnotherNodeStaysAtTheFrontOfItsChain)
{
    Scene scene;
    NiPointer<Sequence> sequence = SequenceOf({{"C", TRANSFORM}});
    // The helper passes the root, so this calls the sequence directly with "A" as the node that
    // carries the controller. The manager sits on the root, hence in another chain, and there is
    // no place behind it to move to.
    ASSERT_TRUE(sequence->SetUpMultiTargetController(scene.a, scene.palette, false, scene.manager));
    EXPECT_NE(scene.a->GetControllers(), nullptr);
    EXPECT_EQ(scene.a->GetControllers(), scene.a->GetController(Controller::ms_kRTTI));
    EXPECT_EQ(scene.manager->GetNext(), nullptr) << "the manager's chain is not touched";
}

TEST(NiControllerSequenceTargets, ALowerCaseTypeCountsButIsNotRouted)
{
    Scene scene;
    // The two steps compare the type differently: counting gives two slots, routing then skips
    // entry 1, so slot 1 exists but stays empty.
    NiPointer<Sequence> sequence = SequenceOf({{"A", TRANSFORM}, {"B", "nitransformcontroller"}});

    ASSERT_TRUE(scene.SetUp(*sequence));
    Controller* multi = scene.Multi();
    EXPECT_EQ(multi->GetChannelCount(), 2) << "counted without regard to case";
    EXPECT_EQ(multi->GetChannelTarget(0), scene.a);
    EXPECT_EQ(multi->GetChannelTarget(1), nullptr) << "routed only when the bytes match";
    EXPECT_EQ(sequence->GetBlendInterpolatorAt(1), nullptr);
    EXPECT_FALSE(scene.b->GetFlags() & DRIVEN);
}

TEST(NiControllerSequenceTargets, SequencesOnOneNodeShareItsSlot)
{
    Scene scene;
    NiPointer<Sequence> walk = SequenceOf({{"A", TRANSFORM}, {"B", TRANSFORM}});
    NiPointer<Sequence> wave = SequenceOf({{"B", TRANSFORM}});

    ASSERT_TRUE(scene.SetUp(*walk));
    Controller* multi = scene.Multi();
    // The first set-up has already set the flag. Clearing it by hand makes the later check prove
    // that the second set-up sets it, and not that it was left over.
    scene.b->SetFlags(static_cast<uint16_t>(scene.b->GetFlags() & ~DRIVEN));
    EXPECT_FALSE(scene.SetUp(*wave)) << "the existing controller is reused";
    EXPECT_EQ(scene.Multi(), multi);
    EXPECT_EQ(multi->GetChannelCount(), 2);
    // Entry 0 of wave and entry 1 of walk both name "B", so both must lead to the blend
    // interpolator of slot 1.
    EXPECT_EQ(wave->GetBlendInterpolatorAt(0), walk->GetBlendInterpolatorAt(1));
    EXPECT_EQ(wave->GetControllerAt(0), multi);
    EXPECT_TRUE(scene.b->GetFlags() & DRIVEN) << "the flag is set again for a known node";

    // Both sequences play into the one slot.
    ASSERT_TRUE(walk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    ASSERT_TRUE(wave->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    // Slot 1 holds one item from each sequence, while slot 0, the node "A", is played by walk
    // alone.
    EXPECT_EQ(multi->GetBlendInterpolator(1)->GetInterpCount(), 2);
    EXPECT_EQ(multi->GetBlendInterpolator(0)->GetInterpCount(), 1);
}

TEST(NiControllerSequenceTargets, TheAccumulationRootIsNoTargetUnderTheCumulativeFlag)
{
    for (const bool cumulative : {true, false}) {
        // Each pass needs a fresh scene, because a second set-up on the same root would reuse the
        // controller of the first.
        Scene scene;
        NiPointer<Sequence> sequence = SequenceOf({{"A", TRANSFORM}, {"B", TRANSFORM}});
        // Name and node both point at "A", the target of entry 0, so the cumulative flag alone
        // decides whether that entry is bound.
        sequence->SetAccumRootName(NiSharedString("A"));
        sequence->SetAccumRoot(scene.a);

        ASSERT_TRUE(scene.SetUp(*sequence, cumulative));
        Controller* multi = scene.Multi();
        const bool rootIsTarget = multi->FindTarget(scene.a) != NONE;
        EXPECT_EQ(rootIsTarget, !cumulative) << "cumulative " << cumulative;
        EXPECT_EQ(sequence->GetBlendInterpolatorAt(0) != nullptr, !cumulative) << "cumulative " << cumulative;
        // "B" is not the accumulation root and stays a target in both passes.
        EXPECT_NE(multi->FindTarget(scene.b), NONE);
    }
}

TEST(NiControllerSequenceTargets, ANodesOwnTransformControllerIsRemoved)
{
    Scene scene;
    NiPointer<NiTransformController> own(new NiTransformController());
    own->SetTarget(scene.a);
    NiPointer<NiTransformController> untouched(new NiTransformController());
    // This one hangs on "C", which the sequence does not name; it shows that removal is limited to
    // nodes that become targets.
    untouched->SetTarget(scene.c);
    NiPointer<Sequence> sequence = SequenceOf({{"A", TRANSFORM}});

    ASSERT_TRUE(scene.SetUp(*sequence));
    EXPECT_EQ(scene.a->GetController(NiTransformController::ms_kRTTI), nullptr);
    EXPECT_EQ(scene.a->GetControllers(), nullptr);
    // The set-up detached the controller from the node and kept no reference to it, so the count
    // falls back to the one held by this test.
    EXPECT_EQ(own->GetRefCount(), 1u) << "only the test still holds it";
    EXPECT_EQ(scene.c->GetControllers(), untouched.Get()) << "a node that is no target keeps its controller";
}

TEST(NiControllerSequenceTargets, AFullControllerAnswersInvalidAndChangesNothing)
{
    Scene scene;
    NiPointer<Sequence> first = SequenceOf({{"A", TRANSFORM}});
    ASSERT_TRUE(scene.SetUp(*first));
    Controller* multi = scene.Multi();
    // The slot count was fixed by the first sequence: one transform entry, one slot, now taken by
    // "A". From here the controller is full.
    ASSERT_EQ(multi->GetChannelCount(), 1);

    // Taken before the failing calls, so that a flag set too early, ahead of the search for a
    // slot, would show up.
    const uint16_t flagsBefore = scene.b->GetFlags();
    EXPECT_EQ(multi->AddTarget(scene.b), NONE);
    EXPECT_EQ(scene.b->GetFlags(), flagsBefore);
    EXPECT_EQ(multi->GetChannelTarget(0), scene.a);

    NiPointer<Sequence> second = SequenceOf({{"B", TRANSFORM}});
    // This false is the same answer as for a successful reuse; only the null blend interpolator of
    // the entry tells that the target found no slot.
    EXPECT_FALSE(scene.SetUp(*second));
    EXPECT_EQ(second->GetBlendInterpolatorAt(0), nullptr) << "no free slot: the entry does not animate";
    EXPECT_EQ(second->GetControllerAt(0), nullptr);
    EXPECT_EQ(scene.b->GetFlags(), flagsBefore);
}

TEST(NiControllerSequenceTargets, AddTargetTakesTheFirstEmptySlot)
{
    Scene scene;
    NiPointer<Controller> multi(new Controller());
    EXPECT_EQ(multi->AddTarget(scene.a), NONE) << "no slots";
    // A new controller has no slots, so AddTarget fails until they are allocated.
    multi->AllocateChannels(3);
    // Null is refused although all three slots are free; an empty slot itself reports null as its
    // target.
    EXPECT_EQ(multi->AddTarget(nullptr), NONE);
    EXPECT_EQ(multi->AddTarget(scene.a), 0);
    EXPECT_EQ(multi->AddTarget(scene.b), 1);
    // The slots are now empty, "B", empty. The next target must go to 0 and not to 2, the first
    // slot that was never used.
    multi->SetChannelTarget(0, nullptr);
    EXPECT_EQ(multi->AddTarget(scene.c), 0) << "the hole at 0 comes first";
    EXPECT_EQ(multi->FindTarget(scene.c), 0);
    EXPECT_EQ(multi->FindTarget(scene.a), NONE);
    EXPECT_TRUE(scene.c->GetFlags() & DRIVEN);
}

TEST(NiControllerSequenceTargets, NothingIsCreatedWithoutTransformEntries)
{
    Scene scene;
    NiPointer<Sequence> empty(new Sequence());
    EXPECT_FALSE(scene.SetUp(*empty));
    NiPointer<Sequence> other = SequenceOf({{"A", "NiVisController"}});
    EXPECT_FALSE(scene.SetUp(*other));
    // Neither call may leave a controller without slots behind on the root.
    EXPECT_EQ(scene.Multi(), nullptr);
    EXPECT_EQ(scene.manager->GetNext(), nullptr);
    EXPECT_FALSE(other->SetUpMultiTargetController(nullptr, scene.palette, false, scene.manager));
}
