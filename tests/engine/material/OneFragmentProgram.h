#pragma once
// Programs of one library fragment, written by the program writer as a program builder would:
// every fragment input fed from a uniform "g_<variable>" (or from a literal where the test gives
// one), the fragment's outputs written to the output structure. A vertex program also passes its
// input position through to POSITION; its outputs are TEXCOORD members. A pixel program's outputs
// are COLOR members; a fragment without outputs gets the uniform colour "g_DrawnColor" as COLOR0.

#include "engine/material/NiFragmentLibrary.h"

#include <string>
#include <utility>
#include <vector>

namespace test {

// The targets the Direct3D 9 program cache of that profile accepts, best first ("vs_2_0" gives
// "vs_2_0", "vs_1_1"; "ps_3_0" gives "ps_3_0", "ps_2_a", "ps_2_0", "ps_1_4" ... "ps_1_1").
std::vector<const char*> AcceptedTargets(const char* profile);
bool IsVertexProfile(const char* profile);

// The code block the writer chooses for the fragment under that profile (FindCodeBlock with the
// cache's language "hlsl", platform "DX9" and accepted targets); null when none serves.
const NiFragmentCodeBlock* ChosenBlock(const NiMaterialFragmentNode& fragment, const char* profile);

// Variable -> literal ("(1)", "(true)") for the inputs that are not uniforms.
using LiteralInputs = std::vector<std::pair<std::string, std::string>>;

struct OneFragmentProgram {
    std::string text;     // the program text; empty when the writer wrote none
    std::string reports;  // what the writer reported then
};

// `output`: the one output written (null: all of them).
OneFragmentProgram WriteOneFragmentProgram(const NiFragmentLibrary& library, const char* fragment,
                                           const char* profile, const LiteralInputs& literals = {},
                                           const char* output = nullptr);

} // namespace test
