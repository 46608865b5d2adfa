#pragma once
// The records of the monster table, each the image of its record in "Monster.bin" (little-endian, wide
// texts UTF-16 and zero-terminated, narrow texts code page 949). Fields the client does not interpret are
// named after the column of the development workbook's sheet that fills them ("Monster",
// "Monster_Skill", "Monster_Skill_terms").

#include "client/table/CsMonsterMng.h"

#include <cstddef>
#include <cstdint>

struct CsMonsterMng::sINFO {
    static constexpr int kMarkCount = 8;

    int32_t nID;                // the key
    int32_t nModelId;           // column 2
    wchar_t szName[64];
    wchar_t szSecondName[34];
    uint8_t aUnfilled204[128];  // not filled from the workbook
    uint16_t nCol7;
    uint16_t nCol8;
    uint16_t nCol13;
    uint16_t nPad338;
    int32_t nCol16;
    int32_t nCol18;
    uint16_t nCol20;
    uint16_t nCol22;
    uint16_t nCol24;
    uint16_t nPad354;
    uint16_t nCol26;
    uint16_t nCol28;
    uint16_t nCol30;
    uint16_t nCol32;
    uint16_t nCol34;
    uint16_t nCol36;
    uint16_t nCol38;
    uint16_t nPad370;
    float fScale;               // column 40 × 0.01
    uint16_t nGrade;            // 4: boss effect; 7 and 8: another effect
    uint16_t aMark[kMarkCount]; // columns 194 to 201; the first six are marks of the overhead label
    uint16_t nPad394;
};
static_assert(sizeof(CsMonsterMng::sINFO) == 396);
static_assert(offsetof(CsMonsterMng::sINFO, nModelId) == 4);
static_assert(offsetof(CsMonsterMng::sINFO, szName) == 8);
static_assert(offsetof(CsMonsterMng::sINFO, szSecondName) == 136);
static_assert(offsetof(CsMonsterMng::sINFO, aUnfilled204) == 204);
static_assert(offsetof(CsMonsterMng::sINFO, nCol7) == 332);
static_assert(offsetof(CsMonsterMng::sINFO, nCol13) == 336);
static_assert(offsetof(CsMonsterMng::sINFO, nCol16) == 340);
static_assert(offsetof(CsMonsterMng::sINFO, nCol18) == 344);
static_assert(offsetof(CsMonsterMng::sINFO, nCol20) == 348);
static_assert(offsetof(CsMonsterMng::sINFO, nCol24) == 352);
static_assert(offsetof(CsMonsterMng::sINFO, nCol26) == 356);
static_assert(offsetof(CsMonsterMng::sINFO, nCol38) == 368);
static_assert(offsetof(CsMonsterMng::sINFO, fScale) == 372);
static_assert(offsetof(CsMonsterMng::sINFO, nGrade) == 376);
static_assert(offsetof(CsMonsterMng::sINFO, aMark) == 378);

struct CsMonsterMng::sSKILL {
    static constexpr int kEffectCount = 3;

    uint16_t nID;                    // the key, column 0
    uint16_t nPad2;
    int32_t nCol1;
    int32_t nCol4;
    uint16_t nCol5;
    uint16_t nWarning;               // column 6: 1 switches the monster's warning controls on
    uint16_t nCol11;
    uint16_t nCol12;
    uint16_t nCol13;
    uint16_t nCol14;
    uint16_t nCol17;
    uint16_t nPad26;
    int32_t nCol18;
    int32_t nCol19;
    uint16_t nCol20;
    uint16_t nPad38;
    int32_t nCol21;
    uint16_t nCol22;
    uint16_t nCol23;
    uint16_t nCol24;
    uint16_t aEffectType[kEffectCount];  // columns 25, 27, 29
    int32_t aEffectValue[kEffectCount];  // columns 26, 28, 30; effect k pairs aEffectType[k]
    int32_t nCol31;
    int32_t nCol32;
    float fCol33;
    char szCol34[64];                // all zero when the cell is empty or reads "none"
};
static_assert(sizeof(CsMonsterMng::sSKILL) == 144);
static_assert(offsetof(CsMonsterMng::sSKILL, nCol1) == 4);
static_assert(offsetof(CsMonsterMng::sSKILL, nCol4) == 8);
static_assert(offsetof(CsMonsterMng::sSKILL, nCol5) == 12);
static_assert(offsetof(CsMonsterMng::sSKILL, nWarning) == 14);
static_assert(offsetof(CsMonsterMng::sSKILL, nCol17) == 24);
static_assert(offsetof(CsMonsterMng::sSKILL, nCol18) == 28);
static_assert(offsetof(CsMonsterMng::sSKILL, nCol20) == 36);
static_assert(offsetof(CsMonsterMng::sSKILL, nCol21) == 40);
static_assert(offsetof(CsMonsterMng::sSKILL, nCol22) == 44);
static_assert(offsetof(CsMonsterMng::sSKILL, nCol24) == 48);
static_assert(offsetof(CsMonsterMng::sSKILL, aEffectType) == 50);
static_assert(offsetof(CsMonsterMng::sSKILL, aEffectValue) == 56);
static_assert(offsetof(CsMonsterMng::sSKILL, nCol31) == 68);
static_assert(offsetof(CsMonsterMng::sSKILL, fCol33) == 76);
static_assert(offsetof(CsMonsterMng::sSKILL, szCol34) == 80);

struct CsMonsterMng::sSKILL_TERMS {
    uint16_t nID;    // the key, column 0
    uint16_t nCol2;
    int32_t nCol4;
    uint16_t nCol1;
    uint16_t nCol3;
};
static_assert(sizeof(CsMonsterMng::sSKILL_TERMS) == 12);
static_assert(offsetof(CsMonsterMng::sSKILL_TERMS, nCol2) == 2);
static_assert(offsetof(CsMonsterMng::sSKILL_TERMS, nCol4) == 4);
static_assert(offsetof(CsMonsterMng::sSKILL_TERMS, nCol1) == 8);
static_assert(offsetof(CsMonsterMng::sSKILL_TERMS, nCol3) == 10);
