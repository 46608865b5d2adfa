/*
 * Draws random numbers through a replaceable generator, looked up on each draw, so a newly
 * installed one takes effect at once.
 */
#include "client/shell/IRandomGenerator.h"

#include "base/InstalledSeam.h"

#include <cstdlib>

int IRandomGenerator::Next()
{
    // Shares the C library's sequence, so std::srand governs it.
    return std::rand();
}

namespace {
InstalledSeam<IRandomGenerator> s_kGenerator;
}

IRandomGenerator& GetRandomGenerator()
{
    return s_kGenerator.Get();
}

IRandomGenerator* SetRandomGenerator(IRandomGenerator* pGenerator)
{
    return s_kGenerator.Set(pGenerator);
}

int GetRandom()
{
    return GetRandomGenerator().Next();
}
