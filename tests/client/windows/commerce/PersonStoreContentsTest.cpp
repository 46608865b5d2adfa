// The personal store model: registering entries, a customer's purchase, goods that changed hands, the
// requests that open a shop, the finished requests and the queries.
#include "PersonStoreTestSupport.h"

#include "client/network/ShopPayloads.h"
#include "client/shell/event/ContentsStream.h"

#include <cstring>
#include <string>
#include <vector>

namespace test {
namespace {

// The shop's mode decides which pair is used: 1511 and 1513 open and buy at a personal shop, 1516
// and 1518 at a consignment shop.
constexpr uint16_t kOpenPersonalPacket = 1511;
constexpr uint16_t kBuyPersonalPacket = 1513;
constexpr uint16_t kOpenUnionPacket = 1516;
constexpr uint16_t kBuyUnionPacket = 1518;
// Comes to 8225, which fills both bytes of the 16-bit value, so a packet that kept only one of
// them would not match.
constexpr uint16_t kOwnerUID = (2u << 12) | 33u;

// Most tests follow one path: InMode chooses the role, List adds entries, and an event or a direct
// call does the rest. What an entry means depends on the mode, so the same List call can lock bag
// slots or leave them free.
class PersonStoreContentsTest : public PersonStoreTest
{
protected:
    // The records are emptied after the switch, so that notifications and messages seen later come
    // from the test's own steps. Entries, owner and selection stay as they were.
    void InMode(int nMode)
    {
        m_pModel->SetMode(nMode);
        m_pObserver->kIds.clear();
        Printed().clear();
    }
    // Unit counts in entry order, so one comparison covers the number of entries, their order and
    // their amounts.
    std::vector<uint32_t> Counts() const
    {
        std::vector<uint32_t> kCounts;
        for (const auto& pEntry : m_pModel->GetEntries())
            kCounts.push_back(pEntry->GetCount());
        return kCounts;
    }
    // The entry is given by its position from 0. Positions shift when an emptied entry leaves, so
    // a later call may mean another item with the same number.
    static void Sold(int32_t nEntry, int32_t nCount)
    {
        net::sSHOP_SLOT kSlot{nEntry, nCount};
        Fire(Model::EVENT_SOLD, &kSlot);
    }
    // The event takes a pointer to changeable data, hence the copy of the caller's item.
    static void Buy(const cItemData& kItem)
    {
        cItemData kWanted = kItem;
        Fire(Model::EVENT_BUY, &kWanted);
    }
    // The raw bytes of the whole bag. Comparing two such copies finds a change in any field of a
    // slot, where a count or an id would miss it.
    std::vector<uint8_t> Bag() const
    {
        std::vector<uint8_t> kBytes(sizeof(cItemData) * cData_Inven::kSlotCount);
        for (int i = 0; i < cData_Inven::kSlotCount; ++i)
            std::memcpy(&kBytes[i * sizeof(cItemData)], m_pData->GetInven().GetSlot(i), sizeof(cItemData));
        return kBytes;
    }
};

// ---------------------------------------------------------------- registering

TEST_F(PersonStoreContentsTest, RegisteringStacksTheSameItemAndPriceAndKeepsOthersApart)
{
    InMode(Model::MODE_PERSONAL_SETUP);
    List(Item(kGem, 2), 100);
    List(Item(kGem, 3), 100);
    EXPECT_EQ(Counts(), std::vector<uint32_t>{5}) << "one entry of the sum";
    // A new entry reports twice, added and grown; stacking onto it reports only grown. The two
    // calls thus give three notifications.
    EXPECT_EQ(m_pObserver->kIds, (std::vector<int>{Model::NOTIFY_ADDED, Model::NOTIFY_GROWN, Model::NOTIFY_GROWN}));

    List(Item(kGem, 1), 120);
    // The price differs in the first call and the rate byte, 50, in the second; either is enough
    // to keep the goods apart. The listed count goes by item and rate byte whatever the price,
    // hence 5 + 1 = 6 below.
    List(Item(kGem, 1, 0, 50), 100);
    EXPECT_EQ(Counts(), (std::vector<uint32_t>{5, 1, 1})) << "another price or rate byte: entries of their own";
    EXPECT_EQ(m_pModel->GetListedCount(kGem, 0), 6u);
    EXPECT_EQ(m_pModel->GetListedCount(kGem, 50), 1u);
}

TEST_F(PersonStoreContentsTest, ATimedItemMakesItsOwnEntryAndLocksItsSlots)
{
    constexpr int32_t kEnd = 1900000000;
    // Slot 4 holds the timed potion and slot 9 a plain one. Listing the timed one locks both, as
    // the lock goes by item id and not by the remaining time.
    Give(4, Item(kPotion, 3, kEnd));
    Give(9, Item(kPotion, 2));
    InMode(Model::MODE_PERSONAL_SETUP);
    // Two calls alike in item, price and end time, which would stack if the item were untimed.
    List(Item(kPotion, 1, kEnd), 100);
    List(Item(kPotion, 1, kEnd), 100);
    EXPECT_EQ(Counts(), (std::vector<uint32_t>{1, 1}));
    EXPECT_TRUE(m_pData->IsLockedPos(4));
    EXPECT_TRUE(m_pData->IsLockedPos(9)) << "every slot of the item id";
}

TEST_F(PersonStoreContentsTest, TheFifthEntryIsRefusedAndSetUpsOnlyTakeEntries)
{
    InMode(Model::MODE_PERSONAL_SETUP);
    // Each entry needs its own price; at one price the four would stack into a single entry and
    // never reach the limit.
    for (uint64_t nPrice = 1; nPrice <= 4; ++nPrice)
        List(Item(kGem, 1), nPrice);
    EXPECT_TRUE(Printed().empty());
    List(Item(kGem, 1), 5);
    EXPECT_EQ(m_pModel->GetEntryCount(), 4);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_LIMIT});

