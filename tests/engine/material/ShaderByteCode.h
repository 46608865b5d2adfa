#pragma once
// Reading (and one repair of) Direct3D 9 shader byte code of shader models 2 and 3: the version
// token, then instructions whose opcode token gives the number of tokens that follow, comments, and
// the end token.

#include <windows.h>

#include <cstddef>
#include <vector>

namespace test {

// Instructions in the program (comments, the version and the end token not counted).
size_t CountInstructions(const DWORD* function);

// The test platform's HLSL compiler writes clip() of a scalar as a texkill of one component of a
// temporary register. Direct3D 9 takes no write mask on texkill and kills when any of the four
// components is negative, so the pixel dies whenever another component of that register holds a
// negative value - a wrong program, not a different choice. This gives the program with each such
// texkill replaced by a copy of the killed component into all four components of a free temporary
// register and a texkill of that register, which kills exactly when the component is negative.
// `repaired` says whether anything was replaced; without a free register the program stays as it is.
std::vector<DWORD> WithWholeRegisterKills(const DWORD* function, bool& repaired);

// The test platform's HLSL compiler packs a shader model 3 program's scalar fog value into a free
// component of another stage register (dcl_texcoord1 o2.xy beside dcl_fog o2.z in a vertex program,
// the same v register in a pixel program). The device under Wine links stage values by register and
// semantic one to one, so the register's other value (the texture coordinate) arrives as zero. This
// gives the program with the fog value moved to a register of its own (the same components, the
// first register number the program does not use), in the vertex program's outputs and the pixel
// program's inputs alike, so the two stay matched by semantic. `repaired` says whether anything was
// moved; a program where one instruction reads or writes the fog value together with its neighbour's
// components, or without a free register, stays as it is.
std::vector<DWORD> WithFogInItsOwnRegister(const DWORD* function, bool& repaired);

} // namespace test
