// The Direct3D 9 renderer's fuzz executable: program cache files and compiled shader programs.
#include "Dx9Targets.h"

#include "CacheTestSupport.h"

#include <cstring>

namespace dx9_fuzz {

// Compiles on the first call and hands later callers the same object, so both targets seed from
// one set. A profile that yields no code is reported through fuzz::Fail.
const CompiledPrograms& Programs()
{
    static const CompiledPrograms programs = [] {
        constexpr char kVertex[] = "float4x4 WorldViewProj;\nfloat4 Tint;\n"
                                   "void Main(float4 p : POSITION, out float4 o : POSITION, out float4 c : COLOR0)\n"
                                   "{ o = mul(p, WorldViewProj); c = Tint; }\n";
        constexpr char kPixel[] = "sampler2D Base;\nfloat4 Color;\n"
                                  "float4 Main(float2 uv : TEXCOORD0) : COLOR { return tex2D(Base, uv) * Color; }\n";
        CompiledPrograms made;
        for (const char* profile : {"vs_2_0", "vs_3_0"}) {
            made.vertex.push_back(test::CompileMain(kVertex, profile));
        }
        for (const char* profile : {"ps_2_0", "ps_3_0"}) {
            made.pixel.push_back(test::CompileMain(kPixel, profile));
        }
        for (const auto* list : {&made.vertex, &made.pixel}) {
            for (const fuzz::Bytes& code : *list) {
                if (code.empty()) {
                    fuzz::Fail("a seed program does not compile");
                }
            }
        }
        return made;
    }();
    return programs;
}

// Works on a by-value copy, so the shared program stays as compiled. Code without the table comes
// back unchanged.
fuzz::Bytes WithConstantNameOutsideItsTable(fuzz::Bytes code)
{
    constexpr uint32_t kTableTag = 0x42415443u;  // "CTAB"
    // Token 0 is the version token, so the search starts at 1; the bound leaves room to read the
    // tag at index + 1.
    for (size_t index = 1; index + 1 < code.size() / 4; ++index) {
        uint32_t token = 0;
        std::memcpy(&token, code.data() + index * 4, 4);
        uint32_t tag = 0;
        std::memcpy(&tag, code.data() + (index + 1) * 4, 4);
        if ((token & 0xFFFFu) != 0xFFFEu || tag != kTableTag) {
            continue;
        }
        // Table header: the constant-info offset at byte 16; a constant record starts with its name.
        const size_t table = (index + 2) * 4;
        // With the comment token at index 1, the tag sits at byte 8, the table starts at byte 12
        // and this offset is read from byte 28.
        uint32_t constantInfo = 0;
        std::memcpy(&constantInfo, code.data() + table + 16, 4);
        const uint32_t outside = 0x7FFFFFF0u;
        // The name offset is overwritten only where its four bytes lie inside the code.
        if (table + constantInfo + 4 <= code.size()) {
            std::memcpy(code.data() + table + constantInfo, &outside, 4);
        }
        break;
    }
    return code;
}

} // namespace dx9_fuzz

int main(int argc, char** argv)
{
    return fuzz::RunFuzzTargets(argc, argv, {dx9_fuzz::ProgramCacheTarget(), dx9_fuzz::ShaderProgramTarget()});
}
