// The shader libraries' fuzz executable: shader descriptions through the compiler, and binary shader
// files.
#include "ShaderLibTargets.h"

int main(int argc, char** argv)
{
    return fuzz::RunFuzzTargets(argc, argv, {shaderlib_fuzz::NsfTarget(), shaderlib_fuzz::NsbTarget()});
}
