#pragma once
// The records of the quest table. The entry records and the quest head are images of their bytes in
// "Quest.bin" (little-endian, texts UTF-16); the quest itself (sINFO) is built from them. Fields the
// client does not interpret are named after the column of the development workbook that fills them.

#include "client/table/CsQuestMng.h"

#include <cstddef>
#include <cstdint>

// The head of a quest in the file. Its fields follow each other without alignment, so it is packed.
#pragma pack(push, 1)
struct CsQuestMng::sFILE_HEAD {
    uint32_t nQuestID;
    int32_t nValue1;
    int32_t nValue2;
    int16_t nValue3;
    int32_t nValue4;
    int32_t nValue5;
    int32_t nValue6;
    uint8_t nKeep;             // not 0: the quest is stored
    uint8_t nFlag8;
    uint8_t nFlag9;
    int32_t nKind;
    int32_t nValue11;
    int32_t nFirstNpc;         // column 12
    int32_t nTargetNpcChoice;  // column 13
    int32_t nSecondNpc;        // column 14
};
#pragma pack(pop)
static_assert(sizeof(CsQuestMng::sFILE_HEAD) == 49);
static_assert(offsetof(CsQuestMng::sFILE_HEAD, nValue3) == 12);
static_assert(offsetof(CsQuestMng::sFILE_HEAD, nValue4) == 14);
static_assert(offsetof(CsQuestMng::sFILE_HEAD, nValue6) == 22);
static_assert(offsetof(CsQuestMng::sFILE_HEAD, nKeep) == 26);
static_assert(offsetof(CsQuestMng::sFILE_HEAD, nFlag9) == 28);
static_assert(offsetof(CsQuestMng::sFILE_HEAD, nKind) == 29);
static_assert(offsetof(CsQuestMng::sFILE_HEAD, nValue11) == 33);
static_assert(offsetof(CsQuestMng::sFILE_HEAD, nFirstNpc) == 37);
static_assert(offsetof(CsQuestMng::sFILE_HEAD, nTargetNpcChoice) == 41);
static_assert(offsetof(CsQuestMng::sFILE_HEAD, nSecondNpc) == 45);

// Type 0: the item of that id and count is handed to the player when the quest is taken.
struct CsQuestMng::sGIVE_ITEM {
    int32_t nType;
    int32_t nItemID;
    int32_t nCount;
};
static_assert(sizeof(CsQuestMng::sGIVE_ITEM) == 12);
static_assert(offsetof(CsQuestMng::sGIVE_ITEM, nItemID) == 4);
static_assert(offsetof(CsQuestMng::sGIVE_ITEM, nCount) == 8);

// Type 0: quest a is completed; type 1: a level of at least a; type 2: item a is held.
struct CsQuestMng::sPRECONDITION {
    int32_t nType;
    int32_t nA;
    int32_t nB;
};
static_assert(sizeof(CsQuestMng::sPRECONDITION) == 12);
static_assert(offsetof(CsQuestMng::sPRECONDITION, nA) == 4);
static_assert(offsetof(CsQuestMng::sPRECONDITION, nB) == 8);

struct CsQuestMng::sCONDITION_RECORD {
    int32_t nA;
    int32_t nB;
    int32_t nTarget;
    int32_t nD;
    int32_t nE;
    int32_t nF;
};
static_assert(sizeof(CsQuestMng::sCONDITION_RECORD) == 24);
static_assert(offsetof(CsQuestMng::sCONDITION_RECORD, nTarget) == 8);
static_assert(offsetof(CsQuestMng::sCONDITION_RECORD, nD) == 12);
static_assert(offsetof(CsQuestMng::sCONDITION_RECORD, nF) == 20);

// A completion condition: done when the progress has reached the target.
struct CsQuestMng::sCONDITION {
    int32_t nA;
    int32_t nB;        // the achievement table takes the first condition's b as its quest value
    int32_t nTarget;
    int32_t nProgress; // 0 when the entry is made
    int32_t nD;
    int32_t nE;
    int32_t nF;
};

// Kind 0: money (value); kind 2: the item of id `value` and count; kinds 1 and 3: other rewards.
struct CsQuestMng::sREWARD {
    int32_t nA;
    int32_t nKind;
    int32_t nValue;
    int32_t nCount;
};
static_assert(sizeof(CsQuestMng::sREWARD) == 16);
static_assert(offsetof(CsQuestMng::sREWARD, nKind) == 4);
static_assert(offsetof(CsQuestMng::sREWARD, nValue) == 8);
static_assert(offsetof(CsQuestMng::sREWARD, nCount) == 12);

struct CsQuestMng::sINFO {
    // True when the quest's kind is the value (the game tests kinds 5 and 7).
    bool IsKind(int32_t nValue) const { return nKind == nValue; }

    uint32_t nQuestID = 0;
    int32_t nValue1 = 0;
    int32_t nValue2 = 0;
    int16_t nValue3 = 1;
    int32_t nValue4 = -1;
    int32_t nValue5 = -1;
    int32_t nValue6 = 0;
    bool bKeep = false;
    bool bFlag8 = false;
    bool bFlag9 = false;
    int32_t nKind = 0;
    // 0: the first NPC is the quest's target NPC (whose quest mark the player's quest data updates);
    // 1: the second NPC; any other value: none.
    int32_t nTargetNpcChoice = 0;
    int32_t nSecondNpc = 0;
    wchar_t szTabTitle[80] = {};
    wchar_t szTitle[80] = {};
    wchar_t szBody[2048] = {};
    wchar_t szShort[128] = {};
    wchar_t szHelper[512] = {};
    wchar_t szProgress[320] = {};
    wchar_t szCompletion[700] = {};
    wchar_t szExpert[320] = {};
    int32_t nValue11 = 0;
    int32_t nFirstNpc = 0;
    GiveItemList listGiveItem;
    PreconditionList listPrecondition;
    ConditionList listCondition;
    RewardList listReward;
    int32_t aTrailing[kMaxTrailingValues] = {};
};
