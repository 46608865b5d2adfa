// The audio library's fuzz executable: NIF graphs holding sound sources, the listener and the audio
// system, loaded with the audio classes registered as the game registers them, then used as a scene
// uses them (updated over time, every stored setting read back, compared with its clone), saved,
// loaded and saved once more. No sound is played and no file a source names is opened: the input
// decides those names. Faults: a crash or tracker report, a loaded graph that does not save, a save
// that does not load or does not save to as many bytes again, and engine objects left alive.
#include "engine/audio/NiAudioLibrary.h"
#include "engine/audio/NiAudioListener.h"
#include "engine/audio/NiAudioSource.h"
#include "engine/audio/NiAudioSystem.h"
#include "engine/main/scene/NiNode.h"
#include "engine/system/NiDebugStrings.h"
#include "fuzz/engine/support/EngineFuzzEnvironment.h"
#include "fuzz/engine/support/NifGraphs.h"
#include "fuzz/support/FuzzDriver.h"

#include <vector>

namespace {

NiAudioSource* MakeSource(int type, const char* fileName)
{
    NiAudioSource* source = NiAudioSystem::GetAudioSystem()->CreateSource(type);
    source->SetFilename(fileName);
    source->SetStreamed(type == NiAudioSource::TYPE_AMBIENT);
    source->SetConeData(30.0f, 90.0f, 0.5f);
    source->SetMinMaxDistance(300.0f, 4000.0f);
    source->SetGain(0.75f);
    source->SetLoopCount(3);
    source->FadeToGain(0.0f, 1.0f, 2.0f);
    source->SetVelocity(NiPoint3(1.0f, 2.0f, 3.0f));
    return source;
}

std::vector<fuzz::Bytes> AudioSeeds()
{
    NiPointer<NiNode> root = new NiNode();
    root->SetName("sounds");
    root->AttachChild(MakeSource(NiAudioSource::TYPE_3D, "Data\\NP\\Sound\\bell.wav"));
    root->AttachChild(MakeSource(NiAudioSource::TYPE_AMBIENT, "Data\\NP\\Sound\\Music\\title.mp3"));
    std::vector<fuzz::Bytes> seeds = {engine_fuzz::SaveGraph({NiObjectPtr(root.Get())}, "the seed sounds")};
    // The listener saves its system with it.
    NiAudioListener* listener = NiAudioSystem::GetAudioSystem()->GetListener();
    seeds.push_back(engine_fuzz::SaveGraph({NiObjectPtr(listener)}, "the seed listener"));
    return seeds;
}

void UseSource(NiAudioSource* source)
{
    float inner = 0.0f, outer = 0.0f, volume = 0.0f;
    source->GetConeData(inner, outer, volume);
    float nearest = 0.0f, farthest = 0.0f;
    source->GetMinMaxDistance(nearest, farthest);
    (void)source->GetGain();
    (void)source->GetPlaybackRate();
    (void)source->GetPlayTime();
    (void)source->GetPlayPosition();
    (void)source->GetStatus();
    (void)source->GetFilename();
    (void)source->GetLocalName();
    (void)source->GetVelocity();
}

void Visit(NiAVObject* object)
{
    if (auto* source = NiTypeCastTo<NiAudioSource>(object)) {
        UseSource(source);
    }
    if (auto* node = NiTypeCastTo<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            if (NiAVObject* child = node->GetAt(i)) {
                Visit(child);
            }
        }
    }
}

void Use(NiObject* top)
{
    auto* scene = NiTypeCastTo<NiAVObject>(top);
    if (!scene) {
        return;
    }
    for (float time : {0.0f, 0.5f, 1.5f, 3.5f}) {
        scene->Update(time);
    }
    Visit(scene);
    NiDebugStringList strings;
    scene->CollectDebugStrings(strings);
    FreeDebugStrings(strings);
}

bool RunAudio(const fuzz::Bytes& input)
{
    return engine_fuzz::RunGraph(input, Use);
}

} // namespace

int main(int argc, char** argv)
{
    fuzz::Target audio;
    audio.name = "audio";
    audio.what = "NIF graphs with sound sources, the listener and the audio system: load, clone, update, save and reload";
    audio.makeSeeds = AudioSeeds;
    audio.run = RunAudio;
    audio.setUp = [] { engine_fuzz::StartEngine({NiAudioLibraryInstall}); };
    audio.tearDown = engine_fuzz::StopEngine;
    return fuzz::RunFuzzTargets(argc, argv, {audio});
}
