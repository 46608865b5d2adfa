#pragma once
// What the demo servers and the demo content (the demo installation's tables and map) must agree on:
// the account, the server, the tamer that is there to start with, the map and who stands on it. The
// content is written to match these numbers; change them here and there together.
//
// Object ids follow the client's keys: a 16-bit object id is the class in bits 12-14 and the table index
// in bits 0-11; a cType adds the table id in bits 15-31.

#include <cstddef>
#include <cstdint>

namespace demo {

// ---- the account (settings of the program; these are the defaults) ----
// The login screen takes ids of 6 to 24 characters, so the demo id is not the shorter "demo".
inline constexpr char kUserID[] = "demouser";
inline constexpr char kPassword[] = "demo";
// The second password registered with the account; the check screen takes 4 to 8 characters.
inline constexpr char kSecondPassword[] = "1234";
// The edition the client runs as (its service type): types 2 and 3 read three texts after the server list.
constexpr int32_t kServiceType = 2;

// ---- the answers that refuse: message codes the client shows (its message table must hold them) ----
constexpr uint32_t kLoginRefused = 10002;        // 3301: wrong id or password (the login screen's own code)
constexpr int32_t kSecondPasswordRefused = 20054; // 9801, 9804, 9806: wrong second password
constexpr int32_t kServerRefused = 10011;        // 1702: no such server
constexpr uint32_t kNameAvailable = 1;           // 1302: the name may be used (anything else: taken)
constexpr uint32_t kNameTaken = 0;
constexpr uint32_t kCreateNameTaken = 9;          // 1307: the name is taken (message 10022)
constexpr uint32_t kCreateRefused = 10;           // 1307: the slot cannot take a character (message 10025)
constexpr uint32_t kDeleted = 1;                  // 1304: deleted
constexpr uint32_t kDeleteRefused = 0;            // 1304: wrong password or an empty slot (message 10043)

// ---- the server list (one server, pointing at the stack's own gate) ----
constexpr uint32_t kServerID = 1;
inline constexpr char kServerName[] = "Demo";
inline constexpr char kGameServerName[] = "Demo-1"; // the game server's name in the selection answer
constexpr int kSlotCount = 5; // the client opens five character slots per listed server
// The two access values the account hands over with the gate's address (901); gate and game check the
// access code (1706) the client makes of them.
constexpr uint32_t kAccessValue1 = 0x00D30000;
constexpr uint32_t kAccessValue2 = 0x0000E17A;

// ---- the tamer there to start with (slot 0) ----
inline constexpr char kTamerName[] = "DemoTamer";
inline constexpr char kPartnerName[] = "DemoPelko";
constexpr uint32_t kTamerType = 80001;  // a tamer model id (80001 to 80012)
constexpr uint32_t kPartnerType = 31001; // a partner creature id
constexpr uint8_t kTamerLevel = 5;
constexpr uint8_t kPartnerLevel = 5;
constexpr int32_t kPartnerAttackRange = 150; // its blows reach this far past the body of their target

// ---- the map and who stands on it ----
// Not 1 (the tutorial starts there for a new tamer), not 3 (its own camera turn), not 4 (no tamers).
constexpr uint32_t kMapID = 2;
// Everything below stands inside this square of world units, from (0, 0): the demo map covers it.
constexpr int32_t kAreaSize = 4000;
constexpr int32_t kStartX = 2000; // the tamer's start position (the partner starts there too)
constexpr int32_t kStartY = 2000;
// The player's own characters: table indexes of the start records (1003).
constexpr uint16_t kTamerIndex = 1;
constexpr uint16_t kPartnerIndex = 1;
// The warehouse sizes of the base table: 1003 carries that many slots of each.
constexpr int16_t kWarehouseSlots = 14;
constexpr int16_t kShareStashSlots = 7;

// Someone the world synchronisation (1006) shows in view.
struct Placed
{
    uint32_t tableID; // monster or NPC table id
    uint16_t index;   // table index of the object id
    int32_t x;
    int32_t y;
};

constexpr uint32_t kObjectClassPartner = 1;
constexpr uint32_t kObjectClassTamer = 2;
constexpr uint32_t kObjectClassMonster = 4;
constexpr uint32_t kObjectClassNpc = 5;

inline constexpr Placed kNpc{201, 1, 2300, 2200};
inline constexpr Placed kMonsters[] = {
    {101, 1, 1500, 2500},
    {101, 2, 2500, 1500},
};
constexpr uint8_t kMonsterLevel = 3;
// The monsters stand where they are placed: their table's move speed is 0 (the client locks a monster of
// speed 0 in place), so the servers never walk them. The map's spawn records give them this radius.
constexpr int32_t kSpawnRadius = 200;

// The monsters' HP as the view tells it (out of 255). The second monster (in front of the camera as the
// player arrives) is fighting then, so its bar shows this fraction.
constexpr uint8_t kMonsterHP = 100;
constexpr size_t kFightingMonster = 1;

// ---- the fight: the player's partner attacks a monster ----
// The partner's normal attack (1013) on a monster in view starts a fight: the monster goes into battle
// (1034) and stands still; every kBlowMs the servers tell a blow of the partner on it (1013) with the
// monster's HP after it, out of kMonsterMaxHP (so its HP is its share of 255 as the view tells it), and
// the blow that takes the last of it kills it (1020). After the first blow the monster casts its skill on
// the player's tamer (1110), which takes kMonsterSkillDamage of its HP. A dead monster neither wanders nor
// fights again; the client takes it from the world once its death has played.
// (A monster that has a route the client does not walk - one of speed 0 walked by a sync - counts as
// walking to the partner's approach, which then stops short of it: the monsters stand for good.)
constexpr int32_t kMonsterMaxHP = 255;
constexpr int32_t kBlowDamage = 30;
constexpr int kBlowMs = 1500;
constexpr int32_t kMonsterSkillID = 7001; // the demo monster's skill (the monster table's)
constexpr int32_t kMonsterSkillDamage = 12;

// Another player's tamer walking to and fro beside the start.
constexpr uint32_t kObjectClassItem = 3;
inline constexpr Placed kOtherTamer{kTamerType, 2, 2300, 1700};
inline constexpr char kOtherTamerName[] = "Wanderer";
constexpr uint8_t kOtherTamerLevel = 7;
constexpr int32_t kOtherTamerStep = 300; // it walks this far along x and back, a step each wander
inline constexpr char kOtherPartnerName[] = "Roamer"; // its partner, not in view

// ---- the party the other tamer invites the player into ("party-invite"; "party-leave" ends it) ----
// The answer 1 to the invitation is answered with the party: the other tamer leads it in its first slot,
// the player has the second; an answer that refuses is only logged.
constexpr uint32_t kPartyID = 7;
constexpr uint8_t kPartyLeaderSlot = 0;
constexpr uint8_t kPartyOwnSlot = 1;
constexpr int32_t kPartyAccept = 1;

// Dropped on the ground near the start: an item (the demo content's potion) and money (its coins). A
// pick-up request of the item is answered by the item's notice (it goes into the bag); one of the money
// by the money gain: the amount with its extra is the base, the bonus comes on top.
struct Dropped
{
    uint32_t itemID;
    uint16_t index;
    int32_t x;
    int32_t y;
};
constexpr uint32_t kDroppedItemID = 5001; // DemoContent's potion
constexpr uint32_t kCoinsItemID = 5004;   // DemoContent's coins
inline constexpr Dropped kDroppedItem{kDroppedItemID, 1, 2250, 2000};
inline constexpr Dropped kDroppedMoney{kCoinsItemID, 2, 1750, 2000};
constexpr uint32_t kMoneyAmount = 250;
constexpr uint32_t kMoneyExtra = 50;
constexpr uint32_t kMoneyBonus = 100;

// ---- the player's money and bag as the game server keeps them ----
constexpr uint64_t kStartMoney = 6000; // what 1003 carries for every character (the hatch game costs 5000)
constexpr uint8_t kBagSlots = 21;      // the open inventory slots 1003 carries
constexpr uint16_t kStackSize = 99;    // the demo items' stack size (the item table's)

// ---- the NPC's shop: its goods in the order the NPC table lists them, with their prices ----
// A purchase names a good by its index in this list; a sale pays half the good's price (1 for an item
// the shop does not sell).
struct Good
{
    uint32_t itemID;
    uint32_t price; // money per item
};
inline constexpr Good kShopGoods[] = {
    {5001, 30}, // the potion
    {5002, 20}, // the partner snack
    {5003, 50}, // the herb bundle
};
constexpr uint32_t kSaleDivisor = 2;

// ---- the cash shop: the player's cash and what waits in the cash storage ----
constexpr uint32_t kCashReal = 5000;  // bought cash
constexpr uint32_t kCashBonus = 200;  // cash given as a bonus
constexpr uint32_t kCashStoredItemID = 5003; // the herb bundle, three of them, waiting in the cash storage
constexpr uint32_t kCashStoredCount = 3;

// ---- the hatch game (DemoServerStack_hatch.cpp) ----
// The starting tamer carries a portable incubator and an egg in the main bag's last two slots (the road's
// pick-ups fill the first ones). Placed in the incubator, the egg (level 0) may play the chance game for
// (level + 1) x kHatchCostStep: every column runs kHatchColumnMs, every second stop (columns 0, 2, 4, 6) is
// judged flagged, and the result is kHatchResultBase plus the flags, at most kHatchTopResult (results 4-7
// raise the next insertion's chance by 1-4 %).
constexpr uint32_t kIncubatorItemID = 5006; // item type 77, sub type 1: the portable incubator
constexpr uint32_t kEggItemID = 5007;       // item type 93: a partner egg
constexpr uint8_t kIncubatorSlot = 19;
constexpr uint8_t kEggSlot = 20;
constexpr uint64_t kHatchCostStep = 5000;
constexpr uint16_t kHatchColumnMs = 10000;
constexpr uint8_t kHatchColumns = 7;
constexpr uint8_t kHatchResultBase = 3;
constexpr uint8_t kHatchTopResult = 7;

// ---- what the game server sends when asked (the program's commands, DemoServerStack::Trigger) ----
constexpr uint32_t kGrantedItemID = 5002; // "grant": the partner snack, two of them
constexpr uint32_t kGrantedCount = 2;
constexpr uint32_t kWornItemID = 5003;    // "equip": what the tamer is shown wearing
constexpr uint32_t kHatItemID = 5005;     // "other-equip": the hat the other tamer puts on
inline constexpr char kErrorText[] = "The demo server says no."; // "error"
constexpr uint32_t kCooldownGroup = 1;    // "cooldown": item cooldown group 1 runs this long
constexpr uint32_t kCooldownSeconds = 30;
constexpr uint16_t kPartnerStatKind = 5;  // "partner-stat": the partner's attack (stat kind 5) becomes this
constexpr uint32_t kPartnerStatValue = 25;
constexpr size_t kCooldownGroups = 32;    // 9975 carries the end times of groups 1 to 32
// "mail": a letter of the demo post (75), sent at a fixed time (UTC seconds); the client's OK on it asks
// for the mail again (76), which the server only logs: it keeps no mail of its own.
inline constexpr char kMailSender[] = "Demo Post";
inline constexpr char kMailText[] = "Welcome to the demo world.";
constexpr uint32_t kMailTime = 1767225600; // 2026-01-01 00:00

constexpr uint16_t ObjectID(uint32_t objectClass, uint16_t index)
{
    return static_cast<uint16_t>((objectClass << 12) | index);
}
constexpr uint32_t TypeKey(uint32_t tableID, uint32_t objectClass, uint16_t index)
{
    return (tableID << 15) | ObjectID(objectClass, index);
}

// A message type no table of the client holds (the faulty frames send it once).
constexpr uint16_t kUnknownType = 7;

} // namespace demo
