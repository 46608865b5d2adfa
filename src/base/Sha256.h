#pragma once
// SHA-256 (FIPS 180-2) and its upper-case hexadecimal text, as the resource integrity check compares it.

#include <cstddef>
#include <cstdint>
#include <string>

class Sha256
{
public:
    static constexpr size_t kDigestSize = 32;

    Sha256();

    void Reset();
    void Update(const void* pData, size_t size);
    // Pads, writes the 32-byte digest and resets the state for a new message.
    void Final(uint8_t abDigest[kDigestSize]);

private:
    void Transform(const uint8_t* pBlock);

    uint32_t m_auiState[8];
    uint64_t m_uiLength; // message bytes so far
    uint8_t m_abBlock[64];
};

// 64 upper-case hexadecimal characters, first digest byte first.
std::string Sha256HexString(const std::string& text);
std::string Sha256HexStringOfBytes(const void* pData, size_t size);
