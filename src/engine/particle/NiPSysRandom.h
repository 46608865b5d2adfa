#pragma once
// The particle library's one random source: every draw of every emitter and modifier comes from
// it, in the order their algorithms give, so a scripted source reproduces a whole update.
//
// The source returns integers 0 to 32767. The default is the library's own generator (the C
// runtime's rand is per thread in this toolchain and shared with other code). Main thread only.

#include <cstdint>

using NiPSysRandomSource = int (*)();

// Replaces the source (null: back to the library's generator). Tests script values through it.
void NiPSysSetRandomSource(NiPSysRandomSource source);
// Seeds the library's generator.
void NiPSysSeedRandom(uint32_t seed);

int NiPSysRandomInteger();        // the next value, 0..32767
float NiPSysUnitRandom();         // R / 32767 as a float: 0..1 inclusive
float NiPSysSymmetricRandom();    // 2 R / 32767 - 1 as a float: -1..1 inclusive
