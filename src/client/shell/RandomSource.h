#pragma once
// The client's one random source for game rules whose draws a test must be able to script: the C
// library's rand unless a test installs another. Main thread only.

using RandomSourceFn = int (*)();

// A draw from the current source (0 to RAND_MAX for the default).
int GetRandom();

// Installs a source (null restores rand) and returns the previous one.
RandomSourceFn SetRandomSource(RandomSourceFn pfnSource);
