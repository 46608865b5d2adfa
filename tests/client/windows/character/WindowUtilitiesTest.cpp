// The shared helpers: releasing an owned object from its slot, scaling a point into design coordinates and
// counting the quests in progress.
#include "client/ui/WindowUtilities.h"
#include "client/windows/character/CharacterRecords.h"

#include <gtest/gtest.h>

namespace {

// Holds the counter by reference, so the count outlives the deleted object. The virtual destructor
// lets a CountedChild be deleted through a Counted pointer, as the first test does.
struct Counted
{
    explicit Counted(int& nDeleted) : m_nDeleted(nDeleted) {}
    virtual ~Counted() { ++m_nDeleted; }
    int& m_nDeleted;
};
struct CountedChild : Counted
{
    using Counted::Counted;
};

TEST(SafeDeletePtr, DeletesTheObjectOnceAndEmptiesTheSlot)
{
    int nDeleted = 0;
    Counted* pSlot = new CountedChild(nDeleted);
    SafeDeletePtr(pSlot);
    EXPECT_EQ(nDeleted, 1);
    EXPECT_EQ(pSlot, nullptr);
    SafeDeletePtr(pSlot);
    EXPECT_EQ(nDeleted, 1) << "an empty slot is left alone";
}

TEST(ScalePoint, DividesEachCoordinateAndTruncatesTowardZero)
{
    struct sCASE
    {
        CsPoint kPoint;
        float fFactor;
        CsPoint kExpected;
    };
    // -7 / 2 is -3.5, which truncates to -3 where rounding down would give -4. A factor below one
    // enlarges: 5 / 0.5 is 10.
    const sCASE kCases[] = {
        {{-7, 9}, 2.0f, {-3, 4}},
        {{7, -9}, 2.0f, {3, -4}},
        {{5, 5}, 0.5f, {10, 10}},
        {{0, 0}, 1.25f, {0, 0}},
    };
    for (const sCASE& kCase : kCases)
        EXPECT_EQ(ScalePoint(kCase.kPoint, kCase.fFactor), kCase.kExpected)
            << kCase.kPoint.x << ", " << kCase.kPoint.y << " by " << kCase.fFactor;
}

TEST(CountActiveQuests, CountsTheUsedEntriesOfAllFourGroups)
{
    nQuest::cInfo kProgress;
    EXPECT_EQ(CountActiveQuests(kProgress), 0);

    // IDs start at 1, so ID n lies in slot n - 1. ID 3 falls in the first group, 9 in the second,
    // 14 and 15 in the third, and 17, 19 and 20 in the last.
    for (int32_t nID : {3, 9, 14, 15, 17, 19, 20})  // spread over the four groups of five
        kProgress.GetActiveSlots()[nID - 1].nQuestID = static_cast<uint16_t>(100 + nID);
    EXPECT_EQ(CountActiveQuests(kProgress), 7);

    // Writes over the seven entries already in use, so the full count is 20 and not 27.
    for (int32_t i = 0; i < nQuest::kActiveSlots; ++i)
        kProgress.GetActiveSlots()[i].nQuestID = static_cast<uint16_t>(200 + i);
    EXPECT_EQ(CountActiveQuests(kProgress), 20);
}

} // namespace
