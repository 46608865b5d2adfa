// The settings scrambler shared with the account server.
#include "client/shell/integrity/SettingsScrambler.h"

#include "IntegrityTestKey.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

using integrity_test::Scramble;
using integrity_test::ScopedTestKey;
using integrity_test::TestAlphabet;
using integrity_test::ToHex;

// Round trip through both directions. The empty text is included because it still yields the
// alphabet and a key character, so it differs from a scrambled text that lacks its rotated part.
TEST(SettingsScrambler, EveryScrambledTextUnscramblesToItsPlainText)
{
    ScopedTestKey key;
    std::string strPrintable;
    // 0x20 to 0x7E are 95 characters, as many as the alphabet has places, so this one text sends
    // each printable character through the rotation once.
    for (int c = 0x20; c <= 0x7E; ++c)
        strPrintable.push_back(static_cast<char>(c));
    // By the shift formula worked out further down, 11 (p + 1) - L - K, the 600-character text
    // starts at -589 - K and ends at 6000 - K. Both lie many times 95 away from zero, so the
    // wrap-around has to hold for large negative and large positive shifts.
    const std::string texts[] = {
        "",
        "a",
        "host,21,user,pass",
        "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF,ftp.example,2121,list,pw,/lists/,"
        "hash.gz,log.example,21,loguser,logpw,Orv/,HashLog",
        strPrintable,
        std::string(600, 'z'), // shifts far beyond the alphabet's length
    };
    for (const std::string& strText : texts) {
        const std::string strScrambled = Scramble(strText);
        // The size is fixed by the layout: 95 bytes of shuffled alphabet, one key character, then
        // one byte for each text character. A text of 600 characters gives 696 bytes.
        EXPECT_EQ(kScrambleAlphabetSize + 1 + strText.size(), strScrambled.size()) << strText;
        std::string strPlain;
        EXPECT_TRUE(UnscrambleText(strScrambled, strPlain)) << strText;
        EXPECT_EQ(strText, strPlain);
    }
}

TEST(SettingsScrambler, TwoScramblesOfOneTextDifferAndBothUnscramble)
{
    ScopedTestKey key;
    const std::string strFirst = Scramble("same text,1,2");
    const std::string strSecond = Scramble("same text,1,2");
    // The shuffled alphabet travels inside the scrambled text, which is why both results can be
    // read back although they differ.
    EXPECT_NE(strFirst, strSecond) << "each scramble shuffles its alphabet anew";
    std::string strPlain;
    EXPECT_TRUE(UnscrambleText(strFirst, strPlain));
    EXPECT_EQ("same text,1,2", strPlain);
    EXPECT_TRUE(UnscrambleText(strSecond, strPlain));
    EXPECT_EQ("same text,1,2", strPlain);
}

// Takes the layers apart one at a time: first the XOR, then the alphabet prefix, then the rotation
// on a fixed alphabet whose result can be worked out by hand.
TEST(SettingsScrambler, TheScrambledTextIsTheXorOfAShuffledAlphabetTheKeyAndTheRotation)
{
    ScopedTestKey key;
    std::string strClear;
    // Applying the same XOR a second time undoes it, so XorBytes also serves to uncover the clear
    // layout.
    XorBytes(Scramble("Hi,21"), strClear);
    // The 6 is the key character plus the five characters of the text.
    ASSERT_EQ(kScrambleAlphabetSize + 6, strClear.size());
    const std::string strPrefix = strClear.substr(0, kScrambleAlphabetSize);
    const std::string strKeyAlphabet = TestAlphabet();
    // Multisets compare the characters with their counts but without their order, so a lost or
    // doubled character fails while a shuffle passes.
    EXPECT_EQ(std::multiset<char>(strKeyAlphabet.begin(), strKeyAlphabet.end()),
              std::multiset<char>(strPrefix.begin(), strPrefix.end()))
        << "the prefix is a permutation of the key's alphabet";

    // The rotation by hand, over the plain printable alphabet with step 11: the bytes sum to 320, so
    // the key is A[320 mod 95] = A[35] = 'C' (67); S(p) = 11 (p + 1) - 5 - 67 = -61, -50, -39, -28, -17.
    std::string strAlphabet;
    for (int c = 0x20; c <= 0x7E; ++c)
        strAlphabet.push_back(static_cast<char>(c));
    std::string strRotated;
    // RotateEncode takes its alphabet as an argument, so the result does not depend on a shuffle.
    // 'H' has index 40, and 40 - 61 = -21 wraps to 74, which is 'j'; '1' has index 17, and 17 - 17
    // = 0 gives the space at the end. The leading 'C' is the key, stored so that decoding can
    // repeat the shifts.
    ASSERT_EQ(0, RotateEncode(strAlphabet, "Hi,21", strRotated));
    EXPECT_EQ("Cj7du ", strRotated);
    std::string strBack;
    ASSERT_EQ(0, RotateDecode(strAlphabet, strRotated, strBack));
    EXPECT_EQ("Hi,21", strBack);
}

