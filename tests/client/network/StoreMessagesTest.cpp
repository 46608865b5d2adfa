// The encyclopedia, evolution store and new cash shop messages the server sends, and the byte image the
// partner care, seal, store, cash shop, card event and mini-game senders leave at the server.
#include "client/network/CarePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/GameRules.h"
#include "client/network/cCliGame.h"

#include "client/shell/CServiceConfig.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"

#include "support/ByteWriter.h"
#include "support/net/game/FixedServerClock.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::PayloadBuilder;

// Delivers hand-built server payloads to a client on the test connection and compares what comes
// out: world calls in ports->log, events in storeEvents, and message codes in printed. SetUp hooks
// three recorders, which copy payload fields into the members below while an event is being fired,
// so a test reads them after Deliver returns. The encyclopedia ask event runs the other way: its
// inspector writes answer163 into the payload, playing the content that replies. Tests that
// deliver more than one message call Reset in between, so that expectations cover a single
// delivery. The sender tests at the end use a plain fixture of their own and compare outgoing
// frames byte for byte.
class StoreMessagesTest : public test::GameConnectionTest
{
protected:
    void SetUp() override
    {
        // The base comes first, because the hooks below attach to its fired and printed recorders.
        GameConnectionTest::SetUp();
        MakeReady();
        // Events outside this list do not reach storeEvents, so an empty Fired() speaks for these
        // six and no others.
        storeEvents = std::make_unique<test::GameEventLog>(std::vector<int>{
            net::GE_ENCYCLOPEDIA_ASK, net::GE_ENCYCLOPEDIA_OPTION, net::GE_ENCYCLOPEDIA_REWARD, net::GE_EVOLUTION_STORE,
            net::GE_SPIRIT, net::GE_CASHSHOP_3413});
        // The payload pointer is used while the event is being handled, so its values are copied
        // out here instead of keeping the pointer. The casts are chosen by id and must match the
        // record that the event carries.
        storeEvents->inspectors.push_back([this](int id, void* payload) {
            if (id == net::GE_ENCYCLOPEDIA_ASK)
                *static_cast<uint8_t*>(payload) = answer163;
            if (id == net::GE_ENCYCLOPEDIA_REWARD)
                rewardEntry = *static_cast<uint32_t*>(payload);
            if (id == net::GE_CASHSHOP_3413)
                lists = *static_cast<sCASHSHOP_LISTS*>(payload);
        });
        fired->inspectors.push_back([this](int id, void* payload) {
            if (id == GE_SYSTEM_MESSAGE)
                chatLines.push_back(static_cast<sCHAT_MSG*>(payload)->strText);
        });
        // A message printed without an argument leaves an empty name, which keeps printedNames in
        // step with printed->kPrinted. A non-null argument is read as a wide string, so the names
        // mean something just for messages whose first argument is text.
        printed->kOnPrint = [this](int code, void* first) {
            printedNames.push_back(first != nullptr ? static_cast<const wchar_t*>(first) : L"");
            (void)code;
        };
    }
    void TearDown() override
    {
        // Released before the base fixture goes down, the reverse of the order in SetUp; its
        // inspector captures this fixture.
        storeEvents.reset();
        GameConnectionTest::TearDown();
    }
    // Clears the recorded calls, events, codes and lines. It leaves answer163, rewardEntry and
    // lists alone, so a looping test has to set the answer itself, and a value seen after Reset
    // may stem from an earlier delivery.
    void Reset()
    {
        ports->log.Clear();
        storeEvents->Clear();
        printed->kPrinted.clear();
        printed->kClosed.clear();
        printedNames.clear();
        chatLines.clear();
    }

    std::unique_ptr<test::GameEventLog> storeEvents;
    // Written into the ask event's payload; 0 means no content answered and the option is handled
    // further.
    uint8_t answer163 = 0;
    uint32_t rewardEntry = 0;
    sCASHSHOP_LISTS lists;
    std::vector<std::wstring> chatLines;
    std::vector<std::wstring> printedNames;
};

// ---------------------------------------------------------------- 3237

