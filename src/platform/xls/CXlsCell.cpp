#include "platform/xls/CXlsCell.h"

#include <utility>

CXlsCell CXlsCell::MakeText(std::wstring kText)
{
    CXlsCell kCell;
    // An empty text holds no value: the sheet's extent and every reader treat it as an empty cell.
    if (!kText.empty()) {
        kCell.m_eType = eTYPE::Text;
        kCell.m_kText = std::move(kText);
    }
    return kCell;
}

CXlsCell CXlsCell::MakeNumber(double dValue, eDATE eDate)
{
    CXlsCell kCell;
    kCell.m_eType = eTYPE::Number;
    kCell.m_eDate = eDate;
    kCell.m_dNumber = dValue;
    return kCell;
}

CXlsCell CXlsCell::MakeBoolean(bool bValue)
{
    CXlsCell kCell;
    kCell.m_eType = eTYPE::Boolean;
    kCell.m_dNumber = bValue ? 1.0 : 0.0;
    return kCell;
}

CXlsCell CXlsCell::MakeError()
{
    CXlsCell kCell;
    kCell.m_eType = eTYPE::Error;
    return kCell;
}
