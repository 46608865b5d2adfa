#pragma once
// The records of the creature table, each the image of its record in the creature files (little-endian,
// wide texts UTF-16 and zero-terminated, narrow texts code page 949). Fields the client does not
// interpret are named after the column of the development workbook that fills them.

#include "client/table/CsPelkoMng.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct CsPelkoMng::sINFO {
    struct sPAIR {
        uint32_t nFirst;   // column 48 + 4i
        int32_t nSecond;   // column 51 + 4i
    };

    uint32_t nId;              // creature id, the key
    uint32_t nModelId;
    wchar_t szName[64];
    char szCol5[64];           // narrow name (the sound folder)
    float fCol6;
    wchar_t szCol7[64];        // wide effect name
    int32_t nEvoType;          // 11 to 16: special evolution types
    int32_t nAttribute;        // 1 to 5, see GetAttributeMatchup
    int32_t nCol15;
    int32_t nCol17;
    int32_t nCol19;
    int32_t nCol21;
    int32_t aNature[3];        // nature values (16 to 26), see GetNatureMatchup
    uint32_t nCol28;
    int16_t aCol29[10];        // columns 29 to 38
    uint8_t nCol40;
    uint8_t nPad393;
    int16_t nCol42;
    sPAIR aCol48[4];
    float aDistance[3];        // display distances (300 by default)
    wchar_t szCol81[64];
    int32_t nStatusMark;

    static constexpr int kSkillSlots = 4;
    // The skill code in one of the form's four skill slots (the first value of pair i).
    uint32_t GetSkillCode(int nSlot) const { return aCol48[nSlot].nFirst; }

    // Evolution types 11 to 16 are the special ones; 16 is also tested on its own.
    bool IsSpecialEvoType() const { return nEvoType >= 11 && nEvoType <= 16; }
    bool IsEvoType16() const { return nEvoType == 16; }

    // What the partner object reads besides the formulas' fields: the creature type is the evolution
    // type column; the sound folder is the narrow name; the change effect the wide effect name; the body
    // range, which an attacker adds to its reach, the short of column 42.
    int32_t GetCreatureType() const { return nEvoType; }
    const char* GetSoundDir() const { return szCol5; }
    const wchar_t* GetChangeEffectName() const { return szCol7; }
    int16_t GetBodyRangeValue() const { return nCol42; }
    // Walk, run and battle-run distance (0 walk, 1 run, 2 battle run); 300 when the table left it empty.
    float GetDistance(int nIndex) const { return aDistance[nIndex] > 0.0f ? aDistance[nIndex] : 300.0f; }
};
// The distance of a form that may be missing: 300 without one.
inline float DistanceOf(const CsPelkoMng::sINFO* pInfo, int nIndex)
{
    return pInfo != nullptr ? pInfo->GetDistance(nIndex) : 300.0f;
}

static_assert(sizeof(CsPelkoMng::sINFO::sPAIR) == 8);
static_assert(sizeof(CsPelkoMng::sINFO) == 572);
static_assert(offsetof(CsPelkoMng::sINFO, nModelId) == 4);
static_assert(offsetof(CsPelkoMng::sINFO, szName) == 8);
static_assert(offsetof(CsPelkoMng::sINFO, szCol5) == 136);
static_assert(offsetof(CsPelkoMng::sINFO, fCol6) == 200);
static_assert(offsetof(CsPelkoMng::sINFO, szCol7) == 204);
static_assert(offsetof(CsPelkoMng::sINFO, nEvoType) == 332);
static_assert(offsetof(CsPelkoMng::sINFO, nAttribute) == 336);
static_assert(offsetof(CsPelkoMng::sINFO, nCol15) == 340);
static_assert(offsetof(CsPelkoMng::sINFO, nCol21) == 352);
static_assert(offsetof(CsPelkoMng::sINFO, aNature) == 356);
static_assert(offsetof(CsPelkoMng::sINFO, nCol28) == 368);
static_assert(offsetof(CsPelkoMng::sINFO, aCol29) == 372);
static_assert(offsetof(CsPelkoMng::sINFO, nCol40) == 392);
static_assert(offsetof(CsPelkoMng::sINFO, nCol42) == 394);
static_assert(offsetof(CsPelkoMng::sINFO, aCol48) == 396);
static_assert(offsetof(CsPelkoMng::sINFO, aDistance) == 428);
static_assert(offsetof(CsPelkoMng::sINFO, szCol81) == 440);
static_assert(offsetof(CsPelkoMng::sINFO, nStatusMark) == 568);

struct CsPelkoMng::sRIDE {
    struct sPAIR {
        int32_t nFirst;    // column 13 + 2i
        int32_t nSecond;   // column 14 + 2i
    };

    int32_t nId;             // creature id, the key
    int32_t nCol2;
    float fCol18;            // column 18 × 0.01
    wchar_t szCol12[512];
    int32_t nCol17;
    uint8_t aUnused[4];      // not filled by the workbook
    sPAIR aCol13[2];

    // The model shown while ridden (0: the creature's own) and the ride kind (1 to 9: the rider's pose).
    int32_t GetRideModelId() const { return nCol2; }
    int32_t GetRideKind() const { return nCol17; }
};
static_assert(sizeof(CsPelkoMng::sRIDE) == 1060);
static_assert(offsetof(CsPelkoMng::sRIDE, nCol2) == 4);
static_assert(offsetof(CsPelkoMng::sRIDE, fCol18) == 8);
static_assert(offsetof(CsPelkoMng::sRIDE, szCol12) == 12);
static_assert(offsetof(CsPelkoMng::sRIDE, nCol17) == 1036);
static_assert(offsetof(CsPelkoMng::sRIDE, aUnused) == 1040);
static_assert(offsetof(CsPelkoMng::sRIDE, aCol13) == 1044);

