/*
 * Sorts number formats into date, time, both or neither, either by scanning a custom code for its
 * field letters or by matching a built-in id against fixed ranges.
 */
#include "platform/xls/XlsNumberFormat.h"

CXlsCell::eDATE XlsDateKindOfFormatCode(const std::string& kCode)
{
    bool bDate = false, bTime = false;
    bool bQuoted = false;
    for (size_t i = 0; i < kCode.size(); ++i) {
        const char c = kCode[i];
        if (c == '"') {
            bQuoted = !bQuoted;
            continue;
        }
        if (bQuoted)
            continue;
        if (c == '\\' || c == '_' || c == '*') {
            ++i;  // the next character is shown as it is (or is padding)
            continue;
        }
        if (c == '[') {
            // Colours and conditions in brackets; elapsed-time fields ([h], [mm], [ss]) are times.
            const size_t nClose = kCode.find(']', i);
            // An unclosed bracket gives an empty kInside, so it sets no flag and the scan ends
            // there.
            const std::string kInside = kCode.substr(i + 1, nClose == std::string::npos ? 0 : nClose - i - 1);
            if (!kInside.empty() && (kInside[0] == 'h' || kInside[0] == 'H' || kInside[0] == 's' ||
                                     kInside[0] == 'S' || kInside[0] == 'm' || kInside[0] == 'M'))
                bTime = true;
            if (nClose == std::string::npos)
                break;
            i = nClose;
            continue;
        }
        if (c == ';')
            break;  // the first section decides
        // A plain m sets no flag because it can mean month or minute: "mm:ss" becomes Time through
        // its s, "mm-yy" Date through its y.
        switch (c) {
        // Only the lower-case e counts as a year; an upper-case E marks an exponent, so "0.00E+00"
        // stays None.
        case 'y': case 'Y': case 'd': case 'D': case 'e':
            bDate = true;
            break;
        case 'h': case 'H': case 's': case 'S':
            bTime = true;
            break;
        default:
            break;
        }
    }
    if (bDate && bTime)
        return CXlsCell::eDATE::DateTime;
    if (bDate)
        return CXlsCell::eDATE::Date;
    if (bTime)
        return CXlsCell::eDATE::Time;
    return CXlsCell::eDATE::None;
}

CXlsCell::eDATE XlsDateKindOfBuiltInFormat(unsigned int nId)
{
    // Ids outside these three tests give None, so a custom format has to be judged by its code
    // instead.
    if ((nId >= 14 && nId <= 17) || (nId >= 27 && nId <= 31) || (nId >= 34 && nId <= 36) || (nId >= 50 && nId <= 58))
        return CXlsCell::eDATE::Date;
    if (nId == 22)
        return CXlsCell::eDATE::DateTime;
    if ((nId >= 18 && nId <= 21) || (nId >= 32 && nId <= 33) || (nId >= 45 && nId <= 47))
        return CXlsCell::eDATE::Time;
    return CXlsCell::eDATE::None;
}
