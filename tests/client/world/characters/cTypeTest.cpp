// The object type key: its bit fields, its writers and the local index counters.
#include "client/world/characters/cType.h"

#include <gtest/gtest.h>

namespace {

// Fills the key through whole-word assignment, so a test can start from any bit pattern without
// relying on the field writers it checks.
cType KeyOf(uint32_t uWord)
{
    cType kKey;
    kKey = uWord;
    return kKey;
}

} // namespace

TEST(cType, ReadsIndexClassUidAndTypeIdFromTheirBits)
{
    struct sCase
    {
        uint32_t uKey;
        uint32_t uIDX, uClass, uUID, uTypeID;
    };
    // The index is bits 0 to 11, the class bits 12 to 14, the uid both together (bits 0 to 14) and
    // the type id bits 15 to 31. For 0x2005 the low twelve bits give 5, the next three give 2, and
    // the uid is the whole 0x2005. Type id 80001 doesn't fit in 16 bits, and shifted left by 15 it
    // exceeds a signed 32-bit value, hence the unsigned literals.
    const sCase kCases[] = {
        {0x00000000u, 0, 0, 0, 0},
        {0xFFFFFFFFu, 0xFFF, 7, 0x7FFF, 131071},         // type id of all 17 upper bits: never negative
        {(80001u << 15) | 0x2005u, 5, 2, 0x2005, 80001}, // the player's tamer record, tamer slot 5
        {(31001u << 15) | 0x1FFFu, 0xFFF, 1, 0x1FFF, 31001},
        {0x00008000u, 0, 0, 0, 1},                       // bit 15 is the type id's, not the class's
    };
    for (const sCase& kCase : kCases) {
        const cType kKey = KeyOf(kCase.uKey);
        EXPECT_EQ(kKey.GetIDX(), kCase.uIDX) << std::hex << kCase.uKey;
        EXPECT_EQ(kKey.GetClass(), kCase.uClass) << std::hex << kCase.uKey;
        EXPECT_EQ(kKey.GetUID(), kCase.uUID) << std::hex << kCase.uKey;
        EXPECT_EQ(kKey.GetTypeID(), kCase.uTypeID) << std::hex << kCase.uKey;
    }
}

TEST(cType, WritersReplaceTheirFieldsAndKeepTheRest)
{
    struct sCase
    {
        const char* szWhat;
        uint32_t uBefore;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*pfnWrite)(cType&);
        uint32_t uAfter;
    };
    // Set(0x7FF, 5) builds 5 << 12 | 0x7FF = 0x57FF under the untouched upper bits. Set(0x1001,
    // 0xF) cuts the index to 1 and the class to 7, giving 0x7001, so an oversized value can't
    // spill into the neighbouring field.
    const sCase kCases[] = {
        {"Set keeps the type id", 0xABCD8000u | 0x1234u, [](cType& k) { k.Set(0x7FF, 5); }, 0xABCD8000u | 0x57FFu},
        {"Set masks index and class", 0u, [](cType& k) { k.Set(0x1001, 0xF); }, 0x7001u},
        {"SetUID keeps the type id", 0xFFFF8000u, [](cType& k) { k.SetUID(0x2123); }, 0xFFFFA123u},
        {"SetUID drops bit 15 of the id", 0u, [](cType& k) { k.SetUID(0x8123); }, 0x0123u},
        {"the type id keeps class and index", 0x7FFFu, [](cType& k) { k.SetTypeID(80001); }, (80001u << 15) | 0x7FFFu},
        {"a type id of 0 leaves the field 0", 0x2005u, [](cType& k) { k.SetTypeID(0); }, 0x2005u},
        {"Clear empties the word", 0xFFFFFFFFu, [](cType& k) { k.Clear(); }, 0u},
    };
    for (const sCase& kCase : kCases) {
        cType kKey = KeyOf(kCase.uBefore);
        kCase.pfnWrite(kKey);
        EXPECT_EQ(kKey.GetKey(), kCase.uAfter) << kCase.szWhat;
    }
}

TEST(cType, WholeWordAssignmentStoresTheKeyUnchanged)
{
    cType kKey = KeyOf(0x12345678u);
    EXPECT_EQ(kKey.GetKey(), 0x12345678u);
    const cType kCopy = kKey;
    EXPECT_EQ(kCopy.GetKey(), 0x12345678u);
}

TEST(cType, BareIdsGiveIndexAndFourBitClass)
{
    // A bare id is 16 bits wide, with the index in the low twelve and the class in the upper four:
    // 0xF123 splits into 0x123 and 15.
    EXPECT_EQ(cType::GetIDXOfUID(0xF123), 0x123u);
    EXPECT_EQ(cType::GetClassOfUID(0xF123), 15u) << "four bits, bit 15 included";
    EXPECT_EQ(cType::GetClassOfUID(0x2005), 2u);
    EXPECT_EQ(cType::GetClassOfUID(0x0FFF), 0u) << "ids below 4096 have class 0";
}

// The counters live for the whole run: this is the only test that draws indexes of classes 1 and 2.
TEST(cType, LocalIndexesStartAtOneAndTheirCounterWrapsAt4096)
{
    EXPECT_EQ(cType::NewLocalIDX(1), 1u);
    EXPECT_EQ(cType::NewLocalIDX(9), 2u) << "class 9 is class 1 (three bits)";
    uint32_t uLast = 0;
    // Two indexes were drawn above, so starting at 3 makes the last pass the 4096th draw, where
    // 4096 & 0xFFF is 0. Index 0 therefore does come up, but only at the wrap.
    for (int i = 3; i <= 4096; ++i)
        uLast = cType::NewLocalIDX(1);
    EXPECT_EQ(uLast, 0u) << "the 4096th index of a class";
    EXPECT_EQ(cType::NewLocalIDX(1), 1u) << "then they repeat";
    EXPECT_EQ(cType::NewLocalIDX(2), 1u) << "class 2 has its own counter, untouched by class 1";
}

TEST(cType, SetMasksAnOversizedIndexAndClass)
{
    cType kKey;
    kKey.Clear();
    // 0x1234 & 0xFFF is 0x234 and 9 & 7 is 1; the bit cut from the index must not leak into the
    // class.
    kKey.Set(0x1234, 9);
    EXPECT_EQ(kKey.GetIDX(), 0x234u);
    EXPECT_EQ(kKey.GetClass(), 1u);
    EXPECT_EQ(KeyOf(0xF123).GetClass(), 7u) << "three bits, while the bare id's class has four";
    EXPECT_EQ(cType::GetClassOfUID(0xF123), 15u);
}
