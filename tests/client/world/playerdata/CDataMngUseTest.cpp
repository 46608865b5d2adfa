// The player data's hand-over check: riding, kept item types, bound and time-limited items.
#include "TamerTestSupport.h"

#include "client/object/CsC_AvObject.h"
#include "client/world/playerdata/CDataMng.h"

#include "support/client/FakeCharacters.h"
#include "support/client/FakeMessageBoxes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CDataMngHandOver, ItemsThatMayNotChangeHandsAreRefusedWithTheirReason)
{
    // Each pair is an item id and its type number. The check goes by the hundreds: 8001 is type 80
    // and 8501 is type 85, both kept, while 7901 is type 79 and may be handed over.
    tamer_test::ItemTable kItems({ { 1, 101 }, { 2, 8001 }, { 3, 8501 }, { 4, 7901 } });
    struct Case {
        const char* szName;
        uint32_t nItemID;
        bool bRiding;
        uint8_t nBound;
        int32_t nEndTime;
        bool bAllowed;
        std::vector<int> kPrinted;
    };
    // Rows that break more than one rule fix the order of the checks: item 2 is of type 80 and
    // bound, but while riding the message is 30014 and not 30025. For the end time, 0 means no
    // limit and -1 a limit that is over, so neither refuses.
    const Case kCases[] = {
        { "a plain item", 1, false, 0, 0, true, {} },
        { "while riding", 1, true, 0, 0, false, { 30014 } },
        { "riding comes first", 2, true, 1, 0, false, { 30014 } },
        { "type 80", 2, false, 0, 0, false, { 30025 } },
        { "type 85", 3, false, 0, 0, false, { 30025 } },
        { "type 79", 4, false, 0, 0, true, {} },
        { "bound", 1, false, 1, 0, false, { 30025 } },
        { "a limit still running", 1, false, 0, 2000000000, false, { 30365 } },
        { "a limit already ended", 1, false, 0, -1, true, {} },
        { "an item the table lacks", 99, false, 0, 0, true, {} },
    };
    CsC_AvObject kTamer;
    test::FakeCharacters kSeam;
    kSeam.pTamer = &kTamer;
    CDataMng kData;
    for (const Case& c : kCases) {
        // A new recorder for each row keeps the messages of earlier rows out of the comparison.
        test::FakeMessageBoxes kPrinted;
        // Riding is looked up by the tamer's address, so this only has an effect because
        // kSeam.pTamer points to the same object.
        kSeam.kRiding[&kTamer] = c.bRiding;
        cItemData kSlot = tamer_test::ItemStack(c.nItemID, 1);
        kSlot.m_nBound = c.nBound;
        kSlot.m_nEndTime = c.nEndTime;
        EXPECT_EQ(kData.CanHandOverItem(&kSlot), c.bAllowed) << c.szName;
        EXPECT_EQ(kPrinted.kPrinted, c.kPrinted) << c.szName;
        // Dropping follows none of these rules: it is allowed in every row, even where handing
        // over is refused.
        EXPECT_TRUE(kData.CanDropItem(&kSlot)) << c.szName;
    }
}

TEST(CDataMngHandOver, WithoutASlotOrATamerNothingIsShown)
{
    test::FakeCharacters kSeam; // the player has no tamer
    CDataMng kData;
    test::FakeMessageBoxes kPrinted;
    // A missing slot is refused without a message, so a caller that wants to tell the player
    // something has to do it itself.
    EXPECT_FALSE(kData.CanHandOverItem(nullptr));
    cItemData kSlot = tamer_test::ItemStack(1, 1);
    EXPECT_TRUE(kData.CanHandOverItem(&kSlot)) << "no tamer: nobody rides";
    EXPECT_TRUE(kPrinted.kPrinted.empty());
}

} // namespace
