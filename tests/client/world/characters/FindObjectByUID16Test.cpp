// The look-up from a 16-bit object id to the world object: which ids ask which table.
#include "WorldTestSupport.h"

#include "client/object/CsC_AvObject.h"
#include "client/world/characters/FindObjectByUID16.h"

#include <gtest/gtest.h>

namespace {

// The character seam's fake with the given object as the tamer at index 5 (key class 2).
void PlaceTamer5(test::FakeCharacters& kSeam, CsC_AvObject& kTamer)
{
    // Together with key class 2 this makes the id 0x2005: the class sits in bits 12 to 14 and the
    // index in the low 12 bits.
    kTamer.m_nIDX = 5;
    kSeam.Place(2, kTamer);
}

} // namespace

TEST(FindObjectByUID16, IdZeroAndClassSixAnswerNullWithoutAskingAnyTable)
{
    CsC_AvObject kTamer;
    test::FakeCharacters kSeam;
    PlaceTamer5(kSeam, kTamer);
    EXPECT_EQ(FindObjectByUID16(0), nullptr);
    EXPECT_EQ(FindObjectByUID16(0x6005), nullptr) << "class 6, index 5: the tamer's index in another class";
    EXPECT_EQ(FindObjectByUID16(0x0005), nullptr) << "class 0";
    // Null alone could also come from a search that missed. The empty list proves that these ids
    // were turned away before a table was asked.
    EXPECT_TRUE(kSeam.kLookups.empty());
}

TEST(FindObjectByUID16, CharacterClassesAskTheCharacterTablesByClassAndIndex)
{
    CsC_AvObject kTamer;
    test::FakeCharacters kSeam;
    PlaceTamer5(kSeam, kTamer);
    EXPECT_EQ(FindObjectByUID16(0x2005), &kTamer);
    EXPECT_EQ(FindObjectByUID16(0x1005), nullptr);
    // The largest index that fits: 0x4FFF splits into class 4 and index 0xFFF.
    EXPECT_EQ(FindObjectByUID16(0x4FFF), nullptr);
    EXPECT_EQ(FindObjectByUID16(0x7001), nullptr);
    // The list holds the misses too and is in call order, so it also shows that one id causes
    // exactly one look-up.
    const std::vector<std::pair<uint32_t, uint32_t>> kExpected = {{2, 5}, {1, 5}, {4, 0xFFF}, {7, 1}};
    EXPECT_EQ(kSeam.kLookups, kExpected);
}

TEST(FindObjectByUID16, ItemsAndNpcsAreNotCharactersAndBit15IsDropped)
{
    CsC_AvObject kTamer;
    test::FakeCharacters kSeam;
    PlaceTamer5(kSeam, kTamer);
    EXPECT_EQ(FindObjectByUID16(0x3005), nullptr) << "a dropped item";
    EXPECT_EQ(FindObjectByUID16(0x5005), nullptr) << "an NPC";
    EXPECT_TRUE(kSeam.kLookups.empty());
    // 0xA005 without 0x8000 is 0x2005, so the id reaches class 2, index 5.
    EXPECT_EQ(FindObjectByUID16(0xA005), &kTamer) << "bit 15 is not part of the object id";
}

TEST(FindObjectByUID16, WithoutCharactersEveryIdIsNull)
{
    // The same id finds the tamer in the tests above; here no FakeCharacters is set up to answer
    // it.
    EXPECT_EQ(FindObjectByUID16(0x2005), nullptr);
}