TEST_F(StoreMessagesTest, OptionHundredResetsTheOwnPartnersCooldownsWithItsLine)
{
    // Option 100 comes without an end time. The name given here becomes the prefix of the logged
    // call.
    ports->world.SetPelkoUser(0, "pelko");
    Deliver(protocol::TypeEncyclopediaOption, PayloadBuilder().U16(100));
    // An assertion that stops the test, since the next line indexes the first entry and would read
    // past an empty log.
    ASSERT_EQ(1u, ports->log.Lines().size());
    // Position 0 makes this a prefix check; whatever arguments follow the call's name are left
    // open.
    EXPECT_EQ(0u, ports->log.Lines()[0].find("pelko: ResetSkillCooldowns "));
    EXPECT_TRUE(storeEvents->Fired().empty());
}

// The index check comes before the ask event: option 5 leaves a chat line, and no content is asked
// even though the payload carries an end time.
TEST_F(StoreMessagesTest, AnOptionAboveTwoIsReportedAsASystemLine)
{
    Deliver(protocol::TypeEncyclopediaOption, PayloadBuilder().U16(5).U32(9000));
    EXPECT_EQ((std::vector<std::wstring>{L"Over Max OptIdx - OptIdx:5"}), chatLines);
    EXPECT_TRUE(storeEvents->Fired().empty());
}

// With the clock held at 5000, an end of 6000 is still ahead and reaches SetBuffOption, while 4000
// has passed and still fires the option event but records nothing. An answer of 1 stops the
// handling right after the ask, so neither the option event nor the buff follows.
TEST_F(StoreMessagesTest, ATimedOptionIsRecordedUnlessItEndedOrAContentAnswered)
{
    test::FixedServerClock clock{5000};
    ports->world.SetTamerUser("tamer");
    struct Case
    {
        const char* what;
        uint8_t answer;
        uint32_t end;
        std::vector<int> events;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"a running option", 0, 6000, {net::GE_ENCYCLOPEDIA_ASK, net::GE_ENCYCLOPEDIA_OPTION}, {"tamer: SetBuffOption 1 6000"}},
        {"an end already past", 0, 4000, {net::GE_ENCYCLOPEDIA_ASK, net::GE_ENCYCLOPEDIA_OPTION}, {}},
        {"a content that answered", 1, 6000, {net::GE_ENCYCLOPEDIA_ASK}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        // Set after Reset and before Deliver, because the inspector hands it over in the middle of
        // the delivery.
        answer163 = c.answer;
        Deliver(protocol::TypeEncyclopediaOption, PayloadBuilder().U16(1).U32(c.end));
        EXPECT_EQ(c.events, storeEvents->Fired());
        EXPECT_EQ(c.calls, ports->log.Lines());
    }
}

// ---------------------------------------------------------------- 3239 to 3241

TEST_F(StoreMessagesTest, AStorePurchaseWithoutItemsStillStartsTheCaptureAnimation)
{
    // The zero count ends the item list, so the pair 4 and 1001 behind it must not turn into a
    // DecreaseItemById call. Money and animation do not depend on the list having entries.
    Deliver(protocol::TypeEvolutionStore, PayloadBuilder().U32(31001).U64(700).U8(0).U8(4).U32(1001));
    EXPECT_EQ((std::vector<std::string>{"SetMoney 700", "SetTacticsAniMode 1", "StartTacticsAni 31001"}),
              ports->log.Lines());
    EXPECT_EQ((std::vector<int>{net::GE_EVOLUTION_STORE}), storeEvents->Fired());
}

// The slot on the wire counts from one and the record from zero, so slot 2 clears record 1. Slots
// 0 and 9 match no record and skip the clearing, yet money and items are still handled. Both item
// lists are pairs of count and id closed by a zero count: the first is taken away, the second is
// made.
TEST_F(StoreMessagesTest, ASpiritClearsItsRecordPaysAndTradesItems)
{
    test::GameTables tables({{2001, 1, L"Gem"}, {2002, 1, L"Ore"}}, {}, 0, 0);
    // The names expected further down come from these rows, so going on without loaded tables
    // would give misleading failures.
    ASSERT_TRUE(tables.Loaded());
    struct Case
    {
        uint8_t slot;
        bool cleared;
    };
    for (const Case& c : {Case{2, true}, Case{0, false}, Case{9, false}}) {
        SCOPED_TRACE(std::to_string(c.slot));
        Reset();
        Deliver(protocol::TypeSpirit, PayloadBuilder().U8(c.slot).U64(900).U8(3).U32(1001).U8(0)
                                          .U8(1).U32(2001).U8(2).U32(2002).U8(0));
        std::vector<std::string> calls;
        // The clearing is expected ahead of the money, so it has to be the first entry in the
        // list.
        if (c.cleared)
            calls.push_back("ClearTacticsSlot 1");
        for (const char* line : {"SetMoney 900", "DecreaseItemById 1001 3", "MakeItem 2001 1", "MakeItem 2002 2"})
            calls.push_back(line);
        EXPECT_EQ(calls, ports->log.Lines());
        // One message per received entry, not per piece: two Ore still print a single line.
        EXPECT_EQ((std::vector<int>{11023, 11023}), printed->kPrinted);
        EXPECT_EQ((std::vector<std::wstring>{L"Gem", L"Ore"}), printedNames);
        EXPECT_EQ((std::vector<int>{net::GE_SPIRIT}), storeEvents->Fired());
    }
}

