// The player data's item use: the checks an item passes, what each type does, and what the server's
// confirmation leaves behind. Without a game connection a use request applies at once.
#include "client/network/GameProtocol.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/world/CDataMng.h"
#include "client/world/QuickSlot.h"

#include "CharacterFakes.h"
#include "PlayerDataTestSupport.h"
#include "TamerTestSupport.h"
#include "support/client/FakeMessageHooks.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace world_test;

namespace {

// The second value links to the base class's record, so a character made with this one is a 13
// that also descends from the tamer's 14.
const CsC_ClassRTTI kTamerUserRTTI = { 13, &kTamerRTTI };
const CsC_ClassRTTI kPartnerUserRTTI = { 11, &kPartnerRTTI };

// Items by type; the id says the type where it can.
constexpr uint32_t kShoes = 2500;       // type 25, tamer level 30
constexpr uint32_t kGem = 900;          // attached: tamer level 40
constexpr uint32_t kPartnerFood = 6100; // type 61, partner level 20
constexpr uint32_t kPotion = 6101;      // type 61, no requirement
constexpr uint32_t kTimed = 6102;       // type 61, time-limited
constexpr uint32_t kChip = 5200;        // type 52
constexpr uint32_t kDevice = 5300;      // type 53
constexpr uint32_t kMoneyBag = 8800;    // type 88
constexpr uint32_t kCoin = 9000;        // type 90
constexpr uint32_t kBagExpand = 15500;  // type 155
constexpr uint32_t kSlotOpener = 15900; // type 159
constexpr uint32_t kConfirmed = 17700;  // type 177
constexpr uint32_t kRelocate = 19800;   // type 198
constexpr uint32_t kLastUse = 19900;    // type 199
constexpr uint32_t kAchieve62 = 6230;   // type 62 sub 30

// The type value packs type and sub type as type * 100 + sub: 6230 is type 62 sub 30, and 6101 is
// type 61 sub 1. A level of 0 means no requirement.
CsItemMng::sINFO Item(uint32_t nID, int32_t nType, uint16_t nTamerLevel = 0, uint16_t nPartnerLevel = 0)
{
    CsItemMng::sINFO kItem = tamer_test::ItemRecord(nID, 99, nType);
    kItem.nRequiredLevel = nTamerLevel;
    kItem.nCol29 = nPartnerLevel;
    std::wcscpy(kItem.szName, L"item");
    return kItem;
}

// The gem is in the table as well, because its required level is looked up by the id found in an
// item's socket.
std::vector<CsItemMng::sINFO> Items()
{
    CsItemMng::sINFO kTimedItem = Item(kTimed, 6101);
    // This kind makes the end time of a slot count; the plain potion leaves it unset.
    kTimedItem.nTimeKind = 2;
    return { Item(kShoes, 2501, 30), Item(kGem, 1001, 40), Item(kPartnerFood, 6101, 0, 20), Item(kPotion, 6101),
             kTimedItem, Item(kChip, 5201), Item(kDevice, 5301), Item(kMoneyBag, 8801), Item(kCoin, 9001),
             Item(kBagExpand, 15501), Item(kSlotOpener, 15901), Item(kConfirmed, 17701),
             Item(kRelocate, 19801), Item(kLastUse, 19901), Item(kAchieve62, 6230) };
}

// The player's tamer and partner with their battle and rest states.
class UseSeam : public FakeCharacterSeam
{
public:
    CsC_AvObject* GetPlayerTamer() override { return pTamer; }
    CsC_AvObject* GetPlayerPartner() override { return pPartner; }
    // The battle flag applies to the tamer and the rest state to the partner; any other object is
    // out of battle and not resting.
    bool IsInBattle(CsC_AvObject* pObject) override { return pObject == pTamer && bInBattle; }
    uint8_t GetRestState(CsC_AvObject* pObject) override { return pObject == pPartner ? nPartnerRest : 0; }
    CsC_AvObject* pTamer = nullptr;
    CsC_AvObject* pPartner = nullptr;
    bool bInBattle = false;
    uint8_t nPartnerRest = 0;
};

// Puts its own player data and play mode in the globals for one test and gives the old ones back
// in the destructor. No connection exists here, so requests apply at once and OnItemUsed can also
// be called directly as the server's answer.
class ItemUseTest : public testing::Test
{
protected:
    ItemUseTest()
    {
        m_kSeam.pTamer = &m_kTamer;
        m_kSeam.pPartner = &m_kPartner;
        m_kSeam.Add(2, m_kTamer);
        m_kSeam.Add(1, m_kPartner);
        // These are exactly the levels that the shoes and the partner food ask for, so one level
        // less (29 or 19) is enough to be refused.
        m_kTamer.GetBaseStat()->m_nLevel = 30;
        m_kPartner.GetBaseStat()->m_nLevel = 20;
        m_pSaved = g_pDataMng;
        g_pDataMng = &m_kData;
        // Bag positions 0 to 20 are open; several tests change this count to reach the limits.
        m_kInven.SetOpenSlotCount(21);
        m_nSavedPlayMode = g_nPlayMode;
        g_nPlayMode = 1;
    }
    ~ItemUseTest() override
    {
        g_pDataMng = m_pSaved;
        g_nPlayMode = m_nSavedPlayMode;
    }

