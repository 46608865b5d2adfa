// The initial game data (1003): its variants, the item check, the cooldown groups and frames that end
// early.
#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/GameRules.h"
#include "client/network/cNetwork.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsItemMng.h"

#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"
#include "support/net/game/InitGameDataWriter.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using net::IPlayerData;
using test::InitGameData;

// The one item id the fixture's table holds; any other id in a message counts as unknown.
constexpr uint32_t kKnownItem = 1001;

class InitGameDataTest : public test::GameConnectionTest
{
protected:
    // A failed assertion here keeps the test body from running, so no test works on tables that
    // did not load.
    void SetUp() override
    {
        GameConnectionTest::SetUp();
        ASSERT_TRUE(tables.Loaded());
    }

    // Sends the message and waits for it; the port log and the event log start empty.
    void Receive(const InitGameData& data)
    {
        ports->log.Clear();
        // These two live in the player data and not in the call log, so they are emptied
        // separately. Otherwise a row of the variant table could pass or fail on the lists and
        // mercenaries of the row before it.
        ports->data.startLists.clear();
        ports->data.tacticsRecords.clear();
        fired->Clear();
        // Set before each message so that the 0 expected afterwards can only come from handling
        // this one.
        net::g_bFirstEntry = 1;
        Send(protocol::TypeInitGameData, data.Build());
        ASSERT_TRUE(WaitDispatched());
    }

    // One known item and two cooldown groups of ten seconds. As a member it is built before SetUp
    // runs, which then checks that it loaded.
    test::GameTables tables{{{kKnownItem, 1}}, {{1, 10.0}, {2, 10.0}}, 2, 1};
};

// One row of the variant table: change edits a message that is otherwise at its defaults, and
// check looks at what that single difference caused.
struct Variant
{
    const char* what;
    std::function<void(InitGameData&)> change;
    // A std::function and not a plain function pointer, because some rows capture locals of the
    // test by reference.
    std::function<void(const test::GameEventLog&, test::FakePlayerData&, const test::CallLog&)> check;
};