TEST(SettingsScrambler, TextsWithoutARotatedPartFail)
{
    ScopedTestKey key;
    // The output starts non-empty so that the check after the first failure can show that a failed
    // call clears it.
    std::string strPlain = "left alone";
    std::string strExactlyN;
    // Exactly one alphabet and nothing behind it: even an empty text would need one more byte for
    // its key character.
    XorBytes(TestAlphabet(), strExactlyN);
    EXPECT_FALSE(UnscrambleText(strExactlyN, strPlain));
    EXPECT_TRUE(strPlain.empty());

    std::string strZeroAfter;
    // Here bytes do follow the alphabet, but the rotated part ends at its first zero byte and is
    // therefore empty.
    XorBytes(TestAlphabet() + std::string(1, '\0') + "abc", strZeroAfter);
    EXPECT_FALSE(UnscrambleText(strZeroAfter, strPlain)) << "nothing before the first zero byte";
    EXPECT_FALSE(UnscrambleText("", strPlain));
}

// A character that is not in the alphabet has no index to shift from, so it can only pass
// unchanged, which is right just when its shift is 0.
TEST(SettingsScrambler, ACharacterOutsideTheAlphabetRotatesOnlyWhereItsShiftIsZero)
{
    ScopedTestKey key;
    const std::string strAlphabet = TestAlphabet();
    // Texts of one filler character with one byte 0x80 last; the shift of the last place is
    // 11 L - L - K = 10 L - K, with K = A[sum mod 95]: look for a length that makes it 0 and one that
    // does not.
    bool bZeroSeen = false;
    bool bNonZeroSeen = false;
    // Each of the 95 fillers is tried with each length from 1 to 12; case 13 is length 2 with
    // filler '!'. K is a printable code of at most 126, so 10 L can equal it only up to L = 12.
    for (size_t uCase = 0; uCase < 95 * 12; ++uCase) {
        const size_t uLength = 1 + uCase % 12;
        const std::string strText = std::string(uLength - 1, static_cast<char>(0x20 + uCase / 12)) + '\x80';
        uint32_t uSum = 0;
        // The sign extension matters: 0x80 is added as -128 and wraps in 32 bits. Alone it sums to
        // 4294967168, whose remainder by 95 is 68, whereas adding it as 128 would give 33.
        for (char c : strText)
            uSum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
        const int nKey = static_cast<int8_t>(strAlphabet[uSum % 95]);
        const bool bZeroShift = 10 * static_cast<int>(uLength) - nKey == 0;
        std::string strRotated;
        const int iResult = RotateEncode(strAlphabet, strText, strRotated);
        if (bZeroShift) {
            bZeroSeen = true;
            ASSERT_EQ(0, iResult) << strText;
            std::string strScrambled;
            // Builds a scrambled text by hand with the alphabet unshuffled, since any order works
            // as long as text and prefix agree.
            XorBytes(strAlphabet + strRotated, strScrambled);
            std::string strPlain;
            EXPECT_TRUE(UnscrambleText(strScrambled, strPlain));
            EXPECT_EQ(strText, strPlain);
        } else {
            bNonZeroSeen = true;
            EXPECT_EQ(-1, iResult) << strText;
        }
    }
    EXPECT_TRUE(bZeroSeen) << "no length of the search gave a zero shift";
    EXPECT_TRUE(bNonZeroSeen);
    std::string strScrambled;
    // The explicit length 3 keeps the zero inside the string; without it the text would end after
    // the 'a'.
    EXPECT_FALSE(ScrambleText(std::string("a\0b", 3), strScrambled)) << "a zero byte cannot be carried";
}

