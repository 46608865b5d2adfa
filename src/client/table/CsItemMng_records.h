#pragma once
// The file records of the item table, each the image of its record in "ItemList.bin" (little-endian, wide
// texts UTF-16 and zero-terminated, narrow texts code page 949). Fields the client does not interpret are
// named after the column of the development workbook's "Item" sheet (or of the record's own sheet) that
// fills them.

#include "client/table/CsItemMng.h"

#include <cstddef>
#include <cstdint>

struct CsItemMng::sINFO {
    int32_t nID;                // the key
    wchar_t szName[64];         // may hold line feeds
    int32_t nCol4;
    wchar_t szComment[512];     // may hold line feeds
    char szModel[64];           // model name
    uint16_t nUseKind;          // column 12; see IsUseKind4To7
    wchar_t szSecondName[64];
    uint8_t nCol19;
    uint8_t nPad1355;
    uint16_t nClass;            // item type / 100
    uint16_t nSubClass;         // item type % 100
    int32_t nCol18;
    int32_t nType;              // item type: class × 100 + sub-class
    uint16_t nCol21;
    uint8_t nCol23;
    uint8_t nPad1371;
    uint16_t nTimeGroup;        // time (cooldown) group id; 0: none
    uint16_t nMaxStack;         // column 27: how many one slot holds
    uint16_t nRequiredLevel;    // column 28
    uint16_t nCol29;
    uint16_t nCol30;
    uint16_t nCol31;
    uint16_t nCol32;            // the equipment-effect code reads 1 and 2 here
    uint16_t nUnfilled1386;     // not filled from the workbook
    uint16_t nDropKind;         // column 34
    uint16_t nUnfilled1390;     // not filled from the workbook
    int32_t nCol36;
    uint16_t nCol37;
    uint16_t nCol35;
    int32_t nCol38;
    int32_t nCol39;             // from the workbook: column 38 / 10 when it reads 0 (ids 90000-99999 excepted)
    char szCol40[64];
    char szCol41[64];
    uint8_t nCol42Flag;         // 1 when column 42 reads 1
    uint8_t nCol43Flag;         // 1 when column 43 reads 1
    uint8_t nPad1538[2];
    int32_t nSkillCode;         // a key of the skill table; the item applies that skill's three effects
    uint8_t nRateMin;           // column 10
    uint8_t nRateMax;           // column 9
    uint8_t nCol11;
    uint8_t nPad1547;
    uint16_t nCol8;
    uint16_t nCol44;
    uint8_t nBindKind;          // column 46
    uint8_t nPad1553[3];
    int32_t nCol49;
    int32_t nCol50;
    int32_t nCol51;
    uint8_t nSecondGroupCount;  // column 53: a device's second-group count
    uint8_t nChipSlotCount;     // column 54: a device's chip slot count
    uint8_t nPad1570[2];
    int32_t nCol52;
    uint8_t nTimeKind;          // column 55
    uint8_t nPad1577[3];
    int32_t nUsePeriodMinutes;  // column 56
    uint8_t nCol58;
    uint8_t nPad1585;
    uint16_t nCol59;
    uint8_t nStartsOnFirstUse;  // 1 when column 57 is not 0: the use period starts with the first use
    uint8_t nPad1589[3];

