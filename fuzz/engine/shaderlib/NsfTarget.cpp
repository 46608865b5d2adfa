// The NSF target: a shader description compiled as start-up compiles the shader folder (parsed; each
// shader of a file without errors written as a binary shader file), then each compiled file loaded
// and saved again, and the shaders used as the binary shader library uses them. Faults: a crash or
// tracker report, a compiled shader that does not save, a compiled file that does not load or saves
// back to other bytes, and engine objects left alive after the input.
#include "ShaderLibTargets.h"

#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/shaderlib/NSFParser.h"
#include "fuzz/engine/support/EngineFuzzEnvironment.h"
#include "support/TempDir.h"

#include <fstream>
#include <memory>
#include <string>

namespace shaderlib_fuzz {

namespace {

std::unique_ptr<test::TempDir> g_dir;
std::string g_path;

bool RunNsf(const fuzz::Bytes& input)
{
    {
        std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    }
    const uint32_t before = engine_fuzz::LiveObjects();
    int errors = 0;
    {
        QuietStandardOutput quiet;
        errors = NSFParser::ParseFile(g_path.c_str());
    }
    if (errors == 0) {
        for (unsigned int i = 0; i < NSFParser::GetShaderCount(); ++i) {
            NSBShader* shader = NSFParser::GetShader(i);
            CheckSavesBackTheSame(*shader, "a compiled shader");
            UseShader(*shader);
        }
    } else {
        fuzz::Note("refused: %d errors", errors);
    }
    NSFParser::ReleaseShaders();
    engine_fuzz::CheckNothingLeft(before);
    return errors == 0;
}

} // namespace

fuzz::Target NsfTarget()
{
    fuzz::Target target;
    target.name = "nsf";
    target.what = "shader descriptions (.NSF): compile, save, load and save again to the same bytes, use";
    target.makeSeeds = DescriptionSeeds;
    target.makeRegressions = DescriptionRegressions;
    target.run = RunNsf;
    target.setUp = [] {
        engine_fuzz::StartEngine({NiDX9RendererLibraryInstall});
        g_dir = std::make_unique<test::TempDir>();
        g_path = (*g_dir / "input.nsf").string();
    };
    target.tearDown = [] {
        g_dir.reset();
        engine_fuzz::StopEngine();
    };
    return target;
}

} // namespace shaderlib_fuzz
