#pragma once
// The payloads the demo servers send that carry the demo's world: a character of the gate's list, the
// initial game data of the character entering (1003), the world synchronisation (1006) of the NPC, the
// monsters, another tamer and the things dropped on the ground - in view, wandering, leaving, and the
// faulty sync whose count is larger than its entries - and the answers to a pick-up.
// Built with the tests' own writers (WireCharacter, InitGameData, PayloadBuilder).

#include "DemoWorld.h"

#include "support/ByteWriter.h"
#include "support/net/game/GameConnection.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// A bag slot as the game server keeps it (an empty slot has item 0).
struct BagSlot
{
    uint32_t itemID = 0;
    uint16_t count = 0;
};

// One of the account's characters on the demo server.
struct DemoCharacter
{
    uint8_t slot = 0;
    uint32_t tamerType = kTamerType;
    std::string tamerName = kTamerName; // code page 949
    uint8_t tamerLevel = kTamerLevel;
    uint32_t partnerType = kPartnerType;
    std::string partnerName = kPartnerName;
    uint8_t partnerLevel = kPartnerLevel;
    int32_t x = kStartX; // where it stands on the demo map (its last reported position)
    int32_t y = kStartY;
    uint64_t money = kStartMoney;
    std::array<BagSlot, kBagSlots> bag{}; // what it carries, as 1003 tells it on each entry
};

// One bag slot as the store's answers tell its new state.
struct SlotChange
{
    uint8_t index;
    uint32_t itemID;
    uint16_t count;
};

struct Point
{
    int32_t x;
    int32_t y;
};

// As 1301 and 1306 carry it, from the slot byte on (no equipment).
void WriteCharacter(test::ByteWriter& out, const DemoCharacter& character);

// 1003 for the character: its tamer and partner at its position on the demo map, nothing carried.
test::PayloadBuilder InitGameDataOf(const DemoCharacter& character);

// 1006: the NPC and the monsters come into view where they stand (sub-type 3).
test::PayloadBuilder WorldInView();
// 1006: the other tamer walks to its point of the step (sub-type 6).
test::PayloadBuilder WanderStep(uint32_t step);
// Where the other tamer walks on `step` (step 0: its place).
Point OtherTamerPoint(uint32_t step);
// 3953: the item shown to the player (one of the id), which the player's tamer takes into the bag.
test::PayloadBuilder ItemShown(uint32_t itemID);
// 3911: the demo's money picked up by the picker (an object id).
test::PayloadBuilder MoneyGain(uint16_t picker);
// 1006: the object leaves the view (sub-type 4).
test::PayloadBuilder LeaveView(uint16_t object);
// A frame of one object id (1034, the object goes into battle).
test::PayloadBuilder ObjectOnly(uint16_t object);

// ---- the fight ----
// 1013: a blow of the attacker on the target, with the target's HP after it (no flags).
test::PayloadBuilder Blow(uint16_t attacker, uint16_t target, int32_t damage, int32_t hp, int32_t maxHP);
// 1020: the blow that kills the target.
test::PayloadBuilder KillingBlow(uint16_t attacker, uint16_t target, int32_t damage);
// 1110: the monster's skill hits the target (one result: the HP change, the HP rate after it).
test::PayloadBuilder MonsterSkillHit(uint16_t monster, int32_t skill, uint16_t target, int32_t change, uint8_t rate);

// ---- what the game server sends when asked (the triggers) ----
// 3942: items added to the bag (no time, rate 100).
test::PayloadBuilder ItemAdded(uint32_t itemID, uint32_t count);
// 3910: a tamer (by its table index) shown wearing the item (one, rate 100).
test::PayloadBuilder TamerWears(uint16_t tamer, uint32_t itemID);
// 1904: the server's error text.
test::PayloadBuilder ErrorText(const std::string& text);
// 9975: the item cooldown end times (server seconds) of groups 1 to 32: the group ends at `end`, the
// others have none.
test::PayloadBuilder CooldownEnds(uint32_t group, uint32_t end);
// 1084: one stat of an object set (stat kind and value).
test::PayloadBuilder StatSet(uint16_t object, uint16_t statKind, uint32_t value);
// 75: a mail arrived: its sender, its time (UTC seconds) and its text.
test::PayloadBuilder MailNotice(const std::string& sender, uint32_t time, const std::string& text);

// ---- the NPC's shop ----
// 3979: the store's item records (the buy-back list: what was sold to it this visit), one each.
test::PayloadBuilder StoreItems(const std::vector<BagSlot>& sold);
// 3915: the money after a purchase and the bag slots it changed (rate 100, flag 1).
test::PayloadBuilder StoreBought(uint64_t money, const std::vector<SlotChange>& changes);
// 3916: the money after a sale and the bag slot it changed (none: refused).
test::PayloadBuilder StoreSold(uint64_t money, const std::vector<SlotChange>& changes);
// 1006 whose walking count is larger than the entries that follow it (the faulty frames).
test::PayloadBuilder OverlongSync();
constexpr uint16_t kOverlongCount = 3; // its count; one entry follows

// ---- the cash shop ----
// 3404: the balance: result 0, the bonus cash, then the real cash.
test::PayloadBuilder CashBalance(uint32_t bonus, uint32_t real);
// 3930: the cash storage's records (a count, then one item record each).
test::PayloadBuilder CashStorage(const std::vector<BagSlot>& records);

// ---- the party ----
// 2301: the other tamer's invitation into its party (the inviter's name).
test::PayloadBuilder PartyInvitation();
// 2310: the whole party, the other tamer leading it, as the player joins it.
test::PayloadBuilder PartyJoined();
// 2307: the member of the slot left the party.
test::PayloadBuilder PartyLeft(uint8_t slot);

} // namespace demo
