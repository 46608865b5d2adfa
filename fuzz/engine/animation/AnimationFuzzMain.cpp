// The animation library's fuzz executable: KFM files, KF sequence files and models with a bone LOD
// controller, read as the game reads them and then used.
#include "AnimationTargets.h"

#include "fuzz/engine/support/EngineFuzzEnvironment.h"
#include "fuzz/support/FuzzDriver.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/controllers/NiBoneLODController.h"
#include "engine/animation/sequences/NiKfmFile.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/NiMemObject.h"
#include "support/TempDir.h"
#include "support/animation/KfmFileWriter.h"
#include "support/animation/SkinnedModel.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two targets run here, and a third comes from KfTarget. RunKfm passes its bytes through a file in
// g_dir, because the KFM reader takes a path, while RunBoneLOD loads from memory. Each run counts
// the live engine objects first, does its work in an inner block and checks the count once that
// block has released everything, so an engine pointer declared outside the block would count as
// left over. The returned flag tells whether the reader took the input.
std::unique_ptr<test::TempDir> g_dir;

using engine_fuzz::CheckNothingLeft;

// Must run before RunKfm, which dereferences g_dir unchecked.
void StartEngine()
{
    engine_fuzz::StartEngine({NiAnimationLibraryInstall});
    g_dir = std::make_unique<test::TempDir>();
}

void StopEngine()
{
    g_dir.reset();
    engine_fuzz::StopEngine();
}

fuzz::Bytes ToBytes(const std::string& text)
{
    return fuzz::Bytes(text.begin(), text.end());
}

// --- KFM files -----------------------------------------------------------------------------------

test::KfmSpec SeedSpec()
{
    test::KfmSpec spec;
    spec.modelPath = "Model\\actor.nif";
    spec.modelRoot = "Scene Root";
    spec.sequences = {
        {1, "moves.kf", 0, {{2, 0, 0.5f, {{"end", "start"}, {"", "hit"}}, {}}, {3, 3, 0.3f, {}, {{2, -1.0f}, {2, 2.0f}}}}},
        {2, "moves.kf", 1, {{1, 1, 0.25f, {}, {}}, {3, 4, 0.0f, {}, {}}}},
        {3, "jump.kf", 0, {{1, 5, 0.0f, {}, {}}}},
    };
    spec.groups = {{3, "upper", {{2, 5}, {3, 9}}}};
    return spec;
}

// Twelve seeds in all: three text forms, seven binary versions of the prefixed description and two
// binary forms without prefixes.
std::vector<fuzz::Bytes> KfmSeeds()
{
    const test::KfmSpec spec = SeedSpec();
    std::vector<fuzz::Bytes> seeds = {ToBytes(test::KfmText(spec)), ToBytes(test::KfmText(spec, "1.1.0.0", false))};
    test::KfmSpec prefixed = spec;
    prefixed.nifPrefix = "Data\\";
    prefixed.kfPrefix = "Data\\Kf\\";
    seeds.push_back(ToBytes(test::KfmText(prefixed)));
    for (uint32_t minor : {0u, 1u, 2u, 3u, 4u, 5u, 6u}) {
        seeds.push_back(ToBytes(test::KfmBinary(prefixed, test::KfmVersion(1, 2, minor, 0))));
    }
    seeds.push_back(ToBytes(test::KfmBinary(spec)));
    seeds.push_back(ToBytes(test::KfmBinary(spec, test::KfmVersion(2, 2, 0, 0), true)));
    return seeds;
}