// Slots 1 and 3 become records 0 and 2. The item list has no closing zero here, so reading has to
// stop where the payload ends. The expected log also fixes the order: records, money, items, then
// the animation.
TEST_F(StoreMessagesTest, AFusionClearsBothRecordsAndEndsItsItemListAtTheFramesEnd)
{
    Deliver(protocol::TypeFusion, PayloadBuilder().U32(31002).U8(1).U8(3).U64(50).U8(2).U32(1001));
    EXPECT_EQ((std::vector<std::string>{"ClearTacticsSlot 0", "ClearTacticsSlot 2", "SetMoney 50",
                                        "DecreaseItemById 1001 2", "SetTacticsAniMode 1", "StartTacticsAni 31002"}),
              ports->log.Lines());
}

// ---------------------------------------------------------------- 3235, 3413

TEST_F(StoreMessagesTest, AnEncyclopediaRewardNamesItsItemAndClosesTheWaitingBox)
{
    test::GameTables tables({{2001, 1, L"Gem"}}, {}, 0, 0);
    // The entry is not part of the payload. It is taken from the window's state, and the event
    // must carry this 44.
    ports->windows.encyclopediaEntryID = 44;
    Deliver(protocol::TypeEncyclopediaReward, PayloadBuilder().U32(2001).U16(1));
    EXPECT_EQ((std::vector<int>{11023}), printed->kPrinted);
    EXPECT_EQ((std::vector<std::wstring>{L"Gem"}), printedNames);
    EXPECT_EQ(44u, rewardEntry);
    EXPECT_EQ((std::vector<int>{10019}), printed->kClosed);

    // Without this, the box closed by the first reward would still be in kClosed and the last
    // check would see 10019 twice.
    Reset();
    // A count of 3 takes another path from a count of 1: two other messages are printed in place
    // of 11023, while the waiting box is closed either way.
    Deliver(protocol::TypeEncyclopediaReward, PayloadBuilder().U32(2001).U16(3));
    EXPECT_EQ((std::vector<int>{11047, 30671}), printed->kPrinted);
    EXPECT_EQ((std::vector<std::string>{"MakeItem 2001 3"}), ports->log.Lines());
    EXPECT_EQ((std::vector<int>{10019}), printed->kClosed);
}

// The counts are signed bytes. The first, 2, takes 10 and 11; the second, -1, is stored as it came
// but reads no entries, so the trailing 99 is left over. Treated as unsigned it would ask for 255
// entries.
TEST_F(StoreMessagesTest, ANegativeCashShopCountReadsAnEmptyList)
{
    Deliver(protocol::TypeCashshop3413,
            PayloadBuilder().U16(0).U32(1).U32(2).I8(2).U32(10).U32(11).I8(-1).U32(99));
    EXPECT_EQ((std::vector<uint32_t>{10, 11}), lists.listFirst);
    EXPECT_EQ(-1, lists.nSecondCount);
    EXPECT_TRUE(lists.listSecond.empty());
}

// ---------------------------------------------------------------- answers that only tell a content

