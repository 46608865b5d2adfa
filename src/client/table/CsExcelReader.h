#pragma once
// The reader of one workbook sheet in the workbook load mode (FT_EXCEL), over the workbook provider's
// connection and recordset (src/platform/ado).
//
//     CsExcelReader kReader;
//     if (kReader.Open(GetTalkWorkbookPath(), "QV_Tip") && kReader.SetRow(2))  // two header rows
//         while (kReader.MoveNext()) { kReader.GetInt(0, nKey); ... }
//
// The sheet spans from A1 (no header row: the sheet's first row is row 1); every cell reads as text.
// Narrow texts in and out (the path, the sheet name, `GetData`) are code page 949, the tables' narrow
// encoding, whatever the system code page. A text longer than 2047 bytes (narrow) or units (wide) is cut
// on a whole character.
//
// A reader whose `Open` failed (or that is closed) fails every row move and reads every cell empty, so
// a sheet that did not open reads as an empty sheet.
//
// Integer getters share one parse: blanks, an optional sign, then the leading decimal digits taken
// modulo 2^32 (2^64 for `GetInt64`); no digits give 0. "-5" gives -5 signed and 4294967291 unsigned.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CAdoConnection;
class CAdoRecordset;

class CsExcelReader {
public:
    // The buffers of `GetData` and `GetDataW`: 2047 characters and the terminator.
    static constexpr int kCellBufferSize = 2048;

    // The first live reader of the process initialises COM for its thread; the last one uninitialises it.
    CsExcelReader();
    ~CsExcelReader();
    CsExcelReader(const CsExcelReader&) = delete;
    CsExcelReader& operator=(const CsExcelReader&) = delete;

    // Closes what is open, then opens the sheet of the workbook; false when the workbook or the sheet
    // cannot be opened. Opened, the reader stands on the first row.
    bool Open(const char* szPath, const char* szSheet);
    void Close();
    bool IsOpen() const;
    long GetRowCount() const { return m_nRowCount; }
    long GetFieldCount() const { return m_nFieldCount; }

    // Moves to the first row; true when the sheet has one.
    bool MoveFirst();
    // False when already past the last row; otherwise moves on and is true when a row is there.
    bool MoveNext();
    // Moves on n times (relative); false as soon as a move is false; true for n of 0 or less.
    bool SkipRows(int nCount);
    // Stands on row n counted from 1 (absolute): the first row, then n - 1 moves. n below 1: true,
    // without moving.
    bool SetRow(int nRow);

    // The cell (column from 0) of the current row as code-page-949 text into a buffer of
    // kCellBufferSize bytes, returned; empty when there is no such cell.
    char* GetData(int nColumn, char* szOut);
    // The same as UTF-16 text into kCellBufferSize units.
    wchar_t* GetDataW(int nColumn, wchar_t* szOut);
    // The cell as text, without a fixed buffer (cut the same way).
    void GetText(int nColumn, std::string& kOut);
    void GetWText(int nColumn, std::wstring& kOut);

    // The cell's integer (see above), stored and returned.
    uint32_t GetInt(int nColumn, uint32_t& nOut);
    int32_t GetInt(int nColumn, int32_t& nOut);
    // The same parse kept to its low 16 bits, for the tables' 16-bit fields.
    uint16_t GetInt(int nColumn, uint16_t& nOut);
    int16_t GetInt(int nColumn, int16_t& nOut);
    int32_t GetSignedInt(int nColumn, int32_t& nOut) { return GetInt(nColumn, nOut); }
    uint32_t GetUInt(int nColumn, uint32_t& nOut) { return GetInt(nColumn, nOut); }
    uint64_t GetInt64(int nColumn, uint64_t& nOut);
    // The cell through atof.
    float GetFloat(int nColumn, float& fOut);
    // 1 when the cell's integer is not 0, else 0.
    uint8_t GetBool(int nColumn, uint8_t& nOut);
    // The cell's narrow text into a field of nSize bytes: at most nSize - 1 bytes (whole characters),
    // always terminated. Nothing for a null field or a size below 1.
    void GetStringN(int nColumn, char* szOut, int nSize);
    // The same for a wide field of nSize units: the cell as UTF-16 text, at most nSize - 1 units kept.
    void GetWStringN(int nColumn, wchar_t* szOut, int nSize);
    // The tables' workbook readers call GetWStringN by this name too.
    void GetColumnWText(int nColumn, wchar_t* szOut, int nSize) { GetWStringN(nColumn, szOut, nSize); }
    // The cell read as narrow (code-page-949) text and converted back to UTF-16 into a wide field of
    // nSize units (at most nSize - 1 kept): the tables' "narrow cell converted from code page 949", which
    // loses what that code page cannot write.
    void GetNarrowWText(int nColumn, wchar_t* szOut, int nSize);

    // The field forms of the above, sized by the field.
    template <size_t N> void GetStringN(int nColumn, char (&szOut)[N]) { GetStringN(nColumn, szOut, static_cast<int>(N)); }
    template <size_t N> void GetWStringN(int nColumn, wchar_t (&szOut)[N])
    {
        GetWStringN(nColumn, szOut, static_cast<int>(N));
    }
    template <size_t N> void GetColumnWText(int nColumn, wchar_t (&szOut)[N])
    {
        GetColumnWText(nColumn, szOut, static_cast<int>(N));
    }
    template <size_t N> void GetNarrowWText(int nColumn, wchar_t (&szOut)[N])
    {
        GetNarrowWText(nColumn, szOut, static_cast<int>(N));
    }

private:
    bool ReadField(int nColumn, std::wstring& kOut);
    uint64_t ParseInteger(int nColumn);

    std::unique_ptr<CAdoConnection> m_pConnection;
    std::unique_ptr<CAdoRecordset> m_pRecordset;
    long m_nRowCount = 0;
    long m_nFieldCount = 0;
};
