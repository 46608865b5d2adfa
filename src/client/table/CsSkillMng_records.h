#pragma once
// The records of the skill table, each the image of its record in "Skill.bin" (little-endian, wide texts
// UTF-16 and zero-terminated). Fields the client does not interpret are named after the column of the
// development workbook that fills them.

#include "client/table/CsSkillMng.h"

#include <cstddef>
#include <cstdint>

// Effect i (0 to 2) of a skill; item records that name a skill code apply these three effects.
struct CsSkillMng::sAPPLY {
    int32_t nType;      // effect type (column 8+8i)
    int32_t nCol9;      // column 9+8i (filled from the creature list only)
    int32_t nValue;     // effect value (column 10+8i)
    int32_t nCol11;     // column 11+8i
    uint16_t nCol12;    // column 12+8i
    uint16_t nSubType;  // effect sub-type (column 6+8i)
    uint16_t nCol32;    // column 32+i
    uint16_t nPad;
};
static_assert(sizeof(CsSkillMng::sAPPLY) == 24);
static_assert(offsetof(CsSkillMng::sAPPLY, nValue) == 8);
static_assert(offsetof(CsSkillMng::sAPPLY, nCol12) == 16);
static_assert(offsetof(CsSkillMng::sAPPLY, nSubType) == 18);
static_assert(offsetof(CsSkillMng::sAPPLY, nCol32) == 20);

struct CsSkillMng::sINFO {
    int32_t nCode;              // skill code, the key
    wchar_t szName[32];
    wchar_t szDesc[256];        // may hold line feeds
    sAPPLY aApply[3];
    uint16_t nCol30;
    uint16_t nCol31;
    uint16_t nCol35;
    uint16_t nCol37;
    uint16_t nCol39;
    uint16_t nUseRequire1;      // a creature skill is refused (message 14007) below this value
    uint16_t nUseRequire2;      // refused (message 13003) below this value
    uint16_t nCol43;
    uint16_t nCol44;
    uint16_t nRangeMode;        // 1: the range scales with the user's model size
    float fRange;               // world units
    float fRange49;             // column 49 as a share of the range
    float fRange50;
    float fRange51;
    uint16_t nCol52;
    uint16_t nPad690;
    float fCol53;               // column 53 in thousandths
    float fDurationSeconds;     // first duration: seconds beyond the whole days
    uint16_t nDurationDays;     // first duration: whole days
    uint16_t nPad702;
    float fCol56;
    float fCooldownMs;          // cooldown: milliseconds beyond the whole days
    uint16_t nCooldownDays;     // cooldown: whole days
    uint16_t nPad714;
    float fCol64;
    float fCol65;
    uint16_t nCol67;
    uint16_t nRequiredValue;    // the user's current value must reach it
    uint16_t nCol59;
    uint16_t nCol60;
    uint16_t nItemRequire;      // non-zero: the inventory must hold nItemCount of item type 70 (message 30686)
    uint16_t nItemCount;

    // The icon number (column 31): thousands select the skill sheet, the remainder the cell; 50000-50002
    // stand for the portraits of mercenary slots 0-2.
    uint16_t GetIconNumber() const { return nCol31; }
    // The skill kind (column 30) selects the handler that uses the skill.
    uint16_t GetSkillKind() const { return nCol30; }
};
static_assert(sizeof(CsSkillMng::sINFO) == 736);
static_assert(offsetof(CsSkillMng::sINFO, szName) == 4);
static_assert(offsetof(CsSkillMng::sINFO, szDesc) == 68);
static_assert(offsetof(CsSkillMng::sINFO, aApply) == 580);
static_assert(offsetof(CsSkillMng::sINFO, nCol30) == 652);
static_assert(offsetof(CsSkillMng::sINFO, nUseRequire1) == 662);
static_assert(offsetof(CsSkillMng::sINFO, nRangeMode) == 670);
static_assert(offsetof(CsSkillMng::sINFO, fRange) == 672);
static_assert(offsetof(CsSkillMng::sINFO, fRange51) == 684);
static_assert(offsetof(CsSkillMng::sINFO, nCol52) == 688);
static_assert(offsetof(CsSkillMng::sINFO, fCol53) == 692);
static_assert(offsetof(CsSkillMng::sINFO, fDurationSeconds) == 696);
static_assert(offsetof(CsSkillMng::sINFO, nDurationDays) == 700);
static_assert(offsetof(CsSkillMng::sINFO, fCol56) == 704);
static_assert(offsetof(CsSkillMng::sINFO, fCooldownMs) == 708);
static_assert(offsetof(CsSkillMng::sINFO, nCooldownDays) == 712);
static_assert(offsetof(CsSkillMng::sINFO, fCol64) == 716);
static_assert(offsetof(CsSkillMng::sINFO, nCol67) == 724);
static_assert(offsetof(CsSkillMng::sINFO, nRequiredValue) == 726);
static_assert(offsetof(CsSkillMng::sINFO, nCol59) == 728);
static_assert(offsetof(CsSkillMng::sINFO, nItemRequire) == 732);
static_assert(offsetof(CsSkillMng::sINFO, nItemCount) == 734);

struct CsSkillMng::sTAMER_SKILL {
    uint16_t nIndex;       // tamer skill index, the key
    uint16_t nPad2;
    int32_t nSkillCode;    // a key of the skill map
    uint16_t nCol3;
    uint16_t nPad10;
    int32_t nCol4;
    int32_t nCol6;
    int32_t nCol8;
    int32_t nCol9;
    uint16_t nCol10;
    uint16_t nAreaRule;    // 1: the area rule applies
    uint16_t nAreaKind;    // 1: refused in the listed maps; 2: allowed only in the listed maps
    uint16_t nPad34;

    // What skill use reads of the columns: the use type (2 or 3) with its sub-type (1 to 3), the effect
    // id (9801 opens the jump booster window) and the flag that refuses the skill in battle.
    int32_t GetUseType() const { return nCol3; }
    int32_t GetUseSubType() const { return nCol4; }
    int32_t GetEffectID() const { return nCol6; }
    bool IsNotInBattle() const { return nCol10 != 0; }
    bool IsAreaLimited() const { return nAreaRule != 0; }
};
static_assert(sizeof(CsSkillMng::sTAMER_SKILL) == 36);
static_assert(offsetof(CsSkillMng::sTAMER_SKILL, nSkillCode) == 4);
static_assert(offsetof(CsSkillMng::sTAMER_SKILL, nCol3) == 8);
static_assert(offsetof(CsSkillMng::sTAMER_SKILL, nCol4) == 12);
static_assert(offsetof(CsSkillMng::sTAMER_SKILL, nCol9) == 24);
static_assert(offsetof(CsSkillMng::sTAMER_SKILL, nCol10) == 28);
static_assert(offsetof(CsSkillMng::sTAMER_SKILL, nAreaRule) == 30);
static_assert(offsetof(CsSkillMng::sTAMER_SKILL, nAreaKind) == 32);

struct CsSkillMng::sAREA_CHECK {
    static constexpr int kMapCount = 30;

    int32_t nIndex;              // tamer skill index, the key
    uint16_t aMapId[kMapCount];  // 0: unused entry
};
static_assert(sizeof(CsSkillMng::sAREA_CHECK) == 64);
static_assert(offsetof(CsSkillMng::sAREA_CHECK, aMapId) == 4);
