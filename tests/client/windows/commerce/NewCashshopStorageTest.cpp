// The cash storage: the list, the take-out question, the take-out request and its result.
#include "CashshopTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/network/ItemPayloads.h"
#include "support/CriticalLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

// Feeds the model storage lists and take-out results, then checks the questions it asks, the
// requests it sends and where the items end up. A list has to arrive first, because ConfirmTakeOut
// and the take-out event refer to its records by index. A result then either refuses, leaving the
// record in place, or moves the item to the inventory or equipment and zeroes the storage slot.
// Only one request may be open at a time.
class CashshopStorageTest : public CashshopTest
{
protected:
    // Storage: 0 a hat, 1 a timed gem (end time set), 2 a gem.
    void GiveThree() { GiveStorage({Record(kHatItem, 1), Record(kTimedItem, 1, 1900000000), Record(kGemItem, 5)}); }
    // nB is the argument shown with a limit refusal, nC the storage index, and nD the destination:
    // 0 for the bag, 1 for the equipment. The fixed 100, 77 and 88 return as the item's rate, use
    // period and end time, three different values so that a mix-up shows.
    static net::sCASH_SHOP_VALUES Taken(uint32_t nResult, uint16_t nIndex, uint8_t nTarget, uint8_t nSlot,
                                        uint32_t nItemID, uint32_t nCount)
    {
        net::sCASH_SHOP_VALUES kValues;
        kValues.nA = nResult;
        kValues.nB = 4;
        kValues.nC = nIndex;
        kValues.nD = nTarget;
        kValues.nE = nSlot;
        kValues.nF = nItemID;
        kValues.nG = nCount;
        kValues.nH = 100;
        kValues.nI = 77;
        kValues.nJ = 88;
        return kValues;
    }
    static void TakeOut(int32_t nIndex) { Fire(Model::EVENT_TAKE_OUT, &nIndex); }
    static void Result(net::sCASH_SHOP_VALUES kValues) { Fire(Model::EVENT_TAKE_OUT_RESULT, &kValues); }
    void FillInventory()
    {
        // Full stacks in every slot leave neither an empty slot nor room on an existing stack.
        for (int i = 0; i < cData_Inven::kSlotCount; ++i)
            m_pData->GetInven().SetSlot(i, Record(kGemItem, 99));
    }
};

} // namespace

TEST_F(CashshopStorageTest, TheListKeepsAtMostFortyNineRecords)
{
    std::vector<cItemData> kRecords;
    // Each count is its index plus one, so slot 48 must hold 49. That shows the first 49 records
    // are kept and the last 11 dropped.
    for (uint32_t i = 0; i < 60; ++i)
        kRecords.push_back(Record(kGemItem, i + 1));
    GiveStorage(kRecords);
    EXPECT_EQ(m_pModel->GetStorageCount(), 49);
    EXPECT_EQ(m_pModel->GetStorageSlot(48)->GetCount(), 49u);
    EXPECT_EQ(m_pModel->GetStorageSlot(49), nullptr);
    EXPECT_EQ(m_pModel->GetStorageSlot(-1), nullptr);
    EXPECT_EQ(m_pObserver->Ids(), std::vector<int>{Model::NOTIFY_STORAGE_LIST});
    EXPECT_EQ(m_pModel->GetStorage().nState, Model::REQUEST_ANSWERED);

    GiveStorage({Record(kHatItem, 1)});
    EXPECT_EQ(m_pModel->GetStorageCount(), 1) << "a new list replaces the old records";
}

