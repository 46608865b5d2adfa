// Item move and split requests: the client's refusals, the binding rules that cancel a move or ask the
// player first, and the frames that go out.
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"
#include "client/network/port/IPlayerData.h"

#include "support/ByteWriter.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <string>
#include <vector>

namespace {

using test::ByteWriter;
using Where = net::IPlayerData::eContainer;

// Drives the client's item move and split requests through a fake world and checks what comes out.
// A test fills container slots with Place, sets the open window, the wearable types and the fourth
// container's answer on the ports, then calls SendItemMove_3904 or SendItemSplit_3907. The result
// is read from three places: the frame on the connection, the printed message codes with their
// first argument, and the port log. Those records build up across calls, so the table loops call
// Reset before each case.
constexpr uint32_t kPlain = 100;     // moves freely
constexpr uint32_t kBound = 101;     // asks before a move
constexpr uint32_t kCap = 102;       // wearer type 2
constexpr uint32_t kCoat = 103;      // wearer type 4
constexpr uint32_t kBoots = 104;     // wearer type 8 (one tamer only)
constexpr uint32_t kAnyWear = 105;   // wearer type 1
constexpr uint32_t kBoundCap = 106;  // wearer type 2, asks before a move
// SetUp gives this model to the player's own tamer, and the tamer table has a row under the same
// number. The texts expected for a refused cap or coat come from that row.
constexpr uint32_t kOwnModel = 80001;
constexpr uint32_t kOtherModel = 80003;

// The first text is the one printed for a refused wearer type 2 and the second for type 4, as the
// cap and coat cases expect. wcsncpy pads short input with zeros, so names under 63 characters end
// up terminated.
CsTamerMng::sTAMER Tamer(int32_t nID, const wchar_t* szName, const wchar_t* szFirst, const wchar_t* szSecond)
{
    CsTamerMng::sTAMER kTamer{};
    kTamer.nTamerID = nID;
    std::wcsncpy(kTamer.szName, szName, 63);
    std::wcsncpy(kTamer.szText28, szFirst, 63);
    std::wcsncpy(kTamer.szText29, szSecond, 63);
    return kTamer;
}

// Members left out of a case's braces take their defaults, so {inven, 3, kCap} is an unlocked item
// with time 0.
struct Slot
{
    Where where;
    int32_t index;
    uint32_t item;
    // Stored in m_nBound. A lock of 1 lets a bound item go to the fourth container without a
    // question, yet stops even a plain item from entering the shared warehouse.
    uint8_t lock = 0;
    // Stored in m_nUsePeriod. For a bound item going from the inventory to the fourth container,
    // -1 asks with 30175, -16 asks with 30176, and 5000 asks nothing.
    int32_t time = 0; // the remaining-time word
};

class ItemMoveTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        // A print without an argument is recorded as an empty string, so printedNames keeps one
        // entry per code and the two lists can be compared side by side. This is why a refusal
        // such as 30028 expects {L""} and not an empty list.
        printed->kOnPrint = [this](int, void* first) {
            printedNames.push_back(first != nullptr ? static_cast<const wchar_t*>(first) : L"");
        };
        ports->world.SetTamerUser("tamer").modelID = kOwnModel;
        // Links wearer type 8 to the other tamer's model, which is how the boots refusal 30557
        // comes to print "Wren".
        ports->world.wearerModels = {{8, kOtherModel}};
    }
    // Replaces the whole slot map, so an item from an earlier case can't turn up as the source or
    // swap target of the next one.
    void Place(const std::vector<Slot>& slots)
    {
        ports->data.slots.clear();
        for (const Slot& slot : slots) {
            cItemData item{};
            item.m_nType = cItemData::PackType(slot.item, 1);
            item.m_nBound = slot.lock;
            item.m_nUsePeriod = slot.time;
            ports->data.slots[{slot.where, slot.index}] = item;
        }
    }
    // Leaves the slots alone, since Place rebuilds them. The tests compare these records as whole
    // lists, so anything left over would fail the next case.
    void Reset()
    {
        ports->log.Clear();
        printed->kPrinted.clear();
        printedNames.clear();
    }

    // After the name come the flag that makes a move ask first and then the wearer type: Ring has
    // only the flag, Cap only type 2, and Crown both.
    test::GameTables items{{{static_cast<int32_t>(kPlain), 101, L"Stone"},
                            {static_cast<int32_t>(kBound), 101, L"Ring", 1},
                            {static_cast<int32_t>(kCap), 2101, L"Cap", 0, 2},
                            {static_cast<int32_t>(kCoat), 2201, L"Coat", 0, 4},
                            {static_cast<int32_t>(kBoots), 2601, L"Boots", 0, 8},
                            {static_cast<int32_t>(kAnyWear), 2601, L"Belt", 0, 1},
                            {static_cast<int32_t>(kBoundCap), 2101, L"Crown", 1, 2}},
                           {},
                           0,
                           0};
    test::TamerTable tamers{{Tamer(static_cast<int32_t>(kOwnModel), L"Ayla", L"Small ones", L"Light ones"),
                             Tamer(static_cast<int32_t>(kOtherModel), L"Wren", L"", L"")}};
    std::vector<std::wstring> printedNames;
};

