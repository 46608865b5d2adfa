// The character object layer's fuzz executable: model tables ("Data\Model.dat") read as the loader's
// set-up reads them, then used as the objects, the sequence loader and the portraits use them, and
// cleared again without leaving engine memory behind; the effect table ("Data\EffectSound.dat") and the
// event data ("Data\EventData.dat") read and walked the same way.
#include "fuzz/support/FuzzDriver.h"

#include "client/object/CEventDataMng.h"
#include "client/object/CsC_EffectTable.h"
#include "client/object/CsC_ModelTable.h"

#include "engine/main/NiCoreLibrary.h"
#include "engine/system/EngineServices.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "engine/system/NiTrackingAllocator.h"
#include "support/ByteWriter.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Doubles as the running flag: StartEngine and StopEngine both test it to see whether there is
// anything to do.
NiAllocatorHolder* g_holder = nullptr;
// The Run functions read its live block count without a null check, so StartEngine must come
// first.
NiTrackingAllocator* g_tracker = nullptr;

// Recognises the tracker's message by its caption and turns it into a fuzz failure. Other engine
// messages are answered at once with the OK result.
int OnEngineMessage(const char* text, const char* caption, void*)
{
    if (caption && std::strcmp(caption, "Memory tracker") == 0) {
        fuzz::Fail("memory tracker: %s", text ? text : "");
    }
    return 1;  // IDOK
}

void StartEngine()
{
    // A second call keeps the running allocators; replacing them would lose sight of the blocks
    // the first tracker already counts.
    if (g_holder) {
        return;
    }
    NiCoreLibraryInstall();
    SetEngineMessageHook(OnEngineMessage);
    g_tracker = new NiTrackingAllocator(new NiStandardAllocator(), 65536, 4096, false, true);
    g_holder = new NiAllocatorHolder(g_tracker, true);
    EngineStartup(g_holder);
}

void StopEngine()
{
    if (!g_holder) {
        return;
    }
    // The engine shuts down while the allocator holder still exists. The tracker was handed to the
    // holder, so here its pointer is just cleared.
    EngineShutdown();
    delete g_holder;
    g_holder = nullptr;
    g_tracker = nullptr;
}

// Writes one event of 192 bytes: 12 for the time and two integers, 128 of text, 20 of numbers, one
// byte padded to 4, and 28 zeros.
void WriteEvent(test::ByteWriter& file, float time, int32_t value)
{
    file.F32(time).I32(1).I32(value).FixedText("Effect\\fx.nif", 128).U32(0).F32(0).F32(0).F32(0).F32(100).U8(0).Zeros(3);
    file.Zeros(28);
}

// Writes a model's fixed part of 196 bytes (4 + 160 + 12 + 4 + 16). The group count is just a
// number here; the caller must append that many groups right after it.
void WriteModel(test::ByteWriter& file, uint32_t id, std::string_view path, int32_t groups)
{
    file.U32(id).FixedText(path, 160).F32(1.0f).F32(1.5f).F32(0.5f).I32(groups).Zeros(16);
}

fuzz::Bytes ToBytes(const test::ByteWriter& file)
{
    const std::string text = file.Str();
    return fuzz::Bytes(text.begin(), text.end());
}

std::vector<fuzz::Bytes> ModelSeeds()
{
    test::ByteWriter two;
    two.U32(2);
    WriteModel(two, 80001, "Data\\Tamer\\80001\\80001.kfm", 2);
    // The 3 announces the three events below, which a 68-byte shader record follows. Their times
    // 0.5, 0.2, 0.5 are out of order with a tie, so the order check in UseModelTable has something
    // to prove.
    two.I32(901301).I32(3).I32(1).I32(1);
    WriteEvent(two, 0.5f, 1);
    WriteEvent(two, 0.2f, 2);
    WriteEvent(two, 0.5f, 3);
    two.FixedText("Bip01", 32).I32(1).Zeros(32);
    // Starts with the same 901301 as the group before, so the model announces two groups under one
    // number and still has to pass the group count check.
    two.I32(901301).I32(1).I32(0).I32(0);
    WriteEvent(two, 0.0f, 4);
    WriteModel(two, 31001, "Data\\Pelko\\31001.nif", 0);

    test::ByteWriter empty;
    empty.U32(0);
    return {ToBytes(two), ToBytes(empty)};
}