TEST_F(InitGameDataTest, EachVariantIsReadInStepAndEndsWithInitGameData)
{
    sUNION_STORE_INFO store;
    // Starts at a value that no row expects, so a match proves the party event was fired.
    int32_t ownKey = -2;
    // The inspector copies what it needs out of the untyped payload, cast according to the event
    // id. The rows' checks run later, after the message has been handled, and read these copies.
    fired->inspectors.push_back([&](int id, void* payload) {
        if (id == net::GE_UNION_STORE)
            store = *static_cast<sUNION_STORE_INFO*>(payload);
        if (id == net::GE_PARTY_INFO)
            ownKey = static_cast<sPARTY_INFO*>(payload)->nOwnKey;
    });
    using Data = test::FakePlayerData;
    using Log = test::CallLog;
    using Events = test::GameEventLog;
    // A row proves its own point in its check. Staying in step with the frame is proven by the
    // loop below, since a field read too much or too little would shift the ones after it.
    const Variant variants[] = {
        {"play mode 1 has no extra partner byte", [](InitGameData& d) { d.playMode = 1; },
         [](const Events&, Data& data, const Log&) {
             EXPECT_EQ(1, g_nPlayMode);
             EXPECT_EQ(0, data.startRecords[IPlayerData::START_PELKO].nExtraByte);
         }},
        {"play mode 2 carries the partner's extra byte and four more", [](InitGameData& d) { d.playMode = 2; },
         [](const Events&, Data& data, const Log&) {
             EXPECT_EQ(2, g_nPlayMode);
             // The four further bytes have no check here; leaving them unread would show in the
             // closing fields tested by the loop.
             EXPECT_EQ(9, data.startRecords[IPlayerData::START_PELKO].nExtraByte);
         }},
        {"a party skips eight bytes after the PC-room fields, and the own member is found by name",
         [](InitGameData& d) {
             d.partyID = 5;
             // The own member is placed second and has key 2, so taking the first entry would give
             // 0 and taking the list position would give 1.
             d.party = {{0, L"Other"}, {2, L"Tamer"}};
         },
         [&](const Events&, Data&, const Log&) { EXPECT_EQ(2, ownKey); }},
        {"PC-room status 1 carries its value", [](InitGameData& d) {
             d.pcRoom = 1;
             d.pcRoomValue = 777;
         },
         [](const Events&, Data&, const Log& log) {
             EXPECT_TRUE(log.Has("SetPcRoomStatus 1"));
             EXPECT_TRUE(log.Has("SetPcRoomValue 777"));
         }},
        {"another PC-room status leaves the value 0", [](InitGameData& d) { d.pcRoom = 2; },
         [](const Events&, Data&, const Log& log) { EXPECT_TRUE(log.Has("SetPcRoomValue 0")); }},
        {"no consignment store fires 302 alone", [](InitGameData& d) { d.storePresent = 0; },
         [](const Events& events, Data&, const Log&) {
             // Exactly one of the two store events is fired: this one without a store, the other
             // with one.
             EXPECT_EQ(1, events.Count(net::GE_NO_UNION_STORE));
             EXPECT_EQ(0, events.Count(net::GE_UNION_STORE));
         }},
        {"a consignment store fires 300 with its place as floats", [](InitGameData& d) { d.storePresent = 1; },
         [&](const Events& events, Data&, const Log&) {
             EXPECT_EQ(1, events.Count(net::GE_UNION_STORE));
             EXPECT_FLOAT_EQ(3000.0f, store.fX);
             EXPECT_FLOAT_EQ(4000.0f, store.fY);
             EXPECT_EQ(21u, store.nValueA);
             EXPECT_EQ(22u, store.nValueB);
         }},
        {"experience travels times 100", [](InitGameData& d) { d.tamerExperience = 12345; },
         [](const Events&, Data& data, const Log&) {
             // The division drops the remainder: 12345 / 100 = 123.
             EXPECT_EQ(123u, data.startRecords[IPlayerData::START_TAMER].nExp);
             EXPECT_EQ(123u, data.startRecords[IPlayerData::START_PELKO].nExp);
         }},
        {"the tamer's stats land at their positions", [](InitGameData&) {},
         [](const Events&, Data& data, const Log&) {
             const auto& stats = data.startRecords[IPlayerData::START_TAMER].aStat;
             // Eight stats fill eleven positions, and not in rising order: position 2 holds 107
             // and position 3 holds 106. Positions 6, 8 and 9 receive nothing and stay 0.
             EXPECT_EQ((std::vector<int32_t>{101, 102, 107, 106, 103, 104, 0, 105, 0, 0, 108}),
                       std::vector<int32_t>(stats, stats + 11));
         }},
        {"a start list of 1000 is stored", [](InitGameData& d) { d.startList1 = 1000; },
         [](const Events&, Data& data, const Log&) { EXPECT_EQ(1000u, data.startLists[1].size()); }},
        {"a start list of 1001 is read past and stores none", [](InitGameData& d) { d.startList1 = 1001; },
         [](const Events&, Data& data, const Log&) {
             // One entry over the limit of 1000 drops the whole list; the first 1000 are not kept.
             EXPECT_EQ(0u, data.startLists[1].size());
             EXPECT_EQ(1u, data.startLists[2].size()) << "the partner after it is read in step";
         }},
        {"mercenary keys 1 and 7 are stored, 9 is read and dropped",
         [](InitGameData& d) {
             test::StartCharacter a, b, c;
             a.name = L"One";
             b.name = L"Nine";
             c.name = L"Seven";
             // The refused key 9 stands between two accepted ones, so skipping its record by a
             // wrong length would garble the name read for key 7.
             d.mercenaries = {{1, a}, {9, b}, {7, c}};
         },
         [](const Events&, Data& data, const Log&) {
             ASSERT_EQ(2u, data.tacticsRecords.size());
             // A record is stored at its key less one: key 1 at 0 and key 7 at 6.
             EXPECT_EQ(L"One", data.tacticsRecords[0].strName);
             EXPECT_EQ(L"Seven", data.tacticsRecords[6].strName);
         }},
        {"17 evolution slots keep 16", [](InitGameData& d) { d.partner.evoSlots = 17; },
         [](const Events&, Data& data, const Log&) {
             const sStartCharacterEntry& partner = data.startRecords[IPlayerData::START_PELKO];
             EXPECT_EQ(16, partner.nEvoSlotCount);
             EXPECT_EQ(0, partner.aEvoSlot[0][0]) << "slot 0 is never written";
             // Slots are stored from row 1 on, so the sixteenth and last one kept is at row 16.
             // The seventeenth is read past without being stored.
             EXPECT_EQ(16, partner.aEvoSlot[16][13]);
         }},
        {"18 entries keep 17", [](InitGameData& d) { d.partner.entries = 18; },
         [](const Events&, Data& data, const Log&) {
             const sStartCharacterEntry& partner = data.startRecords[IPlayerData::START_PELKO];
             EXPECT_EQ(17, partner.nEntryCount);
             // Unlike the evolution slots, entries are stored from row 0 on, so the seventeenth is
             // at row 16 and the eighteenth is dropped.
             EXPECT_EQ(17, partner.aEntry[16].nKey);
         }},
        {"six skill cooldowns keep five, bosses and doors are handed on",
         [](InitGameData& d) {
             d.skillCooldowns = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
             // Boss 71 has 0 in its other three values and must not be added, while 72 passes with
             // a single value that is not 0.
             d.bosses = {{70, 0, 5, 2}, {71, 0, 0, 0}, {72, 1, 0, 0}};
             d.actors = {301, 302};
         },
         [](const Events& events, Data&, const Log& log) {
             EXPECT_EQ(5u, log.StartingWith("SetSkillCooldown").size());
             EXPECT_EQ((std::vector<std::string>{"AddBoss 70 0 5 2", "AddBoss 72 1 0 0"}), log.StartingWith("AddBoss"));
             EXPECT_EQ((std::vector<std::string>{"ApplyDoorActor 301 closed", "ApplyDoorActor 302 closed"}),
                       log.StartingWith("ApplyDoorActor"));
             EXPECT_EQ(3, events.Count(GE_SYSTEM_MESSAGE)) << "the count line and one line per actor";
         }},
    };
    // All rows go through one connection and one fixture, so each also shows that the message can
    // be received again after the others. The message itself is built anew for each row.
    for (const Variant& variant : variants) {
        SCOPED_TRACE(variant.what);
        InitGameData data;
        variant.change(data);
        Receive(data);
        variant.check(*fired, ports->data, ports->log);
        // Every variant reads to the end: the last fields are right and the world may be built once.
        EXPECT_TRUE(ports->log.Has("SetTamerWord 12"));
        EXPECT_TRUE(ports->log.Has("SetPostLoadFlag 1"));
        // Guards the call to back() below, which is undefined on an empty vector.
        ASSERT_FALSE(fired->Fired().empty());
        // This event has to come last: the party and store events belong to the same message and
        // must already have been fired when the world is built.
        EXPECT_EQ(GE_INIT_GAME_DATA, fired->Fired().back());
        EXPECT_EQ(1, fired->Count(GE_INIT_GAME_DATA));
        EXPECT_EQ(0, net::g_bFirstEntry) << "the next loading enters through the game server";
    }
    // None of the variants holds an unknown item, so the item check must not have shown a box in
    // the whole run.
    EXPECT_EQ(0u, boxes->Count());
}

