// Updates KFM actors frame by frame the way the game does (actor update, then the model's scene
// update at the same time): 50 clones of one actor against a single actor, reported as the rate per
// actor-frame of the crowd against the single actor's. Also counts the engine allocations a steady
// frame makes (the per-frame update should make none): each actor plays a looping clip over a
// 16-bone chain and has a text-key event registered, so its event queue is rebuilt every cycle.
#include "AnimationBenches.h"
#include "support/Bench.h"

#include "engine/animation/keys/AnimKeyOps.h"
#include "engine/animation/sequences/NiKfmActor.h"
#include "engine/animation/sequences/NiTextKeyExtraData.h"
#include "engine/animation/keys/NiTransformData.h"
#include "engine/animation/interpolators/NiTransformInterpolator.h"
#include "engine/animation/keys/PositionKey.h"
#include "engine/main/scene/NiNode.h"
#include "engine/system/NiTrackingAllocator.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Depth of the bone chain; BuildModel makes one node per bone and BuildLoop one interpolator per
// bone, so both loops must use this count.
constexpr int BONES = 16;
constexpr int CROWD = 50;
constexpr int FRAMES = 600;
// At this step the 600 measured frames cover 10 seconds, which is ten passes through the
// one-second clip.
constexpr float FRAME_TIME = 1.0f / 60.0f;

std::string BoneName(int i)
{
    return "Bone" + std::to_string(i);
}

// The root carries the same name that RunKfmActorBench passes to SetModel. Returns a raw pointer
// that the caller puts into an NiPointer at once.
NiNode* BuildModel()
{
    auto* root = new NiNode();
    root->SetName(NiSharedString("Scene Root"));
    NiNode* parent = root;
    for (int i = 0; i < BONES; ++i) {
        auto* bone = new NiNode();
        bone->SetName(NiSharedString(BoneName(i).c_str()));
        parent->AttachChild(bone);
        // Each bone hangs under the one before it, so Bone15 sits sixteen levels below the root
        // and a scene update has to walk the whole chain.
        parent = bone;
    }
    return root;
}

// Builds a one-second looping clip whose entries find their bones by name. The names come from
// BoneName, as in BuildModel, so a change to the naming has to stay in that one function.
NiControllerSequence* BuildLoop()
{
    auto* sequence = new NiControllerSequence();
    sequence->SetName(NiSharedString("Loop"));
    sequence->AllocateEntries(0, 1);
    sequence->SetCycleType(NiControllerSequence::LOOP);
    sequence->SetKeyTimes(0.0f, 1.0f);
    for (int i = 0; i < BONES; ++i) {
        AnimKey* keys = AnimKeyOps::CreateKeys(AnimKeyContent::Position, AnimKeyType::Linear, 2);
        auto* typed = static_cast<PositionKey*>(keys);
        typed[0].m_fTime = 0.0f;
        typed[0].SetValue(NiPoint3(0, 0, 0));
        typed[1].m_fTime = 1.0f;
        // Bone i slides from the origin to (1, 0, i). With linear keys, Bone4 is at (0.5, 0, 2)
        // halfway through the cycle.
        typed[1].SetValue(NiPoint3(1, 0, static_cast<float>(i)));
        auto* data = new NiTransformData();
        data->ReplacePositionKeys(keys, 2, AnimKeyType::Linear);
        NiControllerSequence::TargetID id;
        id.m_kAVObjectName = BoneName(i).c_str();
        id.m_kCtlrType = "NiTransformController";
        sequence->AddInterpolator(new NiTransformInterpolator(data), id);
    }
    auto* textKeys = new NiTextKeyExtraData();
    // The clip has three text keys, but only "step", at 0.5 seconds, is registered for below.
    textKeys->SetKeys({NiTextKey(0.0f, NiSharedString("start")), NiTextKey(0.5f, NiSharedString("step")),
                       NiTextKey(1.0f, NiSharedString("end"))});
    sequence->SetTextKeys(textKeys);
    return sequence;
}

