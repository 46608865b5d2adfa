// The egg trade model: the result slots, the scan results of event 146 with their messages and periods,
// the scan accepted (147) and the sale accepted (148, through the handler of 3923's answer from the
// loopback game server), the forgotten locks, the registered record and the bags' enable flags.
#include "GameLinkTestSupport.h"
#include "TamerStatusTestSupport.h"

#include "client/network/ItemPayloads.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/OvrelContents.h"
#include "client/windows/commerce/cInventory.h"
#include "client/windows/commerce/InventoryWindows.h"

#include "support/ByteWriter.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/net/game/FixedServerClock.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace test {
namespace {

// Items of the table: (id, kind, time kind, minutes).
enum : uint32_t {
    kMoneyBag = 8801,   // kind 88
    kEggItem = 9101,    // time kind 0
    kTimedItem = 9201,  // time kind 2, 60 minutes
    kFreeItem = 9301,   // time kind 4, 60 minutes
    kScanned = 5001,    // what the windows register
};

CsItemMng::sINFO TableItem(uint32_t nID, const wchar_t* szName, uint8_t nTimeKind, int32_t nMinutes)
{
    CsItemMng::sINFO kItem{};
    kItem.nID = static_cast<int32_t>(nID);
    // The id alone yields the kind: 9201 / 100 = 92. Since these ids are below 10000, the class is
    // 0 and the subclass equals the kind.
    kItem.nType = static_cast<int32_t>(nID / 100);
    kItem.nClass = static_cast<uint16_t>(nID / 10000);
    kItem.nSubClass = static_cast<uint16_t>(nID / 100 % 100);
    kItem.nMaxStack = 99;
    kItem.nTimeKind = nTimeKind;
    kItem.nUsePeriodMinutes = nMinutes;
    std::wcsncpy(kItem.szName, szName, 63);
    return kItem;
}

// Gives the model a real item table loaded from a temporary folder, because scan results depend on
// the names, kinds and time kinds of their items. Results and answers reach the model through the
// global event manager, as the tests fire events instead of calling its handlers.
class OvrelContentsTest : public TamerStatusTest {
protected:
    void SetUp() override
    {
        TamerStatusTest::SetUp();
        const std::vector<CsItemMng::sINFO> kItems = {
            TableItem(kMoneyBag, L"Purse", 0, 0),     TableItem(kEggItem, L"Egg", 0, 0),
            TableItem(kTimedItem, L"Timed", 2, 60),   TableItem(kFreeItem, L"Free", 4, 60),
            TableItem(kScanned, L"Scannable", 0, 0),
        };
        TableFileWriter kItemFile;
        kItemFile.PlainSection(kItems);
        // The items fill the first section. The twelve zero counts after it are empty sections, so
        // the loader finds a count wherever it expects one.
        for (int i = 0; i < 12; ++i)
            kItemFile.Count(0);
        TableFileSet kFiles;
        kFiles.Add("Items\\ItemList.bin", kItemFile.Str());
        kFiles.WriteLoose(m_kDir.Path());
        ASSERT_TRUE(m_kItems.Load((m_kDir.Narrow() + "\\Items").c_str(), FT_FILE));
        m_pSavedItems = g_pItemMng;
        g_pItemMng = &m_kItems;
        // 63 open slots make the three bag pages that the test of the bags' enable flags asserts.
        m_pData->GetInven().SetOpenSlotCount(63);
        m_pContents = std::make_unique<OvrelContents>();
    }
    void TearDown() override
    {
        // The model goes first, while the interface and the item table it may use still exist. The
        // global table pointer is restored before the test's own table is emptied, so it never
        // points at deleted records.
        m_pContents.reset();
        cGameInterface::DestroyGameIF();
        g_pItemMng = m_pSavedItems;
        m_kItems.Delete();
        TamerStatusTest::TearDown();
    }

