// The KFM actor on a model NIF, KF files written by the engine and KFM files from the test writer,
// stepped in time the way the game does (actor Update, then the model's scene update at the same
// time): the first sequence, stopping, blend start keys, chains, transition ends, loading (file
// opens counted through the file factory), re-attaching, cloning, events and the bone LOD
// controller.
#include "engine/animation/sequences/NiKfmActor.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/EngineFile.h"
#include "support/TempDir.h"
#include "support/animation/AnimatedModel.h"
#include "support/animation/KfmFileWriter.h"
#include "support/animation/SkinnedModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using test::AnimatedModel;
using test::ClipSpec;
using test::KfmSequenceSpec;
using test::KfmSpec;
using test::KfmTransitionSpec;

namespace {

using Actor = NiKfmActor;
using Sequence = NiControllerSequence;

// "Walk" 0..2 clamped, Bip01 from (1,2,3) to (11,2,3); keys start 0, hit 0.5, end 2.
ClipSpec WalkSpec()
{
    // Called afresh for each clip that is built, so a test may alter its copy of the spec without
    // touching other tests.
    ClipSpec spec("Walk");
    spec.begin = 0.0f;
    spec.end = 2.0f;
    // Ten units along x in two seconds give the poses the tests expect: one second after Walk
    // starts, x is 1 + 10 * 0.5 = 6. Changing the points or the length breaks those numbers.
    spec.tracks = {{"Bip01", {1, 2, 3}, {11, 2, 3}}};
    spec.textKeys = {{0.0f, "start"}, {0.5f, "hit"}, {2.0f, "end"}};
    return spec;
}

// "Run" 0..1 looping, Bip01 from (0,0,5) to (0,0,9); keys start 0, end 1.
ClipSpec RunSpec()
{
    ClipSpec spec("Run");
    spec.begin = 0.0f;
    spec.end = 1.0f;
    // Looping matters to the chain and cross-fade tests, which keep Run playing and ask for its
    // next end key counted from the time it started.
    spec.cycle = Sequence::LOOP;
    // Four units along z in one second, so half a cycle after the start z is 5 + 4 * 0.5 = 7. Walk
    // moves along x and Jump along y, so a pose of the bone tells which clip is playing.
    spec.tracks = {{"Bip01", {0, 0, 5}, {0, 0, 9}}};
    spec.textKeys = {{0.0f, "start"}, {1.0f, "end"}};
    return spec;
}

// "Jump" 0..1 clamped, Bip01 from (0,7,0) to (0,8,0); keys start 0, end 1.
ClipSpec JumpSpec()
{
    ClipSpec spec("Jump");
    spec.begin = 0.0f;
    spec.end = 1.0f;
    // Jump starts at y 7, a value neither of the other clips reaches, so its first pose cannot be
    // mistaken for theirs.
    spec.tracks = {{"Bip01", {0, 7, 0}, {0, 8, 0}}};
    spec.textKeys = {{0.0f, "start"}, {1.0f, "end"}};
    return spec;
}

// Model and KF files in one folder: "model.nif", "moves.kf" (Walk, Run), "jump.kf" (Jump).
class ActorFolder {
public:
    // Writes the files that the KFM description names later. The checks are EXPECT and not ASSERT
    // because the fatal form returns from the function, which googletest does not allow in a
    // constructor.
    ActorFolder()
    {
        AnimatedModel model = test::BuildAnimatedModel();
        EXPECT_TRUE(test::WriteNifFile(Path("model.nif"), {model.root}));
        NiPointer<Sequence> walk = test::BuildClip(WalkSpec());
        NiPointer<Sequence> run = test::BuildClip(RunSpec());
        NiPointer<Sequence> jump = test::BuildClip(JumpSpec());
        // The order is part of the contract with Spec(): Walk is top object 0 and Run is top
        // object 1, and the sequences there refer to them by that index.
        EXPECT_TRUE(test::WriteNifFile(Path("moves.kf"), {walk, run}));
        EXPECT_TRUE(test::WriteNifFile(Path("jump.kf"), {jump}));
    }

    std::string Path(const char* name) const { return (m_kDir / name).string(); }

    // Walk (1), Run (2), Jump (3); the transitions each test wants.
    static KfmSpec Spec(std::vector<KfmTransitionSpec> fromWalk = {}, std::vector<KfmTransitionSpec> fromRun = {})
    {
        KfmSpec spec;
        // A bare file name, like the KF paths below. Create() puts the KFM into the same folder as
        // these files.
        spec.modelPath = "model.nif";
        // The node the controller manager is attached to. A name the model does not contain makes
        // the whole creation fail, as the loading test shows.
        spec.modelRoot = "Scene Root";
        spec.sequences = {{1, "moves.kf", 0, std::move(fromWalk)},
                          {2, "moves.kf", 1, std::move(fromRun)},
                          {3, "jump.kf", 0, {}}};
        return spec;
    }

