// Loads N pixel programs from a program cache file against compiling the same N from their HLSL
// text through the cache, on Wine's Direct3D 9 device, as programs per second and as a ratio. Each
// round gets a fresh cache made before it (a compile round one whose programs are not known yet, a
// load round one that has not read its file); only compiling or loading is timed.
#include "support/Bench.h"
#include "support/TestWindow.h"

#include "engine/dx9/CsGBDX9Renderer.h"
#include "engine/dx9/NiDX9GPUProgramCache.h"
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/main/render/NiSingleShaderMaterialLibrary.h"
#include "engine/material/NiSingleShaderMaterial.h"
#include "engine/system/EngineStartup.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kPrograms = 64;

std::vector<std::string> ProgramTexts()
{
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < kPrograms; ++i) {
        char factor[16];
        std::snprintf(factor, sizeof factor, "%u", i + 1);
        std::string text = "float4 Color;\nfloat4 Tint;\nfloat4 Main(float2 uv : TEXCOORD0) : COLOR\n{\n"
                           "    float4 c = Color * ";
        text.append(factor).append(".0 + Tint * uv.x;\n    return saturate(c * c + uv.y);\n}\n");
        texts.push_back(std::move(text));
    }
    return texts;
}

NiDX9GPUProgramCache* MakeCache(const std::string& folder)
{
    return new NiDX9GPUProgramCache(1, folder.c_str(), NiDX9GPUProgramCache::KIND_PIXEL, "ps_2_0", "Bench", false,
                                    false, false, false);
}

int Run(NiDX9Renderer*)
{
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "orv-bench-program-cache";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::vector<std::string> texts = ProgramTexts();

    bool ok = true;
    uint32_t round = 0;
    NiPointer<NiDX9GPUProgramCache> cache;
    const auto compileAll = [&] {
        for (uint32_t i = 0; i < kPrograms; ++i) {
            NiGPUProgramCache::UniformList uniforms;
            // Names change from round to round, so that no program is shared with an earlier one.
            char name[32];
            std::snprintf(name, sizeof name, "P%u_%u", round, i);
            ok = cache->GenerateProgram(name, texts[i].c_str(), uniforms) != nullptr && ok;
        }
    };
    const bench::sTIMING compileTiming = bench::Measure(compileAll, bench::kDefaultRounds, [&] {
        cache = nullptr;
        cache = MakeCache(folder);
        ++round;
    });
    ok = cache->Save() && ok;
    const std::string path = cache->GetCachePath();
    cache = nullptr;

    const bench::sTIMING loadTiming = bench::Measure([&] { ok = cache->Load() && ok; }, bench::kDefaultRounds, [&] {
        cache = nullptr;
        cache = MakeCache(folder);
    });
    ok = ok && cache->GetProgramCount() == kPrograms;
    cache = nullptr;
    DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
    if (!ok) {
        std::printf("a compile or the load failed\n");
        return 1;
    }
    bench::Report("programs loaded from the cache file", kPrograms, "programs/s", loadTiming, compileTiming,
                  "compiling the same programs");
    return 0;
}

} // namespace

int main()
{
    NiCoreLibraryInstall();
    NiDX9RendererLibraryInstall();
    EngineStartup(nullptr);
    NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(&NiSingleShaderMaterial::Create,
                                                                  &NiSingleShaderMaterial::CreateFromShader);
    int result = 1;
    {
        test::TestWindow window(256, 256);
        NiDX9Renderer::CreationParameters parameters;
        parameters.m_uiWidth = 256;
        parameters.m_uiHeight = 256;
        parameters.m_hDeviceWindow = window.Handle();
        parameters.m_hFocusWindow = window.Handle();
        NiDX9RendererPtr renderer = CsGBDX9Renderer::Create(parameters);
        if (renderer) {
            result = Run(renderer);
        } else {
            std::printf("no Direct3D 9 device: %s\n", NiDX9Renderer::GetLastErrorString());
        }
    }
    NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(nullptr, nullptr);
    EngineShutdown();
    return result;
}
