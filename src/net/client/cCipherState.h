#pragma once
// One direction of the frame cipher: the keystream table, the running key index and the CRC-16 that
// closes every enciphered frame. It knows nothing of threads or sockets; cEncryptor and cDecryptor wrap
// one each, and a peer that plays the server uses it directly.
//
// Enciphered frame (L = the plain frame's length):
//   [0, 2)      u16 L + 2, in clear
//   [2, L)      type, payload and check word, XORed with the keystream
//   [L, L + 2)  CRC-16 of the plain bytes [2, L), high byte first, XORed with the keystream
//
// Both ends walk the same keystream: every frame enciphered on one side must be deciphered, in the same
// order and without gaps, on the other. A frame dropped after enciphering puts the two out of step for good.

#include "net/WireProtocol.h"

#include <cstdint>

class cCipherState
{
public:
    cCipherState(); // builds the CRC table; key table empty, no session

    // Fills the key table with the first 2048 outputs of MT19937 seeded with `seedHash`
    // (CipherSeedHash of the protocol client's seed integer).
    void BuildKeyTable(uint32_t seedHash);

    // Starts a session from the key of the new-session message: session word = MixSessionKey(key),
    // session state = word XOR seed hash; key index = state mod 2048; CRC start = low 16 bits of the state.
    void StartSession(uint32_t sessionKey);

    // Enciphers the plain frame whose length field says `frame[0..1]` in place: appends the two CRC bytes
    // (the buffer needs room for length + 2) and adds 2 to the length field. False, touching nothing,
    // when the length field is outside MinFrameSize..MaxPlainFrameSize.
    bool EncipherFrame(uint8_t* frame);

    // Deciphers an enciphered frame of `size` bytes in place (size = its length field) and subtracts 2
    // from the length field; the plain frame is then the first size - 2 bytes. Returns whether the CRC
    // matched. Requires MinCipherFrameSize <= size <= MaxBufSize (false, touching nothing, otherwise).
    bool DecipherFrame(uint8_t* frame, int size);

    // CRC-16 (polynomial CipherCrcPolynomial, MSB first, no final XOR) of `size` bytes from `start`.
    uint16_t Crc16(const uint8_t* data, int size, uint16_t start) const;

    uint32_t GetSeedHash() const { return m_dwSeedHash; }
    uint32_t GetSessionWord() const { return m_dwSessionWord; }
    uint32_t GetSessionState() const { return m_dwSessionState; }
    uint16_t GetCrcStart() const { return static_cast<uint16_t>(m_dwSessionState & 0xFFFF); }
    uint32_t GetKeyIndex() const { return m_dwKeyIndex; }
    uint32_t GetKeyWord(int i) const { return m_adwKey[i & (wire::CipherKeyWords - 1)]; }

private:
    void XorWords(uint8_t* data, int words);   // the keystream step over whole words
    void XorTail(uint8_t* data, int count);    // the last 2..5 bytes (tail plus CRC)

    uint32_t m_dwSeedHash = 0;
    uint32_t m_dwSessionWord = 0;
    uint32_t m_dwSessionState = 0;
    uint32_t m_dwKeyIndex = 0;                  // running position, taken modulo 2048
    uint16_t m_awCrcTable[256];
    uint32_t m_adwKey[wire::CipherKeyWords] = {};
};
