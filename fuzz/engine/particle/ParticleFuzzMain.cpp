// The particle library's fuzz executable: NIF graphs holding particle systems, loaded with the
// particle classes registered as the game registers them, then run as an effect runs: updated over
// its life (emitting, ageing, spawning, colouring, spinning, moving), reset, cloned and updated
// again, listed, saved, loaded and saved once more. Faults: a crash or tracker report, a loaded graph
// that does not save, a save that does not load or does not save to as many bytes again, and engine
// objects left alive after the input.
#include "ParticleRegressions.h"
#include "ParticleTestSupport.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/scene/NiNode.h"
#include "engine/particle/NiParticleLibrary.h"
#include "engine/system/NiDebugStrings.h"
#include "fuzz/engine/support/EngineFuzzEnvironment.h"
#include "fuzz/engine/support/NifGraphs.h"
#include "fuzz/support/FuzzDriver.h"

#include <vector>

namespace {

std::vector<fuzz::Bytes> EffectSeeds()
{
    NiPointer<NiNode> effect = test::MakeParticleEffect();
    std::vector<fuzz::Bytes> seeds = {engine_fuzz::SaveGraph({NiObjectPtr(effect.Get())}, "the seed effect")};
    // The system alone, as a top of its own beside its node.
    seeds.push_back(
        engine_fuzz::SaveGraph({NiObjectPtr(effect->GetAt(0)), NiObjectPtr(effect.Get())}, "the seed effect"));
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
    return engine_fuzz::RunGraph(input, Run);
}

} // namespace

int main(int argc, char** argv)
{
    fuzz::Target particles;
    particles.name = "particles";
    particles.what = "NIF graphs with particle systems: load, clone, run the effect, list, save and reload";
    particles.makeSeeds = EffectSeeds;
    particles.makeRegressions = ParticleRegressions;
    particles.run = RunParticles;
    particles.setUp = [] { engine_fuzz::StartEngine({NiAnimationLibraryInstall, NiParticleLibraryInstall}); };
    particles.tearDown = engine_fuzz::StopEngine;
    return fuzz::RunFuzzTargets(argc, argv, {particles});
}
