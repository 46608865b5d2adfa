// The particle library's fuzz executable: NIF graphs holding particle systems, loaded with the
// particle classes registered as the game registers them, then run as an effect runs: updated over
// its life (emitting, ageing, spawning, colouring, spinning, moving), reset, cloned and updated
// again, listed, saved, loaded and saved once more. Faults: a crash or tracker report, a loaded graph
// that does not save, a save that does not load or does not save to as many bytes again, and engine
// objects left alive after the input.
#include "ParticleTestSupport.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiNode.h"
#include "engine/particle/NiParticleLibrary.h"
#include "engine/system/NiDebugStrings.h"
#include "fuzz/engine/support/EngineFuzzEnvironment.h"
#include "fuzz/support/FuzzDriver.h"

#include <vector>

namespace {

fuzz::Bytes SaveTops(const std::vector<NiObjectPtr>& tops, const char* what)
{
    NifStream out;
    for (const NiObjectPtr& top : tops) {
        out.InsertTopObject(top);
    }
    char* bytes = nullptr;
    uint32_t size = 0;
    if (!out.SaveBuffer(bytes, size)) {
        fuzz::Fail("%s does not save", what);
    }
    fuzz::Bytes saved(reinterpret_cast<uint8_t*>(bytes), reinterpret_cast<uint8_t*>(bytes) + size);
    NiMemFree(bytes);
    return saved;
}

bool Load(const fuzz::Bytes& bytes, std::vector<NiObjectPtr>& tops)
{
    NifStream in;
    if (!in.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        fuzz::Note("refused: %s", in.GetLastErrorText());
        return false;
    }
    for (uint32_t i = 0; i < in.GetTopObjectCount(); ++i) {
        tops.emplace_back(in.GetTopObjectAt(i));
    }
    return true;
}

std::vector<fuzz::Bytes> EffectSeeds()
{
    NiPointer<NiNode> effect = test::MakeParticleEffect();
    std::vector<fuzz::Bytes> seeds = {SaveTops({NiObjectPtr(effect.Get())}, "the seed effect")};
    // The system alone, as a top of its own beside its node.
    seeds.push_back(SaveTops({NiObjectPtr(effect->GetAt(0)), NiObjectPtr(effect.Get())}, "the seed effect"));
    return seeds;
}

// An effect's life: updates at growing times (past the loop end, so it resets), then listed.
void Run(NiObject* top)
{
    auto* scene = NiTypeCastTo<NiAVObject>(top);
    if (!scene) {
        return;
    }
    for (float time : {0.0f, 0.1f, 0.5f, 1.0f, 1.7f, 2.5f, 4.0f, 4.0f, 9.0f}) {
        scene->Update(time);
    }
    NiDebugStringList strings;
    scene->CollectDebugStrings(strings);
    FreeDebugStrings(strings);
}

bool RunParticles(const fuzz::Bytes& input)
{
    const uint32_t before = engine_fuzz::LiveObjects();
    bool taken = false;
    {
        std::vector<NiObjectPtr> tops;
        taken = Load(input, tops);
        if (taken) {
            // Saved before it runs: running changes the particles.
            const fuzz::Bytes saved = SaveTops(tops, "a loaded graph");
            fuzz::KeepForInspection("saved", saved);
            for (const NiObjectPtr& top : tops) {
                if (!top) {
                    continue;
                }
                NiCloneContext context;
                NiObjectPtr copy = top->CloneWith(context);
                (void)top->IsEqualTo(copy);
                Run(top);
                Run(copy);
            }
            std::vector<NiObjectPtr> reloaded;
            if (!Load(saved, reloaded)) {
                fuzz::Fail("a loaded graph saves into a file that does not load");
            }
            const fuzz::Bytes again = SaveTops(reloaded, "a reloaded graph");
            if (again.size() != saved.size()) {
                fuzz::KeepForInspection("saved-again", again);
                fuzz::Fail("a loaded graph saved, loaded and saved again takes %zu bytes instead of %zu", again.size(),
                           saved.size());
            }
        }
    }
    engine_fuzz::CheckNothingLeft(before);
    return taken;
}

} // namespace

int main(int argc, char** argv)
{
    fuzz::Target particles;
    particles.name = "particles";
    particles.what = "NIF graphs with particle systems: load, clone, run the effect, list, save and reload";
    particles.makeSeeds = EffectSeeds;
    particles.run = RunParticles;
    particles.setUp = [] { engine_fuzz::StartEngine({NiAnimationLibraryInstall, NiParticleLibraryInstall}); };
    particles.tearDown = engine_fuzz::StopEngine;
    return fuzz::RunFuzzTargets(argc, argv, {particles});
}
