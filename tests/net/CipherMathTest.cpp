// The fixed functions the cipher shares with the servers: FNV-1a, MT19937 with the old seeding, CRC-16.
#include "net/WireProtocol.h"
#include "net/client/Fnv1a64.h"
#include "net/client/cCipherState.h"
#include "net/client/cMersenneTwister.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

TEST(Fnv1a64, MatchesThePublishedFunctionForAscii)
{
    EXPECT_EQ(0xCBF29CE484222325ull, Fnv1a64("", 0));
    EXPECT_EQ(0xAF63DC4C8601EC8Cull, Fnv1a64("a", 1));
    EXPECT_EQ(0x85944171F73967E8ull, Fnv1a64("foobar", 6));
}

// Each byte is widened as a signed char before the XOR: 0x80 becomes 0xFFFFFFFFFFFFFF80 and flips
// the upper 56 bits of the hash too. Bytes below 0x80 are unaffected, which is why the ASCII
// values above still match the published function.
TEST(Fnv1a64, SignExtendsHighBytesAsTheServersDo)
{
    const unsigned char high[] = {0x80};
    EXPECT_EQ(0x509C0CB379FDEC5Full, Fnv1a64(high, 1)) << "the published function gives 0xAF643D4C8602915F";
    const unsigned char korean[] = {0xC7, 0xD1};
    EXPECT_EQ(0x081A9B07B4D6FE55ull, Fnv1a64(korean, 2));
}

// The longest case is "-2147483648" three times, 33 characters, of which 31 and a terminator fill
// the 32 bytes.
TEST(Fnv1a64, SeedHashHashesTheSeedWrittenThreeTimes)
{
    EXPECT_EQ(0xB37FB7C9u, CipherSeedHash(740218653)); // "740218653740218653740218653"
    EXPECT_EQ(0x2B721D37u, CipherSeedHash(-1));        // "-1-1-1"
    EXPECT_EQ(0x1D60F747u, CipherSeedHash(0));
    // Three of the longest numbers do not fit 32 bytes: the text is cut to 31 characters, not overrun.
    EXPECT_EQ(0xA064D165u, CipherSeedHash(-2147483647 - 1));
}

TEST(cMersenneTwister, UsesTheOriginalSeedingByMultiplier69069)
{
    cMersenneTwister twister(4357);
    EXPECT_EQ(0xD13C8AF5u, twister.Next());
    EXPECT_EQ(0xFFC27482u, twister.Next());
    EXPECT_EQ(0x82A6958Bu, twister.Next());
    // Three outputs are checked and 996 are discarded here, so the next call gives number 1000.
    // MT19937 makes 624 outputs per twist, which puts that one in the second block.
    for (int i = 3; i < 999; ++i)
        twister.Next();
    EXPECT_EQ(0x4E087DA7u, twister.Next()) << "the 1000th output, after a second twist";
}

TEST(cMersenneTwister, TwistAndTemperingMatchTheStandardEngine)
{
    // Give both generators the same state (the standard engine's own seeding) and compare three twists.
    std::mt19937 reference(5489u);
    uint32_t state[cMersenneTwister::StateWords];
    state[0] = 5489u;
    for (uint32_t i = 1; i < cMersenneTwister::StateWords; ++i)
        state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
    // The seed 0 has no effect, because SetState replaces the whole state. The standard engine
    // twists before its first output, so the first Next after SetState has to do the same for the
    // two to agree.
    cMersenneTwister twister(0);
    twister.SetState(state);
    for (int i = 0; i < 3 * cMersenneTwister::StateWords; ++i)
        ASSERT_EQ(reference(), twister.Next()) << "output " << i;
}

TEST(cCipherState, CrcIsMsbFirstWithTheSessionStart)
{
    cCipherState cipher;
    const auto* text = reinterpret_cast<const uint8_t*>("123456789");
    EXPECT_EQ(0x31C3, cipher.Crc16(text, 9, 0x0000));
    EXPECT_EQ(0x29B1, cipher.Crc16(text, 9, 0xFFFF));
    // Appending the CRC high byte first makes the CRC over both come out 0, from any start.
    for (uint16_t start : {uint16_t{0}, uint16_t{0x1D2E}, uint16_t{0xFFFF}}) {
        // The start value must be the same in both calls; the CRC bytes then cancel what is left
        // in the register.
        const uint16_t c = cipher.Crc16(text, 9, start);
        const uint8_t withCrc[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', static_cast<uint8_t>(c >> 8),
                                   static_cast<uint8_t>(c)};
        EXPECT_EQ(0, cipher.Crc16(withCrc, 11, start));
    }
}

// The table is compared with a separate twister given the same seed, so a skipped or repeated
// output shows up at its index.
TEST(cCipherState, KeyTableIsTheFirst2048OutputsOfTheSeededTwister)
{
    cCipherState cipher;
    cipher.BuildKeyTable(0xB37FB7C9u);
    cMersenneTwister twister(0xB37FB7C9u);
    for (int i = 0; i < wire::CipherKeyWords; ++i)
        ASSERT_EQ(twister.Next(), cipher.GetKeyWord(i)) << i;
    EXPECT_EQ(0u, cipher.GetKeyIndex());
}

// The state is the mixed key XOR the seed given to BuildKeyTable. Its low 11 bits give the key
// index and its low 16 bits the CRC start: a state of 0x0001ABCD would give index 973 (0x3CD) and
// start 0xABCD.
TEST(cCipherState, SessionStartsFromTheMixedKeyAndTheSeedHash)
{
    cCipherState cipher;
    cipher.BuildKeyTable(0x12345678u);
    cipher.StartSession(0xCAFEF00Du);
    const uint32_t word = wire::MixSessionKey(0xCAFEF00Du);
    EXPECT_EQ(word, cipher.GetSessionWord());
    EXPECT_EQ(word ^ 0x12345678u, cipher.GetSessionState());
    EXPECT_EQ((word ^ 0x12345678u) % 2048, cipher.GetKeyIndex());
    EXPECT_EQ((word ^ 0x12345678u) & 0xFFFF, cipher.GetCrcStart());
}