// A payload as text: the fields of the event's record in order.
std::string Describe(int id, void* payload)
{
    // Reads the record as consecutive 32-bit words, so it suits just those events whose fields are
    // all of that width.
    const auto u32 = [payload](int i) { return std::to_string(static_cast<uint32_t*>(payload)[i]); };
    switch (id) {
    case net::GE_STORAGE_COST:
    case net::GE_CASHSHOP_3404:
        return u32(0) + " " + u32(1) + " " + u32(2);
    // The values arrive as a byte and a 32-bit number, but the record holds two full words, so the
    // byte must have been widened before the event fires.
    case net::GE_TACTICS_3227:
        return u32(0) + " " + u32(1);
    case net::GE_TACTICS_3229:
    case net::GE_CARE_SLOT_COUNT:
        return u32(0);
    case net::GE_STORAGE_SWAP: {
        const auto* p = static_cast<sSTORAGE_SWAP*>(payload);
        return std::to_string(p->nType) + " " + std::to_string(p->nFirstPosition) + " " + std::to_string(p->nSecondPosition);
    }
    // The text is built in the container's own order as key:first,third with a space after each
    // entry, including the last. The middle value is left out, so a wrong one would not show here.
    case net::GE_STORAGE_ORDERS: {
        std::string text;
        for (const auto& [order, entry] : *static_cast<StorageOrders*>(payload))
            text += std::to_string(order) + ":" + std::to_string(entry.nFirst) + "," + std::to_string(entry.nThird) + " ";
        return text;
    }
    case net::GE_TACTICS_3231: {
        const auto* p = static_cast<sTACTICS_PAIR*>(payload);
        return std::to_string(p->nFirst) + " " + std::to_string(p->nSecond);
    }
    case net::GE_CASHSHOP_3401: {
        const auto* p = static_cast<sCASHSHOP_RESULT*>(payload);
        return std::to_string(p->nResult) + " " + std::to_string(p->nSecond);
    }
    // The text is narrowed character by character, which keeps it intact for plain ASCII such as
    // "ok" and no further.
    case net::GE_CASHSHOP_3403: {
        const auto* p = static_cast<sCASHSHOP_ANSWER*>(payload);
        return std::to_string(p->nType) + " " + std::to_string(p->nResult) + " " + std::to_string(p->nFirst) + " " +
               std::to_string(p->nSecond) + " " + std::string(p->strText.begin(), p->strText.end()) + " " +
               std::to_string(p->nThird);
    }
    case net::GE_CASHSHOP_3412: {
        const auto* p = static_cast<sCASHSHOP_LIST*>(payload);
        std::string text = std::to_string(p->nValue);
        for (uint32_t value : p->listValue)
            text += " " + std::to_string(value);
        return text;
    }
    case net::GE_CARD_EVENT_REWARD: {
        const auto* p = static_cast<sCARD_EVENT_REWARD*>(payload);
        return std::to_string(p->nItemID) + " " + std::to_string(p->nCount);
    }
    // Read as signed, unlike the word helper above, so that a negative result would show with its
    // sign.
    case net::GE_CARD_EVENT_RESULT:
        return std::to_string(*static_cast<int32_t*>(payload));
    case net::GE_INCUBATOR_START: {
        const auto* p = static_cast<sINCUBATOR_START*>(payload);
        return std::to_string(p->nValue) + " " + std::to_string(p->nFirst);
    }
    case net::GE_INCUBATOR_STEP: {
        const auto* p = static_cast<sINCUBATOR_STEP*>(payload);
        return std::to_string(p->nFlag) + " " + std::to_string(p->nStep) + " " + std::to_string(p->nValue);
    }
    case net::GE_INCUBATOR_TIMEOUT:
        return std::to_string(*static_cast<uint16_t*>(payload));
    case net::GE_INCUBATOR_END:
        return std::to_string(*static_cast<uint8_t*>(payload));
    case net::GE_INCUBATOR_RESULT: {
        const auto* p = static_cast<sINCUBATOR_RESULT*>(payload);
        return std::to_string(p->nResult) + " " + std::to_string(p->nValue);
    }
    // An event added to the test's id list without a case here would show up as its id with no
    // fields.
    default:
        return "";
    }
}

