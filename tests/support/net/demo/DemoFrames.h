#pragma once
// The payloads the demo servers send that carry the demo's world: a character of the gate's list, the
// initial game data of the character entering (1003), the world synchronisation (1006) of the NPC, the
// monsters, another tamer and the things dropped on the ground - in view, wandering, leaving, and the
// faulty sync whose count is larger than its entries - and the answers to a pick-up.
// Built with the tests' own writers (WireCharacter, InitGameData, PayloadBuilder).

#include "DemoWorld.h"

#include "support/ByteWriter.h"
#include "support/net/game/GameConnection.h"

#include <cstdint>
#include <string>

namespace demo {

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
// Where a monster stands after `step` wandering steps (step 0: its place).
Point WanderPoint(const Placed& monster, uint32_t step);
// 1006: every monster walks to its point of the step, and the other tamer to its (sub-type 6).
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
// 1006 whose walking count is larger than the entries that follow it (the faulty frames).
test::PayloadBuilder OverlongSync();
constexpr uint16_t kOverlongCount = 3; // its count; one entry follows

} // namespace demo
