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
// component of another stage register, and declares it with the wrong component: a vertex program
// writes "o2.xy" (texture coordinate 1) and "o2.z" (the fog) but declares dcl_texcoord1 o2.xy and
// dcl_fog o2.x, and the pixel program reads its fog from v1.z under the same kind of declaration.
// The device under Wine links stage values by those declarations, so the pixel program gets the
// coordinate's x as its fog and no coordinate at all. This gives the program with the fog value
// moved to x of a register of its own (the first register number the program does not use), in
// the vertex program's outputs and the pixel program's inputs alike, so the two stay matched by
// semantic. `repaired` says whether anything was moved; a program that reads or writes the fog
// value together with another component in one operand, or has no free register, stays as it is.
std::vector<DWORD> WithFogInItsOwnRegister(const DWORD* function, bool& repaired);

} // namespace test
