// The KF target: a sequence file read as an actor reads one (a NIF stream whose top objects are
// controller sequences), then played as the game plays it: every sequence joins a controller manager
// on a small model, binds to its nodes and properties, and is activated, blended, cross-faded,
// morphed, updated over the clip and beyond it, deactivated and removed again; the loaded file saves, and
// the save loads. Faults: a crash or tracker report, a loaded file whose save does not load, and
// engine objects left alive after the input.
#include "AnimationTargets.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/sequences/NiControllerManager.h"
#include "engine/animation/sequences/NiControllerSequence.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/NiDebugStrings.h"
#include "fuzz/engine/support/EngineFuzzEnvironment.h"
#include "fuzz/engine/support/NifGraphs.h"
#include "support/animation/AnimatedModel.h"

#include <vector>

namespace animation_fuzz {

namespace {

using Sequence = NiControllerSequence;

// Three clip descriptions are combined into seed files of one, two and three sequences. RunKf
// loads an input, checks that its save loads, and collects the sequences among the top objects
// along with a clone of each. Play then runs twice, for the originals and for the clones, each
// time with a model and manager of its own. The live object count is taken before all this and
// checked after the block that holds every pointer has closed.
test::ClipSpec Walk()
{
    test::ClipSpec spec("Walk");
    spec.end = 2.0f;
    spec.cycle = NiControllerSequence::LOOP;
    spec.tracks = {{"Bip01", {0, 0, 0}, {10, 0, 0}}, {"Arm", {0, 0, 0}, {0, 4, 0}}, {"Body", {1, 0, 0}, {0, 0, 0}, true}};
    spec.textKeys = {{0.0f, "start"}, {1.0f, "morph:step"}, {2.0f, "end"}};
    return spec;
}

test::ClipSpec Run()
{
    test::ClipSpec spec("Run");
    spec.begin = 0.5f;
    spec.end = 1.0f;
    spec.tracks = {{"Bip01", {0, 0, 0}, {20, 0, 0}}, {"Nobody", {0, 0, 0}, {1, 1, 1}}};
    // The same three key names as in Walk, at times that fit this clip's range of 0.5 to 1.0.
    spec.textKeys = {{0.5f, "start"}, {0.75f, "morph:step"}, {1.0f, "end"}};
    return spec;
}

// Sets no range and no text keys, so those keep the defaults of ClipSpec. Its tracks name their
// controller class, unlike those of the other two clips.
test::ClipSpec Wave()
{
    test::ClipSpec spec("Wave");
    spec.cycle = NiControllerSequence::REVERSE;
    spec.tracks = {{"Arm", {0, 0, 0}, {0, 0, 3}, false, "NiTransformController"},
                   {"Body", {0.5f, 0, 0}, {1, 0, 0}, true, "NiAlphaController"}};
    return spec;
}

std::vector<fuzz::Bytes> KfSeeds()
{
    std::vector<fuzz::Bytes> seeds;
    // The single clip never reaches the paired part of Play, which needs two sequences. In the
    // last file Wave and Run come first, so they form the pair if the manager takes both, and Walk
    // is only played alone.
    const std::vector<std::vector<test::ClipSpec>> files = {{Walk()}, {Walk(), Run()}, {Wave(), Run(), Walk()}};
    for (const std::vector<test::ClipSpec>& clips : files) {
        std::vector<NiObjectPtr> tops;
        for (const test::ClipSpec& clip : clips) {
            tops.emplace_back(test::BuildClip(clip).Get());
        }
        seeds.push_back(engine_fuzz::SaveGraph(tops, "a seed clip file"));
    }
    return seeds;
}

// Plays the sequences on a fresh model as an actor does, each alone and then two together.
void Play(const std::vector<NiPointer<Sequence>>& sequences)
{
    test::AnimatedModel model = test::BuildAnimatedModel();
    NiPointer<NiControllerManager> manager = new NiControllerManager(model.root, true);
    // Raw pointers are enough because the caller's vector holds the references throughout. Only
    // sequences the manager accepted are listed, so only those are played and removed.
    std::vector<Sequence*> added;
    for (const NiPointer<Sequence>& sequence : sequences) {
        if (manager->AddSequence(sequence, nullptr, true)) {
            added.push_back(sequence);
        }
    }
    // The clock is never reset between stages. With two sequences it stands at 3.2 after the solo
    // part, at 6.8 after the three paired stages and at 7.6 at the end.
    float time = 0.0f;
    const auto advance = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            time += 0.4f;
            model.root->Update(time, true);
        }
    };
    for (Sequence* sequence : added) {
        (void)sequence->Activate(0, true, 1.0f, 0.0f, nullptr, false);
        // Four steps cover 1.6 seconds, more than Run's half second but less than Walk's two; the
        // LocalTime query after them asks for a time 100 seconds further on.
        advance(4);
        (void)sequence->LocalTime(time + 100.0f, false);
        (void)sequence->Deactivate(0.0f, false);
    }
    if (added.size() >= 2) {
        Sequence* first = added[0];
        Sequence* second = added[1];
        (void)first->Activate(0, true, 1.0f, 0.0f, nullptr, false);
        (void)manager->StartBlend(first, second, 0.5f, NiSharedString("end"), 0, 1.0f, 1.0f, nullptr);
        advance(3);
        // Clears the blend, so that the next stage starts with just the first sequence activated.
        // The morph below ends the same way.
        manager->DeactivateAll(0.0f);
        (void)first->Activate(0, true, 1.0f, 0.0f, nullptr, false);
        (void)manager->StartMorph(first, second, 0.5f, 1, 1.0f, 1.0f);
        advance(3);
        manager->DeactivateAll(0.0f);
        (void)first->Activate(0, true, 1.0f, 0.0f, nullptr, false);
        (void)manager->StartCrossFade(first, second, 0.5f, 1, true, 1.0f, nullptr);
        advance(3);
        // Passes 0.3 where the earlier stages pass zero, and the two steps that follow move the
        // clock by 0.8, past the end of that time.
        manager->DeactivateAll(0.3f);
        advance(2);
    }
    NiDebugStringList strings;
    manager->CollectDebugStrings(strings);
    FreeDebugStrings(strings);
    // Everything is deactivated before the sequences are removed, and the manager leaves the root
    // only after that.
    manager->DeactivateAll(0.0f);
    for (Sequence* sequence : added) {
        manager->RemoveSequence(sequence);
    }
    model.root->RemoveController(manager);
}

