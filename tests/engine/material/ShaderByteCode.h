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

} // namespace test