TEST_F(StoreMessagesTest, AnswersForAContentFireTheirEventWithTheirFieldsInOrder)
{
    // Declared ahead of the event log, whose inspector holds a reference to it, so it outlives
    // that log.
    std::vector<std::string> told;
    const std::vector<int> ids{net::GE_STORAGE_COST, net::GE_CASHSHOP_3404, net::GE_TACTICS_3227, net::GE_TACTICS_3229,
                               net::GE_STORAGE_SWAP, net::GE_STORAGE_ORDERS, net::GE_TACTICS_3231, net::GE_CASHSHOP_3401,
                               net::GE_CASHSHOP_3403, net::GE_CASHSHOP_3412, net::GE_CARD_EVENT_REWARD,
                               net::GE_CARD_EVENT_RESULT, net::GE_INCUBATOR_START, net::GE_INCUBATOR_STEP,
                               net::GE_INCUBATOR_TIMEOUT, net::GE_INCUBATOR_END, net::GE_INCUBATOR_RESULT};
    // A log of its own, because storeEvents listens for a different set of ids.
    test::GameEventLog contentEvents(ids);
    contentEvents.inspectors.push_back(
        [&told](int id, void* payload) { told.push_back(std::to_string(id) + ": " + Describe(id, payload)); });
    struct Case
    {
        uint16_t type;
        PayloadBuilder payload;
        std::string told; // "" when no event fires
        std::vector<int> closed;
    };
    // The leading number in each expected text is the event id. Some fields are not sent by the
    // server: 3243 and 3403 are filled in by the client to tell which message was answered, and
    // the storage orders are numbered 0, 1, 2 by their place among the triples. For the incubator
    // start the text turns the wire order round, so byte 1 and value 300 read "300 1". A care slot
    // result of -1 fires nothing and closes box 10019 instead.
    const Case cases[] = {
        {protocol::TypePartnerStorage, PayloadBuilder().U32(1).U32(2).U32(300), "381: 1 2 300", {}},
        {protocol::TypeStorageSwap, PayloadBuilder().U32(1001).U32(1004), "382: 3243 1001 1004", {}},
        {protocol::TypeStorageOrders, PayloadBuilder().U32(1).U32(0).U32(2).U32(3).U32(0).U32(4).U32(5).U32(0).U32(6),
         "380: 0:1,2 1:3,4 2:5,6 ", {10019}},
        {protocol::TypeTactics3227, PayloadBuilder().U8(5).U32(6), "384: 5 6", {}},
        {protocol::TypeTactics3229, PayloadBuilder().U8(7), "385: 7", {}},
        {protocol::TypeTactics3231, PayloadBuilder().I32(-1), "", {10019}},
        {protocol::TypeTactics3231, PayloadBuilder().I32(4).U32(9), "383: 4 9", {}},
        {protocol::TypeCashshop3401, PayloadBuilder().I32(-2).U32(8), "404: -2 8", {}},
        {protocol::TypeCashshop3403, PayloadBuilder().U16(0).U32(1).U32(2).Str(L"ok").U32(3), "401: 3403 0 1 2 ok 3", {}},
        {protocol::TypeCashshop3404, PayloadBuilder().U32(0).U32(4).U32(5), "407: 0 4 5", {}},
        {protocol::TypeCashshop3412, PayloadBuilder().I8(-3).I16(2).U32(7).U32(8), "408: -3 7 8", {}},
        {protocol::TypeCardEvent, PayloadBuilder().U64(100).U32(2001).U32(2), "68: 2001 2", {}},
        {protocol::TypeCardEventResult, PayloadBuilder().I32(1), "69: 1", {}},
        {protocol::TypeIncubatorStart, PayloadBuilder().U8(1).U16(300), "215: 300 1", {}},
        {protocol::TypeIncubatorStep, PayloadBuilder().U8(1).U16(4).U16(50), "216: 1 4 50", {}},
        {protocol::TypeIncubatorTimeout, PayloadBuilder().U16(9), "217: 9", {}},
        {protocol::TypeIncubatorEnd, PayloadBuilder().U8(1), "219: 1", {}},
        {protocol::TypeIncubatorResult, PayloadBuilder().U8(3).U16(12), "218: 3 12", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Reset();
        // Reset knows just the fixture's members, so this local list is emptied separately.
        told.clear();
        Deliver(c.type, c.payload);
        // An empty expectation demands that none of the listed events fired; otherwise exactly one
        // must have, with these fields.
        EXPECT_EQ(c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.told}, told);
        EXPECT_EQ(c.closed, printed->kClosed);
    }
    // The loop does not look at the log, so the card event is delivered once more to check that
    // its leading 64-bit amount goes to the money and not into the event.
    Reset();
    Deliver(protocol::TypeCardEvent, PayloadBuilder().U64(100).U32(2001).U32(2));
    EXPECT_EQ((std::vector<std::string>{"SetMoney 100"}), ports->log.Lines()) << "the card event's money";
}

