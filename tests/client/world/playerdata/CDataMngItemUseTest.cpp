// The player data's item use: the checks an item passes, what each type does, and what the server's
// confirmation leaves behind. Without a game connection a use request applies at once.
#include "client/network/GameProtocol.h"
#include "client/object/CsC_EffectProp.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/CsBaseMng.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/characters/cStateFlags.h"
#include "client/shell/event/GameEventMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/QuickSlot.h"

#include "CharacterFakes.h"
#include "PlayerDataTestSupport.h"
#include "SkillUseTestSupport.h"
#include "TamerTestSupport.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace world_test;

namespace {

// Each descriptor holds an id and a pointer to its base, so a fake built with one is a kind of its
// own and, through the pointer, still a tamer or a partner.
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
constexpr uint32_t kAccessory = 2800;   // type 28
constexpr uint32_t kAppraiser = 11000;  // type 110
constexpr uint32_t kTeleport = 15700;   // type 157
constexpr uint32_t kShout = 16500;      // type 165
constexpr uint32_t kUnseal = 19000;     // type 190
constexpr uint32_t kFood92 = 6092;      // type 60 sub 92
constexpr uint32_t kFood5 = 6005;       // type 60 sub 5
constexpr uint32_t kFood30 = 6030;      // type 60 sub 30
constexpr uint32_t kParcel21 = 8921;    // type 89 sub 21
constexpr uint32_t kParcel1 = 8901;     // type 89 sub 1
constexpr uint32_t kWorldItem = 7200;   // type 72
constexpr uint32_t kWarehouse = 15600;  // type 156
constexpr uint32_t kTamerChange = 16300; // type 163 sub 0
constexpr uint32_t kTamerBuff = 6300;   // type 63
constexpr uint32_t kHatching = 7701;    // type 77, sub types 1 to 4
constexpr uint32_t kWarehouseAway = 7702;
constexpr uint32_t kStorageAway = 7703;
constexpr uint32_t kEggScan = 7704;
constexpr uint32_t kChangeSkill = 18000; // type 180
// Items() gives this item the type number 19901, the same as kLastUse. The two ids therefore take
// the same path on use and on the answer, and only the tests' purposes differ.
constexpr uint32_t kCharacterSlot = 19902; // type 199
constexpr uint32_t kPersonalShop = 7601;  // type 76 sub 1
constexpr uint32_t kConsignment = 7603;   // type 76 sub 3
constexpr uint32_t kTamerFlagItem = 19400; // type 194
// From here to kPartnerPotion the last digits of the id are no sub type. Items() gives these
// potions the type number 6101, like kPotion, and sets one column on each, so a differing result
// comes from that column alone.
constexpr uint32_t kCalmPotion = 6103;     // type 61, not in battle
constexpr uint32_t kFightPotion = 6104;    // type 61, only in battle
constexpr uint32_t kArenaPotion = 6105;    // type 61, usable in play mode 2
constexpr uint32_t kQuestPotion = 6106;    // type 61, needs quest 77 completed
constexpr uint32_t kPartnerPotion = 6107;  // type 61, used by the partner
constexpr uint32_t kTargetItem = 18600;    // type 186 sub 10: a code that asks nothing of the monster
constexpr uint32_t kSkillReset = 6202;     // type 62 sub 2
constexpr uint32_t kEvolutionPage = 15001; // type 150

// Builds one table record. nType packs type and sub type as type * 100 + sub type: 6101 is type 61
// sub 1 and 18610 is type 186 sub 10. A level of 0 means no requirement.
CsItemMng::sINFO Item(uint32_t nID, int32_t nType, uint16_t nTamerLevel = 0, uint16_t nPartnerLevel = 0)
{
    CsItemMng::sINFO kItem = tamer_test::ItemRecord(nID, 99, nType);
    kItem.nRequiredLevel = nTamerLevel;
    kItem.nCol29 = nPartnerLevel;
    std::wcscpy(kItem.szName, L"item");
    return kItem;
}

// Builds the item table both fixtures load. Six potions get one extra column each before the list
// is returned; an item id used by a test has to be listed here to have a record.
std::vector<CsItemMng::sINFO> Items()
{
    CsItemMng::sINFO kTimedItem = Item(kTimed, 6101);
    // This kind makes the slot's end time count; the check table gives the item one end time that
    // has passed and one far ahead.
    kTimedItem.nTimeKind = 2;
    CsItemMng::sINFO kCalm = Item(kCalmPotion, 6101);
    // Column 23 ties an item to battle: 1 refuses it in battle, 2 refuses it outside battle, and
    // the plain potion passes without setting it.
    kCalm.nCol23 = 1;
    CsItemMng::sINFO kFight = Item(kFightPotion, 6101);
    kFight.nCol23 = 2;
    CsItemMng::sINFO kArena = Item(kArenaPotion, 6101);
    // Column 58 is the item's leave for play mode 2. Without it the use stops there with message
    // 30455, before the handler of the item's type is reached.
    kArena.nCol58 = 1;
    CsItemMng::sINFO kQuest = Item(kQuestPotion, 6101);
    kQuest.nCol52 = 77;
    CsItemMng::sINFO kForPartner = Item(kPartnerPotion, 6101);
    // 2 makes the partner the item's user. Other values matter too: 4 leaves the item with no user
    // at all, as the test of GetItemUser shows.
    kForPartner.nCol30 = 2;
    return { Item(kShoes, 2501, 30), Item(kGem, 1001, 40), Item(kPartnerFood, 6101, 0, 20), Item(kPotion, 6101),
             kTimedItem, Item(kChip, 5201), Item(kDevice, 5301), Item(kMoneyBag, 8801), Item(kCoin, 9001),
             Item(kBagExpand, 15501), Item(kSlotOpener, 15901), Item(kConfirmed, 17701),
             Item(kRelocate, 19801), Item(kLastUse, 19901), Item(kAchieve62, 6230), Item(kAccessory, 2801),
             Item(kAppraiser, 11001), Item(kTeleport, 15701), Item(kShout, 16501), Item(kUnseal, 19001),
             Item(kFood92, 6092), Item(kFood5, 6005), Item(kFood30, 6030), Item(kParcel21, 8921),
             Item(kParcel1, 8901), Item(kWorldItem, 7201), Item(kWarehouse, 15601), Item(kTamerChange, 16300),
             Item(kTamerBuff, 6301), Item(kHatching, 7701), Item(kWarehouseAway, 7702), Item(kStorageAway, 7703),
             Item(kEggScan, 7704), Item(kChangeSkill, 18001), Item(kCharacterSlot, 19901),
             Item(kPersonalShop, 7601), Item(kConsignment, 7603), Item(kTamerFlagItem, 19401),
             Item(kTargetItem, 18610), Item(kSkillReset, 6202), Item(kEvolutionPage, 15001), kCalm, kFight,
             kArena, kQuest, kForPartner };
}

// "QVBase.bin" with the shop distance and the storage limits, as g_pBaseMng while it lives.
class ShopBaseTable
{
public:
    // Writes a minimal table into a temporary directory and loads it from there. The order of the
    // writes is the file's layout, so a block that is left out or moved would shift what the
    // loader reads after it. Empty lists are still written, as a count of 0. The global is
    // remembered first, in the initialiser, and replaced only after the load.
    ShopBaseTable(float fShopDistance, int16_t nWarehouseSlots) : m_pSaved(g_pBaseMng)
    {
        test::TableFileWriter kFile;
        kFile.Count(0).Count(0).Count(0).Count(0); // level bases, map information, jump boosters
        kFile.Record(0.0f).Count(0);               // party value, guild levels
        CsBaseMng::sLIMIT kLimit{};
        kLimit.nWarehouseSlots = nWarehouseSlots;
        kFile.Record(kLimit);
        // The shop distance is the last of three floats written as one block; the other two stay 0
        // because the shop tests don't depend on them.
        const float afPersonStore[3] = { 0.0f, 0.0f, fShopDistance };
        kFile.Record(afPersonStore);
        kFile.Count(0).Count(0).Count(0); // hired shops, fatigue penalties, evolution applies
        test::TableFileSet kFiles;
        kFiles.Add("QVBase.bin", kFile.Str());
        kFiles.WriteLoose(m_kDir.Path());
        EXPECT_TRUE(m_kBase.Load(m_kDir.Narrow().c_str(), FT_FILE));
        g_pBaseMng = &m_kBase;
    }
    ~ShopBaseTable()
    {
        // The global goes back to its earlier value before the table is emptied, so it doesn't
        // point at deleted data in between.
        g_pBaseMng = m_pSaved;
        m_kBase.Delete();
    }
    ShopBaseTable(const ShopBaseTable&) = delete;
    ShopBaseTable& operator=(const ShopBaseTable&) = delete;

private:
    test::TempDir m_kDir;
    CsBaseMng m_kBase;
    CsBaseMng* m_pSaved;
};

// Holds a complete player around m_kData: a tamer, a partner, the item table and fakes that record
// what the code under test does. Member order matters. The characters take m_kSeam.kCalls in their
// initialisers, so m_kSeam has to be declared before them, and m_kInven refers into m_kData, so it
// has to follow it.
class ItemUseTest : public testing::Test
{
protected:
    // Sets the state in which a plain item passes the checks. The levels sit exactly on the
    // requirements in the table, tamer 30 for the shoes and partner 20 for the food, so lowering
    // either by one is enough to be refused. With 21 open slots the usable bag positions are 0 to
    // 20.
    ItemUseTest()
    {
        m_kSeam.pTamer = &m_kTamer;
        m_kSeam.pPartner = &m_kPartner;
        m_kSeam.Place(2, m_kTamer);
        m_kSeam.Place(1, m_kPartner);
        m_kSeam.kStateFlags[&m_kTamer] = &m_kTamerFlags;
        m_kSeam.kTableID[&m_kPartner] = 31000;
        m_kHooks.bInventoryShown = true;
        m_kHooks.bItemTaken = true;
        m_kTamer.GetBaseStat()->m_nLevel = 30;
        m_kPartner.GetBaseStat()->m_nLevel = 20;
        m_pSaved = g_pDataMng;
        g_pDataMng = &m_kData;
        m_kInven.SetOpenSlotCount(21);
        m_nSavedPlayMode = g_nPlayMode;
        g_nPlayMode = 1;
    }
    // Puts back the two globals the constructor replaced, so the next test doesn't start with a
    // pointer to this fixture's destroyed data or with a play mode left over from here.
    ~ItemUseTest() override
    {
        g_pDataMng = m_pSaved;
        g_nPlayMode = m_nSavedPlayMode;
    }

