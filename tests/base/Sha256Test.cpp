/*
 * Checks the hash against known digests and then as a stream, where Update takes the message in
 * pieces and Final writes the digest and makes the object ready for a new message. The one-call
 * helpers return the digest as uppercase hex and serve as the reference for the split messages.
 */
#include "base/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Sha256, MatchesTheFips180Vectors)
{
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {"", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "CF5B16A778AF8380036CE59E7B0492370B249B11E8F07A51AFAC45037AFEE9D1"},
        {std::string(1000000, 'a'), "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},
    };
    for (const auto& c : cases) {
        // The third message has 56 bytes, too many for the padding to fit in the same 64-byte
        // block, so it takes a second one.
        EXPECT_EQ(c.digest, Sha256HexString(c.message)) << "message of " << c.message.size() << " bytes";
        EXPECT_EQ(c.digest, Sha256HexStringOfBytes(c.message.data(), c.message.size()));
    }
}

// Lengths around the padding boundaries (55, 56, 63, 64 bytes) fed in pieces must give the digest
// of the same bytes fed at once.
TEST(Sha256, GivesTheSameDigestWhateverTheUpdateSplit)
{
    std::string message;
    // The factor 7 is odd, so the 200 byte values all differ and a lost or swapped byte changes
    // the input.
    for (int i = 0; i < 200; ++i)
        message.push_back(static_cast<char>(i * 7 + 3));
    // Padding adds at least 9 bytes: 55 + 9 fills one block exactly, while 56 needs another. 119
    // and 120 do the same for the second block.
    for (size_t length : {0u, 1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 200u}) {
        const std::string whole = Sha256HexStringOfBytes(message.data(), length);
        // The cut at 0 makes the first Update empty, and for length 65 the last cut makes the
        // second one empty.
        for (size_t cut = 0; cut <= length; cut += 13) {
            Sha256 hash;
            hash.Update(message.data(), cut);
            hash.Update(message.data() + cut, length - cut);
            uint8_t digest[Sha256::kDigestSize];
            hash.Final(digest);
            std::string hex;
            for (uint8_t b : digest) {
                static const char kDigits[] = "0123456789ABCDEF";
                // High half first, so 0xBA becomes "BA" as in the helper's text.
                hex.push_back(kDigits[b >> 4]);
                hex.push_back(kDigits[b & 15]);
            }
            EXPECT_EQ(whole, hex) << "length " << length << " cut at " << cut;
        }
    }
}

TEST(Sha256, StartsAgainAfterFinal)
{
    Sha256 hash;
    // Leaves a finished message behind; any state kept from it would change the digest of "abc".
    hash.Update("junk", 4);
    uint8_t digest[Sha256::kDigestSize];
    hash.Final(digest);
    hash.Update("abc", 3);
    hash.Final(digest);
    // First and last byte of the "abc" digest, BA to AD.
    EXPECT_EQ(0xBA, digest[0]);
    EXPECT_EQ(0xAD, digest[31]);
}

} // namespace