// The four messages print three codes: the refusal gives 11014, outcome 1 gives 30661, and of the
// outcomes 2 and 5 just one prints 30660. Both of those still notify with 0, so the notification
// does not depend on a line being printed.
TEST_F(StoreMessagesTest, ARefusedCareSlotActionAndTheCapsuleOutcomeAreShown)
{
    Deliver(protocol::TypeTactics3231, PayloadBuilder().I32(-1).U32(9));
    Deliver(protocol::TypeCapsuleResult, PayloadBuilder().U16(1));
    Deliver(protocol::TypeCapsuleResult, PayloadBuilder().U16(2));
    Deliver(protocol::TypeCapsuleResult, PayloadBuilder().U16(5));
    EXPECT_EQ((std::vector<int>{11014, 30661, 30660}), printed->kPrinted);
    EXPECT_EQ((std::vector<std::string>{"NotifyCapsuleEvolution 1", "NotifyCapsuleEvolution 0",
                                        "NotifyCapsuleEvolution 0"}),
              ports->log.Lines());
}

// ---------------------------------------------------------------- senders

class CareSendersTest : public test::GameConnectionTest
{
};

// Each case calls one sender and compares the next frame's type and whole body, so a changed field
// width or order fails even when the values are right.
TEST_F(CareSendersTest, SendersWriteTheirFieldsInWireOrder)
{
    using W = test::ByteWriter;
    struct Case
    {
        const char* what;
        // Takes the game as a parameter because the table is built before any sending; the
        // connection's game is passed in by the loop.
        std::function<void(cCliGame&)> send;
        uint16_t type;
        std::vector<uint8_t> bytes;
    };
    // Some bodies hold more than the arguments: 3204 appends a zero word, and the mini-game start
    // and step lead with a byte of 1. Widths differ between neighbours as well, 3227 starting with
    // a byte where 3231 starts with a full word. An empty list stands for a frame that is nothing
    // but its type.
    const Case cases[] = {
        {"care slots", [](cCliGame& g) { g.SendItem_3204(12); }, protocol::TypeCareSlotList, W().U32(12).U32(0).Data()},
        {"storage", [](cCliGame& g) { g.SendPartnerStorage_3201(1, 2, 3); }, protocol::TypePartnerStorage, W().U32(1).U32(2).U32(3).Data()},
        {"swap", [](cCliGame& g) { g.SendPartnerStorage_3243(1000, 1004, 3); }, protocol::TypeStorageSwap,
         W().U32(1000).U32(1004).U32(3).Data()},
        {"orders", [](cCliGame& g) { g.SendPartnerStorage_3226(); }, protocol::TypeStorageOrders, {}},
        {"3227", [](cCliGame& g) { g.SendTactics_3227(2, 5, 6); }, protocol::TypeTactics3227, W().U8(2).U32(5).U32(6).Data()},
        {"3229", [](cCliGame& g) { g.SendTactics_3229(4); }, protocol::TypeTactics3229, {4}},
        {"3231", [](cCliGame& g) { g.SendTactics_3231(7, 1002); }, protocol::TypeTactics3231, W().U32(7).U32(1002).Data()},
        {"seal", [](cCliGame& g) { g.SendZavoViruzi_3232(70); }, protocol::TypeSealShow, W().U16(70).Data()},
        {"seal off", [](cCliGame& g) { g.SendZavoViruzi_3233(70); }, protocol::TypeSealHide, W().U16(70).Data()},
        {"encyclopedia", [](cCliGame& g) { g.SendEncyclopedia_3234(); }, protocol::TypeEncyclopedia, {}},
        {"reward", [](cCliGame& g) { g.SendMsgBoxAnswer_3235(44); }, protocol::TypeEncyclopediaReward, W().U32(44).Data()},
        {"values", [](cCliGame& g) { g.SendMsgBoxAnswer_3236(0); }, protocol::TypePartnerValues, W().U32(0).Data()},
        {"store", [](cCliGame& g) { g.SendEvolutionStore_3239(1, L"ab", 9); }, protocol::TypeEvolutionStore,
         W().U32(1).ShortText("ab").U32(9).Data()},
        {"trade", [](cCliGame& g) { g.SendDataTrade_3242(2, 8, 1, 3); }, protocol::TypeDataTrade, W().U32(2).U32(8).U8(1).U8(3).Data()},
        {"cash shop 3404", [](cCliGame& g) { g.SendCashshop_3404(); }, protocol::TypeCashshop3404, {}},
        {"cash shop 3412", [](cCliGame& g) { g.SendCashshop_3412(); }, protocol::TypeCashshop3412, {}},
        {"cash shop 3413",
         [](cCliGame& g) {
             // The count byte of 2 at the front of the expected body comes from the length of this
             // array; the caller does not pass it separately.
             const uint32_t ids[] = {20530001, 30110002};
             g.SendCashShopRelayB(700, 5, 6, ids);
         },
         protocol::TypeCashshop3413, W().U8(2).U32(700).U32(5).U32(6).U32(20530001).U32(30110002).Data()},
        {"rename", [](cCliGame& g) { g.SendMisc_3206(5, L"Nemo"); }, protocol::TypeRename3206, W().U32(5).ShortText("Nemo").Data()},
        {"card 5001", [](cCliGame& g) { g.SendCardEvent_5001(); }, protocol::TypeCardEvent, {}},
        {"card 5002", [](cCliGame& g) { g.SendCardEvent_5002(); }, protocol::TypeCardEventResult, {}},
        {"mini-game start", [](cCliGame& g) { g.SendMsgBoxAnswer_5005(4); }, protocol::TypeIncubatorStart, {1, 4}},
        {"mini-game step", [](cCliGame& g) { g.SendIncubator_5006(6); }, protocol::TypeIncubatorStep, W().U8(1).U16(6).Data()},
        {"mini-game timeout", [](cCliGame& g) { g.SendIncubator_5007(); }, protocol::TypeIncubatorTimeout, {}},
        {"mini-game end", [](cCliGame& g) { g.SendIncubator_5008(1); }, protocol::TypeIncubatorEnd, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.send(Game());
        // Checked straight after its send, so that a frame too many or too few is noticed near the
        // case that caused it.
        ExpectNext(c.type, c.bytes);
    }
}

// Position 1000 is accepted in the table above, so 999 probes the edge from below, and the second
// call shows that the other position is checked too. For the spirit, slots 0 and 4 lie just
// outside the accepted range, whose 2 and 3 are used here and in the last test.
TEST_F(CareSendersTest, ASwapBelowTheCarePositionsAndSpiritCallerErrorsSendNothing)
{
    Game().SendPartnerStorage_3243(999, 1004, 0);
    Game().SendPartnerStorage_3243(1004, 3, 0);
    Game().SendSpirit_PelkoToSpirit(0, L"password", 1);
    Game().SendSpirit_PelkoToSpirit(4, L"password", 1);
    // The slot is valid here, so the missing password alone holds the frame back. It adds no box,
    // which leaves the count at two.
    Game().SendSpirit_PelkoToSpirit(2, nullptr, 1);
    ExpectNothingBeforeMarker();
    EXPECT_EQ(2u, boxes->Count()) << "each slot error is reported";
}

// The number of products travels in one byte, so 255 is the most it can express; 256 would wrap to
// 0 and announce an empty purchase with ids behind it. An empty list is refused as well.
TEST_F(CareSendersTest, ACashShopPurchaseOfNoProductOrMoreThanTheCountHoldsSendsNothing)
{
    Game().SendCashShopRelayB(100, 0, 0, {});
    const std::vector<uint32_t> tooMany(256, 20530001);
    Game().SendCashShopRelayB(100, 0, 0, tooMany);
    ExpectNothingBeforeMarker();
}

// The same password leaves as a digest of 32 hex characters under the first pair of settings and
// as plain text under the second. Both settings change together, so the cases do not show which
// one decides. The field is length-prefixed text in either form, and slot and last value keep
// their places around it.
TEST_F(CareSendersTest, TheSpiritPasswordTravelsAsDigestOrTextAsTheEditionAsks)
{
    CServiceConfig config;
    struct Case
    {
        int32_t serviceType;
        int32_t passwordKind;
        std::string field;
    };
    for (const Case& c : {Case{2, 3, "5f933566e6a228758725650790720349"}, Case{3, 2, "password"}}) {
        SCOPED_TRACE(c.field);
        // Both settings are applied before the send, since the form of the password is settled
        // while the frame is written.
        config.SetServiceType(c.serviceType);
        config.SetPasswordKind(c.passwordKind);
        Game().SendSpirit_PelkoToSpirit(3, L"password", 8);
        ExpectNext(protocol::TypeSpirit, test::ByteWriter().U8(3).ShortText(c.field).U32(8).Data());
    }
}

} // namespace
