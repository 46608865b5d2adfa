#pragma once
// Field kinds of the account, gate and game messages that the network library's cPacket does not write
// or read by itself. Texts travel in code page 949 as `str` (a length byte, the bytes and a zero; an empty
// text is the single byte 0); the program holds them as UTF-16 and converts here, at the edge.
//
// The integer, record, raw-byte and narrow-text pushes and pops, the block read and the write-limit report
// are cPacket's own (net/packet/cPacket.h).

#include <cstddef>

class cPacket;

// A narrow C text (code page 949) as `str`; null is the empty text.
void PushCString(cPacket& kPacket, const char* szText);
// A UTF-16 C text converted to code page 949, as `str`; null is the empty text.
void PushWideCString(cPacket& kPacket, const wchar_t* szText);

// A `str` converted from code page 949 into a wide array of uCount units, cut to uCount - 1 units and
// always terminated. A text that runs past the frame reads as empty (cPacket's rule).
void PopWideText(cPacket& kPacket, wchar_t* szOut, size_t uCount);
template <size_t N> void PopWideText(cPacket& kPacket, wchar_t (&szOut)[N])
{
    PopWideText(kPacket, szOut, N);
}

// A `str` into a fixed narrow area of uSize bytes (code page 949): cut to whole characters of at most
// uSize - 1 bytes and always terminated; the rest of the area is zeros. A text that runs past the frame
// reads as empty (cPacket's rule).
void PopNarrowText(cPacket& kPacket, char* szOut, size_t uSize);
template <size_t N> void PopNarrowText(cPacket& kPacket, char (&szOut)[N])
{
    PopNarrowText(kPacket, szOut, N);
}

// True, with a network-log line under szFunction (the type and the length, never a field), when a read
// of the frame ran past its end since the frame's reading began: the handler then drops the message
// rather than act on zeros.
bool IsShortFrame(const cPacket& kPacket, const char* szFunction);

// The account password of a protected request (character and partner deletion, spirit conversion) as
// `str`: the text in code page 949, or its MD5 digest in 32 lower-case hexadecimal characters when the
// edition asks for digests (CServiceConfig::UsesPasswordDigest). A null text pushes nothing and gives
// false: the sender then sends nothing.
bool PushAccountPassword(cPacket& kPacket, const wchar_t* szPassword);

// A second password as `chars[33]`: its MD5 digest (over the code-page-949 bytes) in 32 lower-case
// hexadecimal characters and a zero. A null text pushes nothing and gives false.
bool PushSecondPassword(cPacket& kPacket, const char* szPassword);
bool PushSecondPassword(cPacket& kPacket, const wchar_t* szPassword);

// Wipes a buffer that held a password or a token, so that no copy outlives its use.
void WipeSecret(void* pBuffer, size_t uSize);
