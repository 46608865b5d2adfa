// The game server: the entry (access code, initial game data, entry position, the world in view with a
// monster fighting), the player's moves and target, the other tamer's wandering, the pick-ups (into the
// money and bag the server keeps), the shop's requests (DemoServerStack_shop.cpp), the cash shop's
// (DemoServerStack_cash.cpp) and the faulty behaviours of the road test's fault cases.
#include "DemoServerStack.h"
#include "FieldLine.h"

#include "client/network/GameProtocol.h"

namespace demo {

namespace {

constexpr uint16_t kSync = 1006;     // the world synchronisation
constexpr uint16_t kMoneyGain = 3911; // money picked up

} // namespace

// Routes a game frame by its type; the handlers log the request themselves, so only unknown types
// reach NotHandled. A session runs through 1706 first, which is answered with the initial data,
// then 1001, which puts the player into the world. The four incubator types share one handler,
// which switches on the type again.
void DemoServerStack::OnGame(const test::PeerFrame& frame)
{
    switch (frame.type) {
    case protocol::TypeAccessCode:
        OnGameAccess(frame);
        break;
    case protocol::TypeMove:
        OnEntryPosition(frame);
        break;
    case protocol::TypeMoveSync:
    case protocol::TypeMoveStop:
        OnMoveReport(frame);
        break;
    case protocol::TypePickUp:
        OnPickUp(frame);
        break;
    case protocol::TypeTarget:
        OnTarget(frame);
        break;
    case protocol::TypeAttack:
        OnAttack(frame);
        break;
    case protocol::TypeStoreItems:
        OnStoreItems(frame);
        break;
    case protocol::TypeStoreBuy:
        OnStoreBuy(frame);
        break;
    case protocol::TypeStoreSell:
        OnStoreSell(frame);
        break;
    case protocol::TypeCashshop3404:
        OnCashBalance(frame);
        break;
    case protocol::TypeCashStorageOpen:
        OnCashStorage(frame);
        break;
    case protocol::TypeParty2302:
        OnPartyAnswer(frame);
        break;
    case protocol::TypeHatchValue:
        OnEggPlaced(frame);
        break;
    case protocol::TypeIncubatorStart:
    case protocol::TypeIncubatorStep:
    case protocol::TypeIncubatorTimeout:
    case protocol::TypeIncubatorEnd:
        OnHatchGame(frame);
        break;
    case protocol::TypeMailRequest:
        OnMailRequest(frame);
        break;
    case protocol::TypeShout:
        OnShout(frame);
        break;
    default:
        NotHandled(KIND_GAME, frame);
        break;
    }
}

// Looks up the character that OnTamerSelect chose at the gate, or gives null when none is selected
// or its slot is empty. A selection of -1 becomes key 255 in the lookup, so the sign test in the
// return must stay. The pointer leads into m_characters: changes through it are kept, and it must
// not be used after OnDelete has erased that entry.
DemoCharacter* DemoServerStack::PlayingCharacter()
{
    const auto selected = m_characters.find(static_cast<uint8_t>(m_selectedSlot));
    return m_selectedSlot >= 0 && selected != m_characters.end() ? &selected->second : nullptr;
}

// Admits a client that comes from the gate. The values are read in the order they have in the
// frame, and the character comes from the selection the stack remembers, not from the frame.
void DemoServerStack::OnGameAccess(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GAME, frame.connection, DemoLog::kReceived) + "1706 AccessCode");
    const uint32_t word = in.Hex32("word");
    const uint32_t value1 = in.Hex32("value1");
    const uint32_t value2 = in.Hex32("value2");
    const uint32_t client = in.Hex32("client");
    const bool complete = in.Complete();
    // The expected word is computed from this server's own port, and unlike the gate's check a
    // fourth value, the client word, has to match too.
    const bool right = word == AccessWord(GamePort()) && value1 == kAccessValue1 && value2 == kAccessValue2 &&
                       client == protocol::FixedClientWord;
    in.Note(right ? "(right)" : "(wrong)");
    m_log.Write(in.Line());
    const DemoCharacter* character = PlayingCharacter();
    // The line is already logged here, so a refused entry still shows what arrived. All three
    // failures close the connection; a missing character takes precedence in the reason given.
    if (!complete || !right || character == nullptr) {
        EndConnection(KIND_GAME, frame.connection,
                      character == nullptr ? "no character was selected at the gate" : "no hand-over from the gate");
        return;
    }
    // The player does not count as in the world yet: m_worldConnection is set only when the client
    // reports its entry position with 1001.
    Send(KIND_GAME, frame.connection,
         {{{protocol::TypeInitGameData, InitGameDataOf(*character).Data()},
           "1003 InitGameData tamer=" + Quoted(character->tamerName) + " map=" + std::to_string(kMapID) +
               " x=" + std::to_string(character->x) + " y=" + std::to_string(character->y)}});
}