    // Sets the slot to a new stack and adds nothing to what was there, so a test can reuse a
    // position and know its count. The write goes straight to the bag and passes none of the use
    // checks.
    void Give(int32_t nIndex, uint32_t nID, uint32_t nCount = 1) { m_kInven.SetSlot(nIndex, tamer_test::ItemStack(nID, nCount)); }
    uint32_t CountAt(int32_t nIndex) { return m_kInven.GetSlot(nIndex)->GetCount(); }
    // Narrows the id to a signed 16-bit value and widens it again, which is the form the message
    // boxes carry and the form the tests pass to OnItemUsed. Comparing with the full id could fail
    // once it no longer fits in 16 bits.
    int32_t TamerUID() { return static_cast<int16_t>(m_kTamer.GetID()); }

    GameEventMng m_kEvents;
    // Only the listed event ids are recorded. A test can add inspectors, which receive the payload
    // pointer itself: they can read what the code sent, or write into it to play the part of a
    // handler that answers.
    test::GameEventLog m_kFired{ { 270, 311, 312, 330, 333, 334, 347, 386 } };
    test::FakeCharacters m_kSeam;
    test::FakeWorldHost m_kHooks;
    test::FakeMessageBoxes m_kMessages;
    tamer_test::ItemTable m_kItems{ tamer_test::ItemTable::sRECORDS{ Items() } };
    FakeCharacter m_kTamer{ kTamerUserRTTI, 2, 5, L"Tamer", m_kSeam.kCalls };
    FakeCharacter m_kPartner{ kPartnerUserRTTI, 1, 6, L"Partner", m_kSeam.kCalls };
    cStateFlags m_kTamerFlags;
    cResist m_kResist;
    CDataMng m_kData;
    cData_Inven& m_kInven = m_kData.GetInven();
    CDataMng* m_pSaved = nullptr;
    int32_t m_nSavedPlayMode = 0;
};

TEST_F(ItemUseTest, TheChecksRefuseWithTheirMessagesInOrder)
{
    // The defaults repeat the fixture's normal state, so a row spells out only what departs from
    // it. Initialisation goes by position, which is why a late field such as bInBattle needs all
    // the earlier ones written out.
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
        bool bInBattle = false;
    };
    // Most refusals have a partner row that differs in one condition and passes, which shows that
    // the condition decides. In the gem row the tamer is level 30, enough for the shoes, but the
    // gem in the socket asks for 40, so the use is refused. The resting partner, the empty slot
    // and the open quest refuse without any message.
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
        { "play mode 2 with the item's leave", kArenaPotion, 3, true, {}, 30, 0, 2 },
        { "a calm potion in battle", kCalmPotion, 3, false, { 16002 }, 30, 0, 1, false, 0, 0, true },
        { "a calm potion at peace", kCalmPotion, 3, true, {} },
        { "a fight potion at peace", kFightPotion, 3, false, { 16002 } },
        { "a fight potion in battle", kFightPotion, 3, true, {}, 30, 0, 1, false, 0, 0, true },
        { "a quest the player has not completed", kQuestPotion, 3, false, {} },
    };
    for (const Case& c : kCases) {
        // All rows share one fixture, so the message list and every state a row can change are set
        // again here. A value left from the row before would otherwise decide the result.
        m_kMessages.kPrinted.clear();
        m_kTamer.GetBaseStat()->m_nLevel = c.nTamerLevel;
        m_kSeam.kRestState[&m_kPartner] = c.nRest;
        m_kSeam.kInBattle[&m_kTamer] = c.bInBattle;
        g_nPlayMode = c.nPlayMode;
        // The event's payload begins with a byte that a handler sets to refuse the use. Rows
        // without bEventRefuses leave it untouched, and the use goes on to the next check.
        m_kFired.inspectors = { [&](int nID, void* pPayload) {
            if (nID == 347 && c.bEventRefuses)
                *static_cast<uint8_t*>(pPayload) = 1;
        } };
        cItemData kSlot = tamer_test::ItemStack(c.nItemID, 1);
        kSlot.m_nSocket[0] = c.nGem;
        kSlot.m_nEndTime = c.nEndTime;
        // Positions from 1000 on are equipment: 1003 is equipment slot 3. The row for the empty
        // slot uses position 4, which neither branch fills, so the item is set up but not placed
        // anywhere.
        if (c.nPos >= 1000)
            m_kData.GetEquip().SetSlot(c.nPos - 1000, &kSlot, false);
        else if (c.nPos == 3)
            m_kInven.SetSlot(3, kSlot);
        EXPECT_EQ(m_kData.UseItem(c.nPos), c.bUsable) << c.szName;
        EXPECT_EQ(m_kMessages.kPrinted, c.kPrinted) << c.szName;
    }

    // The last row left the player in the normal state with the quest potion refused. Completing
    // quest 77 is the only change, so the pass below must come from it.
    m_kData.GetQuest().GetInfo().MarkCompleted(77);
    m_kInven.SetSlot(3, tamer_test::ItemStack(kQuestPotion, 1));
    EXPECT_TRUE(m_kData.UseItem(3)) << "the quest is completed";
}

