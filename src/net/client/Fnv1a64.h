#pragma once
// FNV-1a 64-bit, as the servers compute it: each byte is taken as a signed char and sign-extended before
// the XOR. For ASCII input (the cipher's decimal seed text) this equals the published function; bytes of
// 0x80 and above give a different hash, and the servers rely on that exact form.

#include <cstddef>
#include <cstdint>

uint64_t Fnv1a64(const void* data, size_t size);

// The cipher's seed hash: the seed written three times as signed decimal text without separators
// ("%d%d%d"), hashed with Fnv1a64, low 32 bits kept.
uint32_t CipherSeedHash(int seed);
