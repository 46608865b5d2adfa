#pragma once
// One cell of a workbook sheet: empty, a text, a number, a boolean or an error.
//
// A number may carry a date flag: its format shows it as a date, a date and time, or a time of day, and
// the number is then the spreadsheet's serial day (days since 1899-12-30, the fraction the time of day).

#include <cstdint>
#include <string>

class CXlsCell {
public:
    enum class eTYPE : uint8_t { Empty, Text, Number, Boolean, Error };
    enum class eDATE : uint8_t { None, Date, DateTime, Time };

    CXlsCell() = default;
    static CXlsCell MakeText(std::wstring kText);
    static CXlsCell MakeNumber(double dValue, eDATE eDate = eDATE::None);
    static CXlsCell MakeBoolean(bool bValue);
    static CXlsCell MakeError();

    eTYPE GetType() const { return m_eType; }
    bool IsEmpty() const { return m_eType == eTYPE::Empty; }
    // The text of a text cell (UTF-16); empty for every other kind.
    const std::wstring& GetText() const { return m_kText; }
    // The value of a number cell (a boolean gives 1 or 0); 0 for every other kind.
    double GetNumber() const { return m_dNumber; }
    bool GetBoolean() const { return m_eType == eTYPE::Boolean && m_dNumber != 0.0; }
    // Whether a number cell is formatted as a date, and how.
    bool IsDate() const { return m_eDate != eDATE::None; }
    eDATE GetDateKind() const { return m_eDate; }

private:
    eTYPE m_eType = eTYPE::Empty;
    eDATE m_eDate = eDATE::None;
    double m_dNumber = 0.0;
    std::wstring m_kText;
};
