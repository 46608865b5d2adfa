#pragma once
// A workbook read from disk: its sheets by index and by name, their cells on demand.
//
// `Load` goes by the file's content, not by its name: an OLE2 compound file is read as .xls (BIFF),
// a zip as .xlsx/.xlsm (OOXML); anything else fails. The file stays open until `Close` or destruction,
// and a sheet's cells are read the first time the sheet is asked for.

#include <memory>
#include <string>
#include <vector>

class CXlsSheet;
class CXlsSource;

class CXlsWorkbook {
public:
    enum class eFORMAT { None, Biff, Ooxml };

    CXlsWorkbook();
    ~CXlsWorkbook();
    CXlsWorkbook(const CXlsWorkbook&) = delete;
    CXlsWorkbook& operator=(const CXlsWorkbook&) = delete;

    // Closes what was loaded, then opens the workbook; false when the file is missing, of another kind
    // or malformed.
    bool Load(const wchar_t* szPath);
    // The same with a path in the system code page.
    bool Load(const char* szPath);
    void Close();

    eFORMAT GetFormat() const { return m_eFormat; }
    int GetSheetCount() const { return static_cast<int>(m_kNames.size()); }
    // The name of a sheet; empty outside 0 .. count - 1.
    const std::wstring& GetSheetName(int nIndex) const;
    // The index of the sheet of that name, compared without regard to case; -1 when there is none.
    int FindSheet(const std::wstring& kName) const;
    // The sheet, read on first use; null outside 0 .. count - 1 or when its part cannot be read.
    const CXlsSheet* GetSheet(int nIndex);

private:
    eFORMAT m_eFormat = eFORMAT::None;
    std::unique_ptr<CXlsSource> m_pSource;
    std::vector<std::wstring> m_kNames;
    std::vector<std::unique_ptr<CXlsSheet>> m_kSheets;
    std::vector<bool> m_kUnreadable;
};
