#pragma once
// The tactics table: egg hatching (what an egg needs and offers), the explanation texts shown for it and
// the partner strengthen settings by range. The hatching, enchant, encyclopedia and data-trade windows
// read it. Always created by the table system.
//
// File "Tactics.bin" in the bin folder, three keyed sections (per record an int32 key, which is the map
// key, then the record): eggs (sOVREL_EVO), explanations (sEXPLAIN), strengthen settings (sSTRENGTHEN).
// A later record of a key replaces the earlier one.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstddef>
#include <cstdint>

class CsTacticsMng : public CsTableBase {
public:
    // An egg. The key (the egg id) is not part of the record.
    struct sOVREL_EVO {
        int32_t nHatchValue;
        int32_t nValue1;
        int32_t nValue2;
        int16_t nCount1;
        int16_t nCount2;
        uint8_t nSlotValue1;
        uint8_t nSlotValue2;
        uint8_t nSlotLimit1;   // 0: no limit; else the slot is refused once this amount is reached
        uint8_t nSlotLimit2;

        // The slots the hatching window lists: from slot 1 while their value is not 0, at most two.
        int GetSlotCount() const { return nSlotValue1 == 0 ? 0 : (nSlotValue2 == 0 ? 1 : 2); }
    };
    struct sEXPLAIN {
        int32_t nID;
        wchar_t szName[64];
        wchar_t szText[512];
    };
    // A strengthen setting: the enchant window picks the one whose range holds its current value.
    struct sSTRENGTHEN {
        int32_t nID;
        int32_t nLow;          // the range, both bounds included
        int32_t nHigh;
        int32_t aValue[9];     // read by the enchant window
    };

    // The explanation of an id, or null.
    const sEXPLAIN* FindEntry(int32_t nID) const;
    // The strengthen setting of an id, or null.
    const sSTRENGTHEN* FindStrengthen(int32_t nID) const;
    // The first setting (in id order) whose range holds the value, or null.
    const sSTRENGTHEN* FindStrengthenByValue(int32_t nValue) const;
    // Setting id to setting, walked in id order.
    const CsRecordMap<sSTRENGTHEN>& GetStrengthenMap() const { return m_mapStrengthen; }
    // Egg id to egg, for FindRecord.
    const CsRecordMap<sOVREL_EVO>& GetEggMap() const { return m_mapEgg; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "Tactics.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    // Workbook "QV_Evolution_Ovrel", two header rows per sheet, rows with key (column 1) 0 skipped:
    // "Evo_Ovrel", "Evo_Explain" (texts by country; for 102 and 104 an explanation of 511 characters or
    // more shows its box and stays empty) and, for countries 100-106, the strengthen sheet.
    bool _LoadExcel() override;

private:
    CsRecordMap<sOVREL_EVO> m_mapEgg;
    CsRecordMap<sEXPLAIN> m_mapExplain;
    CsRecordMap<sSTRENGTHEN> m_mapStrengthen;
};

static_assert(sizeof(CsTacticsMng::sOVREL_EVO) == 20);
static_assert(offsetof(CsTacticsMng::sOVREL_EVO, nValue1) == 4);
static_assert(offsetof(CsTacticsMng::sOVREL_EVO, nValue2) == 8);
static_assert(offsetof(CsTacticsMng::sOVREL_EVO, nCount1) == 12);
static_assert(offsetof(CsTacticsMng::sOVREL_EVO, nCount2) == 14);
static_assert(offsetof(CsTacticsMng::sOVREL_EVO, nSlotValue1) == 16);
static_assert(offsetof(CsTacticsMng::sOVREL_EVO, nSlotValue2) == 17);
static_assert(offsetof(CsTacticsMng::sOVREL_EVO, nSlotLimit1) == 18);
static_assert(offsetof(CsTacticsMng::sOVREL_EVO, nSlotLimit2) == 19);
static_assert(sizeof(CsTacticsMng::sEXPLAIN) == 1156);
static_assert(offsetof(CsTacticsMng::sEXPLAIN, szName) == 4);
static_assert(offsetof(CsTacticsMng::sEXPLAIN, szText) == 132);
static_assert(sizeof(CsTacticsMng::sSTRENGTHEN) == 48);
static_assert(offsetof(CsTacticsMng::sSTRENGTHEN, nLow) == 4);
static_assert(offsetof(CsTacticsMng::sSTRENGTHEN, nHigh) == 8);
static_assert(offsetof(CsTacticsMng::sSTRENGTHEN, aValue) == 12);

extern CsTacticsMng* g_pTacticsMng;