// Uses every record as the game does and checks what the table promises.
void UseModelTable(const CsC_ModelTable& table)
{
    for (const auto& [id, model] : table.GetModels()) {
        if (model->kInfo.nModelID != id) {
            fuzz::Fail("model %u is kept under id %u", model->kInfo.nModelID, id);
        }
        if (std::strlen(model->kInfo.szPath) >= sizeof(model->kInfo.szPath)) {
            fuzz::Fail("the path of model %u is not closed", id);
        }
        // The count in the record and the groups held would differ if loading dropped or merged a
        // group without correcting the count.
        if (model->kInfo.nGroupCount != static_cast<int32_t>(model->kGroups.size())) {
            fuzz::Fail("model %u counts %d groups but holds %d", id, model->kInfo.nGroupCount,
                       static_cast<int>(model->kGroups.size()));
        }
        for (const auto& [key, group] : model->kGroups) {
            for (int32_t i = 0; i < group->kEvents.nCount; ++i) {
                const sMODEL_EVENT* event = group->kEvents[i];
                if (std::strlen(event->szText) >= sizeof(event->szText)) {
                    fuzz::Fail("an event text of model %u is not closed", id);
                }
                // Only a strictly later predecessor fails, so 0.2, 0.5, 0.5 passes and 0.5, 0.2
                // does not; a NaN time compares false and passes too. The i > 0 test keeps the
                // first event from looking at index -1.
                if (i > 0 && group->kEvents[i - 1]->fTime > event->fTime) {
                    fuzz::Fail("the events of model %u group %u are out of order", id, key);
                }
            }
            for (int32_t i = 0; i < group->kShaders.nCount; ++i) {
                if (std::strlen(group->kShaders[i]->szNodeName) >= sizeof(group->kShaders[i]->szNodeName)) {
                    fuzz::Fail("a shader node name of model %u is not closed", id);
                }
            }
            if (group->kHeader.nShaderCount != group->kShaders.nCount) {
                fuzz::Fail("model %u group %u: shader count %d, list %d", id, key, group->kHeader.nShaderCount,
                           group->kShaders.nCount);
            }
        }
        const std::string icon = table.GetXLIconPath(id);
        // The length test comes first because size() - 6 is unsigned and would wrap round for a
        // shorter path.
        if (icon.size() < 6 || icon.compare(icon.size() - 6, 6, "XL.tga") != 0) {
            fuzz::Fail("the portrait path of model %u is \"%s\"", id, icon.c_str());
        }
    }
}

bool RunModelTable(const fuzz::Bytes& input)
{
    const uint64_t before = g_tracker->GetStatistics().liveBlocks;
    bool taken = false;
    {
        // The inner scope destroys the table before the second reading; otherwise the table's own
        // live blocks would count as left behind.
        CsC_ModelTable table;
        taken = table.LoadFromBytes(input);
        if (!taken && table.GetCount() != 0) {
            fuzz::Fail("a refused file left %d models", static_cast<int>(table.GetCount()));
        }
        UseModelTable(table);
    }
    const uint64_t after = g_tracker->GetStatistics().liveBlocks;
    if (after != before) {
        // The unsigned difference is cast to int, so a drop shows as a negative number: 10 blocks
        // before and 8 after print as -2.
        fuzz::Fail("%d engine blocks are still alive after the input", static_cast<int>(after - before));
    }
    return taken;
}

// --- the effect table ---

void WriteEffectRecord(test::ByteWriter& file, int32_t hash, std::string_view name, int32_t sounds)
{
    // The fixed part is 292 bytes and each sound adds 164, so "fire.nif" with its two sounds takes
    // 620. Their times are 0 and 0.25.
    file.I32(hash).FixedText(name, 260).I32(sounds).I32(1).F32(2.0f).U32(0x1010u).F32(4.0f).F32(5.0f).F32(6.0f);
    for (int32_t i = 0; i < sounds; ++i) {
        file.F32(0.25f * static_cast<float>(i)).FixedText("Sound\\hit.wav", 160);
    }
}

std::vector<fuzz::Bytes> EffectSeeds()
{
    test::ByteWriter three;
    three.I32(3);
    WriteEffectRecord(three, 11, "fire.nif", 2);
    WriteEffectRecord(three, 12, "ice.nif", 0);
    // Repeats hash 11 with another name and sound count, so the table has to settle a duplicate.
    WriteEffectRecord(three, 11, "fire2.nif", 1);
    test::ByteWriter empty;
    empty.I32(0);
    return {ToBytes(three), ToBytes(empty)};
}

