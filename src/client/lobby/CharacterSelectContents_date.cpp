// The date from which a pending character deletion becomes possible: the server's date ("year-month-day
// time") plus seven days, shown with message 10049.
#include "client/lobby/CharacterSelectContents.h"

#include "client/shell/IMessageBoxes.h"

#include "net/NetText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr unsigned int kCodePage949 = 949;
constexpr size_t kFormattedChars = 31;
// Fields beyond any real date are held here, so adding a year or a week never overflows.
constexpr long kFieldLimit = 99999999;

// April, June, September and November: the months of 30 days.
bool IsThirtyDayMonth(int nMonth)
{
    return nMonth == 4 || nMonth == 6 || nMonth == 9 || nMonth == 11;
}

} // namespace

std::string CharacterSelectContents::FormatDeleteDate(int nYear, int nMonth, int nDay, const std::string& strTime)
{
    if (nMonth >= 1 && nMonth <= 12) {
        if (nMonth == 2) {
            // Every fourth year is a leap year here, centuries included.
            const int nDays = nYear % 4 == 0 ? 29 : 28;
            if (nDay + 7 > nDays) {
                nDay = nDay + 7 - nDays;
                nMonth = 3;
            } else {
                nDay += 7;
            }
        } else if (IsThirtyDayMonth(nMonth)) {
            if (nDay + 7 > 30) {
                nDay -= 23;
                ++nMonth;
            } else {
                nDay += 7;
            }
        } else if (nDay >= 25) {
            nDay -= 24;
            if (nMonth == 12) {
                nMonth = 1;
                ++nYear;
            } else {
                ++nMonth;
            }
        } else {
            nDay += 7;
        }
    }
    char szText[kFormattedChars + 1] = {};
    std::snprintf(szText, sizeof(szText), "%d/%d/%d %s", nYear, nMonth, nDay, strTime.c_str());
    return szText;
}

void CharacterSelectContents::ShowDeleteDate(const char* szText)
{
    if (szText == nullptr)
        return;
    const std::string strText(szText, strnlen(szText, kDateTextChars));
    // The time is what follows the first space; without a space there is none.
    const size_t nSpace = strText.find(' ');
    const std::string strTime = nSpace == std::string::npos ? std::string() : strText.substr(nSpace + 1);

    int anField[3] = {};
    int nFields = 0;
    size_t nStart = 0;
    while (nFields < 3 && nStart <= strText.size()) {
        const size_t nEnd = std::min(strText.find_first_of("- ", nStart), strText.size());
        if (nEnd > nStart) {
            const long nValue = std::strtol(strText.substr(nStart, nEnd - nStart).c_str(), nullptr, 10);
            anField[nFields++] = static_cast<int>(std::clamp(nValue, -kFieldLimit, kFieldLimit));
        }
        nStart = nEnd + 1;
    }

    const std::string strDate = FormatDeleteDate(anField[0], anField[1], anField[2], strTime);
    std::wstring strWide;
    ToWideString(strDate.c_str(), strWide, kCodePage949);
    if (strWide.size() > kDateTextChars)
        strWide.resize(kDateTextChars);
    PrintMessageByCode(kMsgDeleteDate, const_cast<wchar_t*>(strWide.c_str()));
}
