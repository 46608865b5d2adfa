#pragma once
// The nature table: the relation values between the creature natures (ids 16 to 26). The creature table
// asks it how a nature of the attacker fares against a nature of the target.
//
// File "Nature.bin": one plain section of sNATURE, keyed by its first 16-bit value (the row nature); a
// later record of a nature replaces the earlier one.
//
// Workbook mode (countries 100 to 106): sheet "New_Natural_Nature" (103, 105, 106) or "New자연속성" of
// "QV_Base"; after two header rows, data row n (from 0) is the record of nature n + 16, its values
// columns 1 to 11.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstddef>
#include <cstdint>

class CsNatureMng : public CsTableBase {
public:
    // The column natures a record has a value for.
    static constexpr int kFirstColumnNature = 16;
    static constexpr int kLastColumnNature = 26;

    struct sNATURE {
        int16_t nNature;     // the row nature, the key
        int16_t aValue[11];  // value against column nature 16 + i
    };

    // The value of the row nature against the column nature; 0 when the row nature has no record or the
    // column nature lies outside 16 to 26.
    int GetValue(int nRowNature, int nColumnNature) const;

    // Row nature to record.
    const CsRecordMap<sNATURE>& GetNatureMap() const { return m_mapNature; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "Nature.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadExcel() override;

private:
    CsRecordMap<sNATURE> m_mapNature;
};

static_assert(sizeof(CsNatureMng::sNATURE) == 24);
static_assert(offsetof(CsNatureMng::sNATURE, aValue) == 2);

extern CsNatureMng* g_pNatureMng;