// Completes the entry: takes over the reported position, marks the connection as the one in the
// world and sends what is in view. A wrong stamp or a missing character leaves all state as it was
// and gets no answer.
void DemoServerStack::OnEntryPosition(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GAME, frame.connection, DemoLog::kReceived) + "1001 Move");
    const int32_t x = in.I32("x");
    const int32_t y = in.I32("y");
    const uint32_t stamp = in.Hex32("stamp");
    // The stamp is part of completeness, so one flag guards everything below; the separate test
    // after it only adds the reason to the log.
    const bool complete = in.Complete() && stamp == protocol::MoveStamp;
    if (stamp != protocol::MoveStamp)
        in.Note("(wrong stamp)");
    m_log.Write(in.Line());
    DemoCharacter* character = PlayingCharacter();
    if (!complete || character == nullptr)
        return;
    character->x = x;
    character->y = y;
    // From here on Wander and Fight send to this connection and IsPlayerInWorld turns true; 0
    // stands for nobody in the world.
    m_worldConnection = frame.connection;
    // Each entry starts with healed monsters and no fight, so a fight left over from an earlier
    // entry cannot go on striking.
    m_monsterHP.fill(kMonsterHP);
    m_fought = -1;
    // This monster is only shown in battle. m_fought stays -1, so no blows are struck at it and
    // the partner's first attack can still open a real fight.
    const uint16_t fighting = ObjectID(kObjectClassMonster, kMonsters[kFightingMonster].index);
    Send(KIND_GAME, frame.connection,
         {{{kSync, WorldInView().Data()},
           "1006 SyncData in view: NPC " + std::to_string(ObjectID(kObjectClassNpc, kNpc.index)) + ", monsters " +
               std::to_string(ObjectID(kObjectClassMonster, kMonsters[0].index)) + " and " +
               std::to_string(ObjectID(kObjectClassMonster, kMonsters[1].index)) + ", tamer " +
               std::to_string(ObjectID(kObjectClassTamer, kOtherTamer.index)) + ", items " +
               std::to_string(ObjectID(kObjectClassItem, kDroppedItem.index)) + " and " +
               std::to_string(ObjectID(kObjectClassItem, kDroppedMoney.index))},
          {{protocol::TypeEnterBattle, ObjectOnly(fighting).Data()},
           "1034 EnterBattle object=" + std::to_string(fighting)}});
    // Comes after the regular world frames, so the client meets the faulty ones when it has
    // already entered.
    SendBadFrames(frame.connection);
}

// Sends two frames the client cannot process normally: a sync whose count promises more entries
// than follow, and a type it does not know. It does nothing unless the bad-frames fault is set,
// and m_faultDone limits it to one time even if the player enters again.
void DemoServerStack::SendBadFrames(int connection)
{
    if (m_faultDone || m_settings.fault != Fault::BadFrames)
        return;
    m_faultDone = true;
    Send(KIND_GAME, connection,
         {{{kSync, OverlongSync().Data()},
           "1006 SyncData walk count=" + std::to_string(kOverlongCount) + " with 1 entry (fault bad-frames)"},
          {{kUnknownType, {0x2A, 0, 0, 0}}, std::to_string(kUnknownType) + " unknown type (fault bad-frames)"}});
}

// Handles both the running report (1004) and the stop (1085), which differ in one field: only 1004
// carries a direction.
void DemoServerStack::OnMoveReport(const test::PeerFrame& frame)
{
    const bool moving = frame.type == protocol::TypeMoveSync;
    FieldLine in(frame, Head(KIND_GAME, frame.connection, DemoLog::kReceived) +
                            (moving ? "1004 MoveSync" : "1085 MoveStop"));
    in.U32("elapsed");
    const uint16_t object = in.U16("object");
    const int32_t x = in.I32("x");
    const int32_t y = in.I32("y");
    // Read only for 1004, since the stop has no such field and asking for it would make a valid
    // frame look too short.
    if (moving)
        in.F32("direction");
    const bool complete = in.Complete();
    m_log.Write(in.Line());
    DemoCharacter* character = PlayingCharacter();
    if (!complete || character == nullptr)
        return;
    // Reports for other objects, such as the partner, are logged but must not overwrite the
    // tamer's stored position.
    if (object == ObjectID(kObjectClassTamer, kTamerIndex)) {
        character->x = x;
        character->y = y;
    }
    // Each running report also moves the other tamer one step, in addition to the steps from
    // Wander. A stop moves nothing, and neither does a report on a connection that has not entered
    // the world.
    if (moving && frame.connection == m_worldConnection)
        SendStep();
}

// Only logs the chosen target: no state changes and no answer goes out, which is why the result of
// Complete() is not used.
void DemoServerStack::OnTarget(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GAME, frame.connection, DemoLog::kReceived) + "1016 Target");
    in.U16("focus");
    in.U16("target");
    in.Complete();
    m_log.Write(in.Line());
}

