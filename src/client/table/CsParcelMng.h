#pragma once
// The creature parcel table: the partner creature ids that take part in the parcel-out rule of certain
// items (the item-use code asks Contains with the creature id of the player's partner).
//
// File "PelkoParcel.bin" in the bin folder: int32 count, then count uint32 creature ids, kept in file
// order (duplicates stay).
//
// The table is optional: a missing file shows the missing-file box and leaves the list empty, and a table
// archive that is not open leaves it empty without a box; the load succeeds in both cases. A load mode
// other than the three known ones fails the load.

#include "client/table/CsTableBase.h"

#include <cstdint>
#include <vector>

class CsParcelMng : public CsTableBase {
public:
    // True when some element of the list equals the creature id.
    bool Contains(uint32_t nCreatureId) const;
    // The creature ids in file order.
    const std::vector<uint32_t>& GetList() const { return m_vCreature; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "PelkoParcel.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadOtherMode(int nMode) override;
    bool _OnMissingFile(const char* szPath) override;
    bool _LoadFilePack(const char* szBinDir) override;
    // Workbook "QV_Parcel_Out", sheet "Pelko", two header rows; column 0 the creature id, 0 ends it.
    bool _LoadExcel() override;

private:
    std::vector<uint32_t> m_vCreature;
};

extern CsParcelMng* g_pParcelMng;
