#pragma once
// The records of one workbook sheet, opened with the query "SELECT * FROM [<sheet>$]".
//
// Nothing else is accepted and nothing is interpreted: the sheet name between the brackets is looked up
// among the workbook's sheets (without regard to case), never run. The recordset spans the sheet from A1
// to the last row and column that hold a value: record r is row r + 1, field n is column n + 1, and
// empty cells read as empty texts. Every field reads as text (see `GetFieldText`).
//
// Opened, it stands on the first record (or at the end when there is none). The recordset shares the
// workbook with its connection, so closing the connection first leaves it readable.

#include <memory>
#include <string>

class CAdoConnection;
class CXlsSheet;
class CXlsWorkbook;

class CAdoRecordset {
public:
    CAdoRecordset();
    ~CAdoRecordset();
    CAdoRecordset(const CAdoRecordset&) = delete;
    CAdoRecordset& operator=(const CAdoRecordset&) = delete;

    // Closes what was open and opens the query on the open connection. The workbook is read-only: the
    // lock type must be adLockReadOnly; the options adOptionUnspecified or adCmdText.
    bool Open(const wchar_t* szSource, const CAdoConnection& kConnection, int nCursorType, int nLockType,
              long nOptions);
    void Close();
    bool IsOpen() const { return m_pSheet != nullptr; }

    long GetRecordCount() const;
    long GetFieldCount() const;
    bool MoveFirst();
    // False at the end (or when closed); otherwise moves one record on.
    bool MoveNext();
    bool IsEOF() const;

    // The field of the current record as text: a text as it is; a number with up to 15 significant
    // digits, a whole number up to 2^53 in full ("4294967296"); a boolean "1" or "0"; a date
    // "YYYY-MM-DD", "YYYY-MM-DD hh:mm:ss" or "hh:mm:ss"; an empty or error cell "". False (and an empty
    // text) when closed, at the end or for a field outside 0 .. count - 1.
    bool GetFieldText(long nField, std::wstring& kOut);
    const std::wstring& GetErrorText() const { return m_kError; }

private:
    bool Fail(const wchar_t* szText);

    std::shared_ptr<CXlsWorkbook> m_pWorkbook;
    const CXlsSheet* m_pSheet = nullptr;
    long m_nRecord = 0;
    std::wstring m_kError;
};
