#pragma once
// The initial game data (game type 1003) as a game server sends it, built from a record of plain values
// with usable defaults: a test changes the fields its case is about and sends Build(). Item slots not
// named are empty; the warehouse sizes must be those of the loaded base table (GameTables).

#include "GameConnection.h"

#include "client/table/cItemData.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace test {

// One of the player's partners or mercenaries.
struct StartCharacter
{
    uint32_t type = 31001;
    std::wstring name = L"Partner";
    uint8_t byteC = 3;
    uint16_t scale = 9500;
    uint64_t experience = 12345;
    uint16_t level = 12;
    std::array<int32_t, 18> stats{};
    uint32_t baseEvoUnit = 41;
    uint8_t evoSlots = 2;       // slot n's bytes all read n
    uint16_t enchantKind = 5;
    std::array<uint16_t, 12> enchant{};
    uint16_t startList2 = 1;    // entries of start list 2 (partner only)
    uint16_t wordF = 6;
    uint8_t entries = 1;        // entry n has key n + 1
};

struct PartyMember
{
    uint8_t key;
    std::wstring name;
};

struct BossEntry
{
    uint32_t id;
    uint8_t flag;
    uint32_t value; // only with flag 0
    uint8_t count;  // only with flag 0 and a value
};

struct InitGameData
{
    int32_t playMode = 1;
    int32_t x = 1000;
    int32_t y = 2000;
    uint32_t tamerType = 80001;
    std::wstring tamerName = L"Tamer";
    uint64_t money = 5000;
    uint16_t openSlots = 42;
    uint16_t warehouseValue = 7;
    uint16_t shareStashValue = 8;
    uint64_t tamerExperience = 12345;
    uint16_t tamerLevel = 10;
    std::array<int32_t, 8> tamerStats{101, 102, 103, 104, 105, 106, 107, 108};
    std::map<int, cItemData> equip;
    std::map<int, cItemData> chips;
    cItemData device{};
    std::map<int, cItemData> inventory;
    int warehouseSlots = 2;
    int shareStashSlots = 1;
    std::map<int, cItemData> warehouse;
    uint8_t questFirstByte = 1;
    std::array<uint32_t, 5> hatch{1, 2, 3, 4, 5};
    uint16_t startList1 = 2; // entries of start list 1 (entry n holds n + 1 in each field)
    int8_t partnerSlots = 3;
    uint8_t partnerExtraByte = 9; // written only in play mode 2
    StartCharacter partner;
    std::vector<std::pair<uint8_t, StartCharacter>> mercenaries; // key and record, then the key 99
    uint32_t channel = 4;
    uint32_t partyID = 0;
    std::vector<PartyMember> party;
    uint16_t title = 77;
    std::array<uint32_t, 32> cooldownEnds{};
    uint32_t creationWord = 11;
    std::vector<BossEntry> bosses;
    uint8_t pcRoom = 0;
    uint32_t pcRoomValue = 0; // written only with the status 1
    uint32_t storePresent = 0;
    uint32_t storeA = 21;
    uint32_t storeX = 3000;
    uint32_t storeY = 4000;
    uint32_t storeB = 22;
    uint32_t tamerWord = 12;
    uint32_t achieveValue = 13;
    uint8_t tacticsFlag = 1;
    uint16_t tacticsValue = 14;
    std::vector<std::pair<uint32_t, uint32_t>> skillCooldowns;
    std::vector<std::array<uint32_t, 3>> itemSkills;
    uint8_t labelMark = 1;
    uint32_t encyclopedia = 15;
    uint8_t postLoadFlag = 1;
    std::vector<uint32_t> actors;

    PayloadBuilder Build() const;
};

// A slot record holding an item id and a count.
cItemData ItemSlot(uint32_t id, uint32_t count = 1);

} // namespace test
