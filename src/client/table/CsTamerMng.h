#pragma once
// The tamer table: the playable tamer characters (one record per tamer model: names, a type value, five
// numbers and three texts) and the tamer emotions (a name and up to five chat commands each). Always
// created by the table system.
//
// File "TamerList.bin" in the bin folder: a plain section of sTAMER (1500 bytes) and a plain section of
// sEMOTION (204 bytes), each keyed by the int32 at offset 0; a later record of an id replaces the
// earlier one. An emotion's command count is at most five (the commands it has); a larger one makes the
// file malformed.
//
// Workbook mode: sheets "QV_Tamer_List" and "Tamer_Emotion" of the "QV_Tamer_List" workbook, from row 3;
// a row of id 0 is skipped. A missing workbook shows its box once per sheet and loads nothing. For 102
// and 104 a description of 511 units or more shows its box and is left empty (the tamer is stored).

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstddef>
#include <cstdint>

class CsTamerMng : public CsTableBase {
public:
    struct sTAMER {
        int32_t nTamerID;        // the key
        wchar_t szName[64];
        char szNarrow[64];       // code page 949
        uint8_t nType;           // other tables key the tamer's values by it
        uint8_t aPad197[3];
        int32_t aValue[5];       // columns 7, 11, 15, 19 and 23
        wchar_t szDesc[512];
        wchar_t szText28[64];
        wchar_t szText29[64];
    };

    struct sEMOTION {
        static constexpr int kMaxCommands = 5;

        int32_t nEmotionID;      // the key
        wchar_t szName[16];
        wchar_t szCommand[kMaxCommands][16];
        int32_t nCol7;
        uint8_t nCommandCount;   // how many of the commands begin with "/": the first that many are used
        uint8_t aPad201[3];
    };

    // The emotion, in ascending id order, that has the text among its first command-count commands
    // (exact comparison, case included), with the command's position (0 to 4) in nIndex; null when
    // none has it (nIndex is then left as it was).
    const sEMOTION* FindEmotionByCommand(const wchar_t* szText, int32_t& nIndex) const;

    // Tamer id to tamer; FindRecord on it finds a tamer.
    const CsRecordMap<sTAMER>& GetTamerMap() const { return m_mapTamer; }
    // Emotion id to emotion.
    const CsRecordMap<sEMOTION>& GetEmotionMap() const { return m_mapEmotion; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "TamerList.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadExcel() override;

private:
    void _LoadTamerExcel(const char* szPath);
    void _LoadEmotionExcel(const char* szPath);

    CsRecordMap<sTAMER> m_mapTamer;
    CsRecordMap<sEMOTION> m_mapEmotion;
};

static_assert(sizeof(CsTamerMng::sTAMER) == 1500);
static_assert(offsetof(CsTamerMng::sTAMER, szName) == 4);
static_assert(offsetof(CsTamerMng::sTAMER, szNarrow) == 132);
static_assert(offsetof(CsTamerMng::sTAMER, nType) == 196);
static_assert(offsetof(CsTamerMng::sTAMER, aValue) == 200);
static_assert(offsetof(CsTamerMng::sTAMER, szDesc) == 220);
static_assert(offsetof(CsTamerMng::sTAMER, szText28) == 1244);
static_assert(offsetof(CsTamerMng::sTAMER, szText29) == 1372);
static_assert(sizeof(CsTamerMng::sEMOTION) == 204);
static_assert(offsetof(CsTamerMng::sEMOTION, szName) == 4);
static_assert(offsetof(CsTamerMng::sEMOTION, szCommand) == 36);
static_assert(offsetof(CsTamerMng::sEMOTION, nCol7) == 196);
static_assert(offsetof(CsTamerMng::sEMOTION, nCommandCount) == 200);

extern CsTamerMng* g_pTamerMng;
