#pragma once
// The records of the seal master table, each the image of its record in "MasterCard.bin" (little-endian,
// wide texts UTF-16 and zero-terminated). Fields the client does not interpret are named after the column
// of the development workbook that fills them.

#include "client/table/CsZavoViruziMng.h"

#include <cstddef>
#include <cstdint>

struct CsZavoViruziMng::sMASTER_SEAL {
    static constexpr int kGradeCount = 6;

    // One grade of the seal. The seal windows give a registered count the grade of the first block
    // (1 to 5) whose count it does not reach, grade 5 past them all.
    struct sGRADE {
        int32_t nPelkoId;     // the creature of the seal, the same in all six blocks
        uint16_t nCol7;
        uint16_t nSealCount;  // registered seals the grade needs
        uint16_t nPad8;
        uint16_t nValue1;     // the seal's first grade value
        uint16_t nValue2;     // the seal's second grade value
        uint16_t nCol11;
        uint16_t nCol12;
        uint16_t nPad18;
    };

    int32_t nId;
    wchar_t szName[64];
    int32_t nModelId;
    uint16_t nCol3;
    uint16_t nPad138;
    int32_t nCol4;
    uint16_t nScale;          // display scale in percent
    uint16_t nPad146;
    sGRADE aGrade[kGradeCount];

    // The key of the seal map.
    uint32_t GetKey() const { return static_cast<uint32_t>(aGrade[0].nPelkoId); }
    // The grade of a registered count: -1 for none, else 0 to 5.
    int GetGrade(int nCount) const;
};
static_assert(sizeof(CsZavoViruziMng::sMASTER_SEAL::sGRADE) == 20);
static_assert(offsetof(CsZavoViruziMng::sMASTER_SEAL::sGRADE, nCol7) == 4);
static_assert(offsetof(CsZavoViruziMng::sMASTER_SEAL::sGRADE, nSealCount) == 6);
static_assert(offsetof(CsZavoViruziMng::sMASTER_SEAL::sGRADE, nValue1) == 10);
static_assert(offsetof(CsZavoViruziMng::sMASTER_SEAL::sGRADE, nValue2) == 12);
static_assert(offsetof(CsZavoViruziMng::sMASTER_SEAL::sGRADE, nCol11) == 14);
static_assert(offsetof(CsZavoViruziMng::sMASTER_SEAL::sGRADE, nCol12) == 16);
static_assert(sizeof(CsZavoViruziMng::sMASTER_SEAL) == 268);
static_assert(offsetof(CsZavoViruziMng::sMASTER_SEAL, szName) == 4);
static_assert(offsetof(CsZavoViruziMng::sMASTER_SEAL, nModelId) == 132);
static_assert(offsetof(CsZavoViruziMng::sMASTER_SEAL, nCol3) == 136);
static_assert(offsetof(CsZavoViruziMng::sMASTER_SEAL, nCol4) == 140);
static_assert(offsetof(CsZavoViruziMng::sMASTER_SEAL, nScale) == 144);
static_assert(offsetof(CsZavoViruziMng::sMASTER_SEAL, aGrade) == 148);

struct CsZavoViruziMng::sSEAL_LEADER {
    int32_t nId;          // the key
    int32_t nModelId;
    uint16_t nCol3;
    uint16_t nPad10;
    int32_t aCol4[8];     // columns 4 to 11
};
static_assert(sizeof(CsZavoViruziMng::sSEAL_LEADER) == 44);
static_assert(offsetof(CsZavoViruziMng::sSEAL_LEADER, nModelId) == 4);
static_assert(offsetof(CsZavoViruziMng::sSEAL_LEADER, nCol3) == 8);
static_assert(offsetof(CsZavoViruziMng::sSEAL_LEADER, aCol4) == 12);

struct CsZavoViruziMng::sSEAL_LEADER_ABILITY {
    uint16_t nId;             // the key
    uint16_t nPad2;
    int32_t aAbility[3][3];   // triple t: columns 2 + 3t, 3 + 3t, 4 + 3t
};
static_assert(sizeof(CsZavoViruziMng::sSEAL_LEADER_ABILITY) == 40);
static_assert(offsetof(CsZavoViruziMng::sSEAL_LEADER_ABILITY, aAbility) == 4);

struct CsZavoViruziMng::sSEAL_FILTER {
    uint32_t nFirst;
    uint32_t nSecond;
    uint32_t nThird;   // a seal key
};
static_assert(sizeof(CsZavoViruziMng::sSEAL_FILTER) == 12);
static_assert(offsetof(CsZavoViruziMng::sSEAL_FILTER, nSecond) == 4);
static_assert(offsetof(CsZavoViruziMng::sSEAL_FILTER, nThird) == 8);
