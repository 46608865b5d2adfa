/*
 * Turns plain frames into enciphered ones and back, in place, with a CRC-16 inside the XORed part.
 * BuildKeyTable comes before StartSession, which mixes the stored seed hash into the session
 * state. From then on an accepted frame moves the key index by an amount that depends on its
 * length alone, so both directions stay in step.
 */
#include "net/client/cCipherState.h"

#include "net/client/cMersenneTwister.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "frames are read as little-endian words in place");

namespace {
constexpr uint32_t kKeyMask = wire::CipherKeyWords - 1;
static_assert((wire::CipherKeyWords & kKeyMask) == 0, "the key table size must be a power of two");

uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void WriteU16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
} // namespace

cCipherState::cCipherState()
{
    for (int i = 0; i < 256; ++i) {
        uint16_t c = static_cast<uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            c = static_cast<uint16_t>((c & 0x8000) ? (c << 1) ^ wire::CipherCrcPolynomial : (c << 1));
        m_awCrcTable[i] = c;
    }
}

void cCipherState::BuildKeyTable(uint32_t seedHash)
{
    m_dwSeedHash = seedHash;
    cMersenneTwister twister(seedHash);
    for (uint32_t& word : m_adwKey)
        word = twister.Next();
    m_dwKeyIndex = 0;
}

void cCipherState::StartSession(uint32_t sessionKey)
{
    m_dwSessionWord = wire::MixSessionKey(sessionKey);
    m_dwSessionState = m_dwSessionWord ^ m_dwSeedHash;
    // Only the start is reduced; later the index grows freely and is masked at each table access.
    m_dwKeyIndex = m_dwSessionState & kKeyMask;
}

uint16_t cCipherState::Crc16(const uint8_t* data, int size, uint16_t start) const
{
    uint16_t c = start;
    for (int i = 0; i < size; ++i)
        c = static_cast<uint16_t>(m_awCrcTable[((c >> 8) ^ data[i]) & 0xFF] ^ (c << 8));
    return c;
}

void cCipherState::XorWords(uint8_t* data, int words)
{
    uint32_t index = m_dwKeyIndex;
    for (int i = 0; i < words; ++i) {
        // Every sixth word skips ahead: from index k, words 0 to 4 use k to k + 4, word 5 uses k +
        // 8 and word 11 uses k + 19. The pattern restarts with each call.
        if (i % 6 == 5)
            index += static_cast<uint32_t>(i % 4) + 2;
        uint32_t word;
        std::memcpy(&word, data + 4 * i, 4);
        word ^= m_adwKey[index & kKeyMask];
        std::memcpy(data + 4 * i, &word, 4);
        ++index;
    }
    m_dwKeyIndex = index;
}

void cCipherState::XorTail(uint8_t* data, int count)
{
    // count is 2..5: the 0..3 bytes after the last whole word, then the two CRC bytes.
    const uint32_t key = m_adwKey[m_dwKeyIndex & kKeyMask];
    const int first = count < 4 ? count : 4;
    for (int j = 0; j < first; ++j)
        data[j] ^= static_cast<uint8_t>(key >> (8 * j));
    // A fifth byte needs the next key word, so the index moves by 5 in all here and by 4 for
    // shorter tails.
    if (count == 5) {
        ++m_dwKeyIndex;
        data[4] ^= static_cast<uint8_t>(m_adwKey[m_dwKeyIndex & kKeyMask]);
    }
    m_dwKeyIndex += 4;
}

bool cCipherState::EncipherFrame(uint8_t* frame)
{
    const int length = ReadU16(frame);
    if (length < wire::MinFrameSize || length > wire::MaxPlainFrameSize)
        return false;

    // Taken over the plain bytes, before the XOR. Stored high byte first, it brings the CRC over
    // data plus CRC to 0, which DecipherFrame tests.
    const uint16_t crc = Crc16(frame + 2, length - 2, GetCrcStart());
    frame[length] = static_cast<uint8_t>(crc >> 8);
    frame[length + 1] = static_cast<uint8_t>(crc);

    const int words = (length - 2) / 4;
    const int tail = (length - 2) % 4;
    XorWords(frame + 2, words);
    XorTail(frame + 2 + 4 * words, tail + wire::CipherCrcSize);
    WriteU16(frame, static_cast<uint16_t>(length + wire::CipherCrcSize));
    return true;
}

bool cCipherState::DecipherFrame(uint8_t* frame, int size)
{
    if (size < wire::MinCipherFrameSize || size > wire::MaxBufSize)
        return false;

    // Leaves out the length field and the CRC to get the sender's split: size 23 gives 19 bytes,
    // so 4 words and a tail of 3.
    const int words = (size - 4) / 4;
    const int tail = (size - 4) % 4;
    XorWords(frame + 2, words);
    XorTail(frame + 2 + 4 * words, tail + wire::CipherCrcSize);
    const bool crcGood = Crc16(frame + 2, size - 2, GetCrcStart()) == 0;
    // Also done on a CRC mismatch: by then the bytes are changed and the key index has moved on.
    WriteU16(frame, static_cast<uint16_t>(size - wire::CipherCrcSize));
    return crcGood;
}
