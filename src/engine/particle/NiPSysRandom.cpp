/*
 * Supplies random integers from a replaceable source or a seeded built-in generator, and scales
 * them to floats; both the source and the seed are state shared by all callers.
 */
#include "engine/particle/NiPSysRandom.h"

namespace {

uint32_t s_uiSeed = 1;
NiPSysRandomSource s_pfnSource = nullptr;

int LibraryGenerator()
{
    // A linear congruential generator with the runtime's constants and 15-bit output.
    s_uiSeed = s_uiSeed * 214013u + 2531011u;
    // Seed 1 steps to 2745024, whose bits 16 to 30 give 41.
    return static_cast<int>((s_uiSeed >> 16) & 0x7FFFu);
}

} // namespace

void NiPSysSetRandomSource(NiPSysRandomSource source)
{
    s_pfnSource = source;
}

void NiPSysSeedRandom(uint32_t seed)
{
    s_uiSeed = seed;
}

int NiPSysRandomInteger()
{
    return s_pfnSource ? s_pfnSource() : LibraryGenerator();
}

float NiPSysUnitRandom()
{
    return static_cast<float>(NiPSysRandomInteger() / 32767.0);
}

float NiPSysSymmetricRandom()
{
    return static_cast<float>(2.0 * NiPSysRandomInteger() / 32767.0 - 1.0);
}
