#pragma once
// A scrambling key for the tests of the resource check, installed for one test's lifetime, and the
// helpers that write it (and a log server) into a settings file as the shipped one holds them.

#include "client/shell/integrity/SettingsScrambler.h"

#include <gtest/gtest.h>

#include <string>

namespace integrity_test {

// Printable ASCII from the middle outwards: a fixed order of every character once.
inline std::string TestAlphabet()
{
    std::string strAlphabet;
    for (int i = 0; i < 95; ++i)
        strAlphabet.push_back(static_cast<char>(0x20 + (i * 37) % 95)); // 37 and 95 are coprime
    return strAlphabet;
}

inline sSCRAMBLE_KEY TestKey()
{
    sSCRAMBLE_KEY kKey;
    kKey.strAlphabet = TestAlphabet();
    kKey.nXorByte = 0xA7;
    kKey.nStep = 11;
    return kKey;
}

inline std::string ToHex(const std::string& strBytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string strHex;
    for (char c : strBytes) {
        strHex.push_back(kDigits[(static_cast<unsigned char>(c) >> 4) & 0xF]);
        strHex.push_back(kDigits[static_cast<unsigned char>(c) & 0xF]);
    }
    return strHex;
}

// Scrambled with the installed key; fails the test when it cannot be.
inline std::string Scramble(const std::string& strPlain)
{
    std::string strScrambled;
    EXPECT_TRUE(ScrambleText(strPlain, strScrambled)) << strPlain;
    return strScrambled;
}

// Installs TestKey for the scope; removes every key afterwards.
class ScopedTestKey
{
public:
    ScopedTestKey()
    {
        const sSCRAMBLE_KEY kKey = TestKey();
        EXPECT_TRUE(SetScrambleKey(&kKey));
    }
    ~ScopedTestKey() { SetScrambleKey(nullptr); }
    ScopedTestKey(const ScopedTestKey&) = delete;
    ScopedTestKey& operator=(const ScopedTestKey&) = delete;
};

// The lines of section "ResourceCheck" holding TestKey.
inline std::string KeySection()
{
    const sSCRAMBLE_KEY kKey = TestKey();
    return "[ResourceCheck]\r\nAlphabet=" + ToHex(kKey.strAlphabet) + "\r\nXorByte=A7\r\nStep=B\r\n";
}

} // namespace integrity_test