    // The use kind lies in 4 to 7 (the item-use code shows message 50008 after using such an item).
    bool IsUseKind4To7() const { return nUseKind >= 4 && nUseKind <= 7; }
    // The icon number (column 4): thousands select the icon sheet, the remainder the cell.
    int32_t GetIconNumber() const { return nCol4; }
    // The grade the icons frame the item with (the field at 1224, column 12).
    uint16_t GetGrade() const { return nUseKind; }
    // The item's base effect value (column 11), which skills and the slot's rate add to or replace.
    uint8_t GetBaseEffectValue() const { return nCol11; }
};
static_assert(sizeof(CsItemMng::sINFO) == 1592);
static_assert(offsetof(CsItemMng::sINFO, szName) == 4);
static_assert(offsetof(CsItemMng::sINFO, nCol4) == 132);
static_assert(offsetof(CsItemMng::sINFO, szComment) == 136);
static_assert(offsetof(CsItemMng::sINFO, szModel) == 1160);
static_assert(offsetof(CsItemMng::sINFO, nUseKind) == 1224);
static_assert(offsetof(CsItemMng::sINFO, szSecondName) == 1226);
static_assert(offsetof(CsItemMng::sINFO, nCol19) == 1354);
static_assert(offsetof(CsItemMng::sINFO, nClass) == 1356);
static_assert(offsetof(CsItemMng::sINFO, nSubClass) == 1358);
static_assert(offsetof(CsItemMng::sINFO, nCol18) == 1360);
static_assert(offsetof(CsItemMng::sINFO, nType) == 1364);
static_assert(offsetof(CsItemMng::sINFO, nCol21) == 1368);
static_assert(offsetof(CsItemMng::sINFO, nCol23) == 1370);
static_assert(offsetof(CsItemMng::sINFO, nTimeGroup) == 1372);
static_assert(offsetof(CsItemMng::sINFO, nMaxStack) == 1374);
static_assert(offsetof(CsItemMng::sINFO, nRequiredLevel) == 1376);
static_assert(offsetof(CsItemMng::sINFO, nCol32) == 1384);
static_assert(offsetof(CsItemMng::sINFO, nDropKind) == 1388);
static_assert(offsetof(CsItemMng::sINFO, nCol36) == 1392);
static_assert(offsetof(CsItemMng::sINFO, nCol37) == 1396);
static_assert(offsetof(CsItemMng::sINFO, nCol35) == 1398);
static_assert(offsetof(CsItemMng::sINFO, nCol38) == 1400);
static_assert(offsetof(CsItemMng::sINFO, nCol39) == 1404);
static_assert(offsetof(CsItemMng::sINFO, szCol40) == 1408);
static_assert(offsetof(CsItemMng::sINFO, szCol41) == 1472);
static_assert(offsetof(CsItemMng::sINFO, nCol42Flag) == 1536);
static_assert(offsetof(CsItemMng::sINFO, nCol43Flag) == 1537);
static_assert(offsetof(CsItemMng::sINFO, nSkillCode) == 1540);
static_assert(offsetof(CsItemMng::sINFO, nRateMin) == 1544);
static_assert(offsetof(CsItemMng::sINFO, nRateMax) == 1545);
static_assert(offsetof(CsItemMng::sINFO, nCol11) == 1546);
static_assert(offsetof(CsItemMng::sINFO, nCol8) == 1548);
static_assert(offsetof(CsItemMng::sINFO, nCol44) == 1550);
static_assert(offsetof(CsItemMng::sINFO, nBindKind) == 1552);
static_assert(offsetof(CsItemMng::sINFO, nCol49) == 1556);
static_assert(offsetof(CsItemMng::sINFO, nCol51) == 1564);
static_assert(offsetof(CsItemMng::sINFO, nSecondGroupCount) == 1568);
static_assert(offsetof(CsItemMng::sINFO, nChipSlotCount) == 1569);
static_assert(offsetof(CsItemMng::sINFO, nCol52) == 1572);
static_assert(offsetof(CsItemMng::sINFO, nTimeKind) == 1576);
static_assert(offsetof(CsItemMng::sINFO, nUsePeriodMinutes) == 1580);
static_assert(offsetof(CsItemMng::sINFO, nCol58) == 1584);
static_assert(offsetof(CsItemMng::sINFO, nCol59) == 1586);
static_assert(offsetof(CsItemMng::sINFO, nStartsOnFirstUse) == 1588);

// The display name of an item type (sheet "Data", columns 25 and 26).
struct CsItemMng::sTYPE_NAME {
    uint16_t nTypeID;   // the key
    wchar_t szName[32];
};
static_assert(sizeof(CsItemMng::sTYPE_NAME) == 66);
static_assert(offsetof(CsItemMng::sTYPE_NAME, szName) == 2);

// A time group as the file stores it (sheet "Time_Group").
struct CsItemMng::sTIME_GROUP_RECORD {
    int32_t nID;           // the key
    int32_t nFlag;         // low byte 1: the duration came from the hour, minute and second columns
    double dDuration;      // seconds
};
static_assert(sizeof(CsItemMng::sTIME_GROUP_RECORD) == 16);
static_assert(offsetof(CsItemMng::sTIME_GROUP_RECORD, nFlag) == 4);
static_assert(offsetof(CsItemMng::sTIME_GROUP_RECORD, dDuration) == 8);

// The cooldown state of a time group, owned by the item-use code (the one part of the table that changes
// during play).
struct CsItemMng::sCOOLDOWN {
    static constexpr double kLongAgo = -100000000.0;

    double dLastStart = kLongAgo; // when the group's cooldown last started
    double dDuration = 0.0;       // a copy of the group's duration
    int32_t nState = 0;