TEST_F(CashshopStorageTest, TheTakeOutQuestionNamesTimeLimitedItemsAndKeepsTheIndex)
{
    GiveThree();
    // Only the record with an end time gets the timed question. The index is stored in the box so
    // that the answer can name the slot.
    const struct
    {
        int nIndex;
        uint32_t nItem;
        int nCode;
    } kCases[] = {{0, kHatItem, Model::MSG_TAKE_OUT}, {1, kTimedItem, Model::MSG_TAKE_OUT_TIMED}, {2, kGemItem, Model::MSG_TAKE_OUT}};
    for (const auto& kCase : kCases) {
        ClearRecords();
        m_pModel->ConfirmTakeOut(kCase.nIndex, kCase.nItem);
        EXPECT_EQ(Printed(), std::vector<int>{kCase.nCode}) << kCase.nIndex;
        EXPECT_EQ(m_pPrinted->kBoxValues, std::vector<int32_t>{kCase.nIndex});
    }
    ClearRecords();
    // The caller passes the item it believes is in the slot. Slot 0 holds a hat, not a gem, and
    // index 7 lies beyond the three records, so neither asks anything.
    m_pModel->ConfirmTakeOut(0, kGemItem);
    m_pModel->ConfirmTakeOut(7, kGemItem);
    EXPECT_TRUE(Printed().empty()) << "another item or no slot";
}

TEST_F(CashshopStorageTest, AFullInventoryRefusesWithASound)
{
    GiveThree();
    FillInventory();
    // A hat and a timed item cannot join a stack of gems, so both need an empty slot.
    for (const int nIndex : {0, 1}) {
        ClearRecords();
        m_kHost.kPlayed.clear();
        m_pModel->ConfirmTakeOut(nIndex, m_pModel->GetStorageSlot(nIndex)->GetId());
        EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_NO_ROOM}) << nIndex;
        EXPECT_EQ(m_kHost.kPlayed, std::vector<std::string>{"System\\Interface_warning_01.wav"}) << "interface sound 15";
    }
    // A stack holds at most 99. Five gems onto 95 would make 100 and are refused; onto 94 they
    // make exactly 99 and fit.
    const struct
    {
        uint32_t nStack; // slot 5 holds this many gems, every other slot 99
        int nCode;
    } kStacks[] = {{99, Model::MSG_NO_ROOM}, {95, Model::MSG_NO_ROOM}, {94, Model::MSG_TAKE_OUT}};
    for (const auto& kStack : kStacks) {
        m_pData->GetInven().SetSlot(5, Record(kGemItem, kStack.nStack));
        ClearRecords();
        m_pModel->ConfirmTakeOut(2, kGemItem);
        EXPECT_EQ(Printed(), std::vector<int>{kStack.nCode}) << "five gems onto a stack of " << kStack.nStack;
    }
}

TEST_F(CashshopStorageTest, ATakeOutIsRequestedOnceUntilItsAnswer)
{
    GiveThree();
    ClearRecords();
    TakeOut(2);
    m_kNet.ExpectNext(protocol::TypeCashShop3931, PayloadBuilder().U16(2).Data());
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_WAITING});
    // Slot 1 is a valid record, but the request for slot 2 has no answer yet. Index 9 has no
    // record at all.
    TakeOut(1);
    TakeOut(9);
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(CashshopStorageTest, ARefusedTakeOutStopsFurtherStorageRequests)
{
    for (const uint32_t nRefusal : {Model::MSG_TAKE_OUT_REFUSED, Model::MSG_TAKE_OUT_LIMIT}) {
        SCOPED_TRACE(nRefusal);
        // The second pass begins in the refused state left by the first. Its request must go out
        // again after the clock step and the new list.
        m_kClock.uNow += 100000;
        GiveThree();
        TakeOut(0);
        m_kNet.ExpectNext(protocol::TypeCashShop3931, PayloadBuilder().U16(0).Data());
        ClearRecords();
        Result(Taken(nRefusal, 0, 0, 0, kHatItem, 1));
        EXPECT_EQ(m_pPrinted->kClosed, std::vector<int>{Model::MSG_WAITING});
        EXPECT_EQ(Printed(), std::vector<int>{static_cast<int>(nRefusal)});
        if (nRefusal == Model::MSG_TAKE_OUT_LIMIT) {
            EXPECT_EQ(m_kNumbers.back(), 4) << "the argument";
        }
        EXPECT_EQ(m_pModel->GetStorageSlot(0)->GetId(), kHatItem) << "nothing taken";
        // Even after more time has passed, neither the list request nor another take-out is sent.
        m_kClock.uNow += 20000;
        m_pModel->RequestStorage();
        TakeOut(0);
        m_kNet.ExpectNothingBeforeMarker();
    }
}

