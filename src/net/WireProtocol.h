#pragma once
// Values and small rules that the client and the servers share on the wire. Both sides must use the same
// numbers, so they live here once; a server (or a test peer playing one) includes this header too, which is
// why it depends on nothing but the standard library.
//
// Frame layout (little-endian, no padding):
//   u16 length   whole frame, this field and the check word included (6 .. MaxBufSize)
//   u16 type     message number; 0xFFF7..0xFFFF are the library's own control messages
//   ...          payload
//   u16 check    length XOR FrameCheckConstant
// With the session cipher on, two CRC bytes follow the check word and the length field counts them.

#include <cstdint>

namespace wire {

// ---- frames ----
constexpr int MaxBufSize = 0xFFFD;                 // largest length field of any frame on the wire
constexpr int FrameHeaderSize = 4;                 // length + type
constexpr int CheckWordSize = 2;
constexpr int MinFrameSize = FrameHeaderSize + CheckWordSize; // a frame with an empty payload
constexpr int PushLimit = MaxBufSize - 32;         // a push is in bounds while the frame holds fewer bytes
constexpr uint16_t FrameCheckConstant = 0x7D2B;

constexpr uint16_t CheckWordFor(uint16_t length) { return static_cast<uint16_t>(length ^ FrameCheckConstant); }

// ---- the library's control messages (u16 on the wire; the dispatcher reads them signed) ----
constexpr uint16_t TypeNewSession = 0xFFFF;        // server: session value [+ key flag, key]; client: security code
constexpr uint16_t TypeHandshakeConfirm = 0xFFFE;
constexpr uint16_t TypeKeepAlive = 0xFFFD;         // empty; dropped by the frame assembler
constexpr uint16_t TypeErrorText = 0xFFFC;
constexpr uint16_t TypeValueA = 0xFFFB;
constexpr uint16_t TypeValueB = 0xFFFA;
constexpr uint16_t TypeAccessRestrictI = 0xFFF8;
constexpr uint16_t TypeAccessRestrictM = 0xFFF7;
constexpr uint32_t LibraryVersion = 0x20091224;    // sent with the value reports

// ---- session handshake ----
// Mixed into the security-code reply; every protocol client is constructed with it.
constexpr int ClientCode = 37;
constexpr uint16_t SessionCheckConstant = 0x3C5A;  // session check = session value XOR this
constexpr uint16_t HandshakeConstant = 0x9E37;     // the server's answer = session value XOR this

constexpr uint8_t FirstCheckByte(uint16_t sessionValue, int clientCode)
{
    return static_cast<uint8_t>((sessionValue & 0xFF) ^ (clientCode & 0xFF) ^ 0x5D);
}

constexpr uint8_t SecondCheckByte(uint16_t sessionValue, int clientCode)
{
    return static_cast<uint8_t>(((sessionValue >> 8) + clientCode * 7) & 0xFF);
}

// ---- frame cipher ----
// The seed integer every protocol client passes to the cipher set-up. The cipher hides the traffic from a
// casual look only: anyone holding this program can compute the keystream.
constexpr int CipherSeed = 740218653;
constexpr uint16_t CipherCrcPolynomial = 0x1021;  // CRC-16, most significant bit first, no final XOR
constexpr int CipherKeyWords = 2048;               // keystream table size (a power of two)
constexpr int CipherCrcSize = 2;                   // CRC bytes appended to an enciphered frame
constexpr int MaxPlainFrameSize = MaxBufSize - CipherCrcSize; // largest frame that can still be enciphered
constexpr int MinCipherFrameSize = MinFrameSize + CipherCrcSize;

// The fixed byte mixing that turns the session key of the new-session message into the session word.
constexpr uint32_t MixSessionKey(uint32_t key)
{
    const uint32_t b0 = key & 0xFF, b1 = (key >> 8) & 0xFF, b2 = (key >> 16) & 0xFF, b3 = key >> 24;
    return ((b2 ^ 0xC5) << 0) | ((b0 ^ 0x19) << 8) | ((b3 ^ 0x3F) << 16) | ((b1 ^ 0x6A) << 24);
}

} // namespace wire