    // The pointer is dereferenced unchecked, so callers must pass an index inside the bag.
    cItemData& Slot(int32_t nIndex) { return *m_pData->GetInven().GetSlot(nIndex); }
    cItemData& PutItem(int32_t nIndex, uint32_t nItemID, uint32_t nCount)
    {
        cItemData& kSlot = Slot(nIndex);
        // Clearing the whole record first keeps a rate, period or end time of an earlier item from
        // leaking into the new one.
        kSlot = cItemData{};
        kSlot.m_nType = cItemData::PackType(nItemID, nCount);
        return kSlot;
    }
    uint64_t Money() const { return m_pData->GetInven().GetMoney().GetTotal(); }
    void Scan(uint32_t nItemID, int16_t nCount, uint32_t nTime = 0, uint8_t nRate = 0)
    {
        // The entry lives only for this call, and the tests read the results afterwards, so the
        // model has to copy what it keeps.
        net::sEGG_SCAN_ENTRY kEntry;
        kEntry.nItemID = nItemID;
        kEntry.nRate = nRate;
        kEntry.nCount = nCount;
        kEntry.nTime = nTime;
        g_pGameEventMng->FireEvent(net::GE_EGG_SCAN_ENTRY, &kEntry);
    }
    // The message's first argument read as a wide text while it lives.
    void RecordName()
    {
        m_kMessages.kOnPrintAll = [this](int, const std::array<void*, 5>& kArguments) {
            // The argument pointers are only good during the callback, so name and numbers are
            // copied out here. A null name is stored as an empty text.
            m_kName = kArguments[0] != nullptr ? static_cast<const wchar_t*>(kArguments[0]) : L"";
            const auto* pInts = static_cast<const int32_t*>(kArguments[1]);
            // Cleared before the null check, so a message without a second argument leaves an
            // empty vector instead of the previous message's numbers.
            m_kSecond.clear();
            if (pInts != nullptr)
                m_kSecond.assign(pInts, pInts + 3);
        };
    }

