// The compiled shader program target: program code as the renderer takes it from disk (".vso" and
// ".pso" files, cache entries): the token-stream check of each kind, then the compiled-program
// creator's copy. Direct3D and D3DX read such code without a length, so code the check passes is
// measured by D3DX's own walk: code that would take them past the end of the bytes is a fault, as is
// code passed for a kind whose version token it lacks.
#include "Dx9Targets.h"

#include "engine/dx9/NiD3DByteCode.h"
#include "engine/dx9/NiD3DCompiledProgramCreator.h"
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "fuzz/engine/support/EngineFuzzEnvironment.h"

#include <d3dx9shader.h>

#include <cstring>

namespace dx9_fuzz {

namespace {

std::vector<fuzz::Bytes> ProgramSeeds()
{
    std::vector<fuzz::Bytes> seeds = Programs().vertex;
    seeds.insert(seeds.end(), Programs().pixel.begin(), Programs().pixel.end());
    return seeds;
}

// A compiled program whose first instruction's last operand reads as a comment of 32767 tokens to a
// walk that looks at every token: the check counted instruction lengths only and let it through, and
// D3DX's walks ran far past the end; and programs whose constant table names its first constant
// outside the table.
std::vector<fuzz::Bytes> ProgramRegressions()
{
    fuzz::Bytes code = Programs().vertex[0];
    const size_t count = code.size() / 4;
    size_t index = 1;
    while (index < count) {
        uint32_t token = 0;
        std::memcpy(&token, code.data() + index * 4, 4);
        if ((token & 0xFFFFu) == 0xFFFEu) {
            index += 1 + ((token >> 16) & 0x7FFFu);
            continue;
        }
        const size_t operands = (token >> 24) & 0x0Fu;
        if (operands > 0 && index + operands < count) {
            const uint32_t longComment = 0xFFFFFFFEu;
            std::memcpy(code.data() + (index + operands) * 4, &longComment, 4);
            break;
        }
        index += 1 + operands;
    }
    return {code, WithConstantNameOutsideItsTable(Programs().vertex[0]),
            WithConstantNameOutsideItsTable(Programs().pixel[0])};
}

bool RunProgram(const fuzz::Bytes& input)
{
    const uint32_t before = engine_fuzz::LiveObjects();
    bool taken = false;
    {
        // The bytes, then end tokens: a walk the check wrongly let through ends just past the input.
        const auto size = static_cast<uint32_t>(input.size());
        std::vector<DWORD> words((input.size() + 3) / 4 + 1, 0x0000FFFFu);
        std::memcpy(words.data(), input.data(), input.size());
        for (uint32_t mark : {0u, NiD3DByteCode::VERTEX_VERSION_MARK, NiD3DByteCode::PIXEL_VERSION_MARK}) {
            if (!NiD3DByteCode::IsValid(words.data(), size, mark)) {
                continue;
            }
            taken = true;
            const UINT measured = D3DXGetShaderSize(words.data());
            if (measured > size) {
                fuzz::Fail("code of %u bytes passed as whole runs to %u bytes", size, measured);
            }
            const DWORD version = D3DXGetShaderVersion(words.data());
            if (mark != 0 && (version & 0xFFFF0000u) != mark) {
                fuzz::Fail("code of version 0x%08lX passed as kind 0x%08X", version, mark);
            }
            NiD3DCompiledProgramCreator creator;
            if (!creator.CopyBuffer(words.data(), size, mark, 0)) {
                fuzz::Fail("the compiled-program creator refuses code the check passes");
            }
        }
    }
    engine_fuzz::CheckNothingLeft(before);
    return taken;
}

} // namespace

fuzz::Target ShaderProgramTarget()
{
    fuzz::Target target;
    target.name = "shaderprogram";
    target.what = "compiled shader programs: the token-stream check of each kind, measured against D3DX's walk";
    target.makeSeeds = ProgramSeeds;
    target.makeRegressions = ProgramRegressions;
    target.run = RunProgram;
    target.setUp = [] { engine_fuzz::StartEngine({NiDX9RendererLibraryInstall}); };
    target.tearDown = engine_fuzz::StopEngine;
    return target;
}

} // namespace dx9_fuzz