// Checks the choice of user on its own, without a use. A record can also name nobody, in which
// case the result is null, so a caller has to be ready for that.
TEST_F(ItemUseTest, TheItemsUserKindPicksTheTamerOrThePartner)
{
    const CsItemMng::sINFO kForTamer = Item(kPotion, 6101);
    EXPECT_EQ(m_kData.GetItemUser(kForTamer), &m_kTamer);
    CsItemMng::sINFO kForPartner = Item(kPartnerPotion, 6101);
    kForPartner.nCol30 = 2;
    EXPECT_EQ(m_kData.GetItemUser(kForPartner), &m_kPartner);
    CsItemMng::sINFO kNobody = Item(kPotion, 6101);
    kNobody.nCol30 = 4;
    EXPECT_EQ(m_kData.GetItemUser(kNobody), nullptr);
}

// The required level is the largest among the item and the gems in its sockets: the shoes ask for
// 30 and the gem in socket 2 for 40, so the answer is 40. The partner's requirement is worked out
// separately and stays 0, as neither record sets one.
TEST_F(ItemUseTest, TheLevelMessageCarriesTheLargestRequirement)
{
    cItemData kSlot = tamer_test::ItemStack(kShoes, 1);
    kSlot.m_nSocket[2] = static_cast<uint16_t>(kGem);
    EXPECT_EQ(m_kData.GetRequiredTamerLevel(kSlot), 40);
    EXPECT_EQ(m_kData.GetRequiredPartnerLevel(kSlot), 0);
    m_kInven.SetSlot(0, kSlot);
    int32_t nShown = 0;
    // The message code alone can't tell 30 from 40, so the callback reads the level behind the
    // message's parameter. The tamer is level 30, hence a message showing the item's own
    // requirement would make no sense to the player.
    m_kMessages.kOnPrint = [&](int nCode, void* P1) {
        if (nCode == 11042)
            nShown = *static_cast<int32_t*>(P1);
    };
    EXPECT_FALSE(m_kData.UseItem(0));
    EXPECT_EQ(nShown, 40);

    // One level below the food's requirement of 20. The partner has its own message, 11013, and
    // the list is cleared because the tamer's refusal above is still in it.
    m_kPartner.GetBaseStat()->m_nLevel = 19;
    Give(1, kPartnerFood);
    m_kMessages.kPrinted.clear();
    EXPECT_FALSE(m_kData.UseItem(1));
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 11013 });
}

// Walks through the three outcomes of UseItemByPos: a locked position gets a message and keeps its
// stack, a position outside the bag does nothing and says nothing, and an unlocked one takes a
// single item from the stack.
TEST_F(ItemUseTest, ALockedPositionIsRefusedAndOnlyTheInventoryIsUsed)
{
    Give(0, kPotion, 2);
    m_kData.LockPos(0);
    m_kData.UseItemByPos(0);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 10004 });
    EXPECT_EQ(CountAt(0), 2u);

    m_kMessages.kPrinted.clear();
    m_kData.UseItemByPos(2000);
    EXPECT_TRUE(m_kMessages.kPrinted.empty());

    m_kData.UnlockPos(0);
    m_kData.UseItemByPos(0);
    EXPECT_EQ(CountAt(0), 1u) << "without a connection the use applies at once";
    EXPECT_FALSE(m_kData.IsLockedPos(0)) << "the answer unlocks";
}

