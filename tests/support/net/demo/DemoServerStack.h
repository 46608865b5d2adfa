#pragma once
// The demo's account, gate and game servers on 127.0.0.1, three loopback servers (LoopbackGameServer)
// that answer by the protocol's rules for one account (DemoWorld.h, DemoSettings):
//  - account: the login (right and wrong answers), the second password's registration, check and change,
//    one server in the list, the choice of it with the hand-over to the stack's own gate;
//  - gate: the access code, the character list (one tamer to start with), the name check, creation,
//    deletion (with the account password), the selection with the stack's own game server, the entry;
//  - game: the access code answered by the initial game data of the selected character, the entry
//    position answered by the world around it (an NPC, two monsters - the first one fighting -, another
//    tamer, an item and money on the ground), move reports answered by a wandering step of the other tamer (the monsters stand)
//    and the other tamer, a pick-up answered by the item or the money and the thing leaving the view,
//    the partner's attack on a monster answered by a fight (blows until it dies, its skill on the tamer);
//    the NPC's shop: its item list (3979), a purchase (3915) and a sale (3916) answered by the money and
//    bag slots after them, the server keeping the player's money and bag;
//    the egg placed in the portable incubator (1036) and the incubator's chance game (5005-5008): its
//    start paid from the money, each stop judged, the end answered with the result;
//  - asked for by a command (Trigger; the program reads them from its standard input), sent to the player
//    in the world: an item granted (3942), an item worn by the player's or the other tamer (3910), an
//    error text (1904), an item cooldown (9975), a partner stat change (1084), the other tamer's party and
//    a mail (75; the client's 76 after reading it is logged). A shout (1074) is logged.
// Each file of the class holds one part: DemoServerStack.cpp the listeners, the log and the sending,
// _account, _gate and _game the three servers' messages, _shop the NPC's shop and the bag, _fight the
// fight, _hatch the incubator's chance game, _triggers the commands.
//
// Every message received is logged with its fields, every message sent with its own (DemoLog.h); a
// message that does not fit its layout, or a type a server does not take, is logged and otherwise left
// alone. The servers' threads call in; all of the stack's state is behind one lock.

#include "DemoFrames.h"
#include "DemoLog.h"
#include "DemoSettings.h"

#include "support/net/LoopbackGameServer.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace demo {

class DemoServerStack
{
public:
    explicit DemoServerStack(const DemoSettings& settings);
    ~DemoServerStack();
    DemoServerStack(const DemoServerStack&) = delete;
    DemoServerStack& operator=(const DemoServerStack&) = delete;

    // Opens the log and the three listeners and starts serving; false, with the reason, when the log
    // cannot be opened or a port cannot be had.
    bool Start(std::string& error);

    int AccountPort() const;
    int GatePort() const;
    int GamePort() const;
    // The ports as "./__ChangeIP.ini" reads them - section network: ip and port (the account's) - and a
    // section demo with account, gate and game. Written whole (a temporary file renamed), so a caller
    // that sees the file reads all of it.
    bool WritePortsFile(const std::string& path) const;

    // One wandering step of the other tamer, sent to the player in the world; nothing while none is.
    void Wander();
    // The next blow of the fight that is on, sent to the player in the world; nothing while none is.
    void Fight();
    // Sends what the command asks to the player in the world (TriggerUsage() lists the commands); false,
    // with the reason, for an unknown command, a bad value or no player in the world. Logged either way.
    bool Trigger(const std::string& command, std::string& error);
    bool IsPlayerInWorld() const;

    const DemoLog& Log() const { return m_log; }

private:
    enum Kind
    {
        KIND_ACCOUNT,
        KIND_GATE,
        KIND_GAME,
        KIND_COUNT,
    };
    class Listener;
    // A frame to send with what the log tells of it ("3301 LoginResult result=0 state=2").
    struct Outgoing
    {
        test::PeerFrame frame;
        std::string told;
    };

    // ---- DemoServerStack.cpp ----
    void Opened(Kind kind, int connection);
    void Received(Kind kind, const test::PeerFrame& frame);
    void Closed(Kind kind, int connection, bool streamError);
    std::string Head(Kind kind, int connection, const char* marker) const;
    void Note(Kind kind, int connection, const std::string& text);
    void Send(Kind kind, int connection, const std::vector<Outgoing>& frames);
    void EndConnection(Kind kind, int connection, const std::string& why);
    void NotHandled(Kind kind, const test::PeerFrame& frame);
    test::LoopbackGameServer& Server(Kind kind);
    // The access code (1706) the client makes of the hand-over for a listener's port.
    static uint32_t AccessWord(int port);

    // ---- DemoServerStack_account.cpp ----
    void OnAccount(const test::PeerFrame& frame);
    void OnLogin(const test::PeerFrame& frame);
    void OnSecondPassword(const test::PeerFrame& frame);
    void OnServerList(const test::PeerFrame& frame);
    void OnSelectServer(const test::PeerFrame& frame);
    uint8_t SecondPasswordStateNow() const;