    // The cooldown is over at dNow (seconds on the same clock as the start).
    bool IsReady(double dNow) const { return dNow - dLastStart >= dDuration; }
};

// A time group: the file record, then its cooldown state.
struct CsItemMng::sTIME_GROUP {
    sTIME_GROUP_RECORD kRecord;
    sCOOLDOWN kCooldown;
};

// The rank of an item key (sheet "Item_Rank").
struct CsItemMng::sRANK {
    uint16_t nCol4;
    uint16_t nRank;   // column 5
};
static_assert(sizeof(CsItemMng::sRANK) == 4);
static_assert(offsetof(CsItemMng::sRANK, nRank) == 2);

// A sub-category text as the file stores it.
struct CsItemMng::sSUB_CATEGORY_TEXT {
    wchar_t szText[64];
};
static_assert(sizeof(CsItemMng::sSUB_CATEGORY_TEXT) == 128);

// An item exchange (sheet "Item_Exchange").
struct CsItemMng::sEXCHANGE {
    int32_t nCol0;        // FindExchange's first value
    uint16_t nCol1;       // the key of the workbook load
    uint16_t nUnfilled6;  // not filled from the workbook
    int32_t nCol2;        // FindExchange's second value
    int32_t aCount[4];    // columns 3, 5, 7, 9
    uint16_t aValue[3];   // values 2 to 4: columns 4, 6, 8
    uint16_t nCol10;
    uint16_t nCountUsed;  // how many of the four counts are not 0
    uint16_t nPad38;
};
static_assert(sizeof(CsItemMng::sEXCHANGE) == 40);
static_assert(offsetof(CsItemMng::sEXCHANGE, nCol1) == 4);
static_assert(offsetof(CsItemMng::sEXCHANGE, nCol2) == 8);
static_assert(offsetof(CsItemMng::sEXCHANGE, aCount) == 12);
static_assert(offsetof(CsItemMng::sEXCHANGE, aValue) == 28);
static_assert(offsetof(CsItemMng::sEXCHANGE, nCol10) == 34);
static_assert(offsetof(CsItemMng::sEXCHANGE, nCountUsed) == 36);

// The options an accessory can roll (sheet "Accessory_Option").
struct CsItemMng::sACCESSORY_OPTION {
    static constexpr int kOptionCount = 16;

    struct sOPTION {
        uint16_t nKind;    // column 3 + 3i
        uint16_t nPad2;
        int32_t nMin;      // column 4 + 3i
        int32_t nMax;      // column 5 + 3i
    };

    int32_t nID;           // column 0
    uint16_t nCol1;
    uint16_t nCol2;
    sOPTION aOption[kOptionCount];
};
static_assert(sizeof(CsItemMng::sACCESSORY_OPTION::sOPTION) == 12);
static_assert(offsetof(CsItemMng::sACCESSORY_OPTION::sOPTION, nMin) == 4);
static_assert(offsetof(CsItemMng::sACCESSORY_OPTION::sOPTION, nMax) == 8);
static_assert(sizeof(CsItemMng::sACCESSORY_OPTION) == 200);
static_assert(offsetof(CsItemMng::sACCESSORY_OPTION, nCol1) == 4);
static_assert(offsetof(CsItemMng::sACCESSORY_OPTION, nCol2) == 6);
static_assert(offsetof(CsItemMng::sACCESSORY_OPTION, aOption) == 8);

// The enchant settings of an accessory (sheet "Accessory_Enchant").
struct CsItemMng::sACCESSORY_ENCHANT {
    int32_t nID;     // column 0
    uint16_t nCol1;
    uint16_t nCol4;
};
static_assert(sizeof(CsItemMng::sACCESSORY_ENCHANT) == 8);
static_assert(offsetof(CsItemMng::sACCESSORY_ENCHANT, nCol1) == 4);
static_assert(offsetof(CsItemMng::sACCESSORY_ENCHANT, nCol4) == 6);

// One entry of the XAI section as the file stores it: 9 bytes, no padding.
#pragma pack(push, 1)
struct CsItemMng::sXAI_RECORD {
    uint32_t nItemCode;  // 0 ends the section
    int32_t nGauge;
    uint8_t nCrystal;
};
#pragma pack(pop)
static_assert(sizeof(CsItemMng::sXAI_RECORD) == 9);
static_assert(offsetof(CsItemMng::sXAI_RECORD, nGauge) == 4);
static_assert(offsetof(CsItemMng::sXAI_RECORD, nCrystal) == 8);