// Uses one item for each type handler, each at a position of its own, so a slot or lock left by
// one step doesn't get in the way of the next. Messages are cleared between steps because the
// lists are compared whole.
TEST_F(ItemUseTest, EachTypeDoesWhatItsHandlerSays)
{
    // Worn items and devices move to their slots (applied at once without a connection).
    Give(0, kShoes);
    // The tamer's level 30 just meets the shoes' requirement, so the use gets past the checks and
    // reaches the move. Position 1004 is equipment slot 4 plus the 1000 at which equipment
    // positions begin.
    m_kData.UseItemByPos(0);
    EXPECT_FALSE(m_kInven.HasItem(0));
    ASSERT_NE(m_kData.GetItemPtr(1004), nullptr);
    EXPECT_EQ(m_kData.GetItemPtr(1004)->GetId(), kShoes) << "type 25 goes to equipment slot 4";

    // No usable chip slot.
    Give(1, kChip);
    m_kData.UseItemByPos(1);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 11019 });

    // 155 with the bag at its limit, even with no expansion waiting; otherwise the box keeps its values.
    m_kMessages.kPrinted.clear();
    // 84 open slots is the limit for the bag. This is tested with no wait pending, so message
    // 20024 can only come from the limit itself.
    m_kInven.SetOpenSlotCount(84);
    Give(2, kBagExpand);
    m_kData.UseItemByPos(2);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 20024 });
    m_kInven.SetOpenSlotCount(21);
    // Adds a pending wait with key 5, which holds back a second expansion until the first is
    // answered. RecvServer with the same key ends it; without that call the next use would get
    // 10004 again and not the question.
    m_kData.GetServerSync().AddWait(5, 0);
    m_kMessages.kPrinted.clear();
    m_kData.UseItemByPos(2);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 10004 }) << "an expansion waits";
    m_kData.GetServerSync().RecvServer(5, 0);
    m_kMessages.kPrinted.clear();
    m_kData.UseItemByPos(2);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 20021 });
    // The box keeps the position, the tamer's id and the key of the expansion, here 5, the same
    // number the wait above was added under.
    EXPECT_EQ(m_kMessages.kBoxValues, (std::vector<int32_t>{ 2, TamerUID(), 5 }));

    // 159: three open mercenary slots leave nothing to open.
    m_kMessages.kPrinted.clear();
    Give(3, kSlotOpener);
    // Three is the most mercenary slots that can be open, and the refusal is silent. With two open
    // the same item at the same position asks its question, and the box keeps 44 as its last
    // value.
    m_kData.GetTactics().SetOpenSlotCount(3);
    m_kData.UseItemByPos(3);
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
    m_kData.GetTactics().SetOpenSlotCount(2);
    m_kData.UseItemByPos(3);
    EXPECT_EQ(m_kMessages.kBoxValues, (std::vector<int32_t>{ 3, TamerUID(), 44 }));

    // 177 asks first; 198 starts the server relocation with the position.
    m_kMessages.kPrinted.clear();
    Give(4, kConfirmed);
    m_kData.UseItemByPos(4);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 30534 });
    EXPECT_EQ(m_kMessages.kBoxValues, std::vector<int32_t>{ 4 });
    Give(5, kRelocate);
    // Starts at -1, which is no position, so the check fails if the event isn't sent at all.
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
    // No request can go out here and, unlike the potion, a money bag isn't applied on the spot.
    // The stack of 3 stays until OnItemUsed is called for it.
    m_kData.UseItemByPos(6);
    EXPECT_EQ(CountAt(6), 3u);
}

// Follows items whose use is to open a window. What a window is opened with differs by type: the
// position for the shout and unsealing items, the item id for the teleport item, whose position is
// handed over separately.
TEST_F(ItemUseTest, WindowItemsOpenTheirWindowsOrHandThemThePosition)
{
    skill_use_test::PlainWindowManager kWindows;

    Give(0, kShout);
    m_kData.UseItemByPos(0);
    ASSERT_NE(kWindows.Window(108), nullptr);
    EXPECT_EQ(kWindows.Window(108)->nOpenValue, 0);
    // The second item lies at position 1, so an open value that is still 0 shows that the window
    // wasn't opened again for it.
    Give(1, kShout);
    m_kData.UseItemByPos(1);
    EXPECT_EQ(kWindows.Window(108)->nOpenValue, 0) << "a shown window is left alone";

    // The unsealing window takes the resealing window's place.
    Give(2, kUnseal);
    // The resealing window has to be showing first; otherwise the check that it is closed
    // afterwards would hold without the item doing anything.
    kWindows.Manager().OpenWindow(140);
    ASSERT_TRUE(kWindows.Manager().IsShowWindow(140));
    m_kData.UseItemByPos(2);
    EXPECT_FALSE(kWindows.Manager().IsShowWindow(140));
    ASSERT_NE(kWindows.Window(139), nullptr);
    EXPECT_EQ(kWindows.Window(139)->nOpenValue, 2);

    // The teleport window opens with the item id and is handed the position.
    Give(3, kTeleport);
    m_kData.UseItemByPos(3);
    ASSERT_NE(kWindows.Window(85), nullptr);
    EXPECT_EQ(kWindows.Window(85)->nOpenValue, static_cast<int>(kTeleport));
    EXPECT_EQ(m_kHooks.kHandedItems, (std::vector<std::vector<int32_t>>{ { 85, 0, 3 } }));

    // An unappraised accessory is sent for appraisal (locked) and the accessory window shows it; once
    // shown, another unappraised one is refused and an appraised one is handed over.
    m_kHooks.kHandedItems.clear();
    // Both records are cleared so that the checks below see only the accessory steps; the teleport
    // entry would otherwise still be first in the list.
    m_kMessages.kPrinted.clear();
    Give(4, kAccessory);
    m_kData.UseItemByPos(4);
    EXPECT_TRUE(m_kData.IsLockedPos(4));
    ASSERT_NE(kWindows.Window(136), nullptr);
    Give(5, kAccessory);
    m_kData.UseItemByPos(5);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 11014 });
    // A rate is what makes an accessory count as appraised. The same item at the same position,
    // refused with 11014 a moment ago, is now handed to window 136.
    m_kInven.GetSlot(5)->m_nRate = 100;
    m_kData.UseItemByPos(5);
    EXPECT_EQ(m_kHooks.kHandedItems, (std::vector<std::vector<int32_t>>{ { 136, 0, 5 } }));
    // With the window busy, neither the appraised accessory nor the appraiser adds an entry, so
    // the list stays at the one hand-over made before.
    m_kHooks.bAccessoryBusy = true;
    m_kData.UseItemByPos(5);
    Give(6, kAppraiser);
    m_kData.UseItemByPos(6);
    EXPECT_EQ(m_kHooks.kHandedItems.size(), 1u) << "a busy accessory window takes nothing";
}