    for (const int nMode : {Model::MODE_PERSONAL_OPEN, Model::MODE_UNION_OWN}) {
        // Cleared before InMode, which then also wipes whatever the clearing notified.
        m_pModel->ClearEntries();
        InMode(nMode);
        List(Item(kGem, 1), 100);
        EXPECT_EQ(m_pModel->GetEntryCount(), 0) << "mode " << nMode;
        EXPECT_TRUE(m_pObserver->kIds.empty());
    }
}

TEST_F(PersonStoreContentsTest, ABrowsedShopsEntriesLeaveTheBagUnlocked)
{
    Give(2, kGem, 4);
    // The slot is locked beforehand, so the last check shows that browsing releases a lock, and
    // not just that it sets none.
    m_pData->GetInven().LockItem(kGem);
    InMode(Model::MODE_BROWSE_PERSONAL);
    List(Item(kGem, 7), 10);
    EXPECT_EQ(m_pModel->GetEntryCount(), 1);
    EXPECT_FALSE(m_pData->IsLockedPos(2));
}

// ---------------------------------------------------------------- a customer's purchase

TEST_F(PersonStoreContentsTest, APurchaseIsCheckedAndSentToTheShopOfTheMode)
{
    InMode(Model::MODE_BROWSE_PERSONAL);
    m_pModel->SetOwnerUID(kOwnerUID);
    List(Item(kGem, 1), 500);
    List(Item(kPotion, 5), 200);
    // Position 1 is the potion entry: five units at 200 each. The purchases below are measured
    // against this entry alone.
    m_pModel->SetSelectedEntry(1);
    SetMoney(1000);
    Printed().clear();

    // The gem is on offer but not selected, and six potions are one more than the entry has. Both
    // are dropped without a message, unlike the lack of money further down.
    Buy(Item(kGem, 1));
    Buy(Item(kPotion, 6));
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_TRUE(Printed().empty()) << "another item or more than the entry holds: ignored";

    SetMoney(999);
    Buy(Item(kPotion, 5));
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_NO_MONEY}) << "5 x 200 costs 1000";
    m_kNet.ExpectNothingBeforeMarker();
    SetMoney(1000);
    Printed().clear();
    const cItemData kWanted = Item(kPotion, 5);
    Buy(kWanted);
    EXPECT_TRUE(Printed().empty());
    // The packet counts entries from 1, so position 1 is sent as 2. The price is that of one unit,
    // 200, and not the total of 1000.
    m_kNet.ExpectNext(kBuyPersonalPacket, PayloadBuilder().U16(kOwnerUID).I32(2).Rec(kWanted).I64(200).Data());

    // The entries, the owner and the selection carry over, so only the packet's number changes.
    // The earlier notifications were wiped by InMode; the single one below belongs to this
    // purchase.
    InMode(Model::MODE_BROWSE_UNION);
    Buy(Item(kPotion, 2));
    m_kNet.ExpectNext(kBuyUnionPacket, PayloadBuilder().U16(kOwnerUID).I32(2).Rec(Item(kPotion, 2)).I64(200).Data());
    EXPECT_EQ(m_pObserver->kIds, std::vector<int>{Model::NOTIFY_ENABLE});
}

