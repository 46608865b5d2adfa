// The shader libraries' fuzz executable: shader descriptions through the compiler, binary shader
// files, and effect files through the engine's effect-file parser.
#include "ShaderLibTargets.h"

int main(int argc, char** argv)
{
    return fuzz::RunFuzzTargets(argc, argv, {shaderlib_fuzz::NsfTarget(), shaderlib_fuzz::NsbTarget(),
                                                shaderlib_fuzz::EffectFileTarget()});
}