TEST(SettingsScrambler, ACharacterMissingFromTheTextsAlphabetFailsTheUnscramble)
{
    ScopedTestKey key;
    // One rotated character with the key 'A': its shift is 11 - 1 - 65, not 0, so it must be found in
    // the text's alphabet, which here lost it to a second copy of its neighbour.
    std::string strAlphabet = TestAlphabet();
    const char cLost = strAlphabet[10];
    // Overwriting instead of erasing keeps the prefix at 95 bytes, so the failure comes from the
    // missing character and not from a wrong length.
    strAlphabet[10] = strAlphabet[11];
    std::string strScrambled;
    XorBytes(strAlphabet + "A" + cLost, strScrambled);
    std::string strPlain;
    EXPECT_FALSE(UnscrambleText(strScrambled, strPlain));

    strScrambled.clear();
    // Counter-check with the same key character and rotated byte, which shows that the damaged
    // alphabet alone caused the failure above.
    XorBytes(TestAlphabet() + "A" + cLost, strScrambled);
    EXPECT_TRUE(UnscrambleText(strScrambled, strPlain)) << "the same text with the whole alphabet";
}

TEST(SettingsScrambler, HexFormIgnoresATrailingOddDigit)
{
    ScopedTestKey key;
    const std::string strHex = ToHex(Scramble("log.example.net"));
    std::string strPlain;
    EXPECT_TRUE(UnscrambleHexText(strHex, strPlain));
    EXPECT_EQ("log.example.net", strPlain);
    EXPECT_TRUE(UnscrambleHexText(strHex + "F", strPlain));
    EXPECT_EQ("log.example.net", strPlain);
    // 190 digits are the 95 alphabet bytes alone, so the hex form fails for want of a rotated part
    // just as the raw form does.
    EXPECT_FALSE(UnscrambleHexText(strHex.substr(0, 2 * kScrambleAlphabetSize), strPlain));

    // Two digits make a byte and a digit left over is dropped. A pair is read up to its first
    // character that is not hex, so "1z" gives 1 and not 0x10, and "zz" gives a zero byte instead
    // of an error.
    const struct {
        const char* szHex;
        std::string kBytes;
    } cases[] = {
        {"", ""}, {"4", ""}, {"41", "A"}, {"4142F", "AB"}, {"ff00", std::string("\xFF\0", 2)},
        {"zz", std::string(1, '\0')}, {"1z", "\x01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.kBytes, HexToBytes(c.szHex)) << c.szHex;
}

TEST(SettingsScrambler, ScramblingLeavesTheSequenceOfRandUntouched)
{
    ScopedTestKey key;
    srand(1234);
    const int nExpected = rand();
    // Seeding again rewinds the sequence, so the next rand() must repeat nExpected unless
    // scrambling drew from it or reseeded it.
    srand(1234);
    Scramble("anything at all");
    EXPECT_EQ(nExpected, rand());
}

TEST(SettingsScrambler, WithoutAValidKeyEverythingFails)
{
    {
        // The key lasts only as long as this block; the checks after it run with none installed.
        ScopedTestKey key;
        ASSERT_TRUE(HasScrambleKey());
    }
    EXPECT_FALSE(HasScrambleKey());
    std::string strOut;
    EXPECT_FALSE(ScrambleText("abc", strOut));
    // 120 bytes are more than the 96 a scrambled text needs at least, so its length cannot be the
    // reason for the failure.
    std::string strAny(120, 'x');
    EXPECT_FALSE(UnscrambleText(strAny, strOut));

    // Each bad key is a copy of the good one with a single change, so each rejection can be traced
    // to one rule: 95 characters, no repeats, printable only, and a step above zero.
    const sSCRAMBLE_KEY kGood = integrity_test::TestKey();
    sSCRAMBLE_KEY kShort = kGood;
    kShort.strAlphabet.pop_back();
    sSCRAMBLE_KEY kTwice = kGood;
    kTwice.strAlphabet[1] = kTwice.strAlphabet[0];
    sSCRAMBLE_KEY kUnprintable = kGood;
    kUnprintable.strAlphabet[5] = '\t';
    sSCRAMBLE_KEY kNoStep = kGood;
    kNoStep.nStep = 0;
    sSCRAMBLE_KEY kBackStep = kGood;
    kBackStep.nStep = -3;
    for (const sSCRAMBLE_KEY* pBad : {&kShort, &kTwice, &kUnprintable, &kNoStep, &kBackStep}) {
        EXPECT_FALSE(IsValidScrambleKey(*pBad));
        // A rejected key must not be stored either, so HasScrambleKey stays false after each
        // attempt.
        EXPECT_FALSE(SetScrambleKey(pBad));
        EXPECT_FALSE(HasScrambleKey());
    }
    EXPECT_TRUE(IsValidScrambleKey(kGood));
}

TEST(SettingsScrambler, TheKeyIsReadFromTheSettingsFile)
{
    test::TempDir dir;
    const std::string strGood = integrity_test::KeySection();
    sSCRAMBLE_KEY kKey;
    ASSERT_TRUE(ReadScrambleKey(dir.WriteFile("good.ini", strGood).string().c_str(), kKey));
    EXPECT_EQ(TestAlphabet(), kKey.strAlphabet);
    EXPECT_EQ(0xA7, kKey.nXorByte);
    // The file holds its numbers in hex, so a step of 11 is written there as B.
    EXPECT_EQ(11, kKey.nStep);

    const std::string strAlphabetHex = ToHex(TestAlphabet());
    // Cutting two hex digits leaves 94 characters. The last entry puts the first character in
    // front of the first 94, which keeps the count at 95 and leaves the repeat as the fault.
    const struct {
        const char* szName;
        std::string kText;
    } bad[] = {
        {"no section", ""},
        {"no step", "[ResourceCheck]\r\nAlphabet=" + strAlphabetHex + "\r\nXorByte=A7\r\n"},
        {"step 0", "[ResourceCheck]\r\nAlphabet=" + strAlphabetHex + "\r\nXorByte=A7\r\nStep=0\r\n"},
        {"step not hex", "[ResourceCheck]\r\nAlphabet=" + strAlphabetHex + "\r\nXorByte=A7\r\nStep=1G\r\n"},
        {"xor of 3 digits", "[ResourceCheck]\r\nAlphabet=" + strAlphabetHex + "\r\nXorByte=A70\r\nStep=B\r\n"},
        {"short alphabet", "[ResourceCheck]\r\nAlphabet=" + strAlphabetHex.substr(2) + "\r\nXorByte=A7\r\nStep=B\r\n"},
        {"alphabet twice a character",
         "[ResourceCheck]\r\nAlphabet=" + strAlphabetHex.substr(0, 2) + strAlphabetHex.substr(0, 188) +
             "\r\nXorByte=A7\r\nStep=B\r\n"},
    };
    for (const auto& c : bad)
        EXPECT_FALSE(ReadScrambleKey(dir.WriteFile(std::string(c.szName) + ".ini", c.kText).string().c_str(), kKey))
            << c.szName;
    EXPECT_FALSE(ReadScrambleKey((dir / "absent.ini").string().c_str(), kKey));
}

} // namespace