    TempDir m_kDir;
    CsItemMng m_kItems;
    CsItemMng* m_pSavedItems = nullptr;
    std::unique_ptr<OvrelContents> m_pContents;
    std::wstring m_kName;
    std::vector<int32_t> m_kSecond;  // the second argument's first three int words
};

TEST_F(OvrelContentsTest, TheResultSlotsStand49PixelsApartAndTheLocksStartForgotten)
{
    for (int i = 0; i < OvrelContents::kResultCount; ++i) {
        const OvrelContents::sRESULT kResult = m_pContents->GetResult(i);
        // Each slot is 32 pixels wide with a step of 49, which leaves a gap of 17. Slot 2, for
        // example, runs from 14 + 98 = 112 to 46 + 98 = 144.
        EXPECT_EQ(kResult.kRect.left, 14 + 49 * i);
        EXPECT_EQ(kResult.kRect.top, 163);
        EXPECT_EQ(kResult.kRect.right, 46 + 49 * i);
        EXPECT_EQ(kResult.kRect.bottom, 195);
        EXPECT_EQ(kResult.kItem.m_nType, 0u);
    }
    // The empty lock needs a value of its own, because 0 is a valid bag slot.
    EXPECT_EQ(m_pContents->GetScanLock(), OvrelContents::kNoLock);
    EXPECT_EQ(m_pContents->GetSellLock(), OvrelContents::kNoLock);
    EXPECT_FALSE(m_pContents->HasRegistered());
}

TEST_F(OvrelContentsTest, AScanResultPrintsItsMessageByKindAndCount)
{
    RecordName();
    Scan(kMoneyBag, 3);
    ASSERT_FALSE(m_kMessages.kPrinted.empty());
    EXPECT_EQ(m_kMessages.kPrinted.back(), 20097);
    EXPECT_EQ(m_kName, L"Purse");
    // For a money bag the count stands for thousands: 3 becomes 3000, and the message gets it
    // split into parts as its second argument.
    const net::MoneyParts aMoney = net::SplitMoney(3000);
    EXPECT_EQ(m_kSecond, std::vector<int32_t>(aMoney.begin(), aMoney.end()));

    Scan(kEggItem, 2);
    EXPECT_EQ(m_kMessages.kPrinted.back(), 20096);
    EXPECT_EQ(m_kName, L"Egg");
    ASSERT_FALSE(m_kSecond.empty());
    EXPECT_EQ(m_kSecond[0], 2);

    // A single item uses another message, which carries the name alone. That is why the second
    // argument must be missing here, while a count of 2 passes the number.
    Scan(kEggItem, 1);
    EXPECT_EQ(m_kMessages.kPrinted.back(), 20095);
    EXPECT_EQ(m_kName, L"Egg");
    EXPECT_TRUE(m_kSecond.empty());
}

TEST_F(OvrelContentsTest, AScanResultRecordCarriesCountRateFlagPeriodAndTradeTime)
{
    // The clock is fixed so that an expiry computed from the server time can be compared exactly.
    FixedServerClock kServer(1000000);
    Scan(kEggItem, 4, 777, 55);
    Scan(kTimedItem, 1, 0);
    Scan(kFreeItem, 1, 0);
    const cItemData kEgg = m_pContents->GetResult(0).kItem;
    // The packed word keeps the count above bit 17 and the id below it: 4 * 131072 + 9101 =
    // 533389.
    EXPECT_EQ(kEgg.m_nType, (4u << 17) | kEggItem);
    EXPECT_EQ(kEgg.m_nRate, 55);
    EXPECT_EQ(kEgg.m_nRenewal, 1) << "the flag byte";
    EXPECT_EQ(kEgg.m_nUsePeriod, -1) << "time kind 0";
    EXPECT_EQ(kEgg.m_nEndTime, 777) << "the trade-restriction time";
    // The minutes become seconds on top of the server time: 60 * 60 = 3600, so the period ends at
    // 1003600.
    EXPECT_EQ(m_pContents->GetResult(1).kItem.m_nUsePeriod, 1000000 + 3600) << "time kind 2, 60 minutes";
    // This item has 60 minutes in the table too, yet gets -1: the time kind decides whether a
    // period starts, not the minutes.
    EXPECT_EQ(m_pContents->GetResult(2).kItem.m_nUsePeriod, -1) << "time kind 4";
}

TEST_F(OvrelContentsTest, ASixthResultPushesOutTheOldestAndTheRectanglesStay)
{
    // The count doubles as a mark of the order in which the results arrived.
    for (int16_t n = 1; n <= 6; ++n)
        Scan(kEggItem, n);
    for (int i = 0; i < OvrelContents::kResultCount; ++i) {
        const OvrelContents::sRESULT kResult = m_pContents->GetResult(i);
        // Counts 1 to 6 went in and five slots remain, so the result with count 1 is gone and slot
        // 0 now holds count 2, slot 4 count 6. The items move down while each rectangle stays with
        // its index.
        EXPECT_EQ(kResult.kItem.GetCount(), static_cast<uint32_t>(i + 2)) << i;
        EXPECT_EQ(kResult.kRect.left, 14 + 49 * i);
    }
    // Clearing zeroes the items only; the rectangles are laid out once and must survive it.
    m_pContents->ClearResults();
    EXPECT_EQ(m_pContents->GetResult(4).kItem.m_nType, 0u);
    EXPECT_EQ(m_pContents->GetResult(4).kRect.left, 14 + 49 * 4);
}

TEST_F(OvrelContentsTest, AnAcceptedScanTakesTheFeeAndOneItemAndTheLastFreesTheSlot)
{
    m_pData->GetInven().SetMoney(10000, false);
    PutItem(7, kScanned, 3);
    m_pContents->CopyFromInventory(7);
    m_pContents->LockScanSlot(7);
    // The record, the lock and the fee are all set before the answer is fired, since event 147 is
    // fired without data and the model must know by itself what to charge and which slot to
    // reduce.
    m_pContents->SetScanFee(500);
    EXPECT_TRUE(m_pData->IsLockedPos(7));
    g_pGameEventMng->FireEvent(net::GE_EGG_SCAN_BEGIN, nullptr);
    EXPECT_EQ(Money(), 9500u);
    EXPECT_EQ(Slot(7).GetCount(), 2u);
    // With items left the slot stays locked, so that the next accepted scan finds it again.
    EXPECT_TRUE(m_pData->IsLockedPos(7));
    PutItem(7, kScanned, 1);
    // The last item empties the slot, and the lock is dropped with it. A lock kept on an empty
    // slot would block whatever is put there later.
    g_pGameEventMng->FireEvent(net::GE_EGG_SCAN_BEGIN, nullptr);
    EXPECT_EQ(Slot(7).m_nType, 0u);
    EXPECT_FALSE(m_pData->IsLockedPos(7));
    EXPECT_EQ(m_pContents->GetScanLock(), OvrelContents::kNoLock);
}

TEST_F(OvrelContentsTest, AfterTheLocksAreForgottenTheAnswersLeaveSlotZeroAlone)
{
    // Slot 0 is filled on purpose: if a forgotten lock were stored as 0, the two answers below
    // would take items from it.
    PutItem(0, kScanned, 5);
    PutItem(3, kEggItem, 2);
    m_pContents->LockScanSlot(3);
    m_pContents->LockSellSlot(3);
    m_pContents->UnlockScanSlot();
    m_pContents->UnlockSellSlot();
    EXPECT_FALSE(m_pData->IsLockedPos(3));
    g_pGameEventMng->FireEvent(net::GE_EGG_SCAN_BEGIN, nullptr);
    net::sEGG_SOLD kSold;
    kSold.nMoney = 1000;
    g_pGameEventMng->FireEvent(net::GE_EGG_SOLD, &kSold);
    EXPECT_EQ(Slot(0).m_nType, cItemData::PackType(kScanned, 5));
    EXPECT_EQ(Slot(3).GetCount(), 2u);

    // Slot 0 itself, registered and locked, is a real sale.
    m_pContents->LockSellSlot(0);
    // The same event now empties the slot, the whole stack of five, and releases the lock. Index 0
    // must therefore not be treated as "no lock".
    g_pGameEventMng->FireEvent(net::GE_EGG_SOLD, &kSold);
    EXPECT_EQ(Slot(0).m_nType, 0u);
    EXPECT_FALSE(m_pData->IsLockedPos(0));
}

TEST_F(OvrelContentsTest, TheRegisteredRecordCopiesTheSlotAndCountsDown)
{
    PutItem(9, kEggItem, 4).m_nRate = 12;
    m_pContents->CopyFromInventory(9);
    EXPECT_TRUE(m_pContents->HasRegistered());
    EXPECT_EQ(m_pContents->GetRegisteredItem(), static_cast<uint32_t>(kEggItem));
    EXPECT_EQ(m_pContents->GetRegisteredCount(), 4u);
    EXPECT_EQ(m_pContents->GetRegistered()->m_nRate, 12);
    // Setting the count rewrites only that part of the packed word, so the id has to be the same
    // afterwards.
    m_pContents->SetRegisteredCount(2);
    EXPECT_EQ(m_pContents->GetRegisteredItem(), static_cast<uint32_t>(kEggItem));
    m_pContents->DecreaseRegistered(1);
    EXPECT_EQ(m_pContents->GetRegisteredCount(), 1u);
    // From 4 the count was set to 2 and then lowered to 1. Reaching 0 drops the whole record and
    // not just the count, as the rate check shows.
    m_pContents->DecreaseRegistered(1);
    EXPECT_FALSE(m_pContents->HasRegistered());
    EXPECT_EQ(m_pContents->GetRegistered()->m_nRate, 0) << "zeroed whole";
    m_pContents->CopyFromInventory(9);
    m_pContents->ClearRegistered();
    EXPECT_FALSE(m_pContents->HasRegistered());
    // The record was cleared just before, so an index outside the bag must leave it empty without
    // reading a slot.
    m_pContents->CopyFromInventory(200);
    EXPECT_FALSE(m_pContents->HasRegistered()) << "outside the bag";
}

TEST_F(OvrelContentsTest, OnlyTheShownBagsAreDisabled)
{
    // The window types must be registered before OpenBag can create their windows.
    RegisterInventoryWindows();
    ASSERT_EQ(m_pData->GetInven().GetPageCount(), 3u);
    for (int nBag = 0; nBag < 3; ++nBag)
        OpenBag(nBag);
    ASSERT_TRUE(g_pGameIF->CloseWindow(cInventory::kWindowType, 1, true));
    OvrelContents::SetInventoryEnabled(false);
    EXPECT_FALSE(g_pGameIF->GetWindow(cInventory::kWindowType, 0)->IsEnableWindow());
    EXPECT_FALSE(g_pGameIF->GetWindow(cInventory::kWindowType, 2)->IsEnableWindow());
    cBaseWindow* pHidden = g_pGameIF->GetWindow(cInventory::kWindowType, 1);
    // Closing may destroy the window or only hide it, and both are accepted. If it still exists,
    // it must have kept its enabled state.
    EXPECT_TRUE(pHidden == nullptr || pHidden->IsEnableWindow()) << "the hidden page is untouched";
    EXPECT_FALSE(pHidden != nullptr && pHidden->IsShowWindow());
    OvrelContents::SetInventoryEnabled(true);
    EXPECT_TRUE(g_pGameIF->GetWindow(cInventory::kWindowType, 0)->IsEnableWindow());
}

TEST_F(OvrelContentsTest, WithoutTheCommunityContentTheBindingFails)
{
    // The registry is left empty, so the lookup of the content has nothing to find. A null
    // registry has to be refused in the same way.
    ContentsSystem kRegistry;
    EXPECT_FALSE(m_pContents->ConnectContents(&kRegistry));
    EXPECT_FALSE(m_pContents->ConnectContents(nullptr));
}

// The sale's answer through the game client's handler of 3923.
class OvrelSaleTest : public OvrelContentsTest {
protected:
    void SetUp() override
    {
        OvrelContentsTest::SetUp();
        m_pLink = std::make_unique<GameLink>();
        ASSERT_TRUE(m_pLink->IsConnected());
    }
    void TearDown() override
    {
        // The connection ends before the base class takes down the model and the managers, so no
        // late answer can reach them.
        m_pLink.reset();
        OvrelContentsTest::TearDown();
    }