TEST_F(CashshopStorageTest, ATakenRecordGoesToTheBagOrToTheEquipmentSlotItNames)
{
    GiveThree();
    ClearRecords();
    // The storage record held one hat but the result says 2, and 2 arrive in the bag: item and
    // count are taken from the result, not from the stored record.
    Result(Taken(0, 0, 0, 0, kHatItem, 2));
    EXPECT_EQ(m_pModel->GetStorageSlot(0)->m_nType, 0u) << "the slot is zeroed and stays";
    // Zeroing instead of erasing keeps the other indices valid, which the server's later results
    // depend on.
    EXPECT_EQ(m_pModel->GetStorageCount(), 3);
    ASSERT_EQ(m_pObserver->Ids(), std::vector<int>{Model::NOTIFY_STORAGE_SLOT_CLEARED});
    EXPECT_EQ(m_pObserver->kNotes[0].second, std::vector<int32_t>{0});
    EXPECT_EQ(m_pData->GetInven().GetCount(kHatItem, false), 2u);
    EXPECT_EQ(m_pModel->GetStorage().nState, Model::REQUEST_ANSWERED);

    m_pObserver->Clear();
    // Equipment slots are numbered from 21 in the result, so 25 - 21 = 4. Storage slot 2 held
    // gems, yet a coat is worn, again because the result decides the item.
    Result(Taken(12345, 2, 1, 25, kCoatItem, 1)); // any other result is success
    const cItemData* pWorn = m_pData->GetEquip().GetSlot(4);
    ASSERT_NE(pWorn, nullptr);
    EXPECT_EQ(pWorn->GetId(), kCoatItem) << "slot 25 names equipment slot 4";
    EXPECT_EQ(pWorn->m_nRate, 100);
    EXPECT_EQ(pWorn->m_nUsePeriod, 77);
    EXPECT_EQ(pWorn->m_nEndTime, 88);
    EXPECT_EQ(m_pModel->GetStorageSlot(2)->m_nType, 0u);
    EXPECT_EQ(m_pObserver->kNotes[0].second, std::vector<int32_t>{2});
}

TEST_F(CashshopStorageTest, AResultNamingNoPlaceIsLoggedAndChangesNothing)
{
    // Has to exist before the results are fired, or their log lines would be missed.
    CriticalLogCapture kLog;
    GiveThree();
    ClearRecords();
    // Each result fails on a different field: the equipment slot, the storage index, the
    // destination. The place must be checked before the storage slot is zeroed, otherwise the hat
    // in slot 0 would be lost.
    Result(Taken(0, 0, 1, 40, kCoatItem, 1));   // slot 40 - 21 = 19
    Result(Taken(0, 60, 0, 0, kHatItem, 1));    // no storage slot 60
    Result(Taken(0, 0, 2, 0, kHatItem, 1));     // no destination 2
    EXPECT_TRUE(m_pObserver->kNotes.empty());
    EXPECT_EQ(m_pModel->GetStorageSlot(0)->GetId(), kHatItem);
    EXPECT_EQ(m_pData->GetInven().GetCount(kHatItem, false), 0u);
    for (int i = 0; i < cData_Equip::kSlotCount; ++i)
        EXPECT_EQ(m_pData->GetEquip().GetSlot(i)->m_nType, 0u) << i;
    const std::string kText = kLog.Text();
    size_t nLines = 0;
    // Counts how often the name occurs in the captured text. Three occurrences mean one entry for
    // each bad result.
    for (size_t nPos = kText.find("NewCashshopContents"); nPos != std::string::npos;
         nPos = kText.find("NewCashshopContents", nPos + 1))
        ++nLines;
    EXPECT_EQ(nLines, 3u) << kText;
}

} // namespace test