// Runs one move per case and checks frame, codes, names and port calls together, so a rule that
// refuses correctly but also prints or logs something extra still fails.
TEST_F(ItemMoveTest, EveryMoveRuleSendsCancelsOrAsksFirst)
{
    ASSERT_TRUE(items.Loaded());
    ASSERT_TRUE(tamers.Loaded());
    const Where inven = net::IPlayerData::CONTAINER_INVEN;
    const Where fourth = net::IPlayerData::CONTAINER_FOURTH;
    const Where warehouse = net::IPlayerData::CONTAINER_WAREHOUSE;
    const Where shared = net::IPlayerData::CONTAINER_SHARED_WAREHOUSE;
    struct Case
    {
        const char* what;
        bool moving;
        // The one window reported as shown. 77 brings the trading refusal 30028 and 56 the selling
        // refusal 30357; cases about other rules use 0.
        int window;
        // With false the binding question is skipped: the same ring with time -1 goes from 3 to
        // 4001 unchecked, but asks when this is true.
        bool check;
        // Slot numbers carry the container in their range: 3 is inventory index 3, 2004 is
        // warehouse index 4, 4001 is fourth container index 1 and 9001 is shared warehouse index
        // 1.
        int16_t from, to;
        std::vector<Slot> slots;
        // Wearer types the tamer can wear. The crown case needs {2} here; without it the move
        // would end at the wear refusal and never reach the binding question.
        std::set<int32_t> wearable;
        bool fourthRefuses;
        // False doesn't imply a cancel: moving an empty slot to the shared warehouse sends
        // nothing, prints nothing and logs nothing.
        bool sent;
        std::vector<int> codes;
        std::vector<std::wstring> names;
        // A refusal logs CancelItemMove, while a question logs KeepValuesInLastBox with the same
        // two slots.
        std::vector<std::string> calls;
    };
    // The target slot matters as well as the source. Moving 9001 to 3 takes a plain stone out, but
    // the ring in inventory slot 3 would go back into the shared warehouse, so 30501 is printed.
    // With the ring in warehouse slot 2003 instead, the swap goes out.
    const Case cases[] = {
        {"a map move cancels", true, 0, true, 3, 4001, {}, {}, false, false, {}, {}, {"CancelItemMove 3 4001"}},
        {"trading cancels", false, 77, true, 3, 4001, {}, {}, false, false, {30028}, {L""}, {"CancelItemMove 3 4001"}},
        {"selling cancels", false, 56, true, 3, 4001, {}, {}, false, false, {30357}, {L""}, {"CancelItemMove 3 4001"}},
        {"an unchecked bound move goes out", false, 0, false, 3, 4001, {{inven, 3, kBound, 0, -1}}, {}, false, true, {}, {}, {}},
        {"bound into the fourth container asks", false, 0, true, 3, 4001, {{inven, 3, kBound, 0, -1}}, {}, false, false,
         {30175}, {L"Ring"}, {"KeepValuesInLastBox 3 4001"}},
        {"a bound unstarted item asks with its own code", false, 0, true, 3, 4001, {{inven, 3, kBound, 0, -16}}, {},
         false, false, {30176}, {L"Ring"}, {"KeepValuesInLastBox 3 4001"}},
        {"a bound item with a running time goes out", false, 0, true, 3, 4001, {{inven, 3, kBound, 0, 5000}}, {}, false,
         true, {}, {}, {}},
        {"a locked bound item goes out", false, 0, true, 3, 4001, {{inven, 3, kBound, 1, -1}}, {}, false, true, {}, {}, {}},
        {"equipment the fourth container refuses", false, 0, true, 3, 4001, {{inven, 3, kCap}}, {}, true, false, {}, {},
         {"CancelItemMove 3 4001"}},
        {"equipment the fourth container takes", false, 0, true, 3, 4001, {{inven, 3, kCap}}, {}, false, true, {}, {}, {}},
        {"bound out of the fourth container asks", false, 0, true, 4001, 3, {{fourth, 1, kBound, 0, 5000}}, {}, false,
         false, {30175}, {L"Ring"}, {"KeepValuesInLastBox 4001 3"}},
        {"locked into the shared warehouse", false, 0, true, 3, 9001, {{inven, 3, kPlain, 1}}, {}, false, false, {30501},
         {L""}, {"CancelItemMove 3 9001"}},
        {"an empty slot into the shared warehouse stops", false, 0, true, 3, 9001, {}, {}, false, false, {}, {}, {}},
        {"warehouse to shared warehouse goes out", false, 0, true, 2004, 9001, {{warehouse, 4, kBound}}, {}, false, true,
         {}, {}, {}},
        {"a swap that would bring a bound item back", false, 0, true, 9001, 3, {{shared, 1, kPlain}, {inven, 3, kBound}},
         {}, false, false, {30501}, {L""}, {"CancelItemMove 9001 3"}},
        {"a swap of two bound items goes out", false, 0, true, 9001, 2003,
         {{shared, 1, kBound}, {warehouse, 3, kBound}}, {}, false, true, {}, {}, {}},
        {"a cap the tamer cannot wear", false, 0, true, 3, 1001, {{inven, 3, kCap}}, {}, false, false, {30556},
         {L"Small ones"}, {"CancelItemMove 3 1001"}},
        {"a coat the tamer cannot wear", false, 0, true, 3, 1001, {{inven, 3, kCoat}}, {}, false, false, {30556},
         {L"Light ones"}, {"CancelItemMove 3 1001"}},
        {"boots for another tamer", false, 0, true, 3, 1001, {{inven, 3, kBoots}}, {}, false, false, {30557}, {L"Wren"},
         {"CancelItemMove 3 1001"}},
        {"a wearer type outside the checked ones", false, 0, true, 3, 1001, {{inven, 3, kAnyWear}}, {}, false, true, {},
         {}, {}},
        {"a bound cap the tamer wears asks", false, 0, true, 3, 1001, {{inven, 3, kBoundCap, 0, -1}}, {2}, false, false,
         {30175}, {L"Crown"}, {"KeepValuesInLastBox 3 1001"}},
        {"bound into the special slot asks", false, 0, true, 3, 5000, {{inven, 3, kBound, 0, -16}}, {}, false, false,
         {30176}, {L"Ring"}, {"KeepValuesInLastBox 3 5000"}},
        {"equipment back to the inventory goes out", false, 0, true, 1001, 3, {{inven, 3, kBound, 0, -1}}, {}, false, true,
         {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Place(c.slots);
        ports->byType.kShown = {c.window};
        ports->world.wearable = c.wearable;
        ports->data.fourthRefuses = c.fourthRefuses;
        Game().SetMoving(c.moving);
        Game().SendItemMove_3904(c.from, c.to, c.check);
        Game().SetMoving(false);
        // The frame is settled inside each iteration, so one case's frame can't be taken for the
        // next one's.
        if (c.sent)
            ExpectNext(protocol::TypeItemMove, ByteWriter().U16(static_cast<uint16_t>(c.from)).U16(static_cast<uint16_t>(c.to)).Data());
        else
            ExpectNothingBeforeMarker();
        EXPECT_EQ(c.codes, printed->kPrinted);
        EXPECT_EQ(c.names, printedNames);
        EXPECT_EQ(c.calls, ports->log.Lines());
    }
}

// Splits are stricter than moves for bound items: a bound warehouse slot may be moved to the
// shared warehouse but not split into it.
TEST_F(ItemMoveTest, ASplitIntoTheSharedWarehouseRefusesLockedAndBoundSlots)
{
    ASSERT_TRUE(items.Loaded());
    const Where inven = net::IPlayerData::CONTAINER_INVEN;
    const Where warehouse = net::IPlayerData::CONTAINER_WAREHOUSE;
    struct Case
    {
        const char* what;
        int16_t from, to;
        Slot slot;
        bool sent;
    };
    const Case cases[] = {
        {"a locked inventory slot", 3, 9002, {inven, 3, kPlain, 1}, false},
        {"a bound warehouse slot", 2003, 9002, {warehouse, 3, kBound}, false},
        {"a free inventory slot", 3, 9002, {inven, 3, kPlain}, true},
        {"a bound slot into the warehouse", 3, 2002, {inven, 3, kBound}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Place({c.slot});
        Game().SendItemSplit_3907(c.from, c.to, 4);
        if (c.sent) {
            // The split frame carries the count as a signed 16-bit value after the two slot
            // numbers.
            ExpectNext(protocol::TypeItemSplit, ByteWriter().U16(static_cast<uint16_t>(c.from)).U16(static_cast<uint16_t>(c.to)).I16(4).Data());
            EXPECT_TRUE(ports->log.Lines().empty());
        } else {
            ExpectNothingBeforeMarker();
            EXPECT_EQ((std::vector<int>{30501}), printed->kPrinted);
            EXPECT_EQ((std::vector<std::string>{"CancelItemMove " + std::to_string(c.from) + " " + std::to_string(c.to)}),
                      ports->log.Lines());
        }
    }
}

// No slots are placed, so these refusals can't depend on the item. The map move cancels silently,
// which leaves 30028 from the trading window as the only code.
TEST_F(ItemMoveTest, ASplitTakesTheMoveRefusalsFirst)
{
    Game().SetMoving(true);
    Game().SendItemSplit_3907(3, 4, 1);
    // Must be cleared before the second split, or that one would also be cancelled silently and
    // 30028 would not be printed.
    Game().SetMoving(false);
    ports->byType.kShown = {77};
    Game().SendItemSplit_3907(5, 6, 1);
    ExpectNothingBeforeMarker();
    EXPECT_EQ((std::vector<int>{30028}), printed->kPrinted);
    EXPECT_EQ((std::vector<std::string>{"CancelItemMove 3 4", "CancelItemMove 5 6"}), ports->log.Lines());
}

} // namespace
