// The game server's side of the portable incubator: the egg placed into it leaves the bag, and the chance
// game it offers (5005-5008) is played column by column - the start paid from the player's money, each stop
// judged (every second column flagged) with the next column named, a time-out answered with the next
// column's limit, and the end after the seventh column answered with the result the flags make.
#include "DemoServerStack.h"
#include "FieldLine.h"

#include "client/network/GameProtocol.h"

#include <algorithm>

namespace demo {

namespace {

constexpr uint8_t kGameStarted = 1; // the start's first byte
constexpr uint8_t kFinished = 1;    // the end's byte after the seventh column; 0: the player left

} // namespace

// Moves one egg from the bag into the incubator. No answer is sent in either case; the effect
// shows in the bag the server keeps and in m_eggPlaced, without which OnHatchGame refuses to
// start.
void DemoServerStack::OnEggPlaced(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GAME, frame.connection, DemoLog::kReceived) + "1036 EggPlaced");
    const uint32_t slot = in.U32("slot");
    const bool complete = in.Complete();
    DemoCharacter* character = PlayingCharacter();
    // The slot comes from the client, so its range has to be tested before it is used as an index;
    // the order of these conditions matters.
    if (!complete || character == nullptr || slot >= kBagSlots || character->bag[slot].itemID != kEggItemID) {
        in.Note("(no egg there: ignored)");
        m_log.Write(in.Line());
        return;
    }
    m_log.Write(in.Line());
    BagSlot& egg = character->bag[slot];
    // When the last egg is taken the whole slot is reset, so no item id stays behind with a count
    // of 0.
    if (--egg.count == 0)
        egg = BagSlot{};
    m_eggPlaced = true;
}

// Plays the chance game as a small state machine. m_hatchColumn is the column in play,
// kHatchColumns once all are done and -1 after the end; m_hatchFlags counts the flagged stops.
// Start resets both, a stop or a time-out moves one column on, and the end turns the flags into
// the result.
void DemoServerStack::OnHatchGame(const test::PeerFrame& frame)
{
    const std::string head = Head(KIND_GAME, frame.connection, DemoLog::kReceived);
    const auto send = [&](uint16_t type, const test::PayloadBuilder& payload, const std::string& told) {
        Send(KIND_GAME, frame.connection, {{{type, payload.Data()}, told}});
    };
    switch (frame.type) {
    case protocol::TypeIncubatorStart: {
        FieldLine in(frame, head + "5005 HatchGameStart");
        in.U8("on");
        const uint8_t level = in.U8("level");
        const bool complete = in.Complete();
        DemoCharacter* character = PlayingCharacter();
        // The price rises by one step per level: level 0 costs one kHatchCostStep, level 2 costs
        // three.
        const uint64_t cost = (static_cast<uint64_t>(level) + 1) * kHatchCostStep;
        if (!complete || character == nullptr || !m_eggPlaced || character->money < cost) {
            in.Note("(no egg in the incubator or too little money: refused)");
            m_log.Write(in.Line());
            return;
        }
        m_log.Write(in.Line());
        character->money -= cost;
        // Reset only after the fee is paid, so a refused start leaves the columns and flags alone.
        m_hatchColumn = 0;
        m_hatchFlags = 0;
        test::PayloadBuilder start;
        start.U8(kGameStarted).U16(kHatchColumnMs);
        send(protocol::TypeIncubatorStart, start,
             "5005 HatchGameStart limit=" + std::to_string(kHatchColumnMs) + " money=" +
                 std::to_string(character->money));
        return;
    }
    case protocol::TypeIncubatorStep: {
        FieldLine in(frame, head + "5006 HatchGameStop");
        in.U8("on");
        const uint16_t column = in.U16("column");
        const bool complete = in.Complete();
        // The server's count decides: a stop repeated for a column already judged, or sent with no
        // game running, changes nothing and gets no answer.
        if (!complete || m_hatchColumn < 0 || column != m_hatchColumn) {
            in.Note("(not the column in play: ignored)");
            m_log.Write(in.Line());
            return;
        }
        m_log.Write(in.Line());
        // Columns count from 0, so 0, 2, 4 and 6 are flagged and 1, 3 and 5 are not.
        const uint8_t flag = column % 2 == 0 ? 1 : 0;
        m_hatchFlags = static_cast<uint8_t>(m_hatchFlags + flag);
        m_hatchColumn = column + 1;
        // After the last column there is nothing left to time, so the limit is 0: with seven
        // columns, the stop of column 6 gives next=7 limit=0.
        const uint16_t limit = m_hatchColumn < kHatchColumns ? kHatchColumnMs : 0;
        test::PayloadBuilder step;
        step.U8(flag).U16(static_cast<uint16_t>(m_hatchColumn)).U16(limit);
        send(protocol::TypeIncubatorStep, step,
             "5006 HatchGameJudged flag=" + std::to_string(flag) + " next=" + std::to_string(m_hatchColumn) +
                 " limit=" + std::to_string(limit));
        return;
    }
    case protocol::TypeIncubatorTimeout: {
        FieldLine in(frame, head + "5007 HatchGameTimeout");
        const bool complete = in.Complete();
        m_log.Write(in.Line());
        // A time-out counts only while a column is in play, which keeps m_hatchColumn from growing
        // past kHatchColumns.
        if (!complete || m_hatchColumn < 0 || m_hatchColumn >= kHatchColumns)
            return;
        // The missed column is passed without adding to the flags, so it can lower the result.
        ++m_hatchColumn;
        test::PayloadBuilder timeout;
        timeout.U16(kHatchColumnMs);
        send(protocol::TypeIncubatorTimeout, timeout, "5007 HatchGameTimeout limit=" + std::to_string(kHatchColumnMs));
        return;
    }
    // OnGame sends only the four incubator types here, so this branch is the end, 5008.
    default: {
        FieldLine in(frame, head + "5008 HatchGameEnd");
        const uint8_t finished = in.U8("finished");
        const bool complete = in.Complete();
        m_log.Write(in.Line());
        // Worked out before the column is reset below. A player who leaves early, or claims to
        // have finished too soon, gets no result.
        const bool played = complete && finished == kFinished && m_hatchColumn == kHatchColumns;
        // Every end closes the game, played out or not; the flags stay until the next start
        // because the result below needs them.
        m_hatchColumn = -1;
        if (!played)
            return;
        // Stopping all seven columns makes 4 flags and so kHatchResultBase + 4, or kHatchTopResult
        // if that is lower. If columns 0 and 2 timed out, only 2 flags are added.
        const auto result = static_cast<uint8_t>(std::min<int>(kHatchTopResult, kHatchResultBase + m_hatchFlags));
        test::PayloadBuilder end;
        end.U8(result);
        send(protocol::TypeIncubatorEnd, end,
             "5008 HatchGameResult result=" + std::to_string(result) + " flags=" + std::to_string(m_hatchFlags));
        return;
    }
    }
}

} // namespace demo