    void Give(int32_t nIndex, uint32_t nID, uint32_t nCount = 1) { m_kInven.SetSlot(nIndex, tamer_test::ItemStack(nID, nCount)); }
    uint32_t CountAt(int32_t nIndex) { return m_kInven.GetSlot(nIndex)->GetCount(); }
    // The id is cut to its low 16 bits and sign-extended, the form in which the box values are
    // compared and the answers are sent in.
    int32_t TamerUID() { return static_cast<int16_t>(m_kTamer.GetID()); }

    GameEventMng m_kEvents;
    // The tests read the payloads of these events through inspectors, which run while the event is
    // being fired.
    test::GameEventLog m_kFired{ { 270, 311, 312, 333, 334, 347, 386 } };
    UseSeam m_kSeam;
    PlayerDataHooks m_kHooks;
    test::FakeMessageHooks m_kMessages;
    tamer_test::ItemTable m_kItems{ tamer_test::ItemTable::sRECORDS{ Items() } };
    // Both characters take the seam's log in their constructors, so the seam must be declared
    // before them and is destroyed after them.
    FakeCharacter m_kTamer{ kTamerUserRTTI, 2, 5, L"Tamer", m_kSeam.kLog };
    FakeCharacter m_kPartner{ kPartnerUserRTTI, 1, 6, L"Partner", m_kSeam.kLog };
    cResist m_kResist;
    CDataMng m_kData;
    // A reference into m_kData, so it has to be declared after it.
    cData_Inven& m_kInven = m_kData.GetInven();
    CDataMng* m_pSaved = nullptr;
    int32_t m_nSavedPlayMode = 0;
};

TEST_F(ItemUseTest, TheChecksRefuseWithTheirMessagesInOrder)
{
    // The defaults from nTamerLevel on pass every check, so a row sets just the value that should
    // make it fail, plus those before it.
    struct Case {
        const char* szName;
        uint32_t nItemID;
        int32_t nPos;
        bool bUsable;
        std::vector<int> kPrinted;
        int32_t nTamerLevel = 30;
        uint8_t nRest = 0;
        int32_t nPlayMode = 1;
        bool bEventRefuses = false;
        uint16_t nGem = 0;
        int32_t nEndTime = 0;
    };
    // Positions from 1000 on are worn equipment, so 1003 is equipment slot 3, where the level is
    // no longer checked. In the gem row the tamer's 30 satisfies the shoes but not the gem's 40.
    // An end time of -1 has passed, while 2000000000 is still ahead. A resting partner and an
    // empty slot refuse without a message.
    const Case kCases[] = {
        { "a plain potion", kPotion, 3, true, {} },
        { "an event handler refuses", kPotion, 3, false, { 30412 }, 30, 0, 1, true },
        { "the partner rests", kPotion, 3, false, {}, 30, 1 },
        { "play mode 2 without the item's leave", kPotion, 3, false, { 30455 }, 30, 0, 2 },
        { "shoes in the bag, tamer too low", kShoes, 3, false, { 11042 }, 29 },
        { "shoes worn, tamer too low", kShoes, 1003, true, {}, 29 },
        { "shoes with a gem asking more", kShoes, 3, false, { 11042 }, 30, 0, 1, false, static_cast<uint16_t>(kGem) },
        { "partner food at its level", kPartnerFood, 3, true, {} },
        { "a time-limited item that ran out", kTimed, 3, false, { 30362 }, 30, 0, 1, false, 0, -1 },
        { "a time-limited item still running", kTimed, 3, true, {}, 30, 0, 1, false, 0, 2000000000 },
        { "an empty slot", kPotion, 4, false, {} },
    };
    // Level, rest, play mode and inspector are all set again in each round, otherwise one row's
    // refusal would leak into the next.
    for (const Case& c : kCases) {
        m_kMessages.kPrinted.clear();
        m_kTamer.GetBaseStat()->m_nLevel = c.nTamerLevel;
        m_kSeam.nPartnerRest = c.nRest;
        g_nPlayMode = c.nPlayMode;
        // Event 347 asks whether something objects to the use: its payload is a one-byte flag, and
        // a handler refuses by writing 1.
        m_kFired.inspectors = { [&](int nID, void* pPayload) {
            if (nID == 347 && c.bEventRefuses)
                *static_cast<uint8_t*>(pPayload) = 1;
        } };
        cItemData kSlot = tamer_test::ItemStack(c.nItemID, 1);
        kSlot.m_nSocket[0] = c.nGem;
        kSlot.m_nEndTime = c.nEndTime;
        // Slot 3 is filled afresh each round because an accepted use takes the item. The row for
        // position 4 puts nothing in the bag, so that slot stays empty.
        if (c.nPos >= 1000)
            m_kData.GetEquip().SetSlot(c.nPos - 1000, &kSlot, false);
        else if (c.nPos == 3)
            m_kInven.SetSlot(3, kSlot);
        EXPECT_EQ(m_kData.UseItem(c.nPos), c.bUsable) << c.szName;
        EXPECT_EQ(m_kMessages.kPrinted, c.kPrinted) << c.szName;
    }
}

TEST_F(ItemUseTest, TheLevelMessageCarriesTheLargestRequirement)
{
    cItemData kSlot = tamer_test::ItemStack(kShoes, 1);
    // The gem sits in socket 2, not the first, so the search has to go through the sockets: the
    // larger of the shoes' 30 and the gem's 40 is 40.
    kSlot.m_nSocket[2] = static_cast<uint16_t>(kGem);
    EXPECT_EQ(m_kData.GetRequiredTamerLevel(kSlot), 40);
    EXPECT_EQ(m_kData.GetRequiredPartnerLevel(kSlot), 0);
    m_kInven.SetSlot(0, kSlot);
    int32_t nShown = 0;
    // The message gets a pointer to the required level, so the value is copied while the message
    // is being printed.
    m_kMessages.kOnPrint = [&](int nCode, void* P1) {
        if (nCode == 11042)
            nShown = *static_cast<int32_t*>(P1);
    };
    EXPECT_FALSE(m_kData.UseItem(0));
    EXPECT_EQ(nShown, 40);

    // The partner is one level below the food's 20, and this refusal has its own message, 11013
    // instead of 11042.
    m_kPartner.GetBaseStat()->m_nLevel = 19;
    Give(1, kPartnerFood);
    m_kMessages.kPrinted.clear();
    EXPECT_FALSE(m_kData.UseItem(1));
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 11013 });
}