bool RunKfm(const fuzz::Bytes& input)
{
    const std::string path = (*g_dir / "input.kfm").string();
    {
        // The block closes the stream, so the bytes are flushed before ReadFile opens the same
        // path. Truncation keeps the tail of a longer earlier input out of this one.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    }
    const uint32_t before = engine_fuzz::LiveObjects();
    bool taken = false;
    {
        NiKfmFilePtr kfm(new NiKfmFile());
        taken = kfm->ReadFile(path.c_str()) == NiKfmFile::KFM_SUCCESS;
        // A failed read keeps what it read so far; the queries must hold up either way.
        int32_t* ids = nullptr;
        uint32_t count = 0;
        kfm->GetSequenceIds(ids, count);
        // The two counts must agree, and the array must be null exactly when the count is zero;
        // the loops below index ids on the strength of this.
        if (count != kfm->GetSequenceCount() || (count > 0) != (ids != nullptr)) {
            fuzz::Fail("%u sequence IDs handed out for %u sequences", count, kfm->GetSequenceCount());
        }
        (void)kfm->GetFullModelPath();
        std::vector<int32_t> flattened;
        for (uint32_t i = 0; i < count; ++i) {
            (void)kfm->GetFullKFPath(ids[i]);
            // Goes over ordered pairs, a sequence with itself included: three IDs give nine
            // lookups.
            for (uint32_t j = 0; j < count; ++j) {
                const NiKfmFile::Transition* transition = kfm->GetTransition(ids[i], ids[j]);
                bool found = false;
                kfm->HasTransition(ids[i], ids[j], found);
                // The pointer from GetTransition and the flag from HasTransition must give the
                // same answer for a pair.
                if ((transition != nullptr) != found) {
                    fuzz::Fail("transition %d -> %d found by one query only", ids[i], ids[j]);
                }
                if (transition && transition->m_uiType == NiKfmFile::TYPE_CHAIN) {
                    // The vector is shared by all pairs, so it is emptied to keep one chain's IDs
                    // out of the next.
                    flattened.clear();
                    kfm->FlattenChain(ids[i], ids[j], transition, flattened);
                }
            }
        }
        // GetSequenceIds hands the array over to the caller, and it goes back through the engine's
        // allocator.
        NiMemFree(ids);
    }
    CheckNothingLeft(before);
    return taken;
}

// --- models with a bone LOD controller -----------------------------------------------------------

std::vector<fuzz::Bytes> BoneLODSeeds()
{
    std::vector<fuzz::Bytes> seeds;
    for (int32_t level : {-1, 0, 2}) {
        test::SkinnedModel model = test::BuildSkinnedModel(level);
        NifStream out;
        out.InsertTopObject(model.root);
        char* bytes = nullptr;
        uint32_t size = 0;
        if (out.SaveBuffer(bytes, size)) {
            // Copies the bytes into the seed, so the stream's buffer can be freed below. A level
            // whose save fails simply adds no seed.
            seeds.emplace_back(reinterpret_cast<uint8_t*>(bytes), reinterpret_cast<uint8_t*>(bytes) + size);
        }
        NiMemFree(bytes);
    }
    return seeds;
}

// Searches depth first, the object itself before its children, and returns the first controller
// found. Null is accepted, so empty child slots and failed casts can be passed straight in.
NiBoneLODController* FindBoneLOD(NiAVObject* object)
{
    if (!object) {
        return nullptr;
    }
    if (auto* lod = static_cast<NiBoneLODController*>(object->GetController(NiBoneLODController::ms_kRTTI))) {
        return lod;
    }
    if (auto* node = NiTypeCastTo<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            if (NiBoneLODController* lod = FindBoneLOD(node->GetAt(i))) {
                return lod;
            }
        }
    }
    return nullptr;
}

bool RunBoneLOD(const fuzz::Bytes& input)
{
    const uint32_t before = engine_fuzz::LiveObjects();
    bool taken = false;
    {
        NifStream in;
        taken = in.LoadBuffer(input.data(), static_cast<uint32_t>(input.size()));
        std::vector<NiObjectPtr> tops;
        // Not conditional on taken: top objects that the stream still hands out after a failed
        // load are used as well.
        for (uint32_t i = 0; i < in.GetTopObjectCount(); ++i) {
            tops.emplace_back(in.GetTopObjectAt(i));
        }
        // From here the pointers in tops keep the objects alive, not the stream.
        in.RemoveAllTopObjects();
        for (const NiObjectPtr& top : tops) {
            auto* root = NiTypeCastTo<NiAVObject>(top);
            NiBoneLODController* lod = FindBoneLOD(root);
            if (!root || !lod) {
                continue;
            }
            for (int32_t level : {0, 5, -1, 1}) {
                NiBoneLODController::SetGlobalBoneLOD(level);
                // The times are 0.2, 0.7, 0.1 and 0.3 for levels 0, 5, -1 and 1, so the clock also
                // runs backwards between updates.
                root->Update(0.1f * static_cast<float>(level + 2));
            }
            // The global level is static and outlives this model. Without the reset, the last
            // value of the loop, 1, would carry over into the next top object and the next input.
            NiBoneLODController::SetGlobalBoneLOD(-1);
            lod->SetBoneLOD(-1);
            NiCloneContext context;
            NiObjectPtr copy(root->CloneWith(context));
            // The clone's controller is looked up through the clone's own tree. It is set to level
            // 0 while the original was set to -1, and the result of the comparison is not checked.
            if (NiBoneLODController* copied = FindBoneLOD(NiTypeCastTo<NiAVObject>(copy))) {
                copied->SetBoneLOD(0);
                (void)copied->IsEqualTo(lod);
            }
            NiDebugStringList strings;
            lod->CollectDebugStrings(strings);
            FreeDebugStrings(strings);
            NifStream out;
            out.InsertTopObject(root);
            char* bytes = nullptr;
            uint32_t size = 0;
            // A save that fails is passed over; only a save that succeeds and then does not load
            // is a fault.
            if (out.SaveBuffer(bytes, size)) {
                NifStream again;
                if (!again.LoadBuffer(bytes, size)) {
                    NiMemFree(bytes);
                    fuzz::Fail("a loaded model's save does not load: %s", again.GetLastErrorText());
                }
            }
            NiMemFree(bytes);
        }
    }
    CheckNothingLeft(before);
    return taken;
}

} // namespace

int main(int argc, char** argv)
{
    fuzz::Target kfm;
    kfm.name = "kfm";
    kfm.what = "KFM actor descriptions (text and binary forms): read, then every query of the description";
    kfm.makeSeeds = KfmSeeds;
    kfm.run = RunKfm;
    kfm.setUp = StartEngine;
    kfm.tearDown = StopEngine;

    fuzz::Target lod;
    lod.name = "bonelod";
    lod.what = "NIF models with a bone LOD controller: load, switch levels, update, clone, save and load again";
    lod.makeSeeds = BoneLODSeeds;
    lod.run = RunBoneLOD;
    lod.setUp = StartEngine;
    lod.tearDown = StopEngine;
    return fuzz::RunFuzzTargets(argc, argv, {kfm, animation_fuzz::KfTarget(), lod});
}
