#pragma once
// The instruction-set level of the processor, probed once per process. It chooses between the plain
// and the faster batch point transforms (NiPointArrays.h).

#include <cstdint>

enum NiProcessorKind : uint32_t {
    NI_PROCESSOR_NO_CPUID = 0,   // the identification instruction is not available
    NI_PROCESSOR_PLAIN = 1,      // no MMX, no conditional moves
    NI_PROCESSOR_MMX = 2,
    NI_PROCESSOR_CMOV = 3,       // conditional moves, no MMX
    NI_PROCESSOR_MMX_CMOV = 4,
    NI_PROCESSOR_SSE = 5,        // MMX, conditional moves and SSE
    NI_PROCESSOR_3DNOW = 6,      // the extended features report 3DNow!
};

// The kind from the feature words: standard leaf 1 EDX and extended leaf 0x80000001 EDX.
NiProcessorKind NiClassifyProcessor(bool hasCpuid, uint32_t standardFeatures, uint32_t extendedFeatures);

// Probes on the first call and keeps the answer for the process.
NiProcessorKind NiGetProcessorKind();