bool RunEffectTable(const fuzz::Bytes& input)
{
    const uint64_t before = g_tracker->GetStatistics().liveBlocks;
    bool taken = false;
    {
        CsC_EffectTable table;
        taken = table.LoadFromBytes(std::vector<uint8_t>(input.begin(), input.end()));
        if (!taken && table.GetCount() != 0) {
            fuzz::Fail("a refused file left %d effects", static_cast<int>(table.GetCount()));
        }
        // 11 and 12 are the seeds' hashes; 0 and -1 are in no seed and probe the miss, where a
        // null result is accepted.
        for (int32_t hash : {11, 12, 0, -1}) {
            if (const sEFFECT_INFO* info = table.FindByHash(hash)) {
                if (std::strlen(info->szFile) >= sizeof(info->szFile)) {
                    fuzz::Fail("the file name of effect %d is not closed", hash);
                }
                if (info->nSoundCount != static_cast<int32_t>(info->kSounds.size())) {
                    fuzz::Fail("effect %d counts %d sounds but holds %d", hash, info->nSoundCount,
                               static_cast<int>(info->kSounds.size()));
                }
                for (const sEFFECT_SOUND* sound : info->kSounds) {
                    if (std::strlen(sound->szFile) >= sizeof(sound->szFile)) {
                        fuzz::Fail("a sound name of effect %d is not closed", hash);
                    }
                }
            }
        }
    }
    if (g_tracker->GetStatistics().liveBlocks != before) {
        fuzz::Fail("engine blocks are still alive after the input");
    }
    return taken;
}

// --- the event data ---

void WriteSceneEvent(test::ByteWriter& file, uint32_t id, const std::vector<std::vector<uint32_t>>& actors)
{
    // The event header is 32 bytes, with the actor count ahead of the id. Each actor then takes
    // 184 bytes plus its actions.
    file.U32(static_cast<uint32_t>(actors.size())).U32(id).U32(100).U32(0x00010100).Zeros(16);
    for (const std::vector<uint32_t>& actions : actors) {
        file.U32(static_cast<uint32_t>(actions.size())).Zeros(180);
        for (uint32_t type : actions) {
            const size_t size = CEventDataMng::ActionSize(type);
            // ActionSize covers the whole action, including the 8 bytes just written, so the rest
            // is zero-filled: a size of 20 gives 12 zeros. The test stops size - 8 from wrapping
            // for sizes below 8.
            file.U32(type).U32(7).Zeros(size > 8 ? size - 8 : 0);
        }
    }
}

std::vector<fuzz::Bytes> EventSeeds()
{
    test::ByteWriter two;
    two.U32(2);
    WriteSceneEvent(two, 10, {});
    // One actor carries action types 1 to 5 and the other has none, so a filled and an empty
    // action list are both read.
    WriteSceneEvent(two, 12, {{1, 2, 3, 4, 5}, {}});
    test::ByteWriter empty;
    empty.U32(0);
    return {ToBytes(two), ToBytes(empty)};
}

bool RunEventData(const fuzz::Bytes& input)
{
    const uint64_t before = g_tracker->GetStatistics().liveBlocks;
    bool taken = false;
    {
        CEventDataMng table;
        taken = table.LoadFromBytes(std::vector<uint8_t>(input.begin(), input.end()));
        if (!taken && table.GetCount() != 0) {
            fuzz::Fail("a refused file left %d events", static_cast<int>(table.GetCount()));
        }
        for (const auto& [id, event] : table.GetEvents()) {
            if (event->nEventID != id) {
                fuzz::Fail("event %u is kept under id %u", event->nEventID, id);
            }
            for (const auto& actor : event->kActors) {
                for (const auto& action : actor->kActions) {
                    // The bytes kept must match the size the type dictates; with fewer, code
                    // reading the action by its type would run past the end.
                    if (action->kBytes.size() != CEventDataMng::ActionSize(action->GetType())) {
                        fuzz::Fail("an action of type %u holds %d bytes", action->GetType(),
                                   static_cast<int>(action->kBytes.size()));
                    }
                }
            }
        }
    }
    if (g_tracker->GetStatistics().liveBlocks != before) {
        fuzz::Fail("engine blocks are still alive after the input");
    }
    return taken;
}

} // namespace

// The three targets share one set-up and tear-down pair, so g_tracker is in place when their runs
// compare block counts.
int main(int argc, char** argv)
{
    std::vector<fuzz::Target> targets;
    targets.push_back({"model_table", "Data\\Model.dat: models, groups, events and shader records; then used and cleared",
                       ModelSeeds, nullptr, RunModelTable, StartEngine, StopEngine});
    targets.push_back({"effect_table", "Data\\EffectSound.dat: effect records with their timed sounds; then looked up and cleared",
                       EffectSeeds, nullptr, RunEffectTable, StartEngine, StopEngine});
    targets.push_back({"event_data", "Data\\EventData.dat: events, actors and actions; then walked and cleared",
                       EventSeeds, nullptr, RunEventData, StartEngine, StopEngine});
    return fuzz::RunFuzzTargets(argc, argv, targets);
}
