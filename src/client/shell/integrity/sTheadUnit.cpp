/*
 * Records a finding twice, as a number in kResults and as text in strLogText, so both keep the
 * same order.
 */
#include "client/shell/integrity/sTheadUnit.h"

void sTheadUnit::AddResult(int32_t nCode, const std::string& strText, const std::string& strDetail)
{
    kResults.push_back(nCode);
    strLogText += "Error Code : " + std::to_string(nCode);
    if (!strText.empty())
        strLogText += "(" + strText + ")";
    strLogText += "\r\n";
    if (!strDetail.empty())
        strLogText += strDetail + "\r\n";
}