// Each service is opened through an item, with the tamer standing at a known place. In the
// recorded openings the first value is the window and the last is the x coordinate of that place,
// or -1 where none is kept.
TEST_F(ItemUseTest, PortableServicesOpenTheirWindowsAwayFromAnyNpc)
{
    skill_use_test::PlainWindowManager kWindows;
    m_kTamer.SetPos(NiPoint3(700.0f, 800.0f, 0.0f));

    Give(0, kEggScan);
    m_kData.UseItemByPos(0);
    ASSERT_NE(kWindows.Window(58), nullptr);
    EXPECT_EQ(kWindows.Window(58)->nOpenValue, 0);
    Give(1, kEggScan);
    m_kData.UseItemByPos(1);
    EXPECT_EQ(kWindows.Window(58)->nOpenValue, 0) << "a shown window is left alone";
    EXPECT_EQ(m_kHooks.kOpenedByItem, (std::vector<std::vector<int32_t>>{ { 58, 1, 700 } }));
    // Two scans were used but the tamer was stopped once: the second use ends at the shown window
    // before anything else happens.
    EXPECT_EQ(m_kSeam.kCalls, std::vector<std::string>{ "Tamer stop" });
    // These windows are NPC windows: while one shows, no other service opens.
    kWindows.Manager().CloseWindow(58, 0, true);

    // An item whose time has not started asks first, except for the warehouse.
    Give(2, kHatching);
    // A negative period marks an item whose time hasn't begun. The hatching item then only raises
    // question 30176, with its position in the box, and window 64 isn't created until the player
    // answers.
    m_kInven.GetSlot(2)->m_nUsePeriod = -16;
    m_kData.UseItemByPos(2);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 30176 });
    EXPECT_EQ(m_kMessages.kBoxValues, std::vector<int32_t>{ 2 });
    EXPECT_EQ(kWindows.Window(64), nullptr);
    Give(3, kWarehouseAway);
    m_kInven.GetSlot(3)->m_nUsePeriod = -16;
    m_kData.UseItemByPos(3);
    ASSERT_NE(kWindows.Window(75), nullptr);
    EXPECT_EQ(m_kHooks.kOpenedByItem.back(), (std::vector<int32_t>{ 75, 0, 700 }));
    // This item has no unstarted time, so nothing asks first; the open warehouse window is the
    // only thing that holds the hatching window back.
    Give(6, kHatching);
    m_kData.UseItemByPos(6);
    EXPECT_EQ(kWindows.Window(64), nullptr) << "the warehouse shows";
    kWindows.Manager().CloseWindow(75, 0, true);

    // The hatching window opens with the position, beside the bag, and keeps no position.
    Give(4, kHatching);
    m_kData.UseItemByPos(4);
    ASSERT_NE(kWindows.Window(64), nullptr);
    EXPECT_EQ(kWindows.Window(64)->nOpenValue, 4);
    EXPECT_EQ(m_kHooks.kOpenedByItem.back(), (std::vector<int32_t>{ 64, 1, -1 }));
    kWindows.Manager().CloseWindow(64, 0, true);

    // The partner storage is its content's to open, with the tamer's place.
    std::vector<float> kPlace;
    // The fixture's log doesn't listen for event 372, so a second log does. Its payload is two
    // floats, the tamer's x and y, which the inspector copies out.
    test::GameEventLog kStorage({ 372 });
    kStorage.inspectors = { [&](int, void* pPayload) {
        kPlace.assign(static_cast<float*>(pPayload), static_cast<float*>(pPayload) + 2);
    } };
    Give(5, kStorageAway);
    m_kData.UseItemByPos(5);
    EXPECT_EQ(kPlace, (std::vector<float>{ 700.0f, 800.0f }));
}

// Here the accessory window isn't shown, so an appraised accessory is put on. In the test of the
// window items the same kind of accessory is handed to the window, because there it is open.
TEST_F(ItemUseTest, AnAppraisedAccessoryIsWornAndTheAppraiserOpensTheWindowWithItsPosition)
{
    skill_use_test::PlainWindowManager kWindows;
    Give(0, kAccessory);
    m_kInven.GetSlot(0)->m_nRate = 100;
    m_kData.UseItemByPos(0);
    ASSERT_NE(m_kData.GetItemPtr(1007), nullptr);
    EXPECT_EQ(m_kData.GetItemPtr(1007)->GetId(), kAccessory) << "type 28 goes to equipment slot 7";

    Give(1, kAppraiser);
    m_kData.UseItemByPos(1);
    ASSERT_NE(kWindows.Window(136), nullptr);
    // The open value is one more than the position: the appraiser lies at 1 and the window opens
    // with 2.
    EXPECT_EQ(kWindows.Window(136)->nOpenValue, 2);
}

// For food the sub type can be a level limit. At partner level 20, sub 5 has been outgrown and sub
// 30 is still good, so the latter is eaten. Sub 92 and parcel sub 21 depend on the parcel list
// instead, and partner 31000 isn't on it.
TEST_F(ItemUseTest, PartnerFoodAndParcelsFollowTheParcelListAndThePartnersLevel)
{
    struct Case {
        const char* szName;
        uint32_t nItemID;
        uint32_t nTableID;
        std::vector<int> kPrinted;
        uint32_t nCountAfter;
    };
    const Case kCases[] = {
        { "food for listed partners only", kFood92, 31000, { 31002 }, 1 },
        { "food the partner has outgrown (level 20)", kFood5, 31000, { 30640 }, 1 },
        { "food below the partner's level", kFood30, 31000, {}, 0 },
        { "a parcel for listed partners", kParcel21, 31000, { 31000 }, 1 },
        { "a reserved partner", kParcel1, 31001, { 30162 }, 1 },
        { "a parcel asks first", kParcel1, 31000, { 30160 }, 1 },
    };
    for (const Case& c : kCases) {
        m_kMessages.kPrinted.clear();
        m_kSeam.kTableID[&m_kPartner] = c.nTableID;
        // Each row starts from a stack of one, so the count afterwards is 1 when the item was kept
        // and 0 when it was used. An emptied slot can still be read and reports 0.
        Give(0, c.nItemID);
        m_kData.UseItemByPos(0);
        EXPECT_EQ(m_kMessages.kPrinted, c.kPrinted) << c.szName;
        EXPECT_EQ(CountAt(0), c.nCountAfter) << c.szName;
    }
    EXPECT_EQ(m_kMessages.kBoxValues, std::vector<int32_t>{ 0 });
}

// Two conditions hold this item back in different ways. An unready world refuses it without a
// word, while a battle registration, reported by a handler through the first byte of event 330,
// gives message 40013. Only with both out of the way does the stack go from 2 to 1.
TEST_F(ItemUseTest, AWorldItemWaitsForTheWorldAndABattleRegistration)
{
    Give(0, kWorldItem, 2);
    m_kResist.m_bWorldReady = 0;
    m_kData.UseItemByPos(0);
    EXPECT_EQ(CountAt(0), 2u) << "the world is not ready";

    m_kResist.m_bWorldReady = 1;
    m_kFired.inspectors = { [](int nID, void* pPayload) {
        if (nID == 330)
            *static_cast<uint8_t*>(pPayload) = 1;
    } };
    m_kData.UseItemByPos(0);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 40013 });
    EXPECT_EQ(CountAt(0), 2u);

    m_kFired.inspectors.clear();
    m_kData.UseItemByPos(0);
    EXPECT_EQ(CountAt(0), 1u);
}

// The warehouse expansion shares the bag's question 20021 and is told apart by the last value in
// the box, 6 instead of 5.
TEST_F(ItemUseTest, ExpansionAndTamerChangeItemsAskFirst)
{
    Give(0, kWarehouse);
    m_kData.UseItemByPos(0);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 20021 });
    EXPECT_EQ(m_kMessages.kBoxValues, (std::vector<int32_t>{ 0, TamerUID(), 6 }));

    Give(1, kTamerChange);
    m_kMessages.kPrinted.clear();
    // The general checks run before the handler of the type, so play mode 2 gives its own message
    // and the tamer change question isn't reached.
    g_nPlayMode = 2;
    m_kData.UseItemByPos(1);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 30455 }) << "play mode 2 refuses items without its leave";
    g_nPlayMode = 1;
    m_kMessages.kPrinted.clear();
    m_kData.UseItemByPos(1);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 30539 });
    EXPECT_EQ(m_kMessages.kBoxValues, std::vector<int32_t>{ 1 });

    // The tamer change has its own wait key, 9. While it is pending the position isn't locked, yet
    // the player sees the same message, 10004, as for a locked one.
    m_kData.GetServerSync().AddWait(9, 0);
    m_kMessages.kPrinted.clear();
    m_kData.UseItemByPos(1);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 10004 }) << "a tamer change waits";
}