struct CsPelkoMng::sATTRIBUTE_TYPE {
    int32_t nId;          // the key
    char szName[128];
    int32_t nCol3;
    int32_t nCol4;
    int32_t nCol5;
    int32_t nCol6;
};
static_assert(sizeof(CsPelkoMng::sATTRIBUTE_TYPE) == 148);
static_assert(offsetof(CsPelkoMng::sATTRIBUTE_TYPE, szName) == 4);
static_assert(offsetof(CsPelkoMng::sATTRIBUTE_TYPE, nCol3) == 132);
static_assert(offsetof(CsPelkoMng::sATTRIBUTE_TYPE, nCol6) == 144);

struct CsPelkoMng::sNATURE_TYPE {
    int32_t nId;          // the key
    char szName[128];
    int32_t nCol3;
    int32_t nCol4;
    int32_t nCol5;
    int32_t nCol6;
    float fCol7;
};
static_assert(sizeof(CsPelkoMng::sNATURE_TYPE) == 152);
static_assert(offsetof(CsPelkoMng::sNATURE_TYPE, szName) == 4);
static_assert(offsetof(CsPelkoMng::sNATURE_TYPE, nCol3) == 132);
static_assert(offsetof(CsPelkoMng::sNATURE_TYPE, fCol7) == 148);

struct CsPelkoMng::sELEMENT {
    int32_t nId;          // the key
    wchar_t szName[64];
    uint16_t nCol3;
    wchar_t szDesc[512];  // option description
    uint16_t nPad1158;
};
static_assert(sizeof(CsPelkoMng::sELEMENT) == 1160);
static_assert(offsetof(CsPelkoMng::sELEMENT, szName) == 4);
static_assert(offsetof(CsPelkoMng::sELEMENT, nCol3) == 132);
static_assert(offsetof(CsPelkoMng::sELEMENT, szDesc) == 134);

struct CsPelkoMng::sEXCEPTION {
    int32_t nId;          // creature id, the key
    wchar_t szName[64];
};
static_assert(sizeof(CsPelkoMng::sEXCEPTION) == 132);
static_assert(offsetof(CsPelkoMng::sEXCEPTION, szName) == 4);

struct CsPelkoMng::sBOOK_DECK {
    static constexpr int kConditionCount = 3;

    uint16_t nId;                       // deck id, the key
    wchar_t szName[64];
    wchar_t szDesc[512];
    uint16_t aValue1[kConditionCount];  // value 1 of condition k: column 6 + 6k
    uint16_t aValue2[kConditionCount];  // column 7 + 6k
    uint16_t aValue3[kConditionCount];  // column 8 + 6k
    uint16_t aValue4[kConditionCount];  // column 9 + 6k
    uint16_t nPad1178;
    int32_t aValue5[kConditionCount];   // column 10 + 6k
    int32_t aValue6[kConditionCount];   // column 11 + 6k
};
static_assert(sizeof(CsPelkoMng::sBOOK_DECK) == 1204);
static_assert(offsetof(CsPelkoMng::sBOOK_DECK, szName) == 2);
static_assert(offsetof(CsPelkoMng::sBOOK_DECK, szDesc) == 130);
static_assert(offsetof(CsPelkoMng::sBOOK_DECK, aValue1) == 1154);
static_assert(offsetof(CsPelkoMng::sBOOK_DECK, aValue2) == 1160);
static_assert(offsetof(CsPelkoMng::sBOOK_DECK, aValue3) == 1166);
static_assert(offsetof(CsPelkoMng::sBOOK_DECK, aValue4) == 1172);
static_assert(offsetof(CsPelkoMng::sBOOK_DECK, aValue5) == 1180);
static_assert(offsetof(CsPelkoMng::sBOOK_DECK, aValue6) == 1192);

struct CsPelkoMng::sCOMPOSITION {
    int32_t nCol3;
    wchar_t szCol4[64];
    int32_t nCol5;
    int32_t nCol6;
    wchar_t szCol7[64];
};
static_assert(sizeof(CsPelkoMng::sCOMPOSITION) == 268);
static_assert(offsetof(CsPelkoMng::sCOMPOSITION, szCol4) == 4);
static_assert(offsetof(CsPelkoMng::sCOMPOSITION, nCol5) == 132);
static_assert(offsetof(CsPelkoMng::sCOMPOSITION, nCol6) == 136);
static_assert(offsetof(CsPelkoMng::sCOMPOSITION, szCol7) == 140);

struct CsPelkoMng::sCOMPOSITION_DECK {
    uint16_t nId = 0;
    wchar_t szName[64] = {};   // empty for a deck read from the file
    std::vector<sCOMPOSITION> vecEntry;
};

struct CsPelkoMng::sDATA_EXCHANGE {
    int32_t nCol0;
    int32_t nGroupId;
    int32_t nCol2;
    char szCol3[260];
    int16_t nCol4;
    int16_t nCol5;
};
static_assert(sizeof(CsPelkoMng::sDATA_EXCHANGE) == 276);
static_assert(offsetof(CsPelkoMng::sDATA_EXCHANGE, nGroupId) == 4);
static_assert(offsetof(CsPelkoMng::sDATA_EXCHANGE, nCol2) == 8);
static_assert(offsetof(CsPelkoMng::sDATA_EXCHANGE, szCol3) == 12);
static_assert(offsetof(CsPelkoMng::sDATA_EXCHANGE, nCol4) == 272);
static_assert(offsetof(CsPelkoMng::sDATA_EXCHANGE, nCol5) == 274);
