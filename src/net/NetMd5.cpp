/*
 * Computes the MD5 digest of a zero-terminated text in one call. The state is reset, bytes are
 * gathered into 64-byte blocks, each full block is mixed into four 32-bit words, and padding plus
 * the length close the message before the words are written out as hex. The order init, update,
 * final is fixed: finishing pushes padding through the same state, so a new digest needs a new
 * init.
 */
#include "net/NetMd5.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The working state of one digest (RFC 1321, section 3).
struct sMd5State
{
    uint32_t auState[4];
    // Counts every byte passed to Md5Update, padding included, so Md5Final has to save it before
    // padding.
    uint64_t ulBitCount;
    unsigned char aucBlock[64];
    // Stays below 64 between calls, because a full block is transformed at once and the count
    // returns to 0.
    size_t uBlockUsed;
};

sMd5State g_kMd5;

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int kShift[64] = {
    7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
    14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
    4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21,
};

// n must be 1 to 31, since a shift by 32 is undefined; kShift holds values from 4 to 23.
uint32_t RotateLeft(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

void Transform(uint32_t (&auState)[4], const unsigned char* pBlock)
{
    uint32_t auWords[16];
    // Assembles words low byte first whatever the host's byte order or the alignment: bytes 01 02
    // 03 04 become 0x04030201.
    for (int i = 0; i < 16; ++i)
        auWords[i] = uint32_t(pBlock[i * 4]) | uint32_t(pBlock[i * 4 + 1]) << 8 | uint32_t(pBlock[i * 4 + 2]) << 16 |
                     uint32_t(pBlock[i * 4 + 3]) << 24;

    uint32_t a = auState[0], b = auState[1], c = auState[2], d = auState[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        // Each group of 16 steps uses every word once, in its own order. Step 16 picks word 81 %
        // 16 = 1 and step 17 picks word 86 % 16 = 6.
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // Needs the old a and b, so it is computed before the registers move along. The additions
        // wrap at 32 bits, as the algorithm requires.
        const uint32_t uNext = b + RotateLeft(a + f + kSine[i] + auWords[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = uNext;
    }
    // Adding to the previous state, not replacing it, chains this block to the ones before.
    auState[0] += a;
    auState[1] += b;
    auState[2] += c;
    auState[3] += d;
}

void Md5Init(sMd5State& kState)
{
    kState.auState[0] = 0x67452301;
    kState.auState[1] = 0xefcdab89;
    kState.auState[2] = 0x98badcfe;
    kState.auState[3] = 0x10325476;
    kState.ulBitCount = 0;
    kState.uBlockUsed = 0;
}

void Md5Update(sMd5State& kState, const unsigned char* pData, size_t uSize)
{
    kState.ulBitCount += static_cast<uint64_t>(uSize) * 8;
    while (uSize > 0) {
        // With 60 bytes waiting and 10 new ones, 4 complete the block and the other 6 start the
        // next.
        const size_t uTake = std::min(uSize, sizeof(kState.aucBlock) - kState.uBlockUsed);
        memcpy(kState.aucBlock + kState.uBlockUsed, pData, uTake);
        kState.uBlockUsed += uTake;
        pData += uTake;
        uSize -= uTake;
        if (kState.uBlockUsed == sizeof(kState.aucBlock)) {
            Transform(kState.auState, kState.aucBlock);
            kState.uBlockUsed = 0;
        }
    }
}

void Md5Final(sMd5State& kState, unsigned char (&aucDigest)[16])
{
    const uint64_t ulBits = kState.ulBitCount;
    const unsigned char ucPadStart = 0x80;
    Md5Update(kState, &ucPadStart, 1);
    const unsigned char aucZero[64] = {};
    // Fills up to byte 56 of a block, leaving 8 for the length. A 3-byte text has 4 bytes used
    // after the 0x80 and gets 52 zeros; with 60 used it gets 60, running over into the next block.
    const size_t uPad = (kState.uBlockUsed <= 56) ? 56 - kState.uBlockUsed : 120 - kState.uBlockUsed;
    Md5Update(kState, aucZero, uPad);
    unsigned char aucLength[8];
    for (int i = 0; i < 8; ++i)
        aucLength[i] = static_cast<unsigned char>(ulBits >> (8 * i));
    // These 8 bytes complete the block exactly, which triggers the last Transform.
    Md5Update(kState, aucLength, sizeof(aucLength));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            aucDigest[i * 4 + j] = static_cast<unsigned char>(kState.auState[i] >> (8 * j));
}

} // namespace

void MD5HexString(const char* szText, char* szOut)
{
    Md5Init(g_kMd5);
    // A null text gives the digest of the empty text.
    if (szText != nullptr)
        Md5Update(g_kMd5, reinterpret_cast<const unsigned char*>(szText), strlen(szText));
    unsigned char aucDigest[16];
    Md5Final(g_kMd5, aucDigest);
    static const char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        szOut[i * 2] = kHex[aucDigest[i] >> 4];
        szOut[i * 2 + 1] = kHex[aucDigest[i] & 0x0F];
    }
    szOut[32] = '\0';
}