TEST_F(ItemUseTest, ALockedPositionIsRefusedAndOnlyTheInventoryIsUsed)
{
    // A stack of two leaves one behind after a successful use, which makes "nothing taken" and
    // "one taken" easy to tell apart.
    Give(0, kPotion, 2);
    m_kData.LockPos(0);
    m_kData.UseItemByPos(0);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 10004 });
    EXPECT_EQ(CountAt(0), 2u);

    m_kMessages.kPrinted.clear();
    // Position 2000 is outside the inventory and is ignored without a message.
    m_kData.UseItemByPos(2000);
    EXPECT_TRUE(m_kMessages.kPrinted.empty());

    m_kData.UnlockPos(0);
    m_kData.UseItemByPos(0);
    EXPECT_EQ(CountAt(0), 1u) << "without a connection the use applies at once";
    EXPECT_FALSE(m_kData.IsLockedPos(0)) << "the answer unlocks";
}

// The steps share one bag and each uses its own position, so that the first box value tells which
// item opened the box.
TEST_F(ItemUseTest, EachTypeDoesWhatItsHandlerSays)
{
    // Worn items and devices move to their slots (applied at once without a connection).
    Give(0, kShoes);
    m_kData.UseItemByPos(0);
    EXPECT_FALSE(m_kInven.HasItem(0));
    // Position 1004 is 1000 plus equipment slot 4.
    ASSERT_NE(m_kData.GetItemPtr(1004), nullptr);
    EXPECT_EQ(m_kData.GetItemPtr(1004)->GetId(), kShoes) << "type 25 goes to equipment slot 4";

    // No usable chip slot.
    Give(1, kChip);
    m_kData.UseItemByPos(1);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 11019 });

    // 155 with the bag at its limit, even with no expansion waiting; otherwise the box keeps its values.
    m_kMessages.kPrinted.clear();
    // At 84 open slots the item is refused with 20024. Back at 21, the question 20021 appears and
    // the box keeps the position, the user and a number that depends on the type: 5 here, 44 for
    // type 159.
    m_kInven.SetOpenSlotCount(84);
    Give(2, kBagExpand);
    m_kData.UseItemByPos(2);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 20024 });
    m_kInven.SetOpenSlotCount(21);
    m_kMessages.kPrinted.clear();
    m_kData.UseItemByPos(2);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 20021 });
    EXPECT_EQ(m_kMessages.kBoxValues, (std::vector<int32_t>{ 2, TamerUID(), 5 }));

    // 159: three open mercenary slots leave nothing to open.
    m_kMessages.kPrinted.clear();
    Give(3, kSlotOpener);
    m_kData.GetTactics().SetOpenSlotCount(3);
    m_kData.UseItemByPos(3);
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
    m_kData.GetTactics().SetOpenSlotCount(2);
    m_kData.UseItemByPos(3);
    // The leading 3 proves that this box is new, since the box of type 155 had left a 2 there.
    EXPECT_EQ(m_kMessages.kBoxValues, (std::vector<int32_t>{ 3, TamerUID(), 44 }));

    // 177 asks first; 198 starts the server relocation with the position.
    m_kMessages.kPrinted.clear();
    Give(4, kConfirmed);
    m_kData.UseItemByPos(4);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 30534 });
    EXPECT_EQ(m_kMessages.kBoxValues, std::vector<int32_t>{ 4 });
    Give(5, kRelocate);
    // Starts at -1, which is no position, so the 5 read below can only come from event 334.
    int32_t nRelocated = -1;
    m_kFired.inspectors = { [&](int nID, void* pPayload) {
        if (nID == 334)
            nRelocated = *static_cast<int32_t*>(pPayload);
    } };
    m_kData.UseItemByPos(5);
    EXPECT_EQ(nRelocated, 5);
    EXPECT_EQ(CountAt(5), 1u) << "the relocation takes the item when it answers";

    // A money bag waits for the server: nothing happens without a connection.
    Give(6, kMoneyBag, 3);
    m_kData.UseItemByPos(6);
    EXPECT_EQ(CountAt(6), 3u);
}

