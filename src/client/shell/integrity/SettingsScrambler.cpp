/*
 * Scrambles and unscrambles texts with one process-wide key, which SetScrambleKey has to install
 * first. ScrambleText shuffles the alphabet, rotates the text through it and applies the XOR byte
 * to both; UnscrambleText undoes these steps in reverse. The shuffled alphabet travels at the
 * front of the result, so decoding takes just the step and the XOR byte from the installed key.
 * The building blocks copy the key under the lock and then work without holding it.
 */
#include "client/shell/integrity/SettingsScrambler.h"

#include "net/cIni.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <random>

namespace {

constexpr int kAlphabetSize = static_cast<int>(kScrambleAlphabetSize);

// Guards both g_kKey and g_bHasKey, which must change together.
std::mutex g_kKeyLock;
sSCRAMBLE_KEY g_kKey;
bool g_bHasKey = false;

bool CurrentKey(sSCRAMBLE_KEY& kOut)
{
    std::lock_guard<std::mutex> kGuard(g_kKeyLock);
    if (!g_bHasKey)
        return false;
    kOut = g_kKey;
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsHexText(const std::string& strText)
{
    for (char c : strText)
        if (HexDigit(c) < 0)
            return false;
    // Empty text does not count as hexadecimal, so ReadScrambleKey refuses an empty step.
    return !strText.empty();
}

// S(p) = step x (p + 1) - L - K.
int64_t Shift(int32_t nStep, size_t uPosition, size_t uLength, int8_t nKey)
{
    // Computed in 64 bits because a large step times the position would overflow 32. With step 3,
    // length 2 and key character 'A' (65), the first shift is 3 - 2 - 65 = -64.
    return static_cast<int64_t>(nStep) * static_cast<int64_t>(uPosition + 1) - static_cast<int64_t>(uLength) -
           static_cast<int64_t>(nKey);
}

int FindInAlphabet(const std::string& strAlphabet, char c)
{
    const size_t uEnd = strAlphabet.size() < kScrambleAlphabetSize ? strAlphabet.size() : kScrambleAlphabetSize;
    for (size_t m = 0; m < uEnd; ++m)
        if (strAlphabet[m] == c)
            return static_cast<int>(m);
    return -1;
}

// The remainder keeps the sign of a negative index, so N is added back: -54 becomes 41, and 105
// becomes 10.
int WrapIndex(int64_t nIndex)
{
    nIndex %= kAlphabetSize;
    while (nIndex < 0)
        nIndex += kAlphabetSize;
    return static_cast<int>(nIndex);
}

// Each thread its own generator, seeded once: scrambles in the same second still differ.
std::mt19937& ShuffleGenerator()
{
    thread_local std::mt19937 kGenerator([] {
        std::random_device kDevice;
        const auto uNow = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        std::seed_seq kSeed{kDevice(), kDevice(), uNow};
        return std::mt19937(kSeed);
    }());
    return kGenerator;
}

} // namespace

bool IsValidScrambleKey(const sSCRAMBLE_KEY& kKey)
{
    if (kKey.strAlphabet.size() != kScrambleAlphabetSize || kKey.nStep <= 0)
        return false;
    // The characters must be distinct, or FindInAlphabet's first match could be the wrong place
    // and decoding would not invert encoding.
    bool abSeen[256] = {};
    for (char c : kKey.strAlphabet) {
        const unsigned char uByte = static_cast<unsigned char>(c);
        if (uByte < 0x20 || uByte > 0x7E || abSeen[uByte])
            return false;
        abSeen[uByte] = true;
    }
    return true;
}

bool SetScrambleKey(const sSCRAMBLE_KEY* pKey)
{
    std::lock_guard<std::mutex> kGuard(g_kKeyLock);
    // A key is stored after it has passed validation, so code that gets one from CurrentKey need
    // not check it again.
    g_bHasKey = pKey != nullptr && IsValidScrambleKey(*pKey);
    g_kKey = g_bHasKey ? *pKey : sSCRAMBLE_KEY();
    return g_bHasKey;
}

bool HasScrambleKey()
{
    std::lock_guard<std::mutex> kGuard(g_kKeyLock);
    return g_bHasKey;
}

bool ReadScrambleKey(const char* szIniPath, sSCRAMBLE_KEY& kOut)
{
    kOut = sSCRAMBLE_KEY();
    if (szIniPath == nullptr)
        return false;
    cIni kIni(szIniPath);
    const std::string strAlphabet = kIni.GetString("ResourceCheck", "Alphabet");
    const std::string strXor = kIni.GetString("ResourceCheck", "XorByte");
    const std::string strStep = kIni.GetString("ResourceCheck", "Step");
    // The exact two digits of the XOR byte guarantee that HexToBytes gives the one byte read
    // below. Eight digits at most keep the step within 32 bits.
    if (strAlphabet.size() != 2 * kScrambleAlphabetSize || !IsHexText(strAlphabet) || strXor.size() != 2 ||
        !IsHexText(strXor) || strStep.size() > 8 || !IsHexText(strStep))
        return false;
    kOut.strAlphabet = HexToBytes(strAlphabet);
    kOut.nXorByte = static_cast<uint8_t>(HexToBytes(strXor)[0]);
    const unsigned long ulStep = std::strtoul(strStep.c_str(), nullptr, 16);
    // A step above the signed range becomes 0, which the validation then refuses, instead of
    // turning negative.
    kOut.nStep = ulStep > 0x7FFFFFFFul ? 0 : static_cast<int32_t>(ulStep);
    return IsValidScrambleKey(kOut);
}

void XorBytes(const std::string& strInput, std::string& strOutput)
{
    sSCRAMBLE_KEY kKey;
    if (!CurrentKey(kKey))
        return;
    strOutput.reserve(strOutput.size() + strInput.size());
    // The same operation scrambles and restores. Output is appended, so callers start with an
    // empty string.
    for (char c : strInput)
        strOutput.push_back(static_cast<char>(static_cast<unsigned char>(c) ^ kKey.nXorByte));
}

std::string HexToBytes(const std::string& strHex)
{
    std::string strBytes;
    strBytes.reserve(strHex.size() / 2);
    for (size_t i = 0; i + 1 < strHex.size(); i += 2) {
        unsigned int uValue = 0;
        // "4a" gives 74, "4G" gives 4 and "G4" gives 0.
        for (size_t j = i; j < i + 2 && HexDigit(strHex[j]) >= 0; ++j)
            uValue = uValue * 16 + static_cast<unsigned int>(HexDigit(strHex[j]));
        strBytes.push_back(static_cast<char>(uValue & 0xFF));
    }
    return strBytes;
}

void ShuffleAlphabet(std::string& strAlphabet)
{
    sSCRAMBLE_KEY kKey;
    strAlphabet.clear();
    if (!CurrentKey(kKey))
        return;
    strAlphabet = kKey.strAlphabet;
    std::mt19937& kGenerator = ShuffleGenerator();
    // Swaps merely reorder the characters, so the result still holds each of them once.
    for (int nSwap = 0; nSwap < kAlphabetSize; ++nSwap) {
        uint32_t i = 0;
        uint32_t j = 0;
        do {
            i = kGenerator() % kScrambleAlphabetSize;
            j = kGenerator() % kScrambleAlphabetSize;
        } while (i == j);
        std::swap(strAlphabet[i], strAlphabet[j]);
    }
}

int RotateEncode(const std::string& strAlphabet, const std::string& strText, std::string& strOut)
{
    sSCRAMBLE_KEY kKey;
    if (!CurrentKey(kKey) || strAlphabet.size() < kScrambleAlphabetSize)
        return -1;
    uint32_t uTotal = 0;
    // Bytes are summed as signed values, whatever the compiler's char is, and the sum wraps at 32
    // bits. "AB" gives 131, and 131 % 95 = 36 picks the character at place 36. The decoder reads
    // this character from the text and does not recompute it.
    for (char c : strText)
        uTotal += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
    const char cKey = strAlphabet[uTotal % kScrambleAlphabetSize];
    strOut.push_back(cKey);
    for (size_t p = 0; p < strText.size(); ++p) {
        // A zero byte would end the text on the way back: it cannot be carried.
        if (strText[p] == '\0')
            return -1;
        const int64_t nShift = Shift(kKey.nStep, p, strText.size(), static_cast<int8_t>(cKey));
        // A shift of exactly 0 skips the alphabet lookup, so even a character outside the alphabet
        // passes at this position.
        if (nShift == 0) {
            strOut.push_back(strText[p]);
            continue;
        }
        const int m = FindInAlphabet(strAlphabet, strText[p]);
        if (m < 0)
            return -1;
        // With a shift of -64, the character at place 10 goes to -54, which wraps to 41.
        strOut.push_back(strAlphabet[WrapIndex(m + nShift)]);
    }
    return 0;
}

int RotateDecode(const std::string& strAlphabet, const std::string& strRotated, std::string& strOut)
{
    sSCRAMBLE_KEY kKey;
    if (!CurrentKey(kKey) || strAlphabet.size() < kScrambleAlphabetSize || strRotated.empty())
        return -1;
    const int8_t nKey = static_cast<int8_t>(strRotated[0]);
    // The search starts behind the key character, so uEnd is at least 1 and the length below
    // cannot underflow. That length is part of every shift, so it must equal the encoder's or all
    // characters come out wrong.
    size_t uEnd = strRotated.find('\0', 1);
    if (uEnd == std::string::npos)
        uEnd = strRotated.size();
    const size_t uLength = uEnd - 1;
    for (size_t p = 0; p < uLength; ++p) {
        const char c = strRotated[p + 1];
        const int64_t nShift = Shift(kKey.nStep, p, uLength, nKey);
        if (nShift == 0) {
            strOut.push_back(c);
            continue;
        }
        const int m = FindInAlphabet(strAlphabet, c);
        if (m < 0)
            return -1;
        // Subtracting the shift reverses the encoder: place 41 with shift -64 gives 105, which
        // wraps back to 10.
        strOut.push_back(strAlphabet[WrapIndex(m - nShift)]);
    }
    return 0;
}

bool ScrambleText(const std::string& strPlain, std::string& strScrambled)
{
    strScrambled.clear();
    std::string strAlphabet;
    ShuffleAlphabet(strAlphabet);
    // ShuffleAlphabet leaves the alphabet empty when no key is installed, and this test catches
    // that.
    if (strAlphabet.size() != kScrambleAlphabetSize)
        return false;
    std::string strRotated;
    if (RotateEncode(strAlphabet, strPlain, strRotated) != 0)
        return false;
    XorBytes(strAlphabet + strRotated, strScrambled);
    return true;
}

bool UnscrambleText(const std::string& strScrambled, std::string& strPlain)
{
    strPlain.clear();
    // Without a key XorBytes would append nothing, and the substr past the alphabet would throw.
    // An empty plain text scrambles to 96 bytes, alphabet and key character, and still passes the
    // size test.
    if (!HasScrambleKey() || strScrambled.size() <= kScrambleAlphabetSize)
        return false;
    std::string strClear;
    XorBytes(strScrambled, strClear);
    const std::string strAlphabet = strClear.substr(0, kScrambleAlphabetSize);
    std::string strRest = strClear.substr(kScrambleAlphabetSize);
    // When no zero byte is found, find returns the largest size_t and the minimum keeps the full
    // length.
    strRest.resize(std::min(strRest.size(), strRest.find('\0')));
    if (strRest.empty())
        return false;
    std::string strDecoded;
    if (RotateDecode(strAlphabet, strRest, strDecoded) != 0)
        return false;
    // Assigned after decoding has succeeded, so a failure leaves strPlain empty and not half
    // decoded.
    strPlain = strDecoded;
    return true;
}

bool UnscrambleHexText(const std::string& strHex, std::string& strPlain)
{
    return UnscrambleText(HexToBytes(strHex), strPlain);
}
