#pragma once
// NIF version numbers: a.b.c.d packed as a << 24 | b << 16 | c << 8 | d, compared as unsigned.
// Every version-dependent field is guarded by a comparison with one of these.

#include <cstdint>

constexpr uint32_t NifPackVersion(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return (a << 24) | (b << 16) | (c << 8) | d;
}

constexpr uint32_t NIF_VERSION_5_0_0_1 = NifPackVersion(5, 0, 0, 1);        // type table
constexpr uint32_t NIF_VERSION_5_0_0_6 = NifPackVersion(5, 0, 0, 6);        // group table
constexpr uint32_t NIF_VERSION_10_0_1_8 = NifPackVersion(10, 0, 1, 8);      // user version
constexpr uint32_t NIF_VERSION_10_1_0_0 = NifPackVersion(10, 1, 0, 0);      // oldest version read
constexpr uint32_t NIF_VERSION_10_1_0_104 = NifPackVersion(10, 1, 0, 104);  // controllers link interpolators
constexpr uint32_t NIF_VERSION_10_1_0_108 = NifPackVersion(10, 1, 0, 108);  // last with a manager-control byte
constexpr uint32_t NIF_VERSION_10_1_0_109 = NifPackVersion(10, 1, 0, 109);  // controller flag bit 5 kept
constexpr uint32_t NIF_VERSION_10_1_0_110 = NifPackVersion(10, 1, 0, 110);  // transform values lose validity bytes
constexpr uint32_t NIF_VERSION_10_1_0_113 = NifPackVersion(10, 1, 0, 113);  // last with a group id per block
constexpr uint32_t NIF_VERSION_10_1_0_114 = NifPackVersion(10, 1, 0, 114);
constexpr uint32_t NIF_VERSION_20_0_0_3 = NifPackVersion(20, 0, 0, 3);      // endian byte
constexpr uint32_t NIF_VERSION_20_1_0_1 = NifPackVersion(20, 1, 0, 1);      // string table, string indices
constexpr uint32_t NIF_VERSION_20_2_0_5 = NifPackVersion(20, 2, 0, 5);      // block sizes, skip bit
constexpr uint32_t NIF_VERSION_20_3_0_9 = NifPackVersion(20, 3, 0, 9);      // written; newest read

constexpr uint32_t NIF_VERSION_OLDEST_READ = NIF_VERSION_10_1_0_0;
constexpr uint32_t NIF_VERSION_CURRENT = NIF_VERSION_20_3_0_9;

static_assert(NIF_VERSION_20_3_0_9 == 0x14030009u);
static_assert(NIF_VERSION_10_1_0_113 == 0x0A010071u);