// Calls OnItemUsed directly, with no request before it, and checks for each type how much of the
// stack goes and which events or messages follow.
TEST_F(ItemUseTest, TheAnswerLeavesWhatTheTypeSays)
{
    const int64_t nMoney = m_kInven.GetMoney().GetTotal();
    // The whole stack is used in one answer: three bags add 3000 and the slot is empty afterwards.
    Give(0, kMoneyBag, 3);
    m_kData.OnItemUsed(TamerUID(), 0);
    EXPECT_EQ(m_kInven.GetMoney().GetTotal(), nMoney + 3000);
    EXPECT_FALSE(m_kInven.HasItem(0));

    int32_t nCoins = 0;
    std::vector<uint32_t> kAchieve;
    int32_t nOpened = 0;
    // The payloads differ in shape: 333 and 386 carry one int32, 311 three uint32 values. They are
    // copied here because they need not outlive the event.
    m_kFired.inspectors = { [&](int nID, void* pPayload) {
        if (nID == 333)
            nCoins = *static_cast<int32_t*>(pPayload);
        if (nID == 311) {
            const auto* p = static_cast<const uint32_t*>(pPayload);
            kAchieve.assign(p, p + 3);
        }
        if (nID == 386)
            nOpened = *static_cast<int32_t*>(pPayload);
    } };
    Give(1, kCoin, 4);
    // The stack size of 4 goes out in event 333 and the slot is cleared, unlike the types below
    // that lose one item per answer.
    m_kData.OnItemUsed(TamerUID(), 1);
    EXPECT_EQ(nCoins, 4);
    EXPECT_FALSE(m_kInven.HasItem(1));

    Give(2, kLastUse, 2);
    m_kData.OnItemUsed(TamerUID(), 2);
    // The list holds this one message, so the money bag and the coins before it printed nothing.
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 10032 });
    EXPECT_EQ(CountAt(2), 1u);

    Give(3, kAchieve62, 1);
    m_kData.OnItemUsed(TamerUID(), 3);
    // The second value is the id of the used item, 6230.
    EXPECT_EQ(kAchieve, (std::vector<uint32_t>{ 700, kAchieve62, 0 }));
    EXPECT_FALSE(m_kInven.HasItem(3));

    m_kData.GetTactics().SetOpenSlotCount(2);
    Give(4, kSlotOpener, 2);
    // The first answer raises the open slots from 2 to 3, reports the new count in event 386 and
    // takes one of the two items. The second finds nothing left to open and must leave the item.
    m_kData.OnItemUsed(TamerUID(), 4);
    EXPECT_EQ(m_kData.GetTactics().GetOpenSlotCount(), 3);
    EXPECT_EQ(nOpened, 3);
    EXPECT_EQ(CountAt(4), 1u);
    m_kData.OnItemUsed(TamerUID(), 4);
    EXPECT_EQ(CountAt(4), 1u) << "three open slots take no more";

    // The wait is registered by hand, as no request was made; the answer has to clear it as well
    // as take the item.
    m_kData.GetServerSync().AddWait(5, 0);
    Give(5, kBagExpand, 1);
    m_kData.OnItemUsed(TamerUID(), 5);
    EXPECT_FALSE(m_kData.GetServerSync().IsPending(5));
    EXPECT_FALSE(m_kInven.HasItem(5));
}