// Opening a character slot depends on the current server's record, so the test goes from no
// configuration, to a server with one locked slot, to a server with none.
TEST_F(ItemUseTest, ACharacterSlotItemNeedsALockedSlotAndAPartnerChangeSkillAsksFirst)
{
    Give(0, kCharacterSlot);
    m_kData.UseItemByPos(0);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 10030 }) << "no service configuration";
    CServiceConfig kConfig;
    // The last two numbers decide the case: 4 and 3 leave one slot locked, while 4 and 4 further
    // down leave none, and the item is then refused with 10030.
    kConfig.AddServer(7, L"Seven", 2, 4, 3);
    kConfig.SetCurrentServer(7, L"Seven");
    m_kMessages.kPrinted.clear();
    m_kData.UseItemByPos(0);
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
    EXPECT_TRUE(m_kData.IsLockedPos(0)) << "one slot of the server is locked";
    kConfig.ClearServerList();
    kConfig.AddServer(7, L"Seven", 2, 4, 4);
    // A new position is needed because position 0 is still locked by the use above, which nothing
    // has answered. Using it again would give the message for a locked position.
    Give(1, kCharacterSlot);
    m_kData.UseItemByPos(1);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 10030 });
    EXPECT_FALSE(m_kData.IsLockedPos(1));

    Give(2, kChangeSkill);
    m_kMessages.kPrinted.clear();
    m_kData.UseItemByPos(2);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 30581 });
    EXPECT_EQ(m_kMessages.kBoxValues, std::vector<int32_t>{ 2 });
}

// The distance to other shops is measured on the ground only, with a limit of 100. A shop at (100,
// 0, 500) is exactly 100 away and leaves room. One at (60, 79, 900) is about 99.2 away, the root
// of 3600 + 6241, and is too near, however much higher it stands.
TEST_F(ItemUseTest, AShopNeedsRoomAroundTheTamer)
{
    ShopBaseTable kBase(100.0f, 0);
    m_kTamer.SetPos(NiPoint3(0.0f, 0.0f, 0.0f));
    struct Case {
        const char* szName;
        bool bRiding;
        bool bTired;
        NiPoint3 kShop;
        bool bRoom;
        std::vector<int> kPrinted;
    };
    // The rows for riding and tired put the shop 1000 away, so distance can't be the cause of
    // their refusal.
    const Case kCases[] = {
        { "room enough", false, false, NiPoint3(100.0f, 0.0f, 500.0f), true, {} },
        { "riding", true, false, NiPoint3(1000.0f, 0.0f, 0.0f), false, { 30014 } },
        { "tired", false, true, NiPoint3(1000.0f, 0.0f, 0.0f), false, { 30358 } },
        { "a shop just inside, higher up", false, false, NiPoint3(60.0f, 79.0f, 900.0f), false, { 30350 } },
    };
    for (const Case& c : kCases) {
        m_kMessages.kPrinted.clear();
        m_kSeam.kRiding.kOther = c.bRiding;
        m_kTamerFlags.Set(c.bTired ? static_cast<uint32_t>(cStateFlags::FATIGUE) : 0u);
        m_kSeam.kShopNeighbours = { c.kShop };
        EXPECT_EQ(m_kData.CheckShopSpace(), c.bRoom) << c.szName;
        EXPECT_EQ(m_kMessages.kPrinted, c.kPrinted) << c.szName;
    }

    // With no shop nearby and the tamer neither riding nor tired, the pending wait is the only
    // thing left that can refuse.
    m_kSeam.kShopNeighbours.clear();
    m_kData.GetServerSync().AddWait(cData_ServerSync::EVOLUTION, 0);
    ASSERT_TRUE(m_kData.GetServerSync().IsSkillPending());
    m_kMessages.kPrinted.clear();
    EXPECT_FALSE(m_kData.CheckShopSpace()) << "a partner skill request waits";
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 30024 });
}

// Takes a shop item through play mode, the question for an item whose time hasn't begun, and the
// refusal by a handler. The NPC manager is global, so a local one stands in for the length of the
// test.
TEST_F(ItemUseTest, AShopItemOpensTheShopOnlyWhereShopsMayStand)
{
    CNpcMng kNpcs;
    kNpcs.Init();
    CNpcMng* pSavedNpcs = g_pNpcObjMng;
    g_pNpcObjMng = &kNpcs;

    Give(0, kPersonalShop, 2);
    g_nPlayMode = 3;
    m_kData.UseItemByPos(0);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 30336 });

    // Not yet started: the position waits for the player's answer.
    g_nPlayMode = 1;
    m_kMessages.kPrinted.clear();
    m_kInven.GetSlot(0)->m_nUsePeriod = -16;
    m_kData.UseItemByPos(0);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 30176 });
    EXPECT_EQ(m_kMessages.kBoxValues, std::vector<int32_t>{ 0 });
    EXPECT_TRUE(m_kData.IsLockedPos(0));
    // The list covers both uses so far and holds a single pair of stops. The use refused in play
    // mode 3 therefore stopped nobody, and the partner is stopped before the tamer.
    EXPECT_EQ(m_kSeam.kCalls, (std::vector<std::string>{ "Partner stop", "Tamer stop" }));

    // The consignment shop asks its content first.
    Give(1, kConsignment);
    test::GameEventLog kAsked({ 305 });
    // The handler writes 1 into the payload as its answer, and that refuses the consignment shop
    // with message 30376.
    kAsked.inspectors = { [](int, void* pPayload) { *static_cast<int32_t*>(pPayload) = 1; } };
    m_kMessages.kPrinted.clear();
    m_kData.UseItemByPos(1);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 30376 });

    // The earlier manager is put back before the local one is destroyed. The checks above are
    // EXPECTs, which don't leave the function when they fail, so this point is still reached.
    g_pNpcObjMng = pSavedNpcs;
    kNpcs.Destroy();
}