    // ---- DemoServerStack_gate.cpp ----
    void OnGate(const test::PeerFrame& frame);
    void OnGateAccess(const test::PeerFrame& frame);
    void OnNameCheck(const test::PeerFrame& frame);
    void OnCreate(const test::PeerFrame& frame);
    void OnDelete(const test::PeerFrame& frame);
    void OnTamerSelect(const test::PeerFrame& frame);
    void OnEnterGame(const test::PeerFrame& frame);
    bool IsNameTaken(const std::string& name) const;
    Outgoing CharacterList() const;

    // ---- DemoServerStack_game.cpp ----
    void OnGame(const test::PeerFrame& frame);
    void OnGameAccess(const test::PeerFrame& frame);
    void OnEntryPosition(const test::PeerFrame& frame);
    void OnMoveReport(const test::PeerFrame& frame);
    // The player's target (logged only).
    void OnTarget(const test::PeerFrame& frame);
    // A pick-up of a dropped thing still lying there: the item's notice or the money gain, then it leaves.
    void OnPickUp(const test::PeerFrame& frame);
    // The answer to the other tamer's invitation: an acceptance is answered with the party.
    void OnPartyAnswer(const test::PeerFrame& frame);
    void SendBadFrames(int connection); // once, after the world in view (fault bad-frames)
    // ---- DemoServerStack_fight.cpp ----
    // The partner's attack on a living monster starts a fight with it, when none is on.
    void OnAttack(const test::PeerFrame& frame);
    void Strike(); // the next blow of the fight, the monster's skill after the first
    // ---- DemoServerStack_shop.cpp ----
    void OnStoreItems(const test::PeerFrame& frame);
    void OnStoreBuy(const test::PeerFrame& frame);
    void OnStoreSell(const test::PeerFrame& frame);
    // The mail and the megaphone (DemoServerStack_mail.cpp): a letter of the demo post, the client's
    // request after its OK, a shout.
    Outgoing MailOut(const std::string& text) const;
    void OnMailRequest(const test::PeerFrame& frame);
    void OnShout(const test::PeerFrame& frame);
    // The cash shop (DemoServerStack_cash.cpp): the balance and the cash storage's records.
    void OnCashBalance(const test::PeerFrame& frame);
    void OnCashStorage(const test::PeerFrame& frame);
    // ---- DemoServerStack_hatch.cpp ----
    // The egg leaves the bag for the incubator; the chance game's start, stops, time-outs and end.
    void OnEggPlaced(const test::PeerFrame& frame);
    void OnHatchGame(const test::PeerFrame& frame);
    // ---- DemoServerStack_triggers.cpp ----
    bool SendTriggered(const std::vector<std::string>& words, std::string& error);
    void SendStep(); // the next wandering step to the player in the world, or the hang-up of its fault
    Outgoing WanderFrame();
    DemoCharacter* PlayingCharacter();

    DemoSettings m_settings;
    std::string m_passwordDigest; // the account password's MD5 (editions that send digests)
    DemoLog m_log;
    mutable std::mutex m_lock;

    // account
    std::string m_secondPasswordDigest; // registered (MD5, 32 hexadecimal characters); "": none
    // gate
    std::map<uint8_t, DemoCharacter> m_characters; // by slot
    int m_selectedSlot = -1;
    // game
    int m_worldConnection = 0; // the game connection whose player is in the world; 0: none
    uint32_t m_wanderSteps = 0;
    bool m_faultDone = false;
    bool m_itemPicked = false;  // the dropped item and money, once picked up, are gone
    bool m_moneyPicked = false;
    std::array<int32_t, std::size(kMonsters)> m_monsterHP{}; // of kMonsterMaxHP, set on entry
    int m_fought = -1;        // the monster in the fight (its index in kMonsters); -1: none
    bool m_skillCast = false; // the fought monster answered with its skill
    std::vector<BagSlot> m_soldToShop; // the shop's buy-back list: what the player sold it
    bool m_eggPlaced = false;  // the egg lies in the incubator
    int m_hatchColumn = -1;    // the chance game's column being played; -1: no game
    uint8_t m_hatchFlags = 0;  // the columns judged flagged

    // Last, so that they stop (and their threads end) before anything they call into goes.
    std::array<std::unique_ptr<Listener>, KIND_COUNT> m_listeners;
};

// The commands of Trigger, one a line, for the program's help text.
const char* TriggerUsage();

// Items added to the bag as the client adds them: onto slots of the same item up to the stack size, the
// rest into the first empty slots. The slots changed, in slot order; none (and the bag unchanged) when
// they do not all fit.
std::vector<SlotChange> AddToBag(std::array<BagSlot, kBagSlots>& bag, uint32_t itemID, uint32_t count);

} // namespace demo