// Leaves every callback empty except a counter for text keys, so that event delivery is exercised
// while the receiver itself adds next to nothing to the timings.
class QuietReceiver : public NiKfmActor::EventReceiver {
public:
    void OnActivated(NiKfmActor*, int32_t, float, float) override {}
    void OnDeactivated(NiKfmActor*, int32_t, float, float) override {}
    void OnTextKey(NiKfmActor*, int32_t, const NiSharedString&, TextKeyMatcher*, float, float) override { ++m_iKeys; }
    void OnEndOfSequence(NiKfmActor*, int32_t, float, float) override {}
    int m_iKeys = 0;
};

// Each group keeps its own clock, which runs on through warm-up, counting and timed rounds and is
// not reset, so the actors see time only moving forward.
struct Crowd {
    std::vector<NiKfmActorPtr> actors;
    float time = 0.0f;

    void Frame()
    {
        time += FRAME_TIME;
        for (const NiKfmActorPtr& actor : actors) {
            // The actor goes first and the scene update of its model follows with the same time
            // value, which is the order the benchmark is meant to reproduce.
            actor->Update(time);
            actor->GetModelRoot()->Update(time);
        }
    }
};

} // namespace

int RunKfmActorBench(NiTrackingAllocator& tracker)
{
    NiKfmFilePtr kfm(new NiKfmFile());
    kfm->SetModel("model.nif", "Scene Root");
    kfm->SetSequence(1, "loop.kf", 0);
    NiKfmActorPtr original(new NiKfmActor(kfm, false));
    NiPointer<NiNode> model(BuildModel());
    if (!original->ReattachModelRoot(model) || !original->ChangeSequence(1, BuildLoop())) {
        std::printf("set-up failed\n");
        return 1;
    }
    QuietReceiver receiver;
    // The receiver and the registration are set before Clone() is called below, so the clones are
    // taken from an actor that is already fully set up.
    original->SetEventReceiver(&receiver);
    original->AddEventRegistration(NiKfmActor::EVENT_TEXT_KEY, NiKfmActor::ANY_SEQUENCE, "step");

    Crowd single;
    // The original runs only in this group and the crowd holds only clones, so no actor is updated
    // by two clocks.
    single.actors.push_back(original);
    Crowd crowd;
    for (int i = 0; i < CROWD; ++i) {
        crowd.actors.push_back(original->Clone());
    }
    for (Crowd* group : {&single, &crowd}) {
        for (const NiKfmActorPtr& actor : group->actors) {
            actor->SetTargetSequence(1);
        }
        // 120 frames of 1/60 second are two full cycles of the clip.
        for (int i = 0; i < 120; ++i) {
            group->Frame();  // past the first cycle: event records and list nodes exist
        }
    }

    // Two readings of the same counter enclose just these 600 crowd frames. They must stay after
    // the warm-up, or first-time allocations would be counted as steady ones.
    const uint64_t before = tracker.GetStatistics().totalBlocks;
    for (int i = 0; i < FRAMES; ++i) {
        crowd.Frame();
    }
    const uint64_t allocations = tracker.GetStatistics().totalBlocks - before;

    const bench::sTIMING one = bench::Measure([&] {
        // One actor for 600 x 50 = 30,000 frames does as many actor frames as 50 actors for 600
        // frames, so a single work count in Report fits both timings.
        for (int i = 0; i < FRAMES * CROWD; ++i) {
            single.Frame();
        }
    });
    const bench::sTIMING many = bench::Measure([&] {
        for (int i = 0; i < FRAMES; ++i) {
            crowd.Frame();
        }
    });
    std::printf("%d frames, %d bones per actor, %d text-key events received\n", FRAMES, BONES, receiver.m_iKeys);
    bench::Report("50 cloned actors", static_cast<double>(FRAMES) * CROWD, "actor frames", many, one,
                  "one actor");
    // The average is for a frame of the whole crowd, not of one actor: 300 allocations over 600
    // frames would print 0.50.
    std::printf("engine allocations per steady frame of the crowd: %.2f\n",
                static_cast<double>(allocations) / FRAMES);
    return 0;
}