// Calls OnItemUsed directly, as if the server had confirmed the use. Types differ in what they
// take: money bags and coins go as a whole stack, the others lose one item.
TEST_F(ItemUseTest, TheAnswerLeavesWhatTheTypeSays)
{
    const int64_t nMoney = m_kInven.GetMoney().GetTotal();
    Give(0, kMoneyBag, 3);
    m_kData.OnItemUsed(TamerUID(), 0);
    // Each bag is worth 1000 here and all three are opened by one answer. The sum is compared with
    // the money held before, so the starting amount doesn't matter.
    EXPECT_EQ(m_kInven.GetMoney().GetTotal(), nMoney + 3000);
    EXPECT_FALSE(m_kInven.HasItem(0));

    int32_t nCoins = 0;
    std::vector<uint32_t> kAchieve;
    int32_t nOpened = 0;
    m_kFired.inspectors = { [&](int nID, void* pPayload) {
        if (nID == 333)
            nCoins = *static_cast<int32_t*>(pPayload);
        if (nID == 311) {
            const auto* p = static_cast<const uint32_t*>(pPayload);
            // The payload is three numbers: 700, the item's id and 0. They are copied so that they
            // can be compared after the call.
            kAchieve.assign(p, p + 3);
        }
        if (nID == 386)
            nOpened = *static_cast<int32_t*>(pPayload);
    } };
    Give(1, kCoin, 4);
    m_kData.OnItemUsed(TamerUID(), 1);
    EXPECT_EQ(nCoins, 4);
    EXPECT_FALSE(m_kInven.HasItem(1));

    Give(2, kLastUse, 2);
    m_kData.OnItemUsed(TamerUID(), 2);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 10032 });
    EXPECT_EQ(CountAt(2), 1u);

    Give(3, kAchieve62, 1);
    m_kData.OnItemUsed(TamerUID(), 3);
    EXPECT_EQ(kAchieve, (std::vector<uint32_t>{ 700, kAchieve62, 0 }));
    EXPECT_FALSE(m_kInven.HasItem(3));

    m_kData.GetTactics().SetOpenSlotCount(2);
    Give(4, kSlotOpener, 2);
    m_kData.OnItemUsed(TamerUID(), 4);
    EXPECT_EQ(m_kData.GetTactics().GetOpenSlotCount(), 3);
    // Event 386 carries the new number of open slots, not the number added. A second answer at
    // three open slots changes neither the number nor the stack.
    EXPECT_EQ(nOpened, 3);
    EXPECT_EQ(CountAt(4), 1u);
    m_kData.OnItemUsed(TamerUID(), 4);
    EXPECT_EQ(CountAt(4), 1u) << "three open slots take no more";

    // The answer also ends the wait under key 5. If it stayed pending, each later bag expansion
    // would be turned away with 10004.
    m_kData.GetServerSync().AddWait(5, 0);
    Give(5, kBagExpand, 1);
    m_kData.OnItemUsed(TamerUID(), 5);
    EXPECT_FALSE(m_kData.GetServerSync().IsPending(5));
    EXPECT_FALSE(m_kInven.HasItem(5));
}

// Goes through the flag item's whole course: refused in battle, asked about outside it, confirmed
// by the answer, and refused from then on because the flag is set.
TEST_F(ItemUseTest, TheTamerFlagItemAsksOutsideBattleOnceAndItsAnswerSetsTheFlag)
{
    Give(0, kTamerFlagItem, 2);
    m_kSeam.kInBattle[&m_kTamer] = true;
    m_kData.UseItemByPos(0);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 16002 });
    EXPECT_FALSE(m_kData.IsLockedPos(0));

    m_kSeam.kInBattle[&m_kTamer] = false;
    m_kMessages.kPrinted.clear();
    m_kData.UseItemByPos(0);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 30676 });
    // The order differs from the expansion boxes: the tamer's id comes first and the position
    // second.
    EXPECT_EQ(m_kMessages.kBoxValues, (std::vector<int32_t>{ TamerUID(), 0 }));
    EXPECT_TRUE(m_kData.IsLockedPos(0)) << "the box's answer sends the use";

    m_kMessages.kPrinted.clear();
    m_kData.OnItemUsed(TamerUID(), 0);
    EXPECT_EQ(m_kSeam.kTamerFlag(&m_kTamer), 1);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 30677 });
    // One of the two items is left on purpose, so that the last use finds an item and is refused
    // for the flag and not for an empty slot.
    EXPECT_EQ(CountAt(0), 1u);
    EXPECT_FALSE(m_kData.IsLockedPos(0));

    m_kMessages.kPrinted.clear();
    m_kData.UseItemByPos(0);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 30675 }) << "the flag is set already";
    EXPECT_FALSE(m_kData.IsLockedPos(0));
}

// Shows what the target decides: none is ignored silently, a partner gives message 11101, and a
// monster sends the tamer towards it. The position stays unlocked in the last case, as no request
// has gone out yet.
TEST_F(ItemUseTest, ATargetItemWantsAMonsterTargetAndTheTamerGoesToUseIt)
{
    FakeCharacter kMonster{ kMonsterRTTI, 4, 7, L"Monster", m_kSeam.kCalls };
    Give(0, kTargetItem);
    m_kData.UseItemByPos(0);
    EXPECT_TRUE(m_kMessages.kPrinted.empty()) << "no target: nothing";

    m_kHooks.pTarget = &m_kPartner;
    m_kData.UseItemByPos(0);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 11101 });
    EXPECT_TRUE(m_kSeam.kCalls.empty());

    m_kMessages.kPrinted.clear();
    m_kHooks.pTarget = &kMonster;
    m_kData.UseItemByPos(0);
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
    EXPECT_EQ(m_kSeam.kCalls, std::vector<std::string>{ "ApproachAndUseItem Tamer Monster 0 0" })
        << "an item without a skill uses it from where the tamer reaches the monster";
    EXPECT_FALSE(m_kData.IsLockedPos(0)) << "the tamer's arrival sends the use";
}

TEST_F(ItemUseTest, TheSkillResetAnswerShowsItsEffectOnThePartnerAndNamesIt)
{
    // Adds up the three kinds of effects a character can carry, so the check holds whichever kind
    // the new effect is stored as.
    const auto Effects = [](FakeCharacter& kCharacter) {
        const CsC_EffectProp* pProp = kCharacter.GetEffectProp();
        return pProp->GetFreeEffectCount() + pProp->GetKeyedEffectCount() + pProp->GetTableEffectCount();
    };
    const int32_t nBefore = Effects(m_kPartner);
    const wchar_t* szNamed = nullptr;
    m_kMessages.kOnPrint = [&](int nCode, void* P1) {
        // Only the pointer is kept, not the text, so the name has to outlive the message for the
        // comparison below to work.
        if (nCode == 30301)
            szNamed = static_cast<const wchar_t*>(P1);
    };
    Give(0, kSkillReset, 2);
    m_kData.OnItemUsed(TamerUID(), 0);
    EXPECT_EQ(Effects(m_kPartner), nBefore + 1);
    ASSERT_NE(szNamed, nullptr);
    EXPECT_STREQ(szNamed, L"Partner");
    EXPECT_EQ(CountAt(0), 1u);
}