// A server clock that stands still at 5000, so the remaining cooldown times below are exact.
class FixedServerClock final : public net::IGameServerClock
{
public:
    int32_t GetTime() override { return 5000; }
};

TEST_F(InitGameDataTest, CooldownGroupsRestartOnTheClientClock)
{
    FixedServerClock kClock;
    // The clock and the game time are shared by the whole process. The earlier clock is kept here
    // and put back at the end.
    net::IGameServerClock* previous = net::SetGameServerClock(&kClock);
    g_dGameTime = 100000.0;
    InitGameData data;
    data.cooldownEnds[0] = 5000; // ends now: no cooldown
    data.cooldownEnds[1] = 5001; // one second left of ten: started eight seconds ago
    Receive(data);
    // Entry 0 of the message belongs to group 1. An end equal to the server time counts as over,
    // so the group keeps the start that means no cooldown.
    EXPECT_DOUBLE_EQ(CsItemMng::sCOOLDOWN::kLongAgo, g_pItemMng->GetTimeGroupEntry(1)->kCooldown.dLastStart);
    // Server and client clocks have different origins, so only the remaining time carries over. Of
    // the ten seconds the server has 5001 - 5000 = 1 left; the start is set 8 seconds back, which
    // leaves 2 on the client's clock.
    EXPECT_DOUBLE_EQ(100000.0 - 8.0, g_pItemMng->GetTimeGroupEntry(2)->kCooldown.dLastStart);
    // Must happen before kClock goes out of scope, or the global clock would point at a destroyed
    // object.
    net::SetGameServerClock(previous);
    g_dGameTime = 0.0;
}

TEST_F(InitGameDataTest, AnUnknownItemShowsItsSlotAndQuitsButTheWorldIsStillBuilt)
{
    InitGameData data;
    // A known item in an earlier slot shows that the check passes over it and names the slot of
    // the unknown one, 5, instead of the first filled slot.
    data.inventory[2] = test::ItemSlot(kKnownItem);
    data.inventory[5] = test::ItemSlot(9999, 3);
    Receive(data);
    ASSERT_EQ(1u, boxes->Count());
    EXPECT_NE(std::wstring::npos, boxes->Boxes()[0].text.find(L"InvenIndex = 5, ID = 9999")) << "the inventory's text";
    MSG message;
    // Taking the quit message out of the queue confirms that it was posted, and also keeps it from
    // ending a message loop that runs later on this thread.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(0u, message.wParam);
    // Quitting is only requested, so handling goes on to the end and the event is still fired.
    EXPECT_EQ(1, fired->Count(GE_INIT_GAME_DATA));
}

TEST_F(InitGameDataTest, AFrameThatEndsEarlyBuildsNoWorld)
{
    InitGameData data;
    // The optional lists are filled so that cuts can also fall inside their records, where a
    // reader trusting the count would run past the end.
    data.mercenaries = {{1, test::StartCharacter{}}};
    data.party = {{1, L"Tamer"}};
    data.bosses = {{70, 0, 5, 2}};
    data.actors = {301};
    const std::vector<uint8_t> whole = data.Build().Data();
    // Starts with an empty payload and stays below the full length, so no pass delivers a complete
    // message. The step of 37 spreads the cuts over the frame without sending one message per
    // byte.
    for (size_t cut = 0; cut < whole.size(); cut += 37) {
        SCOPED_TRACE(cut);
        fired->Clear();
        Send(protocol::TypeInitGameData, std::vector<uint8_t>(whole.begin(), whole.begin() + cut));
        ASSERT_TRUE(WaitDispatched()) << "no hang";
        EXPECT_EQ(0, fired->Count(GE_INIT_GAME_DATA));
    }
    // A payload that is too short is dropped without closing the connection.
    EXPECT_FALSE(peer->IsClientClosed());
}

} // namespace
