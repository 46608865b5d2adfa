#pragma once
// The scrambling of the resource check's settings, shared with the account server: a scrambled text is
// the exclusive-or with the key's XOR byte of (a shuffled copy of the key's 95-character alphabet, a key
// character, the text rotated through that alphabet). It hides the settings from a casual look; it is
// no protection against anyone who holds the key.
//
// The key (alphabet, XOR byte, step) is the server's too. It is not built in: it comes from the
// program's settings file (ReadScrambleKey) and is installed once with SetScrambleKey. Without a valid
// key installed, every scramble and unscramble fails.
//
// Thread-safe: the key is copied under a lock by each call; the shuffle draws from a generator of its
// own, so the C library's rand() sequence is never touched.

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kScrambleAlphabetSize = 95; // N

struct sSCRAMBLE_KEY
{
    std::string strAlphabet; // N distinct printable characters (0x20 to 0x7E), in the server's order
    uint8_t nXorByte = 0;
    int32_t nStep = 0;       // above 0
};

bool IsValidScrambleKey(const sSCRAMBLE_KEY& kKey);
// Installs a copy of a valid key and returns true; an invalid key or null removes the key (false).
bool SetScrambleKey(const sSCRAMBLE_KEY* pKey);
bool HasScrambleKey();
// The key of section "ResourceCheck" of an ini file, in hexadecimal: "Alphabet" (2 x N digits),
// "XorByte" (2 digits), "Step" (up to 8 digits). False when a value is missing, malformed or the key is
// invalid.
bool ReadScrambleKey(const char* szIniPath, sSCRAMBLE_KEY& kOut);

// false when a character cannot be rotated (absent from the alphabet where its shift is not 0, or a
// zero byte) or no key is installed. `strScrambled` holds N + 1 + length bytes.
bool ScrambleText(const std::string& strPlain, std::string& strScrambled);
// false when the text is not longer than N bytes, nothing follows the alphabet, a character is not in
// the text's alphabet, or no key is installed.
bool UnscrambleText(const std::string& strScrambled, std::string& strPlain);
// Two hexadecimal digits per byte (a trailing odd digit is ignored), then UnscrambleText.
bool UnscrambleHexText(const std::string& strHex, std::string& strPlain);

// --- building blocks ---
// Appends every input byte combined with the installed key's XOR byte (nothing without a key).
void XorBytes(const std::string& strInput, std::string& strOutput);
// Each whole pair of characters read as a base-16 number (its leading hexadecimal digits; 0 when it has
// none), low byte appended; a trailing odd character is ignored.
std::string HexToBytes(const std::string& strHex);
// The installed alphabet, shuffled by N swaps of two different random places; empty without a key.
void ShuffleAlphabet(std::string& strAlphabet);
// Writes the key character, then each character shifted by S(p) = step x (p + 1) - L - K places in the
// alphabet (unchanged where S(p) is 0). 0, or -1 when a character cannot be rotated.
int RotateEncode(const std::string& strAlphabet, const std::string& strText, std::string& strOut);
// The inverse, for a text that starts with its key character and ends at its first zero byte.
int RotateDecode(const std::string& strAlphabet, const std::string& strRotated, std::string& strOut);
