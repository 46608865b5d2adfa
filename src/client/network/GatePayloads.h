#pragma once
// The payloads of the game events the gate client fires (cCliGate). Each lives on the firing handler's
// stack and is valid only while GameEventMng::FireEvent runs: a subscriber copies what it keeps.
//
//   event                              payload
//   GE_NAME_CHECK_RESULT (13)          uint32_t, the result of 1302
//   GE_CHARACTER_LIST (15)             GateCharacterList, in the order received
//   GE_CHARACTER_ADDED (17)            sCHARACTER_ADDED
//   GE_CHARACTER_CREATE_RESULT (18)    uint32_t, 0 after 1306, else 1307's result
//   GE_CHARACTER_DELETE_RESULT (19)    sCHARACTER_DELETE_RESULT
//   GE_TAMER_SELECT_SUCCESS (20)       none

#include "client/table/cItemData.h"

#include <cstdint>
#include <list>
#include <string>

// One character of the account on a gate server (1301, 1306). The wire order differs from this one.
struct sGateCharacterEntry
{
    static constexpr int kEquipmentSlots = 12;

    uint8_t nSlot = 255;
    uint16_t nMapID = 0;
    uint32_t nTamerType = 0;
    uint8_t nTamerLevel = 1;
    uint32_t nPartnerType = 0;
    uint8_t nPartnerLevel = 1;
    uint16_t nPartnerValue1 = 0;
    uint16_t nPartnerValue2 = 0;
    cItemData aEquipment[kEquipmentSlots] = {}; // read as one block, byte for byte as it came
    std::wstring strTamerName;
    std::wstring strPartnerName;
    uint32_t nReserved = 0; // no message fills it
};
// The equipment is the 720-byte block of the message, without padding.
static_assert(sizeof(sGateCharacterEntry::aEquipment) == 720);
using GateCharacterList = std::list<sGateCharacterEntry>;

// The character 1306 created.
struct sCHARACTER_ADDED
{
    uint32_t nWord = 0;
    sGateCharacterEntry kEntry;
};

// 1304's answer: 1 deleted; 0 and 2 refused (the screen chooses the message); 3 refused with the
// server's text (at most 31 bytes of code page 949, empty for the other results).
struct sCHARACTER_DELETE_RESULT
{
    uint32_t nResult = 0;
    std::string strText;
};
