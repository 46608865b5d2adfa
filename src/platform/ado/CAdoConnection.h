#pragma once
// A connection to one workbook, opened with the connection string of the workbook provider:
//   Provider=Microsoft.ACE.OLEDB.12.0;Data Source=<path>;
//   Extended Properties="Excel 12.0 Macro;HDR=NO;TypeGuessRows=0;IMEX=1";
// Keys compare without regard to case. The provider must be that one, the data source a workbook file
// (read by content, .xls or .xlsx/.xlsm) and the extended properties exactly those settings: no header
// row (HDR=NO), every value as text (IMEX=1, TypeGuessRows=0). Anything else is refused. The user and
// the password must be empty: a workbook has neither.
//
// Failures are return values; the text of the last one is kept (`GetErrorText`).

#include <memory>
#include <string>

class CXlsWorkbook;

class CAdoConnection {
public:
    CAdoConnection();
    ~CAdoConnection();
    CAdoConnection(const CAdoConnection&) = delete;
    CAdoConnection& operator=(const CAdoConnection&) = delete;

    // Closes what was open, checks the connection string and loads the workbook.
    bool Open(const wchar_t* szConnection, const wchar_t* szUser, const wchar_t* szPassword, long nOptions);
    void Close();
    bool IsOpen() const { return m_pWorkbook != nullptr; }
    const std::wstring& GetErrorText() const { return m_kError; }

    // The open workbook (null when closed); a recordset keeps its own reference.
    const std::shared_ptr<CXlsWorkbook>& GetWorkbook() const { return m_pWorkbook; }

private:
    bool Fail(const wchar_t* szText);

    std::shared_ptr<CXlsWorkbook> m_pWorkbook;
    std::wstring m_kError;
};