TEST_F(ItemUseTest, AnAnswerForAPositionTheBagCannotUseOnlyUnlocks)
{
    // Positions 200 and 30 are past the 21 open slots, 7 is open but empty, and 2003 is outside
    // the inventory. The lock must go in each case, or the position would stay blocked.
    for (int32_t nPos : { 200, 30, 7, 2003 }) {
        m_kData.LockPos(nPos);
        m_kData.OnItemUsed(TamerUID(), nPos);
        EXPECT_FALSE(m_kData.IsLockedPos(nPos)) << nPos;
    }
    // Slot 20 is the last of 21. Lowering the count to 20 closes it while the potions are still
    // inside, so an answer must not take any.
    Give(20, kPotion, 2);
    m_kInven.SetOpenSlotCount(20);
    m_kData.OnItemUsed(TamerUID(), 20);
    EXPECT_EQ(CountAt(20), 2u) << "beyond the open slots";
}

TEST_F(ItemUseTest, AQuickSlotItemEntryUsesTheItemsFirstSlot)
{
    sQUICKSLOT kPage{};
    // The entry stores the packed item id, not a bag position, so the use has to search the bag
    // and finds the potion in slot 2.
    kPage.aSlot[0] = { QuickSlot::KIND_ITEM, cItemData::PackType(kPotion, 1) };
    Give(2, kPotion, 2);
    EXPECT_EQ(QuickSlot::UseQuickSlot(&m_kTamer, kPage, 0), 1);
    EXPECT_EQ(CountAt(2), 1u);
}

// With a game connection the use request goes to the server and the position waits for its answer.
class ItemUseRequestTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        test::ReadyGameConnectionTest::SetUp();
        m_kSeam.pTamer = &m_kTamer;
        // Level 10 is enough because the potion and the money bag ask for no level. The seam's
        // partner stays null in this fixture.
        m_kTamer.GetBaseStat()->m_nLevel = 10;
        m_kData.GetInven().SetOpenSlotCount(21);
    }

    UseSeam m_kSeam;
    PlayerDataHooks m_kHooks;
    tamer_test::ItemTable m_kItems{ tamer_test::ItemTable::sRECORDS{ Items() } };
    FakeCharacter m_kTamer{ kTamerUserRTTI, 2, 5, L"Tamer", m_kSeam.kLog };
    CDataMng m_kData;
};

TEST_F(ItemUseRequestTest, AUseRequestSendsTheUserAndThePositionAndLocksIt)
{
    m_kData.GetInven().SetSlot(7, tamer_test::ItemStack(kPotion, 2));
    m_kData.UseItemByPos(7);
    const auto nUID = static_cast<uint16_t>(m_kTamer.GetID());
    // The body is two 16-bit values with the low byte first: the user's id, then the position, so
    // 7 is sent as 7, 0.
    ExpectNext(protocol::TypeItemUse3901, { static_cast<uint8_t>(nUID & 0xFF), static_cast<uint8_t>(nUID >> 8), 7, 0 });
    EXPECT_TRUE(m_kData.IsLockedPos(7));
    EXPECT_EQ(m_kData.GetInven().GetSlot(7)->GetCount(), 2u) << "taken when the server answers";

    // A money bag is asked for without a lock.
    m_kData.GetInven().SetSlot(8, tamer_test::ItemStack(kMoneyBag, 1));
    // The same request goes out for position 8, but the position stays free while the answer is
    // awaited.
    m_kData.UseItemByPos(8);
    ExpectNext(protocol::TypeItemUse3901, { static_cast<uint8_t>(nUID & 0xFF), static_cast<uint8_t>(nUID >> 8), 8, 0 });
    EXPECT_FALSE(m_kData.IsLockedPos(8));
}

} // namespace
