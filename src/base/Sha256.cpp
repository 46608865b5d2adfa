/*
 * Computes SHA-256 incrementally: Update collects message bytes in a 64-byte block, Transform
 * mixes each full block into the eight state words, and Final pads the remainder and writes the
 * digest. The block's fill level is not stored but derived from the message length, so the two
 * must advance together. How the message is split among Update calls does not change the digest.
 * The text helpers run the whole sequence on a local object and convert the digest to hexadecimal.
 */
#include "base/Sha256.h"

#include <cstring>

namespace {

constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr uint32_t kInitial[8] = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

inline uint32_t Rotr(uint32_t x, int n)
{
    // n must lie between 1 and 31, because a shift by 32 is undefined for a 32-bit value.
    return (x >> n) | (x << (32 - n));
}

std::string ToUpperHex(const uint8_t* pBytes, size_t size)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        text[2 * i] = kDigits[pBytes[i] >> 4];
        text[2 * i + 1] = kDigits[pBytes[i] & 0x0F];
    }
    return text;
}

} // namespace

Sha256::Sha256()
{
    Reset();
}

void Sha256::Reset()
{
    std::memcpy(m_auiState, kInitial, sizeof m_auiState);
    m_uiLength = 0;
    std::memset(m_abBlock, 0, sizeof m_abBlock);
}

void Sha256::Transform(const uint8_t* pBlock)
{
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
        // Words are built most significant byte first, whatever the machine's byte order: 61 62 63
        // 80 becomes 0x61626380.
        w[i] = (uint32_t(pBlock[4 * i]) << 24) | (uint32_t(pBlock[4 * i + 1]) << 16) |
               (uint32_t(pBlock[4 * i + 2]) << 8) | uint32_t(pBlock[4 * i + 3]);
    }
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = m_auiState[0], b = m_auiState[1], c = m_auiState[2], d = m_auiState[3];
    uint32_t e = m_auiState[4], f = m_auiState[5], g = m_auiState[6], h = m_auiState[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t s1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
        const uint32_t choose = (e & f) ^ (~e & g);
        const uint32_t t1 = h + s1 + choose + kRound[i] + w[i];
        const uint32_t s0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
        const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const uint32_t t2 = s0 + majority;
        // The order matters: going from h up to a, each variable takes its neighbour's value
        // before that neighbour is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding to the state from before the rounds chains the blocks, so they must be processed in
    // message order.
    m_auiState[0] += a;
    m_auiState[1] += b;
    m_auiState[2] += c;
    m_auiState[3] += d;
    m_auiState[4] += e;
    m_auiState[5] += f;
    m_auiState[6] += g;
    m_auiState[7] += h;
}

void Sha256::Update(const void* pData, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(pData);
    // Taken before the length grows: after 70 bytes, one block has been processed and 6 bytes are
    // waiting.
    size_t used = static_cast<size_t>(m_uiLength % 64);
    m_uiLength += size;
    while (size > 0) {
        const size_t take = (64 - used < size) ? 64 - used : size;
        std::memcpy(m_abBlock + used, p, take);
        used += take;
        p += take;
        size -= take;
        if (used == 64) {
            Transform(m_abBlock);
            used = 0;
        }
    }
}

void Sha256::Final(uint8_t abDigest[kDigestSize])
{
    const uint64_t uiBits = m_uiLength * 8;
    size_t used = static_cast<size_t>(m_uiLength % 64);
    m_abBlock[used++] = 0x80;
    // The last 8 bytes are reserved for the bit length. With 55 waiting bytes the 0x80 mark makes
    // 56 and everything fits; with 56 it makes 57, so this block is zero-filled and processed, and
    // the length goes into a further one.
    if (used > 56) {
        std::memset(m_abBlock + used, 0, 64 - used);
        Transform(m_abBlock);
        used = 0;
    }
    std::memset(m_abBlock + used, 0, 56 - used);
    for (int i = 0; i < 8; ++i)
        m_abBlock[56 + i] = static_cast<uint8_t>(uiBits >> (56 - 8 * i));
    Transform(m_abBlock);
    for (int i = 0; i < 8; ++i) {
        abDigest[4 * i] = static_cast<uint8_t>(m_auiState[i] >> 24);
        abDigest[4 * i + 1] = static_cast<uint8_t>(m_auiState[i] >> 16);
        abDigest[4 * i + 2] = static_cast<uint8_t>(m_auiState[i] >> 8);
        abDigest[4 * i + 3] = static_cast<uint8_t>(m_auiState[i]);
    }
    Reset();
}

std::string Sha256HexString(const std::string& text)
{
    return Sha256HexStringOfBytes(text.data(), text.size());
}

std::string Sha256HexStringOfBytes(const void* pData, size_t size)
{
    Sha256 hash;
    // Skipping Update for size 0 lets pData be null; the result is then the digest of the empty
    // message.
    if (size > 0)
        hash.Update(pData, size);
    uint8_t abDigest[Sha256::kDigestSize];
    hash.Final(abDigest);
    return ToUpperHex(abDigest, sizeof abDigest);
}
