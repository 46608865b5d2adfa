#pragma once
// The client's one random generator for game rules whose draws a test must be able to script: the C
// library's rand unless a test installs another. Main thread only.

class IRandomGenerator
{
public:
    virtual ~IRandomGenerator() = default;
    // The next draw; the default is rand (0 to RAND_MAX).
    virtual int Next();
};

// The installed generator, or the default one when none is installed.
IRandomGenerator& GetRandomGenerator();
// Installs a generator (null restores the default one) and returns the one it replaces (or null).
IRandomGenerator* SetRandomGenerator(IRandomGenerator* pGenerator);

// A draw from the installed generator.
int GetRandom();
