/*
 * Splits and joins comma-separated texts and reads a port from one field, without any quoting or
 * trimming.
 */
#include "client/shell/integrity/IntegritySettings.h"

#include <cstdlib>

std::vector<std::string> SplitSettingsFields(const std::string& strText)
{
    std::vector<std::string> kFields;
    size_t uStart = 0;
    for (;;) {
        const size_t uComma = strText.find(',', uStart);
        // An empty text still gives one empty field.
        kFields.push_back(strText.substr(uStart, uComma == std::string::npos ? std::string::npos : uComma - uStart));
        if (uComma == std::string::npos)
            return kFields;
        uStart = uComma + 1;
    }
}

std::string JoinSettingsFields(const std::vector<std::string>& kFields, size_t uFirst, size_t uEnd)
{
    std::string strText;
    for (size_t i = uFirst; i < uEnd && i < kFields.size(); ++i) {
        if (i != uFirst)
            strText += ',';
        strText += kFields[i];
    }
    return strText;
}

int32_t ParseSettingsPort(const std::string& strText)
{
    // Signs and spaces, which strtol would accept, are refused here. Five digits at most keep the
    // value within 99999, so "08080" gives 8080 and "70000" gives 0.
    if (strText.empty() || strText.size() > 5 || strText.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const long lPort = std::strtol(strText.c_str(), nullptr, 10);
    return lPort >= 1 && lPort <= 65535 ? static_cast<int32_t>(lPort) : 0;
}
