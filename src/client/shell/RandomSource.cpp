/*
 * Draws from a replaceable plain function, with null standing for std::rand, so SetRandomSource
 * can restore a saved null.
 */
#include "client/shell/RandomSource.h"

#include <cstdlib>

namespace {

RandomSourceFn g_pfnRandomSource = nullptr;

} // namespace

int GetRandom()
{
    return g_pfnRandomSource != nullptr ? g_pfnRandomSource() : std::rand();
}

RandomSourceFn SetRandomSource(RandomSourceFn pfnSource)
{
    const RandomSourceFn pfnPrevious = g_pfnRandomSource;
    g_pfnRandomSource = pfnSource;
    return pfnPrevious;
}