TEST_F(ItemUseTest, AnEvolutionPageItemOpensThePartnerStatusOnItsEvolutionPage)
{
    skill_use_test::PlainWindowManager kWindows;
    Give(0, kEvolutionPage);
    m_kData.UseItemByPos(0);
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
    EXPECT_TRUE(kWindows.Manager().IsShowWindow(53));
    EXPECT_EQ(m_kHooks.Count("ShowPartnerEvolutionPage"), 1);
    EXPECT_EQ(CountAt(0), 1u) << "nothing is used";
    EXPECT_FALSE(m_kData.IsLockedPos(0));
}

// The cheer belongs to the pair, so the two characters are joined first; the fixture alone only
// places them. The user's id in the answer decides: the tamer's makes the partner play its
// animation, the partner's only takes the item.
TEST_F(ItemUseTest, ABuffTheTamerTookMakesItsPartnerCheer)
{
    m_kSeam.Pair(m_kTamer, m_kPartner);
    Give(0, kTamerBuff, 2);
    m_kData.OnItemUsed(TamerUID(), 0);
    EXPECT_EQ(CountAt(0), 1u);
    EXPECT_EQ(m_kSeam.kCalls, std::vector<std::string>{ "Partner play 901321" });

    m_kSeam.kCalls.clear();
    m_kData.OnItemUsed(static_cast<int16_t>(m_kPartner.GetID()), 0);
    EXPECT_FALSE(m_kInven.HasItem(0));
    EXPECT_TRUE(m_kSeam.kCalls.empty()) << "only a tamer's buff";
}

TEST_F(ItemUseTest, AnAnswerForAPositionTheBagCannotUseOnlyUnlocks)
{
    // Four ways for a position to be unusable: 200 lies past even the largest bag, 30 past the 21
    // open slots, 7 is open but empty, and 2003 isn't a bag position. The lock has to go in each
    // case, or the position would stay blocked.
    for (int32_t nPos : { 200, 30, 7, 2003 }) {
        m_kData.LockPos(nPos);
        m_kData.OnItemUsed(TamerUID(), nPos);
        EXPECT_FALSE(m_kData.IsLockedPos(nPos)) << nPos;
    }
    // The item is placed while 21 slots are open and the bag is then reduced to 20, which leaves 0
    // to 19 usable. Position 20 is the first one outside, and its stack isn't touched.
    Give(20, kPotion, 2);
    m_kInven.SetOpenSlotCount(20);
    m_kData.OnItemUsed(TamerUID(), 20);
    EXPECT_EQ(CountAt(20), 2u) << "beyond the open slots";
}

TEST_F(ItemUseTest, AQuickSlotItemEntryUsesTheItemsFirstSlot)
{
    sQUICKSLOT kPage{};
    // The entry holds the packed item type and no bag position, so the use has to look the item
    // up. The only stack lies at 2, and one item is taken from there.
    kPage.aSlot[0] = { QuickSlot::KIND_ITEM, cItemData::PackType(kPotion, 1) };
    Give(2, kPotion, 2);
    EXPECT_EQ(QuickSlot::UseQuickSlot(&m_kTamer, kPage, 0), 1);
    EXPECT_EQ(CountAt(2), 1u);
}

// With a game connection the use request goes to the server and the position waits for its answer.
class ItemUseRequestTest : public test::ReadyGameConnectionTest
{
protected:
    // The base class prepares the connection, so its SetUp runs first. Level 10 is enough because
    // the items used with this fixture have no level requirement.
    void SetUp() override
    {
        test::ReadyGameConnectionTest::SetUp();
        m_kSeam.pTamer = &m_kTamer;
        m_kSeam.kStateFlags[&m_kTamer] = &m_kTamerFlags;
        m_kHooks.bInventoryShown = true;
        m_kTamer.GetBaseStat()->m_nLevel = 10;
        m_kData.GetInven().SetOpenSlotCount(21);
    }

    test::FakeCharacters m_kSeam;
    test::FakeWorldHost m_kHooks;
    tamer_test::ItemTable m_kItems{ tamer_test::ItemTable::sRECORDS{ Items() } };
    FakeCharacter m_kTamer{ kTamerUserRTTI, 2, 5, L"Tamer", m_kSeam.kCalls };
    cStateFlags m_kTamerFlags;
    CDataMng m_kData;
};

TEST_F(ItemUseRequestTest, AUseRequestSendsTheUserAndThePositionAndLocksIt)
{
    m_kData.GetInven().SetSlot(7, tamer_test::ItemStack(kPotion, 2));
    m_kData.UseItemByPos(7);
    // Unsigned, so that the shift below gives the plain high byte even when the id's top bit is
    // set.
    const auto nUID = static_cast<uint16_t>(m_kTamer.GetID());
    // The body is two 16-bit values with the low byte first: the user's id, then the position, so
    // 7 is sent as 7, 0.
    ExpectNext(protocol::TypeItemUse3901, { static_cast<uint8_t>(nUID & 0xFF), static_cast<uint8_t>(nUID >> 8), 7, 0 });
    EXPECT_TRUE(m_kData.IsLockedPos(7));
    EXPECT_EQ(m_kData.GetInven().GetSlot(7)->GetCount(), 2u) << "taken when the server answers";

    // A shop item asks the server to open the shop with its position.
    CNpcMng kNpcs;
    kNpcs.Init();
    CNpcMng* pSavedNpcs = g_pNpcObjMng;
    g_pNpcObjMng = &kNpcs;
    const int32_t nSavedMode = g_nPlayMode;
    // This fixture doesn't set the play mode, and a shop is refused in some modes, so the test
    // sets it for this step and puts it back afterwards.
    g_nPlayMode = 1;
    m_kData.GetInven().SetSlot(9, tamer_test::ItemStack(kPersonalShop, 1));
    m_kData.UseItemByPos(9);
    // Two 32-bit values with the low byte first: a 1, and then the position 9.
    ExpectNext(protocol::TypePersonStore, { 1, 0, 0, 0, 9, 0, 0, 0 });
    g_nPlayMode = nSavedMode;
    g_pNpcObjMng = pSavedNpcs;
    kNpcs.Destroy();

    // A money bag is asked for without a lock.
    m_kData.GetInven().SetSlot(8, tamer_test::ItemStack(kMoneyBag, 1));
    m_kData.UseItemByPos(8);
    ExpectNext(protocol::TypeItemUse3901, { static_cast<uint8_t>(nUID & 0xFF), static_cast<uint8_t>(nUID >> 8), 8, 0 });
    EXPECT_FALSE(m_kData.IsLockedPos(8));

    // An unappraised accessory goes for appraisal with its position and the user's id, and waits.
    m_kData.GetInven().SetSlot(10, tamer_test::ItemStack(kAccessory, 1));
    m_kData.UseItemByPos(10);
    // Here the position comes before the user's id, the reverse of the use request, so the two
    // bodies can't be built by the same code.
    ExpectNext(protocol::TypeItem3968, { 10, 0, static_cast<uint8_t>(nUID & 0xFF), static_cast<uint8_t>(nUID >> 8) });
    EXPECT_TRUE(m_kData.IsLockedPos(10));
}

} // namespace
