/*
 * Reads the processor's feature words through CPUID and reduces them to one kind, which is kept
 * for the rest of the process. The classification is separate from the probing, so it depends on
 * its arguments alone.
 */
#include "engine/main/object/NiProcessorKind.h"

#include <cpuid.h>

namespace {

constexpr uint32_t FEATURE_CMOV = 1u << 15;
constexpr uint32_t FEATURE_MMX = 1u << 23;
constexpr uint32_t FEATURE_SSE = 1u << 25;
constexpr uint32_t EXTENDED_3DNOW = 1u << 31;

NiProcessorKind Probe()
{
    unsigned int eax = 0;
    unsigned int ebx = 0;
    unsigned int ecx = 0;
    unsigned int edx = 0;
    if (__get_cpuid_max(0, nullptr) < 1 || !__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        return NiClassifyProcessor(false, 0, 0);
    }
    const uint32_t standard = edx;
    uint32_t extended = 0;
    // The highest extended leaf is asked for first; without leaf 0x80000001 the word stays 0 and
    // 3DNow! is not reported.
    if (__get_cpuid_max(0x80000000u, nullptr) >= 0x80000001u && __get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx)) {
        extended = edx;
    }
    return NiClassifyProcessor(true, standard, extended);
}

} // namespace

NiProcessorKind NiClassifyProcessor(bool hasCpuid, uint32_t standardFeatures, uint32_t extendedFeatures)
{
    if (!hasCpuid) {
        return NI_PROCESSOR_NO_CPUID;
    }
    // Tested before the standard features, so a processor with both 3DNow! and SSE is classed as
    // 3DNow!.
    if (extendedFeatures & EXTENDED_3DNOW) {
        return NI_PROCESSOR_3DNOW;
    }
    const bool cmov = (standardFeatures & FEATURE_CMOV) != 0;
    if (!(standardFeatures & FEATURE_MMX)) {
        return cmov ? NI_PROCESSOR_CMOV : NI_PROCESSOR_PLAIN;
    }
    if (!cmov) {
        return NI_PROCESSOR_MMX;
    }
    // SSE counts only when MMX and conditional moves are both present; SSE with MMX alone has
    // already ended as NI_PROCESSOR_MMX.
    return (standardFeatures & FEATURE_SSE) ? NI_PROCESSOR_SSE : NI_PROCESSOR_MMX_CMOV;
}

NiProcessorKind NiGetProcessorKind()
{
    static const NiProcessorKind s_eKind = Probe();  // thread-safe once-only initialisation
    return s_eKind;
}
