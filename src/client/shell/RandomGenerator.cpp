/*
 * Draws random numbers through a replaceable generator whose base version calls std::rand;
 * GetRandom fetches the generator anew for each draw.
 */
#include "client/shell/RandomGenerator.h"

#include "base/InstalledSeam.h"

#include <cstdlib>

int RandomGenerator::Next()
{
    return std::rand();
}

namespace {
InstalledSeam<RandomGenerator> s_kGenerator;
}

RandomGenerator& GetRandomGenerator()
{
    return s_kGenerator.Get();
}

RandomGenerator* SetRandomGenerator(RandomGenerator* pGenerator)
{
    return s_kGenerator.Set(pGenerator);
}

int GetRandom()
{
    return GetRandomGenerator().Next();
}
