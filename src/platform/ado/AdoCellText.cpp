#include "platform/ado/AdoCellText.h"

#include "platform/xls/CXlsCell.h"
#include "platform/xls/XlsDate.h"

#include <cmath>
#include <cwchar>

namespace {

// Whole numbers up to 2^53 are exact in a double and are written in full, without an exponent.
constexpr double kLargestWholeNumber = 9007199254740992.0;

std::wstring NumberText(double dValue)
{
    if (!std::isfinite(dValue))
        return std::wstring();
    wchar_t szText[64];
    if (dValue == std::trunc(dValue) && std::fabs(dValue) <= kLargestWholeNumber)
        std::swprintf(szText, 64, L"%.0f", dValue == 0.0 ? 0.0 : dValue);
    else
        std::swprintf(szText, 64, L"%.15g", dValue);
    return szText;
}

} // namespace

std::wstring AdoCellText(const CXlsCell& kCell)
{
    switch (kCell.GetType()) {
    case CXlsCell::eTYPE::Text:
        return kCell.GetText();
    case CXlsCell::eTYPE::Number:
        return kCell.IsDate() ? FormatXlsDate(kCell.GetNumber(), kCell.GetDateKind()) : NumberText(kCell.GetNumber());
    case CXlsCell::eTYPE::Boolean:
        return kCell.GetBoolean() ? L"1" : L"0";
    case CXlsCell::eTYPE::Empty:
    case CXlsCell::eTYPE::Error:
        break;
    }
    return std::wstring();
}
