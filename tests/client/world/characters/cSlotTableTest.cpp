// The ordered slot tables: the chain of used entries in index order, removal and the sentinels.
#include "client/world/characters/cSlotTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Follows pNext from the first used entry and stops only on the End() address, so the result is
// the order of the links themselves, not a scan over the indexes.
std::vector<uint16_t> Chain(cCharSlotTable& kTable)
{
    std::vector<uint16_t> kOut;
    for (sCHAR_SLOT* pSlot = kTable.First(); pSlot != kTable.End(); pSlot = pSlot->pNext)
        kOut.push_back(pSlot->nIDX);
    return kOut;
}

} // namespace

TEST(cSlotTable, AddingLinksAfterTheNearestUsedEntryBelow)
{
    struct sCase
    {
        const char* szWhat;
        // Applied in the order written, not in index order: { 2, 9, 5 } adds 5 last, and the chain
        // must still read 2, 5, 9.
        std::vector<uint32_t> kAdds;
        std::vector<uint32_t> kRemoves;
        std::vector<uint16_t> kChain;
    };
    const sCase kCases[] = {
        { "5 between 2 and 9", { 2, 9, 5 }, {}, { 2, 5, 9 } },
        { "0 goes after the head", { 2, 9, 0 }, {}, { 0, 2, 9 } },
        { "nothing lower: after the head", { 9, 7 }, {}, { 7, 9 } },
        { "removed then added again", { 2, 5, 9 }, { 5 }, { 2, 9 } },
        { "the last one removed", { 2, 5, 9 }, { 9, 2 }, { 5 } },
    };
    for (const sCase& kCase : kCases) {
        cCharSlotTable kTable;
        kTable.Init(16);
        for (uint32_t uIDX : kCase.kAdds)
            kTable.Add(uIDX, nullptr);
        for (uint32_t uIDX : kCase.kRemoves)
            kTable.Remove(uIDX);
        EXPECT_EQ(Chain(kTable), kCase.kChain) << kCase.szWhat;
        EXPECT_EQ(kTable.GetCount(), static_cast<int32_t>(kCase.kChain.size())) << kCase.szWhat;
        // The forward walk reads only pNext, so the back links are checked at both ends: the first
        // entry must point back to the head, and the tail's predecessor must point forward to the
        // tail.
        EXPECT_EQ(kTable.First()->pPrev, &kTable.Head()) << kCase.szWhat;
        EXPECT_EQ(kTable.Tail().pPrev->pNext, &kTable.Tail()) << kCase.szWhat;
    }
}

TEST(cSlotTable, RemovalClearsTheEntryButKeepsItsObject)
{
    cCharSlotTable kTable;
    kTable.Init(8);
    // Only the address matters: it is a distinct non-null value to store and compare, and the test
    // never uses it as a real object.
    int iObject = 0;
    CsC_AvObject* pObject = reinterpret_cast<CsC_AvObject*>(&iObject);
    kTable.Add(3, pObject);
    ASSERT_EQ(kTable.ObjectAt(3), pObject);
    kTable.Remove(3);
    // Entry() gives the raw slot, so the kept pointer is still visible here, while ObjectAt(3)
    // looks at the used state first and answers null.
    const sCHAR_SLOT& kSlot = kTable.Entry(3);
    EXPECT_EQ(kSlot.pObject, pObject);
    EXPECT_EQ(kSlot.pPrev, nullptr);
    EXPECT_EQ(kSlot.pNext, nullptr);
    EXPECT_EQ(kSlot.bUsed, 0);
    EXPECT_EQ(kTable.ObjectAt(3), nullptr) << "an unused entry has no object to give";
    // Index 3 is added a second time; a count of 1 shows that the removal took the first one off
    // the count.
    kTable.Add(3, pObject);
    EXPECT_EQ(kTable.GetCount(), 1);
}

TEST(cSlotTable, LookUpsBeyondTheTableAnswerNothing)
{
    cDummySlotTable kTable;
    kTable.Init(50);
    // With a capacity of 50 the valid indexes are 0 to 49, so 50 is the first one outside.
    EXPECT_FALSE(kTable.IsUsed(50));
    EXPECT_FALSE(kTable.IsUsed(4096));
    EXPECT_EQ(kTable.ObjectAt(0xFFFFFFFFu), nullptr);
    EXPECT_TRUE(kTable.Head().bUsed) << "the sentinels count as used";
    kTable.Free();
    EXPECT_EQ(kTable.GetCapacity(), 0);
    EXPECT_FALSE(kTable.IsUsed(0));
}
