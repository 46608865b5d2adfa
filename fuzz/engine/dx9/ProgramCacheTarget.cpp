// The program cache target: a cache file read as the renderer reads a material's cache at start-up
// (the public Load of a locked cache, which never compiles), then every program and failure looked
// up as drawing looks them up. Faults: a crash or tracker report, a cache that did not load finding a
// program or failure, the two failure queries disagreeing, and engine objects left alive after the
// input.
#include "Dx9Targets.h"

#include "CacheTestSupport.h"

#include "engine/dx9/NiDX9GPUProgramCache.h"
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "fuzz/engine/support/EngineFuzzEnvironment.h"
#include "support/TempDir.h"

#include <filesystem>
#include <memory>
#include <string>

namespace dx9_fuzz {

namespace {

using Cache = NiDX9GPUProgramCache;

constexpr uint32_t kStamp = 0x00020007u;
constexpr char kMaterial[] = "Fuzz";
constexpr const char* kNames[] = {"P0", "P1", "Failed", "Stale", "NoSuchProgram"};

std::unique_ptr<test::TempDir> g_dir;

struct CacheKind {
    uint32_t kind;
    const char* profile;
};
// Both caches read every input; the profile the file names decides which one can take it.
constexpr CacheKind kKinds[] = {{Cache::KIND_VERTEX, "vs_2_0"}, {Cache::KIND_PIXEL, "ps_2_0"}};

std::vector<fuzz::Bytes> CacheSeeds()
{
    const CompiledPrograms& programs = Programs();
    std::vector<fuzz::Bytes> seeds;
    for (const CacheKind& kind : kKinds) {
        const bool vertex = kind.kind == Cache::KIND_VERTEX;
        const fuzz::Bytes& code = vertex ? programs.vertex[0] : programs.pixel[0];
        const char* className = vertex ? Cache::VERTEX_CLASS_NAME : Cache::PIXEL_CLASS_NAME;
        test::CacheFileBuilder full(kind.profile);
        full.Program(kStamp, "P0", className, code, {"WorldViewProj", "Color"})
            .Failure(kStamp, "Failed")
            .Program(kStamp - 1, "Stale", className, code, {})
            .Program(kStamp, "P1", className, code, {})
            .Program(kStamp, "P0", className, code, {"Tint"});
        seeds.push_back(full.Data());
        seeds.push_back(test::CacheFileBuilder(kind.profile).Failure(kStamp, "Failed").Data());
    }
    return seeds;
}

// Cache files whose program's constant table names its first constant outside the table: the load
// handed the code to D3DX, which followed the offset.
std::vector<fuzz::Bytes> CacheRegressions()
{
    std::vector<fuzz::Bytes> inputs;
    for (const CacheKind& kind : kKinds) {
        const bool vertex = kind.kind == Cache::KIND_VERTEX;
        const fuzz::Bytes code = WithConstantNameOutsideItsTable(vertex ? Programs().vertex[0] : Programs().pixel[0]);
        inputs.push_back(test::CacheFileBuilder(kind.profile)
                             .Program(kStamp, "P0", vertex ? Cache::VERTEX_CLASS_NAME : Cache::PIXEL_CLASS_NAME, code,
                                      {"WorldViewProj"})
                             .Data());
    }
    return inputs;
}

bool RunCache(const fuzz::Bytes& input)
{
    const uint32_t before = engine_fuzz::LiveObjects();
    bool taken = false;
    {
        for (const CacheKind& kind : kKinds) {
            const std::string file = std::string(kMaterial) + "_" + kind.profile + "_DX9.cache";
            g_dir->WriteFile(file, input.data(), input.size());
            NiPointer<Cache> cache =
                new Cache(kStamp, g_dir->Narrow().c_str(), kind.kind, kind.profile, kMaterial, false, false, true, false);
            const bool loaded = cache->Load();
            taken = taken || loaded;
            uint32_t failed = 0;
            for (const char* name : kNames) {
                NiGPUProgramCache::UniformList uniforms;
                bool isFailed = false;
                NiGPUProgramPtr program = cache->FindCachedProgram(NiSharedString(name), uniforms, isFailed);
                failed += isFailed ? 1 : 0;
                if (!loaded && (program || isFailed)) {
                    fuzz::Fail("a cache that did not load finds \"%s\"", name);
                }
                if (isFailed != cache->IsFailedProgram(name)) {
                    fuzz::Fail("\"%s\" is failed by one query only", name);
                }
            }
            if (failed > cache->GetFailedProgramCount()) {
                fuzz::Fail("%u failed names found of %u recorded", failed, cache->GetFailedProgramCount());
            }
            cache->Clear();
            std::error_code ignored;
            std::filesystem::remove(*g_dir / file, ignored);
        }
    }
    engine_fuzz::CheckNothingLeft(before);
    return taken;
}

} // namespace

fuzz::Target ProgramCacheTarget()
{
    fuzz::Target target;
    target.name = "programcache";
    target.what = "program cache files: load as a locked vertex and pixel cache, look every program up";
    target.makeSeeds = CacheSeeds;
    target.makeRegressions = CacheRegressions;
    target.run = RunCache;
    target.setUp = [] {
        engine_fuzz::StartEngine({NiDX9RendererLibraryInstall});
        g_dir = std::make_unique<test::TempDir>();
    };
    target.tearDown = [] {
        g_dir.reset();
        engine_fuzz::StopEngine();
    };
    return target;
}

} // namespace dx9_fuzz
