// The NSB target: a binary shader file read as the binary shader library reads the shader folder,
// then used as it is before drawing, saved, loaded and saved again. Seeds: the files the compiler
// writes of the description seeds, in both byte orders. Faults: a crash or tracker report, a loaded
// shader that does not save, a save that does not load or saves back to other bytes, and engine
// objects left alive after the input.
#include "ShaderLibTargets.h"

#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/shaderlib/NSFParser.h"
#include "fuzz/engine/support/EngineFuzzEnvironment.h"
#include "support/TempDir.h"

namespace shaderlib_fuzz {

namespace {

// The compiled files of the description seeds and regressions.
std::vector<fuzz::Bytes> CompiledSeeds()
{
    std::vector<fuzz::Bytes> seeds;
    test::TempDir dir;
    std::vector<fuzz::Bytes> texts = DescriptionSeeds();
    for (fuzz::Bytes& text : DescriptionRegressions()) {
        texts.push_back(std::move(text));
    }
    for (const fuzz::Bytes& text : texts) {
        const std::string path = dir.WriteFile("seed.nsf", text.data(), text.size()).string();
        QuietStandardOutput quiet;
        if (NSFParser::ParseFile(path.c_str()) != 0) {
            fuzz::Fail("a seed description does not compile");
        }
        for (unsigned int i = 0; i < NSFParser::GetShaderCount(); ++i) {
            for (bool swap : {false, true}) {
                seeds.push_back(SaveShader(*NSFParser::GetShader(i), swap, "a seed shader"));
            }
        }
        NSFParser::ReleaseShaders();
    }
    return seeds;
}

bool RunNsb(const fuzz::Bytes& input)
{
    const uint32_t before = engine_fuzz::LiveObjects();
    bool taken = false;
    {
        NSBShaderPtr shader = new NSBShader;
        taken = LoadShader(*shader, input);
        if (taken) {
            CheckSavesBackTheSame(*shader, "a loaded shader");
            UseShader(*shader);
        }
    }
    engine_fuzz::CheckNothingLeft(before);
    return taken;
}

} // namespace

fuzz::Target NsbTarget()
{
    fuzz::Target target;
    target.name = "nsb";
    target.what = "binary shader files (.NSB): load, use, save, load and save again to the same bytes";
    target.makeSeeds = CompiledSeeds;
    target.run = RunNsb;
    target.setUp = [] { engine_fuzz::StartEngine({NiDX9RendererLibraryInstall}); };
    target.tearDown = engine_fuzz::StopEngine;
    return target;
}

} // namespace shaderlib_fuzz