TEST_F(PersonStoreContentsTest, GoodsThatDoNotFitAreRefusedAndTheBagStaysAsItWas)
{
    // No slot is free, and the potion stack put into slot 7 has room for just one more unit. That
    // leaves the stack as the only place for the goods.
    for (int i = 0; i < cData_Inven::kSlotCount; ++i)
        Give(i, kSword, 1);
    Give(7, kPotion, 998);
    InMode(Model::MODE_BROWSE_PERSONAL);
    List(Item(kPotion, 5), 1);
    m_pModel->SetSelectedEntry(0);
    SetMoney(1000);
    Printed().clear();
    const std::vector<uint8_t> kBefore = Bag();

    Buy(Item(kPotion, 2));
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_NO_ROOM}) << "one unit fits onto the stack, not two";
    // The refusal comes before anything is stored: the one unit that would fit must not stay
    // behind in the bag.
    EXPECT_EQ(Bag(), kBefore);
    m_kNet.ExpectNothingBeforeMarker();
    Printed().clear();
    Buy(Item(kPotion, 1));
    EXPECT_TRUE(Printed().empty());
    // No owner was set in this test, so the packet carries 0 for it; position 0 is sent as entry
    // 1.
    m_kNet.ExpectNext(kBuyPersonalPacket, PayloadBuilder().U16(0).I32(1).Rec(Item(kPotion, 1)).I64(1).Data());
}

// ---------------------------------------------------------------- goods that changed hands

TEST_F(PersonStoreContentsTest, SellingFromTheOwnShopCreditsThePriceLessTheFeeAndTakesTheUnits)
{
    constexpr int32_t kEnd = 1900000000;
    // Slots 1 and 5 hold gems that must not be touched, one for its end time and one for its rate
    // byte. Only slots 3 and 6 match the listed gem, 2 + 4 = 6 units for an entry of 5.
    Give(1, Item(kGem, 2, kEnd)); // timed: another remaining time
    Give(3, kGem, 2);
    Give(5, Item(kGem, 4, 0, 9)); // another rate byte
    Give(6, kGem, 4);
    Give(8, kSword, 1);
    m_pData->LockPos(3);
    m_pData->LockPos(6);
    InMode(Model::MODE_PERSONAL_SETUP);
    List(Item(kGem, 5), 1001);
    List(Item(kSword, 1), 1001);
    List(Item(kPotion, 1), 7);
    InMode(Model::MODE_PERSONAL_OPEN);
    SetMoney(10000);

    // Three units bring 3003 and the fee is a twentieth, 150.15, taken as 151: the money becomes
    // 12852. Slot 3 gives its two units and slot 6 one, which leaves three there.
    Sold(0, 3);
    EXPECT_EQ(Money(), 10000u + 3003u - 151u) << "the fee 150.15 rounds up";
    EXPECT_EQ(m_pData->GetInven().GetSlot(3)->GetId(), 0u) << "the first matching slot gives all it has";
    EXPECT_FALSE(m_pData->IsLockedPos(3)) << "and loses its lock";
    EXPECT_EQ(m_pData->GetInven().GetSlot(6)->GetCount(), 3u);
    EXPECT_TRUE(m_pData->IsLockedPos(6));
    EXPECT_EQ(m_pData->GetInven().GetSlot(1)->GetCount(), 2u);
    EXPECT_EQ(m_pData->GetInven().GetSlot(5)->GetCount(), 4u);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_SOLD});
    EXPECT_EQ(Counts(), (std::vector<uint32_t>{2, 1, 1}));

    // The last two units bring 2002 less 101, the fee of 100.1 rounded up. Slot 6 keeps one gem
    // that was never on offer, and it must come free with the entry.
    Sold(0, 2);
    EXPECT_EQ(Money(), 12852u + 2002u - 101u);
    EXPECT_EQ(Counts(), (std::vector<uint32_t>{1, 1})) << "the emptied entry leaves, the next move up";
    EXPECT_EQ(m_pModel->GetEntry(0)->GetItem().GetId(), static_cast<uint32_t>(kSword));
    EXPECT_EQ(m_pData->GetInven().GetSlot(6)->GetCount(), 1u);
    EXPECT_FALSE(m_pData->IsLockedPos(6)) << "the item's locks go with its entry";

    SetMoney(0);
    // Position 0 is the sword now, since the gem entry is gone.
    Sold(0, 1);
    EXPECT_EQ(Money(), 950u) << "1001 less its fee of 51";
    EXPECT_EQ(Owned(kSword), 0u);

    Printed().clear();
    Sold(0, 0);
    // Only the potion entry is left, one unit at position 0, so position 1 no longer exists.
    Sold(1, 1);
    Sold(0, 2);
    EXPECT_EQ(Counts(), std::vector<uint32_t>{1}) << "no count, no entry, or more than it offers: ignored";
    EXPECT_TRUE(Printed().empty());
}

