// Item use and item moves: the use request with its client-side refusals, the answers to uses and moves,
// the use refusal's reasons and the item request's result.
#include "client/network/GameProtocol.h"
#include "client/network/GameRules.h"
#include "client/network/cCliGame.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IPlayerData.h"

#include "client/shell/ShellGlobals.h"

#include "support/net/game/FixedServerClock.h"
#include "support/ByteWriter.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using test::ByteWriter;
using test::PayloadBuilder;

// Adds to the base fixture a record of the first argument of each printed message, which is how
// the tests see which item name was shown.
class ItemMessagesTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        // A message without an argument is recorded as an empty string, which keeps this list in
        // step with the printed codes. Any other first argument is read as wide text, so the
        // fixture suits only messages whose first argument is text.
        printed->kOnPrint = [this](int, void* first) {
            printedNames.push_back(first != nullptr ? static_cast<const wchar_t*>(first) : L"");
        };
    }
    void Reset()
    {
        ports->log.Clear();
        printed->kPrinted.clear();
        printedNames.clear();
    }

    std::vector<std::wstring> printedNames;
};

// ---------------------------------------------------------------- 3901 sent

TEST_F(ItemMessagesTest, AnItemUseGoesOutWithItsTargetAndPosition)
{
    Game().SendItemUse_3901(-1, 2005);
    ExpectNext(protocol::TypeItemUse3901, ByteWriter().I16(-1).U16(2005).Data());
    // A request that was sent unlocks nothing yet; the position is released by the server's
    // answer.
    EXPECT_TRUE(ports->log.Lines().empty());
}

