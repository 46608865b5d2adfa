#pragma once
// .xls workbooks: the "Workbook" stream of a compound file, a BIFF8 record stream.
//
// The globals substream gives the sheets (name and stream offset), the shared strings, the number
// formats and cell formats (which cells show dates) and the date system; a sheet's substream gives its
// cells: shared-string and inline texts, numbers (plain and packed), booleans, errors and the stored
// results of formulas. Older BIFF versions and encrypted workbooks are refused. Every length and index
// read from the file is checked against the stream.

#include "platform/xls/CXlsCell.h"
#include "platform/xls/CXlsSource.h"

#include <cstdint>
#include <string>
#include <vector>

class CXlsBiffSource final : public CXlsSource {
public:
    // Reads the file and its globals; false when it is no BIFF8 workbook or is damaged.
    bool Open(const wchar_t* szPath);

    const std::vector<std::wstring>& GetSheetNames() const override { return m_kNames; }
    bool ReadSheet(int nIndex, CXlsSheet& kSheet) override;

private:
    bool ReadGlobals();
    CXlsCell::eDATE DateKindOfFormat(uint16_t nCellFormat) const;

    std::string m_kStream;
    std::vector<std::wstring> m_kNames;
    std::vector<uint32_t> m_kSheetOffsets;
    std::vector<bool> m_kIsWorksheet;
    std::vector<std::wstring> m_kSharedStrings;
    std::vector<uint16_t> m_kCellFormats;  // number format id of each cell format
    std::vector<std::pair<uint16_t, CXlsCell::eDATE>> m_kCustomFormats;
    bool m_b1904 = false;
};