TEST_F(PersonStoreContentsTest, BuyingFromABrowsedShopPaysAndReceivesTheGoods)
{
    for (const int nMode : {Model::MODE_BROWSE_PERSONAL, Model::MODE_BROWSE_UNION}) {
        // Entries and bag start empty in each round; leftovers of the first mode would stack with
        // the second and falsify the counts.
        m_pModel->ClearEntries();
        m_pData->GetInven().Clear();
        InMode(nMode);
        List(Item(kPotion, 5), 30);
        SetMoney(1000);
        Printed().clear();
        Sold(0, 2);
        // The buyer pays the plain price, 2 x 30, and no fee.
        EXPECT_EQ(Money(), 940u) << "mode " << nMode;
        EXPECT_EQ(Owned(kPotion), 2u);
        EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_BOUGHT});
        EXPECT_EQ(Counts(), std::vector<uint32_t>{3});
    }
}

// ---------------------------------------------------------------- opening a shop

TEST_F(PersonStoreContentsTest, OpeningAPersonalShopSendsOneRecordPerEntryAndKeepsTheBag)
{
    EXPECT_FALSE(m_pModel->OpenPersonalShop(L"Shop")) << "nothing listed";
    Give(0, kGem, 5);
    InMode(Model::MODE_PERSONAL_SETUP);
    List(Item(kGem, 5), 1234567);
    List(Item(kPotion, 1), 2);
    const std::vector<uint8_t> kBefore = Bag();

    ASSERT_TRUE(m_pModel->OpenPersonalShop(L"Shop 1"));
    // The expected records are laid out by hand, one directly after the other, in the order in
    // which the entries were listed.
    std::vector<uint8_t> kRecords(2 * sizeof(sSHOP_ITEM));
    const sSHOP_ITEM kFirst = sSHOP_ITEM::Make(Item(kGem, 5), 1234567);
    const sSHOP_ITEM kSecond = sSHOP_ITEM::Make(Item(kPotion, 1), 2);
    std::memcpy(kRecords.data(), &kFirst, sizeof kFirst);
    std::memcpy(kRecords.data() + sizeof kFirst, &kSecond, sizeof kSecond);
    // 1234567 is 0x12D687, and its lowest byte comes first. The price takes eight bytes, from 64
    // to 71, so the flag follows at 72.
    EXPECT_EQ(static_cast<unsigned>(kRecords[64]), 0x87u) << "the price at byte 64";
    EXPECT_EQ(static_cast<unsigned>(kRecords[72]), 1u) << "the flag byte";
    PayloadBuilder kPayload;
    // The title and the number of entries come once, ahead of the records.
    kPayload.Str(L"Shop 1").I32(2);
    for (const uint8_t nByte : kRecords)
        kPayload.U8(nByte);
    m_kNet.ExpectNext(kOpenPersonalPacket, kPayload.Data());
    // Opening a personal shop only announces the goods. They stay in the bag until a sale takes
    // them, unlike in the consignment shop below.
    EXPECT_EQ(Bag(), kBefore);
}

