// Loads a NIF of many small objects (the extra-data mix a model carries) from memory and from a file,
// as objects per second and against moving the same bytes raw in the same run: from memory against a
// memcpy of them, from the file against reading the whole file. Each round's stream is made before the
// round and every round starts with cold caches; only the load is timed.
#include "support/Bench.h"

#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/object/NiIntegersExtraData.h"
#include "engine/main/object/NiSharedStringTable.h"
#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/object/NiStringsExtraData.h"
#include "engine/main/object/NiVectorExtraData.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/EngineStartup.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The cases of MakeObjects repeat every five objects, so 100000 gives 20000 of each class.
constexpr uint32_t kObjects = 100000;

// Builds the top-level objects that Run saves once. The contents depend only on the index, so
// every run of the benchmark loads the same stream.
std::vector<NiObjectPtr> MakeObjects()
{
    std::vector<NiObjectPtr> objects;
    objects.reserve(kObjects);
    const int32_t integers[] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (uint32_t i = 0; i < kObjects; ++i) {
        const std::string name = "node" + std::to_string(i % 4096);  // names repeat, as in real models
        NiExtraData* data = nullptr;
        // Adding a class here also needs a line in Register, or the stream has no factory with
        // which to recreate it on load. The string case draws on 512 distinct values, so they
        // repeat just as the names do.
        switch (i % 5) {
        case 0:
            data = new NiFloatExtraData(static_cast<float>(i));
            break;
        case 1:
            data = new NiStringExtraData(NiSharedString(("value" + std::to_string(i % 512)).c_str()));
            break;
        case 2: {
            auto* array = new NiIntegersExtraData();
            array->SetArray(8, integers);
            data = array;
            break;
        }
        case 3: {
            auto* vector = new NiVectorExtraData();
            vector->SetValue(1, 2, 3, static_cast<float>(i));
            data = vector;
            break;
        }
        default: {
            auto* strings = new NiStringsExtraData();
            strings->SetSize(2);
            strings->SetValue(0, "left");
            strings->SetValue(1, "right");
            data = strings;
            break;
        }
        }
        data->SetName(name.c_str());
        // The object is held by a raw pointer up to here; from now on the smart pointer owns it.
        objects.emplace_back(data);
    }
    return objects;
}

// Pairs each class name with the function that creates an empty object of that class. It needs the
// registry made by CreateRegistry, and has to run before the first load in Run.
void Register()
{
    NifStream::RegisterStreamableClass("NiFloatExtraData", NiFloatExtraData::CreateObject);
    NifStream::RegisterStreamableClass("NiStringExtraData", NiStringExtraData::CreateObject);
    NifStream::RegisterStreamableClass("NiIntegersExtraData", NiIntegersExtraData::CreateObject);
    NifStream::RegisterStreamableClass("NiVectorExtraData", NiVectorExtraData::CreateObject);
    NifStream::RegisterStreamableClass("NiStringsExtraData", NiStringsExtraData::CreateObject);
}

int Run()
{
    std::vector<char> bytes;
    {
        // The inner scope destroys the saving stream before anything is measured; only the copied
        // bytes go on to the loads.
        NifStream saver;
        for (const NiObjectPtr& object : MakeObjects()) {
            saver.InsertTopObject(object);
        }
        char* buffer = nullptr;
        uint32_t size = 0;
        if (!saver.SaveBuffer(buffer, size)) {
            std::printf("could not build the file\n");
            return 1;
        }
        // The buffer comes from the engine's allocator and must go back through NiMemFree, so the
        // bytes are copied into a vector that the rest of Run can keep.
        bytes.assign(buffer, buffer + size);
        NiMemFree(buffer);
    }

    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "orv-bench-nif-load.nif";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::printf("could not write %s\n", path.c_str());
        return 1;
    }
    std::fclose(file);

    std::printf("file: %u objects, %.2f MiB\n", kObjects, bytes.size() / (1024.0 * 1024.0));
    const bench::sTIMING memcpyTiming = bench::MemcpyBaseline(bytes.size());
    const bench::sTIMING rawFileTiming = bench::RawFileReadBaseline(path);
    bool ok = true;
    std::unique_ptr<NifStream> stream;
    // Assigning the new stream destroys the one from the round before, with what it still holds.
    // As this is the untimed set-up step, neither that clean-up nor the construction counts as
    // load time.
    const auto freshStream = [&] { stream = std::make_unique<NifStream>(); };
    // The load stands to the left of the &&, so it still runs after an earlier failure, while ok
    // stays false once any round has failed. With the operands swapped, later rounds would skip
    // the load and time nothing.
    const bench::sTIMING memoryTiming = bench::Measure(
        [&] { ok = stream->LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size())) && ok; },
        bench::kDefaultRounds, freshStream);
    const bench::sTIMING fileTiming =
        bench::Measure([&] { ok = stream->LoadFile(path.c_str()) && ok; }, bench::kDefaultRounds, freshStream);
    stream.reset();
    DeleteFileA(path.c_str());
    // Checked only after both measurements, so no figures are printed if any round failed, the
    // warm-up included.
    if (!ok) {
        std::printf("a load failed\n");
        return 1;
    }

    // The same two timings are reported in two units. For example, a median of 0.05 s for 100000
    // objects prints as 2000000 objects/s.
    const double megabytes = bench::Megabytes(bytes.size());
    bench::Report("NIF load from memory", kObjects, "objects/s", memoryTiming, memcpyTiming, "memcpy of the bytes");
    bench::Report("NIF load from memory", megabytes, "MB/s", memoryTiming, memcpyTiming, "memcpy of the bytes");
    bench::Report("NIF load from file", kObjects, "objects/s", fileTiming, rawFileTiming, "raw read of the file");
    bench::Report("NIF load from file", megabytes, "MB/s", fileTiming, rawFileTiming, "raw read of the file");
    return 0;
}

} // namespace

// Start-up runs from the engine to the string table to the class registry, and shutdown undoes it
// in reverse. Run is a function of its own so that its streams and object pointers are gone before
// the registry and the string table are destroyed.
int main()
{
    EngineStartup(nullptr);
    NiSharedStringTable::Create();
    NifStream::CreateRegistry();
    Register();
    const int result = Run();
    NifStream::DestroyRegistry();
    NiSharedStringTable::Destroy();
    EngineShutdown();
    return result;
}
