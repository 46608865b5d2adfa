#pragma once
// The talk table: the partner creature's talk lines per situation, event talk lines, the message table
// (message boxes, notices and chat lines by code), the tips the partner says in speech balloons and the
// tips of the loading screen. Always created by the table system.
//
// File "Talk.bin", five sections in this order, each an int32 count and its entries:
//   1. creature talk: per entry an int32 key, then sTALK;
//   2. event talk:    per entry an int32 key, then sEVENT_TALK;
//   3. messages:      per entry sMESSAGE alone, keyed by its code (its first int32);
//   4. creature tips: per entry an int32 key, then sPELKO_TIP;
//   5. tips:          per entry an int32 key, then sTIP.
// A later entry of a key replaces the earlier one.
//
// Message texts and creature tip texts get their escaped line breaks (backslash, n) turned into line
// feeds while they load, as the development workbook's reader does, so both sources give the same text.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstddef>
#include <cstdint>

class CsTalkMng : public CsTableBase {
public:
    struct sTALK {
        int32_t nOption;           // bits 0-3: the talk window's four option switches
        uint16_t nCol2;
        wchar_t szCommon[100];     // the common line
        wchar_t szSituation[100];  // the line of the situation
        uint16_t nPad;
    };
    struct sEVENT_TALK {
        int32_t nID;
        wchar_t szText[200];
    };
    // A message of the message table; PrintMessageByCode shows it by its type.
    struct sMESSAGE {
        int32_t nCode;             // the key
        int32_t nType;             // 1 box, 2 and 5 notice panels, 3 chat line, 4 through message 12000
        int32_t nOption;           // depends on the type
        wchar_t szTitle[16];
        wchar_t szText[256];       // may hold line feeds
        int32_t nNextCode;         // the message shown right after this one; 0 for none
    };
    struct sPELKO_TIP {
        wchar_t szText[200];       // may hold line feeds
    };
    struct sTIP {
        wchar_t szText[200];
        int32_t nLevel;            // level bound: shown only when it is below the asked bound
    };

    // The talk of a situation, or null.
    const sTALK* FindTalk(int32_t nSituation) const;
    // Every talk by its situation (talk id), in id order.
    const CsRecordMap<sTALK>& GetTalkMap() const { return m_mapTalk; }
    // The event talk of an id, or null.
    const sEVENT_TALK* FindEventTalk(int32_t nID) const;
    // The message of a code, or null.
    const sMESSAGE* FindMessage(int32_t nCode) const;

    // The creature tip and the tip of a running number, or null.
    const sPELKO_TIP* FindPelkoTip(int32_t nNumber) const;
    const sTIP* FindTip(int32_t nNumber) const;
    // The text of a creature tip drawn with rand(), or null when there is none.
    const wchar_t* GetRandomPelkoTip() const;
    // A tip drawn with rand() among those whose level bound is below nBound, or null when none is.
    // The loading screen asks with 99.
    const sTIP* GetRandomTip(int32_t nBound) const;

    size_t GetTalkCount() const { return m_mapTalk.size(); }
    size_t GetEventTalkCount() const { return m_mapEventTalk.size(); }
    size_t GetMessageCount() const { return m_mapMessage.size(); }
    size_t GetPelkoTipCount() const { return m_mapPelkoTip.size(); }
    size_t GetTipCount() const { return m_mapTip.size(); }

    // Frees every message.
    void DeleteMessages();
    // Frees every record of the five maps.
    void Delete() override;

protected:
    const char* _GetFileName() const override { return "Talk.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    // The five sheets of "QV_Talk" in the order of the file's sections, two header rows each. Texts by
    // country: 100 and 101 the code-page-949 cells, 102 and 104 the same with a length test (a text over
    // the limit shows its box and stays empty), 103, 105 and 106 the wide cells of the other column.
    bool _LoadExcel() override;

private:
    // The third section (CsTalkMng_message.cpp).
    bool _ReadMessageSection(CsTableReader& kReader);
    void _LoadTalkExcel(const char* szPath);
    void _LoadEventTalkExcel(const char* szPath);
    void _LoadMessageExcel(const char* szPath);
    void _LoadPelkoTipExcel(const char* szPath);
    void _LoadTipExcel(const char* szPath);

    CsRecordMap<sTALK> m_mapTalk;
    CsRecordMap<sEVENT_TALK> m_mapEventTalk;
    CsRecordMap<sMESSAGE> m_mapMessage;
    CsRecordMap<sPELKO_TIP> m_mapPelkoTip;
    CsRecordMap<sTIP> m_mapTip;
};

static_assert(sizeof(CsTalkMng::sTALK) == 408);
static_assert(offsetof(CsTalkMng::sTALK, nCol2) == 4);
static_assert(offsetof(CsTalkMng::sTALK, szCommon) == 6);
static_assert(offsetof(CsTalkMng::sTALK, szSituation) == 206);
static_assert(sizeof(CsTalkMng::sEVENT_TALK) == 404);
static_assert(offsetof(CsTalkMng::sEVENT_TALK, szText) == 4);
static_assert(sizeof(CsTalkMng::sMESSAGE) == 560);
static_assert(offsetof(CsTalkMng::sMESSAGE, nType) == 4);
static_assert(offsetof(CsTalkMng::sMESSAGE, nOption) == 8);
static_assert(offsetof(CsTalkMng::sMESSAGE, szTitle) == 12);
static_assert(offsetof(CsTalkMng::sMESSAGE, szText) == 44);
static_assert(offsetof(CsTalkMng::sMESSAGE, nNextCode) == 556);
static_assert(sizeof(CsTalkMng::sPELKO_TIP) == 400);
static_assert(sizeof(CsTalkMng::sTIP) == 404);
static_assert(offsetof(CsTalkMng::sTIP, nLevel) == 400);

extern CsTalkMng* g_pTalkMng;