TEST_F(PersonStoreContentsTest, OpeningAConsignmentShopTakesTheGoodsFromTheBag)
{
    m_kNet.ports->world.SetTamerUser("Tai");
    // Four gem slots against five listed units: slot 0 gives its 2, the bound slot 1 is passed
    // over, slot 2 gives 3 of its 4, and slot 3 is no longer needed.
    Give(0, Item(kGem, 2, 0, 0));
    Give(1, [] { cItemData k = Item(kGem, 9); k.m_nBound = 1; return k; }());
    Give(2, kGem, 4);
    Give(3, kGem, 6);
    InMode(Model::MODE_UNION_SETUP);
    List(Item(kGem, 5), 10);
    // Locks all the gem slots, so the check on slot 3 shows that the release reaches a slot which
    // gives nothing.
    m_pData->GetInven().LockItem(kGem);
    Printed().clear();

    ASSERT_TRUE(m_pModel->OpenConsignmentShop(L"Mine"));
    EXPECT_EQ(m_pData->GetInven().GetSlot(0)->GetId(), 0u);
    EXPECT_EQ(m_pData->GetInven().GetSlot(1)->GetCount(), 9u) << "a bound slot gives nothing";
    EXPECT_EQ(m_pData->GetInven().GetSlot(2)->GetCount(), 1u) << "a larger slot gives the rest";
    EXPECT_EQ(m_pData->GetInven().GetSlot(3)->GetCount(), 6u);
    EXPECT_FALSE(m_pData->IsLockedPos(3)) << "the item's locks are released first";
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_UNION_OPENED});
    PayloadBuilder kPayload;
    // This request has fields of its own before and after the title. The record carries the full
    // five units, although they came from two slots.
    kPayload.I32(0).I32(0).F32(0.0f).Str(L"Mine").U64(0).I32(1).Rec(sSHOP_ITEM::Make(Item(kGem, 5), 10));
    m_kNet.ExpectNext(kOpenUnionPacket, kPayload.Data());
}

// ---------------------------------------------------------------- finished requests, names and queries

TEST_F(PersonStoreContentsTest, AFailedPurchaseWhileBrowsingAsksForTheShopAgain)
{
    // Any value but 0 would do as a failure here; the same one is fired in both modes, so only the
    // mode makes the difference.
    int32_t nFailed = 1;
    InMode(Model::MODE_PERSONAL_SETUP);
    Fire(Model::EVENT_DONE, &nFailed);
    EXPECT_EQ(m_pObserver->kIds, std::vector<int>{Model::NOTIFY_ENABLE});
    EXPECT_TRUE(Printed().empty());

    InMode(Model::MODE_BROWSE_PERSONAL);
    Fire(Model::EVENT_DONE, &nFailed);
    // The order is part of the check: the window is enabled first, then told to ask for the shop
    // again. In the set-up mode above there is no shop to ask for, so the failure stays silent.
    EXPECT_EQ(m_pObserver->kIds, (std::vector<int>{Model::NOTIFY_ENABLE, Model::NOTIFY_ASK_AGAIN}));
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_BUY_FAILED});
}

TEST_F(PersonStoreContentsTest, TitlesNamesAndTheQueries)
{
    InMode(Model::MODE_BROWSE_UNION);
    List(Item(kGem, 1), 1);
    std::wstring kTitle = L"Bargains";
    // A new list sets the title and drops the entries of the shop seen before, so goods of two
    // shops never mix.
    Fire(Model::EVENT_NEW_LIST, &kTitle);
    EXPECT_EQ(m_pModel->GetEntryCount(), 0) << "a new list begins";
    std::wstring kOwner = L"Matt";
    Fire(Model::EVENT_OWNER_NAME, &kOwner);
    EXPECT_EQ(m_pModel->GetOwnerName(), L"Matt");
    EXPECT_EQ(m_pObserver->kIds, (std::vector<int>{Model::NOTIFY_ADDED, Model::NOTIFY_GROWN, Model::NOTIFY_TITLE,
                                                   Model::NOTIFY_OWNER_NAME}));

    std::wstring kLong(200, L'x');
    Fire(Model::EVENT_TITLE, &kLong);
    std::wstring kRead;
    // The query events answer through the pointer they are given, so the variable must live until
    // Fire returns.
    Fire(Model::EVENT_GET_TITLE, &kRead);
    EXPECT_EQ(kRead, std::wstring(127, L'x')) << "a longer title is cut to 127 characters";
    // Starts at -1, so that an event which wrote nothing would not pass for a mode.
    int32_t nMode = -1;
    Fire(Model::EVENT_GET_MODE, &nMode);
    EXPECT_EQ(nMode, Model::MODE_BROWSE_UNION);

    SetShopKind(77);
    EXPECT_EQ(m_pModel->GetShopKind(), 77);
    EXPECT_GT(m_pModel->GetEntryLimit(), 1000) << "a kind without a record sets no limit";
}

} // namespace
} // namespace test