    // Writes the description as a binary KFM and loads it with model and sequences. The result is
    // null when the KFM or its model cannot be used, so callers check it before going on. A second
    // call with the same name replaces the file, so tests that need several descriptions side by
    // side pass their own names.
    NiKfmActorPtr Create(const KfmSpec& spec, const char* name = "actor.kfm") const
    {
        const std::string path = m_kDir.WriteFile(name, test::KfmBinary(spec)).string();
        return Actor::CreateFromFile(path.c_str(), false, true);
    }

private:
    test::TempDir m_kDir;
};

// One frame the way the game runs it.
void Step(Actor& actor, float time)
{
    // The actor goes first because its update is what turns a requested target into an active
    // sequence or transition. The scene update then poses the nodes for that same time; in the
    // other order the pose would still be that of the state before the request.
    actor.Update(time);
    // An actor created without loading has no model root, so there is no scene to update.
    if (NiAVObject* root = actor.GetModelRoot()) {
        root->Update(time);
    }
}

NiNode* Bip(const Actor& actor)
{
    // The bone is looked up through the actor's own root, so a source and its clone give different
    // nodes. The actor must have a loaded model, since the root is used without a check.
    return NiTypeCastTo<NiNode>(actor.GetModelRoot()->FindByName(NiSharedString("Bip01")));
}

void ExpectPoint(const NiPoint3& actual, const NiPoint3& expected, const char* what)
{
    // Compared per axis with a small tolerance, as interpolated positions are rarely exact floats.
    // The checks are not fatal, so one wrong pose reports all the axes that differ.
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// Type 0 is reported by the actor as TRANSITION_BLEND. The first name of a pair is a text key of
// the sequence being left and decides when the blend may start; the second names a key of the
// destination.
KfmTransitionSpec Blend(int32_t destination, std::vector<std::pair<std::string, std::string>> pairs, float duration = 0.25f)
{
    KfmTransitionSpec transition;
    transition.destination = destination;
    transition.type = 0;
    transition.duration = duration;
    transition.pairs = std::move(pairs);
    return transition;
}

// Type 2 is reported as TRANSITION_CROSSFADE. It has no key pairs, so it starts at the update that
// picks up the request: asked for at 0.25 with a duration of 0.25, it ends at 0.5.
KfmTransitionSpec CrossFade(int32_t destination, float duration = 0.25f)
{
    KfmTransitionSpec transition;
    transition.destination = destination;
    transition.type = 2;
    transition.duration = duration;
    return transition;
}

// Type 3 leads to the destination through other sequences. An entry is a sequence ID and the time
// to stay in it, where a negative time means until its next end key. The chain does not describe
// the fades between its steps, so tests also give Walk a transition to Run and Run a transition to
// Jump.
KfmTransitionSpec Chain(int32_t destination, std::vector<std::pair<int32_t, float>> entries)
{
    KfmTransitionSpec transition;
    transition.destination = destination;
    transition.type = 3;
    transition.chain = std::move(entries);
    return transition;
}

// --- creation and the first sequence -------------------------------------------------------------

TEST(NiKfmActor, FirstTargetBecomesCurrentAtOnceWithFullWeight)
{
    ActorFolder folder;
    NiKfmActorPtr actor = folder.Create(ActorFolder::Spec());
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->GetSequenceCount(), 3u);
    EXPECT_EQ(actor->GetControllerManager()->GetTarget(), actor->GetModelRoot());
    EXPECT_TRUE(actor->SetTargetSequence(1));
    EXPECT_EQ(actor->GetCurrentID(), Actor::NO_SEQUENCE) << "nothing happens before the update";
    Step(*actor, 0.0f);
    EXPECT_EQ(actor->GetCurrentID(), 1);
    Sequence* walk = actor->GetSequence(1);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(actor->GetCurrentSequence(), walk);
    EXPECT_EQ(walk->GetState(), Sequence::ANIMATING) << "no ease-in";
    EXPECT_FLOAT_EQ(walk->GetWeight(), 1.0f);
    ExpectPoint(Bip(*actor)->GetTranslate(), {1, 2, 3}, "the first keys");
    // Walk started at 0, so 1.0 is the middle of its 0..2 range and x is 1 + 10 * 0.5 = 6.
    Step(*actor, 1.0f);
    ExpectPoint(Bip(*actor)->GetTranslate(), {6, 2, 3}, "half way");
}

TEST(NiKfmActor, TargetRulesStopAndUnknownIds)
{
    ActorFolder folder;
    NiKfmActorPtr actor = folder.Create(ActorFolder::Spec());
    ASSERT_NE(actor, nullptr);
    EXPECT_FALSE(actor->SetTargetSequence(42)) << "not loaded";
    // A new actor starts with NO_SEQUENCE as its target, so asking for it again changes nothing
    // and is refused like any repeated target.
    EXPECT_FALSE(actor->SetTargetSequence(Actor::NO_SEQUENCE)) << "already the target";
    ASSERT_TRUE(actor->SetTargetSequence(1));
    Step(*actor, 0.0f);
    EXPECT_FALSE(actor->SetTargetSequence(1)) << "the current target";
    // A refused request must leave the running sequence alone.
    Step(*actor, 0.1f);
    EXPECT_EQ(actor->GetCurrentID(), 1);

    // Stopping is a request like the others: accepted now, carried out by the next update. It
    // needs no transition in the KFM and has no fade.
    ASSERT_TRUE(actor->SetTargetSequence(Actor::NO_SEQUENCE));
    Step(*actor, 0.2f);
    EXPECT_EQ(actor->GetCurrentID(), Actor::NO_SEQUENCE);
    EXPECT_EQ(actor->GetSequence(1)->GetState(), Sequence::INACTIVE) << "stopped at once";
    EXPECT_EQ(actor->GetSequence(42), nullptr);
}

TEST(NiKfmActor, WithoutATransitionTheRequestStaysPending)
{
    ActorFolder folder;
    NiKfmActorPtr actor = folder.Create(ActorFolder::Spec());
    ASSERT_NE(actor, nullptr);
    actor->SetTargetSequence(1);
    Step(*actor, 0.0f);
    // The request is accepted because Jump is loaded, although Walk has no transition to it.
    // Acceptance says nothing about whether the change can happen.
    ASSERT_TRUE(actor->SetTargetSequence(3));
    // Several updates show that the actor neither jumps to the target nor gives it up as time
    // passes.
    for (float t : {0.1f, 0.2f, 0.3f}) {
        Step(*actor, t);
        EXPECT_EQ(actor->GetCurrentID(), 1);
        EXPECT_EQ(actor->GetTransitionState(), Actor::TRANSITION_NONE);
    }
    EXPECT_EQ(actor->GetTargetID(), 3);
}

// --- blends --------------------------------------------------------------------------------------

TEST(NiKfmActor, BlendStartTimesFromTheStartKeys)
{
    // Walk starts at 0 in each case, so its key times are also actor times: hit at 0.5 and end at
    // 2.0. A request at 0.2 with both keys waits for 0.5, the earlier one; at 0.7 hit is already
    // past, so the blend waits for 2.0. A pair whose start key is empty or missing from Walk
    // allows a start at the request itself.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> pairs;
        float requestAt;
        float expectedStart;
        bool waiting;
    } cases[] = {
        {"a pair without start key starts at once", {{"hit", "start"}, {"", "start"}}, 0.3f, 0.3f, false},
        {"the earliest key not before t", {{"end", "start"}, {"hit", "start"}}, 0.2f, 0.5f, true},
        {"a key behind t does not count", {{"hit", "start"}, {"end", "start"}}, 0.7f, 2.0f, true},
        {"all start keys missing: at once (bounded fallback)", {{"nokey", "start"}, {"other", "end"}}, 0.3f, 0.3f,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActorFolder folder;
        // The duration is passed explicitly so that the end time can be worked out from the case:
        // a start at 0.5 gives an end at 0.9.
        NiKfmActorPtr actor = folder.Create(ActorFolder::Spec({Blend(2, c.pairs, 0.4f)}));
        ASSERT_NE(actor, nullptr);
        actor->SetTargetSequence(1);
        Step(*actor, 0.0f);
        actor->SetTargetSequence(2);
        Step(*actor, c.requestAt);
        EXPECT_EQ(actor->GetTransitionState(), Actor::TRANSITION_BLEND);
        EXPECT_EQ(actor->GetNextID(), 2);
        EXPECT_FLOAT_EQ(actor->GetTransitionStartTime(), c.expectedStart);
        EXPECT_FLOAT_EQ(actor->GetTransitionEndTime(), c.expectedStart + 0.4f);
        EXPECT_EQ(actor->IsBlendWaiting(), c.waiting);
        if (c.waiting) {
            // A waiting blend starts at the first update that reaches its key, not at the key
            // itself. With the key at 0.5 and the update at 0.55, the start time moves from 0.5 to
            // 0.55.
            Step(*actor, c.expectedStart + 0.05f);
            EXPECT_FALSE(actor->IsBlendWaiting()) << "the blend starts once its time is reached";
            EXPECT_FLOAT_EQ(actor->GetTransitionStartTime(), c.expectedStart + 0.05f);
        }
        // Read again here because a blend that had to wait has moved its start time. The next step
        // goes slightly past the end, since an end equal to the update time does not yet finish a
        // transition.
        const float end = actor->GetTransitionEndTime();
        Step(*actor, end + 0.01f);
        EXPECT_EQ(actor->GetCurrentID(), 2);
        EXPECT_EQ(actor->GetTransitionState(), Actor::TRANSITION_NONE);
    }
}

TEST(NiKfmActor, TransitionEndingExactlyAtTheUpdateFinishesOnTheNextOne)
{
    ActorFolder folder;
    NiKfmActorPtr actor = folder.Create(ActorFolder::Spec({CrossFade(2, 0.25f)}));
    ASSERT_NE(actor, nullptr);
    actor->SetTargetSequence(1);
    Step(*actor, 0.0f);
    actor->SetTargetSequence(2);
    // Quarter seconds are exact in binary floating point, so 0.25 + 0.25 is exactly 0.5 and the
    // following step hits the end time precisely. With values such as 0.1 the equality could be
    // lost to rounding and the test would prove nothing.
    Step(*actor, 0.25f);
    EXPECT_EQ(actor->GetTransitionState(), Actor::TRANSITION_CROSSFADE);
    ASSERT_EQ(actor->GetTransitionEndTime(), 0.5f);
    Step(*actor, 0.5f);
    EXPECT_EQ(actor->GetTransitionState(), Actor::TRANSITION_CROSSFADE) << "an end equal to t is not passed";
    EXPECT_EQ(actor->GetCurrentID(), 1);
    Step(*actor, 0.51f);
    EXPECT_EQ(actor->GetTransitionState(), Actor::TRANSITION_NONE);
    EXPECT_EQ(actor->GetCurrentID(), 2);
    EXPECT_EQ(actor->GetCurrentSequence(), actor->GetSequence(2));
    // Run started with the cross-fade at 0.25, not when it became current at 0.51. At 0.75 it is
    // therefore 0.5 into its cycle and z is 7; x and y at 0 show that Walk no longer contributes.
    Step(*actor, 0.75f);
    ExpectPoint(Bip(*actor)->GetTranslate(), {0, 0, 7}, "Run alone, half a cycle after its start");
}

TEST(NiKfmActor, DefaultTransitionsOfTheFileAreUsed)
{
    ActorFolder folder;
    KfmTransitionSpec toJump;
    toJump.destination = 3;
    toJump.type = 5;  // the file's default unsynchronised transition
    KfmTransitionSpec toRun;
    toRun.destination = 2;
    toRun.type = 4;  // the default synchronised one
    KfmSpec spec = ActorFolder::Spec({toJump, toRun});
    // The transition to Jump carries no duration of its own. Picked up at 0.2, it takes this one
    // and must end at 0.7.
    spec.nonSyncDuration = 0.5f;
    NiKfmActorPtr actor = folder.Create(spec);
    ASSERT_NE(actor, nullptr);
    actor->SetTargetSequence(1);
    Step(*actor, 0.0f);
    actor->SetTargetSequence(3);
    Step(*actor, 0.2f);
    EXPECT_EQ(actor->GetTransitionState(), Actor::TRANSITION_CROSSFADE);
    EXPECT_FLOAT_EQ(actor->GetTransitionEndTime(), 0.7f);
    Step(*actor, 0.71f);
    EXPECT_EQ(actor->GetCurrentID(), 3);

    // A morph between sequences without shared "morph:" keys: the manager refuses, the actor moves on.
    NiKfmActorPtr other = folder.Create(spec, "other.kfm");
    ASSERT_NE(other, nullptr);
    other->SetTargetSequence(1);
    Step(*other, 0.0f);
    other->SetTargetSequence(2);
    Step(*other, 0.1f);
    // The actor enters the morph state even though the manager refuses the morph. The state still
    // runs out by time, so Run becomes current and the actor does not get stuck in the transition.
    EXPECT_EQ(other->GetTransitionState(), Actor::TRANSITION_MORPH);
    Step(*other, 0.36f);
    EXPECT_EQ(other->GetCurrentID(), 2);
}

// --- chains --------------------------------------------------------------------------------------

TEST(NiKfmActor, ChainEntryUntilEndStepsJustBeforeTheNextEndKey)
{
    ActorFolder folder;
    NiKfmActorPtr actor =
        folder.Create(ActorFolder::Spec({CrossFade(2, 0.25f), Chain(3, {{2, -1.0f}})}, {CrossFade(3, 0.25f)}));
    ASSERT_NE(actor, nullptr);
    actor->SetTargetSequence(1);
    Step(*actor, 0.0f);
    // Jump is the final target, but the transition from Walk to it is the chain, so the first fade
    // goes to Run, from 0.1 to 0.35.
    actor->SetTargetSequence(3);
    Step(*actor, 0.1f);
    EXPECT_TRUE(actor->IsChainActive());
    EXPECT_EQ(actor->GetNextID(), 2) << "the chain goes through Run first";
    Step(*actor, 0.2f);
    Step(*actor, 0.36f);
    EXPECT_EQ(actor->GetCurrentID(), 2);
    // The time to leave Run is worked out at the first update after it has become current, so it
    // cannot be checked at 0.36 yet.
    Step(*actor, 0.4f);
    const float runEnd = actor->GetSequence(2)->NextKeyTime(NiSharedString("end"), 0.4f);
    EXPECT_NEAR(runEnd, 1.1f, 1e-3f) << "Run started over at 0.1";
    // The step is due one short margin before the end key: 1.1 - 0.0333 is about 1.0667. The
    // updates at 1.06 and 1.07 lie on either side of it, so the first must leave Run alone and the
    // second must start the fade to Jump.
    EXPECT_NEAR(actor->GetChainStepTime(), runEnd - 0.0333f, 1e-4f);
    Step(*actor, 1.06f);
    EXPECT_EQ(actor->GetTransitionState(), Actor::TRANSITION_NONE);
    EXPECT_EQ(actor->GetCurrentID(), 2);
    Step(*actor, 1.07f);
    EXPECT_EQ(actor->GetTransitionState(), Actor::TRANSITION_CROSSFADE);
    EXPECT_EQ(actor->GetNextID(), 3);
    // The fade to Jump runs from 1.07 to 1.32, so this update is past its end.
    Step(*actor, 1.4f);
    EXPECT_EQ(actor->GetCurrentID(), 3);
    // One more update after Jump has become current, so that the actor can notice that the chain
    // has reached its destination.
    Step(*actor, 1.5f);
    EXPECT_FALSE(actor->IsChainActive()) << "the chain ends at its destination";
    EXPECT_EQ(actor->GetCurrentID(), 3);
}

TEST(NiKfmActor, ChainEntryWithADurationPlaysThatLong)
{
    ActorFolder folder;
    NiKfmActorPtr actor =
        folder.Create(ActorFolder::Spec({CrossFade(2, 0.25f), Chain(3, {{2, 2.0f}})}, {CrossFade(3, 0.25f)}));
    ASSERT_NE(actor, nullptr);
    actor->SetTargetSequence(1);
    Step(*actor, 0.0f);
    actor->SetTargetSequence(3);
    Step(*actor, 0.1f);
    Step(*actor, 0.36f);
    ASSERT_EQ(actor->GetCurrentID(), 2);
    Step(*actor, 0.4f);
    // The two seconds count from the update at 0.4, which follows the one that made Run current,
    // and not from the start of the fade at 0.1. Hence 0.4 + 2.0 = 2.4.
    EXPECT_FLOAT_EQ(actor->GetChainStepTime(), 2.4f);
    // As with transition ends, a step time equal to the update time has not passed yet; the fade
    // starts at 2.41.
    Step(*actor, 2.4f);
    EXPECT_EQ(actor->GetTransitionState(), Actor::TRANSITION_NONE);
    Step(*actor, 2.41f);
    EXPECT_EQ(actor->GetTransitionState(), Actor::TRANSITION_CROSSFADE);
    EXPECT_EQ(actor->GetNextID(), 3);
}

// --- loading -------------------------------------------------------------------------------------

int s_iKfOpens = 0;
// Kept at file scope together with the counter because the factory is a plain function and has no
// object to store them in. Each case resets both before it loads.
std::vector<std::string> s_kOpened;

// Stands in for the engine's file factory while an actor loads. It records the KF opens and hands
// every request on to the default factory, so the loading itself is unchanged.
NiBufferedFile* CountingFactory(const char* path, NiFileMode mode, unsigned int bufferSize)
{
    const size_t length = std::strlen(path);
    // The length check keeps the pointer from going before the start of a short path. Comparing
    // the last three characters leaves the KFM itself out, as "actor.kfm" ends in "kfm" and not in
    // ".kf".
    if (length > 3 && std::strcmp(path + length - 3, ".kf") == 0) {
        ++s_iKfOpens;
        s_kOpened.push_back(path);
    }
    return EngineDefaultFileFactory(path, mode, bufferSize);
}

TEST(NiKfmActor, KfFilesAreReadOncePerChangeOfPath)
{
    // A KF file is reused as long as the next ID names the same path. Two runs of equal paths cost
    // two opens, while alternating between the same two files costs four, since going back to an
    // earlier path reads it again.
    ActorFolder folder;
    struct Case {
        const char* what;
        std::vector<std::string> paths;  // for IDs 1, 2, 3, 4 (read in that order)
        int opens;
    } cases[] = {
        {"shared path, consecutive IDs", {"moves.kf", "moves.kf", "jump.kf", "jump.kf"}, 2},
        {"alternating paths", {"moves.kf", "jump.kf", "moves.kf", "jump.kf"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KfmSpec spec = ActorFolder::Spec();
        spec.sequences.clear();
        // IDs start at 1 and the path list at 0, hence the shift by one.
        for (int32_t id = 1; id <= 4; ++id) {
            spec.sequences.push_back({id, c.paths[id - 1], 0, {}});
        }
        s_iKfOpens = 0;
        s_kOpened.clear();
        SetEngineFileFactory(CountingFactory);
        NiKfmActorPtr actor = folder.Create(spec);
        // Taken out before the fatal check below, which would leave the test on failure and keep
        // the counting factory installed for the tests that follow.
        SetEngineFileFactory(nullptr);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(s_iKfOpens, c.opens);
        EXPECT_NE(actor->GetSequence(1), nullptr);
        EXPECT_NE(actor->GetSequence(3), nullptr);
    }
}

TEST(NiKfmActor, FailedReadsAndMissingFilesGiveNoActorOrMissingSequences)
{
    ActorFolder folder;
    // The first three cases fail the actor as a whole: no KFM file, no model path, and a root name
    // the model does not contain.
    EXPECT_EQ(Actor::CreateFromFile(folder.Path("absent.kfm").c_str(), false, true), nullptr);
    KfmSpec spec = ActorFolder::Spec();
    spec.modelPath.clear();
    EXPECT_EQ(folder.Create(spec, "nomodel.kfm"), nullptr) << "no model path";
    spec = ActorFolder::Spec();
    spec.modelRoot = "No Such Node";
    EXPECT_EQ(folder.Create(spec, "noroot.kfm"), nullptr);

    spec = ActorFolder::Spec();
    spec.sequences.push_back({4, "", 0, {}});          // no KF path
    spec.sequences.push_back({5, "moves.kf", 7, {}});  // past the file's top objects
    spec.sequences.push_back({6, "gone.kf", 0, {}});   // a file that does not exist
    NiKfmActorPtr actor = folder.Create(spec, "partial.kfm");
    ASSERT_NE(actor, nullptr) << "failed sequences do not fail the actor";
    // Just the sequences that could be loaded are counted. The failed IDs behave like IDs the KFM
    // never mentioned: no sequence, and not accepted as a target.
    EXPECT_EQ(actor->GetSequenceCount(), 3u);
    for (int32_t id : {4, 5, 6}) {
        EXPECT_EQ(actor->GetSequence(id), nullptr) << id;
        EXPECT_FALSE(actor->SetTargetSequence(id)) << id;
    }

    // Reads the same KFM, written by the Create call above, but without loading what it refers to.
    // The actor exists with its description alone, without model or sequences.
    NiKfmActorPtr unloaded = Actor::CreateFromFile(folder.Path("partial.kfm").c_str(), false, false);
    ASSERT_NE(unloaded, nullptr);
    EXPECT_EQ(unloaded->GetModelRoot(), nullptr);
    EXPECT_EQ(unloaded->GetSequenceCount(), 0u);
}

TEST(NiKfmActor, ReattachMovesTheSequencesToAManagerOnTheNewRoot)
{
    ActorFolder folder;
    NiKfmActorPtr actor = folder.Create(ActorFolder::Spec());
    ASSERT_NE(actor, nullptr);
    // Held here: the actor lets go of its old model, and with it of the manager on that model.
    const NiControllerManagerPtr old = actor->GetControllerManager();
    // A second model built in memory, with the same bone names, so the sequences can find their
    // nodes in it.
    AnimatedModel other = test::BuildAnimatedModel();
    ASSERT_TRUE(actor->ReattachModelRoot(other.root));
    EXPECT_EQ(actor->GetModelRoot(), other.root);
    NiControllerManager* manager = actor->GetControllerManager();
    ASSERT_NE(manager, old);
    EXPECT_EQ(manager->GetTarget(), other.root);
    EXPECT_EQ(actor->GetSequence(1)->GetOwner(), manager);
    EXPECT_EQ(old->GetSequenceByName("Walk"), nullptr) << "the old manager gave its sequences up";
    actor->SetTargetSequence(1);
    // Walk starts at the time of this update, so the pose at 1.0 is its first key. One second
    // later, at 2.0, x is 6.
    Step(*actor, 1.0f);
    ExpectPoint(other.bip->GetTranslate(), {1, 2, 3}, "the new model plays");
    Step(*actor, 2.0f);
    ExpectPoint(other.bip->GetTranslate(), {6, 2, 3}, "the new model plays");
    EXPECT_FALSE(actor->ReattachModelRoot(nullptr));
}

TEST(NiKfmActor, UnloadAndChangeSequence)
{
    ActorFolder folder;
    NiKfmActorPtr actor = folder.Create(ActorFolder::Spec());
    ASSERT_NE(actor, nullptr);
    actor->SetTargetSequence(1);
    Step(*actor, 0.0f);
    // Walk is current at this point, so unloading must also reset the actor's state and take the
    // sequence out of the manager, or the actor would go on referring to a sequence it no longer
    // has.
    actor->UnloadSequence(1);
    EXPECT_EQ(actor->GetCurrentID(), Actor::NO_SEQUENCE) << "unloading the current sequence resets the state";
    EXPECT_EQ(actor->GetSequence(1), nullptr);
    EXPECT_EQ(actor->GetControllerManager()->GetSequenceByName("Walk"), nullptr);
    NiPointer<Sequence> jump = test::BuildClip(JumpSpec());
    // The Jump loaded for ID 3 is still in the same manager, so the replacement gets a name of its
    // own to stay distinct from it.
    jump->SetName(NiSharedString("Jump2"));
    EXPECT_TRUE(actor->ChangeSequence(1, jump));
    EXPECT_EQ(actor->GetSequence(1), jump);
    actor->SetTargetSequence(1);
    // The replacement starts at 1.0, so y is 7, its first key, and not a later point of the clip.
    Step(*actor, 1.0f);
    ExpectPoint(Bip(*actor)->GetTranslate(), {0, 7, 0}, "the replacement plays");
}

// --- cloning -------------------------------------------------------------------------------------

TEST(NiKfmActor, CloneAnimatesItsOwnModelAndMapsMissingNamesToNull)
{
    ActorFolder folder;
    NiKfmActorPtr actor = folder.Create(ActorFolder::Spec());
    ASSERT_NE(actor, nullptr);
    // A clone finds its sequences by name in its own manager. A sequence without a name cannot be
    // found that way, which is the case tested with ID 9.
    NiPointer<Sequence> unnamed(new Sequence());
    unnamed->AllocateEntries(0, 1);
    ASSERT_TRUE(actor->ChangeSequence(9, unnamed));

    NiKfmActorPtr copy = actor->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetKfm(), actor->GetKfm()) << "the description is shared";
    ASSERT_NE(copy->GetModelRoot(), actor->GetModelRoot());
    ASSERT_NE(copy->GetControllerManager(), nullptr);
    EXPECT_EQ(copy->GetControllerManager()->GetTarget(), copy->GetModelRoot());
    // Three sequences from the KFM plus ID 9. The copy keeps the entry for ID 9 although its
    // sequence is null.
    EXPECT_EQ(copy->GetSequenceCount(), 4u);
    ASSERT_NE(copy->GetSequence(1), nullptr);
    EXPECT_NE(copy->GetSequence(1), actor->GetSequence(1));
    EXPECT_EQ(copy->GetSequence(1)->GetOwner(), copy->GetControllerManager());
    EXPECT_EQ(copy->GetSequence(9), nullptr) << "no sequence of that name in the copy's manager";
    // The request is accepted because the ID is known to the copy, unlike an ID that was never
    // loaded. The update then finds no sequence behind it, and the current ID stays NO_SEQUENCE.
    EXPECT_TRUE(copy->SetTargetSequence(9));
    Step(*copy, 0.0f);
    EXPECT_EQ(copy->GetCurrentID(), Actor::NO_SEQUENCE) << "nothing to play";

    Step(*actor, 0.0f);
    // With nothing current there is nothing to fade from, so Run starts at once at 0.0, without a
    // transition.
    copy->SetTargetSequence(2);
    Step(*copy, 0.0f);
    actor->SetTargetSequence(1);
    // Source and copy are stepped to different times with different clips. Walk starts at 1.0 and
    // shows its first key, while Run is half way through its cycle at 0.5 with z at 7. Shared
    // nodes would make one pose overwrite the other.
    Step(*actor, 1.0f);
    Step(*copy, 0.5f);
    ExpectPoint(Bip(*actor)->GetTranslate(), {1, 2, 3}, "the source plays Walk");
    ExpectPoint(Bip(*copy)->GetTranslate(), {0, 0, 7}, "the copy plays Run on its own nodes");
}

// --- events --------------------------------------------------------------------------------------

class RecordingReceiver : public Actor::EventReceiver {
public:
    // One callback as it arrived. The two times differ on purpose: current is the time of the
    // update that delivered the event, event is the time at which it was due.
    struct Call {
        std::string what;
        int32_t id;
        float current;
        float event;
    };

    void OnActivated(Actor*, int32_t id, float current, float event) override { m_kCalls.push_back({"activated", id, current, event}); }
    void OnDeactivated(Actor*, int32_t id, float current, float event) override
    {
        m_kCalls.push_back({"deactivated", id, current, event});
    }
    void OnTextKey(Actor*, int32_t id, const NiSharedString& key, TextKeyMatcher*, float current, float event) override
    {
        // The key's text goes into the label, so a test can tell which key fired from a single
        // string.
        m_kCalls.push_back({std::string("key ") + key.CStr(), id, current, event});
    }
    void OnEndOfSequence(Actor*, int32_t id, float current, float event) override
    {
        m_kCalls.push_back({"end", id, current, event});
    }

    // In order of arrival, so tests check the sequence of events by index.
    std::vector<Call> m_kCalls;
};

TEST(NiKfmActor, RegisteredEventsReachTheReceiverAtTheirTimes)
{
    ActorFolder folder;
    NiKfmActorPtr actor = folder.Create(ActorFolder::Spec());
    ASSERT_NE(actor, nullptr);
    RecordingReceiver receiver;
    actor->SetEventReceiver(&receiver);
    EXPECT_FALSE(actor->AddEventRegistration(Actor::EVENT_TEXT_KEY, 1)) << "a text-key registration needs its key";
    // 7 is not a known event type, so the registration is refused.
    EXPECT_FALSE(actor->AddEventRegistration(7, 1));
    ASSERT_TRUE(actor->AddEventRegistration(Actor::EVENT_TEXT_KEY, 1, "hit"));
    ASSERT_TRUE(actor->AddEventRegistration(Actor::EVENT_END_OF_SEQUENCE, 1));
    ASSERT_TRUE(actor->AddEventRegistration(Actor::EVENT_ACTIVATED, Actor::ANY_SEQUENCE));
    ASSERT_TRUE(actor->AddEventRegistration(Actor::EVENT_DEACTIVATED, 1));

    actor->SetTargetSequence(1);
    Step(*actor, 0.0f);
    ASSERT_EQ(receiver.m_kCalls.size(), 1u);
    EXPECT_EQ(receiver.m_kCalls[0].what, "activated");
    // The key "hit" at 0.5 and the end of Walk at 2.0. The activation was delivered during the
    // update and is not waiting in the queue.
    EXPECT_EQ(actor->GetQueuedEventCount(), 2u);
    EXPECT_FLOAT_EQ(actor->GetNextEventTime(), 0.5f);
    // The updates fall between and behind the event times: 0.6 is the first past "hit" at 0.5, and
    // 2.1 the first past the end at 2.0. The updates at 0.3, 1.5 and 2.5 must deliver nothing.
    for (float t : {0.3f, 0.6f, 1.5f, 2.1f, 2.5f}) {
        Step(*actor, t);
    }
    ASSERT_EQ(receiver.m_kCalls.size(), 3u);
    EXPECT_EQ(receiver.m_kCalls[1].what, "key hit");
    EXPECT_EQ(receiver.m_kCalls[1].id, 1);
    EXPECT_FLOAT_EQ(receiver.m_kCalls[1].current, 0.6f);
    EXPECT_FLOAT_EQ(receiver.m_kCalls[1].event, 0.5f);
    EXPECT_EQ(receiver.m_kCalls[2].what, "end");
    EXPECT_FLOAT_EQ(receiver.m_kCalls[2].current, 2.1f);
    EXPECT_FLOAT_EQ(receiver.m_kCalls[2].event, 2.0f);
    EXPECT_EQ(actor->GetQueuedEventCount(), 0u) << "a clamped sequence at its end has no further events";

    actor->SetTargetSequence(Actor::NO_SEQUENCE);
    Step(*actor, 3.0f);
    ASSERT_EQ(receiver.m_kCalls.size(), 4u);
    EXPECT_EQ(receiver.m_kCalls[3].what, "deactivated");
    // A deactivation is due when the stop is carried out, so its event time is that of the update
    // at 3.0.
    EXPECT_FLOAT_EQ(receiver.m_kCalls[3].event, 3.0f);
}

TEST(NiKfmActor, WithoutAReceiverPassedEventsAreDropped)
{
    ActorFolder folder;
    NiKfmActorPtr actor = folder.Create(ActorFolder::Spec());
    ASSERT_NE(actor, nullptr);
    ASSERT_TRUE(actor->AddEventRegistration(Actor::EVENT_TEXT_KEY, Actor::ANY_SEQUENCE, "hit"));
    actor->SetTargetSequence(1);
    Step(*actor, 0.0f);
    EXPECT_EQ(actor->GetQueuedEventCount(), 1u);
    // This update passes the key at 0.5 while nobody listens. The event is dropped and not kept
    // for a receiver that may come later.
    Step(*actor, 0.6f);
    EXPECT_EQ(actor->GetQueuedEventCount(), 0u) << "a passed event time rebuilds the queue: the key lies behind";
    RecordingReceiver late;
    actor->SetEventReceiver(&late);
    Step(*actor, 0.7f);
    EXPECT_TRUE(late.m_kCalls.empty()) << "the passed key was never dispatched";
}

// --- bone LOD ------------------------------------------------------------------------------------

TEST(NiKfmActor, FindsTheBoneLODControllerUnderTheModel)
{
    test::TempDir dir;
    test::SkinnedModel model = test::BuildSkinnedModel(1);
    ASSERT_TRUE(test::WriteNifFile((dir / "skinned.nif").string(), {model.root}));
    KfmSpec spec;
    spec.modelPath = "skinned.nif";
    // The manager is attached to the node with this name, found by searching the model.
    spec.modelRoot = "Bip01";
    // Written in the text form of KFM, while the other tests load the binary form, so this also
    // covers reading text files.
    const std::string path = dir.WriteFile("skinned.kfm", test::KfmText(spec)).string();
    NiKfmActorPtr actor = Actor::CreateFromFile(path.c_str(), false, true);
    ASSERT_NE(actor, nullptr);
    ASSERT_NE(actor->GetBoneLODController(), nullptr);
    EXPECT_EQ(actor->GetBoneLODController()->GetBoneLOD(), 1);
    EXPECT_EQ(actor->GetControllerManager()->GetTarget(), actor->GetModelRoot()->FindByName(NiSharedString("Bip01")));
    NiKfmActorPtr copy = actor->Clone();
    // The copy must refer to the controller in its own cloned model; sharing the source's would
    // let a LOD change on one actor reach the other.
    ASSERT_NE(copy->GetBoneLODController(), nullptr);
    EXPECT_NE(copy->GetBoneLODController(), actor->GetBoneLODController());
}

} // namespace
