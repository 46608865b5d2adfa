#pragma once
// What a workbook format reader gives CXlsWorkbook: the sheet names, in order, and a sheet's cells on
// demand. One implementation per container (CXlsBiffSource, CXlsOoxmlSource).

#include <string>
#include <vector>

class CXlsSheet;

class CXlsSource {
public:
    virtual ~CXlsSource() = default;

    virtual const std::vector<std::wstring>& GetSheetNames() const = 0;
    // Fills the sheet of that index; false when its part cannot be read.
    virtual bool ReadSheet(int nIndex, CXlsSheet& kSheet) = 0;
};