// No answer comes for a request that was never sent, so the refusal itself has to unlock the
// position. Otherwise the slot would stay locked.
TEST_F(ItemMessagesTest, AnItemUseTheClientRefusesUnlocksItsPositionAndSendsNothing)
{
    struct Case
    {
        const char* what;
        bool moving;
        int window;
        std::vector<int> codes;
    };
    // The map move is tested first and refuses silently, so the last row prints no code although
    // the trade window is shown.
    const Case cases[] = {
        {"during a map move", true, 0, {}},
        {"with the trade window shown", false, 77, {30028}},
        {"with the personal store shown", false, 56, {30357}},
        {"a map move outranks a shown window", true, 77, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        // Window 0 in the first row is not one of the refusing windows, so that refusal comes from
        // the map move alone.
        ports->byType.kShown = {c.window};
        Game().SetMoving(c.moving);
        Game().SendItemUse_3901(0, 7);
        // The flag is cleared at once, so it cannot turn the next row into a refusal during a map
        // move.
        Game().SetMoving(false);
        ExpectNothingBeforeMarker();
        EXPECT_EQ(c.codes, printed->kPrinted);
        EXPECT_EQ((std::vector<std::string>{"UnlockPos 7"}), ports->log.Lines());
    }
}

// ---------------------------------------------------------------- small senders

TEST_F(ItemMessagesTest, TheSmallItemSendersCarryTheirFieldsInOrder)
{
    // The 64-bit value is written with its low half first, so 0x0000000500000007 appears as 7 and
    // then 5.
    Game().SendItemTo_3909(12, 0x0000000500000007ull, -3);
    ExpectNext(protocol::TypeItemTo, ByteWriter().U16(12).U32(7).U32(5).I16(-3).Data());
    Game().SendItem_3910(1003);
    ExpectNext(protocol::TypeItem3910, ByteWriter().U16(1003).Data());
    Game().SendItemUse_3968(4, -2);
    ExpectNext(protocol::TypeItem3968, ByteWriter().U16(4).I16(-2).Data());
    Game().SendItem_3971(9);
    ExpectNext(protocol::TypeItem3971, ByteWriter().U16(9).Data());
    Game().SendItem_3972(9, 70000);
    ExpectNext(protocol::TypeItem3972, ByteWriter().U16(9).U32(70000).Data());
    Game().SendMsgBoxAnswer_3984(31);
    ExpectNext(protocol::TypeItemUseConfirm, ByteWriter().U16(31).Data());
    // The second field is signed, so -5 must arrive as a negative 16-bit number.
    Game().SendMsgBoxAnswer_4005(2, -5);
    ExpectNext(protocol::TypeMsgBox4005, ByteWriter().U8(2).I16(-5).Data());
}

TEST_F(ItemMessagesTest, PositionSendersStayQuietDuringAMapMove)
{
    // Here the senders return without a word, unlike the use request, which also unlocks its
    // position.
    Game().SetMoving(true);
    Game().SendItemTo_3909(12, 1, 1);
    Game().SendItem_3910(1003);
    Game().SetMoving(false);
    ExpectNothingBeforeMarker();
}

// ---------------------------------------------------------------- answers

TEST_F(ItemMessagesTest, UseAndMoveAnswersReachThePlayerData)
{
    // The two fields of an item use answer are the position and a signed target, so -1 survives
    // the trip.
    Deliver(protocol::TypeItemUse3901, PayloadBuilder().U16(6).I16(-1));
    Deliver(protocol::TypeItemMove, PayloadBuilder().U16(3).U16(2010));
    // A split is applied by the same call as a move, with the source position first and the
    // destination second. A failed move is cancelled with the same pair of positions.
    Deliver(protocol::TypeItemSplit, PayloadBuilder().U16(2010).U16(9001));
    Deliver(protocol::TypeItemMoveFail, PayloadBuilder().U16(4).U16(1002));
    EXPECT_EQ((std::vector<std::string>{"OnItemUsed 6 -1", "ApplyItemMove 3 2010", "ApplyItemMove 2010 9001",
                                        "CancelItemMove 4 1002"}),
              ports->log.Lines());
}

TEST_F(ItemMessagesTest, AShortMoveAnswerChangesNothing)
{
    // The frame ends after the source position. Both are needed before anything is applied, so the
    // item cannot be taken from one slot without reaching another.
    Deliver(protocol::TypeItemMove, PayloadBuilder().U16(3));
    EXPECT_TRUE(ports->log.Lines().empty());
}

TEST_F(ItemMessagesTest, EveryUseRefusalPrintsItsCodeAndUnlocksThePosition)
{
    // The item has to be in the table because the first reason prints its name.
    test::GameTables tables({{5100, 4001, L"Potion"}}, {}, 0, 0);
    ASSERT_TRUE(tables.Loaded());
    struct Case
    {
        uint32_t reason;
        std::vector<int> codes;
        std::vector<std::string> before; // what happens before the unlock
    };
    // Reasons 0, 8, 11 and 18 have no message and still unlock the position. Reason 13 clears
    // window 58 as well, and does so before the unlock.
    const Case cases[] = {
        {1, {20029}, {}},  {2, {16002}, {}},  {3, {13002}, {}},  {4, {30336}, {}},  {5, {16001}, {}},
        {6, {17004}, {}},  {7, {17005}, {}},  {8, {}, {}},       {9, {30501}, {}},  {10, {30505}, {}},
        {11, {}, {}},      {12, {30585}, {}}, {13, {11002}, {"ClearWindow 58"}},    {14, {30705}, {}},
        {15, {30338}, {}}, {16, {11010}, {}}, {17, {11009}, {}}, {18, {}, {}},      {0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Reset();
        Deliver(protocol::TypeItemUseFail, PayloadBuilder().U16(1005).U32(5100).U32(c.reason));
        EXPECT_EQ(c.codes, printed->kPrinted);
        std::vector<std::string> calls = c.before;
        // The unlock is expected last in each row, whatever the reason, since the server has
        // turned the use down and the slot must become usable again.
        calls.push_back("UnlockPos 1005");
        EXPECT_EQ(calls, ports->log.Lines());
    }
}

TEST_F(ItemMessagesTest, TheFirstUseRefusalNamesTheItem)
{
    test::GameTables tables({{5100, 4001, L"Potion"}}, {}, 0, 0);
    ASSERT_TRUE(tables.Loaded());
    Deliver(protocol::TypeItemUseFail, PayloadBuilder().U16(3).U32(5100).U32(1));
    EXPECT_EQ((std::vector<std::wstring>{L"Potion"}), printedNames);
}

// Result and state are judged separately, so one message can cause an action for each. The
// position follows only in the messages with result 1 that carry it.
TEST_F(ItemMessagesTest, TheItemRequestResultUnlocksOrPrintsByResultAndState)
{
    struct Case
    {
        const char* what;
        PayloadBuilder payload;
        std::vector<int> codes;
        std::vector<std::string> calls;
    };
    // Result 2 and state 1 print 30452 once each, hence twice in one row. Result 1 with state 4
    // unlocks position 6 and also prints 30454. When result 1 lacks its position, there is nothing
    // to unlock and the missing field is not taken for position 0.
    const Case cases[] = {
        {"result 1 unlocks its position", PayloadBuilder().U8(1).I16(0).U32(2004), {}, {"UnlockPos 2004"}},
        {"result 1 without its position does nothing", PayloadBuilder().U8(1).I16(1), {}, {}},
        {"result 2 and state 1 print the same code", PayloadBuilder().U8(2).I16(1), {30452, 30452}, {}},
        {"state 3", PayloadBuilder().U8(0).I16(3), {30454}, {}},
        {"state 4 after an unlock", PayloadBuilder().U8(1).I16(4).U32(6), {30454}, {"UnlockPos 6"}},
        {"other results and states", PayloadBuilder().U8(5).I16(2), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Deliver(protocol::TypeItemResult, c.payload);
        EXPECT_EQ(c.codes, printed->kPrinted);
        EXPECT_EQ(c.calls, ports->log.Lines());
    }
}

// ---------------------------------------------------------------- 3969, 3942, 3948, 3934

TEST_F(ItemMessagesTest, TheAccessoryRequestCarriesItsLastByteOnlyWhenGiven)
{
    Game().SendAccessory_3969(70000, 3, 4, 9);
    ExpectNext(protocol::TypeAccessory, ByteWriter().U32(70000).U16(3).U16(4).U8(9).Data());
    // -1 means that no value is given: the byte is left out, so the frame is one byte shorter
    // instead of carrying a filler.
    Game().SendAccessory_3969(70000, 3, 4, -1);
    ExpectNext(protocol::TypeAccessory, ByteWriter().U32(70000).U16(3).U16(4).Data());
}

TEST_F(ItemMessagesTest, AnAddedItemIsBuiltFromItsFieldsWithItsTimeAsRemainingTime)
{
    // After a leading byte come the id, the count, the rate and the time. The time goes into the
    // use period and not into the end time.
    Deliver(protocol::TypeItemAdd, PayloadBuilder().U8(9).U32(5100).U32(4).U8(70).U32(123456));
    EXPECT_EQ((std::vector<std::string>{"AddInvenItem 5100 4"}), ports->log.Lines());
    ASSERT_EQ(1u, ports->data.addedItems.size());
    cItemData expected{};
    expected.m_nType = cItemData::PackType(5100, 4);
    expected.m_nRate = 70;
    expected.m_nUsePeriod = 123456;
    // Comparing the whole record also proves that the fields not named above stay 0, the end time
    // among them.
    EXPECT_EQ(0, std::memcmp(&expected, &ports->data.addedItems[0], sizeof expected));
}

TEST_F(ItemMessagesTest, AUseThatGaveItemsAppliesTheUseThenAddsAndPlacesEachGain)
{
    // 0xFFFF is read as a signed target and becomes -1. The number of gains follows, then an id, a
    // count and a time for each.
    Deliver(protocol::TypeItemUseGain,
            PayloadBuilder().U16(12).U16(0xFFFF).U32(2).U32(5100).U32(1).U32(900).U32(5200).U32(3).U32(0));
    // The use comes first, so the used item is settled before the gains look for a place. They are
    // added with insert, which a plain item add does not ask for.
    EXPECT_EQ((std::vector<std::string>{"OnItemUsed 12 -1", "AddInvenItem 5100 1 insert", "AddInvenItem 5200 3 insert"}),
              ports->log.Lines());
    ASSERT_EQ(2u, ports->data.addedItems.size());
    // A time of 900 marks the item as renewed and is stored as its end time, while the use period
    // stays 0. A plain item add stores its time the other way round.
    EXPECT_EQ(1, ports->data.addedItems[0].m_nRenewal);
    EXPECT_EQ(900, ports->data.addedItems[0].m_nEndTime);
    EXPECT_EQ(0, ports->data.addedItems[0].m_nUsePeriod);
}

TEST_F(ItemMessagesTest, GainsThatRunPastTheFrameAreDroppedAfterTheUse)
{
    // Three gains are announced and only one is there. Even that complete one is not added, but
    // the use, which was read before the list, stands.
    Deliver(protocol::TypeItemUseGain, PayloadBuilder().U16(12).U16(0).U32(3).U32(5100).U32(1).U32(900));
    EXPECT_EQ((std::vector<std::string>{"OnItemUsed 12 0"}), ports->log.Lines());
}

// The position is one number that tells the container by its range: 4003 is slot 3 of the fourth
// container and 5000 the special slot, while 3 lies in the inventory.
TEST_F(ItemMessagesTest, ASlotLockReachesOnlyTheFourthContainerAndTheSpecialSlot)
{
    cItemData item{};
    item.m_nType = cItemData::PackType(5100, 1);
    ports->data.slots[{net::IPlayerData::CONTAINER_FOURTH, 3}] = item;
    ports->data.slots[{net::IPlayerData::CONTAINER_SPECIAL, 0}] = item;
    ports->data.slots[{net::IPlayerData::CONTAINER_INVEN, 3}] = item;
    // Each message has its own lock value, so a wrong write would show which one made it. The
    // negative position checks that the sign is respected and -4003 is not taken for 4003.
    Deliver(protocol::TypeSlotLock, PayloadBuilder().I16(4003).U8(1));
    Deliver(protocol::TypeSlotLock, PayloadBuilder().I16(5000).U8(2));
    Deliver(protocol::TypeSlotLock, PayloadBuilder().I16(3).U8(3));
    Deliver(protocol::TypeSlotLock, PayloadBuilder().I16(-4003).U8(4));
    EXPECT_EQ(1, (ports->data.slots[{net::IPlayerData::CONTAINER_FOURTH, 3}].m_nBound));
    EXPECT_EQ(2, (ports->data.slots[{net::IPlayerData::CONTAINER_SPECIAL, 0}].m_nBound));
    EXPECT_EQ(0, (ports->data.slots[{net::IPlayerData::CONTAINER_INVEN, 3}].m_nBound));
}

// ---------------------------------------------------------------- 3984

TEST_F(ItemMessagesTest, AConfirmedUseFollowsTheItemKind)
{
    // The second number of an item is its type, made of kind and sub kind: 7702 is kind 77, sub
    // kind 2, and 2100 is kind 21, sub kind 0.
    test::GameTables tables({{1, 2100}, {2, 3100}, {3, 5200}, {4, 7601}, {5, 7701}, {6, 7702}, {7, 7703}, {8, 7704},
                             {9, 7705}, {10, 7706}, {11, 7707}, {12, 16500}, {13, 16900}, {14, 3200}},
                            {}, 0, 0);
    ASSERT_TRUE(tables.Loaded());
    ports->world.SetTamerUser("tamer");
    struct Case
    {
        const char* what;
        uint32_t item;
        std::set<int32_t> shown;
        bool fourthFree;
        int32_t playMode;
        std::vector<std::string> calls; // after SetUseValue
        std::vector<int> codes;
    };
    // What an item does here depends on its kind, and for kind 77 on the sub kind. A window that
    // is already shown is not opened again. Kind 52 needs a free slot in the fourth container and
    // prints 11019 without one, and kind 76 is refused in play mode 3.
    const Case cases[] = {
        {"kind 21 is used", 1, {}, true, 0, {"UseItemByPos 7"}, {}},
        {"kind 31 is used", 2, {}, true, 0, {"UseItemByPos 7"}, {}},
        {"kind 52 with room", 3, {}, true, 0, {"UseItemByPos 7"}, {}},
        {"kind 52 without room", 3, {}, false, 0, {}, {11019}},
        {"kind 76 in play mode 3", 4, {}, true, 3, {}, {30336}},
        {"the partner archive", 5, {}, true, 0, {"OpenWindowAt 83 0 0"}, {}},
        {"the partner archive already shown", 5, {83}, true, 0, {}, {}},
        {"sub kind 2 does nothing", 6, {}, true, 0, {}, {}},
        {"the egg scan", 7, {}, true, 0, {"OpenWindowAt 58 0 0"}, {}},
        {"the egg scan already shown", 7, {58}, true, 0, {}, {}},
        {"the egg sale", 8, {}, true, 0, {"OpenWindow 57"}, {}},
        {"hatching serves no NPC", 9, {}, true, 0, {"OpenWindow 64", "UnbindHatchWindow"}, {}},
        {"the element check", 10, {}, true, 0, {"OpenWindow 73"}, {}},
        {"the element attach", 11, {}, true, 0, {"OpenWindow 74"}, {}},
        {"a shout item", 12, {}, true, 0, {"OpenWindowValue 108 7"}, {}},
        {"a shout item while its window is shown", 13, {108}, true, 0, {}, {}},
        {"another kind", 14, {}, true, 0, {}, {}},
        {"an item the table lacks", 99, {}, true, 0, {}, {}},
    };
    // The play mode is a global that other tests read too, so it is saved here and put back after
    // the loop.
    const int32_t savedPlayMode = g_nPlayMode;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        ports->byType.kShown = c.shown;
        ports->data.hasEmptyFourthSlot = c.fourthFree;
        g_nPlayMode = c.playMode;
        Deliver(protocol::TypeItemUseConfirm, PayloadBuilder().U16(7).U32(c.item).U32(55));
        // The position and the value are stored before the item is looked up, so this call is
        // expected even for item 99, which the table lacks.
        std::vector<std::string> calls = {"SetUseValue 7 55"};
        calls.insert(calls.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(calls, ports->log.Lines());
        EXPECT_EQ(c.codes, printed->kPrinted);
    }
    g_nPlayMode = savedPlayMode;
}

TEST_F(ItemMessagesTest, AConfirmedStoreItemRestartsItsCooldownAndAsksForTheStore)
{
    // Both stalls belong to cooldown group 5, given as the sixth value. Item 22 has sub kind 2 and
    // no group.
    test::GameTables tables({{20, 7601, L"Stall", 0, 0, 5}, {21, 7603, L"Big stall", 0, 0, 5}, {22, 7602}},
                            {{5, 60.0}}, 0, 0);
    ASSERT_TRUE(tables.Loaded());
    test::FixedServerClock clock{1797360000}; // the cooldown's start is compared with the server time after the handler
    struct Case
    {
        uint32_t item;
        int32_t action;
    };
    // The sub kind decides the request: 1 asks with action 1 and 3 asks with action 4.
    for (const Case& c : {Case{20, 1}, Case{21, 4}}) {
        SCOPED_TRACE(c.item);
        Reset();
        // Set to a value the handler cannot produce, so the second row does not pass on the start
        // written by the first.
        g_pItemMng->GetTimeGroupEntry(5)->kCooldown.dLastStart = -1.0;
        Deliver(protocol::TypeItemUseConfirm, PayloadBuilder().U16(7).U32(c.item).U32(55));
        ExpectNext(protocol::TypePersonStore, ByteWriter().I32(c.action).I32(7).Data());
        // Both store sub kinds are unlocked whichever of them was used.
        EXPECT_EQ((std::vector<std::string>{"SetUseValue 7 55", "UnlockItemByType 76 1", "UnlockItemByType 76 3"}),
                  ports->log.Lines());
        EXPECT_EQ(static_cast<double>(net::GetGameServerTime()), g_pItemMng->GetTimeGroupEntry(5)->kCooldown.dLastStart);
    }
    Reset();
    // Sub kind 2 of the same kind opens no store: nothing is sent, and no item is unlocked.
    Deliver(protocol::TypeItemUseConfirm, PayloadBuilder().U16(7).U32(22).U32(55));
    ExpectNothingBeforeMarker();
    EXPECT_EQ((std::vector<std::string>{"SetUseValue 7 55"}), ports->log.Lines());
}

// ---------------------------------------------------------------- 3933

TEST_F(ItemMessagesTest, AnItemNoticeNamesTheItemAndKeepsItsValuesForTheBox)
{
    // Both items take the ordinary path. The second has the same type as the quest item of the
    // next test but is entered without its last two values, so the type alone does not make a
    // quest item.
    test::GameTables tables({{30, 500, L"Letter"}, {32, 17300, L"Map piece"}}, {}, 0, 0);
    ASSERT_TRUE(tables.Loaded());
    struct Case
    {
        uint32_t item;
        const wchar_t* name;
    };
    for (const Case& c : {Case{30, L"Letter"}, Case{32, L"Map piece"}}) {
        SCOPED_TRACE(c.item);
        Reset();
        Deliver(protocol::TypeItemNotice, PayloadBuilder().U8(1).U8(2).U32(c.item).U8(3));
        EXPECT_EQ((std::vector<int>{20029}), printed->kPrinted);
        EXPECT_EQ((std::vector<std::wstring>{c.name}), printedNames);
        // The values are kept in another order than they arrive: the last byte comes first and
        // then the two leading ones, so 1, 2 and 3 become 3 1 2.
        EXPECT_EQ((std::vector<std::string>{"KeepValuesInLastBox 3 1 2"}), ports->log.Lines());
    }
}

TEST_F(ItemMessagesTest, AQuestItemNoticeGivesUpItsQuestOnlyWhenHeld)
{
    // The last value, 88, is the quest that belongs to this item.
    test::GameTables tables({{31, 17300, L"Seal", 0, 0, 0, 3, 88}}, {}, 0, 0);
    ASSERT_TRUE(tables.Loaded());
    ports->data.quests = {88};
    Deliver(protocol::TypeItemNotice, PayloadBuilder().U8(1).U8(2).U32(31).U8(3));
    // The quest is given up at once, and no values are kept for a box.
    EXPECT_EQ((std::vector<std::string>{"DropQuest 88"}), ports->log.Lines());
    Reset();
    ports->data.quests.clear();
    // Once the quest is gone, the same notice must do nothing at all; it does not fall back to the
    // ordinary notice.
    Deliver(protocol::TypeItemNotice, PayloadBuilder().U8(1).U8(2).U32(31).U8(3));
    EXPECT_TRUE(ports->log.Lines().empty());
    EXPECT_TRUE(printed->kPrinted.empty());
}

TEST_F(ItemMessagesTest, ANoticeForAnItemTheTableLacksIsIgnored)
{
    // Without a table entry there is neither a name to print nor a kind to judge by, so the notice
    // is dropped before it reaches either.
    test::GameTables tables({{30, 500, L"Letter"}}, {}, 0, 0);
    ASSERT_TRUE(tables.Loaded());
    Deliver(protocol::TypeItemNotice, PayloadBuilder().U8(1).U8(2).U32(99).U8(3));
    EXPECT_TRUE(ports->log.Lines().empty());
    EXPECT_TRUE(printed->kPrinted.empty());
}

// ---------------------------------------------------------------- 3910, 3913

TEST_F(ItemMessagesTest, AnEquipmentChangeResetsTheOtherTamerThenDressesTheFirst)
{
    ports->world.AddTamer(3, "first", net::IGameCharacter::KIND_TAMER);
    ports->world.AddTamer(4, "other", net::IGameCharacter::KIND_TAMER);
    // Three cases in one run. With 4 as the last field, that tamer is reset and then tamer 3 is
    // dressed. With 0 there, tamer 3 itself is reset before being dressed. With an unknown first
    // tamer, 9, the other one is still reset and nobody is dressed.
    Deliver(protocol::TypeItem3910, PayloadBuilder().U16(3).U32(5100).U16(1).U8(90).U16(4));
    Deliver(protocol::TypeItem3910, PayloadBuilder().U16(3).U32(5200).U16(2).U8(10).U16(0));
    Deliver(protocol::TypeItem3910, PayloadBuilder().U16(9).U32(5200).U16(2).U8(10).U16(4));
    // In the first two cases the reset has to come before the change: in the second both fall on
    // the same tamer, and the other order would strip what was just put on.
    EXPECT_EQ((std::vector<std::string>{"other: ResetEquipment", "first: ChangeEquipment 5100 1 90",
                                        "first: ResetEquipment", "first: ChangeEquipment 5200 2 10",
                                        "other: ResetEquipment"}),
              ports->log.Lines());
}

TEST_F(ItemMessagesTest, ARefusedPickUpSaysWhyAndFreesTheOwnTamer)
{
    ports->world.SetTamerUser("tamer");
    struct Case
    {
        uint32_t reason;
        std::vector<int> codes;
        std::vector<std::string> talk;
    };
    // Reasons 2 and 3 are also spoken by the partner, with the code that is printed. Reason 4 is
    // only printed, and reason 1 says nothing.
    const Case cases[] = {
        {2, {18001}, {"ShowPelkoTalk 18001"}}, {3, {30013}, {"ShowPelkoTalk 30013"}}, {4, {11015}, {}}, {1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Reset();
        Deliver(protocol::TypePickupFail, PayloadBuilder().U32(c.reason));
        EXPECT_EQ(c.codes, printed->kPrinted);
        std::vector<std::string> calls = c.talk;
        // The locks and the target are released for each reason, even one without a message.
        // Otherwise the tamer would stay locked on an item it cannot pick up.
        calls.push_back("tamer: SetAllControlLocks 0");
        calls.push_back("tamer: ClearPickupTarget");
        EXPECT_EQ(calls, ports->log.Lines());
    }
}

} // namespace
