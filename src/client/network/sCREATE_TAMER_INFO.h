#pragma once
// The character to create, as the creation screen fills it and the gate client sends it whole (1303):
// 75 bytes, packed, little-endian. Names are code page 949 and end with a zero inside their area.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct sCREATE_TAMER_INFO
{
    static constexpr int kNameSize = 32;

    uint8_t nSlot;                 // 0: the free slot the creation screen obtained
    uint32_t nTamerType;           // 1: table id of the tamer
    char szTamerName[kNameSize];   // 5
    uint8_t nReserved1;            // 37: 0
    uint32_t nPartnerType;         // 38: table id of the partner
    char szPartnerName[kNameSize]; // 42
    uint8_t nReserved2;            // 74: 0
};
#pragma pack(pop)

static_assert(sizeof(sCREATE_TAMER_INFO) == 75);
static_assert(offsetof(sCREATE_TAMER_INFO, nSlot) == 0);
static_assert(offsetof(sCREATE_TAMER_INFO, nTamerType) == 1);
static_assert(offsetof(sCREATE_TAMER_INFO, szTamerName) == 5);
static_assert(offsetof(sCREATE_TAMER_INFO, nReserved1) == 37);
static_assert(offsetof(sCREATE_TAMER_INFO, nPartnerType) == 38);
static_assert(offsetof(sCREATE_TAMER_INFO, szPartnerName) == 42);
static_assert(offsetof(sCREATE_TAMER_INFO, nReserved2) == 74);
