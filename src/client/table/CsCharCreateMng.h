#pragma once
// The character creation table: the tamers and partner creatures that the lobby's creation screens
// offer, in file order (no keys; repeated ids are kept).
//
// File "CharCreateTable.bin" in the bin folder, two sections (narrow texts: int32 byte count + bytes, at
// most 2047):
//   1 int32 tamer count; per tamer: uint32 id, uint8 offered flag, uint8 second flag, int32 value B,
//     text, int32 value A, int32 id count, that many uint32 ids
//   2 int32 creature count; per creature: uint32 id, uint8 offered flag, uint8 second flag, text
// The file keeps the workbook's column order (value B before the text and value A); the records keep
// value A first.

#include "client/table/CsTableBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CsCharCreateMng : public CsTableBase {
public:
    struct sTAMER_CREATE {
        uint32_t nTamerId = 0;
        uint8_t nOffered = 0;   // the creation screens take the entries that have it
        uint8_t nSecondFlag = 0;
        int32_t nValueA = 0;
        int32_t nValueB = 0;
        std::string kText;      // code page 949
        std::vector<uint32_t> vId;
    };
    struct sPELKO_CREATE {
        uint32_t nPelkoId = 0;
        uint8_t nOffered = 0;
        uint8_t nSecondFlag = 0;
        std::string kText;
    };

    const std::vector<sTAMER_CREATE>& GetTamerList() const { return m_vTamer; }
    const std::vector<sPELKO_CREATE>& GetPelkoList() const { return m_vPelko; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "CharCreateTable.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    // Sheets "TamerCreateList" and "PelkoCreateList", two header rows each; an id of 0 ends a sheet; a
    // sheet that does not open shows "<sheet> Sheet Open Fail". A tamer's id list runs from column 8 to
    // the first 0 (or the row's last field).
    bool _LoadExcel() override;

private:
    bool ReadTamers(CsTableReader& kReader);
    bool ReadPelkos(CsTableReader& kReader);
    void _LoadTamerExcel();
    void _LoadPelkoExcel();

    std::vector<sTAMER_CREATE> m_vTamer;
    std::vector<sPELKO_CREATE> m_vPelko;
};

extern CsCharCreateMng* g_pCharCreateMng;