    std::unique_ptr<GameLink> m_pLink;
};

TEST_F(OvrelSaleTest, ASalePrints20083AddsTheMoneyAndEmptiesTheWholeStack)
{
    m_pData->GetInven().SetMoney(200, false);
    PutItem(5, kEggItem, 7);
    m_pContents->CopyFromInventory(5);
    m_pContents->LockSellSlot(5);
    RecordName();
    // This replaces the hook RecordName has just set. The sale message has the money as its first
    // argument, so reading that as a name would be wrong, and the code check keeps other messages
    // out.
    m_kMessages.kOnPrintAll = [this](int nCode, const std::array<void*, 5>& kArguments) {
        if (nCode != OvrelContents::kMsgSold || kArguments[0] == nullptr)
            return;
        const auto* pInts = static_cast<const int32_t*>(kArguments[0]);
        m_kSecond.assign(pInts, pInts + 3);
    };
    constexpr int kAchievementCheck = 311;  // the money notice
    GameEventLog kNotices({kAchievementCheck});
    // The payload is a 32-bit 9 followed by the 64-bit money. The last argument is the condition
    // the delivery waits for, here the emptied slot.
    ASSERT_TRUE(m_pLink->Deliver(3923, ByteWriter().U32(9).U64(1000).Data(), [this] { return Slot(5).m_nType == 0; }));
    ASSERT_FALSE(m_kMessages.kPrinted.empty());
    EXPECT_EQ(m_kMessages.kPrinted.front(), 20083);
    const net::MoneyParts aMoney = net::SplitMoney(1000);
    EXPECT_EQ(m_kSecond, std::vector<int32_t>(aMoney.begin(), aMoney.end()));
    // Only the second field is added: 200 + 1000 = 1200. A sum of 209 would mean the first had
    // been read as the money.
    EXPECT_EQ(Money(), 1200u) << "the second field is the money";
    EXPECT_EQ(kNotices.Count(kAchievementCheck), 1) << "added with the notice";
    EXPECT_FALSE(m_pData->IsLockedPos(5));
    EXPECT_EQ(m_pContents->GetSellLock(), OvrelContents::kNoLock);
}

} // namespace
} // namespace test