// Gives out the two things lying on the ground, each one time. The flags m_itemPicked and
// m_moneyPicked remember what is gone, so a repeated request is logged with a note and left
// unanswered.
void DemoServerStack::OnPickUp(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GAME, frame.connection, DemoLog::kReceived) + "3912 PickUp");
    const uint16_t object = in.U16("object");
    const bool complete = in.Complete();
    const uint16_t item = ObjectID(kObjectClassItem, kDroppedItem.index);
    const uint16_t money = ObjectID(kObjectClassItem, kDroppedMoney.index);
    // An object id that is neither of the two fails here as well, so the else branch further down
    // can only mean the money.
    const bool lying = (object == item && !m_itemPicked) || (object == money && !m_moneyPicked);
    if (!lying)
        in.Note("(nothing there)");
    m_log.Write(in.Line());
    if (!complete || !lying)
        return;
    Outgoing answer;
    DemoCharacter* character = PlayingCharacter();
    if (object == item) {
        m_itemPicked = true;
        if (character != nullptr)
            AddToBag(character->bag, kDroppedItem.itemID, 1);
        answer = {{protocol::TypeItemShow, ItemShown(kDroppedItem.itemID).Data()},
                  "3953 ItemShow item=" + std::to_string(kDroppedItem.itemID) + " count=1"};
    } else {
        m_moneyPicked = true;
        // The first amount is widened to 64 bits so that the whole sum is computed in the width of
        // the purse.
        if (character != nullptr)
            character->money += static_cast<uint64_t>(kMoneyAmount) + kMoneyExtra + kMoneyBonus;
        const uint16_t picker = ObjectID(kObjectClassTamer, kTamerIndex);
        answer = {{kMoneyGain, MoneyGain(picker).Data()},
                  "3911 MoneyGain picker=" + std::to_string(picker) + " amount=" + std::to_string(kMoneyAmount) +
                      " bonus=" + std::to_string(kMoneyBonus) + " extra=" + std::to_string(kMoneyExtra)};
    }
    // The gain goes first and the object's removal from view second, both in one Send.
    Send(KIND_GAME, frame.connection,
         {answer, {{kSync, LeaveView(object).Data()}, "1006 SyncData leave " + std::to_string(object)}});
}

// Only an acceptance that names the other tamer exactly, letter case included, is answered with
// the party; a refusal or another name is just logged.
void DemoServerStack::OnPartyAnswer(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GAME, frame.connection, DemoLog::kReceived) + "2302 PartyAnswer");
    const int32_t answer = in.I32("answer");
    const std::string inviter = in.Text("inviter");
    const bool complete = in.Complete();
    m_log.Write(in.Line());
    if (!complete || answer != kPartyAccept || inviter != kOtherTamerName)
        return;
    Send(KIND_GAME, frame.connection,
         {{{protocol::TypeParty2310, PartyJoined().Data()},
           "2310 PartyJoined party=" + std::to_string(kPartyID) + " leader=" + Quoted(kOtherTamerName)}});
}

// Shared by Wander and OnMoveReport, which both make sure that a player is in the world. It must
// not lock m_lock itself, because Wander already holds it and a std::mutex cannot be locked twice
// by one thread.
void DemoServerStack::SendStep()
{
    // With the close-in-world fault the first step ends the connection instead of being sent, and
    // the wander count does not advance.
    if (m_settings.fault == Fault::CloseInWorld && !m_faultDone) {
        m_faultDone = true;
        EndConnection(KIND_GAME, m_worldConnection, "fault close-in-world");
        return;
    }
    Send(KIND_GAME, m_worldConnection, {WanderFrame()});
}

DemoServerStack::Outgoing DemoServerStack::WanderFrame()
{
    // Counted before use, so the first frame shows step 1. The logged point and the payload both
    // come from this one count and therefore agree.
    ++m_wanderSteps;
    std::string told = "1006 SyncData walk";
    const Point walk = OtherTamerPoint(m_wanderSteps);
    told += " " + std::to_string(ObjectID(kObjectClassTamer, kOtherTamer.index)) + " to (" + std::to_string(walk.x) +
            ", " + std::to_string(walk.y) + ")";
    return {{kSync, WanderStep(m_wanderSteps).Data()}, told};
}

void DemoServerStack::Wander()
{
    // Held during the whole step, so the test of the connection and the sending see the same
    // state.
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_worldConnection != 0)
        SendStep();
}

bool DemoServerStack::IsPlayerInWorld() const
{
    // The answer is a snapshot: the state may change as soon as the lock is released on return.
    std::lock_guard<std::mutex> guard(m_lock);
    return m_worldConnection != 0;
}

} // namespace demo
