#pragma once
// The targets of the Direct3D 9 renderer's fuzz executable and the compiled code both seed from.

#include "fuzz/support/FuzzDriver.h"

#include <vector>

namespace dx9_fuzz {

fuzz::Target ProgramCacheTarget();   // program cache files
fuzz::Target ShaderProgramTarget();  // compiled shader programs

// Vertex and pixel programs of several profiles, compiled by the HLSL compiler (entry point "Main").
struct CompiledPrograms {
    std::vector<fuzz::Bytes> vertex;  // vs_2_0, vs_3_0
    std::vector<fuzz::Bytes> pixel;   // ps_2_0, ps_3_0
};
const CompiledPrograms& Programs();

// The code with the name of its constant table's first constant moved far outside the table: D3DX
// followed the offset unchecked (a fault found once, kept by both targets).
fuzz::Bytes WithConstantNameOutsideItsTable(fuzz::Bytes code);

} // namespace dx9_fuzz