bool RunKf(const fuzz::Bytes& input)
{
    const uint32_t before = engine_fuzz::LiveObjects();
    bool taken = false;
    {
        std::vector<NiObjectPtr> tops;
        {
            // The stream lives in a block of its own, so the objects go on under the references in
            // tops alone.
            NifStream in;
            taken = in.LoadBuffer(input.data(), static_cast<uint32_t>(input.size()));
            // After a failed load nothing is collected, and the rest of the run is skipped.
            for (uint32_t i = 0; taken && i < in.GetTopObjectCount(); ++i) {
                tops.emplace_back(in.GetTopObjectAt(i));
            }
        }
        if (taken) {
            const fuzz::Bytes saved = engine_fuzz::SaveGraph(tops, "a loaded KF file");
            // Kept before the reload, so the saved bytes are already stored when the load below
            // fails.
            fuzz::KeepForInspection("saved", saved);
            NifStream again;
            if (!again.LoadBuffer(saved.data(), static_cast<uint32_t>(saved.size()))) {
                fuzz::Fail("a loaded KF file does not save into a file that loads (%s)", again.GetLastErrorText());
            }
            std::vector<NiPointer<Sequence>> sequences;
            std::vector<NiPointer<Sequence>> copies;
            for (const NiObjectPtr& top : tops) {
                // Top objects of other types are not played, though they did take part in the save
                // above.
                if (auto* sequence = NiTypeCastTo<Sequence>(top.Get())) {
                    sequences.emplace_back(sequence);
                    NiCloneContext context;
                    // Cloned before either Play call, so the copy comes from a sequence that has
                    // not yet been on a model. A null clone is left out.
                    NiPointer<Sequence> copy = NiTypeCastTo<Sequence>(sequence->CloneWith(context));
                    if (copy) {
                        (void)copy->IsEqualTo(sequence);
                        copies.push_back(copy);
                    }
                }
            }
            Play(sequences);
            Play(copies);
        }
    }
    engine_fuzz::CheckNothingLeft(before);
    return taken;
}

} // namespace

fuzz::Target KfTarget()
{
    fuzz::Target target;
    target.name = "kf";
    target.what = "KF sequence files: load, clone, bind to a model, play, blend, morph, cross-fade, save and load again";
    target.makeSeeds = KfSeeds;
    target.run = RunKf;
    // No temporary folder is needed, since the input is loaded from memory.
    target.setUp = [] { engine_fuzz::StartEngine({NiAnimationLibraryInstall}); };
    target.tearDown = engine_fuzz::StopEngine;
    return target;
}

} // namespace animation_fuzz
