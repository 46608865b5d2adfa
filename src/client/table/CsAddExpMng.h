#pragma once
// The added-effect table (experience buffs), loaded at start-up; the client keeps it for the buff
// windows but reads no record of it itself.
//
// Workbook: sheet "Exp_Buff" of "QV_Addeffect" (see _LoadExcel).
// File "AddExp.bin": one plain section of sINFO keyed by the int32 effect id at offset 0; a later record
// of an id replaces the earlier one.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstddef>
#include <cstdint>

class CsAddExpMng : public CsTableBase {
public:
    struct sINFO {
        int32_t nID;           // effect id, the key
        int32_t nCol3;
        int32_t nCol5;
        wchar_t szName[64];
        wchar_t szDesc[512];
    };

    // Effect id to record; FindRecord on it finds an effect.
    const CsRecordMap<sINFO>& GetAddExpMap() const { return m_mapAddExp; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "AddExp.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    // Sheet "Exp_Buff": three header rows; column 1 the id, 3 and 5 the values, 4 and 6 the name and the
    // description (code page 949). A row whose id or column 3 reads 0 is skipped.
    bool _LoadExcel() override;

private:
    CsRecordMap<sINFO> m_mapAddExp;
};

static_assert(sizeof(CsAddExpMng::sINFO) == 1164);
static_assert(offsetof(CsAddExpMng::sINFO, nCol3) == 4);
static_assert(offsetof(CsAddExpMng::sINFO, nCol5) == 8);
static_assert(offsetof(CsAddExpMng::sINFO, szName) == 12);
static_assert(offsetof(CsAddExpMng::sINFO, szDesc) == 140);

extern CsAddExpMng* g_pAddExpMng;
