#pragma once
// .xlsx and .xlsm workbooks (a zip of XML parts), read through minizip and TinyXML.
//
// Parts read: the package relationships (which part is the workbook), the workbook (sheet names and
// their relationship ids, the date system), the workbook's relationships (the sheet parts, the shared
// strings, the styles), the shared strings, the styles (which cell formats show dates) and, on demand,
// a sheet part. A formula cell gives its stored result.

#include "platform/xls/CXlsSource.h"

#include <cstdint>
#include <string>
#include <vector>

class CXlsOoxmlSource final : public CXlsSource {
public:
    CXlsOoxmlSource() = default;
    ~CXlsOoxmlSource() override;
    CXlsOoxmlSource(const CXlsOoxmlSource&) = delete;
    CXlsOoxmlSource& operator=(const CXlsOoxmlSource&) = delete;

    // Opens the package and reads everything but the sheets; false when a part is missing or malformed.
    bool Open(const wchar_t* szPath);

    const std::vector<std::wstring>& GetSheetNames() const override { return m_kNames; }
    bool ReadSheet(int nIndex, CXlsSheet& kSheet) override;

private:
    bool ReadPart(const std::string& kName, std::string& kOut);
    bool ReadSharedStrings(const std::string& kPart);
    bool ReadStyles(const std::string& kPart);

    void* m_pZip = nullptr;
    std::vector<std::wstring> m_kNames;
    std::vector<std::string> m_kSheetParts;
    std::vector<std::wstring> m_kSharedStrings;
    std::vector<uint8_t> m_kStyleDates;  // date kind (CXlsCell::eDATE) of each cell format
    bool m_b1904 = false;
};
