#pragma once
// The records of the NPC table. sNPC_RECORD, sMODEL_INFO and sNPC_EVENT are the images of their records
// in "Npc.bin" (little-endian, texts UTF-16). Fields the client does not interpret are named after the
// column of the development workbook that fills them.

#include "client/table/CsNpcMng.h"
#include "client/table/sNPC_EXTRA_BASE.h"
#include "client/table/sNPC_TYPE_BASE.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct CsNpcMng::sNPC_RECORD {
    int32_t nNpcID;       // the key
    int32_t nMapID;
    int32_t nType;        // the function record's type number
    int32_t nCol3;        // the map windows leave out NPCs whose value is 1
    int32_t nFlags;       // 3 for a new record; the map windows show an NPC only with the flag of value 2
    int32_t nModelID;
    wchar_t szName[32];
    wchar_t szTitle[32];  // shown with the name above the NPC
    wchar_t szTalk[512];
};
static_assert(sizeof(CsNpcMng::sNPC_RECORD) == 1176);
static_assert(offsetof(CsNpcMng::sNPC_RECORD, nMapID) == 4);
static_assert(offsetof(CsNpcMng::sNPC_RECORD, nType) == 8);
static_assert(offsetof(CsNpcMng::sNPC_RECORD, nCol3) == 12);
static_assert(offsetof(CsNpcMng::sNPC_RECORD, nFlags) == 16);
static_assert(offsetof(CsNpcMng::sNPC_RECORD, nModelID) == 20);
static_assert(offsetof(CsNpcMng::sNPC_RECORD, szName) == 24);
static_assert(offsetof(CsNpcMng::sNPC_RECORD, szTitle) == 88);
static_assert(offsetof(CsNpcMng::sNPC_RECORD, szTalk) == 152);

struct CsNpcMng::sNPC : sNPC_RECORD {
    // A new NPC: stored part zeroed but its flags (3), no function record, no extra.
    sNPC();
    sNPC(const sNPC&) = delete;
    sNPC& operator=(const sNPC&) = delete;

    // Replaces the function record by a new one for nType (none for 17 and numbers outside 0-24).
    void CreateTypeRecord();
    // Empties and frees the function record.
    void DeleteTypeRecord();
    // The extra of a kind: for kind 0 the quest extra, made (with its default visibility) when there is
    // none yet; null for any other kind.
    sNPC_EXTRA_QUEST* GetExtra(int32_t nKind);
    // Frees the function record, then the extra.
    void DeleteExtras();
    // Zeroes the id, map id and model id, empties the three texts and frees the extra; the type number
    // and the two values after it stay.
    void Reset();

    // The function record, or null (type 17 and unknown numbers have none).
    sNPC_TYPE_BASE* GetTypeRecord() const { return m_pType.get(); }
    const sNPC_EXTRA_QUEST* GetQuestExtra() const { return m_pExtra.get(); }

private:
    std::unique_ptr<sNPC_TYPE_BASE> m_pType;
    std::unique_ptr<sNPC_EXTRA_QUEST> m_pExtra;  // the one extra slot (kind 0)
};

struct CsNpcMng::sMODEL_INFO {
    int32_t nModelID;  // the key
    int16_t nCol2;
    int16_t nCol3;
    int16_t nCol4;
    wchar_t szName[64];
    uint16_t nPad138;
};
static_assert(sizeof(CsNpcMng::sMODEL_INFO) == 140);
static_assert(offsetof(CsNpcMng::sMODEL_INFO, nCol2) == 4);
static_assert(offsetof(CsNpcMng::sMODEL_INFO, nCol3) == 6);
static_assert(offsetof(CsNpcMng::sMODEL_INFO, nCol4) == 8);
static_assert(offsetof(CsNpcMng::sMODEL_INFO, szName) == 10);
static_assert(offsetof(CsNpcMng::sMODEL_INFO, nPad138) == 138);

struct CsNpcMng::sNPC_EVENT {
    struct sENTRY {
        int32_t nValue;   // column 9 + 4k
        int16_t nValue2;  // column 12 + 4k
        uint16_t nPad;
    };

    int32_t nEventID;  // the key
    int16_t nCol4;
    uint16_t nPad6;
    int32_t nCol5;
    int32_t nCol7;
    int32_t nCol8;
    sENTRY aEntry[5];
};
static_assert(sizeof(CsNpcMng::sNPC_EVENT) == 60);
static_assert(offsetof(CsNpcMng::sNPC_EVENT, nCol4) == 4);
static_assert(offsetof(CsNpcMng::sNPC_EVENT, nCol5) == 8);
static_assert(offsetof(CsNpcMng::sNPC_EVENT, nCol7) == 12);
static_assert(offsetof(CsNpcMng::sNPC_EVENT, nCol8) == 16);
static_assert(offsetof(CsNpcMng::sNPC_EVENT, aEntry) == 20);
static_assert(sizeof(CsNpcMng::sNPC_EVENT::sENTRY) == 8);
static_assert(offsetof(CsNpcMng::sNPC_EVENT::sENTRY, nValue2) == 4);
